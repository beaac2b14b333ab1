// The spillway graphs of the result window and their layer drawing: the
// layer elevation and order, the legend layout, hatching and barrier, the
// equation laws and their axes, and each graph drawn on a recording canvas
// from the engine's files of the example and the test jobs.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/messages.h"
#include "results/material_layers.h"
#include "results/mouse_tools.h"
#include "results/result_graph_model.h"
#include "results/spill_graphs.h"
#include "results/spill_run_files.h"
#include "results/spillway_graph_model.h"
#include "results/tests/spill_test_support.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

const std::string kRuns = std::string(QUELDA_TEST_DATA) + "/spillgraphs/";
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString JobOf(const std::string& name) { return Q(kRuns + name + "/" + name + ".P2D"); }

SpillSeries Layer(std::vector<double> x, std::vector<double> y) {
  SpillSeries s;
  s.x = std::move(x);
  s.y = std::move(y);
  return s;
}

using test::LinesIn;

// Colour i is 1000 + i, every line type solid of width 1 unless changed.
GraphStyle TestStyle() { return test::NumberedStyle(); }

ResultGraphModel ModelOf(const QString& job) { return test::SpillModelOf(job, TestStyle()); }

bool HasText(const RecordingCanvas& c, const QString& text) {
  for (const auto& t : c.Texts())
    if (t.text == text) return true;
  return false;
}

struct Messages {
  std::vector<Message> shown;
  MessageHandler old;
  Messages() {
    old = SetMessageHandler([this](QWidget*, const Message& m) {
      shown.push_back(m);
      return QMessageBox::Ok;
    });
  }
  ~Messages() { SetMessageHandler(old); }
};

}  // namespace

TEST(SpillLayers, ElevationAtAStation) {
  const SpillSeries s = Layer({0, 10, 10.00005, 20}, {100, 110, 90, 80});
  struct Case {
    double x;
    std::optional<double> y;
  } cases[] = {{0, 100}, {5, 105}, {20, 80}, {-0.001, std::nullopt}, {20.001, std::nullopt},
               {10.00001, 90}};  // on the step: the right-hand point
  for (const auto& c : cases) {
    auto y = LayerElevationAt(s, c.x);
    ASSERT_EQ(y.has_value(), c.y.has_value()) << c.x;
    if (y) {
      EXPECT_NEAR(*y, *c.y, 1e-9) << c.x;
    }
  }
}

TEST(SpillLayers, OrderTopDownAndCrossingOutlinesEnd) {
  // Given bottom first: the order puts the top first.
  const std::vector<SpillSeries> layers = {Layer({0, 100}, {80, 80}), Layer({0, 100}, {90, 95}),
                                           Layer({0, 100}, {100, 100})};
  EXPECT_EQ(OrderLayersTopDown(layers), (std::vector<int>{2, 1, 0}));
  // Touching outlines keep their order.
  const std::vector<SpillSeries> touching = {Layer({0, 50, 100}, {90, 90, 90}),
                                             Layer({0, 50, 100}, {90.00005, 85, 80})};
  EXPECT_EQ(OrderLayersTopDown(touching), (std::vector<int>{0, 1}));
  // Crossing outlines have no order: the ordering ends.
  const std::vector<SpillSeries> crossing = {Layer({0, 100}, {80, 100}), Layer({0, 100}, {100, 80})};
  int exchanges = 0;
  const auto order = OrderLayersTopDown(crossing, &exchanges);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_LE(exchanges, 4);

  // The example's layers: no later layer 0.0001 above an earlier one.
  auto job = ReadSpillwayJob(JobOf("EXAMPLE1_0"));
  ASSERT_TRUE(job);
  std::vector<SpillSeries> ex(job->layers.begin() + 1, job->layers.begin() + 4);
  std::reverse(ex.begin(), ex.end());
  const auto top = OrderLayersTopDown(ex);
  for (size_t a = 0; a < top.size(); ++a)
    for (size_t b = a + 1; b < top.size(); ++b) {
      const SpillSeries& upper = ex[static_cast<size_t>(top[a])];
      const SpillSeries& lower = ex[static_cast<size_t>(top[b])];
      for (int j = 0; j < upper.Count(); ++j)
        if (auto e = LayerElevationAt(lower, upper.x[j])) {
          EXPECT_LE(*e - 0.0001, upper.y[j] + 1e-4);
        }
    }
  EXPECT_EQ(ex[static_cast<size_t>(top[0])].x.size(), 8u);  // the lean clay on top
}

