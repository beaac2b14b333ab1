// The summary table windows through their widgets, offscreen: both layouts,
// choosing runs and the commands it enables, View All, the auxiliary table
// and the way back, deleting runs, the exported bytes, and View Text with
// the text viewer in a frame.
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/gui/data_grid.h"
#include "common/gui/messages.h"
#include "common/gui/tests/qt_app.h"
#include "project/run_index.h"
#include "results/tests/registry_shell.h"
#include "runs/housekeeping.h"
#include "summaries/summary_window.h"
#include "summaries/tests/summary_fixture.h"
#include "tests/support/test_files.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_window.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using Grid = SummaryTableWindow::Grid;
const fs::path kData = fs::path(QUELDA_TEST_DATA) / "summaries";

std::string S(const QString& s) { return s.toStdString(); }

class SummaryWindow : public test::SummaryProjectTest, public ::testing::WithParamInterface<const char*> {
 protected:
  SummaryWindow() : SummaryProjectTest("quelda-summaries-") {}
  void SetUp() override { SetUpProject(GetParam()); }
  void TearDown() override {
    delete OpenAuxSummaryTable();
    delete OpenSummaryTable();
    ClearHandlers();
  }

  bool ByColumn() const { return std::string(GetParam()) == "1"; }

  SummaryTableWindow* Open() {
    auto* w = ShowSummaryTable(project_);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
  }
  // The names along the grid's entry lines.
  std::vector<std::string> LineNames(DataGrid* g) const {
    std::vector<std::string> out;
    const int n = ByColumn() ? g->Rows() : g->Cols();
    for (int k = 1; k < n; ++k) out.push_back(S(ByColumn() ? g->CellText(k, 0) : g->CellText(0, k)));
    return out;
  }
  // Clicks the entry line whose name is `name`.
  void Choose(SummaryTableWindow* w, Grid g, const std::string& name) {
    const auto names = LineNames(w->GridOf(g));
    const auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    const int line = static_cast<int>(it - names.begin()) + 1;
    // A data cell of the line: the grid makes it current, which chooses it.
    DataGrid* grid = w->GridOf(g);
    const int row = ByColumn() ? line : grid->FixedRows();
    const int col = ByColumn() ? grid->FixedCols() : line;
    grid->setCurrentCell(row, col);
    w->ClickCell(g, row, col);
  }
  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder_))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder_).generic_string());
    std::sort(out.begin(), out.end());
    return out;
  }

};

INSTANTIATE_TEST_SUITE_P(Orders, SummaryWindow, ::testing::Values("2", "1"),
                         [](const auto& info) { return std::string(info.param) == "1" ? "ByColumn" : "ByRow"; });

// A project folder without a run index has never run: the table opens
// without a message, with no run and the field names a new project shows.
TEST_P(SummaryWindow, AProjectThatNeverRanShowsAnEmptyTable) {
  // Another project's field counts are still held.
  ASSERT_TRUE(LoadSummaryIndex(project_).ok);
  fs::remove(fs::path(folder_) / "SUMMARY.IDE");
  auto* w = Open();
  EXPECT_TRUE(messages_.empty()) << S(messages_.front().text);
  EXPECT_EQ(project_.summaryRunCount, 0);
  std::vector<int> fields[2];
  DefaultSummaryFields(project_.summaryFieldCount[0], project_.summaryFieldCount[1], fields);
  std::vector<std::string> names;
  DataGrid* g = w->damSum;
  const int n = ByColumn() ? g->Cols() : g->Rows();
  for (int k = 1; k < n; ++k) names.push_back(S(ByColumn() ? g->CellText(0, k) : g->CellText(k, 0)));
  std::vector<std::string> expected;
  for (int f : fields[0]) expected.push_back(project_.summaryFieldNames(0, f));
  EXPECT_EQ(names, expected);
  EXPECT_FALSE(w->cmdViewAll->isEnabled());
}

