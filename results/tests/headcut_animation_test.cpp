// The headcut animation of graph 17: its run data (hand-made files and the
// fixture decks run by the built dam engine), the frames built on a small
// dam outline by hand, the clipped box, and what the panels draw on a
// recording canvas.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "results/graph_catalogue.h"
#include "results/headcut_animation.h"
#include "results/result_graph_model.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// (0,100), (60,120), (75,120), (125,100): upstream face 3:1, crest 60-75,
// downstream face 2.5:1.
const std::vector<XY> kDam = {{0, 100}, {60, 120}, {75, 120}, {125, 100}};

HeadcutRun HandRun(const std::vector<std::vector<float>>& rows) {
  // time, station, base, code, low, high
  HeadcutRun r;
  for (const auto& v : rows) {
    r.times.push_back(v[0]);
    r.stations.push_back(v[1]);
    r.baseElevations.push_back(v[2]);
    r.stabilityCodes.push_back(static_cast<int>(v[3]));
    r.lowEdges.push_back(v[4]);
    r.highEdges.push_back(v[5]);
    r.centreLines.push_back((v[4] + v[5]) / 2);
  }
  r.lowEdgeMin = 140;
  r.highEdgeMax = 160;
  return r;
}

void ExpectPoints(const std::vector<XY>& got, const std::vector<XY>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "point " << i;
  }
}

ResultGraphModel Model() {
  ResultGraphModel m;
  m.Load();
  for (int i = 0; i < kGraphColorCount; ++i) m.style.colors[i] = 1000 + i;
  return m;
}

std::vector<RecordingCanvas::Call> LinesOf(const RecordingCanvas& c, std::int32_t color, int width) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& l : c.Lines())
    if (l.color == color && l.width == width) out.push_back(l);
  return out;
}

// Scripted message boxes: every message is recorded and answered OK.
struct Messages {
  std::vector<QString> texts;
  MessageHandler kept;
  Messages() {
    kept = SetMessageHandler([this](QWidget*, const Message& m) {
      texts.push_back(m.text);
      return QMessageBox::Ok;
    });
  }
  ~Messages() { SetMessageHandler(kept); }
};

}  // namespace

