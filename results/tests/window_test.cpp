// The result graph window offscreen, in a small frame: View menus of each
// kind of run, refresh, zoom and the View choice, gestures through the
// canvases, Page keys, the animation buttons and slider, print, save,
// copy, the smallest size, the spillway legend, closing during a Play.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <map>

#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/shell.h"
#include "common/gui/tests/qt_app.h"
#include "project/change_tracker.h"
#include "project/project.h"
#include "common/gui/canvas_widget.h"
#include "results/graph_primitives.h"
#include "results/headcut_animation.h"
#include "results/line_graph.h"
#include "results/result_commands.h"
#include "results/result_graph_window.h"
#include "results/spill_run_files.h"
#include "results/tests/registry_shell.h"
#include "tests/support/test_files.h"

using namespace quelda;

namespace {

class TestShell : public test::RegistryShell {
 public:
  void RaiseScreen(int n) override {
    if (n == 3 && !ChildWindow(3)) RunCommand("window.3", nullptr, "Graphics");
  }
};

// Graph g's data: a rising line from (0, g) to (10 + g, 20 + 2g).
std::vector<Series> DataOf(int g) {
  return {{{0, 5, 10.0f + g}, {static_cast<float>(g), 10, 20.0f + 2 * g}, "s"}};
}

// The application exists before the fixture's frame is made.
struct AppFirst {
  AppFirst() { test::App(); }
};

class ResultWindowTest : public ::testing::Test, private AppFirst {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(dir.isValid());
    InitGraphColors();
    InitLineStyles();
    SetShell(&shell);
    shell.window().show();
    RegisterResultCommands();
    for (int g = 0; g < kGraphCount; ++g) {
      if (g == 17) continue;
      for (RunKind k : {RunKind::Overtopping, RunKind::InternalErosion})
        RegisterGraphRoutine(g, k, [this](ResultGraphModel& m, const GraphEntry& e, GraphCanvases c) {
          ++draws[e.graph];
          titles[e.graph] = e.title;
          DrawLineGraph(m, e, c.pic, DataOf(e.graph));
        });
    }
    RegisterAnimation(RunKind::Overtopping, [this](ResultGraphModel&, GraphCanvases c) {
      AnimationFrames f;
      f.readRows = [this] { return std::optional<int>(rows); };
      f.timeText = [](int row) { return QString::number(row * 0.25); };
      f.drawFrame = [this, c](int row) {
        frames.push_back(row);
        c.pic.Clear();
        c.second->Clear();
        return true;
      };
      return f;
    });
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
    deck = dir.filePath("Run1.QLC");
    std::ofstream(deck.toStdString(), std::ios::binary)
        << "QUELDA    2.00      Spillway test\r\nENDRUN\r\n";
  }
  void TearDown() override {
    if (QWidget* w = shell.ChildWindow(3)) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
    }
    for (int g = 0; g < kGraphCount; ++g)
      for (RunKind k : {RunKind::Overtopping, RunKind::InternalErosion}) RegisterGraphRoutine(g, k, {});
    RegisterAnimation(RunKind::Overtopping, {});
    SetMessageHandler({});
    SetFileChooser({});
    SetPrinterChooser({});
    SetShell(nullptr);
  }

  ResultGraphWindow* Open(bool internal, bool spillway) {
    RunCommand("results.open", nullptr, "Graphics",
               {dir.filePath("Run1/Run11_0.P2D"), deck, internal ? "-1" : "0", spillway ? "-1" : "0"});
    auto* w = LoadedResultGraphs(shell);
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
    }
    return w;
  }

  QStringList ShownView(ResultGraphWindow& w) {
    QStringList out;
    for (int i = 0; i < kViewEntryCount; ++i) {
      QAction* a = w.ViewEntry(i);
      if (a->isVisible() && !a->isSeparator()) out << a->text();
    }
    return out;
  }

  TestShell shell;
  QTemporaryDir dir;
  QString deck;
  std::map<int, int> draws;
  std::map<int, QString> titles;
  std::vector<int> frames;
  int rows = 8;
  std::vector<Message> messages;
};

}  // namespace

