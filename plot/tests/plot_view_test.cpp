// The linear plot view without a window: fitting, scaling, tic values and
// numbers, and what a draw puts on a recording canvas.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "common/gui/canvas.h"
#include "plot/plot_view.h"

namespace quelda {
namespace {

GraphStyle TestStyle() {
  GraphStyle s;
  s.colors[0] = 0xEEEEEE;
  s.colors[1] = 0x112233;
  for (int i = 1; i <= kLineTypeCount; ++i) s.lineWidths[i] = 1;
  return s;
}

PlotView ViewOf(std::vector<PlotPoint> points) {
  PlotView v;
  v.points = std::move(points);
  return v;
}

struct ScalingCase {
  const char* name;
  std::vector<PlotPoint> points;
  double xTic, yTic;
  DataWindow window;
};

TEST(PlotScaling, FittedWindowsSnapToRoundIntervals) {
  const std::vector<ScalingCase> cases = {
      {"hydrograph 0-48 h, 0-1234 cfs", {{0, 0}, {24, 1234}, {48, 10}}, 5, 200, {0, 50, 0, 1400}},
      // A negative y edge always gains one interval below it; x floors.
      {"y and x -3..7", {{-3, -3}, {7, 7}}, 2, 2, {-4, 8, -4, 8}},
      {"y and x -4..8", {{-4, -4}, {8, 8}}, 2, 2, {-4, 8, -6, 8}},
      {"range 100 and 1000", {{0, 0}, {100, 1000}}, 20, 100, {0, 100, 0, 1000}},
      {"single point", {{2, 5}}, 0.002, 0.002, {2, 2.002, 5, 5.002}},
      {"flat at 0", {{0, 0}, {10, 0}}, 2, 0.002, {0, 10, 0, 0.002}},
      // Far from zero the multiples of a tiny interval are large counts.
      {"flat at 100", {{0, 100}, {10, 100}}, 2, 0.002, {0, 10, 100, 100.002}},
      {"level crest at 1050 ft", {{0, 1050}, {400, 1050}}, 50, 0.002, {0, 400, 1050, 1050.002}},
  };
  for (const ScalingCase& c : cases) {
    PlotView v = ViewOf(c.points);
    ASSERT_TRUE(v.FindMinMax()) << c.name;
    double xt = 0, yt = 0;
    ASSERT_TRUE(v.Scaling(xt, yt)) << c.name;
    EXPECT_DOUBLE_EQ(xt, c.xTic) << c.name;
    EXPECT_DOUBLE_EQ(yt, c.yTic) << c.name;
    EXPECT_NEAR(v.window.xMin, c.window.xMin, 1e-9) << c.name;
    EXPECT_NEAR(v.window.xMax, c.window.xMax, 1e-9) << c.name;
    EXPECT_NEAR(v.window.yMin, c.window.yMin, 1e-9) << c.name;
    EXPECT_NEAR(v.window.yMax, c.window.yMax, 1e-9) << c.name;
    EXPECT_EQ(v.lastScaling().window, v.window) << c.name;
  }
}

TEST(PlotScaling, EqualRangesReuseTheLastScalingAndKeepThePannedEdges) {
  PlotView v = ViewOf({{0, 0}, {48, 1234}});
  v.FindMinMax();
  double xt = 0, yt = 0;
  ASSERT_TRUE(v.Scaling(xt, yt));
  // A pan by a whole number of units keeps both ranges exactly.
  v.window = {3, 53, 100, 1500};
  ASSERT_TRUE(v.Scaling(xt, yt));
  EXPECT_EQ(v.window, (DataWindow{3, 53, 100, 1500}));
  EXPECT_EQ(xt, 5);
  EXPECT_EQ(yt, 200);
  // A changed range is snapped again.
  v.window = {3, 40, 100, 1500};
  ASSERT_TRUE(v.Scaling(xt, yt));
  EXPECT_EQ(v.window.xMin, 0);
  EXPECT_EQ(v.window.xMax, 40);
}

TEST(PlotScaling, NonFiniteWindowFallsBackToTheLastScaling) {
  PlotView v = ViewOf({{0, 0}, {48, 1234}});
  v.FindMinMax();
  double xt = 0, yt = 0;
  ASSERT_TRUE(v.Scaling(xt, yt));
  const ScalingResult good = v.lastScaling();
  v.window = {0, 48, 0, std::numeric_limits<double>::infinity()};
  EXPECT_FALSE(v.Scaling(xt, yt));
  EXPECT_EQ(xt, good.xTicInterval);
  EXPECT_EQ(yt, good.yTicInterval);
  EXPECT_EQ(v.window, good.window);

  PlotView fresh;
  fresh.window = {0, 1, 0, std::nan("")};
  EXPECT_FALSE(fresh.Scaling(xt, yt));
  EXPECT_EQ(xt, 0);
  EXPECT_EQ(yt, 0);
}

TEST(PlotTics, ValuesAreCountedFromTheLowerEdgeAndNumbersRounded) {
  // Repeated addition of 0.2 from 10 drifts below 10.2, 10.4, ...; counted
  // values rounded to two decimals read exactly.
  std::vector<QString> texts;
  for (double v : TicValues(10, 11, 0.2)) texts.push_back(TicText(v));
  EXPECT_EQ(texts, (std::vector<QString>{"10", "10.2", "10.4", "10.6", "10.8", "11"}));
  EXPECT_EQ(TicValues(0, 50, 5).size(), 11u);
  // The last tic is kept when the span is a whole count within rounding.
  EXPECT_EQ(TicValues(0.1, 0.7, 0.2).size(), 4u);
  EXPECT_EQ(TicValues(0, 0.002, 0.002).size(), 2u);
  EXPECT_TRUE(TicValues(0, 1, 0).empty());

  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{-0.001, "0"},
                                         {-0.004, "0"},
                                         {0.005, "0.01"},
                                         {-0.005, "-0.01"},
                                         {2.002, "2"},
                                         {1400, "1400"},
                                         {1e-3, "0"},
                                         {-4, "-4"},
                                         {1050.002, "1050"}})
    EXPECT_EQ(TicText(c.value), c.text) << c.value;
  EXPECT_EQ(TruncatedText(12.5), "12.5");
  EXPECT_EQ(TruncatedText(340.259), "340.25");
  EXPECT_EQ(TruncatedText(-0.004), "0");
}

