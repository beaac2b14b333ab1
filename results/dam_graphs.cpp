/*
 * Builds the dam graphs from a run's report and side files and draws them. RegisterDamGraphs ties
 * each graph number to Route, which picks a drawing routine; that routine gets its series from one
 * of the Plot or Data functions at the end. All graphs but the crest profile (3) and the cross
 * section (5) then pass through DrawPlotted, which stores the series in model.frames, fits the
 * frame and draws in a fixed order; those two follow a similar order with a filled outline. A
 * non-empty frame found in the model at the start is a request and replaces the fitted one.
 */
#include "results/dam_graphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "common/gui/canvas.h"
#include "common/gui/clipped_line.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"

namespace quelda {

namespace {

constexpr std::int32_t kBlack = 0x000000;

Series Named(const QString& name) {
  Series s;
  s.name = name;
  return s;
}

void Add(Series& s, float x, float y) {
  s.x.push_back(x);
  s.y.push_back(y);
}

// Relies on a default DamPlot being in the not-available state, as StressPlot and WaterSurfaceData
// also do when they return early.
DamPlot NotAvailable() { return {}; }
DamPlot Nothing() {
  DamPlot p;
  p.state = DamPlot::Nothing;
  return p;
}
DamPlot Plot(std::vector<Series> series) {
  DamPlot p;
  p.state = DamPlot::Draw;
  p.series = std::move(series);
  return p;
}

// Widens a y range under `least` to its middle +- `half`.
void WidenAboutMiddle(PlotFrame& f, double least, double half) {
  // With least and half both 0.1, a range of 5.00 to 5.04 has its middle at 5.02 and becomes 4.92
  // to 5.12. A range already wide enough is kept.
  if (f.yMax - f.yMin < least) {
    const double m = (f.yMin + f.yMax) / 2;
    f.yMax = m + half;
    f.yMin = static_cast<float>(m - half);
  }
}

void WidenBoth(PlotFrame& f, double by) {
  // Moves both ends outward rather than recentring: a flat line at 100 with `by` 0.0001 gets a
  // frame from 99.9999 to 100.0001, so the height is not zero.
  if (f.yMax - f.yMin < by) {
    f.yMax += by;
    f.yMin = static_cast<float>(f.yMin - by);
  }
}

// The points where a graph may depart from DrawPlotted's fixed order. The hooks are called only
// within that call, which is why the callers' lambdas can capture their locals by reference.
struct LineOptions {
  bool ignoreExtentFailure = false;
  // Graph 0 sets its own frame instead of the extent.
  std::optional<PlotFrame> ownFrame;
  // After the extent, before the frame request takes over.
  std::function<void(ResultGraphModel&)> afterExtent;
  // After the frame request.
  std::function<void(PlotFrame&)> adjust;
  // After the series, before the footer.
  std::function<void(ResultGraphModel&, Canvas&)> marks;
};

void DrawTitled(ResultGraphModel& model, Canvas& canvas, const QString& title) {
  canvas.Clear();
  DrawTitle(canvas, title + QStringLiteral(" Graph Not Available"), model.style);
}

// The line-graph pattern shared by the dam graphs.
void DrawPlotted(ResultGraphModel& model, int graph, const QString& title, const QString& labelX,
                 const QString& labelY, Canvas& canvas, DamPlot plot,
                 const LineOptions& opts = {}) {
  // Leaves the canvas as it is, not even cleared; a graph that wants a message or an empty page in
  // this case has to see to it before calling.
  if (plot.state == DamPlot::Nothing) return;
  if (plot.state == DamPlot::NotAvailable) {
    DrawTitled(model, canvas, title);
    return;
  }
  // Copied first, because the graph's own frame or the fitted extent goes into the same field; it
  // is put back below once the fit is done.
  const PlotFrame asked = model.frames.frame;
  // Series past the limit are dropped from the end, so the order in which a plot lists its series
  // decides which survive.
  if (plot.series.size() > static_cast<size_t>(kMaxSeries)) plot.series.resize(kMaxSeries);
  model.frames.series = std::move(plot.series);
  // SortMaterial is not called on this path, so the page is enabled here by hand.
  if (opts.ownFrame) {
    model.frames.frame = *opts.ownFrame;
    model.frames.pageEnabled[graph] = true;
  } else {
    const bool ok = SortMaterial(model.frames, graph);
    if (!ok && !opts.ignoreExtentFailure) {
      DrawTitled(model, canvas, title);
      return;
    }
  }
  // Runs once the series are in the model, since the hook may add points to them as well as widen
  // the frame. A requested frame then overrides that widening, but not the added points.
  if (opts.afterExtent) opts.afterExtent(model);
  if (!asked.Empty()) model.frames.frame = asked;
  // Applies to a requested frame too, so a zoom into a very flat range is widened in the same way
  // as a fitted one.
  if (opts.adjust) opts.adjust(model.frames.frame);
  canvas.Clear();
  DrawTitle(canvas, title, model.style);
  float ix = 0, iy = 0;
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  DrawLabel(model, canvas, labelX, labelY);
  DrawSeries(model, canvas);
  if (opts.marks) opts.marks(model, canvas);
  DrawFooter(model, canvas, graph);
  SetDataScale(model, canvas);
  FinishDraw(model.frames, graph);
}

// An outline filled down to the frame's bottom, then the area under its
// first-to-last chord erased (the layer drawing of the dam graphs; no
// valley-floor mark).
void DrawFilledOutline(const ResultGraphModel& model, Canvas& canvas, const std::vector<XY>& pts) {
  if (pts.empty()) return;
  const PlotFrame& f = model.frames.frame;
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(StyleColor(model.style, 14));
  for (size_t i = 1; i < pts.size(); ++i)
    DrawClippedLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, f.xMin, f.yMin, f.xMax, f.yMax,
                    canvas, true);
  // Has to follow the fill, since it paints over it. For the crest layer, whose first and last
  // points both lie at the base, this clears what was filled below the base.
  canvas.SetForeColor(StyleColor(model.style, 0));
  DrawClippedLine(pts.front().x, pts.front().y, pts.back().x, pts.back().y, f.xMin, f.yMin, f.xMax,
                  f.yMax, canvas, true);
}

// A horizontal line at data elevation `y` across the frame, not clipped.
void BaseLine(const ResultGraphModel& model, Canvas& canvas, double y) {
  const PlotFrame& f = model.frames.frame;
  canvas.SetForeColor(StyleColor(model.style, 1));
  canvas.SetDrawWidth(1);
  canvas.SetDrawStyle(0);
  // Heights are mirrored within the frame: with yMin 100 and yMax 120, elevation 105 is drawn at
  // 115.
  const double m = f.yMin + f.yMax - y;
  canvas.Line(f.xMin, m, f.xMax, m);
}

// The crest profile (station, elevation) the engine read; nullopt without
// the table.
std::optional<std::vector<XY>> CrestRows(const DamReport& report) {
  std::vector<XY> rows;
  // The values of the deck that ran take precedence over the echoed table. When they are present
  // but hold no crest profile, the result is nullopt and the echo is not tried.
  if (const RunDeckValues* deck = report.RanDeck()) {
    if (deck->crestProfile.empty()) return std::nullopt;
    for (const auto& [station, elevation] : deck->crestProfile) rows.push_back({station, elevation});
    return rows;
  }
  auto table = report.EchoTable("CRESTPRFL");
  if (!table) return std::nullopt;
  // Fields 2 and 3 of an echoed record are the station and the elevation. A table without records
  // gives an empty list, not nullopt, so callers that need a row check for both.
  for (const std::string& r : *table) rows.push_back({EchoField(r, 2), EchoField(r, 3)});
  return rows;
}

std::optional<std::vector<std::string>> Routing(const DamReport& report) {
  return report.RoutingRows();
}

// ---- graph 0 ---------------------------------------------------------

void DrawHydrographsGraph(ResultGraphModel& model, Canvas& canvas) {
  auto report = DamReport::Open(model.outFileName);
  if (!report) return;
  DamPlot plot = HydrographsPlot(*report);
  LineOptions opts;
  if (plot.state == DamPlot::Draw) {
    // Only the two maxima are raised to the data; the minima stay at PlotFrame's defaults,
    // whatever the smallest time or discharge is.
    PlotFrame f;
    for (const Series& s : plot.series)
      for (int k = 0; k < s.PointCount(); ++k) {
        f.xMax = std::max<double>(f.xMax, s.x[k]);
        f.yMax = std::max<double>(f.yMax, s.y[k]);
      }
    opts.ownFrame = f;
  }
  // The graph's own not-available text is "Hydrograph Graph Not Available".
  const QString title = plot.state == DamPlot::NotAvailable ? QStringLiteral("Hydrograph")
                                                            : QStringLiteral("Hydrographs");
  DrawPlotted(model, 0, title, QStringLiteral("Time (hrs)"), QStringLiteral("Discharge (cfs)"),
              canvas, std::move(plot), opts);
}

// ---- graph 2 and 20 ----------------------------------------------------

void DrawWaterSurfaceGraph(ResultGraphModel& model, const GraphEntry& e, Canvas& canvas) {
  if (model.outFileName.trimmed().isEmpty()) return;
  WaterSurfacePlot data = WaterSurfaceData(model.outFileName, e.column, model.internalErosion);
  // Column 10 is characters 91 to 100 of a routing row, the field HeadPlot also reads as the
  // elevation. Breach, drawdown and crest marks belong to this column only; any other column is
  // drawn as a plain line.
  const bool surface = e.column == 10;
  LineOptions opts;
  opts.afterExtent = [&](ResultGraphModel& m) {
    PlotFrame& f = m.frames.frame;
    if (surface)
      for (float t : data.breach.x) f.xMax = std::max<double>(f.xMax, t);
    if (!surface) return;
    // The single series of this plot. It exists here because DrawPlotted reaches the hook only for
    // a plot in the Draw state.
    Series& s = m.frames.series[0];
    for (const auto& p : data.drawdown) {
      if (!p || p->x < 0) continue;
      f.xMax = std::max<double>(f.xMax, p->x);
      // Lengthens the line only with points later than its current end. If it ends at 48 and the
      // drawdown times are 30, 60 and 72, then 60 and 72 are appended, while 30 merely takes part
      // in the frame's range.
      if (!s.x.empty() && p->x > s.x.back() && s.PointCount() < kMaxPoints) Add(s, p->x, p->y);
      f.xMin = std::min<double>(f.xMin, p->x);
    }
  };
  opts.adjust = [](PlotFrame& f) { WidenBoth(f, 0.0001); };
  if (surface) {
    opts.marks = [&](ResultGraphModel& m, Canvas& c) {
      const PlotFrame& f = m.frames.frame;
      const double W = f.xMax - f.xMin, H = f.yMax - f.yMin;
      auto mirror = [&](double y) { return f.yMin + f.yMax - y; };
      auto blackPen = [&] {
        c.SetForeColor(kBlack);
        c.SetDrawWidth(1);
      };
      const Series& b = data.breach;
      // One of three marks is drawn, in this order of preference: the breach line, the spillway
      // crest line of the open deck, or crosses at the drawdown points. The crest line is sought
      // only when there are no breach points.
      if (!b.x.empty()) {
        blackPen();
        double cx = b.x[0], cy = b.y[0];
        for (int i = 1; i < b.PointCount(); ++i) {
          const double t = b.x[i], y = b.y[i];
          // The pen position moves only when a segment is drawn. A point outside the frame is
          // therefore skipped, and the next one inside is joined to the last point reached, not to
          // the skipped one.
          if (cy > f.yMin && f.xMin <= t && t <= f.xMax && f.yMin <= y && y <= f.yMax) {
            c.Line(cx, mirror(cy), t, mirror(y));
            cx = t;
            cy = y;
          }
        }
        // A level lead-in to the first breach point from 5% of the width: in a frame from 0 to 100
        // it starts at 5, and it is left out when the breach begins at 5 or before.
        if (b.y[0] > f.yMin && b.x[0] > f.xMin + 0.05 * W)
          c.Line(f.xMin + 0.05 * W, mirror(b.y[0]), b.x[0], mirror(b.y[0]));
      } else if (auto crestLine = SpillwayCrestLine(m.openFileName)) {
        blackPen();
        if (*crestLine > f.yMin)
          c.Line(f.xMin + 0.05 * W, mirror(*crestLine), f.xMin + 0.95 * W, mirror(*crestLine));
      } else if (data.drawdown[0]) {
        for (const auto& p : data.drawdown) {
          if (!p || p->x < 0) continue;
          if (!(f.xMin <= p->x && p->x <= f.xMax && f.yMin <= p->y && p->y <= f.yMax)) continue;
          blackPen();
          // Each cross reaches 2% of the frame's width to either side and 3% of its height up and
          // down, so it keeps its proportions at any zoom. The bar is omitted for a point on the
          // bottom edge and the upright for one on the right edge.
          if (p->y > f.yMin) c.Line(p->x - 0.02 * W, mirror(p->y), p->x + 0.02 * W, mirror(p->y));
          if (p->x < f.xMax)
            c.Line(p->x, mirror(p->y + 0.03 * H), p->x, mirror(p->y - 0.03 * H));
        }
      }
      c.SetDrawWidth(2);
      // A short mark over the first tenth of the width, at the lowest crest elevation found by
      // WaterSurfaceData.
      DrawClippedLineLabel(f.xMin, data.crest, f.xMin + W / 10, data.crest, f.xMin, f.yMin, f.xMax,
                           f.yMax, c, false, false, QStringLiteral("Dam crest elevation"));
      if (m.internalErosion && b.PointCount() >= 2) {
        // The first breach segment carries the label, so the loop below starts with the segment
        // that ends at point 2.
        DrawClippedLineLabel(b.x[0], b.y[0], b.x[1], b.y[1], f.xMin, f.yMin, f.xMax, f.yMax, c,
                             false, false, QStringLiteral("Conduit invert elevation"));
        for (int i = 2; i < b.PointCount(); ++i)
          DrawClippedLineTopped(b.x[i - 1], b.y[i - 1], b.x[i], b.y[i], f.xMin, f.yMin, f.xMax,
                                f.yMax, c, false, false);
      }
    };
  }
  // Only data.plot is moved out. The hooks still read data.breach, data.drawdown and data.crest by
  // reference while this call runs.
  DrawPlotted(model, e.graph, e.title, e.labelX, e.labelY, canvas, std::move(data.plot), opts);
}

// ---- graph 3 -----------------------------------------------------------

void DrawCrestProfileGraph(ResultGraphModel& model, Canvas& canvas) {
  const QString title = QStringLiteral("Dam Crest Profile");
  if (model.outFileName.trimmed().isEmpty()) return;
  auto report = DamReport::Open(model.outFileName);
  if (!report) return;
  CrestProfile data = CrestProfileData(*report);
  if (data.plot.state != DamPlot::Draw) {
    DrawTitled(model, canvas, title);
    return;
  }
  const PlotFrame asked = model.frames.frame;
  std::vector<XY> layer;
  const Series& s = data.plot.series[0];
  // The outline starts and ends at the base below the first and last stations. It has to be built
  // before the series is moved into the model, because `s` refers to that series. front() and
  // back() are valid since CrestProfileData gives a Draw plot only for a table with rows.
  layer.push_back({s.x.front(), data.base});
  for (int k = 0; k < s.PointCount(); ++k) layer.push_back({s.x[k], s.y[k]});
  layer.push_back({s.x.back(), data.base});
  model.frames.series = std::move(data.plot.series);
  if (!SortMaterial(model.frames, 3)) {
    DrawTitled(model, canvas, title);
    return;
  }
  // The minimum height of CrestFrame applies to the fitted frame only; a requested one is taken
  // exactly as asked.
  if (asked.Empty())
    CrestFrame(model.frames.frame);
  else
    model.frames.frame = asked;
  canvas.Clear();
  DrawTitle(canvas, title, model.style);
  float ix = 0, iy = 0;
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  DrawLabel(model, canvas, QStringLiteral("Station (ft)"), QStringLiteral("Elevation (ft) "));
  DrawFilledOutline(model, canvas, layer);
  // Drawn a second time because the fill and the erasing reach down to the frame's bottom, over
  // the axis drawn before.
  DrawAxis(model, ix, iy, canvas);
  DrawFooter(model, canvas, 3);
  SetDataScale(model, canvas);
  BaseLine(model, canvas, data.base);
  FinishDraw(model.frames, 3);
}

// ---- graph 5 -----------------------------------------------------------

void DrawCrossSectionGraph(ResultGraphModel& model, const GraphEntry& e, Canvas& canvas) {
  if (model.outFileName.trimmed().isEmpty()) return;
  const bool internal = model.internalErosion;
  std::optional<BriRow> first;
  if (internal) {
    // Only the first row is used, for the conduit line drawn at the end. An empty table leaves
    // `first` unset and the graph is drawn without that line.
    BriTable t = readBRIData(model.outFileName, true);
    if (!t.rows.empty()) first = t.rows.front();
  }
  auto report = DamReport::Open(model.outFileName);
  if (!report) return;
  auto outline = internal ? readInternalDamData(*report) : readDamData(*report);
  const PlotFrame asked = model.frames.frame;
  if (!outline || outline->points.empty()) {
    DrawTitled(model, canvas, e.title);
    return;
  }
  const auto& pts = outline->points;
  PlotFrame f;
  double yMin = pts[0].y;
  // The frame is taken straight from the outline's points instead of from SortMaterial, starting
  // from the first point so that the defaults of PlotFrame do not enter the range.
  f.xMin = f.xMax = pts[0].x;
  f.yMax = pts[0].y;
  for (const XY& p : pts) {
    f.xMin = std::min<double>(f.xMin, p.x);
    f.xMax = std::max<double>(f.xMax, p.x);
    yMin = std::min<double>(yMin, p.y);
    f.yMax = std::max<double>(f.yMax, p.y);
  }
  f.yMin = static_cast<float>(yMin);
  model.frames.frame = f;
  // Written as a negated comparison so that a NaN extent is refused as well as one without width
  // or height.
  if (!(f.xMax > f.xMin) || !(f.yMax > f.yMin)) {
    DrawTitled(model, canvas, e.title);
    return;
  }
  // Stored by hand, as this path bypasses SortMaterial. It is the full extent of the outline,
  // recorded before a requested frame takes over.
  model.frames.graphExtent[e.graph] = Stored(f);
  model.frames.pageEnabled[e.graph] = true;
  // One series for the scale's margin; it is not drawn as a line.
  Series outlineSeries;
  for (const XY& p : pts) Add(outlineSeries, p.x, p.y);
  model.frames.series = {outlineSeries};
  if (!asked.Empty()) model.frames.frame = asked;
  canvas.Clear();
  DrawTitle(canvas, e.title, model.style);
  float ix = 0, iy = 0;
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  DrawLabel(model, canvas, e.labelX, e.labelY);
  DrawFilledOutline(model, canvas, pts);
  DrawAxis(model, ix, iy, canvas);
  SetDataScale(model, canvas);
  // The dam base: the outline's lowest elevation.
  BaseLine(model, canvas, yMin);
  // Joins points 1 and 6 of the first row, clipped to the frame in effect, which may be the
  // requested one.
  if (first) {
    const PlotFrame& fr = model.frames.frame;
    DrawClippedLineLabel(first->x[1], first->y[1], first->x[6], first->y[6], fr.xMin, fr.yMin,
                         fr.xMax, fr.yMax, canvas, false, false,
                         QStringLiteral("Conduit invert elevation"));
  }
  FinishDraw(model.frames, e.graph);
}

// ---- graph 4 -----------------------------------------------------------

void DrawStressGraphRoutine(ResultGraphModel& model, const GraphEntry& e, Canvas& canvas) {
  if (model.outFileName.trimmed().isEmpty()) return;
  auto report = DamReport::Open(model.outFileName);
  if (!report) return;
  DamPlot plot = StressPlot(*report);
  // Taken from the plot and not from the graph entry, since StressPlot changes it for a riprap
  // face. Copied before the plot is moved into the call.
  const QString title = plot.title;
  DrawPlotted(model, e.graph, title, e.labelX, e.labelY, canvas, std::move(plot));
}

// ---- graphs drawn from one report plot ----------------------------------

void DrawReportGraph(ResultGraphModel& model, const GraphEntry& e, Canvas& canvas) {
  if (model.outFileName.trimmed().isEmpty()) return;
  auto report = DamReport::Open(model.outFileName);
  if (!report) return;
  LineOptions opts;
  DamPlot plot;
  switch (e.graph) {
    case 1:
      plot = HeadPlot(*report);
      // A pool that never rises above the crest gives a head of 0 in each row, a flat line that
      // would otherwise have a frame without height.
      opts.adjust = [](PlotFrame& f) { WidenBoth(f, 0.0001); };
      break;
    case 6:
    case 7:
      plot = StructurePlot(*report, e.column, false);
      if (plot.state == DamPlot::Draw) {
        // A frame the extent cannot give: the storage graph tries the
        // engine's expanded table, the area graph draws nothing.
        GraphFrames probe = model.frames;
        // The fit is tried on a copy, so that a failed try leaves the model's frames and series
        // untouched; DrawPlotted repeats it on the model itself.
        probe.series = plot.series;
        probe.extentGraphNum = -1;
        if (!SortMaterial(probe, e.graph)) {
          if (e.graph != 7) return;
          plot = StructurePlot(*report, e.column, true);
        }
      }
      break;
    case 8:
    case 21:
      plot = RatingPlot(*report, e.graph);
      break;
    case 9:
    case 10:
      plot = RatingPlot(*report, e.graph);
      // These two rating graphs, like the discharge graph below, are drawn even when no extent can
      // be fitted, where the others show their not-available title.
      opts.ignoreExtentFailure = true;
      break;
    case 11:
      plot = DischargePlot(*report, model.outFileName);
      opts.ignoreExtentFailure = true;
      break;
    default:
      return;
  }
  DrawPlotted(model, e.graph, e.title, e.labelX, e.labelY, canvas, std::move(plot), opts);
}

void DrawTableGraph(ResultGraphModel& model, const GraphEntry& e, Canvas& canvas) {
  if (model.outFileName.trimmed().isEmpty()) return;
  LineOptions opts;
  opts.adjust = [](PlotFrame& f) { WidenAboutMiddle(f, 0.1, 0.1); };
  DamPlot plot;
  QString title = e.title, labelX = e.labelX, labelY = e.labelY;
  // Graph 22 reads this table whatever the kind of run; 18 and 19 do so only for internal erosion
  // and otherwise use the overtopping side files below.
  if (model.internalErosion || e.graph == 22) {
    const BriTable t = readBRIData(model.outFileName, false);
    if (t.rows.empty()) return;
    if (e.graph == 18) plot = InternalHeadcutPlot(t);
    if (e.graph == 19) plot = InternalBreachWidthPlot(t);
    if (e.graph == 22) {
      plot = ConduitWidthHeightPlot(t);
      title = QStringLiteral("Conduit Width/Height");
      labelX = QStringLiteral("Time (hrs)");
      labelY = QStringLiteral("Width/Height (ft)");
      // No extent: the prepared canvas stays empty.
      GraphFrames probe = model.frames;
      probe.series = plot.series;
      probe.extentGraphNum = -1;
      if (!SortMaterial(probe, 22)) {
        canvas.Clear();
        return;
      }
    }
  } else if (e.graph == 18) {
    plot = HeadcutPlot(model.outFileName);
    // Both the state and the title are tested, because HeadcutPlot also returns Nothing without a
    // title for a table without rows, which draws nothing. The text has to match the one set
    // there.
    if (plot.state == DamPlot::Nothing && plot.title == QStringLiteral("No Headcut Formed")) {
      canvas.Clear();
      DrawTitle(canvas, plot.title, model.style);
      return;
    }
  } else {
    plot = BreachWidthPlot(model.outFileName);
  }
  DrawPlotted(model, e.graph, title, labelX, labelY, canvas, std::move(plot), opts);
}

void Route(ResultGraphModel& model, const GraphEntry& e, GraphCanvases c) {
  switch (e.graph) {
    case 0:
      // The blank-name check is made here because DrawHydrographsGraph, unlike the other drawing
      // routines, does not make it.
      if (!model.outFileName.trimmed().isEmpty()) DrawHydrographsGraph(model, c.pic);
      return;
    case 2:
    case 20:
      DrawWaterSurfaceGraph(model, e, c.pic);
      return;
    case 3:
      DrawCrestProfileGraph(model, c.pic);
      return;
    case 4:
      DrawStressGraphRoutine(model, e, c.pic);
      return;
    case 5:
      DrawCrossSectionGraph(model, e, c.pic);
      return;
    case 18:
    case 19:
    case 22:
      DrawTableGraph(model, e, c.pic);
      return;
    default:
      DrawReportGraph(model, e, c.pic);
  }
}

}  // namespace

