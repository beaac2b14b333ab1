// Every window that comes up over another, in the real frame offscreen on
// the summary fixture project: when it goes, the window it covered is back
// as it was (maximised or normal, its place and size) and active, with its
// menus in the menu bar; every window has a normal size in which it can be
// used.
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/data_grid.h"
#include "common/gui/window_helpers.h"
#include "plot/style_windows.h"
#include "results/result_graph_window.h"
#include "results/spillway_graph_commands.h"
#include "results/spillway_graph_window.h"
#include "summaries/summary_graph_window.h"
#include "summaries/summary_window.h"
#include "viewer/viewer_window.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using Grid = SummaryTableWindow::Grid;

QMdiSubWindow* SubOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

QAction* MenuItem(QWidget* window, const QString& objectName) {
  if (auto* owner = dynamic_cast<MenuOwner*>(window))
    for (QMenu* m : owner->Menus())
      for (QAction* a : m->actions())
        if (a->objectName() == objectName) return a;
  return nullptr;
}

// The loaded child window whose form name is `form`, or null.
QWidget* LoadedForm(const QString& form) {
  Shell* shell = CurrentShell();
  for (QMdiSubWindow* sub : shell ? shell->MdiArea()->subWindowList() : QList<QMdiSubWindow*>())
    if (sub->widget() && sub->widget()->objectName() == form) return sub->widget();
  return nullptr;
}

// A usable normal size: what the designs give the smallest windows.
constexpr QSize kUsable(300, 200);

class WindowReturn : public test::AppFixture {
 protected:
  // The frame, shown, with a copy of the summary fixture project open (run
  // ALPHA, its spillway 1 with sampled instances).
  void Open(Frame& f) {
    const fs::path to = fs::path(tmp.path().toStdString()) / ("Example" + std::to_string(++opened_));
    fs::copy(fs::path(QUELDA_TEST_DATA) / "summaries" / "project", to, fs::copy_options::recursive);
    f.show();
    ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, 10000));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 10000));
    ASSERT_TRUE(f.OpenProjectOk(QString::fromStdString(to.string())));
  }

  int opened_ = 0;

  // Chooses the line named `name` of grid `g`, as a click on its name does.
  static void Choose(SummaryTableWindow& w, Grid g, const QString& name) {
    DataGrid* grid = w.GridOf(g);
    for (int k = 1; k < std::max(grid->Rows(), grid->Cols()); ++k) {
      if (k < grid->Cols() && grid->CellText(0, k) == name) return w.ClickCell(g, 0, k);
      if (k < grid->Rows() && grid->CellText(k, 0) == name) return w.ClickCell(g, k, 0);
    }
    ADD_FAILURE() << "no line " << name.toStdString();
  }

  static SummaryTableWindow* DamTable(Frame& f) {
    f.Home()->mnuSummaryTable->trigger();
    auto* dam = qobject_cast<SummaryTableWindow*>(f.ChildWindow(2));
    if (dam) Choose(*dam, Grid::Entries, "ALPHA");
    return dam;
  }
  static SummaryTableWindow* AuxTable(Frame& f) {
    SummaryTableWindow* dam = DamTable(f);
    if (!dam) return nullptr;
    dam->cmdView[1]->click();
    SummaryTableWindow* aux = OpenAuxSummaryTable();
    if (!aux) return nullptr;
    aux->cmdViewAll->click();
    Choose(*aux, Grid::OneRun, "ALPHA1_0");
    return aux;
  }
  static QWidget* SpillwayGraphs(Frame& f) {
    SummaryTableWindow* aux = AuxTable(f);
    if (!aux) return nullptr;
    aux->cmdGraph->click();
    return OpenSpillwayGraphs();
  }
  static QWidget* ResultGraphs(Frame& f) {
    SummaryTableWindow* dam = DamTable(f);
    if (!dam) return nullptr;
    dam->cmdGraph->click();
    return f.ChildWindow(3);
  }

  // Opens the summary graph of two fields from the table's Summary Graphs.
  static QWidget* SummaryGraph(Frame& f, QWidget& table) {
    static_cast<SummaryTableWindow&>(table).cmdSumGraph->click();
    SummarySelectionsDialog* d = SummarySelections(f.project(), false);
    if (!d) return nullptr;
    d->lstSumFields->setCurrentRow(1);
    d->cmdChooseX->click();
    d->lstSumFields->setCurrentRow(2);
    d->cmdChooseY->click();
    d->cmdSumGraph->click();
    return OpenSummaryGraph();
  }
};

// One opener and the window it opens: `opener` reaches the opener in a
// fresh frame, `open` opens the window over it and returns it.
// `reloaded`: the opener is loaded again in its place when the window
// goes (the spillway graphs after a style window): the new one is checked.
struct Pair {
  const char* name;
  std::function<QWidget*(Frame&)> opener;
  std::function<QWidget*(Frame&, QWidget& opener)> open;
  std::function<QWidget*()> reloaded = {};
};

