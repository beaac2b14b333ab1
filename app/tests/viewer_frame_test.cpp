// The result viewer inside the frame: raised as registered window 4, its
// Windows-menu entry in the home screen, its exit, and the current directory.
#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_window.h"

namespace quelda::test {
namespace {

using AppViewer = AppFixture;

TEST_F(AppViewer, RaisedAsWindowFourShownActiveAndExitHidesItsEntry) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  const QString dir = MakeProject("A");
  ASSERT_TRUE(f.OpenProjectOk(dir));
  const QString current = QDir::currentPath();
  HomeScreen* h = f.Home();
  EXPECT_FALSE(h->mnuWindowsArray[4]->isVisible());

  f.RaiseScreen(4);  // not loaded: loads it
  QPointer<ViewerWindow> v = qobject_cast<ViewerWindow*>(f.ChildWindow(4));
  ASSERT_TRUE(v);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(v->SubWindow()->isVisibleTo(&f));
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), v->SubWindow());
  EXPECT_TRUE(h->mnuWindowsArray[4]->isVisible());
  EXPECT_EQ(f.project().childWindowOpen[4], -1);
  EXPECT_EQ(QDir::currentPath(), current);
  EXPECT_TRUE(f.MenuBarMenus().contains(v->mnuEdit));

  // Raised again from the home screen after the home screen was activated:
  // the sub-window comes forward, with whole listings (spillway 0).
  v->setCurrentSpillway(2);
  f.ShowHome();
  h->mnuWindowsArray[4]->trigger();
  EXPECT_EQ(v->currentSpillway(), 0);
  EXPECT_EQ(f.mdiArea()->activeSubWindow(), v->SubWindow());

  QPointer<QMdiSubWindow> sub = v->SubWindow();
  v->mnuExit->trigger();
  EXPECT_FALSE(h->mnuWindowsArray[4]->isVisible());
  EXPECT_EQ(f.project().childWindowOpen[4], 0);
  QTRY_VERIFY_WITH_TIMEOUT(sub.isNull(), 10000);
  EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(AppViewer, OpenedByNameAndClosedWithTheProject) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("B")));
  f.project().summaryRunCount = 1;
  const QString report = QString(QUELDA_TEST_DATA) + "/dam/golden/PRISM.OUT";
  ASSERT_TRUE(RunCommand("viewer.open", &f, "The text editor", {report, "3"}));
  QPointer<ViewerWindow> v = qobject_cast<ViewerWindow*>(f.ChildWindow(4));
  ASSERT_TRUE(v);
  v->SetCurrentTab(3);
  EXPECT_EQ(v->Caption(), "Text Editor: [ " + report + " ]");
  EXPECT_EQ(v->SubWindow()->windowTitle(), v->Caption());
  ASSERT_TRUE(f.CloseProject(false));
  EXPECT_EQ(f.project().childWindowOpen[4], 0);
  QTRY_VERIFY_WITH_TIMEOUT(v.isNull(), 10000);
}

}  // namespace
}  // namespace quelda::test
