// The spillway graph window offscreen in a small frame, opened through its
// command as the auxiliary summary table does: the tabs a run offers, the
// frame kept per tab, gestures through a canvas, the legend and its strip,
// Save As, Print, Preview, Copy and the caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "common/gui/canvas_widget.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/process.h"
#include "common/gui/shell.h"
#include "common/gui/tests/qt_app.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "results/spillway_graph_commands.h"
#include "results/spillway_graph_window.h"
#include "results/tests/registry_shell.h"

using namespace quelda;

namespace {

using FrameShell = test::RegistryShell;

// As a base class this is built before the fixture's members, so test::App() has run by the time
// shell makes its widgets; Qt needs its application object before the first widget.
struct AppFirst {
  AppFirst() { test::App(); }
};

// Tab t's data frame: x 0-100, y 0-(50 + t).
StoredFrame ExtentOf(int t) { return {0, 100, 0, 50.0f + t}; }

// Runs the window on stub routines in place of the program's own, so the tests see what the window
// asks for and not how a graph looks. Open() sends the command, the window calls the stubs, and
// these note their arguments in drawnFrames, legendRows and tableCalls for the test to read.
// Shell, routines, choosers and message handler are set outside the fixture object, so TearDown
// must put them back.
class SpillwayWindowTest : public ::testing::Test, private AppFirst {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitGraphColors();
    InitLineStyles();
    SetShell(&shell);
    shell.window().show();
    RegisterSpillwayGraphCommands();
    SpillwayGraphRoutines r;
    // Reads materials when a run is loaded, so a test that wants another count must set it before
    // Open(). The step of 0.4 is what the Threshold read-out test expects as 10^0.40.
    r.load = [this](SpillwayGraphModel& m) {
      m.materials.assign(materials, SpillwayMaterial{"clay"});
      m.axes.thresholdYStep = 0.4;
    };
    for (int t = 0; t < kSpillwayTabCount; ++t) {
      // The frame protocol: the kept frame, else the extent; stored as the
      // tab's zoom; the current frame left at the extent.
      r.draw[t] = [this, t](SpillwayGraphModel& m, Canvas& c) {
        // Copied first because the end of this routine overwrites m.frames.frame. On tab 1 an
        // empty frame draws 0-100 by 0-51; a frame put there by a zoom is drawn as it is.
        const PlotFrame kept = m.frames.frame;
        m.frames.graphExtent[t] = ExtentOf(t);
        const PlotFrame drawn = kept.Empty() ? Current(ExtentOf(t)) : kept;
        m.frames.graphZoom[t] = Stored(drawn);
        // One entry per draw, oldest first, so back() is the view last shown on the tab.
        drawnFrames[t].push_back(Stored(drawn));
        // A later draw shows the full extent unless the window puts another frame here first; the
        // zoom survives in graphZoom alone.
        m.frames.frame = Current(ExtentOf(t));
        c.SetScale(drawn.xMin, drawn.yMin, drawn.xMax - drawn.xMin, drawn.yMax - drawn.yMin);
      };
    }
    // Fills from the top left corner in blue, so a test can tell from one pixel that the legend
    // was drawn; the box grows with the material count, 70 units high for 12 rows.
    r.legend = [this](SpillwayGraphModel& m, Canvas& c) {
      legendRows = m.MaterialCount();
      c.SetForeColor(RgbValue(0, 0, 255));
      c.FilledBox(0, 0, 20, 5.0 * m.MaterialCount() + 10);
    };
    // Keeps the row range as it was asked for and fills the whole canvas blue, which lets the
    // preview test find the table's edges by colour.
    r.table = [this](SpillwayGraphModel&, Canvas& c, int& first, int& last) {
      tableCalls.emplace_back(first, last);
      c.SetScale(0, 0, 100, 100);
      c.SetForeColor(RgbValue(0, 0, 255));
      c.FilledBox(0, 0, 100, 100);
    };
    // The set in force before is kept for TearDown. These stubs hold this, so they must be out of
    // use before the fixture is destroyed.
    old = SetSpillwayGraphRoutines(r);
    // Answers Ok at once, so no message box waits for a user, and keeps the message for the test
    // to check.
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave the modal preview open; it is closed before
    // the window it belongs to.
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
    RunCommand("spillwaygraph.close", nullptr, "Graphs");
    SetSpillwayGraphRoutines(old);
    SetMessageHandler({});
    // The choosers set by the tests capture locals of the test body by reference, and those are
    // gone by now, so they are dropped here.
    SetFileChooser({});
    SetPrinterChooser({});
    SetShell(nullptr);
  }

