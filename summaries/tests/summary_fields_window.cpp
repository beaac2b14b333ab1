// The summary fields dialog, the printout and the summary graph through
// their widgets, offscreen: OK rebuilding the open table in the new layout,
// Cancel leaving it, Save As and Open of run index files, a PDF printout and
// a failed one, the summary graph's captions, its bitmap and its dialog, and
// its axis numbers at every window size.
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

#include "common/gui/canvas_widget.h"
#include "common/gui/data_grid.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/tests/measured_canvas.h"
#include "common/gui/tests/qt_app.h"
#include "project/run_index.h"
#include "summaries/summary_fields_dialog.h"
#include "summaries/summary_graph_draw.h"
#include "summaries/summary_graph_window.h"
#include "summaries/summary_window.h"
#include "summaries/tests/summary_fixture.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
using Grid = SummaryTableWindow::Grid;
const fs::path kData = fs::path(QUELDA_TEST_DATA) / "summaries";

std::string S(const QString& s) { return s.toStdString(); }

class SummaryFields : public test::SummaryProjectTest {
 protected:
  SummaryFields() : SummaryProjectTest("quelda-sumfields-") {}
  void SetUp() override { SetUpProject("2"); }
  void TearDown() override {
    CloseSummarySelections();
    delete OpenSummaryGraph();
    delete OpenAuxSummaryTable();
    delete OpenSummaryTable();
    ClearHandlers();
    SetPrinterChooser(nullptr);
  }

  SummaryTableWindow* OpenTable() {
    auto* w = ShowSummaryTable(project_);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
  }
  // A printer writing a PDF file of the test's own.
  void PdfPrinter(const std::string& file, QSizeF points) {
    QPrinter& printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(points, QPageSize::Point));
  }
  static int PdfPages(const std::string& file) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
  }

};

TEST_F(SummaryFields, OkRebuildsTheOpenTableInTheNewLayout) {
  auto* w = OpenTable();
  ASSERT_EQ(S(w->damSum->CellText(1, 0)), "Project Title");  // By Row
  SummaryFieldsDialog dialog(project_);
  // The dialog starts from SUMMARY.IDE.
  ASSERT_EQ(dialog.lstSelected[0]->count(), 3);
  EXPECT_EQ(S(dialog.lstSelected[0]->item(1)->text()), "Peak AS1 Flow (cfs)");
  EXPECT_TRUE(dialog.optRow->isChecked());
  // The second level offers its first 33 names only.
  EXPECT_EQ(dialog.lstAvailable[1]->count() + dialog.lstSelected[1]->count(), 33);
  EXPECT_EQ(project_.summaryFieldCount[1], 33);
  // Project Title goes; By Column.
  dialog.lstSelected[0]->item(0)->setSelected(true);
  dialog.cmdDelete[0]->click();
  EXPECT_EQ(S(dialog.lstAvailable[0]->item(0)->text()), "Project Title");
  dialog.optColumn->click();
  EXPECT_EQ(project_.summaryOrder, "2");  // applied only by OK
  dialog.cmdOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(project_.summaryOrder, "1");
  EXPECT_EQ(LoadSummaryOrderSetting(), "1");
  // The fields change in the index as it stands on disk: its runs keep
  // their order there.
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"),
            "2\r\n13\r\n2\r\n3\r\n0\r\n1\r\n2\r\n\"ALPHA\"\r\n\"BETA\"\r\n\"ALPHA1_0\\a\"\r\n\"GAMMA\"\r\n"
            "\"ALPHA1_0\\b\"\r\n");
  // The grid shown, By Column now: field names across row 0.
  EXPECT_EQ(S(w->damSum->CellText(0, 1)), "Peak AS1 Flow (cfs)");
  EXPECT_EQ(S(w->damSum->CellText(1, 0)), "ALPHA");
  EXPECT_EQ(w->damSum->Cols(), 3);
  // The header row and column kept in view over the grid show its lines and
  // no more: no empty header cells right of the last field.
  for (auto which : {DataGrid::Frozen::Top, DataGrid::Frozen::Left, DataGrid::Frozen::Corner}) {
    const QTableView* v = w->damSum->FrozenView(which);
    EXPECT_EQ(v->horizontalHeader()->count(), 3);
    EXPECT_EQ(v->verticalHeader()->count(), w->damSum->Rows());
  }
}

