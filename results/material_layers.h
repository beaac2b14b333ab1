// Material layers of a spillway section, widget-free: the elevation of one
// outline at another's station (`LayerElevationAt`), the top-to-bottom order
// of outlines (`OrderLayersTopDown`), the frame of a set of layers, the
// filled drawing of the layers with the valley-floor mark, and the
// material legend.
//
// Contract:
// - Layers are given as series 0..n-1 (station, elevation); layer number k
//   of the order is series k - 1. Every layer of the file is taken (up to
//   102), in both graph windows.
// - The order puts the uppermost layer first; no later layer lies more than
//   0.0001 above an earlier one at the points tested (every point of the
//   earlier layer, every point but the last of the later one). Outlines that
//   cross have no such order: the ordering stops after n x n exchanges and
//   keeps the order reached.
// - Drawing works in the data scale the axes set: an elevation y is drawn at
//   yMin + yMax - y, and each outline is filled down to the frame's bottom
//   through DrawClippedLine; lower layers paint over upper ones.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "results/spill_run_files.h"

namespace quelda {

class Canvas;
struct GraphStyle;

struct LayerFrame {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The elevation of `layer` at station x; nullopt when x lies before its
// first or after its last station. On a step (two stations closer than
// 0.0001) the right-hand point's elevation.
std::optional<double> LayerElevationAt(const SpillSeries& layer, double x);

// Series indexes from the uppermost layer down. `exchanges` (optional)
// receives the number of exchanges made.
std::vector<int> OrderLayersTopDown(const std::vector<SpillSeries>& layers,
                                    int* exchanges = nullptr);

// The bounds of every point of the layers; nullopt when they span no
// station or no elevation range (or hold no point).
std::optional<LayerFrame> LayersExtent(const std::vector<SpillSeries>& layers);

struct LayerDrawing {
  LayerFrame frame;            // the clip frame (the current frame)
  bool closeChord = true;      // erase under the lowest outline's chord
  double valleyFloor = 0;      // drawn when above frame.yMin
  std::int32_t valleyColor = 0;
};

// Paints the layers (topDown from OrderLayersTopDown), series s in style
// colour 14 + s, then the chord of the lowest layer in colour 0 (when
// closeChord), then the valley-floor line and "VALLEY FLOOR" above it.
void DrawLayers(Canvas& canvas, const GraphStyle& style, const std::vector<SpillSeries>& layers,
                const std::vector<int>& topDown, const LayerDrawing& how);

// A series painted filled down to the frame bottom in one colour (the
// spillway profile).
void DrawFilledSeries(Canvas& canvas, const SpillSeries& s, const LayerFrame& f,
                      std::int32_t color);

// The material legend: on `legend` (0-120 x 0-125) one box and name a row,
// 20 rows a column, columns 23 apart from x 3; on `scroll`
// (0-120 x 0-(5 n + 10)) the title " Legend" and one column of rows.
// `leadingBlank`: the spillway graph window writes " " + name, the result
// window name + " ".
void DrawMaterialLegend(Canvas& legend, Canvas& scroll, const GraphStyle& style,
                        const std::vector<QString>& names, bool leadingBlank = false);

}  // namespace quelda