TEST_F(ResultWindowTest, ViewMenusOfEachKindOfRun) {
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Graphics [ " + deck + " ]");
  EXPECT_EQ(shell.project().childWindowOpen[3], -1);
  EXPECT_EQ(ShownView(*w).size(), 17);
  EXPECT_TRUE(w->ViewEntry(3)->isSeparator());
  EXPECT_EQ(w->ShownGraph(), 0);
  EXPECT_GE(draws[0], 1);

  w = Open(true, false);
  ASSERT_TRUE(w);
  const QStringList internal = ShownView(*w);
  EXPECT_EQ(internal.size(), 18);
  EXPECT_EQ(internal[0], "Conduit/Breach Width");
  EXPECT_EQ(internal[3], "Conduit Width/Height");
  w->mnuGraph_Click(5);  // Headcut Position
  EXPECT_EQ(titles[18], "Internal Headcut Position");

  w = Open(false, true);
  ASSERT_TRUE(w);
  EXPECT_EQ(ShownView(*w), (QStringList{"Auxiliary Spillway Geology", "Auxiliary Spillway Erosion",
                                        "Auxiliary Spillway Hydrograph", "Rate Graph",
                                        "Threshold Graph"}));
  EXPECT_EQ(w->ShownGraph(), 12);
  // The animation buttons are hidden until Headcut Advance is chosen.
  EXPECT_FALSE(w->ToolbarAction("Play")->isVisible());
}

// Back from the colour window (the window hidden, then shown again), every
// page drawn so far shows the new colours at once, in the view it showed.
TEST_F(ResultWindowTest, NewColoursShowWhenTheWindowComesBack) {
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(10);  // Reservoir Water Surface, graph 2
  ASSERT_EQ(w->ShownGraph(), 2);
  w->ToolbarButton("ZoomIn");
  CanvasWidget* pic = w->Canvas(2);
  QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(pic->width() / 2, pic->height() / 2));
  const StoredFrame zoomed = w->model().frames.graphZoom[2];
  const std::map<int, int> before = draws;
  auto hasColour = [](const QImage& image, QColor c) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == c) return true;
    return false;
  };
  const QColor back(1, 2, 3), series(200, 10, 10);
  ASSERT_FALSE(hasColour(pic->canvas().Image(), series));

  QMdiSubWindow* sub = w->SubWindow();
  ASSERT_TRUE(sub);
  sub->hide();
  graphColors[0] = RgbOf(back);
  graphColors[2] = RgbOf(series);
  sub->show();
  EXPECT_EQ(w->model().style.colors[0], RgbOf(back));
  for (int g : {0, 2}) {
    EXPECT_GT(draws[g], before.at(g)) << g;
    const QImage& image = w->Canvas(g)->canvas().Image();
    EXPECT_EQ(image.pixelColor(0, 0), back) << g;
    EXPECT_TRUE(hasColour(image, series)) << g;
  }
  EXPECT_EQ(w->ShownGraph(), 2);
  EXPECT_EQ(w->model().frames.graphZoom[2], zoomed);
  // Shown again with the same colours: nothing is drawn again.
  const std::map<int, int> after = draws;
  sub->hide();
  sub->show();
  EXPECT_EQ(draws, after);
  InitGraphColors();
}

