// The summary graph without a window: the points and their ranks, the axis
// rule and its ticks, and the drawing on a RecordingCanvas.
#include <gtest/gtest.h>

#include "common/gui/canvas.h"
#include "summaries/summary_graph.h"
#include "summaries/summary_graph_draw.h"

namespace quelda {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> Labels(const Axis& a) {
  std::vector<std::string> out;
  for (const auto& t : a.ticks) out.push_back(t.label);
  return out;
}

TEST(SummaryGraph, ScalingRoundsTheBoundsToAnInterval) {
  struct Case {
    double lower, upper, newLower, newUpper, interval;
  };
  const Case cases[] = {
      {3, 12, 3, 12, 1},       {0.2, 0.7, 0.2, 0.8, 0.2}, {-0.5, 2, -1, 2, 0.5},
      {-4, 6, -6, 6, 2},       {0, 1000, 0, 1000, 100},   {0, 25, 0, 25, 5},
      // Beyond the 32-bit range of lower / interval.
      {1e10, 1e10 + 5, 1e10, 1e10 + 5, 0.5},
  };
  for (const Case& c : cases) {
    double lo = c.lower, hi = c.upper;
    EXPECT_DOUBLE_EQ(Scaling(lo, hi), c.interval) << c.lower << " " << c.upper;
    EXPECT_NEAR(lo, c.newLower, 1e-9) << c.lower << " " << c.upper;
    EXPECT_NEAR(hi, c.newUpper, 1e-9) << c.lower << " " << c.upper;
  }
  // An arithmetic failure leaves the bounds.
  double lo = -1e308, hi = 1e308;
  EXPECT_EQ(Scaling(lo, hi), 0);
  EXPECT_EQ(lo, -1e308);
}

TEST(SummaryGraph, TicksAndTheirNumbers) {
  const Axis x = XAxisOf(3, 12);
  EXPECT_EQ(Labels(x), (std::vector<std::string>{" 3", " 4", " 5", " 6", " 7", " 8", " 9", " 10", " 11", " 12"}));
  EXPECT_DOUBLE_EQ(x.ticks[1].at, 100.0 / 9);
  EXPECT_EQ(Labels(XAxisOf(0.2, 0.7)), (std::vector<std::string>{" .2", " .4", " .6", " .8"}));
  // The Y axis counts from the top, its numbers downwards.
  const Axis y = YAxisOf(-0.5, 2);
  EXPECT_EQ(Labels(y), (std::vector<std::string>{" 2", " 1.5", " 1", " .5", " 0", "-.5", "-1"}));
  EXPECT_DOUBLE_EQ(y.ticks[2].at, 100.0 / 3);
  EXPECT_EQ(Labels(XAxisOf(1500, 1500)), (std::vector<std::string>{" 1500"}));
  EXPECT_DOUBLE_EQ(XAxisOf(1500, 1500).ticks[0].at, 50);
}

TEST(SummaryGraph, PointsSkipMissingValuesAndRankByX) {
  EXPECT_EQ(GraphValue("N/A"), std::nullopt);
  EXPECT_EQ(GraphValue(""), std::nullopt);
  EXPECT_EQ(GraphValue("   "), std::nullopt);
  EXPECT_EQ(GraphValue("BREACH"), 0.0);
  EXPECT_EQ(GraphValue("not a number"), 0.0);
  EXPECT_EQ(GraphValue("  105.00"), 105.0);

  const GraphPoints g = GraphPointsOf(Texts{{"5", "1"}, {"N/A", "2"}, {"3", "7"}, {"5", ""}, {"5", "BREACH"}});
  ASSERT_EQ(g.points.size(), 3u);
  // Among equal X the later run comes first.
  EXPECT_EQ(g.points[0], (GraphPoint{5, 1, 2}));
  EXPECT_EQ(g.points[1], (GraphPoint{3, 7, 0}));
  EXPECT_EQ(g.points[2], (GraphPoint{5, 0, 1}));
  EXPECT_EQ(g.order, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(g.yMin, 0);
  EXPECT_EQ(g.yMax, 7);
}

TEST(SummaryGraph, EveryRunOfTheListIsPlotted) {
  Project p;
  p.summaryRunNames = {"A", "B", "A1_0\\a"};
  p.summaryRunCount = 3;
  p.summaryRows.resize(3);
  p.summaryRows[0].dam = {"A", "10", "100"};
  p.summaryRows[1].dam = {"B", "20", "N/A"};
  p.summaryRows[2].dam = {"A", "10", "100"};
  const GraphPoints g = LoadGraphPoints(p, 1, 2);  // lines 2 and 3
  ASSERT_EQ(g.points.size(), 2u);
  EXPECT_EQ(g.points[0].x, 10);
  EXPECT_EQ(g.points[1].y, 100);
}

TEST(SummaryGraph, DrawsFrameAxesPointsAndLine) {
  const GraphPoints g = GraphPointsOf(Texts{{"12", "0.7"}, {"3", "0.2"}, {"7", "0.45"}});
  RecordingCanvas canvas;
  DrawSummaryGraph(canvas, g, "Peak Inflow (cfs)", "Max Pool Elevation (ft)", false, {0x8FD5EE, 0x000000, 0xFFFFFF});
  EXPECT_EQ(canvas.ScaleLeft(), -10);
  EXPECT_EQ(canvas.ScaleTop(), -8);
  EXPECT_EQ(canvas.ScaleWidth(), 115);
  EXPECT_EQ(canvas.ScaleHeight(), 120);
  const auto texts = canvas.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "Peak Inflow (cfs)");
  EXPECT_EQ(texts[0].x1, 30);
  EXPECT_EQ(texts[0].y1, 106);
  EXPECT_EQ(texts[1].text, " 3");
  EXPECT_EQ(texts[1].x1, -2);
  EXPECT_EQ(texts[1].y1, 101);
  const auto yName = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text.startsWith("Max"); });
  ASSERT_NE(yName, texts.end());
  EXPECT_EQ(yName->x1, -8);
  EXPECT_EQ(yName->y1, -6);
  const auto top = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == " .8"; });
  ASSERT_NE(top, texts.end());  // the top tick
  // Ending left of the axis, centred on its tick.
  EXPECT_DOUBLE_EQ(top->x1 + canvas.TextWidth(top->text), -1);
  EXPECT_DOUBLE_EQ(top->y1 + canvas.TextHeight(top->text) / 2, 0);

  const auto circles = canvas.Circles();
  ASSERT_EQ(circles.size(), 3u);
  for (const auto& c : circles) {
    EXPECT_TRUE(c.filled);
    EXPECT_EQ(c.color, 0x8FD5EE);
    EXPECT_EQ(c.x2, 0.5);
  }
  // x 12 on an axis 3-12, y .7 on an axis .2-.8.
  EXPECT_NEAR(circles[0].x1, 100, 1e-9);
  EXPECT_NEAR(circles[0].y1, 100 - 100 * 0.5 / 0.6, 1e-9);
  // The line joins the points in ascending X, after the frame and ticks.
  const auto lines = canvas.Lines();
  ASSERT_GE(lines.size(), 2u);
  const auto& last = lines.back();
  const auto& before = lines[lines.size() - 2];
  EXPECT_NEAR(before.x1, 0, 1e-9);
  EXPECT_NEAR(before.x2, 100.0 * 4 / 9, 1e-9);
  EXPECT_NEAR(last.x2, 100, 1e-9);
  EXPECT_EQ(last.color, 0);
  EXPECT_EQ(lines[0].x1, 0);  // the frame first
  EXPECT_EQ(lines[0].x2, 100);
}