void CrestFrame(PlotFrame& f) {
  // The middle is rounded to a whole number first: 100 to 104.2 has its middle at 102.1, so 102,
  // and the frame becomes 97 to 107. A range of 10 or more is left alone.
  if (f.yMax - f.yMin < 10) {
    const double m = std::nearbyint((static_cast<double>(f.yMin) + f.yMax) / 2);
    f.yMin = static_cast<float>(m - 5);
    f.yMax = m + 5;
  }
}

DamPlot HydrographsPlot(const DamReport& report) {
  auto rows = Routing(report);
  if (!rows || rows->empty()) return NotAvailable();
  static const char* kNames[8] = {"Inflow", "PS", "AS1", "AS2", "AS3", "Overtop", "Internal", "Total"};
  std::vector<Series> series;
  for (const char* n : kNames) series.push_back(Named(QString::fromLatin1(n)));
  // The report leaves the column of a series the run does not have (a
  // spillway the deck does not hold, internal erosion of a run without it)
  // blank in every row: such a series is neither drawn nor listed.
  std::array<bool, 8> present{};
  // Every row adds a point to all eight series, blank fields included, so they share the same
  // times. Series s takes the ten characters from 11 + 10 s: inflow (s = 0) is 11 to 20 and the
  // total (s = 7) is 81 to 90.
  for (const std::string& r : *rows) {
    const float t = FieldValue(r, 1, 10);
    for (int s = 0; s < 8; ++s) {
      Add(series[s], t, FieldValue(r, 11 + 10 * s, 20 + 10 * s));
      if (!FieldBlank(r, 11 + 10 * s, 20 + 10 * s)) present[static_cast<std::size_t>(s)] = true;
    }
  }
  std::vector<Series> kept;
  for (int s = 0; s < 8; ++s) {
    if (!present[static_cast<std::size_t>(s)]) continue;
    // The line type follows the position in the full list, not in the kept one: Overtop, at index
    // 5, has type 7 whether or not the spillways before it are present.
    series[s].lineType = s + 2;
    kept.push_back(std::move(series[s]));
  }
  return Plot(std::move(kept));
}