TEST_P(SummaryWindow, LoadsTheDamRuns) {
  auto* w = Open();
  EXPECT_EQ(w->objectName(), "frmSummaryTable");
  EXPECT_EQ(w->ShownGrid(), Grid::Entries);
  EXPECT_TRUE(w->damSum->isVisible());
  EXPECT_FALSE(w->sumTable->isVisible());
  EXPECT_EQ(S(w->Header()->text()), "Summary Table - Dams");
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  // The run list keeps every name; the count always equals them.
  EXPECT_EQ(project_.summaryRunCount, 5);
  EXPECT_EQ(project_.summaryRunNames.size(), 5u);
  const int peak = ByColumn() ? w->damSum->Rows() : 0;
  (void)peak;
  if (ByColumn()) {
    EXPECT_EQ(S(w->damSum->CellText(0, 2)), "Peak AS1 Flow (cfs)");
    EXPECT_EQ(S(w->damSum->CellText(1, 2)), "1200.5");
    EXPECT_EQ(S(w->damSum->CellText(1, 3)), "  105.00");
  } else {
    EXPECT_EQ(S(w->damSum->CellText(2, 0)), "Peak AS1 Flow (cfs)");
    EXPECT_EQ(S(w->damSum->CellText(2, 1)), "1200.5");
    EXPECT_EQ(S(w->damSum->CellText(3, 1)), "  105.00");
  }
  EXPECT_FALSE(w->cmdText->isEnabled());
  EXPECT_FALSE(w->cmdGraph->isEnabled());
  EXPECT_FALSE(w->cmdDelete->isEnabled());
  EXPECT_TRUE(w->cmdDelAll->isEnabled());
  EXPECT_TRUE(w->cmdViewAll->isVisible());
  EXPECT_FALSE(w->cmdViewDam->isVisible());
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(w->cmdView[n]->isEnabled()) << n;
}

TEST_P(SummaryWindow, AProjectWithoutRuns) {
  testsupport::writeFile(folder_ + "/SUMMARY.IDE", "2\r\n0\r\n1\r\n0\r\n");
  auto* w = Open();
  EXPECT_EQ(project_.summaryRunCount, 0);
  if (ByColumn()) {
    EXPECT_EQ(w->damSum->Rows(), 2);
    EXPECT_EQ(w->damSum->rowHeight(1), 1);
    EXPECT_EQ(w->damSum->columnWidth(0), 80);  // 1200 twips
    EXPECT_EQ(S(w->damSum->CellText(0, 2)), "PS Crest Elevation (ft)");
  } else {
    EXPECT_EQ(w->damSum->Cols(), 2);
    EXPECT_EQ(w->damSum->columnWidth(1), 1);
    EXPECT_EQ(S(w->damSum->CellText(2, 0)), "PS Crest Elevation (ft)");
  }
  EXPECT_FALSE(w->cmdViewAll->isEnabled());
  EXPECT_FALSE(w->cmdText->isEnabled());
  EXPECT_TRUE(w->cmdSumGraph->isEnabled());
}

TEST_P(SummaryWindow, ChoosingARunEnablesItsCommandsAndWritesTheRatedSummary) {
  auto* w = Open();
  Choose(w, Grid::Entries, "ALPHA");
  EXPECT_EQ(w->currentFileName(), "ALPHA");
  EXPECT_TRUE(w->cmdText->isEnabled());
  EXPECT_TRUE(w->cmdGraph->isEnabled());
  EXPECT_TRUE(w->mnuGraph->isEnabled());
  EXPECT_TRUE(w->cmdDelete->isEnabled());
  EXPECT_FALSE(w->internalErosionRun());
  // Spillway 1 has its job; spillway 2 was rated in the dam run (in both
  // orders its summary is written); spillway 3 carried no flow.
  EXPECT_TRUE(w->cmdView[1]->isEnabled());
  EXPECT_TRUE(w->cmdView[2]->isEnabled());
  EXPECT_FALSE(w->cmdView[3]->isEnabled());
  EXPECT_FALSE(fs::exists(folder_ + "/ALPHA/ALPHA1_0_.DIS"));
  EXPECT_EQ(testsupport::readFile(folder_ + "/ALPHA/ALPHA2_0.DIS"),
            testsupport::readFile(kData / "golden" / "ALPHA2_0.DIS"));
  EXPECT_TRUE(fs::exists(folder_ + "/ALPHA/ALPHA2_0.OUT"));

  Choose(w, Grid::Entries, "GAMMA");
  EXPECT_EQ(w->currentFileName(), "GAMMA");
  EXPECT_TRUE(w->internalErosionRun());
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(w->cmdView[n]->isEnabled()) << n;
}

