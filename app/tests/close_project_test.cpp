// Closing the project (File > Exit of the home screen) leaves no child
// window behind: each registered window goes with its sub-window, so no
// empty frame stays in the MDI area once the project is gone.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "app/frame.h"
#include "app/tests/app_fixture.h"

namespace quelda::test {
namespace {

using AppCloseProject = AppFixture;

TEST_F(AppCloseProject, EveryChildWindowGoesWithItsSubWindow) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  struct Child {
    int n;
    QPointer<QWidget> contents;
    QPointer<QMdiSubWindow> sub;
  };
  std::vector<Child> children;
  for (int n : {3, 4}) {  // the result graphs and the text editor
    f.RaiseScreen(n);
    QWidget* w = f.ChildWindow(n);
    ASSERT_NE(w, nullptr) << n;
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr) << n;
    EXPECT_TRUE(sub->isVisibleTo(&f)) << n;
    children.push_back({n, w, sub});
  }
  ASSERT_TRUE(f.CloseProject(false));
  for (const Child& c : children) {
    EXPECT_EQ(f.project().childWindowOpen[c.n], 0) << c.n;
    QTRY_VERIFY_WITH_TIMEOUT(c.sub.isNull(), 10000);
    EXPECT_TRUE(c.contents.isNull()) << c.n;
  }
  for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
    EXPECT_FALSE(sub->isVisible()) << sub->windowTitle().toStdString();
}

}  // namespace
}  // namespace quelda::test