DamPlot HeadPlot(const DamReport& report) {
  auto crestRows = CrestRows(report);
  if (!crestRows) return NotAvailable();
  float crest = 0;
  // Finds the lowest crest elevation above zero; rows at zero or below are passed over. Elevations
  // 105, 103 and 0 give 103.
  for (const XY& r : *crestRows)
    if (r.y > 0 && (crest == 0 || r.y < crest)) crest = r.y;
  auto rows = Routing(report);
  if (!rows || rows->empty()) return NotAvailable();
  Series s;
  for (const std::string& r : *rows) {
    const float e = FieldValue(r, 91, 100);
    // With a crest of 103, a pool at 104.5 plots as 1.5 and one at 102 as 0, so the head is never
    // negative.
    Add(s, FieldValue(r, 1, 10), e > crest ? e - crest : 0.0f);
  }
  return Plot({s});
}

// Tries the structure values first, from the deck that ran or else from the echo, and falls back
// to the engine's volume listing when they give no curve. With `expanded` set, both are skipped
// and the listing is read at once.
DamPlot StructurePlot(const DamReport& report, int column, bool expanded) {
  Series s;
  if (!expanded && report.RanDeck()) {
    const RunDeckValues& deck = *report.RanDeck();
    if (deck.structure.empty()) return NotAvailable();
    // A column the engine does not take as given (its last row not above
    // 0) is one it computes: the engine's listing holds it.
    if (column == 3 ? deck.volumeGiven : deck.areaGiven)
      for (const StructureValues& r : deck.structure) Add(s, column == 3 ? r.volume : r.area, r.elevation);
    // A single point makes no curve, so it is thrown away and the listing used instead.
    if (s.PointCount() > 1) return Plot({s});
    s = Series{};
  } else if (!expanded) {
    auto table = report.EchoTable("STRUCTURE");
    if (!table) return NotAvailable();
    // Field n fills characters 10n - 8 to 10n + 1: column 3 is field 5, characters 42 to 51. Rows
    // with that field blank are left out instead of being plotted as zero.
    const int n = column + 2;  // deck field of the column asked for
    for (const std::string& r : *table)
      if (!FieldBlank(r, 10 * n - 8, 10 * n + 1)) Add(s, EchoField(r, n), EchoField(r, 3));
    if (s.PointCount() > 1) return Plot({s});
    s = Series{};
  }
  auto listing = ReadVolumeListing(report, expanded);
  if (!listing || listing->empty()) return NotAvailable();
  for (const XY& p : *listing) Add(s, p.x, p.y);
  return Plot({s});
}