TEST_P(SummaryWindow, ViewAllAndBackToTheDams) {
  auto* w = Open();
  Choose(w, Grid::Entries, "BETA");
  w->ViewAll();
  EXPECT_EQ(w->ShownGrid(), Grid::OneRun);
  EXPECT_TRUE(w->sumTable->isVisible());
  EXPECT_FALSE(w->damSum->isVisible());
  EXPECT_EQ(S(w->Header()->text()), "Summary Table - One Run - All Instances");
  EXPECT_EQ(LineNames(w->sumTable), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  // View Dam takes View All's place, enabled, as the way back.
  EXPECT_FALSE(w->cmdViewAll->isVisible());
  EXPECT_TRUE(w->cmdViewDam->isVisible());
  EXPECT_TRUE(w->cmdViewDam->isEnabled());
  EXPECT_FALSE(w->cmdDelete->isEnabled());
  // A click outside the lines leaves View Dam as the way back.
  w->ClickCell(Grid::OneRun, 0, 0);
  EXPECT_TRUE(w->cmdViewDam->isEnabled());
  EXPECT_FALSE(w->cmdText->isEnabled());
  // A one-run line enables the aux buttons by the run grid's rule.
  Choose(w, Grid::OneRun, "ALPHA");
  EXPECT_TRUE(w->cmdView[2]->isEnabled());
  EXPECT_TRUE(w->cmdText->isEnabled());
  w->ViewDam();
  EXPECT_EQ(w->ShownGrid(), Grid::Entries);
  EXPECT_EQ(S(w->Header()->text()), "Summary Table - Dams");
  EXPECT_TRUE(w->currentFileName().empty());
  EXPECT_TRUE(w->cmdViewAll->isVisible());
}

// View All scrolled to its last row and column: the heading row and the
// name column stay in view, a click on a cell chooses that cell's line, and
// a press on a frozen name chooses its line as a press on it unscrolled does.
TEST_P(SummaryWindow, ScrolledGridKeepsItsHeadingsAndItsCells) {
  auto* w = Open();
  Choose(w, Grid::Entries, "BETA");
  w->ViewAll();
  DataGrid* g = w->sumTable;
  QTableView* top = g->FrozenView(DataGrid::Frozen::Top);
  QTableView* left = g->FrozenView(DataGrid::Frozen::Left);
  QTRY_VERIFY(top->isVisible() && left->isVisible());
  // Room for the headings, two data columns and three data rows.
  int widest = 0;
  for (int c = g->FixedCols(); c < g->Cols(); ++c) widest = std::max(widest, g->columnWidth(c));
  g->resize(left->width() + 2 * widest + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width(),
            top->height() + 3 * g->rowHeight(g->Rows() - 1) + 2 * g->frameWidth() +
                g->horizontalScrollBar()->sizeHint().height());
  const int row = g->Rows() - 1, col = g->Cols() - 1;
  const std::string lineName = S(ByColumn() ? g->CellText(row, 0) : g->CellText(0, col));
  // Another line chosen first (choosing makes its cell current, which
  // scrolls the grid back to it); then the grid scrolled to its end.
  QRect cell;
  auto chooseAlphaAndScroll = [&] {
    Choose(w, Grid::OneRun, "ALPHA");
    ASSERT_NE(w->currentFileName(), lineName);
    g->scrollToBottom();
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    ASSERT_TRUE(g->verticalScrollBar()->value() > 0 || g->horizontalScrollBar()->value() > 0);
    cell = g->visualRect(g->model()->index(row, col));
    ASSERT_TRUE(g->viewport()->rect().contains(cell.center()));
  };
  chooseAlphaAndScroll();
  // The heading over the cell's column and the name beside its row.
  EXPECT_EQ(top->indexAt(QPoint(cell.center().x(), top->height() / 2)), g->model()->index(0, col));
  EXPECT_EQ(left->indexAt(QPoint(left->width() / 2, cell.center().y())), g->model()->index(row, 0));
  EXPECT_GE(cell.top(), top->height());
  EXPECT_GE(cell.left(), left->width());

  // The line of the cell clicked is chosen (its name cell becomes current).
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(ByColumn() ? g->Row() : g->Col(), ByColumn() ? row : col);
  EXPECT_EQ(w->currentFileName(), lineName);

  chooseAlphaAndScroll();
  if (ByColumn())
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, QPoint(left->width() / 2, cell.center().y()));
  else
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), top->height() / 2));
  EXPECT_EQ(w->currentFileName(), lineName);
}

