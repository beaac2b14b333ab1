/*
 * Reads the result files of a dam run and draws graph 17 as an animation with a plan panel and a
 * section panel, for overtopping and for internal erosion. Registration supplies a factory for
 * each run kind; its callbacks load the rows first and then draw one row at a time. An overtopping
 * frame builds the eroded section, derives the water line from it, and carries some values on to
 * the next frame. Both panels use the model's single plot frame, so the section is drawn last and
 * its frame stays current. HeadcutFrameLines delivers one row's geometry without a canvas.
 */
#include "results/headcut_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/gui/canvas.h"
#include "common/gui/clipped_line.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/text.h"
#include "results/animation_controls.h"
#include "results/graph_catalogue.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"

namespace quelda {

namespace {

constexpr int kSolid = 0, kDotted = 2, kDashDot = 3;
constexpr int kAnimationGraph = 17;

// Columns first..first + width - 1 (1-based), trimmed; empty when the line
// is shorter.
std::string Cols(const std::string& line, size_t first, size_t width) {
  if (line.size() < first) return {};
  // substr cuts the width at the end of the line, so a line that stops inside the columns still
  // gives the part it has.
  return Trimmed(std::string_view(line).substr(first - 1, width));
}

// A whole number written as a number (rounded, half to even); nullopt for a
// text that is not a number.
std::optional<int> StrictInteger(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // An end pointer short of the text means something follows the number, so "3a" is refused while
  // "3.0" gives 3. Half values go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > 32767.5)
    return std::nullopt;
  if (text.find_first_of("xXnN") != std::string::npos) return std::nullopt;  // hex, inf, nan
  return static_cast<int>(std::nearbyint(v));
}

float Sf(const std::string& text) { return static_cast<float>(SafeCDbl(text)); }

// ---- panels

struct Extent {
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// Needs at least one point, as the first is read unchecked to start the extent, and count must not
// exceed the number of points held.
template <typename Points>
Extent ExtentOf(const Points& points, size_t count) {
  Extent e{points[0].x, points[0].x, points[0].y, points[0].y};
  for (size_t i = 1; i < count; ++i) {
    e.xMin = std::min(e.xMin, points[i].x);
    e.xMax = std::max(e.xMax, points[i].x);
    e.yMin = std::min(e.yMin, points[i].y);
    e.yMax = std::max(e.yMax, points[i].y);
  }
  return e;
}

void TitleNotAvailable(const ResultGraphModel& model, Canvas& c) {
  c.SetDrawStyle(kSolid);
  c.Clear();
  DrawTitle(c, kHeadcutNotAvailable, model.style);
}

// Sets the plot frame, snaps it, and scales the canvas to it with the
// panels' margins (0.24 W left, 0.1 W right, H / 9.5 top, 0.36 H bottom).
void SnapAndScale(ResultGraphModel& model, const Extent& e, float& ix, float& iy, Canvas& c) {
  // The extent passed in is left alone; callers that need the rounded edges read them from this
  // frame afterwards.
  PlotFrame& f = model.frames.frame;
  f.xMin = e.xMin;
  f.xMax = e.xMax;
  f.yMin = e.yMin;
  f.yMax = e.yMax;
  ScalingOrNote(model.frames, ix, iy);
  // One series: the axes' right margin is the panels' W / 10.
  model.frames.series.assign(1, Series{});
  SetDataScale(model, c);
}

// The clip frame of the panel: the snapped plot frame.
struct Clip {
  float minX, minY, maxX, maxY;
};
// This is a copy, so it has to be taken after the SnapAndScale whose frame the panel is drawn in.
Clip ClipOf(const ResultGraphModel& model) {
  const PlotFrame& f = model.frames.frame;
  return {static_cast<float>(f.xMin), f.yMin, static_cast<float>(f.xMax),
          static_cast<float>(f.yMax)};
}

void Seg(const Clip& k, Canvas& c, float x1, float y1, float x2, float y2) {
  DrawHALine(x1, y1, x2, y2, k.minX, k.minY, k.maxX, k.maxY, c);
}

// A polyline: a segment of no length at its first point, then point to point.
void Polyline(const Clip& k, Canvas& c, const std::vector<XY>& p) {
  if (p.empty()) return;
  Seg(k, c, p[0].x, p[0].y, p[0].x, p[0].y);
  for (size_t i = 1; i < p.size(); ++i) Seg(k, c, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
}

void Pen(Canvas& c, std::int32_t color, int width, int style) {
  c.SetForeColor(color);
  c.SetDrawWidth(width);
  c.SetDrawStyle(style);
}

const std::int32_t kBlack = RgbValue(0, 0, 0);
const std::int32_t kBlue = RgbValue(0, 0, 255);
const std::int32_t kRed = RgbValue(255, 0, 0);

}  // namespace

// ---- Run data

std::optional<HeadcutRun> ReadHeadcutFiles(const QString& deckPath) {
  if (deckPath.trimmed().isEmpty()) return std::nullopt;
  const auto hct = ReadFileLines(DamRunFile(deckPath, QStringLiteral("HCT")));
  const auto bre = ReadFileLines(DamRunFile(deckPath, QStringLiteral("BRE")));
  if (!hct || !bre) return std::nullopt;
  HeadcutRun run;
  // Four heading lines each; then one row of each file per pass, until the
  // shorter file ends. A blank headcut line passes its breach line over, so
  // that the rows stay paired.
  for (size_t k = 4; k < hct->size() && k < bre->size(); ++k) {
    // Rows beyond the limit are dropped without an error.
    if (run.RowCount() >= kHeadcutMaxRows) break;
    const std::string& h = (*hct)[k];
    if (Trimmed(h).empty()) continue;
    // A code that is not a number rejects the whole run and not just its row, so the caller gets
    // no rows at all.
    const auto code = StrictInteger(Cols(h, 49, 12));
    if (!code) return std::nullopt;
    // Each path below adds one entry to the edge and centre lists too, so an index means the same
    // row in all of the run's lists.
    run.times.push_back(Sf(Cols(h, 1, 12)));
    run.stations.push_back(Sf(Cols(h, 25, 12)));
    run.baseElevations.push_back(Sf(Cols(h, 37, 12)));
    run.stabilityCodes.push_back(*code);
    const std::string& b = (*bre)[k];
    if (Trimmed(b).empty()) {
      // No breach values on this row: those of the row before stand.
      run.lowEdges.push_back(run.lowEdges.empty() ? 0.0f : run.lowEdges.back());
      run.highEdges.push_back(run.highEdges.empty() ? 0.0f : run.highEdges.back());
      run.centreLines.push_back(run.centreLines.empty() ? 0.0f : run.centreLines.back());
      continue;
    }
    const float low = Sf(Cols(b, 11, 10)), high = Sf(Cols(b, 21, 10));
    run.lowEdges.push_back(low);
    run.highEdges.push_back(high);
    run.centreLines.push_back(Sf(Cols(b, 31, 10)));
    // Breach values on the first row replace the starting extremes and later ones widen them. Rows
    // with a blank breach line do not reach this point, so repeated values play no part.
    if (run.RowCount() == 1) {
      run.lowEdgeMin = low;
      run.highEdgeMax = high;
    } else {
      run.lowEdgeMin = std::min(run.lowEdgeMin, low);
      run.highEdgeMax = std::max(run.highEdgeMax, high);
    }
  }
  return run;
}

std::optional<float> ReadDamGeometry(const QString& deckPath, bool* failed) {
  if (failed) *failed = false;
  if (deckPath.trimmed().isEmpty()) return std::nullopt;
  const auto lines = ReadFileLines(deckPath);
  // An unreadable deck sets the flag so that the caller can report it. A blank path, or a deck
  // without a DWNSTREAM line, also gives nullopt but leaves the flag false.
  if (!lines) {
    if (failed) *failed = true;
    return std::nullopt;
  }
  std::optional<float> slope;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string word = TrimmedHead((*lines)[i], 10);
    if (word == "CRESTPRFL") {
      while (i + 1 < lines->size() && TrimmedHead((*lines)[i + 1], 10) != "ENDTABLE") ++i;
      // Steps onto the ENDTABLE line, which the loop's own increment then passes. Skipping the
      // table keeps its rows from being taken for keywords. With CRESTPRFL at index 4 and ENDTABLE
      // at 8, reading goes on at 9.
      ++i;
    } else if (word == "DWNSTREAM") {
      // The search goes on after a hit, so the last DWNSTREAM line decides.
      slope = Sf(Cols((*lines)[i], 11, 10));
    }
  }
  return slope;
}

std::optional<std::vector<RoutingRow>> ReadRoutingTable(const QString& deckPath, bool skipUnits) {
  if (deckPath.trimmed().isEmpty()) return std::nullopt;
  const auto lines = ReadFileLines(DamRunFile(deckPath, QStringLiteral("OUT")));
  if (!lines) return std::nullopt;
  size_t title = 0;
  while (title < lines->size() && Trimmed((*lines)[title]) != "Hydrograph Routing") ++title;
  // When the title is missing, the index already equals the line count, so the one test below
  // covers that case as well as a file that ends too early.
  size_t i = title + 5;
  if (i >= lines->size()) return std::nullopt;
  if (skipUnits && TrimmedHead(Trimmed((*lines)[i]), 5) == "(hrs)") ++i;
  std::vector<RoutingRow> rows;
  for (; i < lines->size() && rows.size() < static_cast<size_t>(kRoutingMaxRows); ++i) {
    const std::string& l = (*lines)[i];
    // A blank line ends the table; whatever follows it in the report is not read.
    if (Trimmed(l).empty()) break;
    rows.push_back({FieldValue(l, 1, 10), FieldValue(l, 81, 90), FieldValue(l, 91, 100),
                    FieldValue(l, 101, 110)});
  }
  return rows;
}

// Walks the profile edge by edge and interpolates on the first edge that spans the elevation,
// starting at the last point for direction 2 and at the first point otherwise. An edge from (10,
// 100) to (30, 90) meets elevation 95 at station 20. The result is 0 when no edge spans it, which
// cannot be told from a crossing at station 0.
float ProfileStationAt(const std::vector<XY>& profile, float elevation, int direction) {
  const int n = static_cast<int>(profile.size());
  for (int s = 1; s < n; ++s) {
    const XY& p = direction == 2 ? profile[n - s] : profile[s - 1];
    const XY& c = direction == 2 ? profile[n - 1 - s] : profile[s];
    if ((p.y <= elevation && c.y >= elevation) || (p.y >= elevation && c.y <= elevation)) {
      // On a nearly level edge the division below would be by almost nothing, so the edge's
      // starting point is taken.
      if (std::fabs(c.y - p.y) < 0.001f) return p.x;
      return p.x + (elevation - p.y) * (c.x - p.x) / (c.y - p.y);
    }
  }
  return 0;
}

// ---- Overtopping frames

std::optional<float> ReservoirLevelAt(const std::vector<RoutingRow>& routing, float time) {
  if (routing.empty()) return std::nullopt;
  // Takes the first row at or after the time and does not interpolate: with rows at 1 and 2 hours,
  // a time of 1.5 gets the level of the 2-hour row. Times past the table get the last level. The
  // rows must be in time order.
  for (const RoutingRow& r : routing)
    if (r.time >= time) return r.reservoir;
  return routing.back().reservoir;
}

// Assembles the section for row f from the dam profile: the points before the headcut station S,
// the surface point at S, the foot of the face at base elevation Zb, a level floor to station N,
// and the profile points beyond N. The index i counts profile points from 1, which is why P is
// read at i - 1.
void BuildErodedProfile(const std::vector<XY>& P, const HeadcutRun& run, int f, int lastFrame,
                        HeadcutCarry& carry, HeadcutFrame& frame) {
  std::vector<XY>& E = frame.eroded;
  E.clear();
  frame.breach.clear();
  const int n = static_cast<int>(P.size());
  if (n == 0 || f < 0 || f >= run.RowCount()) {
    // The carry is emptied too, so the next frame cannot compare its foot with an outdated
    // section.
    carry.eroded = E;
    return;
  }
  const float S = run.stations[f], Zb = run.baseElevations[f];
  const float L = run.lowEdges[f], U = run.highEdges[f];
  // Each call replaces the breach, so the last one made decides. The boxes set in the loop below
  // survive when the headcut lies beyond the last inner point; otherwise the box from N to S takes
  // their place.
  auto box = [&](float x1, float x2) { frame.breach = {{x1, L}, {x2, L}, {x2, U}, {x1, U}}; };
  // E holds points 1, 2, ... of the eroded section at 0, 1, ...
  if (S == 0) {
    // Station 0 has two meanings: in rows 0 and 1 the dam still stands whole, from row 2 on it is
    // gone.
    if (f <= 1) {
      E = P;
    } else {
      // Washed out: the two ends of the dam, the breach across it.
      E = {P[0], P[n - 1]};
      box(P[n - 1].x, S);
    }
  } else {
    E.push_back(P[0]);
    int i = 2;
    for (; i <= n - 1 && P[i - 1].x < S; ++i) {
      E.push_back(P[i - 1]);
      box(P[i - 1].x, S);
    }
    if (i > n - 1) {
      // The headcut lies beyond the last inner point: the whole section.
      E = P;
    } else {
      const float den = P[i - 1].x - P[i - 2].x;
      // Interpolates the surface height at S between the points on either side. With (100, 50) and
      // (140, 30), S = 110 gives 30 + 20 * 30 / 40 = 45. A vertical edge would divide by zero, so
      // it takes the later point's height.
      const float Ys = den != 0 ? P[i - 1].y + (P[i - 2].y - P[i - 1].y) * (P[i - 1].x - S) / den
                                : P[i - 1].y;
      E.push_back({S, Ys});
      // From here i is the place, counted from 1, that the foot takes in E. The same index in the
      // carried section therefore names the point with that number in the previous frame.
      ++i;
      float foot = S;
      // Code 0 leaves the foot straight below S, a vertical face; other codes let the face slope.
      if (run.stabilityCodes[f] != 0) {
        // A slope of 0 would divide by zero below. The substitute stays in the carry, so later
        // frames use it too.
        if (carry.downstreamSlope == 0) carry.downstreamSlope = 3;
        // With S = 110, a surface height of 45, a base of 30 and slope 3, the foot lies at 110 +
        // 15 / 3 = 115.
        foot = S + (Ys - Zb) / carry.downstreamSlope;
        // Played forward, the foot of the face never moves back downstream.
        if (lastFrame == f - 1 && static_cast<size_t>(i - 1) < carry.eroded.size() &&
            foot > carry.eroded[i - 1].x)
          foot = carry.eroded[i - 1].x;
      }
      E.push_back({foot, Zb});
      // Searching from the far end finds where the floor leaves the downstream face. A search from
      // the front would stop at the upstream face, which can pass through the same height.
      const float N = ProfileStationAt(P, Zb, 2);
      E.push_back({N, Zb});
      box(N, S);
      for (int j = 1; j < n; ++j)
        if (P[j].x > N) E.push_back(P[j]);
    }
  }
  carry.eroded = E;
}

std::vector<XY> BuildWaterLine(const std::vector<XY>& P, const std::vector<XY>& E,
                               std::optional<float> reservoir, int f, HeadcutCarry& carry) {
  // The first row shows no water, and neither does a row without a reservoir level.
  if (f == 0 || !reservoir || E.empty() || P.empty()) return {};
  size_t hk = 0;
  // The strict comparison keeps the first of equally high points, which on a level crest is its
  // upstream edge.
  for (size_t k = 1; k < E.size(); ++k)
    if (E[k].y > E[hk].y) hk = k;
  const float hx = E[hk].x, hy = E[hk].y, Zr = *reservoir;
  std::vector<XY> W = {{P[0].x, Zr}};
  float d = 0;
  if (Zr > hy) {
    // The depth over the crest is two thirds of the head: level 103 over a crest at 100 gives d =
    // 2. The crest height is remembered for later frames in which the level no longer tops the
    // section.
    d = 2.0f / 3.0f * (Zr - hy);
    carry.overtopCrestElevation = hy;
  }
  if (d != 0) {
    // Over the crest: the nappe drops past the highest point and follows
    // the eroded section, shifted downstream and up by d.
    W.push_back({hx, hy + d});
    W.push_back({hx + d / 2, hy + 0.667f * d});
    for (size_t k = hk + 1; k < E.size(); ++k) {
      W.push_back({E[k].x + d, E[k].y + d});
      const size_t m = W.size() - 1;
      // Where the shifted section climbs, the point before it is lifted to the same height, so
      // this stretch of water does not run uphill.
      if (W[m].y > W[m - 1].y) W[m - 1].y = W[m].y;
    }
  } else {
    // The level carried to the line from the upstream toe to the crest.
    const float C = carry.overtopCrestElevation > 0 ? carry.overtopCrestElevation
                                                    : P[std::min<size_t>(1, P.size() - 1)].y;
    const float X1 = W[0].x, Y0 = P[0].y;
    // Finds the station at which the level meets a straight line from the upstream toe to the
    // crest station. With toe (0, 50), crest station 100 and C = 100, a level of 80 ends at 60.
    // Equal heights would divide by zero, so the crest station is used.
    W.push_back({C != Y0 ? X1 + (hx - X1) * (Zr - Y0) / (C - Y0) : hx, Zr});
  }
  const float Zl = W.back().y;
  // The test lowers k before the body runs, so the loop covers the last but one point down to
  // point 0 without wrapping the unsigned index. Points lower than the end of the line are lifted
  // to it.
  for (size_t k = W.size() - 1; k-- > 0;)
    if (W[k].y < Zl) W[k].y = Zl;
  return W;
}

// Snaps twice. The first pass rounds the profile's extent to get the x edges; the second keeps
// those edges as its starting point and takes y from the breach limits. The panel thus shows
// stations along the same stretch as the section panel.
void DrawHeadcutPlanPanel(ResultGraphModel& model, Canvas& pic, const std::vector<XY>& P,
                          const std::vector<XY>& B, const HeadcutRun& run) {
  if (P.empty()) {
    TitleNotAvailable(model, pic);
    return;
  }
  Extent e = ExtentOf(P, P.size());
  if (e.xMin >= e.xMax || e.yMin >= e.yMax) {
    TitleNotAvailable(model, pic);
    return;
  }
  // The section panel adds the same 5 percent, so both panels enter the first rounding with the
  // same extent.
  e.yMax += 0.05f * (e.yMax - e.yMin);
  pic.Clear();
  Pen(pic, kBlack, 1, kSolid);
  float ix = 0, iy = 0;
  SnapAndScale(model, e, ix, iy, pic);
  // Without the four corners of a breach the cleared panel stays blank, but its frame is still
  // recorded below.
  if (B.size() == 4) {
    // The limits come from the whole run and not from this row, which keeps the vertical scale
    // steady while the breach grows. Edges of 40 and 90 give D = 50 and a range from 30 to 100
    // before rounding.
    const float D = run.highEdgeMax - run.lowEdgeMin;
    e.yMin = run.lowEdgeMin - 0.2f * D;
    e.yMax = run.highEdgeMax + 0.2f * D;
    e.xMin = static_cast<float>(model.frames.frame.xMin);
    e.xMax = static_cast<float>(model.frames.frame.xMax);
    SnapAndScale(model, e, ix, iy, pic);
    const Clip k = ClipOf(model);
    const float centre = run.centreLines.empty() ? 0.0f : run.centreLines[0];
    Pen(pic, kBlack, 1, kDashDot);
    Seg(k, pic, k.minX, centre, k.maxX, centre);
    Pen(pic, kBlack, 1, kDotted);
    Seg(k, pic, k.minX, run.highEdgeMax, k.maxX, run.highEdgeMax);
    Seg(k, pic, k.minX, run.lowEdgeMin, k.maxX, run.lowEdgeMin);
    // Three sides: the opening's downstream side is left open.
    Pen(pic, kBlue, 2, kSolid);
    Polyline(k, pic, B);
    pic.SetDrawWidth(1);  // tic marks as thin as on the section panel
    DrawTic(model, ix, iy, pic);
    DrawAxis(model, ix, iy, pic);
  }
  // Recorded after DrawAxis, which passes the frame through Scaling once more, and before the
  // section panel replaces the frame with its own.
  model.animYMax = model.frames.frame.yMax;
  model.animYMin = model.frames.frame.yMin;
}

bool DrawHeadcutSectionPanel(ResultGraphModel& model, Canvas& picA, Canvas& pic,
                             const std::vector<XY>& P, const HeadcutFrame& frame) {
  // With fewer than four points the plan panel is wiped as well, so that nothing of an earlier
  // frame remains beside the message.
  if (P.size() < 4) {
    pic.SetDrawStyle(kSolid);
    pic.Clear();
    TitleNotAvailable(model, picA);
    return false;
  }
  Extent e = ExtentOf(P, P.size());
  e.yMax += 0.05f * (e.yMax - e.yMin);
  picA.Clear();
  Pen(picA, kBlack, 1, kDotted);
  float ix = 0, iy = 0;
  SnapAndScale(model, e, ix, iy, picA);
  // Keeps the section's rounded frame as graph 17's last view; the plan panel's frame is not
  // stored there.
  model.frames.graphZoom[kAnimationGraph] = Stored(model.frames.frame);
  const Clip k = ClipOf(model);
  // The dam as built, closed.
  std::vector<XY> outline = P;
  // Repeating the first point makes the polyline return along the base.
  outline.push_back(P[0]);
  Polyline(k, picA, outline);
  if (!frame.water.empty()) {
    Pen(picA, kBlue, 2, kSolid);
    Polyline(k, picA, frame.water);
  }
  // Drawn after the water so that the eroded surface stays visible where the two lines meet.
  Pen(picA, kRed, 2, kSolid);
  Polyline(k, picA, frame.eroded);
  DrawAxis(model, ix, iy, picA);
  DrawTic(model, ix, iy, picA);
  return true;
}

// ---- Internal-erosion frames

namespace {

// Point k (1-15) of a row.
XY Pt(const BriRow& r, int k) { return {r.x[k - 1], r.y[k - 1]}; }

// Points 14 and 15 are left out, so they do not widen the frame; lines drawn to them are clipped
// to it.
Extent BriExtent(const BriRow& r) {
  std::array<XY, 13> p;
  for (int k = 1; k <= 13; ++k) p[k - 1] = Pt(r, k);
  return ExtentOf(p, p.size());
}

}  // namespace

// Finds where the height of point 10 meets the edge from point 7 to point 8. With points 7 at (50,
// 20) and 8 at (90, 0) and a height of 10, the result is 70. Station 7 is returned when point 8 is
// not farther along or the edge is level.
float ExitStation(const BriRow& r) {
  const XY p7 = Pt(r, 7), p8 = Pt(r, 8), p10 = Pt(r, 10);
  if (p7.x >= p8.x) return p7.x;
  if (p7.y != p8.y) return p7.x + (p7.y - p10.y) * (p8.x - p7.x) / (p7.y - p8.y);
  return p7.x;
}

float ReservoirEnd(const BriRow& r, float level) {
  const XY p1 = Pt(r, 1), p2 = Pt(r, 2), p4 = Pt(r, 4), p13 = Pt(r, 13);
  const int c = r.flowCode;
  // Steps back from point 13 by the face's run for the height above point 2, divided by 4.5. For
  // point 13 at station 80, a height difference of 18 and a face running 60 over a rise of 30,
  // that is 80 - 36 / 4.5 = 72.
  if (c >= 4 && c <= 6) return p13.x - (level - p2.y) * (p4.x - p1.x) / (p4.y - p1.y) / 4.5f;
  // Codes up to 3 and 8, and any code the engine does not write: where the
  // level meets the upstream face.
  return p1.x + (level - p1.y) * (p4.x - p1.x) / (p4.y - p1.y);
}

bool DrawInternalPlanPanel(ResultGraphModel& model, Canvas& pic, const BriTable& table, int n) {
  if (n < 0 || n >= static_cast<int>(table.rows.size())) return false;
  const BriRow& r = table.rows[n];
  const float Lmin = table.leastLowEdge, Hmax = table.greatestHighEdge;
  Extent e = BriExtent(r);
  // The least and greatest edges belong to the whole table, so the vertical range is the same for
  // each row.
  e.yMin = Lmin - 0.2f * (Hmax - Lmin);
  e.yMax = Hmax + 0.2f * (Hmax - Lmin);
  if (e.yMin >= e.yMax || e.xMin >= e.xMax) {
    TitleNotAvailable(model, pic);
    return false;
  }
  pic.Clear();
  Pen(pic, kBlack, 1, kSolid);
  float ix = 0, iy = 0;
  SnapAndScale(model, e, ix, iy, pic);
  // The read-out uses the frame the panel is drawn in.
  model.animYMax = model.frames.frame.yMax;
  model.animYMin = model.frames.frame.yMin;
  const Clip k = ClipOf(model);
  Pen(pic, kBlack, 1, kDotted);
  // These dotted lines mark the limits over the whole run, while the dash-dot lines further down
  // mark the edges of this row.
  Seg(k, pic, k.minX, Hmax, k.maxX, Hmax);
  Seg(k, pic, k.minX, Lmin, k.maxX, Lmin);
  const XY p2 = Pt(r, 2), p3 = Pt(r, 3), p4 = Pt(r, 4), p6 = Pt(r, 6), p9 = Pt(r, 9);
  if (p3.y < p4.y && p3.x < p9.x) {
    Pen(pic, RgbValue(160, 160, 240), 1, kSolid);
    // The box ends at whichever of points 9 and 6 has the smaller station, so it does not reach
    // past point 6.
    DrawHABox(std::min(p9.x, p6.x), r.highEdge, p3.x, r.lowEdge, k.minX, k.minY, k.maxX, k.maxY,
              pic);
  }
  const float xs = ExitStation(r);
  Pen(pic, kBlack, 1, kDashDot);
  Seg(k, pic, p2.x, r.highEdge, xs, r.highEdge);
  Seg(k, pic, p2.x, r.lowEdge, xs, r.lowEdge);
  DrawTic(model, ix, iy, pic);
  DrawAxis(model, ix, iy, pic);
  return true;
}

bool DrawInternalSectionPanel(ResultGraphModel& model, Canvas& picA, const BriTable& table,
                              int n) {
  if (n < 0 || n >= static_cast<int>(table.rows.size())) return false;
  const BriRow& r = table.rows[n];
  Extent e = BriExtent(r);
  e.yMax += 0.05f * (e.yMax - e.yMin);
  if (e.yMin >= e.yMax || e.xMin >= e.xMax) {
    TitleNotAvailable(model, picA);
    return false;
  }
  picA.Clear();
  Pen(picA, kBlack, 1, kSolid);
  float ix = 0, iy = 0;
  SnapAndScale(model, e, ix, iy, picA);
  model.frames.graphZoom[kAnimationGraph] = Stored(model.frames.frame);
  const Clip k = ClipOf(model);
  auto line = [&](XY a, XY b) { Seg(k, picA, a.x, a.y, b.x, b.y); };
  // Sixteen entries let the index equal the point number; entry 0 is not used.
  XY p[16];
  for (int i = 1; i <= 15; ++i) p[i] = Pt(r, i);
  Pen(picA, kBlack, 1, kDotted);
  // The dotted outline of points 1, 4, 5 and 8 goes down first, and the solid lines of the present
  // state are drawn over it.
  line(p[1], p[4]);
  line(p[4], p[5]);
  line(p[5], p[8]);
  Pen(picA, kBlack, 1, kSolid);
  line(p[1], p[2]);
  line(p[2], p[9]);
  line(p[8], p[1]);
  if (p[3].x < p[11].x) {
    // The embankment above the opening, cut at the station of point 11.
    const float x11 = p[11].x;
    const XY foot{x11, p[6].y};
    // The cases follow the outline from point 3 to 4, 5 and 6 and stop at the first edge whose end
    // lies beyond x11. Their order matters, since each relies on the earlier tests having failed.
    if (p[4].x > x11) {
      // The cut on the sloping edge is interpolated: with points 3 at (20, 10) and 4 at (60, 30),
      // x11 = 40 gives height 20.
      const XY c{x11, p[3].y + (x11 - p[3].x) * (p[4].y - p[3].y) / (p[4].x - p[3].x)};
      line(p[3], c);
      line(c, foot);
      line(foot, p[3]);
    } else if (p[5].x > x11) {
      line(p[3], p[4]);
      // Between points 4 and 5 no interpolation is done; the cut takes the height of point 5.
      line(p[4], {x11, p[5].y});
      line({x11, p[5].y}, foot);
      line(foot, p[3]);
    } else if (p[6].x > x11) {
      const XY c{x11, p[5].y + (x11 - p[5].x) * (p[6].y - p[5].y) / (p[6].x - p[5].x)};
      line(p[3], p[4]);
      line(p[4], p[5]);
      line(p[5], c);
      line(c, foot);
      line(foot, p[3]);
    } else {
      // The cut lies at or beyond point 6, so the piece keeps its full outline.
      line(p[3], p[4]);
      line(p[4], p[5]);
      line(p[5], p[6]);
      line(p[6], p[3]);
    }
  }
  const float xs = ExitStation(r);
  Pen(picA, kRed, 2, kSolid);
  line(p[9], p[10]);
  // The red floor runs level to the exit station, from where a black line continues to point 8.
  line(p[10], {xs, p[10].y});
  Pen(picA, kBlack, 1, kSolid);
  line({xs, p[10].y}, p[8]);
  DrawTic(model, ix, iy, picA);
  DrawAxis(model, ix, iy, picA);
  return true;
}

void DrawInternalWater(ResultGraphModel& model, Canvas& picA, const BriRow& r, int n,
                       float level, float tailwater) {
  // Reads the model's current frame, so the section panel must have been drawn just before; after
  // a plan panel the lines would be clipped to the wrong range.
  const Clip k = ClipOf(model);
  auto line = [&](XY a, XY b) { Seg(k, picA, a.x, a.y, b.x, b.y); };
  XY p[16];
  for (int i = 1; i <= 15; ++i) p[i] = Pt(r, i);
  const int c = r.flowCode;
  const float K = ReservoirEnd(r, level);
  Pen(picA, RgbValue(0, 255, 0), 2, kSolid);
  // The line starts before point 1 by the face's run divided by 4.5: a run of 45 starts it 10
  // units earlier, and the clip cuts what lies outside the frame.
  line({p[1].x - (p[4].x - p[1].x) / 4.5f, level}, {K, level});
  if (c >= 4 && c <= 6) {
    picA.SetForeColor(RgbValue(255, 0, 255));
    line({K, level}, p[13]);
  }
  if (c == 1 || c == 3 || c == 4) {
    picA.SetForeColor(RgbValue(128, 255, 128));
    line(p[13], p[12]);
  }
  if (c != 8 && n > 0) {
    // Finds where the height of point 14 meets the edge from point 5 to 8: with (60, 30), (100,
    // 10) and height 15 that is station 90. The maximum below keeps the line from running
    // backwards.
    const float a = p[5].y != p[8].y
                        ? p[5].x + (p[8].x - p[5].x) * (p[5].y - p[14].y) / (p[5].y - p[8].y)
                        : p[14].x;
    picA.SetForeColor(RgbValue(128, 128, 255));
    line(p[14], {std::max(p[14].x, a), p[14].y});
  }
  // The same interpolation places the start of the tailwater on the downstream face, and the line
  // then runs to the right edge of the frame. A level edge falls back to point 8.
  const float b = p[5].y != p[8].y
                      ? p[5].x + (p[8].x - p[5].x) * (p[5].y - tailwater) / (p[5].y - p[8].y)
                      : p[8].x;
  picA.SetForeColor(RgbValue(160, 128, 255));
  line({b, tailwater}, {k.maxX, tailwater});
}

// ---- Primitives

void DrawHALine(float x1, float y1, float x2, float y2, float minX, float minY, float maxX,
                float maxY, Canvas& picBox) {
  DrawClippedLine(x1, y1, x2, y2, minX, minY, maxX, maxY, picBox, false);
}

void DrawHABox(float x1, float y1, float x2, float y2, float minX, float minY, float maxX,
               float maxY, Canvas& picBox) {
  // The two corners are clipped as the ends of one segment, and nothing is drawn when that gives
  // no result.
  const auto s = ClipSegment(x1, y1, x2, y2, minX, minY, maxX, maxY);
  if (!s) return;
  auto F = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  picBox.FilledBox(F(s->x1), F(s->y1), F(s->x2), F(s->y2));
  if (s->hasTail) picBox.Line(F(s->x2), F(s->y2), F(s->tailX), F(s->tailY));
}

// ---- The animations of graph 17

namespace {

// Seven significant digits suit a single-precision value: 0.1 held as a float prints as 0.1,
// without the extra digits that widening brings.
QString TimeTextOf(float hours) { return QString::number(static_cast<double>(hours), 'g', 7); }

void FileError(const QString& text) {
  ShowMessage(nullptr, MsgIcon::Critical, kFileErrorTitle, text, QMessageBox::Ok);
}

// State that lives from frame to frame of an overtopping animation. ReadRows has to fill it before
// DrawFrame can draw, and the carry makes a frame depend on those drawn before it.
struct OvertopAnimation {
  ResultGraphModel* model = nullptr;
  Canvas* pic = nullptr;
  Canvas* picA = nullptr;
  std::vector<XY> profile;
  std::optional<HeadcutRun> run;
  std::vector<RoutingRow> routing;
  HeadcutCarry carry;