TEST(SpillLayers, LegendOf25MaterialsInTwoColumns) {
  std::vector<QString> names;
  for (int i = 1; i <= 25; ++i) names.push_back(QStringLiteral("M%1").arg(i));
  RecordingCanvas legend, scroll;
  DrawMaterialLegend(legend, scroll, TestStyle(), names);
  const auto boxes = legend.Boxes();
  ASSERT_EQ(boxes.size(), 25u);
  EXPECT_EQ(boxes[0].x1, 3);
  EXPECT_EQ(boxes[0].y1, 12);
  EXPECT_EQ(boxes[0].color, 1014);
  EXPECT_EQ(boxes[19].x1, 3);
  EXPECT_EQ(boxes[19].y1, 12 + 19 * 5);
  EXPECT_EQ(boxes[20].x1, 26);
  EXPECT_EQ(boxes[20].y1, 12);
  EXPECT_EQ(boxes[24].color, 1038);
  EXPECT_EQ(legend.Texts()[0].text, "M1 ");
  const auto sboxes = scroll.Boxes();
  ASSERT_EQ(sboxes.size(), 25u);
  EXPECT_EQ(sboxes[24].x1, 4);
  EXPECT_EQ(sboxes[24].y1, 7 + 24 * 5);
  EXPECT_EQ(scroll.ScaleHeight(), 135);
  EXPECT_EQ(scroll.Texts()[0].text, " Legend");
}

TEST(SpillErosion, HatchingBarrierAndGround) {
  const SpillSeries before = Layer({0, 100}, {100, 100});
  const SpillSeries eroded = Layer({0, 50, 100}, {100, 90, 110});
  const auto hatch = HatchLines(before, eroded, 0, 100);
  ASSERT_FALSE(hatch.empty());
  for (const auto& h : hatch) {
    EXPECT_LT(h.x, 75);  // only where the eroded surface lies lower
    EXPECT_GT(h.yFrom, h.yTo);
  }
  EXPECT_EQ(hatch.front().x, 1);
  EXPECT_EQ(hatch.front().yTo, static_cast<float>(99.8));
  EXPECT_EQ(hatch.size(), 74u);  // x = 1..74: the surfaces meet at 75
  const double w = 600;
  EXPECT_EQ(BarrierOffsets(10, 2, 3, w), (std::vector<double>{10, 11, 12}));
  EXPECT_EQ(BarrierOffsets(10, 2, 4, w), (std::vector<double>{9, 10, 11, 12}));
  EXPECT_EQ(BarrierOffsets(10, 0, 3, w), (std::vector<double>{10}));
  EXPECT_EQ(BarrierGround(before, 50, 200), 100);
  EXPECT_EQ(BarrierGround(before, 0, 200), 200);    // at the first station
  EXPECT_EQ(BarrierGround(before, 101, 200), 200);  // beyond the last
  EXPECT_EQ(BarrierGround(Layer({0, 10, 10.005, 20}, {1, 2, 3, 4}), 10.001, 200), 200);
}