// Every button of the dam table and of the auxiliary table stands whole
// inside the window and clear of the grid and of each other: at the size
// the window opens at, at the least size it allows, and wide; with View All
// in front and with View Dam in its place.
TEST_P(SummaryWindow, EveryButtonIsWholeAtEverySize) {
  auto* w = Open();
  Choose(w, Grid::Entries, "ALPHA");
  auto expectWhole = [](SummaryTableWindow* t, const std::string& where) {
    const QSize normal = t->size();
    for (QSize size : {normal, t->minimumSize(), QSize(1400, 900)}) {
      t->resize(size);
      QTRY_COMPARE(t->size(), size.expandedTo(t->minimumSize()));
      const std::string at = where + " " + std::to_string(t->width()) + "x" + std::to_string(t->height());
      std::vector<QPushButton*> shown;
      for (QPushButton* b : t->findChildren<QPushButton*>())
        if (b->isVisibleTo(t)) shown.push_back(b);
      EXPECT_GE(shown.size(), 7u) << at;
      for (size_t a = 0; a < shown.size(); ++a) {
        const std::string name = S(shown[a]->text());
        EXPECT_TRUE(t->rect().contains(shown[a]->geometry())) << at << ": " << name;
        EXPECT_GE(shown[a]->width(), shown[a]->sizeHint().width()) << at << ": " << name;
        DataGrid* grid = t->GridOf(t->ShownGrid());
        EXPECT_FALSE(grid->geometry().intersects(shown[a]->geometry())) << at << ": " << name;
        for (size_t b = a + 1; b < shown.size(); ++b)
          EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
              << at << ": " << name << " and " << S(shown[b]->text());
      }
      // The grid keeps room for its heading and a few lines.
      EXPECT_GE(t->GridOf(t->ShownGrid())->height(), 60) << at;
    }
    t->resize(normal);
  };
  expectWhole(w, "dam table");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(w->rect().contains(w->cmdView[n]->geometry())) << n;
  w->cmdViewAll->click();
  ASSERT_TRUE(w->cmdViewDam->isVisibleTo(w));
  expectWhole(w, "dam table, all entries");
  w->cmdViewDam->click();
  Choose(w, Grid::Entries, "ALPHA");
  w->ViewAux(1);
  SummaryTableWindow* aux = OpenAuxSummaryTable();
  ASSERT_NE(aux, nullptr);
  expectWhole(aux, "auxiliary table");
}

TEST_P(SummaryWindow, TheAuxiliaryTableAndBack) {
  auto* w = Open();
  Choose(w, Grid::Entries, "ALPHA");
  w->ViewAux(1);
  SummaryTableWindow* aux = OpenAuxSummaryTable();
  ASSERT_NE(aux, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(aux));
  EXPECT_EQ(aux->objectName(), "frmAuxSummaryTable");
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(aux->ShownGrid(), Grid::Statistics);
  EXPECT_EQ(S(aux->Header()->text()), "Summary Table - Aux. Spillway");
  EXPECT_EQ(aux->currentSpillway(), 1);
  EXPECT_EQ(aux->directoryFileName(), folder_ + "/ALPHA");
  // Keys 12.5, 7.25, N/A, 30.0: the mean of the valid keys is 16.58.
  EXPECT_EQ(aux->StatisticsRunNames(), (std::vector<std::string>{"ALPHA1_10", "ALPHA1_0", "ALPHA1_1"}));
  EXPECT_EQ(aux->totalEnteries(), 3);
  EXPECT_EQ(LineNames(aux->metaSum), (std::vector<std::string>{"ALPHA1_10", "ALPHA1_0", "ALPHA1_1"}));
  // The run list is untouched: a run made now keeps every name.
  EXPECT_EQ(project_.summaryRunCount, 5);
  EXPECT_EQ(project_.summaryRunNames.size(), 5u);
  EXPECT_TRUE(aux->cmdViewAll->isEnabled());
  EXPECT_TRUE(aux->cmdViewDam->isEnabled());
  EXPECT_FALSE(aux->cmdText->isEnabled());

  Choose(aux, Grid::Statistics, "ALPHA1_0");
  EXPECT_EQ(aux->currentFileName(), "ALPHA1_0");
  EXPECT_TRUE(aux->cmdGraph->isEnabled());
  EXPECT_TRUE(aux->cmdDelete->isEnabled());
  aux->ViewAll();
  EXPECT_EQ(aux->ShownGrid(), Grid::OneRun);
  EXPECT_EQ(S(aux->Header()->text()), "Summary Table - Aux. Spillway, One Run - All Instances");
  EXPECT_EQ(LineNames(aux->sumTable), (std::vector<std::string>{"ALPHA1_0", "ALPHA1_1", "ALPHA1_2", "ALPHA1_10"}));
  EXPECT_EQ(aux->totalEnteries(), 4);
  EXPECT_FALSE(aux->cmdDelAll->isEnabled());
  // Deleting is done from the statistics grid only.
  aux->Delete();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(S(messages_[0].title), "Vosk IDE");
  EXPECT_EQ(S(messages_[0].text),
            "In order to delete this file, click on View Summary button and select this file for deletion");
  EXPECT_TRUE(fs::exists(folder_ + "/ALPHA/ALPHA1_0.dis"));

  // The arrow keys move the choice along the lines (By Column: rows).
  if (ByColumn()) {
    Choose(aux, Grid::OneRun, "ALPHA1_0");
    aux->sumTable->setCurrentCell(2, 1);
    aux->HandleGridArrowKey(Grid::OneRun, Qt::Key_Down);
    EXPECT_EQ(aux->currentFileName(), "ALPHA1_1");
  }

  aux->ViewDam();
  QTRY_VERIFY_WITH_TIMEOUT(OpenAuxSummaryTable() == nullptr, 10000);
  SummaryTableWindow* again = OpenSummaryTable();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, w);  // a dam table loaded afresh
  EXPECT_TRUE(again->currentFileName().empty());
  EXPECT_EQ(again->ShownGrid(), Grid::Entries);
  EXPECT_TRUE(again->isVisible());
}