  // Returns null when the command opened no window, hence the ASSERT_TRUE after each call. The two
  // run files are never written to dir: the stub load reads neither. The wait for exposure comes
  // before any test reads canvas sizes or sends clicks.
  SpillwayGraphWindow* Open(bool ratingOnly) {
    RunCommand("spillwaygraph.open", nullptr, "Graphs",
               {dir.filePath("Run1/Run11_0.P2D"), dir.filePath("Run1.OUT"), ratingOnly ? "-1" : "0"});
    SpillwayGraphWindow* w = OpenSpillwayGraphs();
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
    }
    return w;
  }

  // A tab counts when both its tab and its View menu item are visible, so a tab hidden in one
  // place but not the other makes the comparison fail.
  static QList<int> VisibleTabs(SpillwayGraphWindow& w) {
    QList<int> out;
    for (int t = 0; t < kSpillwayTabCount; ++t)
      if (w.Tabs()->isTabVisible(t) && w.ViewItem(t)->isVisible()) out << t;
    return out;
  }

  FrameShell shell;
  QTemporaryDir dir;
  SpillwayGraphRoutines old;
  int materials = 12;
  // Stays -1 until the legend stub runs, which tells "not drawn" from "drawn with no rows".
  int legendRows = -1;
  std::map<int, std::vector<StoredFrame>> drawnFrames;
  // First and last table row of each call, in call order.
  std::vector<std::pair<int, int>> tableCalls;
  std::vector<Message> messages;
};

}  // namespace