// Lays the stress table over the routing times. The title is set before the first early return, so
// that DrawPlotted can name the graph in its not-available text.
DamPlot StressPlot(const DamReport& report) {
  DamPlot out;
  out.title = QStringLiteral("Overtopping Stress");
  const std::string face = report.FaceWord();
  const std::string analysis = report.AnalysisWord();
  if (face == "RIPRAP") out.title = QStringLiteral("Overtopping Unit Discharge");
  // Any analysis word other than these three counts as a breach run, and only then are the
  // vegetated curves cut at 100 percent.
  const bool breach = !(analysis == "NOBREACH" || analysis == "NOBA" || analysis == "DRAWDOWN");
  // The routing table is sought from the OPTION echo on: without it, none.
  if (!report.FindRecord("OPTION")) return out;
  auto rows = Routing(report);
  if (!rows || rows->empty()) return out;
  // Both series start at zero for each routing time; a stress row then sets only the point with
  // its own time. Rows whose time matches none change no point directly.
  Series s0, s1;
  for (const std::string& r : *rows) {
    const float t = FieldValue(r, 1, 10);
    Add(s0, t, 0);
    Add(s1, t, 0);
  }
  const StressTable table = ReadStressTable(report);
  if (table.kind == StressKind::None) return out;
  bool ended = false;
  if (table.kind == StressKind::Vegetated) {
    for (const StressRow& row : table.rows) {
      const int n = s0.PointCount();
      for (int j = 0; j < n && !ended; ++j) {
        if (SameTime(s0.x[j], row.time)) {
          s0.y[j] = row.percent;
          s1.y[j] = row.effectivePercent;
        } else if (j > 0 && s1.y[j] < s1.y[j - 1]) {
          s1.y[j] = s1.y[j - 1];
        }
        if (breach && (s0.y[j] >= 100 || s1.y[j] >= 100)) {
          // Once either curve reaches 100 at index j, the gross curve ends before that point and
          // the effective one with it: for j = 5 they keep 5 and 6 points. `ended` then stops both
          // loops.
          s0.x.resize(j), s0.y.resize(j);
          s1.x.resize(j + 1), s1.y.resize(j + 1);
          ended = true;
        }
      }
      if (ended) break;
    }
    s0.name = QStringLiteral("Gross");
    s1.name = QStringLiteral("Effective*t");
    out.series = {s0, s1};
  } else {
    for (const StressRow& row : table.rows) {
      const int n = s0.PointCount();
      for (int j = 0; j < n && !ended; ++j) {
        if (!SameTime(s0.x[j], row.time)) continue;
        s0.y[j] = row.percent;
        // For this table the cut at 100 percent does not depend on the analysis word, and the
        // point that reaches it is kept.
        if (row.percent >= 100) {
          s0.x.resize(j + 1), s0.y.resize(j + 1);
          ended = true;
        }
      }
      if (ended) break;
    }
    s0.name = QStringLiteral("Allowable (%)");
    out.series = {s0};
  }
  out.state = DamPlot::Draw;
  return out;
}