TEST(SpillEquations, LawsAndAxisSteps) {
  const EquationCurves t = ThresholdCurves(1, {}, true);
  EXPECT_EQ(t.brix[0], 0);
  EXPECT_NEAR(ThresholdAxisStep(t.max), 0.4, 1e-12);
  EXPECT_EQ(ThresholdAxisStep(0), 1);
  const EquationCurves r = RateCurves(1, {}, "", true);
  EXPECT_NEAR(r.max, 6.678, 0.0005);
  EXPECT_NEAR(r.brix[54], 0.784, 0.0005);
  EXPECT_EQ(r.brix[55], 0.75);

  EquationCoefficients c;
  c.a2 = 2;
  c.b2 = 1;
  c.c2 = 0;
  const double kh = EquationKh(100, true);
  EXPECT_NEAR(RateCurves(2, c, "0", true).orlec[100], 2 * std::log(kh) + 1, 1e-3);
  EXPECT_NEAR(RateCurves(2, c, "1", true).orlec[100], 2 * kh, 1e-1);
  EXPECT_NEAR(RateCurves(2, c, "", true).orlec[100], 2 * kh, 1e-1);
  c.a2 = -1;
  c.b2 = 0;  // the law gives -1 everywhere: raised to the floor
  EXPECT_EQ(RateCurves(2, c, "1", true).orlec[50], 0);
  c.c2 = 5;
  EXPECT_EQ(RateCurves(2, c, "1", true).orlec[50], 5);

  std::string error;
  EXPECT_FALSE(LoadCoefficients({"x", "1", "", "", "", ""}, false, &error));
  EXPECT_FALSE(error.empty());
  auto rate = LoadCoefficients({"x", "1", "2", "3", "", ""}, true, nullptr);
  ASSERT_TRUE(rate);  // the rate rule reads only a2, b2 and c2
  EXPECT_EQ(rate->a2, 2);
  EXPECT_EQ(rate->c2, 0);
  auto eq = LoadCoefficients({"1", "2", "3", "4", "", ""}, false, nullptr);
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->a1, 1);
  EXPECT_EQ(eq->a2, 0);  // a2, b2 need c2 under the equation rule
}

TEST(SpillEquations, GraphsOnTheCanvas) {
  Messages messages;
  ResultGraphModel brix = ModelOf(JobOf("EXAMPLE1_0"));
  RecordingCanvas th;
  DrawSpillThresholdGraph(brix, th);
  EXPECT_TRUE(HasText(th, "Threshold Graph"));
  EXPECT_TRUE(HasText(th, "10^0.4"));
  EXPECT_TRUE(HasText(th, "10^4.0"));
  EXPECT_TRUE(HasText(th, "[ft^3/s]"));
  EXPECT_FALSE(LinesIn(th, 1005).empty());  // the Brix curve
  EXPECT_TRUE(LinesIn(th, 1006).empty());   // no Orlec curve
  EXPECT_EQ(LinesIn(th, 1007).size(), 4u + 10u + 11u);  // box, x tics, y tics
  // The pointer reads the axes the graph was drawn with: Kh 10^1.6 at 550,
  // one y tic (0.4 decades) above the bottom at 825.
  EXPECT_EQ(ReadoutText(brix, 16, Panel::Main, 550, 825), "(10^1.60 , 10^0.40)");

  RecordingCanvas rt;
  DrawSpillRateGraph(brix, rt);
  EXPECT_TRUE(HasText(rt, "Rate Graph"));
  EXPECT_TRUE(HasText(rt, "0.7"));
  EXPECT_TRUE(HasText(rt, "6.7"));
  EXPECT_EQ(ReadoutText(brix, 15, Panel::Main, 100, 900), "(10^-2.00 , 0.00)");
  // The first Brix point stands at the top tic (6.678 / 0.6678 steps) + 3.
  const auto brixLines = LinesIn(rt, 1005);
  ASSERT_FALSE(brixLines.empty());
  EXPECT_NEAR(brixLines.front().x1, 100, 1e-9);
  EXPECT_NEAR(brixLines.front().y1, 1000 - (100 + 750 + 3), 1e-3);

  ResultGraphModel orlec = ModelOf(JobOf("pass_orlec"));
  RecordingCanvas ot;
  DrawSpillRateGraph(orlec, ot);
  EXPECT_TRUE(HasText(ot, "Rate Graphs"));
  EXPECT_FALSE(LinesIn(ot, 1006).empty());
  EXPECT_TRUE(messages.shown.empty());

  // An ORLEC record without a1: the Orlec threshold curve fails after its
  // first point, the rest is drawn.
  TempDir dir;
  const fs::path job = dir.write("N1_0.P2D", "ORLEC                                   5.0       0.5         0\r\n");
  ResultGraphModel empty = ModelOf(Q(job.string()));
  RecordingCanvas et;
  DrawSpillThresholdGraph(empty, et);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.startsWith("Draw Equation Graph Error: "));
  EXPECT_EQ(messages.shown[0].title, "Error Message");
  EXPECT_FALSE(LinesIn(et, 1005).empty());
  EXPECT_EQ(LinesIn(et, 1007).size(), 25u);
  EXPECT_TRUE(HasText(et, "10^4.0"));
  EXPECT_TRUE(HasText(et, "Threshold Graphs"));
}