TEST_P(SummaryWindow, DeletingOneRunOfThree) {
  auto* w = Open();
  const std::string index = testsupport::readFile(folder_ + "/SUMMARY.IDE");
  const auto before = FilesLeft();
  Choose(w, Grid::Entries, "BETA");
  answers_ = {QMessageBox::No};
  w->Delete();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(S(messages_[0].title), "Delete All");
  EXPECT_EQ(S(messages_[0].text),
            "Do you really want to delete the selected entry and all the corresponding files?");
  EXPECT_EQ(FilesLeft(), before);
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"), index);
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));

  Choose(w, Grid::Entries, "BETA");
  answers_ = {QMessageBox::Yes};
  w->Delete();
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"ALPHA", "GAMMA"}));
  auto expected = before;
  std::erase(expected, "BETA.DIS");
  std::erase(expected, "BETA.OUT");
  EXPECT_EQ(FilesLeft(), expected);
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"),
            "3\r\n0\r\n13\r\n2\r\n3\r\n0\r\n1\r\n2\r\n\"ALPHA\"\r\n\"ALPHA1_0\\a\"\r\n\"ALPHA1_0\\b\"\r\n"
            "\"GAMMA\"\r\n");
  EXPECT_FALSE(w->cmdText->isEnabled());
  EXPECT_EQ(project_.summaryRunCount, 4);
}

// A run entered in the index while the table is open (another program's,
// a console run's) keeps its entry when the table deletes one of its own.
TEST_P(SummaryWindow, DeletingKeepsARunEnteredMeanwhile) {
  auto* w = Open();
  std::string index = testsupport::readFile(folder_ + "/SUMMARY.IDE");
  index += "\"DELTA\"\r\n";
  testsupport::writeFile(folder_ + "/SUMMARY.IDE", index);
  Choose(w, Grid::Entries, "BETA");
  answers_ = {QMessageBox::Yes};
  w->Delete();
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"ALPHA", "GAMMA"}));
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"),
            "3\r\n0\r\n13\r\n2\r\n3\r\n0\r\n1\r\n2\r\n\"ALPHA\"\r\n\"ALPHA1_0\\a\"\r\n\"ALPHA1_0\\b\"\r\n"
            "\"GAMMA\"\r\n\"DELTA\"\r\n");
}

TEST_P(SummaryWindow, DeletingARunTakesItsAlternatives) {
  auto* w = Open();
  Choose(w, Grid::Entries, "ALPHA");  // writes ALPHA/ALPHA2_0.DIS and .OUT
  answers_ = {QMessageBox::Yes};
  w->Delete();
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"BETA", "GAMMA"}));
  EXPECT_EQ(FilesLeft(), (std::vector<std::string>{"ALPHA.AS1", "ALPHA.QLC", "ALPHA/ALPHA1_0/a.P2C", "BETA.DIS", "BETA.OUT", "GAMMA.DIS",
                                                   "SUMMARY.IDE", "owner"}));
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"),
            "3\r\n0\r\n13\r\n2\r\n3\r\n0\r\n1\r\n2\r\n\"BETA\"\r\n\"GAMMA\"\r\n");
}

