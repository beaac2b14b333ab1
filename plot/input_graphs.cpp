/*
 * Turns the text typed in the input grids into graph points and defines the two views that fit and
 * draw them. The readers take cells from the store, leave out incomplete entries, convert the rest
 * to numbers and return plain structs; nothing is drawn or reported there. Captions double as
 * keys: the text a reader puts in its result later selects the return form and the help topic, by
 * exact comparison. Each view fits its window in FindMinMax and its drawing methods clip lines
 * against window limits, so a change to the fit also changes what is visible.
 */
#include "plot/input_graphs.h"

#include <algorithm>
#include <string>

#include "common/gui/canvas.h"
#include "common/gui/clipped_line.h"
#include "common/gui/help_topics.h"
#include "common/text.h"
#include "project/hydrograph.h"
#include "project/input_store.h"

namespace quelda {

namespace {

std::string Element(const char* name, int index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

// Walks entries 1 to count - 1 of a two-cell table: `first` and `second`
// give an entry's two trimmed cells. An empty first cell skips the entry, an
// empty second cell drops it; text that is not a number counts as 0.
template <typename Cells>
std::vector<std::pair<double, double>> PairsOf(int count, Cells cells) {
  std::vector<std::pair<double, double>> out;
  // Entry 0 is never read, so a count of 5 looks at entries 1 to 4 and a count of 0 or 1 gives no
  // pairs. The capacity limits the pairs kept, not the entries looked at: blank entries do not use
  // it up.
  for (int e = 1; e < count && static_cast<int>(out.size()) < kProfileCapacity; ++e) {
    const auto [first, second] = cells(e);
    if (first.empty() || second.empty()) continue;
    out.emplace_back(SafeCDbl(first), SafeCDbl(second));
  }
  return out;
}

// Profiles: one point per column, station in row 1, elevation in row 2.
std::vector<PlotPoint> ProfilePoints(const InputStore& store, const std::string& grid) {
  std::vector<PlotPoint> points;
  for (const auto& [station, elevation] : PairsOf(store.Cols(grid), [&](int c) {
         return std::pair{store.CellTrimmed(grid, 1, c), store.CellTrimmed(grid, 2, c)};
       }))
    points.push_back({station, elevation});
  return points;
}

// Ratings: one point per row, elevation in column 1, discharge in column 2,
// drawn with the discharge across.
std::vector<PlotPoint> RatingPoints(const InputStore& store, const std::string& grid) {
  std::vector<PlotPoint> points;
  // The pair arrives as elevation then discharge and is stored swapped: a row of 102.5 and 40
  // becomes the point x 40, y 102.5.
  for (const auto& [elevation, discharge] : PairsOf(store.Rows(grid), [&](int r) {
         return std::pair{store.CellTrimmed(grid, r, 1), store.CellTrimmed(grid, r, 2)};
       }))
    points.push_back({discharge, elevation});
  return points;
}

const QString kDamCrestCaption = QStringLiteral("Dam Crest Profile");
const QString kAuxProfileCaption = QStringLiteral("Auxiliary Spillway Surface Profile");
const QString kTailwaterCaption = QStringLiteral("Tailwater Rating Table");
const QString kAuxRatingCaption = QStringLiteral("Aux Spillway Rating Table");

}  // namespace

// ---------------------------------------------------------------- hydrograph

HydrographGraphData ReadHydrograph(const InputStore& store) {
  const std::string f = "frmHydrographData";
  HydrographGraphData data;
  data.title = QString::fromStdString(store.Text(f + ".txtTitle"));
  double start = 0;
  std::string grid = f + ".varTable";
  // With optConst set the points come from another grid and the start time is added to each time:
  // start 2.5 and time 0.5 plot at 3. Otherwise the start stays 0 and txtStartTime is not read.
  if (store.IsSet(f + ".optConst")) {
    grid = f + ".grdTable";
    const std::string text = TrimBlanks(store.Text(f + ".txtStartTime"));
    if (!text.empty()) {
      const auto value = ParseDouble(text);
      if (!value) return data;
      start = *value;
    }
  }
  // The points the run will use: a blank discharge is 0 at its own time.
  for (const auto& [time, flow] : ReadHydrographGrid(store, grid).points) {
    if (static_cast<int>(data.points.size()) >= kHydrographCapacity) break;
    data.points.push_back({time + start, flow});
  }
  return data;
}

void SetHydrographView(PlotView& view, const HydrographGraphData& data) {
  view.points = data.points;
  view.xAxisTitle = "Time (hrs)";
  view.yAxisTitle = "Discharge (cfs)";
  view.graphTitle = data.title;
}

// ---------------------------------------------------------------- profiles and ratings

namespace {

// A profile or rating graph's data: its points, caption and axis titles.
ProfileGraphData GraphOf(ProfileTable table, std::vector<PlotPoint> points, const QString& caption,
                         const QString& xAxisTitle) {
  ProfileGraphData d;
  d.table = table;
  d.points = std::move(points);
  d.caption = caption;
  d.xAxisTitle = xAxisTitle;
  d.yAxisTitle = "Elevation (ft)";
  return d;
}

}  // namespace

ProfileGraphData ReadDamCrestProfile(const InputStore& store) {
  ProfileGraphData d = GraphOf(ProfileTable::DamCrest, ProfilePoints(store, "frmDamSurface.grdTable"),
                               kDamCrestCaption, "Station Feet");
  if (store.IsSet("frmProjectInformation.optInternalErosionBreachAnalysis")) {
    const auto box = [&](const char* name) {
      return TrimBlanks(store.Text(std::string("frmDamSurface.") + name));
    };
    // The braces below fill Conduit by position, so the order station, invert, width, height must
    // match the struct. One blank box leaves the conduit unset, and the crest is drawn alone.
    const std::string s = box("textConduitProfileStation"), b = box("textConduitBaseElevation");
    const std::string w = box("textConduitWidth"), h = box("textConduitHeight");
    if (!s.empty() && !b.empty() && !w.empty() && !h.empty())
      d.conduit = Conduit{SafeCDbl(s), SafeCDbl(b), SafeCDbl(w), SafeCDbl(h)};
  }
  return d;
}

ProfileGraphData ReadAuxSpillwayProfile(const InputStore& store) {
  return GraphOf(ProfileTable::AuxProfile, ProfilePoints(store, "frmAuxSpillwayProfile.grdProfile"),
                 kAuxProfileCaption, "Station Feet");
}

ProfileGraphData ReadTailwaterRating(const InputStore& store) {
  return GraphOf(ProfileTable::Tailwater, RatingPoints(store, "frmPSRatingTable.grdTable"), kTailwaterCaption,
                 "Discharge (cfs)");
}

ProfileGraphData ReadAuxRating(const InputStore& store, int index) {
  return GraphOf(ProfileTable::AuxRating,
                 RatingPoints(store, Element("frmAuxRatingTable.grdTable", index < 0 || index > 2 ? 0 : index)),
                 kAuxRatingCaption, "Discharge (cfs)");
}

QString ReturnFormOfProfileCaption(const QString& caption) {
  if (caption == kDamCrestCaption) return "frmDamSurface";
  if (caption == kTailwaterCaption) return "frmPSRatingTable";
  if (caption == kAuxRatingCaption) return "frmAuxRatingTable";
  if (caption == kAuxProfileCaption) return "frmAuxSpillwayProfile";
  return {};
}

QString HelpTopicOfProfileCaption(const QString& caption) {
  if (caption == kDamCrestCaption) return kHelpDamSurfaceDescription;
  if (caption == kTailwaterCaption) return kHelpTailwaterRatingTable;
  return kHelpAuxiliarySpillway;
}

ProfileView::ProfileView() {
  margins.right = 1.0 / 5;
  xCaptionTop = 87;
  doubleLargeXTicInterval = true;
  warnOnScalingFailure = false;
}

void ProfileView::Set(const ProfileGraphData& data) {
  points = data.points;
  // Copied even when empty: the window is reused for all four tables, and a conduit from an
  // earlier crest profile would otherwise be drawn over a rating.
  conduit = data.conduit;
  xAxisTitle = data.xAxisTitle;
  yAxisTitle = data.yAxisTitle;
  graphTitle = data.caption;
}

// The base class fits the points first, and its failure ends the fit. For a fitted y range of 60
// to 80 and a conduit with invert 50 and height 4, yMin drops to 50, then to 46 because it equals
// the invert, and yMax rises to 84.
bool ProfileView::FindMinMax() {
  if (!PlotView::FindMinMax()) return false;
  if (!conduit) return true;
  // The window takes in the whole conduit, with one conduit height of room
  // above it (and below it when its invert is the lowest value).
  const Conduit& c = *conduit;
  DataWindow& w = window;
  if (c.station + c.width / 2 > w.xMax) w.xMax = c.station + c.width / 2;
  if (c.station - c.width / 2 < w.xMin) w.xMin = c.station - c.width / 2;
  if (c.invert + c.height > w.yMax) w.yMax = c.invert + c.height;
  if (c.invert < w.yMin) w.yMin = c.invert;
  // This must follow the line that lowers yMin to the invert, since the exact comparison relies on
  // that copy. When yMin is already below the invert, no room is added underneath.
  if (w.yMin == c.invert) w.yMin -= c.height;
  w.yMax += c.height;
  return true;
}

void ProfileView::DrawExtras(Canvas& canvas, const GraphStyle&) const {
  if (!conduit || points.empty()) return;
  const Conduit& c = *conduit;
  // Clipped against (and mirrored in) the window the draw started from;
  // Frame and the mouse tools draw twice, so the second draw meets the
  // final window.
  const DataWindow& s = startingWindow();
  const auto line = [&](double x1, double y1, double x2, double y2) {
    DrawClippedLine(x1, y1, x2, y2, s.xMin, s.yMin, s.xMax, s.yMax, canvas, false);
  };
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(RgbValue(255, 0, 0));
  const double left = c.station - c.width / 2, right = c.station + c.width / 2;
  const double bottom = c.invert, top = c.invert + c.height;
  line(left, bottom, right, bottom);
  line(left, bottom, left, top);
  line(left, top, right, top);
  line(right, bottom, right, top);
  canvas.SetForeColor(RgbValue(0, 0, 0));
  const double cx = c.station, cy = c.invert + c.height / 2;
  // The arms are a twentieth of the window's span, not of the conduit's size: a window 200 ft wide
  // gets horizontal arms of 10 ft, so even a tiny conduit can be found.
  const double armX = (s.xMax - s.xMin) / 20, armY = (s.yMax - s.yMin) / 20;
  line(cx - armX, cy, cx + armX, cy);
  line(cx, cy - armY, cx, cy + armY);
}

// ---------------------------------------------------------------- structure table

StructureCurves ReadStructureTable(const InputStore& store) {
  const std::string grid = "frmStructureTable.grdTable";
  StructureCurves data;
  // Column 0 is not read, column 1 holds the elevation and the curves start at column 2, hence the
  // 2: five columns give three curves, three give one, and two or fewer give none because the loop
  // does not run. The row limit counts blank rows too, unlike the capacity in PairsOf.
  const int curves = std::min(3, store.Cols(grid) - 2);
  const int rows = std::min(50, store.Rows(grid) - 1);
  for (int c = 1; c <= curves; ++c)
    for (int i = 1; i <= rows; ++i) {
      const std::string value = store.CellTrimmed(grid, i, c + 1);
      const std::string elevation = store.CellTrimmed(grid, i, 1);
      // A blank value drops the row from this curve only; a blank elevation drops it from every
      // curve.
      if (value.empty() || elevation.empty()) continue;
      data.curves[c - 1].push_back({SafeCDbl(value), SafeCDbl(elevation)});
    }
  return data;
}

StructureMenu StructureMenuFor(const StructureCurves& data) {
  StructureMenu m;
  for (int c = 0; c < 3; ++c) {
    // One point makes no line, so such a curve cannot be chosen. With curves of 1, 5 and 3 points,
    // items 2 and 3 are enabled and 2 is checked.
    m.enabled[c] = data.curves[c].size() >= 2;
    if (m.enabled[c] && m.checked == 0) m.checked = c + 1;
  }
  return m;
}

QString StructureCaption(int checked) {
  switch (checked) {
    case 1: return "PS Discharge (cfs)";
    case 2: return "Storage Volume (acre ft)";
    case 3: return "Surface Area (acres)";
    default: return {};
  }
}

StructureView::StructureView() {
  margins.bottom = 1.0 / 3;
  drawTitle = false;
}

bool StructureView::FindMinMax() {
  const auto& d = data.curves;
  // Only a table without a single point gives false here. One with too few points for a line goes
  // on to the next test and returns true with its window untouched.
  if (d[0].empty() && d[1].empty() && d[2].empty()) return false;
  // With no curve chosen the window stays as it is (zero after a load):
  // the axes are drawn without a curve.
  if (checked < 1 || checked > 3 || d[checked - 1].empty()) return true;
  window = WindowAround(d[checked - 1]);
  return true;
}

void StructureView::DrawLabel(Canvas& canvas, const GraphStyle& style) const {
  // The canvas's own font throughout: this graph never changes its size.
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(style.colors[1]);
  canvas.SetScale(0, 0, 100, 100);
  const QString caption = StructureCaption(checked);
  if (!caption.isEmpty()) {
    canvas.SetCurrentX(45);
    canvas.SetCurrentY(85);
    canvas.Print(caption);
  }
  const QString name = "Elevation";
  for (int k = 1; k <= name.size(); ++k) {
    canvas.SetCurrentX(3);
    canvas.SetCurrentY(20 + 4.0 * (k - 1));
    canvas.Print(name.mid(k - 1, 1));
  }
  canvas.SetCurrentX(2.3);
  canvas.SetCurrentY(58.8);
  canvas.Print("(ft)");
  // The texts were placed on a 0 to 100 scale; this puts the data scale back for whatever is drawn
  // next.
  SetCanvasMapping(canvas);
}

void StructureView::DrawGraph(Canvas& canvas, const GraphStyle& style) const {
  SetCanvasMapping(canvas);
  // Must come before the indexing below: checked is 0 when no curve has two points, and checked -
  // 1 would then be out of range.
  if (checked < 1 || checked > 3) return;
  canvas.SetForeColor(style.colors[1]);
  canvas.SetDrawStyle(0);
  const auto& pts = data.curves[checked - 1];
  const DataWindow& w = window;
  for (std::size_t i = 1; i < pts.size(); ++i)
    DrawClippedLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, w.xMin, w.yMin, w.xMax, w.yMax,
                    canvas, false);
}

}  // namespace quelda