TEST(SpillGraphs, GeologyOfTheExample) {
  ResultGraphModel m = ModelOf(JobOf("EXAMPLE1_0"));
  RecordingCanvas c;
  DrawSpillGeologyGraph(m, c);
  EXPECT_TRUE(HasText(c, "Spillway Geology"));
  EXPECT_TRUE(HasText(c, "VALLEY FLOOR"));
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(LinesIn(c, 1014 + s).empty() && c.Boxes().empty()) << s;
  // Frame protocol: the extent recorded, the frame drawn kept as graphZoom,
  // the full extent left; the canvas in the axes' data scale.
  const StoredFrame zoom = m.frames.graphZoom[12];
  EXPECT_LE(zoom.xMin, -350);
  EXPECT_GE(zoom.xMax, 850);
  EXPECT_EQ(Stored(m.frames.frame), m.frames.graphExtent[12]);
  EXPECT_EQ(m.frames.graphExtent[12].xMin, -350);
  const double w = zoom.xMax - zoom.xMin;
  EXPECT_NEAR(c.ScaleLeft(), zoom.xMin - 0.24 * w, 1e-6);

  // A zoom asked for survives the draw.
  RecordingCanvas z;
  m.frames.frame = {0, 100, 1030, 1040};
  DrawSpillGeologyGraph(m, z);
  EXPECT_EQ(m.frames.graphZoom[12].xMin, 0);
  EXPECT_EQ(m.frames.graphZoom[12].xMax, 100);
}

TEST(SpillGraphs, TwentyOneLayersAreAllDrawn) {
  TempDir dir;
  std::string dg1 = "G\r\nS\r\nN          0.00          0.00        600.00        900.00\r\n21\r\n";
  for (int k = 0; k < 21; ++k) {
    dg1 += " 2    L" + std::to_string(k) + "\r\n";
    dg1 += "      0.00       " + std::to_string(1000 - 10 * k) + ".00\r\n";
    dg1 += "    100.00       " + std::to_string(1000 - 10 * k) + ".00\r\n";
  }
  dir.write("L1_0.P2D", "x\r\n");
  dir.write("L1_0.DG1", dg1);
  ResultGraphModel m = ModelOf(Q(dir.file("L1_0.P2D")));
  RecordingCanvas c;
  DrawSpillGeologyGraph(m, c);
  std::set<std::int32_t> colours;
  for (const auto& l : c.Lines()) colours.insert(l.color);
  for (const auto& b : c.Boxes()) colours.insert(b.color);
  for (const auto& p : c.Polygons()) colours.insert(p.color);
  for (int s = 0; s < 21; ++s) EXPECT_TRUE(colours.count(1014 + s)) << s;
}

// Filled areas are polygons, not runs of dense lines (which show curved
// bands on the screen): each outline segment gives at most two lines (the
// piece in the frame and its part along the top edge) and its fill. The
// eroded zone's hatching stays a row of vertical lines.
TEST(SpillGraphs, FillsArePolygonsAndTheHatchingParallelLines) {
  struct Case {
    const char* job;
    bool erosion;
    std::vector<std::int32_t> fills;
  };
  const Case cases[] = {{"EXAMPLE1_0", false, {1014, 1015, 1016}}, {"pass_barrier", true, {1014}}};
  for (const Case& k : cases) {
    ResultGraphModel m = ModelOf(JobOf(k.job));
    RecordingCanvas c;
    if (k.erosion)
      DrawSpillErosionGraph(m, c);
    else
      DrawSpillGeologyGraph(m, c);
    for (std::int32_t colour : k.fills) {
      std::size_t polygons = 0;
      for (const auto& p : c.Polygons()) polygons += p.color == colour;
      EXPECT_GT(polygons, 0u) << k.job << " " << colour;
      EXPECT_LE(LinesIn(c, colour).size(), 2 * polygons) << k.job << " " << colour;
    }
    if (!k.erosion) continue;
    // The hatching: vertical lines, nothing filled in its colour.
    std::size_t hatch = 0;
    for (const auto& l : LinesIn(c, 1003)) hatch += l.x1 == l.x2 && l.y1 != l.y2;
    EXPECT_GE(hatch, 3u) << k.job;
    for (const auto& p : c.Polygons()) EXPECT_NE(p.color, 1003) << k.job;
  }
}

