/*
 * Sorts the outlines of material layers from top to bottom and paints them as filled bands, with a
 * legend in matching colours. OrderLayersTopDown compares pairs of outlines through
 * LayerElevationAt, and its result goes to DrawLayers, which paints from the top down so that a
 * lower layer covers the lower part of those before it. LayersExtent supplies bounds that can
 * serve as the drawing frame. Colours follow the series number and not the order, which keeps
 * layers and legend rows in step. Canvas y grows downward, so elevations are mirrored within the
 * frame.
 */
#include "results/material_layers.h"

#include <algorithm>
#include <utility>

#include "common/gui/canvas.h"
#include "common/gui/clipped_line.h"
#include "common/gui/graph_styles.h"
#include "results/result_graph_model.h"

namespace quelda {

std::optional<double> LayerElevationAt(const SpillSeries& layer, double x) {
  const int n = layer.Count();
  if (n == 0) return std::nullopt;
  if (x > layer.x[n - 1] || x < layer.x[0]) return std::nullopt;
  if (n == 1) return layer.y[0];
  // The search stops at the first segment whose right end reaches x, or at the last segment, so k
  // + 1 stays a valid index. For points (0, 100) and (10, 120), x = 5 gives k = 0, slope 2 and
  // elevation 110.
  int k = 0;
  while (k + 1 < n - 1 && layer.x[k + 1] < x) ++k;
  const double dx = layer.x[k + 1] - layer.x[k];
  if (dx < 0.0001) return layer.y[k + 1];
  const double slope = (layer.y[k + 1] - layer.y[k]) / dx;
  return layer.y[k] - layer.x[k] * slope + x * slope;
}

std::vector<int> OrderLayersTopDown(const std::vector<SpillSeries>& layers, int* exchanges) {
  const int n = static_cast<int>(layers.size());
  std::vector<int> order(static_cast<size_t>(n));
  for (int p = 0; p < n; ++p) order[static_cast<size_t>(p)] = p;
  int made = 0;
  const int limit = n * n;
  // `upper` must not lie below `lower`: false when a point of `lower` stands
  // more than 0.0001 above `upper`.
  auto liesBelow = [&](const SpillSeries& upper, const SpillSeries& lower) {
    for (int j = 0; j < upper.Count(); ++j) {
      // A station outside the other outline gives no elevation and is skipped, so two layers
      // without a common station are never exchanged.
      auto e = LayerElevationAt(lower, upper.x[j]);
      if (e && static_cast<float>(*e - 0.0001) > upper.y[j]) return true;
    }
    for (int j = 0; j + 1 < lower.Count(); ++j) {
      auto e = LayerElevationAt(upper, lower.x[j]);
      if (e && lower.y[j] > *e + 0.0001) return true;
    }
    return false;
  };
  int i = 0;
  // An exchange leaves i where it is, so the new layer in this place is compared with the later
  // ones again; i moves on after a scan without an exchange. Flat layers at 10, 30 and 20 over the
  // same stations go from 0,1,2 to 1,0,2 and then 1,2,0: two exchanges.
  while (i < n - 1 && made < limit) {
    bool exchanged = false;
    for (int j = i + 1; j < n; ++j) {
      if (liesBelow(layers[static_cast<size_t>(order[i])], layers[static_cast<size_t>(order[j])])) {
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        exchanged = true;
        ++made;
        break;
      }
    }
    if (!exchanged) ++i;
  }
  if (exchanges) *exchanges = made;
  return order;
}

std::optional<LayerFrame> LayersExtent(const std::vector<SpillSeries>& layers) {
  bool any = false;
  LayerFrame f;
  for (const auto& s : layers)
    for (int j = 0; j < s.Count(); ++j) {
      if (!any) {
        f = {s.x[j], s.x[j], s.y[j], s.y[j]};
        any = true;
      }
      f.xMin = std::min(f.xMin, s.x[j]);
      f.xMax = std::max(f.xMax, s.x[j]);
      f.yMin = std::min(f.yMin, s.y[j]);
      f.yMax = std::max(f.yMax, s.y[j]);
    }
  // A frame without width or height could not serve as a scale, so one flat outline alone also
  // gives nullopt.
  if (!any || f.xMax <= f.xMin || f.yMax <= f.yMin) return std::nullopt;
  return f;
}

void DrawFilledSeries(Canvas& canvas, const SpillSeries& s, const LayerFrame& f,
                      std::int32_t color) {
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  canvas.SetForeColor(color);
  for (int j = 1; j < s.Count(); ++j)
    DrawClippedLine(s.x[j - 1], s.y[j - 1], s.x[j], s.y[j], f.xMin, f.yMin, f.xMax, f.yMax, canvas,
                    true);
}

void DrawLayers(Canvas& canvas, const GraphStyle& style, const std::vector<SpillSeries>& layers,
                const std::vector<int>& topDown, const LayerDrawing& how) {
  const LayerFrame& f = how.frame;
  for (int s : topDown) {
    if (s < 0 || s >= static_cast<int>(layers.size())) continue;
    DrawFilledSeries(canvas, layers[static_cast<size_t>(s)], f, StyleColor(style, 14 + s));
  }
  if (how.closeChord && !topDown.empty()) {
    const SpillSeries& low = layers[static_cast<size_t>(topDown.back())];
    if (low.Count() > 0) {
      canvas.SetForeColor(StyleColor(style, 0));
      DrawClippedLine(low.x.front(), low.y.front(), low.x.back(), low.y.back(), f.xMin, f.yMin,
                      f.xMax, f.yMax, canvas, true);
    }
  }
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  const double w = f.xMax - f.xMin, h = f.yMax - f.yMin;
  const double v = how.valleyFloor;
  if (v > f.yMin) {
    canvas.SetForeColor(how.valleyColor);
    // With a frame from 100 to 200, a floor at 120 is drawn at 180, and the words start at 180 -
    // 6.6 = 173.4, higher on the canvas.
    const double at = f.yMin + f.yMax - v;
    canvas.Line(f.xMin + 0.1 * w, at, f.xMin + 0.9 * w, at);
    canvas.SetCurrentX(f.xMin + 0.2 * w);
    canvas.SetCurrentY(at - 0.066 * h);
    canvas.Print(QStringLiteral("VALLEY FLOOR"));
  }
}

void DrawMaterialLegend(Canvas& legend, Canvas& scroll, const GraphStyle& style,
                        const std::vector<QString>& names, bool leadingBlank) {
  const int n = static_cast<int>(names.size());
  legend.SetDrawStyle(0);
  legend.Clear();
  legend.SetDrawWidth(1);
  legend.SetScale(0, 0, 120, 125);
  scroll.Clear();
  scroll.SetScale(0, 0, 120, 5.0 * n + 10);
  const double keptSize = legend.FontSize();
  scroll.SetFontSize(10);
  scroll.SetFontBold(true);
  scroll.SetForeColor(StyleColor(style, 1));
  scroll.SetCurrentX(12);
  scroll.SetCurrentY(1);
  scroll.Print(QStringLiteral(" Legend"));
  scroll.SetFontSize(4);
  scroll.SetFontBold(false);
  double x1 = 3, y1 = 12, y2 = 7;
  for (int i = 1; i <= n; ++i) {
    // Row i belongs to series i - 1, so 13 + i is the 14 + s of DrawLayers.
    const std::int32_t c = StyleColor(style, 13 + i);
    const QString& name = names[static_cast<size_t>(i - 1)];
    const QString text = leadingBlank ? QLatin1Char(' ') + name : name + QLatin1Char(' ');
    legend.SetForeColor(c);
    legend.FilledBox(x1, y1, x1 + 2, y1 + 4);
    legend.SetForeColor(StyleColor(style, 1));
    legend.SetFontSize(6);
    legend.SetCurrentX(x1 + 2);
    legend.SetCurrentY(y1 + 0.5);
    legend.Print(text);
    y1 += 5;
    // Rows start at 12 and are 5 high, so twenty of them end at 112 of the 125 units before the
    // next column begins.
    if (i % 20 == 0) {
      x1 += 23;
      y1 = 12;
    }
    scroll.SetForeColor(c);
    scroll.FilledBox(4, y2, 12, y2 + 4);
    scroll.SetForeColor(StyleColor(style, 1));
    scroll.SetCurrentX(12);
    scroll.SetCurrentY(y2 + 0.5);
    scroll.Print(text);
    y2 += 5;
  }
  legend.SetFontSize(keptSize);
}

}  // namespace quelda