// Joins two sources into one line: the unit discharges of the stress table at the routing times,
// then the rows of the breach file after the last time matched.
DamPlot DischargePlot(const DamReport& report, const QString& deckPath) {
  auto rows = Routing(report);
  if (!rows || rows->empty()) return NotAvailable();
  Series s;
  for (const std::string& r : *rows) Add(s, FieldValue(r, 1, 10), 0);
  int last = 0;
  // Goes through all points without stopping, so repeated times are all set. `last` ends at the
  // index of the latest match and marks where the line is cut below.
  auto match = [&](float t, float v) {
    for (int j = 0; j < s.PointCount(); ++j)
      if (SameTime(s.x[j], t)) {
        s.y[j] = v;
        last = j;
      }
  };
  s.name = QStringLiteral("Discharge (cfs/ft)");
  if (report.FaceWord() == "RIPRAP") {
    const StressTable t = ReadStressTable(report, StressKind::Riprap);
    if (t.kind == StressKind::None) return NotAvailable();
    for (const StressRow& row : t.rows) match(row.time, row.unitDischarge.value_or(0));
  } else {
    const StressTable t = ReadStressTable(report, StressKind::Vegetated);
    if (t.kind != StressKind::None) {
      // Rows without a unit discharge are skipped here, whereas the riprap branch enters them as
      // zero and lets them move `last`.
      for (const StressRow& row : t.rows)
        if (row.unitDischarge) match(row.time, *row.unitDischarge);
      s.name = QStringLiteral("Discharge");
    }
  }
  auto bre = ReadFileLines(DamRunFile(deckPath, QStringLiteral("BRE")));
  // `last` is still 0 when nothing matched, and also when only the first time did; without a
  // breach file either case counts as not available.
  if (!bre && last == 0) return NotAvailable();
  // Drops the zeros after the last match so that the breach rows follow directly: a last match at
  // index 20 leaves 21 points. With no match, the first routing time remains, at zero.
  s.x.resize(last + 1);
  s.y.resize(last + 1);
  if (bre) {
    for (size_t i = 4; i < bre->size() && s.PointCount() < kMaxPoints; ++i) {
      const std::string& l = (*bre)[i];
      // A blank line is skipped here and reading goes on, while HeadcutPlot and BreachWidthPlot
      // end their table at the first one.
      if (Trimmed(l).empty()) continue;
      Add(s, FieldValue(l, 1, 10), FieldValue(l, 51, 60));
    }
  }
  return Plot({s});
}