TEST(SummaryGraph, DegenerateAxes) {
  struct Case {
    Texts texts;
    std::vector<double> xs, ys;
    int lineSegments;
  };
  const Case cases[] = {
      // All X equal: the points at x = 50; the Y axis scales.
      {{{"5", "1"}, {"5", "3"}}, {50, 50}, {100, 0}, 1},
      // All Y equal.
      {{{"1", "4"}, {"3", "4"}}, {0, 100}, {50, 50}, 1},
      // One run: one circle at the middle, no line.
      {{{"2", "9"}}, {50}, {50}, 0},
      {{{"2", "9"}, {"2", "9"}}, {50}, {50}, 0},
  };
  for (const Case& c : cases) {
    RecordingCanvas scatter, line;
    const GraphPoints g = GraphPointsOf(c.texts);
    DrawSummaryGraph(scatter, g, "X", "Y", true, {});
    DrawSummaryGraph(line, g, "X", "Y", false, {});
    const auto circles = scatter.Circles();
    ASSERT_EQ(circles.size(), c.xs.size());
    for (std::size_t k = 0; k < circles.size(); ++k) {
      EXPECT_NEAR(circles[k].x1, c.xs[k], 1e-9);
      EXPECT_NEAR(circles[k].y1, c.ys[k], 1e-9);
    }
    EXPECT_EQ(line.Lines().size() - scatter.Lines().size(), static_cast<std::size_t>(c.lineSegments));
  }
  // The one tick of an axis of equal values sits in the middle.
  RecordingCanvas one;
  DrawSummaryGraph(one, GraphPointsOf(Texts{{"2", "9"}}), "X", "Y", true, {});
  const auto texts = one.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1].text, " 2");
  EXPECT_EQ(texts[1].x1, 48);
  EXPECT_EQ(texts[2].text, " 9");
  EXPECT_DOUBLE_EQ(texts[2].x1 + one.TextWidth(texts[2].text), -1);
  EXPECT_DOUBLE_EQ(texts[2].y1 + one.TextHeight(texts[2].text) / 2, 50);
}

}  // namespace
}  // namespace quelda