TEST_F(SpillwayWindowTest, OpensOnErosionOrForARatingOnlyRunOnRating) {
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->SelectedTab(), 1);
  EXPECT_EQ(w->Tabs()->currentIndex(), 1);
  EXPECT_EQ(VisibleTabs(*w), (QList<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(w->Tabs()->tabText(5), "Threshold");
  EXPECT_EQ(w->windowTitle(), "Graphs");
  // A second opening replaces the first window.
  QPointer<SpillwayGraphWindow> first = w;
  SpillwayGraphWindow* r = Open(true);
  ASSERT_TRUE(r);
  // The QPointer turns null when the first window is deleted. That may wait for the event loop, so
  // the check polls instead of looking once.
  QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
  EXPECT_EQ(r->SelectedTab(), 3);
  EXPECT_EQ(VisibleTabs(*r), (QList<int>{2, 3}));
  EXPECT_EQ(r->ViewItem(3)->text(), "Spillway Rating");
  EXPECT_FALSE(drawnFrames[3].empty());
}

TEST_F(SpillwayWindowTest, ATabChangeShowsTheFullExtentAndTheSameViewItemTheZoom) {
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  w->ToolbarButton("ZoomIn");
  CanvasWidget* pic = w->Canvas(1);
  // A click in the middle of the canvas halves the frame around that point.
  const QPoint mid(pic->width() / 2, pic->height() / 2);
  // Taken before the click, because the click redraws the canvas in a new scale.
  const QPointF at = pic->ToUser(mid);
  QTest::mouseClick(pic, Qt::LeftButton, {}, mid);
  const StoredFrame zoomed = w->model().frames.graphZoom[1];
  // Half of tab 1's extent: 100 / 2 = 50 across and 51 / 2 = 25.5 up.
  EXPECT_NEAR(zoomed.xMax - zoomed.xMin, 50, 1e-3);
  EXPECT_NEAR(zoomed.yMax - zoomed.yMin, 25.5, 1e-3);
  // Compared in x alone: stored y runs against canvas y, so canvas y 40 in a frame of 0-100 is the
  // value 60.
  EXPECT_NEAR((zoomed.xMin + zoomed.xMax) / 2, at.x(), 1e-3);
  EXPECT_EQ(drawnFrames[1].back(), zoomed);
  // The same View item again: the zoomed frame.
  w->mnuGraph_Click(1);
  EXPECT_EQ(drawnFrames[1].back(), zoomed);
  // Another tab and back: the full extent.
  w->mnuGraph_Click(2);
  EXPECT_EQ(w->SelectedTab(), 2);
  // Each tab's extent has its own height, so a frame carried over from tab 1 would show here as a
  // top of 51 instead of 52.
  EXPECT_EQ(drawnFrames[2].back(), ExtentOf(2));
  // Goes back through the tab bar, not the View menu, so both ways of changing tabs are covered.
  w->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(drawnFrames[1].back(), ExtentOf(1));
  // The zoom stays armed; Pan moves the frame, Frame brings the extent back.
  w->ToolbarButton("Pan");
  QTest::mouseClick(pic, Qt::LeftButton, {}, mid + QPoint(20, 0));
  EXPECT_NE(w->model().frames.graphZoom[1], ExtentOf(1));
  w->mnuFrame_Click();
  EXPECT_EQ(drawnFrames[1].back(), ExtentOf(1));
  w->ToolbarButton("NoSuchKey");  // does nothing
}

// A Pointer click changes no frame: the tab is redrawn in the view it
// showed.
TEST_F(SpillwayWindowTest, AClickThatChangesNoFrameKeepsTheZoom) {
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  for (int tab : {0, 1, 5}) {
    w->mnuGraph_Click(tab);
    CanvasWidget* pic = w->Canvas(tab);
    w->ToolbarButton("ZoomIn");
    const QPoint mid(pic->width() / 2, pic->height() / 2);
    QTest::mouseClick(pic, Qt::LeftButton, {}, mid);
    const StoredFrame zoomed = w->model().frames.graphZoom[tab];
    // Without a real zoom the checks below would pass even if the click had reset the frame.
    ASSERT_NE(zoomed, ExtentOf(tab)) << tab;
    w->ToolbarButton("Pointer");
    // One point near the middle and one in the corner: the view must hold wherever the pointer is
    // clicked.
    for (QPoint at : {mid + QPoint(7, 5), QPoint(3, 3)}) {
      QTest::mouseClick(pic, Qt::LeftButton, {}, at);
      EXPECT_EQ(drawnFrames[tab].back(), zoomed) << tab;
      EXPECT_EQ(w->model().frames.graphZoom[tab], zoomed) << tab;
    }
  }
}

TEST_F(SpillwayWindowTest, PointerReadoutAndZoomBandOverThePicture) {
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(5);
  // Positions passed to the handlers directly are canvas units, not pixels; the last argument is
  // the tab.
  w->MouseDown(1, 550, 825, 5);
  ASSERT_TRUE(w->Canvas(5)->Readout()->isVisible());
  EXPECT_EQ(w->Canvas(5)->Readout()->text(), "(10^1.60 , 10^0.40)");
  w->MouseUp(550, 825, 5);
  EXPECT_FALSE(w->Canvas(5)->Readout()->isVisible());

  w->ToolCommand(MouseTool::ZoomIn);
  w->MouseDown(1, 10, 10, 5);
  w->MouseMove(20, 20, 5);
  // The first move after a press shows no band yet; the second one does, and the release takes it
  // away.
  EXPECT_FALSE(w->Canvas(5)->HasBand());
  w->MouseMove(30, 30, 5);
  EXPECT_TRUE(w->Canvas(5)->HasBand());
  w->MouseUp(30, 30, 5);
  EXPECT_FALSE(w->Canvas(5)->HasBand());
}

TEST_F(SpillwayWindowTest, LegendScrollsAndARowShowsThenHidesItsStrip) {
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  QScrollBar* bar = w->LegendScrollBar(1);
  EXPECT_EQ(legendRows, 12);
  EXPECT_TRUE(w->LegendBorder(1)->isVisible());
  // The rows are drawn on the picture of the panel's final size.
  const QImage rows = w->LegendRows(1)->canvas().Image();
  EXPECT_EQ(rows.size(), w->LegendRows(1)->size());
  EXPECT_EQ(rows.pixelColor(2, 2), QColor(0, 0, 255));
  EXPECT_TRUE(bar->isVisible());
  // The bar's value is the vertical offset of the rows, so it runs from a negative minimum up to
  // 0. Twelve rows of 50 need 600 against 480, which gives -120.
  EXPECT_EQ(bar->minimum(), 480 - 50 * 12);
  bar->setValue(bar->minimum());
  EXPECT_LT(w->LegendRows(1)->y(), 0);
  bar->setValue(0);
  EXPECT_EQ(w->LegendRows(1)->y(), 1);  // below the panel's border

  // The 12 is a height in the legend, not a row number. It falls in the first row, so the table is
  // asked for rows 1 to 1, counted from one. The same click again takes the selection back.
  w->LegendClick(1, 12);
  EXPECT_TRUE(w->Strip(1)->isVisible());
  ASSERT_FALSE(tableCalls.empty());
  EXPECT_EQ(tableCalls.back(), std::make_pair(1, 1));
  w->LegendClick(1, 12);
  EXPECT_FALSE(w->Strip(1)->isVisible());
  EXPECT_EQ(w->model().selectedMaterialRow, -1);
}

TEST_F(SpillwayWindowTest, FewMaterialsNeedNoScrollBar) {
  // Nine rows of 50 take 450 of the 480 available, so nothing needs scrolling.
  materials = 9;
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->LegendScrollBar(1)->isVisible());
}