DamPlot RatingPlot(const DamReport& report, int graph) {
  if (graph == 21 && report.RanDeck()) {
    Series s;
    // The pairs hold elevation first, but the curve has discharge across and elevation up, so they
    // are swapped. The echo branch below does the same by reading field 3 before field 2.
    for (const auto& [elevation, discharge] : report.RanDeck()->tailwater) Add(s, discharge, elevation);
    if (s.x.empty()) return NotAvailable();
    return Plot({s});
  }
  if (graph == 21) {
    auto table = report.EchoTable("TAILWATER");
    if (!table || table->empty()) return NotAvailable();
    Series s;
    for (const std::string& r : *table) Add(s, EchoField(r, 3), EchoField(r, 2));
    return Plot({s});
  }
  auto table = ReadRatingTable(report);
  if (!table || table->rows.empty()) return NotAvailable();
  const auto& rows = table->rows;
  if (graph == 8) {
    Series s;
    for (const RatingRow& r : rows)
      if (r.principal) Add(s, *r.principal, r.elevation);
    if (s.x.empty()) return NotAvailable();
    return Plot({s});
  }
  if (graph == 9) {
    std::vector<Series> series;
    std::vector<int> which;
    // The first row decides which auxiliary spillways are plotted. The name keeps the spillway's
    // own number, so if only the second has values the single series is "Aux. 2".
    for (int j = 0; j < 3; ++j)
      if (rows.front().auxiliary[j]) {
        series.push_back(Named(QStringLiteral("Aux. %1").arg(j + 1)));
        which.push_back(j);
      }
    if (series.empty()) return NotAvailable();
    // The chosen series stay equally long because a value missing in a later row is entered as
    // zero.
    for (const RatingRow& r : rows)
      for (size_t k = 0; k < which.size(); ++k)
        Add(series[k], r.auxiliary[which[k]].value_or(0), r.elevation);
    return Plot(std::move(series));
  }
  // Reached by any graph number not handled above. All six series are listed even if a spillway
  // has no values, in which case its discharge is zero at each elevation; the indices in the loop
  // depend on this order.
  std::vector<Series> series = {Named(QStringLiteral("PS")), Named(QStringLiteral("AS 1")),
                                Named(QStringLiteral("AS 2")), Named(QStringLiteral("AS 3")),
                                Named(QStringLiteral("Overtop")), Named(QStringLiteral("Total"))};
  for (const RatingRow& r : rows) {
    Add(series[0], r.principal.value_or(0), r.elevation);
    for (int j = 0; j < 3; ++j) Add(series[1 + j], r.auxiliary[j].value_or(0), r.elevation);
    Add(series[4], r.overtop, r.elevation);
    Add(series[5], r.total, r.elevation);
  }
  return Plot(std::move(series));
}