TEST_P(SummaryWindow, DeleteAllAndAFailedIndexWrite) {
  auto* w = Open();
  // The index cannot be replaced: a folder stands in its way.
  fs::remove(folder_ + "/SUMMARY.IDE");
  fs::create_directory(folder_ + "/SUMMARY.IDE");
  answers_ = {QMessageBox::Yes};
  w->DeleteAll();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(S(messages_[0].text), "Do you really want to delete all entries and corresponding output files?");
  EXPECT_EQ(S(messages_[1].title), "Error Message");
  EXPECT_NE(S(messages_[1].text).find("SUMMARY.IDE"), std::string::npos);
  EXPECT_EQ(project_.summaryRunCount, 0);
  EXPECT_FALSE(fs::exists(folder_ + "/ALPHA.DIS"));
  EXPECT_TRUE(fs::exists(folder_ + "/ALPHA.QLC"));
  messages_.clear();
  w->DeleteAll();  // nothing left: no question
  EXPECT_TRUE(messages_.empty());
}

TEST_P(SummaryWindow, DeletingTheInstancesOfASpillway) {
  auto* w = Open();
  Choose(w, Grid::Entries, "ALPHA");
  w->ViewAux(1);
  SummaryTableWindow* aux = OpenAuxSummaryTable();
  ASSERT_NE(aux, nullptr);
  Choose(aux, Grid::Statistics, "ALPHA1_1");
  answers_ = {QMessageBox::Yes};
  aux->Delete();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(S(messages_[0].text),
            "Do you really want to delete the selected entry and all the corresponding files?");
  // Every instance of the spillway goes, with its files and its own folder's
  // files (its alternatives' among them); the index no longer lists the
  // alternatives of the deleted instance. A file of another name that only
  // begins like an instance's (an editor's backup) is no run's and stays.
  EXPECT_TRUE(aux->StatisticsRunNames().empty());
  EXPECT_EQ(FilesLeft(), (std::vector<std::string>{"ALPHA.AS1", "ALPHA.DIS", "ALPHA.HCT", "ALPHA.OUT", "ALPHA.QLC",
                                                   "ALPHA/ALPHA1_1.dis~", "ALPHA/ALPHA2_0.DIS", "ALPHA/ALPHA2_0.OUT", "ALPHA/ALPHA2_0x.dis",
                                                   "BETA.DIS", "BETA.OUT", "GAMMA.DIS", "SUMMARY.IDE", "owner"}));
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"),
            "3\r\n0\r\n13\r\n2\r\n3\r\n0\r\n1\r\n2\r\n\"ALPHA\"\r\n\"BETA\"\r\n\"GAMMA\"\r\n");
  EXPECT_EQ(project_.summaryRunCount, 3);
  EXPECT_FALSE(aux->cmdText->isEnabled());
  EXPECT_FALSE(aux->cmdDelAll->isEnabled());
  messages_.clear();
  aux->DeleteAll();  // nothing left: no question
  EXPECT_TRUE(messages_.empty());
}

TEST_P(SummaryWindow, DeletingARunBesideARunWithADotInItsName) {
  testsupport::writeFile(folder_ + "/SUMMARY.IDE", "1\r\n0\r\n0\r\n\"X\"\r\n\"X.1\"\r\n");
  for (const char* f : {"X.QLC", "X.AS1", "X.OUT", "X.DIS", "X.1.QLC", "X.1.OUT", "X.1.DIS"})
    testsupport::writeFile(folder_ + "/" + f, "1\r\n");
  auto* w = Open();
  Choose(w, Grid::Entries, "X");
  answers_ = {QMessageBox::Yes};
  w->Delete();
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"X.1"}));
  for (const char* kept : {"X.QLC", "X.AS1", "X.1.QLC", "X.1.OUT", "X.1.DIS"})
    EXPECT_TRUE(fs::exists(folder_ + "/" + kept)) << kept;
  for (const char* gone : {"X.OUT", "X.DIS"}) EXPECT_FALSE(fs::exists(folder_ + "/" + gone)) << gone;
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"), "1\r\n0\r\n0\r\n\"X.1\"\r\n");
}

