// The spillway graph window's rules without a window: the mouse tools on a
// tab's stored frame, the read-outs, the legend pick and scroll numbers,
// the composed picture and Save As.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "common/gui/graph_styles.h"
#include "common/gui/tests/qt_app.h"
#include "results/mouse_tools.h"
#include "results/spillway_graph_model.h"

using namespace quelda;

namespace {

// Tab 2's stored frame: x 0-100, y 0-50.
GraphFrames FramesOfTab2() {
  GraphFrames f;
  f.graphZoom[2] = StoredFrame{0, 100, 0, 50};
  return f;
}

struct Step {
  enum Kind { Press, Move, Release } kind;
  double x, y;
};

struct GestureCase {
  const char* name;
  MouseTool tool;
  std::vector<Step> steps;
  StoredFrame expected;
  bool changed;
};

}  // namespace

TEST(SpillwayTools, GesturesGiveHandComputedFrames) {
  const std::vector<GestureCase> cases = {
      // Click at data (40, 30): half the size around it.
      {"zoom in click", MouseTool::ZoomIn, {{Step::Press, 40, 20}, {Step::Release, 40, 20}}, {15, 65, 17.5, 42.5}, true},
      // Band (10, 10)-(30, 40) in canvas units is data x 10-30, y 10-40.
      {"zoom in band", MouseTool::ZoomIn,
       {{Step::Press, 30, 40}, {Step::Move, 20, 20}, {Step::Move, 10, 10}, {Step::Release, 10, 10}},
       {10, 30, 10, 40}, true},
      // Zoom Out: twice the stored frame around the band's centre (20, 25).
      {"zoom out band", MouseTool::ZoomOut,
       {{Step::Press, 10, 10}, {Step::Move, 20, 20}, {Step::Move, 30, 40}, {Step::Release, 30, 40}},
       {-80, 120, -25, 75}, true},
      // Pan: the release point (60, data 40) becomes the centre.
      {"pan", MouseTool::Pan, {{Step::Press, 60, 10}, {Step::Release, 60, 10}}, {10, 110, 15, 65}, true},
      // Drag right and down by 10: the picture follows the pointer.
      {"drag", MouseTool::Drag, {{Step::Press, 50, 20}, {Step::Move, 55, 25}, {Step::Release, 60, 30}},
       {-10, 90, 10, 60}, true},
      // Pointer (no frame tool): the stored frame stays.
      {"pointer", MouseTool::Pointer, {{Step::Press, 50, 20}, {Step::Release, 60, 30}}, {0, 100, 0, 50}, false},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    GraphFrames frames = FramesOfTab2();
    MouseTools tools;
    tools.Command(c.tool);
    ToolRelease r;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Press) tools.Press(1, s.x, s.y, 2);
      if (s.kind == Step::Move) tools.Move(s.x, s.y, 2);
      if (s.kind == Step::Release) r = tools.Release(s.x, s.y, 2, frames);
    }
    EXPECT_EQ(r.frameChanged, c.changed);
    EXPECT_EQ(frames.graphZoom[2], c.expected);
  }
}

TEST(SpillwayTools, ZoomStaysArmedAndTheFirstMoveDrawsNoBand) {
  MouseTools tools;
  EXPECT_EQ(tools.Command(MouseTool::ZoomIn), 11);
  tools.Press(1, 10, 10, 0);
  EXPECT_FALSE(tools.Move(20, 20, 0).has_value());
  const auto band = tools.Move(30, 30, 0);
  ASSERT_TRUE(band.has_value());
  EXPECT_EQ(band->first, QPointF(10, 10));
  EXPECT_EQ(band->second, QPointF(30, 30));
  GraphFrames frames;
  frames.graphZoom[0] = StoredFrame{0, 100, 0, 100};
  tools.Release(30, 30, 0, frames);
  EXPECT_TRUE(tools.zoomArmed());
  EXPECT_EQ(tools.Command(MouseTool::Pointer), 0);
  EXPECT_TRUE(tools.Press(1, 1, 1, 0));   // left button: read-out
  EXPECT_FALSE(tools.Press(2, 1, 1, 0));  // right button: none
}

TEST(SpillwayTools, ReadoutTexts) {
  SpillwayGraphModel m;
  m.frames.graphZoom[0] = StoredFrame{0, 100, 0, 50};
  EXPECT_EQ(SpillwayReadoutText(m, 0, 12.349, 20), "( 12.34 , 30 )");
  m.axes.thresholdYStep = 0.4;
  EXPECT_EQ(SpillwayReadoutText(m, 5, 550, 825), "(10^1.60 , 10^0.40)");
  m.axes.rateYStep = 2;
  EXPECT_EQ(SpillwayReadoutText(m, 4, 550, 825), "(10^1.60 , 2.00)");
}