TEST(HeadcutProfile, StationAtAnElevation) {
  struct Case {
    float elevation;
    int direction;
    float station;
  } cases[] = {{110, 2, 100}, {110, 1, 30}, {130, 2, 0}, {130, 1, 0},
               {120, 1, 60},  {120, 2, 75}, {100, 2, 125}, {100, 0, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ProfileStationAt(kDam, c.elevation, c.direction), c.station)
        << c.elevation << " " << c.direction;
  EXPECT_EQ(ProfileStationAt({{5, 100}}, 100, 2), 0);
}

TEST(HeadcutFrames, ErodedProfileAndBreach) {
  // Rows: 0, 1 and 2 without a headcut; 3 a vertical face in the crest;
  // 4 and 5 sloped faces; 6 on the upstream face.
  const HeadcutRun run = HandRun({{0, 0, 0, 0, 148, 152},
                              {1, 0, 0, 0, 147, 153},
                              {2, 0, 0, 0, 146, 154},
                              {3, 70, 110, 0, 145, 155},
                              {4, 70, 110, 1, 144, 156},
                              {5, 70, 110, 2, 143, 157},
                              {6, 30, 105, 0, 142, 158}});
  HeadcutCarry carry;
  HeadcutFrame f;
  for (int k : {0, 1}) {
    BuildErodedProfile(kDam, run, k, -1, carry, f);
    ExpectPoints(f.eroded, kDam);
    EXPECT_TRUE(f.breach.empty());
  }
  BuildErodedProfile(kDam, run, 2, -1, carry, f);
  ExpectPoints(f.eroded, {{0, 100}, {125, 100}});
  // The breach box of row 2 (not of row 1).
  ExpectPoints(f.breach, {{125, 146}, {0, 146}, {0, 154}, {125, 154}});

  BuildErodedProfile(kDam, run, 3, -1, carry, f);
  ExpectPoints(f.eroded, {{0, 100}, {60, 120}, {70, 120}, {70, 110}, {100, 110}, {125, 100}});
  ExpectPoints(f.breach, {{100, 145}, {70, 145}, {70, 155}, {100, 155}});

  // Sloped face, slope 2.5 from the deck: foot at 70 + 10 / 2.5.
  carry.downstreamSlope = 2.5f;
  BuildErodedProfile(kDam, run, 4, -1, carry, f);
  EXPECT_FLOAT_EQ(f.eroded[3].x, 74);
  // A slope of 0 is taken as 3.
  carry.downstreamSlope = 0;
  BuildErodedProfile(kDam, run, 4, -1, carry, f);
  EXPECT_NEAR(f.eroded[3].x, 70 + 10 / 3.0, 1e-4);
  EXPECT_FLOAT_EQ(carry.downstreamSlope, 3);

  // Drawn right after frame f - 1 the foot does not move downstream; drawn
  // alone it does.
  carry.downstreamSlope = 2.5f;
  carry.eroded[3].x = 72;
  BuildErodedProfile(kDam, run, 5, 4, carry, f);
  EXPECT_FLOAT_EQ(f.eroded[3].x, 72);
  carry.eroded[3].x = 72;
  BuildErodedProfile(kDam, run, 5, 5, carry, f);
  EXPECT_FLOAT_EQ(f.eroded[3].x, 74);

  // Upstream face: the top of the cut interpolated on the first segment.
  BuildErodedProfile(kDam, run, 6, -1, carry, f);
  ExpectPoints(f.eroded, {{0, 100}, {30, 110}, {30, 105}, {112.5, 105}, {125, 100}});

  // A headcut beyond the last inner point: the whole section.
  const HeadcutRun far = HandRun({{0, 0, 0, 0, 1, 2}, {1, 0, 0, 0, 1, 2}, {2, 110, 105, 0, 1, 2}});
  BuildErodedProfile(kDam, far, 2, -1, carry, f);
  ExpectPoints(f.eroded, kDam);
  ExpectPoints(f.breach, {{75, 1}, {110, 1}, {110, 2}, {75, 2}});
}

TEST(HeadcutFrames, WaterLine) {
  HeadcutCarry carry;
  // Frame 0 has none; without a reservoir level there is none.
  EXPECT_TRUE(BuildWaterLine(kDam, kDam, 123.0f, 0, carry).empty());
  EXPECT_TRUE(BuildWaterLine(kDam, kDam, std::nullopt, 3, carry).empty());

  // Below the highest point: level carried to the upstream toe-crest line.
  ExpectPoints(BuildWaterLine(kDam, kDam, 110.0f, 1, carry), {{0, 110}, {30, 110}});
  EXPECT_EQ(carry.overtopCrestElevation, 0);

  // Above it (first of the equal highest points, 60): d = 2; the line
  // follows the section beyond it shifted by d, never falling back.
  ExpectPoints(BuildWaterLine(kDam, kDam, 123.0f, 1, carry),
               {{0, 123}, {60, 122}, {61, 122}, {77, 122}, {127, 102}});
  EXPECT_FLOAT_EQ(carry.overtopCrestElevation, 120);

  // Afterwards the carried crest elevation places the level: 60 * 10 / 15.
  carry.overtopCrestElevation = 115;
  const std::vector<XY> eroded = {{0, 100}, {60, 115}, {125, 100}};
  ExpectPoints(BuildWaterLine(kDam, eroded, 110.0f, 4, carry), {{0, 110}, {40, 110}});
}

TEST(HeadcutFrames, ReservoirLevelAtTheFrameTime) {
  const std::vector<RoutingRow> rows = {{0, 0, 110, 100}, {1, 0, 112, 100}, {2, 0, 115, 100}};
  EXPECT_EQ(ReservoirLevelAt(rows, 0.5f), 112);
  EXPECT_EQ(ReservoirLevelAt(rows, 1.0f), 112);
  EXPECT_EQ(ReservoirLevelAt(rows, 9.0f), 115);  // after the last row: its level
  EXPECT_FALSE(ReservoirLevelAt({}, 1.0f));
}

TEST(HeadcutPrimitives, BoxInsideAboveAndOutside) {
  // Frame 0-10 x 0-10; y mirrored as 10 - y.
  RecordingCanvas c;
  DrawHABox(2, 3, 6, 5, 0, 0, 10, 10, c);
  ASSERT_EQ(c.Boxes().size(), 1u);
  EXPECT_DOUBLE_EQ(c.Boxes()[0].x1, 2);
  EXPECT_DOUBLE_EQ(c.Boxes()[0].y1, 7);
  EXPECT_DOUBLE_EQ(c.Boxes()[0].x2, 6);
  EXPECT_DOUBLE_EQ(c.Boxes()[0].y2, 5);
  EXPECT_TRUE(c.Lines().empty());

  // Diagonal from inside to above the frame: box up to the top crossing,
  // then a line along the top edge.
  RecordingCanvas up;
  DrawHABox(2, 6, 8, 14, 0, 0, 10, 10, up);
  ASSERT_EQ(up.Boxes().size(), 1u);
  EXPECT_DOUBLE_EQ(up.Boxes()[0].x1, 2);
  EXPECT_DOUBLE_EQ(up.Boxes()[0].y1, 4);
  EXPECT_NEAR(up.Boxes()[0].x2, 5, 1e-5);
  EXPECT_DOUBLE_EQ(up.Boxes()[0].y2, 0);
  ASSERT_EQ(up.Lines().size(), 1u);
  EXPECT_NEAR(up.Lines()[0].x1, 5, 1e-5);
  EXPECT_DOUBLE_EQ(up.Lines()[0].x2, 8);
  EXPECT_DOUBLE_EQ(up.Lines()[0].y2, 0);

  RecordingCanvas out;
  DrawHABox(12, 3, 16, 5, 0, 0, 10, 10, out);
  DrawHABox(2, -5, 6, -1, 0, 0, 10, 10, out);
  EXPECT_TRUE(out.calls.empty());

  // The line primitive lays a segment above the frame along its top.
  RecordingCanvas top;
  DrawHALine(-5, 12, 5, 14, 0, 0, 10, 10, top);
  ASSERT_EQ(top.Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(top.Lines()[0].x1, 0);
  EXPECT_DOUBLE_EQ(top.Lines()[0].x2, 5);
  EXPECT_DOUBLE_EQ(top.Lines()[0].y1, 0);
}

TEST(HeadcutPanels, SectionAndPlanOnARecordingCanvas) {
  ResultGraphModel m = Model();
  const HeadcutRun run = HandRun({{0, 0, 0, 0, 148, 152}, {1, 70, 110, 0, 145, 155}});
  HeadcutCarry carry;
  HeadcutFrame f0, f1;
  BuildErodedProfile(kDam, run, 0, -1, carry, f0);

  // Before the breach: the plan panel is cleared and left blank.
  RecordingCanvas pic, picA;
  DrawHeadcutPlanPanel(m, pic, kDam, f0.breach, run);
  ASSERT_EQ(pic.calls.size(), 1u);
  EXPECT_EQ(pic.calls[0].kind, RecordingCanvas::Kind::Clear);
  ASSERT_TRUE(DrawHeadcutSectionPanel(m, picA, pic, kDam, f0));
  // The dam outline dotted, closed (zero-length start + 4 sides).
  int dotted = 0;
  for (const auto& l : picA.Lines())
    if (l.style == 2 && l.width == 1) ++dotted;
  EXPECT_EQ(dotted, 5);
  // No water line at frame 0; the eroded section red, width 2.
  EXPECT_TRUE(LinesOf(picA, RgbValue(0, 0, 255), 2).empty());
  const auto red = LinesOf(picA, RgbValue(255, 0, 0), 2);
  ASSERT_EQ(red.size(), 4u);
  // Frame snapped to 0-140 x 100-125 (ticks 20 and 5): 120 drawn at 105.
  const PlotFrame& fr = m.frames.frame;
  EXPECT_EQ(fr.xMin, 0);
  EXPECT_EQ(fr.yMin, 100);
  const double mirror = fr.yMin + fr.yMax;
  EXPECT_DOUBLE_EQ(red[1].x1, 0);
  EXPECT_DOUBLE_EQ(red[1].y1, mirror - 100);
  EXPECT_DOUBLE_EQ(red[1].x2, 60);
  EXPECT_DOUBLE_EQ(red[1].y2, mirror - 120);
  EXPECT_EQ(m.frames.graphZoom[17], Stored(fr));

  // Frame 1: breach in plan, three sides blue width 2 in the plan frame.
  BuildErodedProfile(kDam, run, 1, 0, carry, f1);
  f1.water = BuildWaterLine(kDam, f1.eroded, 122.0f, 1, carry);
  RecordingCanvas pic1, picA1;
  DrawHeadcutPlanPanel(m, pic1, kDam, f1.breach, run);
  const auto sides = LinesOf(pic1, RgbValue(0, 0, 255), 2);
  ASSERT_EQ(sides.size(), 4u);  // zero-length start, then three sides
  const double planMirror = m.animYMin + m.animYMax;
  EXPECT_DOUBLE_EQ(sides[1].x1, 70);
  EXPECT_DOUBLE_EQ(sides[1].x2, 100);
  EXPECT_DOUBLE_EQ(sides[1].y1, planMirror - 145);
  EXPECT_DOUBLE_EQ(sides[3].x2, 100);
  EXPECT_DOUBLE_EQ(sides[3].y2, planMirror - 155);
  ASSERT_TRUE(DrawHeadcutSectionPanel(m, picA1, pic1, kDam, f1));
  EXPECT_FALSE(LinesOf(picA1, RgbValue(0, 0, 255), 2).empty());

  // A profile of fewer than 4 points: not available on the upper panel.
  RecordingCanvas pic2, picA2;
  EXPECT_FALSE(DrawHeadcutSectionPanel(m, picA2, pic2, {{0, 1}, {1, 2}, {2, 1}}, f1));
  ASSERT_EQ(picA2.Texts().size(), 1u);
  EXPECT_EQ(picA2.Texts()[0].text, "Headcut Advance Graph Not Available");
  EXPECT_TRUE(pic2.Lines().empty());
}

// ---- internal erosion

namespace {

BriRow Bri(std::initializer_list<std::pair<float, float>> pts, float low, float high, int code) {
  BriRow r;
  int i = 0;
  for (auto [x, y] : pts) {
    r.x[i] = x;
    r.y[i] = y;
    ++i;
  }
  r.lowEdge = low;
  r.highEdge = high;
  r.flowCode = static_cast<std::uint8_t>(code);
  return r;
}

// A section as the engine lays it out: toe, conduit invert and top on the
// upstream face, crest 60-72, downstream face, toe; then the opening.
BriRow Section(int code, float x11 = 40) {
  return Bri({{0, 100},
              {12, 104},
              {15, 105},
              {60, 120},
              {72, 120},
              {117, 105},
              {120, 104},
              {132, 100},
              {20, 104},
              {30, 103},
              {x11, 105},
              {50, 106},
              {55, 107},
              {35, 104},
              {0, 0}},
             145, 155, code);
}

}  // namespace

TEST(InternalFrames, ExitStationAndReservoirEnd) {
  const BriRow r = Section(0);
  // y10 = 103 on the face 120,104 - 132,100: 120 + 1 * 12 / 4.
  EXPECT_FLOAT_EQ(ExitStation(r), 123);
  BriRow back = r;
  back.x[6] = 140;  // x7 >= x8
  EXPECT_FLOAT_EQ(ExitStation(back), 140);
  struct Case {
    int code;
    float k;
  } cases[] = {{0, 30},  {3, 30},  {8, 30},  {7, 30},  {9, 30},  // the upstream face: 0 + 10 * 3
               {4, 51}, {6, 51}};  // x13 - (110 - y2) * 3 / 4.5
  for (const auto& c : cases) EXPECT_NEAR(ReservoirEnd(Section(c.code), 110), c.k, 1e-4) << c.code;
}

TEST(InternalFrames, PanelsOnARecordingCanvas) {
  ResultGraphModel m = Model();
  const std::int32_t lightBlue = RgbValue(128, 128, 255), boxColour = RgbValue(160, 160, 240);
  BriTable t;
  t.rows = {Section(1), Section(1)};
  t.leastLowEdge = 140;
  t.greatestHighEdge = 160;
  // The opening box while y3 < y4 and x3 < x9.
  RecordingCanvas pic;
  ASSERT_TRUE(DrawInternalPlanPanel(m, pic, t, 0));
  ASSERT_EQ(pic.Boxes().size(), 1u);
  EXPECT_EQ(pic.Boxes()[0].color, boxColour);
  EXPECT_DOUBLE_EQ(pic.Boxes()[0].x1, 15);  // x3
  EXPECT_DOUBLE_EQ(pic.Boxes()[0].x2, 20);  // min(x9, x6)
  // The read-out frame is the snapped one the panel is drawn in.
  EXPECT_EQ(m.animYMin, m.frames.frame.yMin);
  EXPECT_EQ(m.animYMax, m.frames.frame.yMax);
  EXPECT_DOUBLE_EQ(pic.Boxes()[0].y1, m.animYMin + m.animYMax - 145);
  EXPECT_DOUBLE_EQ(pic.Boxes()[0].y2, m.animYMin + m.animYMax - 155);
  BriTable past = t;
  past.rows[0].x[2] = 25;  // x3 >= x9
  RecordingCanvas pic2;
  ASSERT_TRUE(DrawInternalPlanPanel(m, pic2, past, 0));
  EXPECT_TRUE(pic2.Boxes().empty());
  past.rows[0] = Section(1);
  past.rows[0].y[2] = 120;  // y3 >= y4
  RecordingCanvas pic3;
  ASSERT_TRUE(DrawInternalPlanPanel(m, pic3, past, 0));
  EXPECT_TRUE(pic3.Boxes().empty());

  // Hmax = Lmin: the plan is not available, the section is.
  BriTable flat = t;
  flat.leastLowEdge = flat.greatestHighEdge = 150;
  RecordingCanvas pic4, picA4;
  EXPECT_FALSE(DrawInternalPlanPanel(m, pic4, flat, 0));
  ASSERT_EQ(pic4.Texts().size(), 1u);
  EXPECT_EQ(pic4.Texts()[0].text, "Headcut Advance Graph Not Available");
  EXPECT_TRUE(DrawInternalSectionPanel(m, picA4, flat, 0));

  // Water: no light-blue line at frame 0, one at frame 1.
  for (int n : {0, 1}) {
    RecordingCanvas picA;
    ASSERT_TRUE(DrawInternalSectionPanel(m, picA, t, n));
    DrawInternalWater(m, picA, t.rows[n], n, 110, 101);
    EXPECT_EQ(LinesOf(picA, lightBlue, 2).size(), n == 0 ? 0u : 1u) << n;
    // Light green from 13 to 12 for code 1.
    EXPECT_EQ(LinesOf(picA, RgbValue(128, 255, 128), 2).size(), 1u);
    EXPECT_TRUE(LinesOf(picA, RgbValue(255, 0, 255), 2).empty());
  }
}

TEST(InternalFrames, EmbankmentCutAtPoint11) {
  ResultGraphModel m = Model();
  // Solid black width-1 lines of the section between the fixed ones.
  auto cut = [&](float x11) {
    BriTable t;
    t.rows = {Section(0, x11)};
    t.leastLowEdge = 140;
    t.greatestHighEdge = 160;
    RecordingCanvas picA;
    EXPECT_TRUE(DrawInternalSectionPanel(m, picA, t, 0));
    const double mirror = m.frames.frame.yMin + m.frames.frame.yMax;
    // Each line's left end x and right end (x, elevation).
    struct End {
      double left, first, second;
    };
    std::vector<End> ends;
    for (const auto& l : picA.Lines())
      if (l.color == RgbValue(0, 0, 0) && l.style == 0 && l.width == 1)
        ends.push_back({l.x1, l.x2, mirror - l.y2});
    return ends;
  };
  // Fixed solid lines: 1-2, 2-9, 8-1; the exit line; then the axis frame
  // and tic lines are drawn in colour 1 (1001), not black.
  EXPECT_EQ(cut(10).size(), 4u);  // x11 <= x3: no embankment
  // x4 > x11 = 40: 3 -> C (40, 105 + 25 / 3), C -> (40, 105), back to 3.
  const auto a = cut(40);
  ASSERT_EQ(a.size(), 7u);
  EXPECT_NEAR(a[3].first, 40, 1e-3);
  EXPECT_NEAR(a[3].second, 105 + 25 / 3.0, 1e-3);
  EXPECT_NEAR(a[4].second, 105, 1e-3);
  EXPECT_NEAR(a[5].left, 15, 1e-3);
  // In the crest: 3-4, 4 -> (65, 120), down to y6, back to 3.
  const auto b = cut(65);
  ASSERT_EQ(b.size(), 8u);
  EXPECT_NEAR(b[4].first, 65, 1e-3);
  EXPECT_NEAR(b[4].second, 120, 1e-3);
  // On the downstream face: 3-4, 4-5, 5 -> C, C -> (x11, y6), back to 3.
  const auto c = cut(90);
  ASSERT_EQ(c.size(), 9u);
  EXPECT_NEAR(c[5].second, 120 - 18 / 3.0, 1e-3);
  // Beyond point 6: the whole face, 6 back to 3.
  const auto d = cut(118);
  ASSERT_EQ(d.size(), 8u);
  EXPECT_NEAR(d[6].left, 15, 1e-3);
  EXPECT_NEAR(d[6].first, 117, 1e-3);
}

// ---- run files

TEST(HeadcutFiles, HandMadeTables) {
  TempDir dir("quelda-headcut-");
  const fs::path deck = dir.path / "RUN.QLC";
  auto hctRow = [](double t, double s, double b, const char* code) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%12.1f%12.2f%12.2f%12.2f%12s%12.2f", t, 120.0, s, b, code, 100.0);
    return std::string(buf);
  };
  auto breRow = [](double t, double lo, double hi) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.1f%10.2f%10.2f%10.2f", t, lo, hi, (lo + hi) / 2);
    return std::string(buf);
  };
  const std::string head = "h\r\nh\r\nh\r\nh\r\n";
  writeFile(dir.path / "RUN.HCT", head + hctRow(1, 70, 110, "0") + "\r\n" + hctRow(2, 68, 108, "1") +
                                      "\r\n" + hctRow(3, 66, 106, "1") + "\r\n");
  writeFile(dir.path / "RUN.BRE", head + breRow(1, 149, 151) + "\r\n" + breRow(2, 147, 152) + "\r\n");
  auto run = ReadHeadcutFiles(Q(deck));
  ASSERT_TRUE(run);
  // The shorter file ends the table; row k pairs with breach row k.
  ASSERT_EQ(run->RowCount(), 2);
  EXPECT_FLOAT_EQ(run->stations[1], 68);
  EXPECT_FLOAT_EQ(run->baseElevations[1], 108);
  EXPECT_EQ(run->stabilityCodes[1], 1);
  EXPECT_FLOAT_EQ(run->lowEdges[0], 149);
  EXPECT_FLOAT_EQ(run->highEdges[1], 152);
  EXPECT_FLOAT_EQ(run->centreLines[0], 150);
  EXPECT_FLOAT_EQ(run->lowEdgeMin, 147);
  EXPECT_FLOAT_EQ(run->highEdgeMax, 152);

  // Headings only: a table of no rows.
  writeFile(dir.path / "RUN.HCT", head);
  run = ReadHeadcutFiles(Q(deck));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->RowCount(), 0);
  // A stability code that is no number fails the read; no table at all too.
  writeFile(dir.path / "RUN.HCT", head + hctRow(1, 70, 110, "x") + "\r\n");
  EXPECT_FALSE(ReadHeadcutFiles(Q(deck)));
  fs::remove(dir.path / "RUN.HCT");
  EXPECT_FALSE(ReadHeadcutFiles(Q(deck)));
  EXPECT_FALSE(ReadHeadcutFiles(QString()));

  // The deck's last DWNSTREAM record, lines of a crest table passed over.
  writeFile(deck,
            "DWNSTREAM 2.0\r\nCRESTPRFL\r\nDWNSTREAM 9.0\r\nENDTABLE\r\nDWNSTREAM 2.5       "
            "\r\n");
  bool failed = true;
  EXPECT_EQ(ReadDamGeometry(Q(deck), &failed), 2.5f);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(ReadDamGeometry(Q(dir.path / "NONE.QLC"), &failed));
  EXPECT_TRUE(failed);

  // Routing: the table after four heading lines; more than 30001 rows are
  // cut to 30001.
  std::string out = "x\r\n                 Hydrograph Routing\r\nh\r\nh\r\nh\r\n     (hrs)\r\n";
  char buf[160];
  for (int i = 0; i < 30005; ++i) {
    std::snprintf(buf, sizeof buf, "%10.2f%70s%10.2f%10.2f%10.2f\r\n", i * 0.1, "", 5.0, 110.0 + i * 0.01,
                  100.0);
    out += buf;
  }
  writeFile(dir.path / "RUN.OUT", out);
  const auto rows = ReadRoutingTable(Q(deck), true);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 30001u);
  EXPECT_FLOAT_EQ((*rows)[1].time, 0.1f);
  EXPECT_FLOAT_EQ((*rows)[1].outflow, 5);
  EXPECT_FLOAT_EQ((*rows)[1].reservoir, 110.01f);
  EXPECT_FLOAT_EQ((*rows)[1].tailwater, 100);
  writeFile(dir.path / "RUN.OUT", "no table\r\n");
  EXPECT_FALSE(ReadRoutingTable(Q(deck), true));
}