TEST_P(SummaryWindow, ALongRunNameWidensItsColumn) {
  testsupport::writeFile(folder_ + "/SUMMARY.IDE", "1\r\n0\r\n0\r\n\"A\"\r\n\"AVERYLONGRUNNAMEINDEEDXXXXXXXXXX\"\r\n");
  auto* w = Open();
  if (ByColumn()) {
    EXPECT_EQ(w->damSum->columnWidth(0), 100);  // 1500 twips
  } else {
    EXPECT_EQ(w->damSum->columnWidth(1), 95);   // 1425 twips
    EXPECT_GT(w->damSum->columnWidth(2), 95);
    EXPECT_GE(w->damSum->columnWidth(2),
              w->damSum->fontMetrics().horizontalAdvance("AVERYLONGRUNNAMEINDEEDXXXXXXXXXX") * 0.9);
  }
}

TEST_P(SummaryWindow, ARunAddedWhileTheTableIsOpenIsShownAndChosen) {
  auto* w = Open();
  testsupport::writeFile(folder_ + "/DELTA.DIS", "DELTA dam\r\n100.00\r\nN/A\r\n");
  const int row = AddSummaryRow(project_, 0, folder_ + "/DELTA.DIS", "DELTA");
  w->ModifyTable(row);
  EXPECT_EQ(LineNames(w->damSum), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA", "DELTA"}));
  EXPECT_EQ(w->currentFileName(), "DELTA");
  EXPECT_TRUE(w->cmdText->isEnabled());
  EXPECT_EQ(project_.summaryRunCount, 6);
}

TEST_P(SummaryWindow, ExportWritesTheGridShown) {
  auto* w = Open();
  w->Export();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(S(messages_[0].title), "Select a File");
  EXPECT_EQ(S(messages_[0].text), "No filename is provided");
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(S(requests_[0].title), "Export Summary File");
  EXPECT_EQ(S(requests_[0].directory), folder_);

  const std::string order = ByColumn() ? "bycolumn" : "byrow";
  chosen_ = QString::fromStdString(dir_.file("dams.txt"));
  w->Export();
  EXPECT_EQ(testsupport::readFile(dir_.file("dams.txt")),
            testsupport::readFile(kData / "golden" / ("export-dams-" + order + ".txt")));

  Choose(w, Grid::Entries, "ALPHA");
  w->ViewAux(1);
  SummaryTableWindow* aux = OpenAuxSummaryTable();
  ASSERT_NE(aux, nullptr);
  chosen_ = QString::fromStdString(dir_.file("aux.txt"));
  aux->Export();
  EXPECT_EQ(testsupport::readFile(dir_.file("aux.txt")),
            testsupport::readFile(kData / "golden" / ("export-aux-" + order + ".txt")));
}

// In a frame with the text viewer, which, as the program's frame does,
// activates the child whose sub-window becomes active.
class ViewTextWindow : public SummaryWindow {
 protected:
  void SetUp() override {
    SummaryWindow::SetUp();
    // The sampler's files of spillway 1 of the run, beside the decks.
    std::ofstream(folder_ + "/ALPHA1.LHI", std::ios::binary) << "ALPHA spillway 1 samples\r\n4\r\n";
    std::ofstream(folder_ + "/ALPHA1.LSP", std::ios::binary) << "    1   12.5\r\n    2   7.25\r\n";
    shell_ = std::make_unique<test::RegistryShell>(&project_);
    QObject::connect(shell_->MdiArea(), &QMdiArea::subWindowActivated, [](QMdiSubWindow* sub) {
      if (auto* owner = sub ? dynamic_cast<MenuOwner*>(sub->widget()) : nullptr) owner->Activated();
    });
    SetShell(shell_.get());
    shell_->window().show();
    RegisterViewerCommands();
  }
  void TearDown() override {
    SummaryWindow::TearDown();
    SetShell(nullptr);
    shell_.reset();
  }

  std::unique_ptr<test::RegistryShell> shell_;
};

INSTANTIATE_TEST_SUITE_P(Orders, ViewTextWindow, ::testing::Values("2", "1"),
                         [](const auto& info) { return std::string(info.param) == "1" ? "ByColumn" : "ByRow"; });

// Every kind of line a sampled run shows in the auxiliary table (the Max.,
// Mean and Min. statistics, an instance of the one-run grid) opens the viewer
// with the run's sampler input and samples offered.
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
    // Each View Text shows the viewer afresh.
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
