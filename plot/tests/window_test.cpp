// The graph windows offscreen: tool bar keys, tools through the mouse,
// print, copy, exit and close, the headcut window's View states and resize,
// and the rendered picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/shell.h"
#include "common/gui/tests/qt_app.h"
#include "plot/graph_window_parts.h"
#include "plot/headcut_graph_window.h"
#include "plot/plot_commands.h"
#include "plot/plot_window.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "plot/tests/fake_shell.h"

namespace quelda {
namespace {


// Each test gets its own project, temporary folder and message list. Messages are captured instead
// of shown, so no modal box can stop an offscreen run, and a test can check both what was said and
// that nothing was.
class GraphWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    InitGraphColors();
    // The handler captures this fixture, so it must not stay installed once the fixture is gone;
    // TearDown takes it out.
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
    ASSERT_TRUE(tmp.isValid());
  }
  // Handler, chooser and shell are set through free functions and would carry over into the next
  // test. GoogleTest runs this after a failed ASSERT too, so the reset does not depend on the test
  // reaching its end.
  void TearDown() override {
    SetMessageHandler(nullptr);
    SetPrinterChooser(nullptr);
    SetShell(nullptr);
  }

  // The first string comes back as the caller in the colour window hook, and the last is the
  // screen that Exit asks the shell to show.
  static PlotWindowConfig Config() {
    return {"frmHydroGraph", "Hydrograph", "html\\HydrographDataTable.htm", "frmHydrographData"};
  }
  // The largest values are 48 and 1234, which Frame rounds up to a window of 0 to 50 by 0 to 1400;
  // the zoom and pixel checks build on those limits.
  static void Fill(PlotWindow& w) {
    w.view().points = {{0, 0}, {12, 600}, {24, 1234}, {48, 10}};
    w.view().graphTitle = "Inflow Hydrograph";
    w.view().xAxisTitle = "Time (hrs)";
    w.view().yAxisTitle = "Discharge (cfs)";
  }

  Project project;
  QTemporaryDir tmp;
  std::vector<Message> messages;
};

// Delivers the event synchronously, so its effect can be checked on the next line. `held` is the
// state after the event: a press includes its own button, a release of the last button passes
// NoButton.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Returns null for a key the bar does not have, which the headcut test uses to show that there is
// no Pan button.
QAction* ToolButton(QToolBar* bar, const QString& key) {
  for (QAction* a : bar->actions())
    if (a->objectName() == key) return a;
  return nullptr;
}