// The fixture decks run by the built dam engine.
class HeadcutRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>("quelda-headcut-runs-");
    const std::string data = std::string(QUELDA_TEST_DATA) + "/dam/";
    for (const auto& [name, src] : {std::pair<std::string, std::string>{"BREACH", "breach/BREACH.QLC"},
                                    {"INTERNAL", "internal/INTERNAL.QLC"}}) {
      const fs::path deck = dir_->path / (name + ".QLC");
      fs::copy_file(data + src, deck, fs::copy_options::overwrite_existing);
      const std::string arg = deck.string();
      quelda::testsupport::runProgram(std::string(QUELDA_BIN_DIR) + "/QueldaSim", dir_->path, &arg);
    }
    RegisterHeadcutAnimations();
  }
  static void TearDownTestSuite() {
    RegisterAnimation(RunKind::Overtopping, {});
    RegisterAnimation(RunKind::InternalErosion, {});
    dir_.reset();
  }
  static fs::path Path(const std::string& file) { return dir_->path / file; }
  static std::unique_ptr<TempDir> dir_;
};
std::unique_ptr<TempDir> HeadcutRuns::dir_;

TEST_F(HeadcutRuns, BreachRunFramesPairTheTables) {
  ResultGraphModel m = Model();
  m.outFileName = Q(Path("BREACH.QLC"));
  RecordingCanvas pic, picA;
  auto anim = MakeAnimation(m, {pic, &picA});
  ASSERT_TRUE(anim);
  const auto rows = anim->readRows();
  ASSERT_TRUE(rows);
  const auto bre = quelda::testsupport::readLines(Path("BREACH.BRE"));
  ASSERT_EQ(*rows, static_cast<int>(bre.size()) - 4);
  ASSERT_GT(*rows, 5);
  EXPECT_EQ(anim->timeText(0), "3.5");
  // Frame k's breach box spans the low and high edges of breach row k.
  for (int k : {0, 1, 5, *rows - 1}) {
    pic.calls.clear();
    ASSERT_TRUE(anim->drawFrame(k));
    m.animation.lastAnimFrame = k;
    const auto sides = LinesOf(pic, RgbValue(0, 0, 255), 2);
    ASSERT_EQ(sides.size(), 4u) << k;
    const double mirror = m.animYMin + m.animYMax;
    const std::string& row = bre[4 + k];
    EXPECT_NEAR(mirror - sides[1].y1, std::stod(row.substr(10, 10)), 0.01) << k;
    EXPECT_NEAR(mirror - sides[3].y2, std::stod(row.substr(20, 10)), 0.01) << k;
  }
}