TEST_F(ResultWindowTest, RefreshAndActivationKeepThePageShown) {
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(18);  // Principal Spillway Rating, graph 8
  ASSERT_EQ(w->ShownGraph(), 8);
  const int before = draws[0];
  RunCommand("results.refresh", nullptr, "Graphics");
  EXPECT_EQ(draws[0], before + 1);
  EXPECT_EQ(w->ShownGraph(), 8);
  w->Activated();
  EXPECT_EQ(w->ShownGraph(), 8);
  // Save As takes graph 8's picture: its footer carries the tailwater note.
  const QString bmp = dir.filePath("eight.bmp");
  SetFileChooser([&](QWidget*, const FileRequest& r) {
    EXPECT_EQ(r.selectedFilter, "Bitmap Files (*.bmp)");
    return QStringList{bmp};
  });
  w->mnuSaveAs_Click();
  QImage saved(bmp, "BMP");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), w->Canvas(8)->canvas().Image().convertToFormat(QImage::Format_RGB32));
  EXPECT_NE(saved.convertToFormat(QImage::Format_RGB32), w->Canvas(0)->canvas().Image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ResultWindowTest, AZoomedGraphComesBackAtFullExtentButConduitGraphKeepsItsFrame) {
  ResultGraphWindow* w = Open(true, false);
  ASSERT_TRUE(w);
  for (int entry : {18, 3}) {  // graph 8, then graph 22
    w->mnuGraph_Click(entry);
    const int g = w->ShownGraph();
    const StoredFrame full = w->model().frames.graphZoom[g];
    // Zoom in by a click in the middle of the frame.
    w->ToolCommand(MouseTool::ZoomIn);
    const double cx = (full.xMin + full.xMax) / 2, cy = (full.yMin + full.yMax) / 2;
    w->MouseDown(1, cx, cy, g, Panel::Main);
    w->MouseUp(cx, cy, g, Panel::Main);
    const StoredFrame zoomed = w->model().frames.graphZoom[g];
    EXPECT_LT(zoomed.xMax - zoomed.xMin, full.xMax - full.xMin);
    w->mnuGraph_Click(7);  // another graph
    w->mnuGraph_Click(entry);
    if (g == 22)
      EXPECT_EQ(w->model().frames.graphZoom[g], zoomed);
    else
      EXPECT_EQ(w->model().frames.graphZoom[g], full);
  }
}

TEST_F(ResultWindowTest, GesturesThroughTheCanvas) {
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  CanvasWidget* pic = w->Canvas(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pic->isVisible() && pic->width() > 100; }, 10000));
  const StoredFrame full = w->model().frames.graphZoom[0];
  // A band dragged with the zoom tool (armed at load) becomes the frame.
  w->ToolCommand(MouseTool::ZoomIn);
  const QPoint a = pic->ToPixel({2, full.yMin + full.yMax - 16}).toPoint();
  const QPoint b = pic->ToPixel({6, full.yMin + full.yMax - 4}).toPoint();
  QTest::mousePress(pic, Qt::LeftButton, {}, a);
  QTest::mouseMove(pic, (a + b) / 2);
  QTest::mouseMove(pic, b);
  EXPECT_TRUE(pic->Band().has_value());
  QTest::mouseRelease(pic, Qt::LeftButton, {}, b);
  EXPECT_FALSE(pic->Band().has_value());
  const StoredFrame z = w->model().frames.graphZoom[0];
  EXPECT_LT(z.xMax - z.xMin, full.xMax - full.xMin);
  EXPECT_NEAR(z.xMin, 2, 0.5);
  EXPECT_NEAR(z.yMax, 16, 2);
  // The picture never holds the band: the image after the release is the
  // redrawn graph only.
  // Pointer: the read-out shows while the button is down.
  w->ToolCommand(MouseTool::Pointer);
  QTest::mousePress(pic, Qt::LeftButton, {}, a);
  EXPECT_TRUE(pic->Readout()->isVisible());
  EXPECT_TRUE(pic->Readout()->text().startsWith("( "));
  QTest::mouseRelease(pic, Qt::LeftButton, {}, a);
  EXPECT_FALSE(pic->Readout()->isVisible());
  // Page keys: PageDown from Hydrographs (entry 7) shows graph 6.
  pic->setFocus();
  QTest::keyClick(pic, Qt::Key_PageDown);
  EXPECT_EQ(w->ShownGraph(), 6);
  QTest::keyClick(w->Canvas(6), Qt::Key_PageUp);
  EXPECT_EQ(w->ShownGraph(), 0);
  QTest::keyClick(w->Canvas(0), Qt::Key_PageUp);  // separator 6: stays
  EXPECT_EQ(w->ShownGraph(), 0);
}

