// Check File and the error table in the frame, offscreen, with the real
// checkers on copies of the example project: the three endings, the window
// (registration, size, columns), and where a double-click on a finding
// leads.
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/data_grid.h"
#include "common/gui/twips.h"
#include "runs/gui/error_table_window.h"
#include "screens/input_screen.h"
#include "screens/screen_set.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using testsupport::joinCrLf;
using testsupport::readFile;
using testsupport::writeFile;

class CheckCommands : public test::AppFixture {
 protected:
  // A frame with a copy of the example deck open; `edit` changes the copy's
  // files before they are read.
  void Open(Frame& f, const std::function<void(const fs::path&)>& edit = {}) {
    dir = MakeProject("Example");
    folder = dir.toStdString();
    for (const char* name : {"EXAMPLE.QLC", "EXAMPLE.AS1"})
      fs::copy_file(fs::path(QUELDA_SOURCE_DIR "/examples/Example") / name, folder / name);
    if (edit) edit(folder);
    f.show();
    ASSERT_EQ(f.Load({"QueldaC", dir + "/EXAMPLE.QLC"}), Frame::StartResult::Running);
    messages.clear();
  }
  static void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    writeFile(file, text.replace(at, from.size(), to));
  }
  static void DeckError(const fs::path& folder) {
    Edit(folder / "EXAMPLE.QLC", "PSpDATA   1    180  30 ", "PSpDATA   1    0    30 ");
  }
  static void JobWarnings(const fs::path& folder) {
    Edit(folder / "EXAMPLE.AS1", "          1         15        0.003     30        105 ",
         "          1         15        0.003     30        70  ");
  }
  // Check File with the questions answered from `more`. The deck opened
  // is as saved: no save is offered.
  void CheckFile(Frame& f, std::deque<QMessageBox::StandardButton> more = {}) {
    answers = std::move(more);
    f.Home()->mnuCheckFile->trigger();
  }
  QStringList Texts() const {
    QStringList t;
    for (const auto& m : messages) t << m.text;
    return t;
  }
  QString dir;
  fs::path folder;
};

TEST_F(CheckCommands, ErrorsOpenTheRegisteredTable) {
  Frame f;
  Open(f, DeckError);
  CheckFile(f);
  EXPECT_EQ(Texts(), QStringList{});
  ErrorTableWindow* w = LoadedErrorTable();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(f.ChildWindow(6), w);
  EXPECT_EQ(f.project().childWindowOpen[6], -1);
  EXPECT_EQ(w->windowTitle(), "Integrity Check");
  ASSERT_EQ(w->errTable->Rows(), 2);
  EXPECT_EQ(w->errTable->CellText(0, 3), "Error/Warning Message");
  EXPECT_EQ(w->errTable->CellText(1, 1), "Error");
  EXPECT_EQ(w->errTable->CellText(1, 3), "Length of conduit(s is required.");
  EXPECT_EQ(w->errTable->CellText(1, 4), "Principal Spillway Conduit");
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), sub);

  // Smallest size, and the message column taking what a wide window has.
  EXPECT_EQ(w->minimumSize(), QSize(Px(2745), Px(2160)));
  sub->resize(2000, 700);
  QTRY_VERIFY_WITH_TIMEOUT(w->width() > Px(10840), 10000);
  const int widthTwips = w->width() * kTwipsPerPixel;
  EXPECT_EQ(w->errTable->columnWidth(3), Px(widthTwips - 7940));
  EXPECT_EQ(w->errTable->columnWidth(2), Px(1100));

  // Exit unregisters and unloads.
  w->mnuExit->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(LoadedErrorTable() == nullptr, 10000);
  EXPECT_EQ(f.ChildWindow(6), nullptr);
  EXPECT_EQ(f.project().childWindowOpen[6], 0);
}