TEST_F(WindowReturn, EveryOpenedWindowGivesItsOpenerBackAsItWasAndActive) {
  // A button of the opener (a summary table), then the window it opened.
  auto button = [](QPushButton* SummaryTableWindow::*b, std::function<QWidget*(Frame&)> opened) {
    return [b, opened](Frame& f, QWidget& o) {
      (static_cast<SummaryTableWindow&>(o).*b)->click();
      return opened(f);
    };
  };
  const std::function<QWidget*(Frame&)> graphics = [](Frame& f) { return f.ChildWindow(3); };
  const std::function<QWidget*(Frame&)> viewer = [](Frame& f) { return f.ChildWindow(4); };
  const std::function<QWidget*(Frame&)> spillwayGraphs = [](Frame&) -> QWidget* { return OpenSpillwayGraphs(); };
  auto style = [](const char* item, const QString& form) {
    return [item, form](Frame&, QWidget& o) -> QWidget* {
      if (QAction* a = MenuItem(&o, item)) a->trigger();
      return LoadedForm(form);
    };
  };
  const std::function<QWidget*(Frame&)> dam = [](Frame& f) -> QWidget* { return DamTable(f); };
  const std::function<QWidget*(Frame&)> aux = [](Frame& f) -> QWidget* { return AuxTable(f); };
  const Pair pairs[] = {
      {"summary table, View Graphs", dam, button(&SummaryTableWindow::cmdGraph, graphics)},
      {"summary table, View Text", dam, button(&SummaryTableWindow::cmdText, viewer)},
      {"summary table, Summary Graphs", dam, SummaryGraph},
      {"aux table, View Graphs", aux, button(&SummaryTableWindow::cmdGraph, spillwayGraphs)},
      {"aux table, View Text", aux, button(&SummaryTableWindow::cmdText, viewer)},
      {"aux table, Summary Graphs", aux, SummaryGraph},
      {"aux table, View Graphs, their Specify Colors and its Exit", aux,
       [](Frame&, QWidget& o) -> QWidget* {
         static_cast<SummaryTableWindow&>(o).cmdGraph->click();
         if (QAction* colours = MenuItem(OpenSpillwayGraphs(), "mnuSpecifyColors")) colours->trigger();
         if (QAction* exit = MenuItem(LoadedForm(kColorWindowForm), "mnuExit")) exit->trigger();
         return OpenSpillwayGraphs();
       }},
      {"spillway graphs, Specify Colors", SpillwayGraphs, style("mnuSpecifyColors", kColorWindowForm),
       OpenSpillwayGraphs},
      {"spillway graphs, Specify Lines", SpillwayGraphs, style("mnuSpecifyLines", kLineStyleWindowForm),
       OpenSpillwayGraphs},
      {"result graphs, colours", ResultGraphs,
       [](Frame&, QWidget& o) {
         static_cast<ResultGraphWindow&>(o).CanvasDoubleClick();
         return LoadedForm(kColorWindowForm);
       }},
      {"home screen, Specify Colors", [](Frame& f) -> QWidget* { return f.Home(); },
       [](Frame& f, QWidget&) {
         f.Home()->mnuColors->trigger();
         return LoadedForm(kColorWindowForm);
       }},
      {"home screen, Summary Table", [](Frame& f) -> QWidget* { return f.Home(); },
       [](Frame& f, QWidget&) {
         f.Home()->mnuSummaryTable->trigger();
         return f.ChildWindow(2);
       }},
  };
  for (const Pair& pair : pairs) {
    for (const bool maximised : {true, false}) {
      SCOPED_TRACE(std::string(pair.name) + (maximised ? ", opener maximised" : ", opener normal"));
      Frame f;
      Open(f);
      QPointer<QWidget> opener = pair.opener(f);
      ASSERT_TRUE(opener);
      QMdiSubWindow* sub = SubOf(opener);
      ASSERT_TRUE(sub);
      const bool canMaximise = sub->windowFlags() & Qt::WindowMaximizeButtonHint;
      if (maximised && !canMaximise) continue;
      ActivateSubWindow(*f.mdiArea(), sub);
      if (maximised) {
        sub->showMaximized();
      } else {
        sub->showNormal();
        if (canMaximise) sub->setGeometry(QRect(QPoint(12, 9), sub->minimumSize().expandedTo(QSize(520, 330))));
      }
      QTRY_COMPARE(f.mdiArea()->activeSubWindow(), sub);
      const Qt::WindowStates state = sub->windowState();
      const QRect geometry = sub->geometry();

      QPointer<QWidget> child = pair.open(f, *opener);
      ASSERT_TRUE(child);
      ASSERT_NE(child, opener);
      QPointer<QMdiSubWindow> childSub = SubOf(child);
      ASSERT_TRUE(childSub);
      QTRY_COMPARE(f.mdiArea()->activeSubWindow(), childSub.data());
      QAction* exit = MenuItem(child, "mnuExit");
      ASSERT_TRUE(exit);
      exit->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(childSub.isNull() || childSub->isHidden(), 10000);

      if (pair.reloaded) {
        QTRY_VERIFY(opener.isNull());
        opener = pair.reloaded();
        ASSERT_TRUE(opener);
        sub = SubOf(opener);
      }
      ASSERT_TRUE(opener);
      QTRY_COMPARE(f.mdiArea()->activeSubWindow(), sub);
      EXPECT_TRUE(sub->isVisible());
      QTRY_COMPARE(sub->windowState(), state);
      EXPECT_EQ(sub->geometry(), geometry);
      if (auto* owner = dynamic_cast<MenuOwner*>(opener.data())) {
        EXPECT_EQ(f.MenuBarMenus(), owner->Menus());
      }
    }
  }
}