TEST(SpillwayTools, LegendPickAndScroll) {
  EXPECT_EQ(LegendRowAt(12), 1);
  EXPECT_EQ(LegendRowAt(5), -1);
  EXPECT_EQ(LegendRowAt(7.5), 0);   // halves to even
  EXPECT_EQ(LegendRowAt(17.5), 2);
  const LegendPick first = PickLegendRow(-1, 1);
  EXPECT_EQ(first.selected, 1);
  EXPECT_TRUE(first.showStrip);
  const LegendPick again = PickLegendRow(first.selected, 1);
  EXPECT_EQ(again.selected, -1);
  EXPECT_FALSE(again.showStrip);

  EXPECT_FALSE(SpillwayLegendScrollOf(9).visible);
  for (int n : {10, 12, 25}) {
    SCOPED_TRACE(n);
    const SpillwayLegendScroll s = SpillwayLegendScrollOf(n);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.max, 480 - 50 * n);
  }
  const SpillwayLegendScroll s = SpillwayLegendScrollOf(12);
  EXPECT_EQ(s.largeChange, 30);
  EXPECT_EQ(s.smallChange, 12);
}

namespace {

class SpillwayOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    InitGraphColors();
    ASSERT_TRUE(dir.isValid());
    SpillwayGraphRoutines r;
    r.table = [this](SpillwayGraphModel&, Canvas& c, int& first, int& last) {
      tables.emplace_back(first, last);
      c.SetScale(0, 0, 100, 100);
      c.SetForeColor(RgbValue(255, 0, 0));
      c.FilledBox(0, 0, 100, 100);
    };
    old = SetSpillwayGraphRoutines(r);
    graph = QImage(300, 200, QImage::Format_RGB32);
    graph.fill(Qt::green);
  }
  void TearDown() override { SetSpillwayGraphRoutines(old); }
  void Materials(int n) { model.materials.assign(n, SpillwayMaterial{"m"}); }

  QTemporaryDir dir;
  SpillwayGraphRoutines old;
  SpillwayGraphModel model;
  QImage graph;
  std::vector<std::pair<int, int>> tables;
};

}  // namespace

// The picture Print and Preview take is drawn anew for the printable area:
// the graph as large as the area allows with the proportions it shows on
// the screen, the full table below it on the profile tabs, the legend panel
// over the graph with its text printed at least 6 points high.
TEST_F(SpillwayOutputTest, PagePictureFitsTheAreaWithTableAndLegendOnProfileTabs) {
  SpillwayGraphRoutines r = SetSpillwayGraphRoutines({});
  std::vector<QSize> drawnSizes;
  for (int t = 0; t < kSpillwayTabCount; ++t)
    r.draw[t] = [&drawnSizes](SpillwayGraphModel& m, Canvas& c) {
      drawnSizes.push_back(static_cast<PainterCanvas&>(c).Image().size());
      m.frames.graphZoom[0] = {1, 2, 3, 4};  // a draw stores its frame
      c.SetScale(0, 0, 100, 100);
      c.SetForeColor(RgbValue(0, 255, 0));
      c.FilledBox(0, 0, 100, 100);
    };
  int legendDpi = 0;
  r.legend = [&legendDpi](SpillwayGraphModel&, Canvas& c) {
    legendDpi = static_cast<PainterCanvas&>(c).Image().logicalDpiY();
    c.SetForeColor(RgbValue(0, 0, 255));
    c.FilledBox(0, 0, 20, 1000);
  };
  SetSpillwayGraphRoutines(r);
  Materials(5);
  model.frames.graphZoom[0] = {10, 20, 30, 40};
  model.axes.rateYStep = 7;
  const QImage geology = PagePicture(model, 0, QSize(300, 200), QSize(600, 800));
  ASSERT_EQ(geology.size(), QSize(600, 400 + 2100 / 15));
  // The graph in the width the legend leaves: 600 less 1.5 x 125 / 1000.
  EXPECT_EQ(drawnSizes, std::vector<QSize>{QSize(600 - 113, 400)});
  EXPECT_EQ(geology.pixelColor(10, 10), QColor(Qt::green));
  EXPECT_EQ(geology.pixelColor(10, 450), QColor(Qt::red));  // the table routine's fill
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0], std::make_pair(1, 5));
  // The legend panel beside the graph, half as large again as the window's
  // (522, 48, 75 x 240 on a 600 x 400 canvas): bordered, its rows inside.
  EXPECT_EQ(LegendPanelRect(QSize(600, 400)), QRect(522, 48, 75, 240));
  const QRect panel = PaperLegendRect(QSize(600, 400));
  EXPECT_EQ(panel, QRect(487, 48, 113, 352));
  EXPECT_EQ(geology.pixelColor(panel.topLeft()), QColor(Qt::black));
  EXPECT_EQ(geology.pixelColor(panel.center()), QColor(Qt::blue));
  EXPECT_GE(legendDpi * 4 / 96.0, 6.0);  // the legend's 4-point text prints at 6 points or more
  // The window's frames and read-out values are left as they were.
  EXPECT_EQ(model.frames.graphZoom[0], (StoredFrame{10, 20, 30, 40}));
  EXPECT_EQ(model.axes.rateYStep, 7);

  struct Case {
    int tab;
    QSize shown, area, expected;
  };
  const Case cases[] = {
      {3, {300, 200}, {600, 800}, {600, 400}},  // no table on the rating tab
      {3, {300, 200}, {600, 300}, {450, 300}},  // a low area limits the height
      {2, {200, 400}, {600, 800}, {400, 800}},
  };
  for (const Case& c : cases) EXPECT_EQ(PagePicture(model, c.tab, c.shown, c.area).size(), c.expected) << c.tab;
  EXPECT_TRUE(PagePicture(model, 0, QSize(), QSize(600, 800)).isNull());
  // No materials: the graph alone, no table of a material that does not exist.
  Materials(0);
  tables.clear();
  EXPECT_EQ(PagePicture(model, 1, QSize(300, 200), QSize(600, 800)).size(), QSize(600, 400));
  EXPECT_TRUE(tables.empty());
}

