// View Text of the auxiliary spillway table inside a frame with the text
// viewer, offscreen, in both layouts: every kind of line a sampled run shows
// (an instance of the one-run grid, the Max., Mean and Min. statistics)
// opens the viewer with the run's sampler input and samples offered.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "common/gui/data_grid.h"
#include "common/gui/shell.h"
#include "common/gui/tests/test_shell.h"
#include "summaries/summary_window.h"
#include "summaries/tests/summary_fixture.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_window.h"

namespace quelda {
namespace {

using Grid = SummaryTableWindow::Grid;

// A frame that keeps its window registry and, as the program's frame does,
// activates the child whose sub-window becomes active.
class RegistryShell : public test::TestShellBase {
 public:
  explicit RegistryShell(Project* project) : TestShellBase(project) {
    QObject::connect(MdiArea(), &QMdiArea::subWindowActivated, [](QMdiSubWindow* sub) {
      if (auto* owner = sub ? dynamic_cast<MenuOwner*>(sub->widget()) : nullptr) owner->Activated();
    });
  }
  void SetChildWindow(int n, QWidget* w) override { windows_[n] = w; }
  QWidget* ChildWindow(int n) const override {
    auto it = windows_.find(n);
    return it == windows_.end() ? nullptr : it->second.data();
  }
  void AddData(int n) override { project().childWindowOpen[n] = -1; }
  void RemoveData(int n) override { project().childWindowOpen[n] = 0; }

 private:
  std::map<int, QPointer<QWidget>> windows_;
};

class ViewTextWindow : public test::SummaryProjectTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ViewTextWindow() : SummaryProjectTest("quelda-viewtext-") {}
  void SetUp() override {
    SetUpProject(GetParam());
    // The sampler's files of spillway 1 of the run, beside the decks.
    std::ofstream(folder_ + "/ALPHA1.LHI", std::ios::binary) << "ALPHA spillway 1 samples\r\n4\r\n";
    std::ofstream(folder_ + "/ALPHA1.LSP", std::ios::binary) << "    1   12.5\r\n    2   7.25\r\n";
    shell_ = std::make_unique<RegistryShell>(&project_);
    SetShell(shell_.get());
    shell_->window().show();
    RegisterViewerCommands();
  }
  void TearDown() override {
    SetShell(nullptr);
    shell_.reset();
    ClearHandlers();
  }

  bool ByColumn() const { return std::string(GetParam()) == "1"; }
  std::vector<std::string> LineNames(DataGrid* g) const {
    std::vector<std::string> out;
    const int n = ByColumn() ? g->Rows() : g->Cols();
    for (int k = 1; k < n; ++k)
      out.push_back((ByColumn() ? g->CellText(k, 0) : g->CellText(0, k)).toStdString());
    return out;
  }
  void Choose(SummaryTableWindow* w, Grid g, const std::string& name) {
    const auto names = LineNames(w->GridOf(g));
    const auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    const int line = static_cast<int>(it - names.begin()) + 1;
    DataGrid* grid = w->GridOf(g);
    const int row = ByColumn() ? line : grid->FixedRows();
    const int col = ByColumn() ? grid->FixedCols() : line;
    grid->setCurrentCell(row, col);
    w->ClickCell(g, row, col);
  }

  std::unique_ptr<RegistryShell> shell_;
};

INSTANTIATE_TEST_SUITE_P(Orders, ViewTextWindow, ::testing::Values("2", "1"),
                         [](const auto& info) { return std::string(info.param) == "1" ? "ByColumn" : "ByRow"; });

TEST_P(ViewTextWindow, EveryLineOfASampledRunOffersItsSamplerTabs) {
  SummaryTableWindow* dams = ShowSummaryTable(project_);
  ASSERT_NE(dams, nullptr);
  Choose(dams, Grid::Entries, "ALPHA");
  dams->ViewAux(1);
  SummaryTableWindow* aux = OpenAuxSummaryTable();
  ASSERT_NE(aux, nullptr);

  struct Case {
    Grid grid;
    std::string name;
    const char* what;
  };
  // Keys 12.5, 7.25, N/A, 30.0 choose ALPHA1_10, ALPHA1_0 and ALPHA1_1.
  const std::vector<Case> cases = {
      {Grid::Statistics, "ALPHA1_10", "Max."},
      {Grid::Statistics, "ALPHA1_0", "Mean"},
      {Grid::Statistics, "ALPHA1_1", "Min."},
      {Grid::OneRun, "ALPHA1_2", "instance"},
  };
  for (const Case& c : cases) {
    if (c.grid == Grid::OneRun && aux->ShownGrid() != Grid::OneRun) aux->ViewAll();
    Choose(aux, c.grid, c.name);
    // The viewer is shown afresh by each View Text.
    aux->ViewText();
    QPointer<ViewerWindow> viewer = LoadedViewer(*shell_);
    ASSERT_TRUE(viewer) << c.what;
    EXPECT_EQ(viewer->Texts().file[1], folder_ + "/ALPHA1.LHI") << c.what;
    EXPECT_EQ(viewer->Texts().file[2], folder_ + "/ALPHA1.LSP") << c.what;
    EXPECT_TRUE(viewer->Tabs()->isTabVisible(1)) << c.what;
    EXPECT_TRUE(viewer->Tabs()->isTabVisible(2)) << c.what;
    EXPECT_FALSE(viewer->Tabs()->isTabVisible(3)) << c.what;
    EXPECT_EQ(viewer->CurrentTab(), 0) << c.what;
    viewer->mnuExit_Click();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.isNull(), 10000);
  }
}

}  // namespace
}  // namespace quelda