  std::optional<int> ReadRows() {
    const QString& deck = model->outFileName;
    const auto report = DamReport::Open(deck);
    // No report or outline gives nullopt, whereas unusable headcut files give 0 rows.
    // HeadcutFrameLines separates the same two cases by its titles.
    if (!report) return std::nullopt;
    const auto outline = readDamData(*report);
    if (!outline) return std::nullopt;
    profile = outline->points;
    run = ReadHeadcutFiles(deck);
    if (!run) return 0;
    bool failed = false;
    // Replaces the carried slope when the deck states one; otherwise the value from before stays,
    // and 0 becomes 3 on first use.
    if (const auto slope = ReadDamGeometry(deck, &failed)) carry.downstreamSlope = *slope;
    if (failed) FileError(kInputFileError);
    if (auto rows = ReadRoutingTable(deck, true)) {
      routing = std::move(*rows);
    } else {
      // Old levels are dropped so that they cannot be paired with the new run. The animation still
      // plays, without a water line.
      routing.clear();
      FileError(kOutputFileError);
    }
    return run->RowCount();
  }

  bool DrawFrame(int f) {
    if (!run || f < 0 || f >= run->RowCount() || !picA) return false;
    HeadcutFrame frame;
    BuildErodedProfile(profile, *run, f, model->animation.lastAnimFrame, carry, frame);
    // Needs the eroded section from the call above, and both calls update the same carry, so their
    // order is fixed.
    frame.water = BuildWaterLine(profile, frame.eroded, ReservoirLevelAt(routing, run->times[f]), f,
                                 carry);
    DrawHeadcutPlanPanel(*model, *pic, profile, frame.breach, *run);
    return DrawHeadcutSectionPanel(*model, *picA, *pic, profile, frame);
  }
};

struct InternalAnimation {
  ResultGraphModel* model = nullptr;
  Canvas* pic = nullptr;
  Canvas* picA = nullptr;
  BriTable table;
  // Levels of the last routing table read: a pass whose report cannot be
  // read draws with those (none: 0).
  std::vector<RoutingRow> routing;

