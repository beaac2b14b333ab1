#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "common/gui/data_grid.h"
#include "common/gui/edit_watch.h"
#include "common/gui/installation.h"
#include "common/gui/tests/qt_app.h"
#include "common/gui/window_helpers.h"

namespace quelda {
namespace {

TEST(GuiWindowHelpers, CenteredPosition) {
  struct Case {
    QSize screen, window;
    QPoint want;
  };
  const Case cases[] = {
      {{1000, 800}, {400, 200}, {300, 300}},
      {{1000, 800}, {1200, 200}, {0, 300}},  // wider than the screen
      {{1000, 800}, {400, 900}, {300, 0}},   // taller than the screen
      {{1000, 800}, {1000, 800}, {0, 0}},
      {{1001, 801}, {400, 200}, {300, 300}},
  };
  for (const Case& c : cases) EXPECT_EQ(CenteredPosition(c.screen, c.window), c.want);
}

TEST(GuiWindowHelpers, HelpTopicPaths) {
  SetInstallationDirectory("/opt/q");
  EXPECT_EQ(HelpContentsPath(), QString("/opt/q/help/html/Contents.htm"));
  EXPECT_EQ(HelpTopicPath("html\\Text Editor.htm"), QString("/opt/q/help/html/Text Editor.htm"));
  EXPECT_EQ(HelpTopicPath("New Project.htm"), QString("/opt/q/help/New Project.htm"));
  // A topic cannot lead out of the help folder.
  EXPECT_EQ(HelpTopicPath("..\\..\\etc\\passwd"), HelpContentsPath());
  EXPECT_EQ(HelpTopicPath("/etc/passwd"), QString("/opt/q/help/etc/passwd"));
  SetInstallationDirectory(QString());
}

TEST(GuiWindowHelpers, InstalledHelpHasContentsAndTopics) {
  test::App();
  SetInstallationDirectory(QUELDA_BIN_DIR);
  ASSERT_TRUE(QFile::exists(HelpContentsPath()));
  for (const char* topic : {"New Project.htm", "Open Project.htm", "Delete Project.htm",
                            "html\\ProjectInformation.htm", "html\\Text Editor.htm",
                            "html\\HydrographDataTable.htm", "html\\Contents.htm"})
    EXPECT_TRUE(QFile::exists(HelpTopicPath(topic))) << topic;
  QWidget owner;
  ShowHelp(&owner, QString());
  QTextBrowser* b = HelpBrowser();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->source().toLocalFile().endsWith("help/html/Contents.htm"));
  EXPECT_FALSE(b->toPlainText().isEmpty());
  ShowHelpTopic(&owner, "New Project.htm");
  EXPECT_TRUE(b->source().toLocalFile().endsWith("help/New Project.htm"));
  EXPECT_TRUE(b->toPlainText().contains("New Project"));
  SetInstallationDirectory(QString());
}

TEST(GuiWindowHelpers, WatchEditsReportsUserEditsOnly) {
  test::App();
  QWidget screen;
  auto* edit = new QLineEdit(&screen);
  auto* check = new QCheckBox("x", &screen);
  int edits = 0;
  WatchEdits(&screen, [&edits] { ++edits; });
  edit->setText("set by the program");
  check->setChecked(true);
  EXPECT_EQ(edits, 0);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  QTest::keyClicks(edit, "12");
  EXPECT_EQ(edits, 2);
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_EQ(edits, 3);
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// The help window opened before a modal dialog would be blocked by it; asked
// for from that dialog it moves under the dialog and can be used.
TEST(GuiWindowHelpers, HelpFromAModalDialogIsNotBlockedByIt) {
  test::App();
  SetInstallationDirectory(QUELDA_BIN_DIR);
  QWidget frame;
  frame.show();
  ShowHelp(&frame, QString());
  ASSERT_NE(HelpBrowser(), nullptr);
  QWidget* help = HelpBrowser()->window();
  EXPECT_EQ(help->parentWidget(), &frame);
  {
    QDialog dialog(&frame);
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ShowHelpTopic(&dialog, "New Project.htm");
    ASSERT_NE(HelpBrowser(), nullptr);
    EXPECT_EQ(HelpBrowser()->window()->parentWidget(), &dialog);
    EXPECT_TRUE(HelpBrowser()->window()->isVisible());
    EXPECT_TRUE(HelpBrowser()->source().toLocalFile().endsWith("help/New Project.htm"));
    // Asked again from the same dialog, it stays where it is.
    QWidget* again = HelpBrowser()->window();
    ShowHelp(&dialog, QString());
    EXPECT_EQ(HelpBrowser()->window(), again);
    dialog.hide();
  }
  // The dialog took its help window with it; the next one is made afresh.
  EXPECT_EQ(HelpBrowser(), nullptr);
  ShowHelp(&frame, QString());
  ASSERT_NE(HelpBrowser(), nullptr);
  EXPECT_EQ(HelpBrowser()->window()->parentWidget(), &frame);
  HelpBrowser()->window()->close();
  // A closed help window is deleted later; wait until it is gone.
  EXPECT_TRUE(QTest::qWaitFor([] { return HelpBrowser() == nullptr; }, 20000));
  SetInstallationDirectory(QString());
}

}  // namespace
}  // namespace quelda
