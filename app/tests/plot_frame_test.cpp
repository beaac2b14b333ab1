// The headcut graph window inside the frame: opened by its named command,
// its menus in the menu bar while it is active, shown again by form name,
// and closed with the other windows when the input screens are unloaded.
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "plot/graph_window_parts.h"
#include "plot/headcut_graph_window.h"
#include "plot/input_graph_windows.h"
#include "plot/plot_window.h"
#include "plot/style_windows.h"
#include "screens/input_screen.h"
#include "screens/screen_set.h"

namespace quelda {
namespace {

using PlotInFrame = test::AppFixture;

TEST_F(PlotInFrame, HeadcutCommandMenusShowFormAndUnload) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  f.show();
  f.project().headcutModelOption = 1;
  EXPECT_FALSE(f.ShowForm(kHeadcutGraphForm));

  ASSERT_TRUE(RunCommand("plot.headcut", &f, "Plot"));
  QPointer<QWidget> w = LoadedForm(kHeadcutGraphForm);
  ASSERT_FALSE(w.isNull());
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  QStringList titles;
  for (QMenu* m : f.MenuBarMenus()) titles << m->title();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View"}));

  // The View menu lists the frame's open windows after the two views.
  auto* graph = qobject_cast<HeadcutGraphWindow*>(w.data());
  emit graph->mnuView->aboutToShow();
  QStringList items;
  for (QAction* a : graph->mnuView->actions())
    if (!a->isSeparator()) items << a->text() + (a->isChecked() ? "*" : "");
  EXPECT_EQ(items.first(), "&Threshold Equations*");
  EXPECT_TRUE(items.contains("Headcut Model Graphs*"));

  // Shown again by name, a normal window keeps its size; a minimised one
  // comes back.
  const QSize size = w->parentWidget()->size();
  EXPECT_TRUE(f.ShowForm(kHeadcutGraphForm));
  EXPECT_EQ(w->parentWidget()->size(), size);
  w->parentWidget()->showMinimized();
  EXPECT_TRUE(f.ShowForm(kHeadcutGraphForm));
  EXPECT_FALSE(w->parentWidget()->isMinimized());

  UnloadInputScreens(f.project());
  QTRY_VERIFY(w.isNull());
  EXPECT_TRUE(messages.empty());
}

// Options > Specify Colors and Specify Lines of the home screen open their
// windows in the frame with the home screen hidden; Exit brings it back.
// A graph maximised over the Dam Surface screen, then its Exit, Next and
// Home Screen: the screens and the home screen come up in their normal
// state with their title bars, as large as before.
TEST_F(PlotInFrame, ScreensComeUpNormalAfterAMaximisedGraph) {
  const QString dir = MakeProject("A");
  const QString deck = dir + "/EXAMPLE.QLC";
  ASSERT_TRUE(QFile::copy(QString(QUELDA_SOURCE_DIR) + "/examples/Example/EXAMPLE.QLC", deck));
  QFile::setPermissions(deck, QFile::ReadOwner | QFile::WriteOwner);
  Frame f;
  f.show();
  ASSERT_EQ(f.Load({"QueldaC", deck}), Frame::StartResult::Running);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  ScreenSet& screens = ScreenSet::Of(f);
  ASSERT_TRUE(screens.Show(3));
  InputScreen* dam = screens.Screen(3, false);
  const QSize size = dam->SubWindow()->size();
  auto normal = [](QMdiSubWindow* sub) {
    return sub->isVisible() && !(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
  };

  dam->cmdPlot->click();
  auto* graph = qobject_cast<PlotWindow*>(LoadedForm(kProfileGraphForm));
  ASSERT_NE(graph, nullptr);
  auto* graphSub = qobject_cast<QMdiSubWindow*>(graph->parentWidget());
  graphSub->showMaximized();
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), graphSub);
  ASSERT_TRUE(graphSub->isMaximized());
  graph->mnuPreviousScreen->trigger();
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), dam->SubWindow());
  EXPECT_TRUE(normal(dam->SubWindow()));
  EXPECT_EQ(dam->SubWindow()->size(), size);

  // The graph again, maximised, left open: Next from the screen.
  ASSERT_TRUE(RunCommand("plot.damCrestProfile", dam, "Plot"));
  graph = qobject_cast<PlotWindow*>(LoadedForm(kProfileGraphForm));
  graphSub = qobject_cast<QMdiSubWindow*>(graph->parentWidget());
  graphSub->showMaximized();
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), graphSub);
  ASSERT_TRUE(screens.Show(3));
  dam->cmdNext->click();
  InputScreen* structure = screens.Screen(4, false);
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), structure->SubWindow());
  EXPECT_TRUE(normal(structure->SubWindow()));
  EXPECT_EQ(structure->SubWindow()->size(), size);
  EXPECT_TRUE(graphSub->isMaximized());  // the graph keeps its own state

  // Home Screen with the graph maximised again: the home screen comes up
  // normal too.
  f.mdiArea()->setActiveSubWindow(graphSub);
  graphSub->showMaximized();
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), graphSub);
  structure->cmdHome->click();
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), f.HomeSubWindow());
  EXPECT_TRUE(normal(f.HomeSubWindow()));
}

TEST_F(PlotInFrame, HomeOptionsOpenTheColourAndLineWindows) {
  Frame f;
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  f.show();
  HomeScreen* h = f.Home();
  auto* homeSub = qobject_cast<QMdiSubWindow*>(h->parentWidget());
  ASSERT_TRUE(homeSub);
  const std::pair<QAction*, QString> items[] = {{h->mnuColors, kColorWindowForm},
                                                {h->mnuSpecifyLines, kLineStyleWindowForm}};
  for (const auto& [item, form] : items) {
    item->trigger();
    QPointer<QWidget> w = LoadedForm(form);
    ASSERT_FALSE(w.isNull()) << form.toStdString();
    EXPECT_FALSE(homeSub->isVisible());
    static_cast<StyleWindow*>(w.data())->mnuExit_Click();
    QTRY_VERIFY(w.isNull());
    EXPECT_TRUE(homeSub->isVisible());
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quelda