TEST_F(ResultWindowTest, AnimationButtonsAndSlider) {
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(4);  // Headcut Advance
  EXPECT_TRUE(w->ToolbarAction("Play")->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->player().Running(); }, 10000));
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back(), 0);
  EXPECT_EQ(w->Slider()->maximum(), 7);
  frames.clear();
  w->ToolbarButton("Play");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->player().Running(); }, 10000));
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(w->SliderText()->text(), "1.75");
  frames.clear();
  w->ToolbarButton("Pause");
  w->SliderClick(5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->player().Running(); }, 10000));
  EXPECT_EQ(frames, (std::vector<int>{4, 5}));  // a Pause before does not stop it
  frames.clear();
  w->ToolbarButton("Jump Back");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->player().Running(); }, 10000));
  EXPECT_EQ(frames, (std::vector<int>{3}));
  w->ToolbarButton("Unknown");
  // Another graph hides the buttons.
  w->mnuGraph_Click(7);
  EXPECT_FALSE(w->ToolbarAction("Play")->isVisible());
  // Copy on graph 17 alternates: second panel, first panel.
  w->mnuGraph_Click(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->player().Running(); }, 10000));
  w->SecondPanel()->canvas().SetBackColor(0x0000FF);
  w->SecondPanel()->canvas().Clear();
  w->mnuCopyToClipboard_Click();
  EXPECT_EQ(QApplication::clipboard()->image().pixelColor(2, 2), QColor(255, 0, 0));
  w->mnuCopyToClipboard_Click();
  EXPECT_EQ(QApplication::clipboard()->image().size(), w->Canvas(17)->canvas().Image().size());
  EXPECT_NE(QApplication::clipboard()->image().pixelColor(2, 2), QColor(255, 0, 0));
}

TEST_F(ResultWindowTest, PrintSaveAndCopy) {
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(23);  // graph 14 is not offered in dam mode: nothing happens
  w->mnuGraph_Click(13);  // graph 1
  const QString pdf = dir.filePath("graph.pdf");
  SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  w->mnuPrint_Click();
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
  CurrentPrinter().setOutputFileName(QString());
  // A cancelled print dialog prints nothing and says nothing.
  SetPrinterChooser([](QPrinter&) { return false; });
  w->mnuPrint_Click();
  EXPECT_TRUE(messages.empty());

  // Save As: the name exactly as chosen, a Windows bitmap.
  const QString name = dir.filePath("graph one");
  SetFileChooser([&](QWidget*, const FileRequest&) { return QStringList{name}; });
  w->mnuSaveAs_Click();
  QFile saved(name);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.read(2) == "BM");
  EXPECT_EQ(QImage(name, "BMP").size(), w->Canvas(1)->canvas().Image().size());
  // Cancel: nothing written.
  SetFileChooser([&](QWidget*, const FileRequest&) { return QStringList{}; });
  w->mnuSaveAs_Click();
  EXPECT_TRUE(messages.empty());
  // A write that fails is reported.
  SetFileChooser([&](QWidget*, const FileRequest&) { return QStringList{dir.filePath("no/such/dir/g.bmp")}; });
  w->mnuSaveAs_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Save File");
  EXPECT_EQ(messages[0].text, "Unable to save graph.");

  w->mnuCopyToClipboard_Click();
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            w->Canvas(1)->canvas().Image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ResultWindowTest, SmallestSizeAndSpillwayLegend) {
  shell.project().currentMaterialCount = 12;
  ResultGraphWindow* w = Open(false, true);
  ASSERT_TRUE(w);
  QMdiSubWindow* sub = w->SubWindow();
  ASSERT_TRUE(sub);
  sub->showNormal();
  sub->resize(20, 20);
  EXPECT_GE(w->width(), 134);
  EXPECT_GE(w->height(), 134);
  QScrollBar* bar = w->LegendScrollBar(0);
  EXPECT_EQ(bar->minimum(), -100);
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(bar->pageStep(), 12);
  EXPECT_EQ(bar->singleStep(), 6);
  EXPECT_FALSE(bar->isHidden());
}