  std::optional<int> ReadRows() {
    const QString& deck = model->outFileName;
    if (auto rows = ReadRoutingTable(deck, false))
      routing = std::move(*rows);
    else
      FileError(kOutputFileError);
    table = readBRIData(deck, false);
    return static_cast<int>(table.rows.size());
  }

  bool DrawFrame(int n) {
    if (n < 0 || n >= static_cast<int>(table.rows.size()) || !picA) return false;
    // The result is not used: a valid row counts as drawn even when a panel shows its message
    // instead.
    DrawInternalPlanPanel(*model, *pic, table, n);
    if (DrawInternalSectionPanel(*model, *picA, table, n)) {
      // Levels are paired with erosion rows by index and not by time; a row without a partner is
      // drawn with both levels at 0.
      const bool has = n < static_cast<int>(routing.size());
      DrawInternalWater(*model, *picA, table.rows[n], n, has ? routing[n].reservoir : 0.0f,
                        has ? routing[n].tailwater : 0.0f);
    }
    return true;
  }
};

template <typename Animation>
AnimationFrames MakeFrames(ResultGraphModel& model, GraphCanvases canvases,
                           std::function<QString(const Animation&, int)> time) {
  // The callbacks share this one object, which lives as long as one of them does. The model and
  // the canvases are held by plain pointers and must outlive the callbacks.
  auto a = std::make_shared<Animation>();
  a->model = &model;
  a->pic = &canvases.pic;
  a->picA = canvases.second;
  AnimationFrames frames;
  frames.readRows = [a] { return a->ReadRows(); };
  frames.timeText = [a, time](int row) { return time(*a, row); };
  frames.drawFrame = [a](int row) { return a->DrawFrame(row); };
  return frames;
}

}  // namespace

// Reads the run's files afresh on each call and fills the row count before it checks the row. A
// row outside the range therefore still reports how many rows exist, with no lines.
AnimationFrameLines HeadcutFrameLines(const QString& deckPath, bool internalErosion, int row) {
  AnimationFrameLines out;
  if (internalErosion) {
    out.table = readBRIData(deckPath, false);
    out.rowCount = static_cast<int>(out.table.rows.size());
    if (out.rowCount == 0) {
      out.title = kNoHeadcut;
      return out;
    }
    if (row < 0 || row >= out.rowCount) return out;
    const BriRow& r = out.table.rows[static_cast<size_t>(row)];
    out.time = TimeTextOf(r.time);
    std::vector<XY> section;
    for (size_t i = 0; i < r.x.size(); ++i) section.push_back({r.x[i], r.y[i]});
    out.lines.emplace_back(QStringLiteral("section"), std::move(section));
    return out;
  }
  const auto report = DamReport::Open(deckPath);
  const auto outline = report ? readDamData(*report) : std::nullopt;
  if (!outline) {
    out.title = kHeadcutNotAvailable;
    return out;
  }
  out.profile = outline->points;
  out.run = ReadHeadcutFiles(deckPath);
  out.rowCount = out.run ? out.run->RowCount() : 0;
  if (out.rowCount == 0) {
    out.title = kNoHeadcut;
    return out;
  }
  if (row < 0 || row >= out.rowCount) return out;
  // A fresh carry holds no earlier section, so the rule that holds the foot back has nothing to
  // compare with. A row can therefore differ from the same row reached by playing forward.
  HeadcutCarry carry;
  if (const auto slope = ReadDamGeometry(deckPath)) carry.downstreamSlope = *slope;
  const auto routing = ReadRoutingTable(deckPath, true);
  const HeadcutRun& run = *out.run;
  BuildErodedProfile(out.profile, run, row, row - 1, carry, out.frame);
  out.frame.water = BuildWaterLine(out.profile, out.frame.eroded,
                                   ReservoirLevelAt(routing ? *routing : std::vector<RoutingRow>{},
                                                    run.times[static_cast<size_t>(row)]),
                                   row, carry);
  out.time = TimeTextOf(run.times[static_cast<size_t>(row)]);
  out.lines = {{QStringLiteral("eroded"), out.frame.eroded},
               {QStringLiteral("water"), out.frame.water},
               {QStringLiteral("breach"), out.frame.breach}};
  return out;
}

void RegisterHeadcutAnimations() {
  RegisterAnimation(RunKind::Overtopping, [](ResultGraphModel& m, GraphCanvases c) {
    return MakeFrames<OvertopAnimation>(m, c, [](const OvertopAnimation& a, int row) {
      // An index outside the rows, or a run that was not read, gives an empty time text.
      return a.run && row >= 0 && row < a.run->RowCount() ? TimeTextOf(a.run->times[row])
                                                           : QString();
    });
  });
  RegisterAnimation(RunKind::InternalErosion, [](ResultGraphModel& m, GraphCanvases c) {
    return MakeFrames<InternalAnimation>(m, c, [](const InternalAnimation& a, int row) {
      return row >= 0 && row < static_cast<int>(a.table.rows.size())
                 ? TimeTextOf(a.table.rows[row].time)
                 : QString();
    });
  });
}

}  // namespace quelda