std::vector<RecordingCanvas::Call> TextsAt(const RecordingCanvas& c, const QString& text) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& t : c.Texts())
    if (t.text == text) out.push_back(t);
  return out;
}

PlotView HydrographView() {
  PlotView v = ViewOf({{0, 0}, {12, 600}, {24, 1234}, {48, 10}});
  v.graphTitle = "Inflow Hydrograph";
  v.xAxisTitle = "Time (hrs)";
  v.yAxisTitle = "Discharge (cfs)";
  return v;
}

TEST(PlotDraw, FrameTicsNumbersAndCaptionsWhereTheyBelong) {
  PlotView v = HydrographView();
  RecordingCanvas c;
  const GraphStyle style = TestStyle();
  EXPECT_TRUE(v.DrawGenericGraph(c, style).empty());
  ASSERT_FALSE(c.calls.empty());
  EXPECT_EQ(c.calls.front().kind, RecordingCanvas::Kind::Clear);
  EXPECT_EQ(c.calls.front().color, style.colors[0]);

  // Frame of the plot rectangle 0-50 x 0-1400, first four lines.
  const auto lines = c.Lines();
  ASSERT_GE(lines.size(), 4u);
  auto same = [](const RecordingCanvas::Call& l, double x1, double y1, double x2, double y2) {
    return l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2;
  };
  EXPECT_TRUE(same(lines[0], 0, 0, 0, 1400));
  EXPECT_TRUE(same(lines[1], 0, 1400, 50, 1400));
  EXPECT_TRUE(same(lines[2], 0, 0, 50, 0));
  EXPECT_TRUE(same(lines[3], 50, 0, 50, 1400));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].color, style.colors[1]);

  // y tic 400 sits at canvas ordinate 1000 (mirrored), across the left edge.
  bool found = false;
  for (const auto& l : lines) found |= same(l, -0.5, 1000, 0.5, 1000);
  EXPECT_TRUE(found);
  auto y400 = TextsAt(c, "400");
  ASSERT_EQ(y400.size(), 1u);
  // Its number ends a fiftieth of the range left of the frame, centred
  // down on the tic (three characters of width 1, a line of height 1).
  EXPECT_DOUBLE_EQ(y400[0].x1, -50.0 / 50 - 3);
  EXPECT_DOUBLE_EQ(y400[0].y1, 1000 - 0.5);
  // x tic 45: its number below the frame, centred across on the tic.
  auto x45 = TextsAt(c, "45");
  ASSERT_EQ(x45.size(), 1u);
  EXPECT_DOUBLE_EQ(x45[0].x1, 45 - 1.0);
  EXPECT_DOUBLE_EQ(x45[0].y1, 1400 + 1400.0 / 50);
  EXPECT_EQ(TextsAt(c, "1400").size(), 1u);
  EXPECT_EQ(TextsAt(c, "50").size(), 1u);

  // The title: 12 point bold, centred with its bottom at 6.5 %.
  auto title = TextsAt(c, "Inflow Hydrograph");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_DOUBLE_EQ(title[0].x1, (100 - 17) / 2.0);
  EXPECT_DOUBLE_EQ(title[0].y1, 5.5);
  EXPECT_EQ(title[0].fontSize, 12);
  EXPECT_TRUE(title[0].bold);

  // The y caption: "Discharge" downward at left 3, then "(cfs)".
  const QString name = "Discharge";
  for (int k = 0; k < name.size(); ++k) {
    bool at = false;
    for (const auto& t : c.Texts())
      at |= t.text == name.mid(k, 1) && t.x1 == 3 && std::abs(t.y1 - (26.5 + 3.5 * k)) < 1e-9;
    EXPECT_TRUE(at) << k;
  }
  auto unit = TextsAt(c, "(cfs)");
  ASSERT_EQ(unit.size(), 1u);
  EXPECT_NEAR(unit[0].x1, 2.4, 1e-12);
  EXPECT_NEAR(unit[0].y1, 60.45, 1e-12);
  auto xCaption = TextsAt(c, "Time (hrs)");
  ASSERT_EQ(xCaption.size(), 1u);
  EXPECT_DOUBLE_EQ(xCaption[0].x1, (100 - 10) / 2.0 + 1);
  EXPECT_DOUBLE_EQ(xCaption[0].y1, 87.5);
  EXPECT_EQ(xCaption[0].fontSize, 6);

  // The mapping stays the data mapping for the mouse tools.
  EXPECT_DOUBLE_EQ(c.ScaleLeft(), -1.2 * 50 / 5);
  EXPECT_DOUBLE_EQ(c.ScaleTop(), -1400 / 9.5);
  EXPECT_DOUBLE_EQ(c.ScaleLeft() + c.ScaleWidth(), 55);
  EXPECT_DOUBLE_EQ(c.ScaleTop() + c.ScaleHeight(), 1400 + 1.2 * 1400 / 5);
}