TEST(SpillGraphs, ErosionWithBarrierAndWithoutItsFile) {
  ResultGraphModel m = ModelOf(JobOf("pass_barrier"));
  RecordingCanvas c;
  DrawSpillErosionGraph(m, c);
  EXPECT_TRUE(HasText(c, "Spillway Erosion"));
  EXPECT_TRUE(HasText(c, "BARRIER"));
  EXPECT_FALSE(LinesIn(c, 1003).empty());  // eroded surface and hatching
  EXPECT_FALSE(LinesIn(c, 1008).empty());  // the barrier mark
  EXPECT_FALSE(LinesIn(c, 1002).empty());  // the ground before erosion

  // Without the eroded-section file: no surfaces at all.
  TempDir dir;
  for (const auto& e : fs::directory_iterator(kRuns + "pass_barrier"))
    if (e.path().extension() != ".DG6") fs::copy(e.path(), dir.path / e.path().filename());
  ResultGraphModel n = ModelOf(Q(dir.file("pass_barrier.P2D")));
  RecordingCanvas d;
  DrawSpillErosionGraph(n, d);
  EXPECT_TRUE(HasText(d, "Spillway Erosion"));
  EXPECT_TRUE(LinesIn(d, 1003).empty());
  EXPECT_TRUE(LinesIn(d, 1002).empty());
  EXPECT_FALSE(HasText(d, "BARRIER"));
}

TEST(SpillGraphs, HydrographPointsAreTheFileValues) {
  ResultGraphModel m = ModelOf(JobOf("pass_barrier"));
  RecordingCanvas c;
  DrawSpillHydrographGraph(m, c);
  EXPECT_TRUE(HasText(c, "Auxiliary Spillway Hydrograph"));
  const auto curve = LinesIn(c, 1004);
  ASSERT_FALSE(curve.empty());
  const StoredFrame f = m.frames.graphZoom[14];
  // (0, 0) to (0.5, 50), mirrored.
  EXPECT_NEAR(curve[0].x1, 0, 1e-9);
  EXPECT_NEAR(curve[0].y1, f.yMin + f.yMax - 0, 1e-3);
  EXPECT_NEAR(curve[0].x2, 0.5, 1e-9);
  EXPECT_NEAR(curve[0].y2, f.yMin + f.yMax - 50, 1e-3);
  EXPECT_EQ(m.frames.graphExtent[14].xMin, 0);

  TempDir dir;
  dir.write("H1_0.P2D", "x\r\n");
  ResultGraphModel none = ModelOf(Q(dir.file("H1_0.P2D")));
  RecordingCanvas n;
  DrawSpillHydrographGraph(none, n);
  EXPECT_TRUE(n.calls.empty());
}