DamPlot HeadcutPlot(const QString& deckPath) {
  const QString path = DamRunFile(deckPath, QStringLiteral("HCT"));
  auto lines = ReadFileLines(path);
  // A missing file means that no headcut formed, which DrawTableGraph recognises by this title. A
  // file of four lines or fewer is reported as not available instead.
  if (!lines) {
    DamPlot p = Nothing();
    p.title = QStringLiteral("No Headcut Formed");
    return p;
  }
  if (lines->size() <= 4) return NotAvailable();
  Series s;
  // The table starts at the fifth line and runs to the first blank line or to kDamMaxRows points.
  for (size_t i = 4; i < lines->size() && s.PointCount() < kDamMaxRows; ++i) {
    const std::string& l = (*lines)[i];
    if (Trimmed(l).empty()) break;
    Add(s, FieldValue(l, 1, 12), FieldValue(l, 25, 36));
  }
  if (s.x.empty()) return Nothing();
  return Plot({s});
}

DamPlot BreachWidthPlot(const QString& deckPath) {
  auto lines = ReadFileLines(DamRunFile(deckPath, QStringLiteral("BRE")));
  // A run without a breach table (no breach analysis) says so, as an empty
  // table does, rather than leaving its page blank.
  if (!lines || lines->size() <= 4) return NotAvailable();
  Series s;
  for (size_t i = 4; i < lines->size() && s.PointCount() < kDamMaxRows; ++i) {
    const std::string& l = (*lines)[i];
    if (Trimmed(l).empty()) break;
    Add(s, FieldValue(l, 1, 10), FieldValue(l, 41, 50));
  }
  // Differs from the case above: a file long enough whose fifth line is blank gives Nothing, and
  // DrawPlotted then leaves the canvas alone.
  if (s.x.empty()) return Nothing();
  return Plot({s});
}