TEST(PlotDraw, TicNumbersAtTheInitialSizeFirstThenSixPoint) {
  PlotView v = HydrographView();
  RecordingCanvas c;
  c.SetFontSize(8.25);
  v.DrawGenericGraph(c, TestStyle());
  auto first = TextsAt(c, "1400");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].fontSize, 8);  // the title restores the size rounded
  EXPECT_FALSE(first[0].bold);
  c.calls.clear();
  v.DrawGenericGraph(c, TestStyle());
  auto second = TextsAt(c, "1400");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].fontSize, 6);
}

TEST(PlotDraw, NoPointsDrawNothingAndSayNothing) {
  PlotView v;
  RecordingCanvas c;
  EXPECT_TRUE(v.DrawGenericGraph(c, TestStyle()).empty());
  EXPECT_TRUE(c.calls.empty());
}

TEST(PlotDraw, SeriesIsClippedToTheWindowAtMirroredOrdinates) {
  PlotView v = ViewOf({{1, 1}, {9, 9}});
  v.graphTitle = "t";
  RecordingCanvas c;
  v.DrawGenericGraph(c, TestStyle());
  auto has = [&](double x1, double y1, double x2, double y2) {
    for (const auto& l : c.Lines())
      if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return true;
    return false;
  };
  // Window 1-9 x 1-9: the series runs from canvas (1, 9) up to (9, 1).
  EXPECT_TRUE(has(1, 9, 9, 1));

  // Zoomed in to 1-5 x 1-5: the line is cut at the top-right corner.
  v.window = {1, 5, 1, 5};
  c.calls.clear();
  v.DrawGenericGraph(c, TestStyle());
  EXPECT_TRUE(has(1, 5, 5, 1));
  EXPECT_FALSE(has(1, 5, 9, -3));
}