TEST_F(CheckCommands, CleanDeckAndWarningsOnly) {
  Frame f;
  Open(f, JobWarnings);
  // An open table from before is closed when the warnings are declined.
  RunCommand("home.mnuErrorTable", &f, "The error table");  // no findings yet
  EXPECT_EQ(LastText(), "No Errors Found");
  messages.clear();
  CheckFile(f, {QMessageBox::Yes});
  // Yes: the table counts no errors, says so, and shows the warnings.
  EXPECT_EQ(Texts(), (QStringList{"Integrity check generated warnings. View?", "No Errors Found"}));
  ASSERT_NE(LoadedErrorTable(), nullptr);
  EXPECT_EQ(LoadedErrorTable()->errTable->CellText(1, 1), "Warning");
  messages.clear();
  CheckFile(f, {QMessageBox::No});
  EXPECT_EQ(Texts().back(), "Integrity check generated warnings. View?");
  QTRY_VERIFY_WITH_TIMEOUT(LoadedErrorTable() == nullptr, 10000);

  // The job made clean again: nothing found.
  fs::copy_file(fs::path(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.AS1"), folder / "EXAMPLE.AS1",
                fs::copy_options::overwrite_existing);
  messages.clear();
  CheckFile(f);
  EXPECT_EQ(Texts().back(), "No Errors or Warnings Found");
  EXPECT_EQ(messages.back().title, "Integrity Check");
  EXPECT_EQ(LoadedErrorTable(), nullptr);
}

TEST_F(CheckCommands, DoubleClickLeadsToTheFinding) {
  Frame f;
  Open(f);
  // Findings of a check: a hood value (tab 4, field 3), a deck finding on
  // screen 10, a finding of spillway job 2 on the properties screen, tab 3.
  writeFile(folder / "EXAMPLE.ERR0",
            joinCrLf({"    2    0", "F    7    4    0    3   49      1.00      2.00",
                      "F   10    0    0    1   23      5.00      4.00"}));
  writeFile(folder / "EXAMPLE.ERR2", joinCrLf({"    1    0", "F    8    3    1    0    5    7     70.00     75.00"}));
  RunCommand("home.mnuErrorTable", &f, "The error table");
  EXPECT_TRUE(messages.empty());
  ErrorTableWindow* w = LoadedErrorTable();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->errTable->Rows(), 4);
  EXPECT_EQ(w->errTable->CellText(1, 5), "2");
  EXPECT_EQ(w->errTable->CellText(3, 4), "Auxiliary Spillway Properties");
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ScreenSet& screens = ScreenSet::Of(f);

  // The hood finding, by a real double-click: the conduit screen's Conduit tab.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  const QRect cell = w->errTable->visualItemRect(w->errTable->item(1, 2));
  QTest::mouseClick(w->errTable->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(w->errTable->viewport(), Qt::LeftButton, {}, cell.center());
  InputScreen* conduit = screens.Screen(7, false);
  ASSERT_NE(conduit, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(conduit->SubWindow()->isVisible(), 10000);
  EXPECT_EQ(conduit->findChild<QTabWidget*>("SSTab1")->tabText(
                conduit->findChild<QTabWidget*>("SSTab1")->currentIndex()),
            "Conduit");
  EXPECT_TRUE(sub->isHidden());
  EXPECT_TRUE(messages.empty());

  // A deck finding on screen 10 opens the auxiliary spillways screen.
  w->GoToRow(2);
  InputScreen* spillways = screens.Screen(9, false);
  ASSERT_NE(spillways, nullptr);
  EXPECT_TRUE(spillways->SubWindow()->isVisible());
  EXPECT_EQ(f.project().activeSpillwayIndex, 0);

  // Job 2's finding: the properties screen, spillway index 1, Material Properties.
  w->GoToRow(3);
  InputScreen* properties = screens.Screen(10, false);
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(properties->SubWindow()->isVisible());
  EXPECT_EQ(f.project().activeSpillwayIndex, 1);
  auto* tabs = properties->findChild<QTabWidget*>("SSTab1");
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Material Properties");
  EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
  EXPECT_TRUE(sub->isHidden());

  // View > Error Table shows it again, loaded afresh.
  f.Home()->mnuErrorTable->trigger();
  EXPECT_FALSE(sub->isHidden());
  EXPECT_EQ(w->errTable->Rows(), 4);
}

}  // namespace
}  // namespace quelda
