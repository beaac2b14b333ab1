// The auxiliary summary table and the spillway graph window it opens, in the
// real frame, offscreen, on the sampled run of the summary fixture project:
// the table the graph window covered comes back as it was when that window
// closes.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/frame.h"
#include "app/home_screen.h"
#include "app/tests/app_fixture.h"
#include "common/gui/data_grid.h"
#include "results/spillway_graph_commands.h"
#include "results/spillway_graph_window.h"
#include "summaries/summary_window.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using Grid = SummaryTableWindow::Grid;

QAction* MenuItem(const MenuOwner& owner, const QString& objectName) {
  for (QMenu* m : owner.Menus())
    for (QAction* a : m->actions())
      if (a->objectName() == objectName) return a;
  return nullptr;
}

QMdiSubWindow* SubOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

class AuxTableGraphs : public test::AppFixture {
 protected:
  // A copy of the summary fixture project (run ALPHA, its spillway 1 with
  // sampled instances) in the test's folder.
  QString CopyProject() {
    const fs::path to = fs::path(tmp.path().toStdString()) / "Example";
    fs::copy(fs::path(QUELDA_TEST_DATA) / "summaries" / "project", to, fs::copy_options::recursive);
    return QString::fromStdString(to.string());
  }

  // Chooses the line named `name` of grid `g`, as a click on its name does
  // (in either summary order).
  static void Choose(SummaryTableWindow& w, Grid g, const QString& name) {
    DataGrid* grid = w.GridOf(g);
    for (int k = 1; k < std::max(grid->Rows(), grid->Cols()); ++k) {
      if (k < grid->Cols() && grid->CellText(0, k) == name) {
        w.ClickCell(g, 0, k);
        return;
      }
      if (k < grid->Rows() && grid->CellText(k, 0) == name) {
        w.ClickCell(g, k, 0);
        return;
      }
    }
    ADD_FAILURE() << "no line " << name.toStdString();
  }

  // The grid's selection is the whole line of `name` and nothing else.
  static bool ChosenLineIs(SummaryTableWindow& w, Grid g, const QString& name) {
    const QList<QTableWidgetItem*> items = w.GridOf(g)->selectedItems();
    if (items.isEmpty()) return false;
    const bool byColumn = w.GridOf(g)->CellText(items.front()->row(), 0) == name;
    for (QTableWidgetItem* item : items) {
      const QString head = byColumn ? w.GridOf(g)->CellText(item->row(), 0) : w.GridOf(g)->CellText(0, item->column());
      if (head != name) return false;
    }
    return true;
  }
};

// View > Summary Table, a sampled run, View Aux. Spillway 1, View All, an
// instance, View Graphs, then File > Exit of the graph window: the aux table
// is shown again with its size, its state and its chosen run.
TEST_F(AuxTableGraphs, ClosingTheSpillwayGraphsGivesTheAuxTableBackAsItWas) {
  Frame f;
  f.show();
  ASSERT_EQ(f.Load({"QueldaC"}), Frame::StartResult::Running);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, 10000));
  ASSERT_TRUE(f.OpenProjectOk(CopyProject()));
  f.Home()->mnuSummaryTable->trigger();
  auto* dam = qobject_cast<SummaryTableWindow*>(f.ChildWindow(2));
  ASSERT_TRUE(dam);
  Choose(*dam, Grid::Entries, "ALPHA");
  ASSERT_TRUE(dam->cmdView[1]->isEnabled());
  dam->cmdView[1]->click();
  QPointer<SummaryTableWindow> aux = OpenAuxSummaryTable();
  ASSERT_TRUE(aux);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(aux, 10000));
  aux->cmdViewAll->click();
  Choose(*aux, Grid::OneRun, "ALPHA1_0");
  ASSERT_EQ(aux->currentFileName(), "ALPHA1_0");
  QMdiSubWindow* sub = SubOf(aux);
  ASSERT_TRUE(sub);
  QTRY_VERIFY(sub->isMaximized());
  const QRect geometry = sub->geometry();
  const QSize tableSize = aux->size();
  const Qt::WindowStates state = sub->windowState();

  ASSERT_TRUE(aux->cmdGraph->isEnabled());
  aux->cmdGraph->click();
  QPointer<SpillwayGraphWindow> graphs = OpenSpillwayGraphs();
  ASSERT_TRUE(graphs);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(graphs, 10000));
  QAction* exit = MenuItem(*graphs, "mnuExit");
  ASSERT_TRUE(exit);
  exit->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(graphs.isNull(), 10000);

  ASSERT_TRUE(aux);
  ASSERT_EQ(SubOf(aux), sub);
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), sub);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(sub->windowState(), state);
  EXPECT_EQ(sub->geometry(), geometry);
  EXPECT_EQ(aux->size(), tableSize);
  EXPECT_EQ(aux->currentFileName(), "ALPHA1_0");
  EXPECT_EQ(aux->ShownGrid(), Grid::OneRun);
  EXPECT_TRUE(ChosenLineIs(*aux, Grid::OneRun, "ALPHA1_0"));
  EXPECT_EQ(f.MenuBarMenus(), aux->Menus());

  // View Graphs twice (the second replaces the first), then the graph
  // window's own close: the table comes back as it was before the first.
  aux->cmdGraph->click();
  QPointer<SpillwayGraphWindow> first = OpenSpillwayGraphs();
  ASSERT_TRUE(first);
  aux->mnuGraph->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
  graphs = OpenSpillwayGraphs();
  ASSERT_TRUE(graphs);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(graphs, 10000));
  ASSERT_TRUE(graphs->SubWindow());
  graphs->SubWindow()->close();
  QTRY_VERIFY_WITH_TIMEOUT(graphs.isNull(), 10000);
  ASSERT_TRUE(aux);
  QTRY_COMPARE(f.mdiArea()->activeSubWindow(), sub);
  EXPECT_EQ(sub->windowState(), state);
  EXPECT_EQ(sub->geometry(), geometry);
  EXPECT_EQ(aux->currentFileName(), "ALPHA1_0");
  EXPECT_TRUE(ChosenLineIs(*aux, Grid::OneRun, "ALPHA1_0"));
}

}  // namespace
}  // namespace quelda
