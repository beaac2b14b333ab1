// The Windows menus' Tile and Cascade in the frame, offscreen, with the home
// screen, an input screen, the summary table and the result graph window
// open: every window stays usable and within the window area.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/mdi_arrange.h"

namespace quelda {
namespace {

QAction* ItemOf(QWidget* window, const char* name) {
  auto* owner = dynamic_cast<MenuOwner*>(window);
  if (!owner) return nullptr;
  for (QMenu* m : owner->Menus())
    for (QAction* a : m->actions())
      if (a->objectName() == name) return a;
  return nullptr;
}

class WindowArrangement : public test::AppFixture {};

TEST_F(WindowArrangement, TileAndCascadeKeepEveryWindowUsableAndInTheArea) {
  Frame f;
  f.show();
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(f.OpenProjectOk(MakeProject("A")));
  HomeScreen* home = f.Home();
  f.ShowHome();
  home->cmdNext->click();  // the Project Information screen
  home->mnuSummaryTable->trigger();
  f.RaiseScreen(3);  // the result graph window
  f.ShowHome();
  ASSERT_TRUE(f.ChildWindow(2));
  ASSERT_TRUE(f.ChildWindow(3));
  messages.clear();

  // The windows open, with the sizes of the fixed ones as they were opened.
  QList<QMdiSubWindow*> open;
  QMap<QMdiSubWindow*, QSize> fixedSizes;
  for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
    if (sub->isVisible()) {
      open << sub;
      if (sub->minimumSize() == sub->maximumSize()) fixedSizes[sub] = sub->size();
    }
  ASSERT_EQ(open.size(), 4);
  ASSERT_EQ(fixedSizes.size(), 2);  // the home screen and the input screen
  EXPECT_TRUE(fixedSizes.contains(f.HomeSubWindow()));

  struct Case {
    const char* name;
    QWidget* window;
    const char* item;
  };
  const Case cases[] = {
      {"home screen, Tile", home, "mnuTile"},
      {"home screen, Cascade", home, "mnuCascade"},
      {"summary table, Tile", f.ChildWindow(2), "mnuTile"},
      {"summary table, Cascade", f.ChildWindow(2), "mnuCascade"},
      {"graph window, Tile", f.ChildWindow(3), "mnuTile"},
      {"graph window, Cascade", f.ChildWindow(3), "mnuCascade"},
  };
  const QSize leastUsable = LeastUsableSize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* item = ItemOf(c.window, c.item);
    ASSERT_TRUE(item);
    // Each arrangement starts from stubs: the resizable windows shrunk.
    for (QMdiSubWindow* sub : open)
      if (!fixedSizes.contains(sub)) sub->setGeometry(5, 5, 80, 30);
    item->trigger();
    const QRect area = f.mdiArea()->viewport()->rect();
    for (QMdiSubWindow* sub : open) {
      SCOPED_TRACE(sub->windowTitle().toStdString());
      EXPECT_TRUE(sub->isVisible());
      if (fixedSizes.contains(sub)) {
        EXPECT_EQ(sub->size(), fixedSizes[sub]);
      } else {
        EXPECT_GE(sub->width(), std::max(leastUsable.width(), sub->minimumSizeHint().width()));
        EXPECT_GE(sub->height(), std::max(leastUsable.height(), sub->minimumSizeHint().height()));
      }
      EXPECT_TRUE(area.contains(sub->geometry()))
          << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height() << " in " << area.width()
          << "x" << area.height();
    }
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quelda