TEST_F(SpillwayWindowTest, SaveAsPrintPreviewAndCopy) {
  materials = 5;
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  const QSize canvas = w->Canvas(1)->canvas().Image().size();
  SetFileChooser([&](QWidget*, const FileRequest& r) {
    EXPECT_EQ(r.selectedFilter, "Bitmap Files (*.bmp)");
    return QStringList{dir.filePath("g.bmp")};
  });
  w->mnuSaveAs_Click();
  EXPECT_EQ(QImage(dir.filePath("g.bmp"), "BMP").size(), canvas);
  // The legend goes to a second file, the chosen name with "Legend" added, as wide as the graph
  // and 20 * 5 + 40 = 140 pixels high.
  EXPECT_EQ(QImage(dir.filePath("gLegend.bmp"), "BMP").size(), QSize(canvas.width(), 20 * 5 + 40));
  // The rating tab has no material legend, so one file is written and no second one beside it.
  w->mnuGraph_Click(3);
  SetFileChooser([&](QWidget*, const FileRequest&) { return QStringList{dir.filePath("r.bmp")}; });
  w->mnuSaveAs_Click();
  EXPECT_TRUE(QFile::exists(dir.filePath("r.bmp")));
  EXPECT_FALSE(QFile::exists(dir.filePath("rLegend.bmp")));
  EXPECT_TRUE(messages.empty());
  // The folder does not exist, so the write fails and must end in exactly one message.
  SetFileChooser([&](QWidget*, const FileRequest&) { return QStringList{dir.filePath("no/such/g.bmp")}; });
  w->mnuSaveAs_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Save File");
  EXPECT_EQ(messages[0].text, "Unable to save graph.");
  messages.clear();

  const QString pdf = dir.filePath("graph.pdf");
  // Returning true stands for the user accepting the dialog; the output goes to a PDF, so no real
  // printer is needed.
  SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  w->mnuGraph_Click(0);
  w->mnuPrint_Click();
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  EXPECT_TRUE(messages.empty());
  SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("no/such/graph.pdf"));
    return true;
  });
  w->mnuPrint_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Printer Error");
  EXPECT_EQ(messages[0].text, "Unable to print graph, check printer.");
  // The printer object is still there after the print, so the unusable path is taken off it before
  // the previews.
  CurrentPrinter().setOutputFileName(QString());
  messages.clear();

  // Preview of Threshold: its caption, the frame blocked until it closes.
  w->mnuGraph_Click(5);
  w->mnuPP_Click();
  SpillwayPreviewWindow* preview = OpenSpillwayPreview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->windowTitle(), "Threshold Print Preview");
  // The preview becomes modal through the event loop, so this polls before closing it.
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == preview, 10000);
  QPointer<SpillwayPreviewWindow> p = preview;
  preview->close();
  QTRY_VERIFY_WITH_TIMEOUT(p.isNull(), 10000);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Preview of Geology: in the printable area of the page, the graph drawn
  // to fit it and the table of 5 materials (2100 twips) right below it.
  w->mnuGraph_Click(0);
  w->mnuPP_Click();
  preview = OpenSpillwayPreview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->Page().size(), PagePixels());
  const QPoint at = PrintableAreaOffsetPixels();
  const QSize area = PrintableAreaPixels();
  // The table's 2100 twips are 140 pixels at 15 twips each, and the graph gets the rest of the
  // height with its shape kept. A 400 x 300 canvas in an area of 700 x 900 is fitted into 700 x
  // 760 and becomes 700 x 525, so h is 525.
  const int h = w->Canvas(0)->size().scaled(area.width(), area.height() - 2100 / 15, Qt::KeepAspectRatio).height();
  // Blue just below the graph and on the table's last pixel row, then white past its end: this
  // fixes both the place and the height of the table.
  EXPECT_EQ(preview->Page().pixelColor(at.x() + 5, at.y() + h + 5), QColor(0, 0, 255));
  EXPECT_EQ(preview->Page().pixelColor(at.x() + 5, at.y() + h + 2100 / 15 - 1), QColor(0, 0, 255));
  EXPECT_EQ(preview->Page().pixelColor(at.x() + 5, at.y() + h + 2100 / 15 + 1), QColor(Qt::white));
  preview->close();
  EXPECT_TRUE(messages.empty());

  w->mnuCopyToClipboard_Click();
  // Both sides are brought to one pixel format, so the comparison rests on colours and not on how
  // the clipboard stores them.
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            w->Canvas(0)->canvas().Image().convertToFormat(QImage::Format_RGB32));
}