TEST_F(HeadcutRuns, MissingFiles) {
  Messages msgs;
  RecordingCanvas pic, picA;
  // No headcut table: no rows ("No Headcut Formed").
  const fs::path noHct = Path("NOHCT.QLC");
  fs::copy_file(Path("BREACH.QLC"), noHct, fs::copy_options::overwrite_existing);
  fs::copy_file(Path("BREACH.OUT"), Path("NOHCT.OUT"), fs::copy_options::overwrite_existing);
  ResultGraphModel m = Model();
  m.outFileName = Q(noHct);
  auto anim = MakeAnimation(m, {pic, &picA});
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->readRows(), 0);
  // No report: a failure ("Headcut Advance Graph Not Available").
  fs::copy_file(Path("BREACH.HCT"), Path("NOOUT.HCT"), fs::copy_options::overwrite_existing);
  fs::copy_file(Path("BREACH.BRE"), Path("NOOUT.BRE"), fs::copy_options::overwrite_existing);
  fs::copy_file(Path("BREACH.QLC"), Path("NOOUT.QLC"), fs::copy_options::overwrite_existing);
  m.outFileName = Q(Path("NOOUT.QLC"));
  anim = MakeAnimation(m, {pic, &picA});
  EXPECT_EQ(anim->readRows(), std::nullopt);
  EXPECT_TRUE(msgs.texts.empty());

  // Internal run without its report: the message once per pass, frames drawn.
  m.internalErosion = true;
  fs::copy_file(Path("INTERNAL.BRI"), Path("IENOOUT.BRI"), fs::copy_options::overwrite_existing);
  m.outFileName = Q(Path("IENOOUT.QLC"));
  anim = MakeAnimation(m, {pic, &picA});
  ASSERT_TRUE(anim);
  const auto rows = anim->readRows();
  ASSERT_TRUE(rows);
  EXPECT_GT(*rows, 10);
  ASSERT_EQ(msgs.texts.size(), 1u);
  EXPECT_EQ(msgs.texts[0], "Unable to load output file.");
  picA.calls.clear();
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(anim->drawFrame(n));
  EXPECT_EQ(msgs.texts.size(), 1u);
  EXPECT_FALSE(LinesOf(picA, RgbValue(255, 0, 0), 2).empty());
}