// The geology and erosion pages of a spillway run carry the material
// legend of the run's job: a bordered panel at the right of the graph with a
// colour box and the name of each material; dam pages carry none.
TEST_F(ResultWindowTest, SpillwayPagesShowTheMaterialLegendOfTheJob) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Run1")));
  ASSERT_TRUE(QFile::copy(QUELDA_TEST_DATA "/spillgraphs/EXAMPLE1_0/EXAMPLE1_0.P2D", dir.filePath("Run1/Run11_0.P2D")));
  const std::vector<QString> names = JobMaterialNames(dir.filePath("Run1/Run11_0.P2D"));
  ASSERT_GE(names.size(), 2u);
  ResultGraphWindow* w = Open(false, true);
  ASSERT_TRUE(w);
  for (int entry : {21, 22}) {
    w->mnuGraph_Click(entry);
    const int k = MenuGraphMap()[entry] - 12;
    QWidget* border = w->LegendBorder(k);
    ASSERT_TRUE(border->isVisible()) << entry;
    const QRect canvas = w->Canvas(12 + k)->rect();
    EXPECT_TRUE(canvas.contains(border->geometry())) << entry;
    EXPECT_GT(border->x(), canvas.width() * 8 / 10) << entry;  // at the right of the graph
    const QImage rows = w->LegendRows(k)->canvas().Image();
    for (size_t i = 1; i <= names.size(); ++i) {
      const QColor c = ColorOf(StyleColor(w->model().style, 13 + static_cast<int>(i)));
      bool found = false;
      for (int y = 0; y < rows.height() && !found; ++y)
        for (int x = 0; x < rows.width() && !found; ++x) found = rows.pixelColor(x, y) == c;
      EXPECT_TRUE(found) << entry << " material " << i;
    }
  }
  // A dam run's pages have no legend.
  w = Open(false, false);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->LegendBorder(0)->isVisible());
  EXPECT_FALSE(w->LegendBorder(1)->isVisible());
}

TEST_F(ResultWindowTest, ClosingDuringAPlay) {
  rows = 5000;
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  w->mnuGraph_Click(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->player().Running(); }, 10000));
  w->ToolbarButton("Play");
  ASSERT_TRUE(w->player().Running());
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() > 3; }, 10000));
  QPointer<ResultGraphWindow> guard(w);
  w->mnuExit_Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
  // The player and its timer went with the window: whatever was already
  // queued runs now, and draws nothing more.
  const std::size_t n = frames.size();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(frames.size(), n);
  EXPECT_EQ(shell.project().childWindowOpen[3], 0);
  EXPECT_EQ(shell.ChildWindow(3), nullptr);
  EXPECT_LT(n, 5000u);
}

TEST_F(ResultWindowTest, ARefreshWithoutAWindowLoadsNone) {
  const int windows = shell.MdiArea()->subWindowList().size();
  for (const char* name : {"graph.GetGraphToOpen", "results.refresh"}) {
    RunCommand(name, nullptr, "Graphics");
    EXPECT_EQ(LoadedResultGraphs(shell), nullptr) << name;
    EXPECT_EQ(shell.project().childWindowOpen[3], 0) << name;
    EXPECT_EQ(shell.MdiArea()->subWindowList().size(), windows) << name;
  }
}

