/*
 * Checks that a line clipped to a rectangular frame, with its optional fill and label, gives the
 * expected drawing calls. Draw runs the clipper on a RecordingCanvas, LinesOf reduces the recorded
 * lines to plain end points, and ExpectSegs compares them within a tolerance. One table of
 * hand-worked cases feeds the forward, reversed and in-frame tests, so a changed row affects all
 * three. Inputs have y pointing up, while recorded calls have y pointing down from the frame's top
 * edge. The last test paints real pixels instead, through a PainterCanvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/gui/canvas.h"
#include "common/gui/clipped_line.h"
#include "common/gui/graph_styles.h"
#include "common/gui/tests/qt_app.h"

namespace quelda {
namespace {

// The frame of every case: 0 <= x <= 10, 0 <= y <= 10; picture y = 10 - y.
constexpr double kMin = 0, kMax = 10;

// End points of one line. As an input its y points up; as a recorded or expected result its y
// points down.
struct Seg {
  double x1, y1, x2, y2;
};

std::vector<Seg> LinesOf(const RecordingCanvas& c) {
  std::vector<Seg> out;
  for (const auto& l : c.Lines()) out.push_back({l.x1, l.y1, l.x2, l.y2});
  return out;
}

// The canvas scale gets the frame's own origin and size, so recorded coordinates compare directly
// with the table's.
RecordingCanvas Draw(Seg s, bool filled = false, bool topped = false) {
  RecordingCanvas c;
  c.SetScale(kMin, kMin, kMax - kMin, kMax - kMin);
  DrawClippedLineTopped(s.x1, s.y1, s.x2, s.y2, kMin, kMin, kMax, kMax, c, filled, topped);
  return c;
}

// The size check leaves this helper on a mismatch, so the loop never reads past the shorter list.
// It does not stop the calling test, which goes on with its next case.
void ExpectSegs(const std::vector<Seg>& got, const std::vector<Seg>& want, const std::string& name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-5) << name << " line " << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-5) << name << " line " << i;
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-5) << name << " line " << i;
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-5) << name << " line " << i;
  }
}

struct Case {
  const char* name;
  Seg input;
  std::vector<Seg> lines;  // in picture coordinates: segment, then tail
};

// One case per row of the clipping table, end points computed by hand.
const std::vector<Case>& Cases() {
  // Case 10 worked through: from (4, -2) to (8, 14) the slope is 4, so the line meets y = 0 at x =
  // 4 + 2/4 = 4.5 and y = 10 at x = 4 + 12/4 = 7. In the picture that is (4.5, 10) to (7, 0). The
  // part above the frame is flattened into a tail along the top edge from 7 to 8, whereas parts
  // left of, right of or below the frame are dropped without a tail.
  static const std::vector<Case> cases = {
      {"1 left and right", {-2, 2, 12, 9}, {{0, 7, 10, 2}}},
      {"2 left and bottom", {-2, 5, 4, -1}, {{0, 7, 3, 10}}},
      {"3 bottom and right", {6, -2, 12, 4}, {{8, 10, 10, 8}}},
      {"4 left, no top", {-2, 4, 4, 6}, {{0, 10 - 14.0 / 3, 4, 4}}},
      {"5 right, no top", {6, 4, 14, 8}, {{6, 6, 10, 4}}},
      {"6 bottom, falling out", {2, 4, 6, -4}, {{2, 6, 4, 10}}},
      {"7 bottom, rising in", {2, -4, 6, 4}, {{4, 10, 6, 6}}},
      {"8 left and top", {-2, 6, 6, 14}, {{0, 2, 2, 0}, {2, 0, 6, 0}}},
      {"9 right and top", {4, 14, 12, 6}, {{4, 0, 8, 0}, {8, 0, 10, 2}}},
      {"10 bottom and top, rising", {4, -2, 8, 14}, {{4.5, 10, 7, 0}, {7, 0, 8, 0}}},
      {"11 bottom and top, falling", {2, 14, 6, -2}, {{2, 0, 3, 0}, {3, 0, 5.5, 10}}},
      {"12 top only, rising", {2, 5, 6, 13}, {{2, 5, 4.5, 0}, {4.5, 0, 6, 0}}},
      {"13 top only, falling", {2, 13, 6, 5}, {{2, 0, 3.5, 0}, {3.5, 0, 6, 5}}},
      {"14 inside", {2, 3, 5, 7}, {{2, 7, 5, 3}}},
      {"15 wholly above", {2, 12, 6, 15}, {{2, 0, 6, 0}}},
      {"15 above, wider than the frame", {-4, 11, 14, 12}, {{0, 0, 10, 0}}},
      {"16 left of the frame", {-5, 3, -1, 4}, {}},
      {"16 right of the frame", {11, 3, 15, 4}, {}},
      {"16 below the frame", {2, -3, 8, -1}, {}},
      {"on the top edge, from inside past the right edge", {5, 10, 12, 10}, {}},
      {"on the top edge, coming in from the left", {-3, 10, 5, 10}, {{0, 0, 5, 0}}},
      {"on the bottom edge, coming in from the left", {-3, 0, 5, 0}, {}},
      {"on the top edge within the frame", {2, 10, 6, 10}, {{2, 0, 6, 0}}},
  };
  return cases;
}

TEST(GuiClippedLine, EveryRowOfTheTable) {
  quelda::test::App();
  for (const Case& c : Cases()) ExpectSegs(LinesOf(Draw(c.input)), c.lines, c.name);
}

TEST(GuiClippedLine, ReversedInputDrawsTheSame) {
  for (const Case& c : Cases()) {
    // The expected list stays as it is, so the output runs from left to right whichever end is
    // given first.
    const Seg r{c.input.x2, c.input.y2, c.input.x1, c.input.y1};
    ExpectSegs(LinesOf(Draw(r)), c.lines, std::string("reversed ") + c.name);
    // The table holds no fill corners, so the forward drawing with fill serves as the reference
    // here.
    ExpectSegs(LinesOf(Draw(r, true)), LinesOf(Draw(c.input, true)), std::string("filled ") + c.name);
  }
}

TEST(GuiClippedLine, EveryDrawnPointLiesInTheFrame) {
  for (const Case& c : Cases()) {
    for (bool filled : {false, true}) {
      const RecordingCanvas canvas = Draw(c.input, filled);
      for (const auto& call : canvas.calls) {
        // One pair of limits serves x and y alike: the frame is square, and turning y over maps
        // 0..10 onto itself.
        for (double v : {call.x1, call.y1, call.x2, call.y2}) {
          EXPECT_GE(v, kMin - 1e-9) << c.name;
          EXPECT_LE(v, kMax + 1e-9) << c.name;
        }
      }
    }
  }
}

// Topped drops an unfilled segment that lies on the top edge or is flattened onto it. A segment
// with a part below that edge is still drawn, and with a fill the same inputs draw in both cases.
TEST(GuiClippedLine, ToppedLeavesOutSegmentsAlongTheTopEdge) {
  struct T {
    const char* name;
    Seg s;
    bool drawnTopped;
  };
  const T cases[] = {
      {"wholly above", {2, 12, 6, 15}, false},
      {"on the top edge", {2, 10, 6, 10}, false},
      {"inside", {2, 3, 5, 7}, true},
      {"crossing the top", {2, 5, 6, 13}, true},
  };
  for (const T& t : cases) {
    EXPECT_EQ(!Draw(t.s, false, true).calls.empty(), t.drawnTopped) << t.name;
    EXPECT_FALSE(Draw(t.s, true, true).calls.empty()) << t.name << " filled";
  }
}

TEST(GuiClippedLine, NearVerticalSegmentUsesTheSmallestRun) {
  // Rising out through the top: meets the top edge at most 0.0001 left of x2.
  const auto lines = LinesOf(Draw({5, 5, 5, 20}));
  // The segment and its tail along the top edge; the check also guards the reads of lines[0].
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].x1, 5, 1e-6);
  EXPECT_NEAR(lines[0].y1, 5, 1e-6);
  EXPECT_LE(lines[0].x2, 5.0);
  EXPECT_GE(lines[0].x2, 5.0 - 0.0001);
  EXPECT_NEAR(lines[0].y2, 0, 1e-6);
}

// A fill is one polygon from the segment down to the bottom edge (no run of
// dense lines, which shows bands on the screen).
namespace {
// Gives the braced points a type, and the call's parentheses keep their commas from splitting the
// arguments of EXPECT_EQ.
std::vector<QPointF> Corners(std::initializer_list<QPointF> points) { return points; }
}  // namespace

TEST(GuiClippedLine, FilledRisingSegmentPaintsDownToTheBottom) {
  const RecordingCanvas c = Draw({2, 2, 6, 6}, true);
  const auto lines = c.Lines();
  ASSERT_EQ(lines.size(), 1u);  // the segment alone
  EXPECT_EQ(lines[0].x1, 2);
  EXPECT_EQ(lines[0].y1, 8);
  EXPECT_EQ(lines[0].x2, 6);
  EXPECT_EQ(lines[0].y2, 4);
  const auto fills = c.Polygons();
  ASSERT_EQ(fills.size(), 1u);
  // The corners follow the segment from left to right, drop to the bottom edge at y = 10 and
  // return along it to the start's x.
  EXPECT_EQ(fills[0].corners, Corners({{2, 8}, {6, 4}, {6, 10}, {2, 10}}));
  // The outline is recorded first and the fill last.
  EXPECT_EQ(c.calls.back().kind, RecordingCanvas::Kind::Polygon);
}

TEST(GuiClippedLine, FilledAlongTopEdgePaintsFullHeight) {
  // Both ends are above the frame, so the segment is flattened onto y = 0 and the fill takes the
  // full height of 10.
  const auto fills = Draw({2, 12, 6, 15}, true).Polygons();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].corners, Corners({{2, 0}, {6, 0}, {6, 10}, {2, 10}}));
}

TEST(GuiClippedLine, FilledFallingSegmentAndItsTail) {
  // Case 13: the segment along the top edge and the falling tail, each
  // filled down to the bottom.
  const RecordingCanvas c = Draw({2, 13, 6, 5}, true);
  const auto fills = c.Polygons();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].corners, Corners({{2, 0}, {3.5, 0}, {3.5, 10}, {2, 10}}));
  EXPECT_EQ(fills[1].corners, Corners({{3.5, 0}, {6, 5}, {6, 10}, {3.5, 10}}));
}

TEST(GuiClippedLine, LabelJustRightOfAndBelowTheStart) {
  InitGraphColors();
  graphColors[1] = RgbValue(1, 2, 3);
  RecordingCanvas c;
  c.SetScale(0, 0, 10, 10);
  c.SetForeColor(RgbValue(255, 0, 0));
  // The line enters the frame at x = 0, picture y = 10 - 8 = 2. The text starts a sixtieth of the
  // width and an eightieth of the height from there, at about (0.167, 2.125).
  DrawClippedLineLabel(-5, 8, 5, 8, 0, 0, 10, 10, c, false, false, "Dam crest elevation");
  ASSERT_EQ(c.calls.size(), 2u);
  EXPECT_EQ(c.calls[0].kind, RecordingCanvas::Kind::Line);
  EXPECT_EQ(c.calls[0].color, RgbValue(255, 0, 0));
  const auto& t = c.calls[1];
  EXPECT_EQ(t.kind, RecordingCanvas::Kind::Text);
  EXPECT_EQ(t.text, QString("Dam crest elevation"));
  EXPECT_NEAR(t.x1, 10.0 / 60, 1e-6);
  EXPECT_NEAR(t.y1, 2 + 10.0 / 80, 1e-6);
  EXPECT_EQ(t.color, RgbValue(1, 2, 3));
  // A caller that draws on after a label has to choose its own colour again.
  EXPECT_EQ(c.ForeColor(), RgbValue(1, 2, 3));  // not set back

  // A start in the right third of the frame gets no label.
  RecordingCanvas r;
  r.SetScale(0, 0, 10, 10);
  // The start x = 8 lies past two thirds of the width, 6.67.
  DrawClippedLineLabel(8, 5, 9, 5, 0, 0, 10, 10, r, false, false, "x");
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].kind, RecordingCanvas::Kind::Line);
  // Nothing drawn, nothing printed.
  RecordingCanvas n;
  DrawClippedLineLabel(-5, 5, -1, 5, 0, 0, 10, 10, n, false, false, "x");
  EXPECT_TRUE(n.calls.empty());
}

TEST(GuiClippedLine, InvertedOrDegenerateFramesDrawNothingAndEnd) {
  // An ordinary frame gives one call, so the empty results below come from the bad arguments and
  // not from the segment.
  EXPECT_TRUE(Draw({2, 3, 5, 7}).calls.size() == 1);
  RecordingCanvas c;
  // The frame is passed as left, bottom, right, top: this call swaps left and right, the next
  // bottom and top. The third has NaN as a coordinate, which makes every ordering comparison with
  // it false.
  DrawClippedLine(2, 3, 5, 7, 10, 0, 0, 10, c, true);
  DrawClippedLine(2, 3, 5, 7, 0, 10, 10, 0, c, true);
  DrawClippedLine(NAN, 3, 5, 7, 0, 0, 10, 10, c, true);
  EXPECT_TRUE(c.calls.empty());
  // Coordinates far larger than the frame's height: the fill still ends.
  RecordingCanvas big;
  // Doubles near 1e17 are 16 apart, so adding 4, 1 or 1e-3 rounds back to 1e17. The segment
  // shrinks to a point and the frame's height to zero, and a loop advancing by such small steps
  // would never end.
  DrawClippedLine(1e17, 1e17, 1e17 + 4, 1e17 + 1, 1e17 - 10, 1e17, 1e17 + 10, 1e17 + 1e-3, big, true);
  EXPECT_LT(big.calls.size(), 1000u);
}

TEST(GuiClippedLine, PainterCanvasDrawsInPixels) {
  quelda::test::App();
  PainterCanvas c(101, 101);
  c.SetBackColor(RgbValue(255, 255, 255));
  c.Clear();
  c.SetScale(0, 0, 10, 10);
  c.SetForeColor(RgbValue(0, 0, 255));
  // At about 10 pixels per unit the line lies near pixel row 50, so the probes at rows 80 and 20
  // are well clear of its edge.
  DrawClippedLine(0, 5, 10, 5, 0, 0, 10, 10, c, true);
  // The lower half is painted, the upper half is not.
  EXPECT_EQ(c.Image().pixelColor(50, 80), QColor(0, 0, 255));
  EXPECT_EQ(c.Image().pixelColor(50, 20), QColor(255, 255, 255));
}

}  // namespace
}  // namespace quelda
