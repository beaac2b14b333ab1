// The plot frame of the result graph window and its rules: the loaded
// series, the current frame, each graph's full extent (`graphExtent`) and last
// view (`graphZoom`), `SortMaterial` (frame from the series, extent recorded
// once per draw) and `Scaling` (frame rounded outward to whole tic intervals
// of 1, 2 or 5 times a power of ten).
//
// Precision is part of the contract: the current frame's yMin is single
// precision, its other three edges double; a stored frame's yMax is single
// precision, its other three double; every value of the last scaling is
// single precision. Graph numbers run 0 to 22 (tables hold 24 entries).
//
// A frame whose xMin and xMax are both 0 is empty: the graph routine then
// draws the full extent of its data.
//
// How a graph routine uses this, in order:
//   1. keep a copy of the frame it was called with;
//   2. load its series; 3. SortMaterial (false: draw nothing);
//   4. a kept copy that is not empty becomes the frame again;
//   5. draw with the primitives (DrawAxis calls Scaling);
//   6. scale the canvas back to the data mapping;
//   7. FinishDraw: graphZoom(n) = the frame drawn, frame = graphExtent(n).
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace quelda {

inline constexpr int kGraphCount = 23;      // graph numbers 0-22
inline constexpr int kGraphSlots = 24;      // per-graph tables, entries 0-23
inline constexpr int kMaxSeries = 15;       // series store
inline constexpr int kMaxPoints = 30001;    // points per series, 0-30000
inline constexpr int kLegendSeries = 8;     // series with a point count and name

// The current plot frame: left, right, bottom and top edge of the graph
// being drawn.
struct PlotFrame {
  double xMin = 0, xMax = 0;
  float yMin = 0;
  double yMax = 0;
  bool Empty() const { return xMin == 0 && xMax == 0; }
};

// A per-graph frame (graphZoom, graphExtent).
struct StoredFrame {
  double xMin = 0, xMax = 0, yMin = 0;
  float yMax = 0;
  bool operator==(const StoredFrame&) const = default;
};

StoredFrame Stored(const PlotFrame& f);
PlotFrame Current(const StoredFrame& f);

// The last scaling that succeeded (all 0 before the first).
struct LastScaling {
  float intervalX = 0, intervalY = 0;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  float rangeX = 0, rangeY = 0;
};

// One loaded series: its points (single precision) and legend name.
struct Series {
  std::vector<float> x, y;
  QString name;
  // The line type (colour, width, dash) it is drawn in; 0: by its place in
  // the list (place + 2), so a graph that leaves series out keeps each
  // series' line.
  int lineType = 0;
  int PointCount() const { return static_cast<int>(x.size()); }
};

// The frame state of one result graph window.
struct GraphFrames {
  PlotFrame frame;
  std::array<StoredFrame, kGraphSlots> graphZoom{};
  std::array<StoredFrame, kGraphSlots> graphExtent{};
  // -1: the next frame SortMaterial computes is the graph's full extent.
  int extentGraphNum = -1;
  LastScaling lastScaling;
  // Column 1 of the layer order: rows 1.. hold series numbers, the last
  // series first.
  std::array<float, 19> layerOrder{};
  std::vector<Series> series;  // seriesCount = series.size(), at most 15
  // Each graph's page is enabled once a valid frame was computed for it.
  // (Which page is shown is the window's: only the View choice changes it,
  // so a refresh or a draw of another graph never puts a hidden canvas in
  // front of Print, Save As and Copy.)
  std::array<bool, kGraphCount> pageEnabled{};
  // A scaling of a draw failed since the caller last asked
  // (TakeScalingFailure): the caller says kScalingErrorText. The drawing
  // code below the window opens no message box of its own.
  bool scalingFailed = false;

  int SeriesCount() const { return static_cast<int>(series.size()); }
  // Load state: extent marker -1, every page disabled, every graphZoom and
  // the frame 0.
  void Reset();
};

// Frame from the series, widened by 0.1 on each side of a range below 0.1.
// True when the frame was recorded as graph `graphnum`'s extent in this very
// call (the caller draws); false with no series, an invalid frame, or when
// the extent of this draw was recorded already (the page is still enabled
// for a valid frame).
bool SortMaterial(GraphFrames& g, int graphnum);

// Outcome of Scaling: Ok, or Failed (a bound more than 2^31 intervals from
// 0, or a range that is not a number): the intervals and bounds then came
// from the last scaling and the caller shows kScalingErrorText.
enum class ScalingOutcome { Ok, Reused, Failed };
inline const QString kScalingErrorTitle = QStringLiteral("Warning");
inline const QString kScalingErrorText = QStringLiteral("Scaling error, unable to draw graph.");

// Rounds g.frame in place and sets the tic intervals.
ScalingOutcome Scaling(GraphFrames& g, float& intervalX, float& intervalY);
// Scaling that notes a failure in g.scalingFailed for the caller to report.
void ScalingOrNote(GraphFrames& g, float& intervalX, float& intervalY);
// Whether a scaling failed since the last call; clears the note.
bool TakeScalingFailure(GraphFrames& g);

// The interval of one axis of range `range` (at least 0.001).
float TicInterval(double range);

// Step 7 of a graph routine: graphZoom(n) = the frame drawn; the frame
// becomes graphExtent(n).
void FinishDraw(GraphFrames& g, int graphnum);

}  // namespace quelda