TEST(PlotDraw, FailedFirstScalingWarnsAndDrawsNothingMore) {
  PlotView v = ViewOf({{0, 0}, {10, std::numeric_limits<double>::infinity()}});
  RecordingCanvas c;
  const auto notices = v.DrawGenericGraph(c, TestStyle());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], (PlotNotice{"Warning", "Scaling error, unable to draw graph."}));
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0].kind, RecordingCanvas::Kind::Clear);
}

// A window of its own: wider right and bottom margins, a mark drawn over
// the series, silent scaling failures.
class MarkedView : public PlotView {
 protected:
  void DrawExtras(Canvas& canvas, const GraphStyle&) const override {
    canvas.SetForeColor(0xFF);
    canvas.Line(window.xMin, window.yMin, window.xMax, window.yMax);
  }
};

TEST(PlotDraw, WindowsSetMarginsDrawExtrasAndSilenceScalingFailures) {
  MarkedView v;
  v.points = {{0, 0}, {48, 1234}};
  v.margins.right = 0.2;
  v.margins.bottom = 1.0 / 3;
  RecordingCanvas c;
  EXPECT_TRUE(v.DrawGenericGraph(c, TestStyle()).empty());
  EXPECT_DOUBLE_EQ(c.ScaleLeft() + c.ScaleWidth(), 50 + 0.2 * 50);
  EXPECT_DOUBLE_EQ(c.ScaleTop() + c.ScaleHeight(), 1400 + 1400.0 / 3);
  ASSERT_FALSE(c.calls.empty());
  const auto& last = c.calls.back();
  EXPECT_EQ(last.color, 0xFF);  // after the series
  EXPECT_EQ(last.x2, 50);

  MarkedView silent;
  silent.warnOnScalingFailure = false;
  silent.points = {{0, 0}, {1, std::numeric_limits<double>::infinity()}};
  EXPECT_TRUE(silent.DrawGenericGraph(c, TestStyle()).empty());
}

TEST(PlotDraw, NumbersIgnoreADecimalCommaLocale) {
  PlotView a = ViewOf({{10, 0.5}, {11, 2.5}});
  // Text small enough for every number of the frame to be printed.
  RecordingCanvas plain;
  plain.charWidth = plain.lineHeight = 0.01;
  a.DrawGenericGraph(plain, TestStyle());

  const QLocale before;
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where the machine has it
  PlotView b = ViewOf({{10, 0.5}, {11, 2.5}});
  RecordingCanvas comma;
  comma.charWidth = comma.lineHeight = 0.01;
  b.DrawGenericGraph(comma, TestStyle());
  QLocale::setDefault(before);
  std::setlocale(LC_ALL, cBefore.c_str());

  std::vector<QString> t1, t2;
  for (const auto& t : plain.Texts()) t1.push_back(t.text);
  for (const auto& t : comma.Texts()) t2.push_back(t.text);
  EXPECT_EQ(t1, t2);
  EXPECT_NE(std::find(t1.begin(), t1.end(), "10.2"), t1.end());
}

}  // namespace
}  // namespace quelda