// The spillway graph window's tabs drawn through the same routines.
TEST(SpillWindowTabs, GeologyHydrographAndEquations) {
  SpillwayGraphRoutines kept = SpillwayRoutines();
  RegisterSpillwayWindowGraphs();
  SpillwayGraphModel m;
  m.openFileName = JobOf("pass_barrier");
  m.Load();
  m.style = TestStyle();

  RecordingCanvas geo;
  m.Draw(0, geo);
  EXPECT_TRUE(HasText(geo, "Spillway Geology"));
  bool file = false;
  for (const auto& t : geo.Texts())
    if (t.text == "FILE = pass_barrier") file = t.x1 == 20 && t.y1 == 177;
  EXPECT_TRUE(file);
  EXPECT_EQ(Stored(m.frames.frame), m.frames.graphExtent[0]);

  // No report: the run's own hydrograph from time 0.
  RecordingCanvas hyd;
  m.Draw(2, hyd);
  EXPECT_TRUE(HasText(hyd, "Spillway Hydrograph"));
  EXPECT_TRUE(HasText(hyd, "Crest = 105.0,   BW = 50.0,   FILE = pass_barrier"));
  EXPECT_EQ(m.frames.graphExtent[2].xMin, 0);

  // A report echoing HYD with step 0.10 and start 1.00: the first point at 1.2.
  TempDir dir;
  m.outFileName = Q(dir.write("D.OUT", " " + quelda::testsupport::fields10({"HYD", "TRI", "0.10", "1.00"}) +
                                           "\r\n").string());
  m.frames.frame = {};
  RecordingCanvas late;
  m.Draw(2, late);
  EXPECT_NEAR(m.frames.graphExtent[2].xMin, 1.2, 1e-9);

  // Without a .DG4: the routing column of the run's spillway (2: columns 41-50).
  for (const char* ext : {"P2D", "DIS"})
    fs::copy(kRuns + "pass_barrier/pass_barrier." + ext, dir.path / (std::string("R2_0.") + ext));
  m.openFileName = Q(dir.file("R2_0.P2D"));
  m.outFileName = Q(dir.write("R.OUT", "    Hydrograph Routing\r\nh\r\nh\r\nh\r\nh\r\n"
                                       "       0.0      0.00      1.00      2.00      3.00\r\n"
                                       "       1.0    100.00     11.00     12.00     13.00\r\n")
                        .string());
  m.frames.frame = {};
  RecordingCanvas routed;
  m.Draw(2, routed);
  const auto curve = LinesIn(routed, 1004);
  ASSERT_FALSE(curve.empty());
  const StoredFrame f = m.frames.graphZoom[2];
  EXPECT_NEAR(curve[0].y1, f.yMin + f.yMax - 3, 1e-3);
  EXPECT_NEAR(curve[0].y2, f.yMin + f.yMax - 13, 1e-3);

  m.openFileName = JobOf("EXAMPLE1_0");
  RecordingCanvas th, rt;
  m.Draw(5, th);
  EXPECT_TRUE(HasText(th, "Threshold Equation"));
  EXPECT_NEAR(m.axes.thresholdYStep, 0.4, 1e-12);
  m.Draw(4, rt);
  EXPECT_TRUE(HasText(rt, "Rate Equation"));
  EXPECT_NEAR(m.axes.rateYStep, 0.6678, 0.0001);

  RecordingCanvas scroll;
  SpillwayRoutines().legend(m, scroll);
  EXPECT_EQ(scroll.Boxes().size(), static_cast<size_t>(m.MaterialCount()));
  EXPECT_EQ(m.MaterialCount(), 1);
  SetSpillwayGraphRoutines(kept);
}

TEST(SpillWindowTabs, RatingOfTheRunsSpillway) {
  SpillwayGraphRoutines kept = SpillwayRoutines();
  RegisterSpillwayWindowGraphs();
  TempDir dir;
  const std::string table =
      "x\r\n                          Spillway and Overtop Discharge Rating\r\n\r\n Elevation  heads\r\n"
      "    100.00      0.00      1.00      2.00      3.00\r\n"
      "    101.00      0.00     11.00     12.00     13.00\r\n"
      "    102.00      0.00     21.00     22.00     23.00";  // the last line is a row too
  const QString report = Q(dir.write("D.OUT", table).string());
  auto col = RatingSpillwayColumn(report, 3);  // columns 41-50
  ASSERT_TRUE(col);
  EXPECT_EQ(col->t, (std::vector<double>{3, 13, 23}));
  EXPECT_EQ(col->q, (std::vector<double>{100, 101, 102}));
  EXPECT_EQ(RatingSpillwayColumn(report, 1)->t, (std::vector<double>{1, 11, 21}));

  SpillwayGraphModel m;
  m.openFileName = Q(dir.file("R3_0.P2D"));
  m.outFileName = report;
  m.style = TestStyle();
  RecordingCanvas c;
  m.Draw(3, c);
  EXPECT_TRUE(HasText(c, "Auxiliary Spillway Rating"));
  const auto curve = LinesIn(c, 1004);
  ASSERT_EQ(curve.size(), 2u);
  const StoredFrame f = m.frames.graphZoom[3];
  EXPECT_NEAR(curve[0].x1, 3, 1e-9);
  EXPECT_NEAR(curve[0].y1, f.yMin + f.yMax - 100, 1e-3);

  m.outFileName = Q(dir.write("E.OUT", "no table\r\n").string());
  RecordingCanvas none;
  m.Draw(3, none);
  EXPECT_TRUE(HasText(none, "Aux. Spillway Rating Graph Not Available"));
  EXPECT_TRUE(LinesIn(none, 1004).empty());
  SetSpillwayGraphRoutines(kept);
}