TEST_F(SummaryFields, CancelLeavesSelectionLayoutAndIndex) {
  auto* w = OpenTable();
  const std::string index = testsupport::readFile(folder_ + "/SUMMARY.IDE");
  {
    SummaryFieldsDialog dialog(project_);
    dialog.cmdClear[0]->click();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_FALSE(dialog.mnuSummarySaveAs->isEnabled());
    dialog.optColumn->click();
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(project_.summaryOrder, "2");
  EXPECT_EQ(LoadSummaryOrderSetting(), "2");
  EXPECT_EQ(project_.summarySelectedCount[0], 3);
  EXPECT_EQ(testsupport::readFile(folder_ + "/SUMMARY.IDE"), index);
  EXPECT_EQ(S(w->damSum->CellText(1, 0)), "Project Title");
}

TEST_F(SummaryFields, SaveAsThenOpenGivesTheListsBack) {
  LoadSummaryIndex(project_);
  const std::string saved = (dir_.path / "choice.ide").string();
  {
    SummaryFieldsDialog dialog(project_);
    dialog.lstAvailable[1]->clearSelection();
    dialog.lstAvailable[1]->item(4)->setSelected(true);  // field 7
    dialog.lstAvailable[1]->setCurrentRow(4, QItemSelectionModel::NoUpdate);
    dialog.cmdTransfer[1]->click();
    chosen_ = QString::fromStdString(saved);
    dialog.SaveIndexFileAs();
    EXPECT_EQ(requests_.back().fileName, QString::fromStdString(folder_ + "/Summary.IDE"));
    EXPECT_EQ(testsupport::readFile(saved),
              "3\r\n0\r\n13\r\n2\r\n4\r\n0\r\n7\r\n1\r\n2\r\n\"ALPHA\"\r\n\"BETA\"\r\n\"ALPHA1_0\\a\"\r\n"
              "\"GAMMA\"\r\n\"ALPHA1_0\\b\"\r\n");
    // Replacing asks first; No keeps the file.
    testsupport::writeFile(saved, "old");
    answers_ = {QMessageBox::No};
    dialog.SaveIndexFileAs();
    EXPECT_EQ(messages_.back().text, "Summary IDE file choice.ide already exists. Do you want to replace it?");
    EXPECT_EQ(testsupport::readFile(saved), "old");
    answers_ = {QMessageBox::Yes};
    dialog.SaveIndexFileAs();
    EXPECT_NE(testsupport::readFile(saved), "old");
    // Save As does not apply the choice.
    EXPECT_EQ(project_.summarySelectedCount[1], 3);
  }
  SummaryFieldsDialog dialog(project_);
  ASSERT_EQ(dialog.lstSelected[1]->count(), 3);
  chosen_ = QString::fromStdString(saved);
  dialog.OpenIndexFile();
  ASSERT_EQ(dialog.lstSelected[1]->count(), 4);
  EXPECT_EQ(S(dialog.lstSelected[1]->item(1)->text()), S(QString::fromStdString(project_.summaryFieldNames(1, 7))));
  // A file with an item that is not a number.
  testsupport::writeFile(saved, "1\r\n2\r\nx\r\n");
  messages_.clear();
  dialog.OpenIndexFile();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Open IDE File Error");
  EXPECT_EQ(messages_[0].title, "Error Message");
  EXPECT_EQ(dialog.lstSelected[0]->count(), 1);
}

TEST_F(SummaryFields, AnUnreadableIndexOpensWithEmptySelectedLists) {
  fs::remove(folder_ + "/SUMMARY.IDE");
  SummaryFieldsDialog dialog(project_);
  EXPECT_EQ(dialog.lstSelected[0]->count(), 0);
  EXPECT_EQ(dialog.lstSelected[1]->count(), 0);
  EXPECT_EQ(dialog.lstAvailable[0]->count(), project_.summaryFieldCount[0]);
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

TEST_F(SummaryFields, PrintsTheGridShownToAPdf) {
  auto* w = OpenTable();
  const std::string pdf = (dir_.path / "table.pdf").string();
  // 360 points wide: one data column a page.
  PdfPrinter(pdf, QSizeF(360, 450));
  int asked = 0;
  SetPrinterChooser([&](QPrinter&) {
    ++asked;
    return true;
  });
  w->Print();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(PdfPages(pdf), 3);  // ALPHA, BETA, GAMMA
  // The table printed is the grid shown.
  EXPECT_EQ(w->CurrentPrintTable().entryNames, (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  w->ClickCell(Grid::Entries, 0, 1);
  w->ViewAll();
  const PrintTable oneRun = w->CurrentPrintTable();
  EXPECT_EQ(oneRun.fieldLabels.front(), project_.summaryFieldNames(1, 0));

  // Cancel prints nothing; a printer that fails says so.
  fs::remove(pdf);
  SetPrinterChooser([](QPrinter&) { return false; });
  w->Print();
  EXPECT_FALSE(fs::exists(pdf));
  SetPrinterChooser([](QPrinter&) { return true; });
  PdfPrinter((dir_.path / "missing" / "table.pdf").string(), QSizeF(612, 792));
  w->Print();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, "Printer Error");
  EXPECT_EQ(messages_[0].text, "Unable to print summary table, check printer.");
}

// The fixture's runs with values of their own on dam lines 2 and 3.
void WriteGraphValues(const std::string& folder) {
  auto write = [&](const std::string& run, const std::string& x, const std::string& y) {
    std::string text = run + "\r\n" + x + "\r\n" + y + "\r\n";
    for (int k = 4; k <= 49; ++k) text += "N/A\r\n";
    testsupport::writeFile(folder + "/" + run + ".DIS", text);
  };
  write("ALPHA", "3", "0.2");
  write("BETA", "12", "0.7");
  write("GAMMA", "7", "BREACH");
}

TEST_F(SummaryFields, TheSummaryGraphWindow) {
  WriteGraphValues(folder_);
  LoadSummaryIndex(project_);
  SummaryGraphWindow* w = ShowSummaryGraph(project_);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics");
  w->ShowScreen(1, 2, true);
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Scatter Plot ]");
  EXPECT_EQ(S(w->cmdAlt->text()), "&Line Graph");
  EXPECT_TRUE(w->picScatter->isVisible());
  EXPECT_FALSE(w->picLine->isVisible());
  w->cmdAlt->click();
  EXPECT_EQ(S(w->cmdAlt->text()), "&Scatter Graph");
  EXPECT_FALSE(w->isScatter());
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Line Graph ]");
  EXPECT_TRUE(w->picLine->isVisible());
  w->cmdAlt->click();
  EXPECT_EQ(S(w->cmdAlt->text()), "&Line Graph");
  w->ShowScreen(1, 2, false);
  EXPECT_EQ(S(w->cmdAlt->text()), "Sca&tter Graph");

  // Saved as a bitmap of the picture's size, the path in the caption.
  const std::string bmp = (dir_.path / "graph.bmp").string();
  chosen_ = QString::fromStdString(bmp);
  w->SaveAs();
  const QImage saved(QString::fromStdString(bmp));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), w->picLine->canvas().Image().size());
  // The caption takes the form with the file at once, as a drawing shows it.
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Line Plot ] ( file: " + bmp + " )");
  w->RedrawMe();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Line Plot ] ( file: " + bmp + " )");
  EXPECT_EQ(requests_.back().selectedFilter, "Bitmap Files (*.bmp)");
  // The scatter plot keeps a file of its own; a second save names only the
  // last file.
  w->cmdAlt->click();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Scatter Plot ]");
  for (const char* name : {"first.bmp", "scatter.bmp"}) {
    chosen_ = QString::fromStdString((dir_.path / name).string());
    w->SaveAs();
  }
  const std::string scatter = (dir_.path / "scatter.bmp").string();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Scatter Plot ] ( file: " + scatter + " )");
  w->cmdAlt->click();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Line Plot ] ( file: " + bmp + " )");
  w->cmdAlt->click();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Scatter Plot ] ( file: " + scatter + " )");

  // A name typed without an extension is saved as a bitmap file of that
  // name with ".bmp".
  chosen_ = QString::fromStdString((dir_.path / "sg1").string());
  w->SaveAs();
  EXPECT_FALSE(QImage(QString::fromStdString((dir_.path / "sg1.bmp").string())).isNull());
  EXPECT_FALSE(QFile::exists(QString::fromStdString((dir_.path / "sg1").string())));

  // A write that fails says so and leaves the caption.
  const QString before = w->windowTitle();
  chosen_ = QString::fromStdString((dir_.path / "missing" / "graph.bmp").string());
  messages_.clear();
  w->SaveAs();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, "Save File");
  EXPECT_EQ(w->windowTitle(), before);

  // No point: the message once for the choice, the caption says No Data.
  messages_.clear();
  w->ShowScreen(3, 4, true);
  w->RedrawMe();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Cannot draw a summary graph");
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ No Data ]");
}