TEST_F(HeadcutRuns, InternalRunFrames) {
  Messages msgs;
  ResultGraphModel m = Model();
  m.internalErosion = true;
  m.outFileName = Q(Path("INTERNAL.QLC"));
  RecordingCanvas pic, picA;
  auto anim = MakeAnimation(m, {pic, &picA});
  ASSERT_TRUE(anim);
  const auto rows = anim->readRows();
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, static_cast<int>(quelda::testsupport::readLines(Path("INTERNAL.BRI")).size()) - 5);
  EXPECT_EQ(anim->timeText(1), "0.25");
  ASSERT_TRUE(anim->drawFrame(1));
  EXPECT_TRUE(msgs.texts.empty());
  // The reservoir surface (green) and the tailwater (violet) are drawn.
  EXPECT_FALSE(LinesOf(picA, RgbValue(0, 255, 0), 2).empty());
  EXPECT_FALSE(LinesOf(picA, RgbValue(160, 128, 255), 2).empty());
}

TEST(HeadcutMenu, GraphMapOfTheViewItems) {
  // Separators and unused items show no graph; item 3 is the conduit graph.
  for (int item : {6, 11, 15}) EXPECT_EQ(MenuGraphMap()[item], -1) << item;
  EXPECT_EQ(MenuGraphMap()[3], 22);
  EXPECT_EQ(MenuGraphMap()[4], 17);
}