// Print draws the whole composed picture (graph, legend and table) fitted to
// the printable area: the PDF page shows the picture's frame lines on all
// four sides, inside the page, filling at least 80 % of its width or height.
TEST_F(SpillwayWindowTest, PrintFitsTheWholePictureToThePage) {
  materials = 5;
  // Takes the fixture's stubs out to change one of them; the empty set is in force until they are
  // put back below. The fixture's old still holds the set that TearDown restores.
  SpillwayGraphRoutines r = SetSpillwayGraphRoutines({});
  // Draws a border half a unit inside the edges, so the thick line stays on the picture and any
  // cut side is missed on the page.
  r.draw[0] = [](SpillwayGraphModel&, Canvas& c) {
    c.SetScale(0, 0, 100, 100);
    c.SetForeColor(RgbValue(0, 0, 0));
    c.SetDrawWidth(3);
    c.Line(0.5, 0.5, 99.5, 0.5);
    c.Line(99.5, 0.5, 99.5, 99.5);
    c.Line(99.5, 99.5, 0.5, 99.5);
    c.Line(0.5, 99.5, 0.5, 0.5);
  };
  SetSpillwayGraphRoutines(r);
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(0);
  const QString pdf = dir.filePath("geology.pdf");
  SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  w->mnuPrint_Click();
  // Comes before the next ASSERT, so the path is cleared even when the test stops there.
  CurrentPrinter().setOutputFileName(QString());
  ASSERT_TRUE(messages.empty());
  const std::string prefix = dir.filePath("page").toStdString();
  // Renders the page at 48 dots per inch; -singlefile leaves the page number out of the name, so
  // the result is page.png.
  ASSERT_EQ(ExecCmd("/usr/bin/pdftoppm", {"-r", "48", "-png", "-singlefile", pdf.toStdString(), prefix}), 0);
  const QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  // The box of everything printed.
  QRect box;
  // Grey below 200 counts as ink. The stubs' blue has a grey of 39, so legend and table widen the
  // box as well as the black border.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GT(box.left(), 0);
  EXPECT_GT(box.top(), 0);
  EXPECT_LT(box.right(), page.width() - 1);
  EXPECT_LT(box.bottom(), page.height() - 1);
  // Either side will do, because the picture keeps its shape and may fill one direction only.
  EXPECT_TRUE(box.width() >= 0.8 * page.width() || box.height() >= 0.8 * page.height())
      << box.width() << "x" << box.height() << " of " << page.width() << "x" << page.height();
  // The graph's right frame line is on the page: nothing was cut off.
  int dark = 0;
  // Looks at two columns, as scaling can shift or blur the line by a pixel. A third of the height
  // is enough because the graph shares the box with the legend and table.
  for (int y = box.top(); y <= box.bottom(); ++y)
    if (qGray(page.pixel(box.right(), y)) < 200 || qGray(page.pixel(box.right() - 1, y)) < 200) ++dark;
  EXPECT_GT(dark, box.height() / 3);
}

TEST_F(SpillwayWindowTest, CaptionFollowsTheSummaryTable) {
  SpillwayGraphWindow* w = Open(false);
  ASSERT_TRUE(w);
  // Set before the command runs; the caption then changes from "Graphs" to the path the window was
  // opened with.
  shell.project().summaryRunCount = 2;
  RunCommand("spillwaygraph.getGraphToOpen", nullptr, "Graphs");
  EXPECT_EQ(w->windowTitle(), "Graphics [ " + dir.filePath("Run1/Run11_0.P2D") + " ]");
  RunCommand("spillwaygraph.clear", nullptr, "Graphs");
  EXPECT_EQ(w->windowTitle(), "Graphics [ Untitled ]");
  // The result graph window's registry entry is not taken.
  EXPECT_EQ(shell.ChildWindow(3), nullptr);
  RunCommand("spillwaygraph.close", nullptr, "Graphs");
  // Polls, since the window may outlive the close command until the event loop runs.
  QTRY_VERIFY_WITH_TIMEOUT(OpenSpillwayGraphs() == nullptr, 10000);
}