// Pixels of the picture that are not white.
int InkedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) ++n;
  return n;
}

TEST_F(SummaryFields, DeletingRunsRedrawsOrClearsTheGraph) {
  WriteGraphValues(folder_);
  auto* table = OpenTable();
  SummaryGraphWindow* w = ShowSummaryGraph(project_);
  w->ShowScreen(1, 2, true);
  ASSERT_EQ(S(w->windowTitle()), "Summary Graphics [ Scatter Plot ]");
  ASSERT_GT(InkedPixels(w->picScatter->canvas().Image()), 0);
  // Summary Graphs brings the open graph forward instead of the dialog.
  table->cmdSumGraph->setEnabled(true);
  table->SummaryGraphs();
  EXPECT_EQ(SummarySelections(project_, false), nullptr);
  // Deleting BETA leaves ALPHA (twice more through its alternatives) and GAMMA.
  table->ClickCell(Grid::Entries, 0, 2);
  ASSERT_EQ(table->currentFileName(), "BETA");
  answers_ = {QMessageBox::Yes};
  table->Delete();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Scatter Plot ]");
  answers_ = {QMessageBox::Yes};
  table->DeleteAll();
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ No Data ]");
  EXPECT_EQ(InkedPixels(w->picScatter->canvas().Image()), 0);
}

