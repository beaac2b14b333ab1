// The distribution editor inside the frame: the Range command opens it as a
// child window on the open project's material, and unloading the input
// screens closes it.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/frame.h"
#include "app/tests/app_fixture.h"
#include "project/project.h"
#include "sampling/gui/dist_window.h"
#include "sampling/gui/sampling_commands.h"
#include "screens/aux_screens.h"
#include "screens/input_screen.h"
#include "screens/screen_set.h"

namespace quelda::test {
namespace {

using AppSampling = AppFixture;

TEST_F(AppSampling, RangeCommandOpensTheEditorOnTheOpenProject) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  f.project().materialRecords(0, 1).plasticityIndex = "14";
  QWidget screen;

  ASSERT_TRUE(RunCommand("sampling.range", &screen, "Range", {"1", "1"}));
  QPointer<DistWindow> w = LoadedDistWindow(f);
  ASSERT_TRUE(w);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(w->parentWidget()->isVisibleTo(&f));
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), w->parentWidget());
  EXPECT_FALSE(screen.isEnabled());
  EXPECT_EQ(w->findChild<QLineEdit*>("txtOne")->text(), "14");

  w->findChild<QLineEdit*>("txtOne")->setText("15");
  ASSERT_TRUE(w->Ok());
  EXPECT_EQ(f.project().materialRecords(0, 1).plasticityIndex, "15");
  EXPECT_EQ(f.project().dataChanged, -1);
  EXPECT_TRUE(screen.isEnabled());

  // Shown again, then unloaded with the input screens: the close goes
  // through although no OK was given.
  ASSERT_TRUE(RunCommand("sampling.range", &screen, "Range", {"1", "5"}));
  UnloadInputScreens(f.project());
  QTRY_VERIFY_WITH_TIMEOUT(!w, 10000);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(screen.isEnabled());
}

// The editor opened by a Range button of the properties screen: its boxes
// select their text on gaining the focus and on Ctrl+A, so what is typed
// replaces it; after OK the screen is active again, with the focus and its
// menus in the frame's menu bar.
TEST_F(AppSampling, EditorSelectsOnFocusAndGivesTheScreenBack) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  f.show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 10000));
  f.project().materialRecords(0, 1).plasticityIndex = "14";
  ScreenSet& screens = ScreenSet::Of(f);
  ASSERT_TRUE(screens.Show(kAuxPropertiesScreen));
  InputScreen* screen = screens.Screen(kAuxPropertiesScreen, false);
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), screen->SubWindow());
  auto* range = screen->findChild<QPushButton*>("cmdPlastic");
  ASSERT_NE(range, nullptr);
  range->setFocus();
  range->click();
  QPointer<DistWindow> w = LoadedDistWindow(f);
  ASSERT_TRUE(w);
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), w->parentWidget());

  auto* one = w->findChild<QLineEdit*>("txtOne");
  ASSERT_EQ(one->text(), "14");
  one->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(one->selectedText(), QString("14"));
  QTest::keyClicks(one, "1");
  EXPECT_EQ(one->text(), "1");
  QTest::keyClick(one, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(one->selectedText(), QString("1"));
  QTest::keyClicks(one, "15");
  EXPECT_EQ(one->text(), "15");

  QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(f.project().materialRecords(0, 1).plasticityIndex, "15");
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), screen->SubWindow());
  EXPECT_TRUE(screen->isEnabled());
  QTRY_VERIFY(screen->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(f.MenuBarMenus(), screen->Menus());
  EXPECT_FALSE(f.MenuBarMenus().isEmpty());
}

}  // namespace
}  // namespace quelda::test
