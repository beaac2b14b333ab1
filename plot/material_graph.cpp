/*
 * Reads one spillway's stations and elevations into numbered outlines, paints them as filled
 * layers and draws the matching legend. LoadMaterialGraph parses the texts, refuses bad ones and
 * fixes the paint order; its data reach the view through Set. FindMinMax must then set the data
 * window before DrawGraph and DrawLabel, which take their coordinates from it. Outlines 1 to n are
 * materials and n + 1 is the profile, and a material's number also picks its colour on graph and
 * legend.
 */
#include "plot/material_graph.h"

#include <stdexcept>
#include <string>

#include "common/gui/canvas.h"
#include "common/gui/clipped_line.h"
#include "common/text.h"
#include "project/project.h"

namespace quelda {

namespace {

// Added to a 1-based material number, so the first material takes entry 14, and 13 + 96 = 109 is
// the last that DrawGraph accepts.
constexpr int kFirstMaterialColor = 13;
constexpr int kProfileColor = 109;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The spillway's surface profile (what its profile grid shows, stored into
// the spillway's record by the screen before a Plot): complete columns,
// packed; false when a cell is not a number.
bool ReadProfile(const AuxSpillwayRecord& record, LayerTable& t, int outline) {
  for (int j = 1; j <= kLayerPoints; ++j) {
    const std::string st = TrimBlanks(record.profile(1, j)), el = TrimBlanks(record.profile(2, j));
    // A column with only one cell filled is skipped, not refused. With columns 1, 2 and 4
    // complete, the points become 1, 2 and 3, because Add numbers them by its own count.
    if (st.empty() || el.empty()) continue;
    const auto s = ParseDouble(st), e = ParseDouble(el);
    if (!s || !e) return false;
    t.Add(outline, *s, *e);
  }
  return true;
}

}  // namespace

// The result holds either data or a message: `d` is moved into it only after the last check, so a
// half-read table is never handed on.
MaterialGraphLoad LoadMaterialGraph(const Project& project) {
  MaterialGraphLoad load;
  const int s = project.activeSpillwayIndex < 0 || project.activeSpillwayIndex > 2
                    ? 0
                    : project.activeSpillwayIndex;
  MaterialGraphData d;
  d.integrity = project.inputs.IsSet("frmAuxSpillways.optVosk(" + std::to_string(s) + ")");
  d.valleyFloor = Q(project.auxSpillwayRecords[s].valleyFloorElevation);
  const QString invalidProfile = "Surface profile contains invalid data.";
  if (!d.integrity) {
    // Drawn without materials; the spillway's material count stays as it is.
    d.n = 0;
    if (!ReadProfile(project.auxSpillwayRecords[s], d.layers, 1)) {
      load.message = invalidProfile;
      return load;
    }
    d.caption = "Aux. Spillway Profile Graph";
    load.data = std::move(d);
    return load;
  }
  const int n = project.materialCount[s];
  const auto description = [&](int k) {
    return Q(project.materialRecords(s, project.materialOrder(s, k)).description);
  };
  // The profile needs outline n + 1, so 99 materials are the most that fit in 100 outlines.
  if (n >= kLayerOutlines) {
    // No room left for the profile.
    load.message = "Material " + description(n) + " contains invalid data.";
    return load;
  }
  d.n = n;
  for (int k = 1; k <= n; ++k) {
    const MaterialRecord& r = project.materialRecords(s, project.materialOrder(s, k));
    for (int p = 1; p <= kLayerPoints; ++p) {
      const std::string& st = r.points(1, p);
      if (st.empty()) continue;
      const auto sv = ParseDouble(st), ev = ParseDouble(r.points(2, p));
      if (!sv || !ev) {
        load.message = "Material " + Q(r.description) + " contains invalid data.";
        return load;
      }
      d.layers.Add(k, *sv, *ev);
    }
    // The index text is cut, not rounded: "0.1299" shows as "0.129".
    d.labels.push_back(" " + Q(r.description) + " (" + Q(r.headcutIndex).left(5) + ")");
  }
  if (!ReadProfile(project.auxSpillwayRecords[s], d.layers, n + 1)) {
    load.message = invalidProfile;
    return load;
  }
  // The loop runs to the end, so with materials 2 and 5 empty the message names 5.
  int empty = 0;
  for (int k = 1; k <= n; ++k)
    if (d.layers.count[k] == 0) empty = k;
  if (empty > 0) {
    load.message = "Material " + description(empty) + " contains no coordinate information.";
    return load;
  }
  d.caption = "Material Graph";
  // Sorting compares whole outlines, so it waits until each material has points; the profile is
  // left out because DrawGraph paints it first.
  SortMaterial(d.layers, n);
  load.data = std::move(d);
  return load;
}

MaterialGraphView::MaterialGraphView() {
  margins = {0.2, 0.32, 0.1, 0.24};
  minimumYRange = 0.01;
  drawSeriesFirst = true;
  captionFontSize = 0;
}

void MaterialGraphView::Set(MaterialGraphData data) {
  data_ = std::move(data);
  xAxisTitle = "Station (ft)";
  yAxisTitle = "Elevation (ft)";
  graphTitle = data_.n >= 1 ? "Material Graph" : "AS Profile Graph";
}

// Seeds the window from the first point, so neither the limits of an earlier graph nor a zero can
// widen it. An empty outline returns false, with the window already holding the range of any
// outlines before it.
bool MaterialGraphView::FindMinMax() {
  const LayerTable& t = data_.layers;
  bool first = true;
  for (int k = 1; k <= data_.n + 1; ++k) {
    if (t.count[k] == 0) return false;
    for (int p = 1; p <= t.count[k]; ++p) {
      const double x = t.station(k, p), y = t.elevation(k, p);
      if (first) {
        window = {x, x, y, y};
        first = false;
      }
      window.xMin = std::min(window.xMin, x);
      window.xMax = std::max(window.xMax, x);
      window.yMin = std::min(window.yMin, y);
      window.yMax = std::max(window.yMax, y);
    }
  }
  return true;
}

void MaterialGraphView::DrawGraph(Canvas& canvas, const GraphStyle& style) const {
  const LayerTable& t = data_.layers;
  const DataWindow& w = window;
  const auto outline = [&](int k) {
    for (int p = 2; p <= t.count[k]; ++p)
      DrawClippedLineTopped(t.station(k, p - 1), t.elevation(k, p - 1), t.station(k, p),
                            t.elevation(k, p), w.xMin, w.yMin, w.xMax, w.yMax, canvas, true, false);
  };
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  // The profile first: what no material covers stays in its colour.
  canvas.SetForeColor(style.colors[kProfileColor]);
  outline(data_.n + 1);
  // The uppermost material first; each lower one covers the fills below it.
  for (int j = 1; j <= data_.n; ++j) {
    // j is the paint place, k the material's number; taking the colour from k keeps it equal to
    // the legend's row k.
    const int k = t.order[j];
    if (kFirstMaterialColor + k > kProfileColor) throw std::out_of_range("Subscript out of range");
    canvas.SetForeColor(style.colors[kFirstMaterialColor + k]);
    outline(k);
  }
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
}

void MaterialGraphView::DrawLabel(Canvas& canvas, const GraphStyle& style) const {
  PlotView::DrawLabel(canvas, style);
  // The valley floor mark, above the bottom edge only (not clipped at the
  // top); a text that is not a number gives no mark.
  const auto e = ParseDouble(data_.valleyFloor.toStdString());
  if (!e) return;
  const DataWindow& w = window;
  // Canvas y grows downwards, so the elevation is mirrored in the window: with 100 to 200 and a
  // floor at 120, y is 180, a fifth of the height above the bottom.
  const double y = w.yMin + w.yMax - *e;
  // Negated so that a NaN also gives no mark.
  if (!(y < w.yMax)) return;
  const double xRange = w.xMax - w.xMin, yRange = w.yMax - w.yMin;
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  canvas.SetForeColor(style.colors[1]);
  canvas.Line(w.xMin + 0.1 * xRange, y, w.xMin + 0.9 * xRange, y);
  canvas.SetCurrentX(w.xMin + 0.2 * xRange);
  canvas.SetCurrentY(y - 0.066 * yRange);
  canvas.Print("VALLEY FLOOR");
}

void DrawMaterialLegend(Canvas& page, Canvas& small, const std::vector<QString>& labels,
                        const GraphStyle& style) {
  const int n = static_cast<int>(labels.size());
  for (Canvas* c : {&page, &small}) {
    c->SetDrawStyle(0);
    c->SetDrawWidth(1);
    c->SetBackColor(style.colors[0]);
    c->Clear();
  }
  const double oldSize = page.FontSize();
  // The page's title.
  page.SetScale(0, 0, 100, 100);
  page.SetFontSize(12);
  page.SetFontBold(true);
  page.SetForeColor(style.colors[1]);
  page.SetCurrentX((100 - page.TextWidth("Legend")) / 2);
  page.SetCurrentY(6.5 - page.TextHeight("Legend"));
  page.Print("Legend");
  page.SetFontBold(false);
  page.SetScale(0, 0, 120, 125);
  // Rows start at 7 and are 5 apart, so the height ends with the Fill swatch: for n = 3 that
  // swatch runs from 22 to 26, and 5 * 3 + 11 = 26.
  small.SetScale(0, 0, 120, 5.0 * n + 11);
  small.SetFontSize(4);
  small.SetFontBold(false);

  const auto colorOf = [&](int index) {
    return index >= 0 && index < kGraphColorCount ? style.colors[index] : style.colors[0];
  };
  double x1 = 3, y = 12, ySmall = 7;
  const auto row = [&](std::int32_t color, const QString& text) {
    page.SetForeColor(color);
    page.FilledBox(x1, y, x1 + 2, y + 4);
    page.SetForeColor(style.colors[1]);
    page.SetFontSize(6);
    page.SetCurrentX(x1 + 2);
    page.SetCurrentY(y + 0.5);
    page.Print(text);
    small.SetForeColor(color);
    small.FilledBox(4, ySmall, 12, ySmall + 4);
    small.SetForeColor(style.colors[1]);
    small.SetCurrentX(12);
    small.SetCurrentY(ySmall + 0.5);
    small.Print(text);
  };
  for (int k = 1; k <= n; ++k) {
    // A material beyond the colour table gets no colour of its own (its
    // layer cannot be drawn either: the graph reports it).
    row(colorOf(kFirstMaterialColor + k), labels[k - 1]);
    y += 5;
    ySmall += 5;
    // After 20 rows the page starts a new column: row 21 goes to x = 26, y = 12. The small legend
    // keeps going down in one column.
    if (k % 20 == 0) {
      x1 += 23;
      y = 12;
    }
  }
  row(style.colors[kProfileColor], " Fill");
  page.SetFontSize(oldSize);
}

}  // namespace quelda