TEST_F(SpillwayOutputTest, SaveAsWritesTheGraphAndOnProfileTabsItsTable) {
  Materials(3);
  const QString g = dir.filePath("g.bmp");
  ASSERT_TRUE(SaveSpillwayTab(model, 1, graph, g));
  EXPECT_EQ(QImage(g, "BMP").size(), graph.size());
  EXPECT_EQ(QImage(dir.filePath("gLegend.bmp"), "BMP").size(), QSize(300, 20 * 3 + 40));

  const QString r = dir.filePath("r.bmp");
  ASSERT_TRUE(SaveSpillwayTab(model, 3, graph, r));
  EXPECT_TRUE(QFile::exists(r));
  EXPECT_FALSE(QFile::exists(dir.filePath("rLegend.bmp")));

  const QString p = dir.filePath("g.png");
  ASSERT_TRUE(SaveSpillwayTab(model, 0, graph, p));
  QFile png(p);
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_EQ(png.read(4), QByteArray("\x89PNG"));
  EXPECT_TRUE(QFile::exists(dir.filePath("gLegend.png")));

  // Any other name is a bitmap; no materials write no table.
  Materials(0);
  const QString other = dir.filePath("h.pic");
  ASSERT_TRUE(SaveSpillwayTab(model, 0, graph, other));
  QFile bmp(other);
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  EXPECT_EQ(bmp.read(2), QByteArray("BM"));
  EXPECT_FALSE(QFile::exists(dir.filePath("hLegend.bmp")));

  EXPECT_FALSE(SaveSpillwayTab(model, 2, graph, dir.filePath("no/such/g.bmp")));
  EXPECT_EQ(LegendFileName("/a/b/g.bmp"), "/a/b/gLegend.bmp");
}

TEST(SpillwayModel, ATabWithoutARoutineSaysSoAndDrawsNothingElse) {
  test::App();
  InitGraphColors();
  const SpillwayGraphRoutines old = SetSpillwayGraphRoutines({});
  SpillwayGraphModel m;
  RecordingCanvas c;
  m.Draw(5, c);
  const auto texts = c.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Threshold Graph Not Available");
  RecordingCanvas untouched;
  m.Draw(6, untouched);
  EXPECT_TRUE(untouched.calls.empty());
  SetSpillwayGraphRoutines(old);
}

TEST(SpillwayModel, LoadTakesTheMaterialsOfTheJob) {
  test::App();
  InitGraphColors();
  const SpillwayGraphRoutines old = SetSpillwayGraphRoutines({});
  SpillwayGraphModel m;
  m.openFileName = QString(QUELDA_TEST_DATA) + "/spillgraphs/EXAMPLE1_0/EXAMPLE1_0.P2D";
  m.selectedMaterialRow = 2;
  m.Load();
  ASSERT_EQ(m.MaterialCount(), 3);
  EXPECT_EQ(m.materials[0].name, "Lean clay");
  EXPECT_EQ(m.materials[0].percentClay, "30");
  EXPECT_EQ(m.materials[0].detachmentRate, "--");
  EXPECT_EQ(m.materials[1].detachmentRate, "1.2");
  EXPECT_EQ(m.materials[2].name, "Shale");
  EXPECT_EQ(m.selectedMaterialRow, -1);
  // A job that cannot be read: no materials.
  m.openFileName = QString(QUELDA_TEST_DATA) + "/spillgraphs/missing.P2D";
  m.Load();
  EXPECT_EQ(m.MaterialCount(), 0);
  SetSpillwayGraphRoutines(old);
}