TEST_F(SummaryFields, TheSelectionsDialogChoosesFieldsAndType) {
  WriteGraphValues(folder_);
  LoadSummaryIndex(project_);
  ShowSummarySelections(project_, true);
  SummarySelectionsDialog* d = SummarySelections(project_, false);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(d->lstSumFields->count(), project_.summaryFieldCount[0]);
  EXPECT_FALSE(d->cmdSumGraph->isEnabled());
  d->lstSumFields->setCurrentRow(1);
  d->cmdChooseX->click();
  d->cmdChooseY->click();
  EXPECT_FALSE(d->cmdSumGraph->isEnabled());  // the same field twice
  d->lstSumFields->setCurrentRow(2);
  d->cmdChooseY->click();
  EXPECT_TRUE(d->cmdSumGraph->isEnabled());
  d->optLine->click();
  d->cmdSumGraph->click();
  EXPECT_FALSE(d->isVisible());
  SummaryGraphWindow* w = OpenSummaryGraph();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isScatter());
  EXPECT_EQ(S(w->windowTitle()), "Summary Graphics [ Line Graph ]");

  // Cancel goes back to the fields last applied.
  w->Selections();
  ASSERT_TRUE(d->isVisible());
  EXPECT_TRUE(d->optScatter->isChecked() == false);
  d->lstSumFields->setCurrentRow(5);
  d->cmdChooseX->click();
  d->cmdCancel->click();
  EXPECT_EQ(d->pendingX, 1);
  w->Selections();
  EXPECT_EQ(S(d->txtX->text()), project_.summaryFieldNames(0, 1));
  // The graph window's closing unloads the dialog.
  w->close();
  QTRY_VERIFY_WITH_TIMEOUT(SummarySelections(project_, false) == nullptr, 5000);
}

// The summary graph of `g` drawn at the picture sizes of its window at the
// smallest size it allows, the size it opens at and maximised, in the
// picture's font; `check` looks at each drawing.
void AtEveryWindowSize(const GraphPoints& g, const std::function<void(test::MeasuredCanvas&, QSize)>& check) {
  test::App();
  Project project;
  SummaryGraphWindow window(project);
  std::vector<QSize> sizes;
  test::PictureSizes(window, *window.picScatter, sizes);
  ASSERT_EQ(sizes.size(), 3u);
  for (QSize pixels : sizes) {
    test::MeasuredCanvas c(pixels, window.picScatter->canvas().Font());
    DrawSummaryGraph(c, g, "Peak Inflow (cfs)", "Max Pool Elevation (ft)", true, {});
    check(c, pixels);
  }
}

// No two axis numbers cover each other.
TEST(SummaryGraphNumbers, NoTwoTouchAtAnyWindowSize) {
  AtEveryWindowSize(
      GraphPointsOf({{"12500.5", "1032.75"}, {"987654.25", "1099.5"}, {"40000", "1050.125"}, {"650000", "1041"}}),
      [](test::MeasuredCanvas& c, QSize pixels) {
        EXPECT_GE(test::ExpectNoNumbersTouch(c, test::Where("summary", pixels)), 1);
      });
}

// With numbers as wide as a field holds, no number is crossed by the
// frame's axes (x = 0 from y 0 to 100, and y = 100 from x 0 to 100).
TEST(SummaryGraphNumbers, NoneIsCrossedByAnAxis) {
  AtEveryWindowSize(
      GraphPointsOf({{"12500.5", "103275.5"}, {"987654.25", "1099.5"}, {"40000", "650050.125"}}),
      [](test::MeasuredCanvas& c, QSize pixels) {
        const QPointF origin = c.Pixels(0, 100), top = c.Pixels(0, 0), right = c.Pixels(100, 100);
        int numbers = 0;
        for (const auto& t : c.printed) {
          bool isNumber = false;
          t.text.toDouble(&isNumber);
          if (!isNumber) continue;
          ++numbers;
          const QRectF& r = t.pixels;
          const bool crossesY = r.left() < origin.x() && r.right() > origin.x() && r.bottom() > top.y() &&
                                r.top() < origin.y();
          const bool crossesX = r.top() < origin.y() && r.bottom() > origin.y() && r.right() > origin.x() &&
                                r.left() < right.x();
          EXPECT_FALSE(crossesY || crossesX) << t.text.toStdString() << " at " << pixels.width() << "x"
                                             << pixels.height();
        }
        EXPECT_GE(numbers, 4);
      });
}

}  // namespace
}  // namespace quelda