// Each window restored from its maximised state (the Restore button of the
// menu bar's corner) has a size in which its contents can be read.
TEST_F(WindowReturn, EveryWindowHasAUsableNormalSize) {
  const struct {
    const char* name;
    std::function<QWidget*(Frame&)> open;
  } windows[] = {
      {"summary table", [](Frame& f) -> QWidget* { return DamTable(f); }},
      {"aux table", [](Frame& f) -> QWidget* { return AuxTable(f); }},
      {"spillway graphs", SpillwayGraphs},
      {"result graphs", ResultGraphs},
      {"viewer",
       [](Frame& f) -> QWidget* {
         DamTable(f)->cmdText->click();
         return f.ChildWindow(4);
       }},
      {"summary graph", [](Frame& f) -> QWidget* { return SummaryGraph(f, *DamTable(f)); }},
      {"colours",
       [](Frame& f) -> QWidget* {
         f.Home()->mnuColors->trigger();
         return LoadedForm(kColorWindowForm);
       }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    Frame f;
    Open(f);
    QPointer<QWidget> window = w.open(f);
    ASSERT_TRUE(window);
    QMdiSubWindow* sub = SubOf(window);
    ASSERT_TRUE(sub);
    sub->showNormal();
    QTRY_VERIFY(!sub->isMaximized());
    EXPECT_GE(sub->width(), kUsable.width());
    EXPECT_GE(sub->height(), kUsable.height());
    EXPECT_TRUE(f.mdiArea()->viewport()->rect().intersects(sub->geometry()));
  }
}

// The frame's own File and Help menus come back once no child is left:
// the summary table, the conduit screen from its Windows list (a screen
// without menus of its own), the table's Exit, then the home screen's Exit,
// which takes the input screens along.
TEST_F(WindowReturn, TheFrameShowsItsOwnMenusWhenNoChildIsLeft) {
  Frame f;
  Open(f);
  SummaryTableWindow* dam = DamTable(f);
  ASSERT_TRUE(dam);
  // The conduit screen, left open behind the table, is the input interface.
  RunCommand("screens.show", &f, "screen", {"7"});
  ActivateSubWindow(*f.mdiArea(), SubOf(dam));
  dam->mnuWindowsArray[1]->trigger();
  QMdiSubWindow* screen = f.mdiArea()->activeSubWindow();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->widget()->objectName(), "frmPSConduit");
  // The conduit screen has no menus of its own: the frame's are there.
  ASSERT_TRUE(dynamic_cast<MenuOwner*>(screen->widget())->Menus().isEmpty());
  QTRY_VERIFY(f.MenuBarMenus().contains(f.mnuFile));
  EXPECT_TRUE(f.MenuBarMenus().contains(f.mnuHelp));
  ActivateSubWindow(*f.mdiArea(), SubOf(dam));
  MenuItem(dam, "mnuExit")->trigger();
  ActivateSubWindow(*f.mdiArea(), f.HomeSubWindow());
  answers = {QMessageBox::No};
  f.Home()->mnuExit->trigger();
  QTRY_VERIFY(!f.HomeSubWindow());
  auto noneShown = [&f] {
    const QList<QMdiSubWindow*> subs = f.mdiArea()->subWindowList();
    return std::none_of(subs.begin(), subs.end(), [](QMdiSubWindow* s) { return s->isVisible(); });
  };
  QTRY_VERIFY(noneShown());
  QTRY_VERIFY(f.MenuBarMenus().contains(f.mnuFile));
  EXPECT_TRUE(f.MenuBarMenus().contains(f.mnuHelp));
  EXPECT_TRUE(f.mnuExit->isVisible());
  EXPECT_TRUE(f.mnuOpenProject->isVisible());
}

// Each Windows list ticks only its own window, whichever entries were
// chosen from it.
TEST_F(WindowReturn, AWindowsListTicksOnlyItsOwnWindow) {
  Frame f;
  Open(f);
  QPointer<QWidget> graphs = ResultGraphs(f);
  ASSERT_TRUE(graphs);
  auto* holder = dynamic_cast<WindowsMenuHolder*>(graphs.data());
  ASSERT_TRUE(holder);
  for (int n : {1, 2, 3}) {
    ASSERT_TRUE(graphs);
    holder->WindowsMenuArray()[static_cast<std::size_t>(n)]->trigger();
  }
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(holder->WindowsMenuArray()[static_cast<std::size_t>(n)]->isChecked(), n == 3) << n;
}

}  // namespace
}  // namespace quelda