TEST(SpillWindowTabs, MaterialTableClamps) {
  std::vector<SpillwayMaterial> five(5);
  for (int i = 0; i < 5; ++i) five[static_cast<size_t>(i)].name = QStringLiteral("M%1").arg(i + 1);
  five[4].detachmentRate = "0.5";
  five[4].percentClay = "--";
  RecordingCanvas c;
  int first = 7, last = 7;
  DrawMaterialTable(c, TestStyle(), five, first, last);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 5);
  EXPECT_TRUE(HasText(c, " M5"));
  EXPECT_FALSE(HasText(c, " M4"));
  EXPECT_TRUE(HasText(c, "0.5"));
  EXPECT_TRUE(HasText(c, "(ft/h)/(lb/sq ft)"));
  ASSERT_EQ(c.Boxes().size(), 1u);
  EXPECT_EQ(c.Boxes()[0].color, 1018);
  EXPECT_EQ(c.Boxes()[0].y1, 17);

  std::vector<SpillwayMaterial> three(five.begin(), five.begin() + 3);
  RecordingCanvas all;
  first = 0;
  last = 99;
  DrawMaterialTable(all, TestStyle(), three, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(all.ScaleHeight(), 35);
  EXPECT_EQ(all.Boxes().size(), 3u);
}

TEST(SpillWindowTabs, ErosionWithTopsoilLine) {
  // One segment spanning both stations is cut at both.
  const auto one = TopsoilSegments(Layer({0, 1000}, {100, 100}), 0.5, 100, 200);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x1, 100);
  EXPECT_EQ(one[0].x2, 200);
  EXPECT_EQ(one[0].y1, 99.5);
  // A profile starting after xa: from its first point.
  const auto late = TopsoilSegments(Layer({150, 250, 450}, {105, 105, 95}), 1, 100, 300);
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late[0].x1, 150);
  EXPECT_EQ(late[1].x2, 300);
  EXPECT_EQ(late[1].y2, 104 - 2.5);

  SpillwayGraphRoutines kept = SpillwayRoutines();
  RegisterSpillwayWindowGraphs();
  SpillwayGraphModel m;
  m.openFileName = JobOf("pass_barrier");
  m.Load();
  GraphStyle style = TestStyle();
  m.style = style;
  RecordingCanvas c;
  m.Draw(1, c);
  EXPECT_TRUE(HasText(c, "Spillway Erosion"));
  EXPECT_TRUE(HasText(c, "Crest = 105.0,   BW = 50.0,   FILE = pass_barrier"));
  EXPECT_FALSE(LinesIn(c, 1009).empty());  // the topsoil line
  for (const auto& l : LinesIn(c, 1009)) {
    EXPECT_GE(std::min(l.x1, l.x2), 150 - 1e-9);
    EXPECT_LE(std::max(l.x1, l.x2), 500 + 1e-9);
  }
  bool barrierBlack = false;
  for (const auto& t : c.Texts())
    if (t.text == "BARRIER") barrierBlack = t.color == 0;
  EXPECT_TRUE(barrierBlack);
  EXPECT_FALSE(LinesIn(c, 1003).empty());
  EXPECT_EQ(Stored(m.frames.frame), m.frames.graphExtent[1]);
  SetSpillwayGraphRoutines(kept);
}