TEST_F(GraphWindows, ToolBarKeysChooseToolsAndFrameKeepsPointer) {
  PlotWindow w(project, Config());
  Fill(w);
  w.resize(600, 500);
  w.show();
  w.mnuFrame_Click();
  // ASSERT, because the buttons found here are dereferenced below.
  for (const char* key : {"Frame", "ZoomIn", "ZoomOut", "Drag", "Pan", "Pointer"})
    ASSERT_NE(ToolButton(w.toolBar(), key), nullptr) << key;
  ToolButton(w.toolBar(), "ZoomOut")->trigger();
  // Zooming out sets two flags, both to -1, while the pointer flag is 1 when on.
  EXPECT_EQ(w.tools().zoomMode, -1);
  EXPECT_EQ(w.tools().zoomOutMode, -1);
  EXPECT_EQ(w.canvasWidget()->cursor().shape(), Qt::BitmapCursor);
  ToolButton(w.toolBar(), "Pointer")->trigger();
  EXPECT_EQ(w.tools().pointerMode, 1);
  EXPECT_EQ(w.canvasWidget()->cursor().shape(), Qt::ArrowCursor);
  // The window is moved away first; otherwise the earlier mnuFrame_Click would already have left
  // the expected limits and the button would prove nothing.
  w.view().window = {10, 20, 10, 20};
  ToolButton(w.toolBar(), "Frame")->trigger();
  EXPECT_EQ(w.tools().pointerMode, 1);
  EXPECT_EQ(w.view().window, (DataWindow{0, 50, 0, 1400}));
  w.RunToolKey("Zoom");  // not a key: nothing changes
  EXPECT_EQ(w.tools().pointerMode, 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(GraphWindows, MouseZoomBandIsAnOverlayAndPointerReadsOut) {
  PlotWindow w(project, Config());
  Fill(w);
  w.resize(600, 500);
  w.show();
  CanvasWidget* c = w.canvasWidget();
  // Runs the event loop until the layout has given the canvas a real width, since the pixel
  // positions below depend on its size.
  QTRY_VERIFY(c->width() > 100);
  w.mnuFrame_Click();
  // A deep copy, so that later drawing on the canvas cannot change the picture compared against.
  const QImage before = c->canvas().Image().copy();

  w.RunTool(PlotTool::ZoomIn);
  // Corners are given in data units and converted, so the test does not depend on the canvas size;
  // rounding to whole pixels is why the limits below have slack.
  const QPoint a = c->ToPixel({10, 200}).toPoint(), b = c->ToPixel({30, 800}).toPoint();
  SendMouse(c, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  SendMouse(c, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(c->HasBand());
  EXPECT_EQ(c->canvas().Image(), before);  // the band is not in the picture
  SendMouse(c, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(c->HasBand());
  // The band (data x 10-30) became the window, snapped outward.
  EXPECT_LE(w.view().window.xMin, 10.5);
  // Half a unit of slack covers the pixel rounding. The width limit of 30 then shows a real zoom,
  // as the framed window was 50 wide.
  EXPECT_GE(w.view().window.xMax, 29.5);
  EXPECT_LT(w.view().window.xMax - w.view().window.xMin, 30);

  w.RunTool(PlotTool::Pointer);
  const QPoint p = c->ToPixel({w.view().window.xMin, w.view().window.yMin}).toPoint();
  SendMouse(c, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(c->Readout()->isVisible());
  // Only the prefix is checked, because the coordinates that follow depend on pixel rounding.
  EXPECT_TRUE(c->Readout()->text().startsWith("( "));
  EXPECT_EQ(c->Readout()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  SendMouse(c, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(c->Readout()->isVisible());
  SendMouse(c, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(c->Readout()->isVisible());
}

TEST_F(GraphWindows, CanvasDoubleClickCallsTheColourWindowHook) {
  PlotWindow w(project, Config());
  Fill(w);
  w.resize(600, 500);
  w.show();
  w.mnuFrame_Click();
  QStringList callers;
  QWidget* from = nullptr;
  SetColorWindowHook([&](QWidget* window, const QString& caller) {
    from = window;
    callers << caller;
  });
  SendMouse(w.canvasWidget(), QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  // The hook holds references to locals, so it is removed before they go out of scope, and the
  // next double-click needs it gone.
  SetColorWindowHook(nullptr);
  EXPECT_EQ(callers, QStringList{"frmHydroGraph"});
  // The hook gets the plot window, not the canvas that received the click.
  EXPECT_EQ(from, &w);
  // Without a hook a double-click only clicks.
  SendMouse(w.canvasWidget(), QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(callers.size(), 1);
}

TEST_F(GraphWindows, PrintsToAPdfAndReportsAPrinterThatCannotStart) {
  PlotWindow w(project, Config());
  Fill(w);
  w.resize(600, 500);
  w.show();
  w.mnuFrame_Click();
  const QString pdf = tmp.filePath("graph.pdf");
  int asked = 0;
  // Takes the place of the print dialog: true goes on with the printer as set up here, false
  // cancels.
  SetPrinterChooser([&](QPrinter& printer) {
    ++asked;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  w.mnuPrint_Click();
  EXPECT_EQ(asked, 1);
  // QFile gives size 0 for a missing file, so this fails both when nothing was written and when
  // the file is nearly empty.
  EXPECT_GT(QFile(pdf).size(), 1000);
  EXPECT_TRUE(messages.empty());

  // Cancel: nothing printed, nothing said.
  QFile::remove(pdf);
  SetPrinterChooser([](QPrinter&) { return false; });
  w.mnuPrint_Click();
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(messages.empty());

  // The folder does not exist, so the printer cannot open its output file.
  SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("no-such-folder/graph.pdf"));
    return true;
  });
  w.mnuPrint_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Printer Error");
  EXPECT_EQ(messages[0].text, "Unable to print graph, check printer.");
  EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
  // Empties the name so that a path inside this test's temporary folder is not left on the current
  // printer.
  CurrentPrinter().setOutputFileName(QString());
}

TEST_F(GraphWindows, CopyPutsThePictureOnTheClipboardAndItShowsTheGraph) {
  InitGraphColors();
  PlotWindow w(project, Config());
  Fill(w);
  w.resize(600, 500);
  w.show();
  w.mnuFrame_Click();
  const QImage& img = w.canvasWidget()->canvas().Image();
  w.mnuCopyToClipboard_Click();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), img.size());
  // The clipboard may return another pixel format, and QImage equality compares formats as well as
  // pixels.
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), img);

  // Saved as PNG and read back: background in the corner, the frame in
  // colour 1.
  const QString png = tmp.filePath("graph.png");
  ASSERT_TRUE(img.save(png));
  const QImage back(png);
  EXPECT_EQ(back.pixelColor(0, 0), ColorOf(graphColors[0]));
  const PainterCanvas& c = w.canvasWidget()->canvas();
  // Data x 0 is the left edge of the framed window, and 700 is halfway up its range of 0 to 1400.
  const int left = static_cast<int>(c.PixelX(0)), mid = static_cast<int>(c.PixelY(700));
  bool frame = false;
  // The line may fall a pixel to either side of the truncated position, so one match in three
  // columns is enough.
  for (int dx = -1; dx <= 1; ++dx) frame |= back.pixelColor(left + dx, mid) == ColorOf(graphColors[1]);
  EXPECT_TRUE(frame);
}

TEST_F(GraphWindows, ExitAndCloseBoxReturnToTheInputScreen) {
  test::FakeShell shell;
  SetShell(&shell);
  Project& p = shell.project();
  shell.AddScreen("frmHydrographData");

  // Created with new because closing deletes the window; the QPointer turns null when that has
  // happened.
  auto* w = new PlotWindow(p, Config());
  Fill(*w);
  ShowInFrame(w, 8450, 7200);
  QPointer<PlotWindow> alive(w);
  w->mnuPreviousScreen_Click();
  EXPECT_EQ(shell.shown, QStringList{"frmHydrographData"});
  EXPECT_EQ(p.programClosing, 0);
  // Deletion is deferred, so the event loop has to run before the pointer clears.
  QTRY_VERIFY(alive.isNull());

  // The close box runs Exit first ...
  shell.shown.clear();
  w = new PlotWindow(p, Config());
  ShowInFrame(w, 8450, 7200);
  alive = w;
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  EXPECT_EQ(shell.shown, QStringList{"frmHydrographData"});
  QTRY_VERIFY(alive.isNull());

  // ... unless windows are being unloaded together.
  shell.shown.clear();
  w = new PlotWindow(p, Config());
  ShowInFrame(w, 8450, 7200);
  alive = w;
  // Set only around the close, so the case after it runs as an ordinary exit.
  p.programClosing = -1;
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  p.programClosing = 0;
  EXPECT_TRUE(shell.shown.isEmpty());
  QTRY_VERIFY(alive.isNull());

  // An input screen that is not loaded: the home screen instead.
  PlotWindowConfig other = Config();
  other.returnForm = "frmPSRatingTable";
  w = new PlotWindow(p, other);
  ShowInFrame(w, 8450, 7200);
  w->mnuPreviousScreen_Click();
  EXPECT_EQ(shell.shown, QStringList{"home"});
}

TEST_F(GraphWindows, HeadcutViewItemsFollowMethodAndCurveSet) {
  struct Case {
    int option, curveSet;
    bool thresholdChecked, thresholdEnabled, rateChecked, rateEnabled;
  };
  // With option 2, curve set 1 enables only Threshold, set 2 only Rate, and set 3 both with
  // Threshold checked. With option 1, set 2 gives the same states as that last case, so the set
  // does not restrict the items.
  for (const Case& c : std::vector<Case>{{2, 1, true, true, false, false},
                                         {2, 2, false, false, true, true},
                                         {2, 3, true, true, false, true},
                                         {1, 2, true, true, false, true}}) {
    Project p;
    p.headcutModelOption = static_cast<std::int16_t>(c.option);
    p.headcutCurveSet = c.curveSet;
    p.headcutA1 = 2;
    p.headcutB1 = 0.5;
    p.headcutA2 = 1;
    p.headcutB2 = 1;
    HeadcutGraphWindow w(p);
    // The window is not shown: Load alone must set the menu states.
    w.Load();
    const std::string at = std::to_string(c.option) + "/" + std::to_string(c.curveSet);
    EXPECT_EQ(w.mnuViewThreshold->isChecked(), c.thresholdChecked) << at;
    EXPECT_EQ(w.mnuViewThreshold->isEnabled(), c.thresholdEnabled) << at;
    EXPECT_EQ(w.mnuViewRate->isChecked(), c.rateChecked) << at;
    EXPECT_EQ(w.mnuViewRate->isEnabled(), c.rateEnabled) << at;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(GraphWindows, HeadcutResizeRedrawsTheDefaultWindowAndToolsWork) {
  project.headcutModelOption = 1;
  HeadcutGraphWindow w(project);
  w.Load();
  w.resize(600, 500);
  w.show();
  QTRY_VERIFY(w.canvasWidget()->width() > 100);
  for (const char* key : {"Frame", "ZoomIn", "ZoomOut", "Drag", "Pointer"})
    EXPECT_NE(ToolButton(w.toolBar(), key), nullptr) << key;
  EXPECT_EQ(ToolButton(w.toolBar(), "Pan"), nullptr);

  ToolButton(w.toolBar(), "ZoomOut")->trigger();
  CanvasWidget* c = w.canvasWidget();
  const QPoint at = c->ToPixel({400, 400}).toPoint();
  SendMouse(c, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(c, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  // One zoom-out click has coarsened the step from the default 0.06 to 0.1, so the resize below
  // has something to undo.
  EXPECT_DOUBLE_EQ(w.graph().view().thresholdXStep, 0.1);

  w.resize(640, 520);
  // Resizing drops the zoom and returns to the default window, with step 0.06 and a left limit of
  // -2.
  QTRY_COMPARE(w.graph().view().thresholdXStep, 0.06);
  EXPECT_EQ(w.graph().view().xMin, -2);
  EXPECT_TRUE(w.mnuViewThreshold->isChecked());

  w.mnuViewRate_Click();
  EXPECT_TRUE(w.mnuViewRate->isChecked());
  EXPECT_FALSE(w.mnuViewThreshold->isChecked());
  EXPECT_EQ(w.graph().shown(), LogGraph::Rate);
  EXPECT_TRUE(messages.empty());

  w.mnuCopyToClipboard_Click();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), c->canvas().Image().size());
}

TEST_F(GraphWindows, HeadcutCommandOpensOnceExitShowsTheScreenCloseBoxDoesNot) {
  test::FakeShell shell;
  SetShell(&shell);
  RegisterPlotCommands();
  Project& p = shell.project();
  p.headcutModelOption = 1;
  p.childWidth = 8450;
  p.childHeight = 7200;
  shell.AddScreen("frmHeadcut");

  ASSERT_TRUE(RunCommand("plot.headcut", nullptr, "Plot"));
  auto* w = qobject_cast<HeadcutGraphWindow*>(LoadedForm("frmHeadcutGraph"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Headcut Model Graphs");
  // A second Plot while it is open only shows it again.
  EXPECT_EQ(OpenHeadcutGraph(p), w);
  int graphs = 0;
  // Counts frames by the object name of their widget, skipping frames without one, so other
  // screens in the area do not add to the total.
  for (QMdiSubWindow* sub : shell.MdiArea()->subWindowList())
    graphs += sub->widget() && sub->widget()->objectName() == "frmHeadcutGraph";
  EXPECT_EQ(graphs, 1);

  shell.shown.clear();
  QPointer<QWidget> alive(w);
  w->mnuExit_Click();
  EXPECT_EQ(shell.shown, QStringList{"frmHeadcut"});
  QTRY_VERIFY(alive.isNull());

  shell.shown.clear();
  // Opening again builds a new window only because the wait above saw the old one deleted.
  w = OpenHeadcutGraph(p);
  alive = w;
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
  QTRY_VERIFY(alive.isNull());
  EXPECT_TRUE(shell.shown.isEmpty());
  // Replaces the command with an empty handler, as the registration would outlast this test's
  // shell.
  RegisterCommand("plot.headcut", {});
}

}  // namespace
}  // namespace quelda
