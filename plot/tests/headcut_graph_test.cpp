// The logarithmic view and the headcut equation graphs without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "common/gui/canvas.h"
#include "plot/headcut_graph.h"
#include "project/project.h"

namespace quelda {
namespace {

// Colour i has the value i, so the colour of a recorded line names the table entry that drew it.
// Only line type 5 is 2 wide and only type 6 is dashed, which helps to tell the Brix and Orlec
// curves from other lines.
GraphStyle TestStyle() {
  GraphStyle s;
  for (int i = 0; i < kGraphColorCount; ++i) s.colors[i] = i;
  for (int i = 1; i <= kLineTypeCount; ++i) {
    s.lineWidths[i] = i == 5 ? 2 : 1;
    s.lineStyles[i] = i == 6 ? 1 : 0;
  }
  return s;
}

std::vector<QString> TextsIn(const RecordingCanvas& c) {
  std::vector<QString> out;
  for (const auto& t : c.Texts()) out.push_back(t.text);
  return out;
}

bool Has(const std::vector<QString>& texts, const QString& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

HeadcutInputs Brix() {
  HeadcutInputs in;
  in.modelOption = 1;
  return in;
}

TEST(HeadcutCurves, BrixThresholdAndRateAtKnownPoints) {
  // After the inputs come the first exponent of Kh, the exponent step and the number of samples:
  // exponent 0 with one sample is Kh = 1, and -2 + 100 * 0.06 gives the 4 below.
  EXPECT_NEAR(ComputeThresholdCurves(Brix(), 0, 0.06, 1).method[0], 94.47866, 1e-4);
  // Kh 10^4 is the last sample of the default window.
  const HeadcutCurves t = ComputeThresholdCurves(Brix(), -2, 0.06, 101);
  ASSERT_EQ(t.method.size(), 101u);
  EXPECT_TRUE(t.orlec.empty());
  EXPECT_NEAR(t.kh[0], 0.01, 1e-15);
  EXPECT_NEAR(t.method[100], 14994.82, 1e-2);
  EXPECT_LT(t.method[0], 1e-130);  // 10^-138 near the pole
  EXPECT_DOUBLE_EQ(t.largest, t.method[100]);

  const HeadcutCurves r = ComputeRateCurves(Brix(), -2, 0.06, 101);
  // The rate falls with Kh: 3.04 - 0.79 ln 0.01 is 6.678 at the left end, the largest value, and
  // the formula's -4.24 at Kh 10^4 is held at 0.75.
  EXPECT_NEAR(r.method[0], 3.04 - 0.79 * std::log(0.01), 1e-12);
  EXPECT_EQ(r.method[100], 0.75);
  EXPECT_NEAR(r.largest, 6.678, 1e-3);
}

TEST(HeadcutCurves, OrlecRateSemiLogIsHeldAtItsLowerLimit) {
  HeadcutInputs in;
  in.modelOption = 2;
  in.a2 = -1;
  in.b2 = 5;
  in.c2 = 0.5;
  in.semiLog = true;
  const HeadcutCurves r = ComputeRateCurves(in, -2, 0.06, 101);
  ASSERT_EQ(r.orlec.size(), 101u);
  const double flatFrom = std::exp(4.5);  // 5 - ln Kh = 0.5
  for (std::size_t i = 0; i < r.kh.size(); ++i) {
    if (r.kh[i] >= flatFrom)
      EXPECT_EQ(r.orlec[i], 0.5) << r.kh[i];
    else
      EXPECT_NEAR(r.orlec[i], 5 - std::log(r.kh[i]), 1e-12) << r.kh[i];
  }
  // Log-log with no lower limit given: negative values are drawn as 0.
  in.semiLog = false;
  in.a2 = -2;
  in.b2 = 0.5;
  in.c2 = 0;
  const HeadcutCurves l = ComputeRateCurves(in, -2, 0.06, 101);
  for (double v : l.orlec) EXPECT_EQ(v, 0);
}

TEST(HeadcutCurves, BrixPoleOverflowsLeftOfIt) {
  // The pole lies at Kh = 1/101, 10^-2.00432.
  EXPECT_NO_THROW(ComputeThresholdCurves(Brix(), -2.004, 1e-6, 101));
  // The 101 samples span 0.0001 in the exponent, so this window ends at -2.0044, wholly left of
  // the pole. The repeat below only reads the message; this check is the one that fails if nothing
  // is thrown.
  EXPECT_THROW(ComputeThresholdCurves(Brix(), -2.0045, 1e-6, 101), DrawError);
  try {
    ComputeThresholdCurves(Brix(), -2.0045, 1e-6, 101);
  } catch (const DrawError& e) {
    EXPECT_STREQ(e.what(), "Overflow");
  }
}

TEST(HeadcutViewRules, OnlyTheOrlecMethodDisablesAView) {
  struct Case {
    int option, curveSet;
    LogGraph first;
    bool threshold, rate;
  };
  // Model option, curve set, graph shown first, threshold enabled, rate enabled. With option 2,
  // curve set 1 or 2 leaves a single view, while 3 and -1 leave both; option 1 keeps both even for
  // sets 1 and 2.
  for (const Case& c : std::vector<Case>{{2, 1, LogGraph::Threshold, true, false},
                                         {2, 2, LogGraph::Rate, false, true},
                                         {2, 3, LogGraph::Threshold, true, true},
                                         {2, -1, LogGraph::Threshold, true, true},
                                         {1, 1, LogGraph::Threshold, true, true},
                                         {1, 2, LogGraph::Threshold, true, true}}) {
    const ViewRules r = ViewRulesAtLoad(c.option, c.curveSet);
    EXPECT_EQ(r.first, c.first) << c.option << "/" << c.curveSet;
    EXPECT_EQ(r.thresholdEnabled, c.threshold) << c.option << "/" << c.curveSet;
    EXPECT_EQ(r.rateEnabled, c.rate) << c.option << "/" << c.curveSet;
  }
}

TEST(HeadcutGraphDraw, BrixThresholdGraphAxesNumbersAndLegend) {
  HeadcutGraph g([] { return Brix(); });
  RecordingCanvas c;
  EXPECT_TRUE(g.ShowGraph(LogGraph::Threshold, c, TestStyle()).empty());
  const auto texts = TextsIn(c);
  // x numbers: exponents -2 to 4 with one decimal.
  for (const char* x : {"10^-2.0", "10^-1.4", "10^-0.8", "10^1.0", "10^3.4", "10^4.0"})
    EXPECT_TRUE(Has(texts, x)) << x;
  // 14994.82 is 10^4.18: y step 0.4, numbers 10^0.4 ... 10^4.0.
  EXPECT_DOUBLE_EQ(g.view().thresholdYStep, 0.4);
  for (const char* y : {"10^0.4", "10^0.8", "10^2.0", "10^4.0"}) EXPECT_TRUE(Has(texts, y)) << y;
  EXPECT_FALSE(Has(texts, "10^0.0"));  // the bottom edge has no number
  EXPECT_TRUE(Has(texts, "Threshold Graph"));
  EXPECT_TRUE(Has(texts, "Brix"));
  EXPECT_FALSE(Has(texts, "Orlec"));
  EXPECT_TRUE(Has(texts, "[ft^3/s]"));
  EXPECT_TRUE(Has(texts, "Kh (Erodibility Index)"));

  for (const auto& t : c.Texts()) {
    // Both axes carry a 10^4.0, and x1 = 12 picks the one on the y axis. It is the tenth number,
    // ten steps of 75 units up.
    if (t.text == "10^4.0" && t.x1 == 12) {
      EXPECT_EQ(t.y1, 880 - 750);
      EXPECT_FALSE(t.bold);
    }
    if (t.text == "Threshold Graph") {
      EXPECT_EQ(t.fontSize, 8);
      EXPECT_TRUE(t.bold);
    }
    if (t.text == "T") {
      EXPECT_TRUE(t.bold);  // the caption's letters stay bold
    }
    if (t.text == "[ft^3/s]") {
      EXPECT_FALSE(t.bold);
    }
  }
  // The curve is drawn in line type 5 and stays inside the plot rectangle.
  int curveLines = 0;
  for (const auto& l : c.Lines()) {
    // Colour 5 at width 2 is the curve; lines starting outside the plot's x range are left out.
    // Its exponents run from about -138 to 4.18 while the window shows 0 to 4, so the y bounds
    // hold only through clipping.
    if (l.color != 5 || l.width != 2 || l.x1 < 100 || l.x1 > 850) continue;
    ++curveLines;
    EXPECT_GE(l.y1, 100);
    EXPECT_LE(l.y1, 850);
  }
  EXPECT_GT(curveLines, 50);
}

TEST(HeadcutGraphDraw, ThresholdStepRoundsHalfExponentsToEven) {
  // A largest value whose base-10 logarithm is exactly the exponent.
  auto exactly = [](double exponent) {
    // pow can be off in the last digits, and a tie at .5 tests the rounding rule only when the
    // logarithm is exact. So v moves to neighbouring doubles, at most eight times, until Log10
    // gives the exponent itself.
    double v = std::pow(10.0, exponent);
    for (int k = 0; k < 8 && Log10(v) != exponent; ++k)
      v = std::nextafter(v, Log10(v) < exponent ? 1e300 : 0.0);
    EXPECT_EQ(Log10(v), exponent);
    return v;
  };
  // The step is the rounded exponent over 10: 4.5 and 3.5 both go to the even 4, hence 0.4, and
  // 2.6 goes to 3. Zero has no logarithm and throws.
  EXPECT_DOUBLE_EQ(ThresholdYStepFor(exactly(4.5)), 0.4);
  EXPECT_DOUBLE_EQ(ThresholdYStepFor(exactly(3.5)), 0.4);
  EXPECT_DOUBLE_EQ(ThresholdYStepFor(14994.82), 0.4);
  EXPECT_DOUBLE_EQ(ThresholdYStepFor(exactly(2.6)), 0.3);
  EXPECT_THROW(ThresholdYStepFor(0), DrawError);

  // An Orlec curve above the Brix curve sets the step and the plural title.
  HeadcutInputs in;
  in.modelOption = 2;
  in.a1 = exactly(4.5);  // b1 = 0: flat
  HeadcutGraph g([in] { return in; });
  RecordingCanvas c;
  g.ShowGraph(LogGraph::Threshold, c, TestStyle());
  EXPECT_DOUBLE_EQ(g.view().thresholdYStep, 0.4);
  EXPECT_TRUE(Has(TextsIn(c), "Threshold Graphs"));
  EXPECT_TRUE(Has(TextsIn(c), "Orlec"));
}

TEST(HeadcutGraphDraw, RateGraphNumbersFromTheLargestValue) {
  HeadcutGraph g([] { return Brix(); });
  RecordingCanvas c;
  g.ShowGraph(LogGraph::Rate, c, TestStyle());
  const auto texts = TextsIn(c);
  // A tenth of 6.678 per step prints as 0.7, then 1.3, and 6.7 at the top.
  for (const char* y : {"0.7", "1.3", "6.7"}) EXPECT_TRUE(Has(texts, y)) << y;
  EXPECT_TRUE(Has(texts, "Rate Graph"));
  EXPECT_TRUE(Has(texts, "[(ft/h)/(ft^3/s)^1/3 ]"));
}

TEST(HeadcutGraphDraw, OrlecThresholdOfANonPositiveCoefficientKeepsBrix) {
  HeadcutInputs in;
  in.modelOption = 2;
  in.a1 = 0;
  in.b1 = 0.5;
  HeadcutGraph g([in] { return in; });
  RecordingCanvas c;
  // The failing Orlec curve comes back as a notice instead of an exception, and the Brix curve is
  // drawn all the same.
  const auto notices = g.ShowGraph(LogGraph::Threshold, c, TestStyle());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Error Message");
  EXPECT_EQ(notices[0].text, "Draw Graph Error: Invalid procedure call or argument");
  int brix = 0, orlec = 0;
  for (const auto& l : c.Lines()) {
    if (l.x1 < 100 || l.x1 > 850 || l.y1 < 100 || l.y1 > 850) continue;
    brix += l.color == 5 && l.width == 2;
    orlec += l.color == 6 && l.x1 != 860;
  }
  EXPECT_GT(brix, 50);
  EXPECT_EQ(orlec, 0);
}

TEST(HeadcutGraphDraw, OrlecRateCurveIsSolidAndThreeUnitsLow) {
  HeadcutInputs in;
  in.modelOption = 2;
  in.a2 = 0;
  in.b2 = 0;
  in.c2 = 3;  // flat at 3
  in.semiLog = true;
  HeadcutGraph g([in] { return in; });
  RecordingCanvas c;
  EXPECT_TRUE(g.ShowGraph(LogGraph::Rate, c, TestStyle()).empty());
  // The value 3 in plot units: 75 units to a number step, counted from the bottom at 100. With a
  // step of 0.6678, u is about 436.9, and the curve, 3 lower, lies at canvas y 950 - 433.9 =
  // 516.1.
  const double u = 100 + 75 * 3 / g.view().rateYStep;
  int found = 0;
  for (const auto& l : c.Lines())
    if (l.color == 6 && l.x1 >= 100 && l.x1 < 850) {
      // Line type 6 is dashed in TestStyle, so a solid line shows that the curve does not take the
      // type's style.
      EXPECT_EQ(l.style, 0);
      EXPECT_NEAR(l.y1, 950 - (u - 3), 1e-3);
      ++found;
    }
  EXPECT_GT(found, 50);
}

TEST(LogViewTools, ZoomOutIsLimitedAndDragStopsAtTheLeftEdge) {
  HeadcutGraph g([] { return Brix(); });
  RecordingCanvas c;
  const GraphStyle style = TestStyle();
  g.ShowGraph(LogGraph::Threshold, c, style);
  g.ChooseTool(PlotTool::ZoomOut);
  g.Press(1, 400, 400);
  g.Release(400, 400, c, style);
  // 0.12 a sample would pass ten decades: 0.1, Kh 10^-2 to 10^8.
  EXPECT_DOUBLE_EQ(g.view().thresholdXStep, 0.1);
  EXPECT_DOUBLE_EQ(g.view().xMin, -2);
  EXPECT_TRUE(Has(TextsIn(c), "10^8.0"));
  EXPECT_TRUE(Has(TextsIn(c), "Threshold Graphs"));
  g.Press(1, 400, 400);
  g.Release(400, 400, c, style);
  EXPECT_DOUBLE_EQ(g.view().thresholdXStep, 0.1);
  EXPECT_DOUBLE_EQ(g.view().xMin, -2);
  // yMin halves, and below 1 becomes 0.
  g.view().yMin = 1.6;
  g.Press(1, 400, 400);
  g.Release(400, 400, c, style);
  EXPECT_EQ(g.view().yMin, 0);

  // Dragging right from the default window stops at 10^-2; left does not.
  g.ShowGraph(LogGraph::Threshold, c, style);
  g.ChooseTool(PlotTool::Drag);
  // A sample is 7.5 units wide (750 over 100), so 150 units are 20 samples or 1.2 decades. To the
  // right that would give -3.2, held at -2; back to the left it gives -0.8.
  g.Press(1, 300, 500);
  g.Release(450, 500, c, style);
  EXPECT_EQ(g.view().xMin, -2);
  g.Press(1, 450, 500);
  g.Release(300, 500, c, style);
  EXPECT_NEAR(g.view().xMin, -2 + 20 * 0.06, 1e-12);
  // Dragging down raises the bottom ordinate.
  g.Press(1, 300, 400);
  g.Release(300, 475, c, style);
  EXPECT_NEAR(g.view().yMin, 0.4, 1e-12);
}

TEST(LogViewTools, ZoomBandSetsTheWindowWithoutTheDragLimit) {
  HeadcutGraph g([] { return Brix(); });
  RecordingCanvas c;
  const GraphStyle style = TestStyle();
  g.ShowGraph(LogGraph::Threshold, c, style);
  g.ChooseTool(PlotTool::ZoomIn);
  // A click without a band: nothing changes, nothing is drawn.
  g.Press(1, 400, 400);
  c.calls.clear();
  EXPECT_TRUE(g.Release(400, 400, c, style).empty());
  EXPECT_TRUE(c.calls.empty());
  EXPECT_EQ(g.view().xMin, -2);
  // A band from x 25 (left of the plot) to 475, y 475 to 700.
  g.Press(1, 475, 700);
  g.Move(25, 475);
  g.Release(25, 475, c, style);
  EXPECT_NEAR(g.view().xMin, -2 - 10 * 0.06, 1e-12);
  EXPECT_NEAR(g.view().thresholdXStep, 60 * 0.06 / 100, 1e-12);
  EXPECT_NEAR(g.view().yMin, 2 * 0.4, 1e-12);
  EXPECT_NEAR(g.view().thresholdYStep, 3 * 0.4 / 10, 1e-12);
  EXPECT_EQ(g.view().tools.zoomMode, -1);
}

TEST(LogViewTools, PointerReadOutInExponents) {
  HeadcutGraph g([] { return Brix(); });
  RecordingCanvas c;
  g.ShowGraph(LogGraph::Threshold, c, TestStyle());
  g.ChooseTool(PlotTool::Pointer);
  // (100, 850) is the lower left corner of the plot, the start of both axes. The rate axis is
  // linear, so its read-out below is a plain 0.00 instead of a power of ten.
  auto r = g.Press(1, 100, 850);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "(10^-2.00 , 10^0.00)");
  EXPECT_FALSE(g.Press(2, 100, 850).has_value());
  g.ShowGraph(LogGraph::Rate, c, TestStyle());
  EXPECT_EQ(g.Press(1, 100, 850)->text, "(10^-2.00 , 0.00)");
}

TEST(HeadcutGraphDraw, InputsAreReadAtEveryRedraw) {
  Project p;
  p.headcutModelOption = 2;
  p.headcutA2 = -1;
  p.headcutB2 = 5;
  p.headcutC2 = 0.5;
  p.inputs.SelectOption("frmHeadcut.optSemiLog");
  // The function holds p by reference, so an option changed after construction reaches the graph
  // at the next redraw; p is declared first and so outlives g.
  HeadcutGraph g([&p] { return HeadcutInputsOf(p); });
  RecordingCanvas c;
  g.ShowGraph(LogGraph::Rate, c, TestStyle());
  EXPECT_NEAR(g.curves(LogGraph::Rate).orlec[0], 5 - std::log(0.01), 1e-12);
  p.inputs.SelectOption("frmHeadcut.optLogLog");
  g.Redraw(c, TestStyle());
  EXPECT_EQ(g.curves(LogGraph::Rate).orlec[0], 0.5);  // -1 x Kh^5 is below the limit
}

}  // namespace
}  // namespace quelda