TEST_F(ResultWindowTest, RaiseScreenLoadsTheWindowAndGraphsWithoutRoutinesSaySo) {
  for (int g = 0; g < kGraphCount; ++g)
    for (RunKind k : {RunKind::Overtopping, RunKind::InternalErosion}) RegisterGraphRoutine(g, k, {});
  RegisterAnimation(RunKind::Overtopping, {});
  shell.RaiseScreen(3);
  ResultGraphWindow* w = LoadedResultGraphs(shell);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Graphics [  ]");
  EXPECT_TRUE(messages.empty());
  // Without its animation, Headcut Advance says so on its second panel,
  // also once the page has its size.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
  w->mnuGraph_Click(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->SecondPanel()->isVisible() && w->SecondPanel()->height() > 50; }, 10000));
  // The panel's picture follows its size once the resize has been handled.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w->SecondPanel()->canvas().Image().size() == w->SecondPanel()->size(); }, 10000));
  const QImage panel = w->SecondPanel()->canvas().Image();
  EXPECT_EQ(panel.size(), w->SecondPanel()->size());
  const QRgb back = panel.pixel(0, 0);
  bool drawn = false;
  for (int y = 0; y < panel.height() && !drawn; ++y)
    for (int x = 0; x < panel.width() && !drawn; ++x) drawn = panel.pixel(x, y) != back;
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(w->Slider()->isVisible());
}

TEST_F(ResultWindowTest, HeadcutAdvanceOfABreachRun) {
  // The breach fixture, run by the dam engine under the window's deck name.
  QFile::remove(deck);
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUELDA_TEST_DATA "/dam/breach/BREACH.QLC"), deck));
  const std::string arg = deck.toStdString();
  testsupport::runProgram(QUELDA_BIN_DIR "/QueldaSim", dir.path().toStdString(), &arg);
  const auto hct = testsupport::readLines(dir.filePath("Run1.HCT").toStdString());
  ASSERT_GT(hct.size(), 10u);
  const int last = static_cast<int>(hct.size()) - 5;
  RegisterHeadcutAnimations();
  ResultGraphWindow* w = Open(false, false);
  ASSERT_TRUE(w);
  auto done = [&] { return QTest::qWaitFor([&] { return !w->player().Running(); }, 20000); };
  auto hasRed = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) == QColor(255, 0, 0)) return true;
    return false;
  };
  const AnimationState& a = w->model().animation;

  // The View choice draws frame 0: the eroded section in red above.
  w->mnuGraph_Click(4);
  ASSERT_TRUE(done());
  EXPECT_EQ(w->Slider()->maximum(), last);
  EXPECT_EQ(w->Slider()->value(), 0);
  EXPECT_EQ(w->SliderText()->text(), "3.5");
  EXPECT_TRUE(w->Slider()->isVisible());
  EXPECT_TRUE(hasRed(w->SecondPanel()->canvas().Image()));

  // Play to the last row; a step forward there stays there.
  w->ToolbarButton("Play");
  ASSERT_TRUE(done());
  EXPECT_EQ(a.lastAnimFrame, last);
  EXPECT_EQ(w->Slider()->value(), last);
  w->ToolbarButton("Step Forward");
  ASSERT_TRUE(done());
  EXPECT_EQ(w->Slider()->value(), last);

  // Pause during a Play: the slider one past the last frame drawn.
  w->ToolbarButton("Rewind");
  ASSERT_TRUE(done());
  w->ToolbarButton("Play");
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.lastAnimFrame >= 2; }, 20000));
  w->ToolbarButton("Pause");
  ASSERT_TRUE(done());
  EXPECT_LT(a.lastAnimFrame, last);
  EXPECT_EQ(w->Slider()->value(), a.lastAnimFrame + 1);
  w->SliderClick(5);
  ASSERT_TRUE(done());
  EXPECT_EQ(a.lastAnimFrame, 5);

  // Without the headcut table: "No Headcut Formed", no slider.
  QFile::remove(dir.filePath("Run1.HCT"));
  w->ToolbarButton("Rewind");
  ASSERT_TRUE(done());
  EXPECT_FALSE(w->Slider()->isVisible());
  EXPECT_TRUE(messages.empty());
  RegisterAnimation(RunKind::InternalErosion, {});
}