DamPlot InternalHeadcutPlot(const BriTable& table) {
  if (table.rows.empty()) return Nothing();
  Series s;
  for (const BriRow& r : table.rows) Add(s, r.time, r.x[8]);
  return Plot({s});
}

DamPlot InternalBreachWidthPlot(const BriTable& table) {
  if (table.rows.empty()) return Nothing();
  Series s;
  // The table has no width of its own in use here; it is the distance between the two edges, so
  // edges at 40 and 52 give 12.
  for (const BriRow& r : table.rows) Add(s, r.time, r.highEdge - r.lowEdge);
  return Plot({s});
}

DamPlot ConduitWidthHeightPlot(const BriTable& table) {
  if (table.rows.empty()) return Nothing();
  Series h = Named(QStringLiteral("Height")), w = Named(QStringLiteral("Width"));
  const auto& rows = table.rows;
  // A row is plotted only if the row after it meets the condition, so the last row never gives a
  // point: three rows yield at most two. Height and width are added together and keep the same
  // times.
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    const BriRow& next = rows[r + 1];
    if (next.x[8] >= next.x[2] && next.y[2] < next.y[3]) {
      Add(h, rows[r].time, rows[r].y[2] - rows[r].y[1]);
      Add(w, rows[r].time, rows[r].highEdge - rows[r].lowEdge);
    }
  }
  return Plot({h, w});
}

WaterSurfacePlot WaterSurfaceData(const QString& deckPath, int column, bool internalErosion) {
  WaterSurfacePlot out;
  auto report = DamReport::Open(deckPath);
  if (!report) {
    // No run: nothing to draw, or not available without a crest profile.
    if (DeckLowestCrest(deckPath)) out.plot = Nothing();
    return out;
  }
  if (const auto crestRows = CrestRows(*report)) {
    // The same rule as in HeadPlot: the lowest elevation above zero, with 0 meaning none found
    // yet.
    for (const XY& r : *crestRows)
      if (r.y > 0 && (out.crest == 0 || r.y < out.crest)) out.crest = r.y;
  } else if (const auto crest = DeckLowestCrest(deckPath)) {
    // A report that echoes no crest profile: the deck's own.
    out.crest = *crest;
  } else {
    return out;
  }
  out.drawdown = ReadDrawdownPoints(*report);
  auto rows = report->RoutingRows();
  // Returns with the plot not available, though the crest and the drawdown points are already
  // filled in; a routing table that exists but is empty gives Nothing instead.
  if (!rows) return out;
  if (rows->empty()) {
    out.plot = Nothing();
    return out;
  }
  Series s;
  // Column c covers characters 10c - 9 to 10c, so column 10 is 91 to 100, with the time always in
  // 1 to 10.
  for (const std::string& r : *rows)
    Add(s, FieldValue(r, 1, 10), FieldValue(r, 10 * column - 9, 10 * column));
  out.plot = Plot({s});
  if (column != 10) return out;
  // The breach file is preferred even in an internal erosion run; the other table is read only
  // when that file gives none. If neither is there, the breach series stays empty and the water
  // surface is still drawn.
  if (auto bre = ReadSideTable(DamRunFile(deckPath, QStringLiteral("BRE")), 4)) {
    for (const std::string& r : *bre) Add(out.breach, FieldValue(r, 1, 10), FieldValue(r, 71, 80));
  } else if (internalErosion) {
    if (auto bri = ReadSideTable(DamRunFile(deckPath, QStringLiteral("BRI")), 5))
      for (const std::string& r : *bri)
        Add(out.breach, FieldValue(r, 1, 10), FieldValue(r, 41, 50));
  }
  return out;
}

CrestProfile CrestProfileData(const DamReport& report) {
  CrestProfile out;
  auto table = CrestRows(report);
  if (!table || table->empty()) return out;
  Series s;
  for (const XY& r : *table) Add(s, r.x, r.y);
  out.plot = Plot({s});
  // The base is the elevation of the outline's first point, or the outline's own base when it has
  // no points. Without an outline it keeps the default of CrestProfile.
  if (auto outline = readInternalDamData(report); outline && !outline->points.empty())
    out.base = outline->points.front().y;
  else if (outline)
    out.base = outline->base;
  return out;
}

void RegisterDamGraphs() {
  // The numbers have to agree with the cases in Route and DrawReportGraph: one added only here
  // would reach DrawReportGraph's default and draw nothing. Both run kinds share one routine, and
  // those that differ look at model.internalErosion themselves.
  for (int g : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 21, 22})
    for (RunKind k : {RunKind::Overtopping, RunKind::InternalErosion})
      RegisterGraphRoutine(g, k, Route);
}

}  // namespace quelda
