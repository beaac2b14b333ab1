// The plot view: the one plotting component of the graph windows. It holds a
// data window (data units), a series of points, a title and two axis
// captions, fits the window to the data, chooses round tic intervals, snaps
// the window's edges to them, and draws title, frame, tics, tic numbers,
// captions and series on a Canvas. No widget: the window owns a
// PainterCanvas and shows its image; tests draw on a RecordingCanvas.
//
// Reference layout (the input hydrograph graph; later graph windows keep it
// unless they say otherwise):
// - Canvas mapping: with xRange = xMax - xMin and yRange = yMax - yMin the
//   canvas runs from (xMin - 0.24 xRange, yMin - yRange/9.5) at its top-left
//   to (xMax + xRange/10, yMax + 0.24 yRange) at its bottom-right; a data
//   point (x, y) is drawn at canvas (x, yMin + yMax - y), so larger values
//   are higher. The mouse tools (plot_tools.h) read positions in it.
// - Title and captions are placed in percent coordinates (0,0)-(100,100).
// - Colours: graph colour 0 the background, 1 title, captions, frame, tics,
//   numbers and series.
// - Fonts: the title at 12 point bold (the size and bold in force before it
//   are restored, the size rounded to whole points); the x caption, and from
//   then on everything, at 6 point. So the first draw prints its tic numbers
//   in the canvas's initial size, every later draw at 6 point.
//
// Graph windows that depart from the reference set `margins`, and override
// DrawLabel, DrawGraph or DrawExtras (drawn after the series, before the
// mapping is set for the mouse tools), and may set `warnOnScalingFailure`
// off to fall back to the last scaling silently.
//
// Numbers are written in the C locale (PlainDecimal) whatever the user's
// locale. A tic's value is lower + i x interval (never a running sum) and its
// number is that value rounded half away from zero to two decimals.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/gui/graph_styles.h"

namespace quelda {

class Canvas;

// A data window; all four zero means "none yet": the next draw fits it to
// the data.
struct DataWindow {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool IsZero() const { return xMin == 0 && xMax == 0 && yMin == 0 && yMax == 0; }
  bool operator==(const DataWindow&) const = default;
};

// What the last successful Scaling chose.
struct ScalingResult {
  double xTicInterval = 0, yTicInterval = 0;
  DataWindow window;
  double xRange = 0, yRange = 0;  // of the snapped window
  bool operator==(const ScalingResult&) const = default;
};

struct PlotPoint {
  double x = 0, y = 0;
};

// The smallest window that holds every one of `points` (not empty).
DataWindow WindowAround(const std::vector<PlotPoint>& points);

// A message for the user (exclamation icon) that a draw produced; the
// window shows it.
struct PlotNotice {
  QString title;
  QString text;
  bool operator==(const PlotNotice&) const = default;
};

inline const QString kScalingErrorText = QStringLiteral("Scaling error, unable to draw graph.");
inline const QString kDrawGraphErrorPrefix = QStringLiteral("Draw Graph Error: ");

// The values of the tics from `lower` to `upper`: lower + i x interval for
// every i whose value lies within the window (the last one allowed a
// relative 1e-9 of an interval of rounding). None for an interval <= 0 or a
// non-finite edge.
std::vector<double> TicValues(double lower, double upper, double interval);
// A tic's number: rounded half away from zero to two decimals, plain
// decimal form, "0" for a value that rounds to zero ("-0" never shows).
QString TicText(double value);
// The pointer read-out's number: truncated toward zero to two decimals.
QString TruncatedText(double value);

// The canvas margins around the plot rectangle, as fractions of the
// window's ranges (reference: 0.24 left, 0.1 right, 1/9.5 top, 0.24 bottom).
struct PlotMargins {
  double left = 1.2 / 5, right = 1.0 / 10, top = 1 / 9.5, bottom = 1.2 / 5;
};

class PlotView {
 public:
  virtual ~PlotView() = default;

  DataWindow window;
  // The series, joined in index order (x need not increase).
  std::vector<PlotPoint> points;
  QString graphTitle, xAxisTitle, yAxisTitle;
  PlotMargins margins;
  bool warnOnScalingFailure = true;
  // Top of the x caption on the percent grid (the profile and rating graphs
  // write it at 87).
  double xCaptionTop = 87.5;
  // An x tic interval above 100000 is doubled once (the profile and rating
  // graphs: their wide station ranges would crowd the numbers).
  bool doubleLargeXTicInterval = false;
  // Whether the title is drawn (the structure graphs have none).
  bool drawTitle = true;
  // The smallest y range Scaling widens a window to.
  double minimumYRange = 0.001;
  // The series (and extras) first, then frame, tics and captions over them
  // (a filled graph would otherwise cover its own frame).
  bool drawSeriesFirst = false;
  // The size the captions switch to (0: the canvas's current font).
  double captionFontSize = 6;

  const ScalingResult& lastScaling() const { return lastScaling_; }
  // The window as the current (or last) draw found it, before fitting and
  // scaling: what a window's extra drawing clips against.
  const DataWindow& startingWindow() const { return startingWindow_; }

  // Fits the window to the points (no margin); false, window untouched, when
  // there are none. A window of another kind fits to its own data.
  virtual bool FindMinMax();

  // Chooses the tic intervals and snaps the window to them. When both ranges
  // equal those of the last scaling (and are at least 0.001) the last
  // intervals are reused and the window is left as it is (after a pan or
  // drag the tics then count from the unsnapped edges). False when the
  // window cannot be scaled (a non-finite edge or quotient): the intervals
  // and the window then come from the last success (zero when there was
  // none).
  bool Scaling(double& xTicInterval, double& yTicInterval);

  // The full redraw. Without points nothing is drawn and the canvas keeps
  // what it showed. A window that is zero on either axis is fitted to the
  // data first (unless its xMin or xMax is set, which keeps it for Scaling
  // to widen). Returns the messages for the user, in order: a failed scaling
  // gives "Scaling error, unable to draw graph." ("Warning") and the draw
  // goes on with the last scaling, or stops when there was none.
  std::vector<PlotNotice> DrawGenericGraph(Canvas& canvas, const GraphStyle& style);

  // Sets the canvas's user coordinates to the data mapping of the window.
  void SetCanvasMapping(Canvas& canvas) const;

 protected:
  // The drawing steps, in the order DrawGenericGraph calls them.
  void DrawTitle(const QString& text, Canvas& canvas, const GraphStyle& style) const;
  void DrawAxis(Canvas& canvas, const GraphStyle& style) const;
  void DrawTic(double xTicInterval, double yTicInterval, Canvas& canvas, const GraphStyle& style) const;
  // The x caption centred below, the y caption's name downward at the left
  // and its unit below it; ends in the data mapping.
  virtual void DrawLabel(Canvas& canvas, const GraphStyle& style) const;
  // The series in graph colour 1, solid, clipped to the window. Throws on a
  // failure, which is reported as "Draw Graph Error: " and the draw goes on.
  virtual void DrawGraph(Canvas& canvas, const GraphStyle& style) const;
  // What a window draws over the series (in the data mapping); nothing here.
  virtual void DrawExtras(Canvas& canvas, const GraphStyle& style) const {
    (void)canvas;
    (void)style;
  }

 private:
  ScalingResult lastScaling_;
  DataWindow startingWindow_;
};

}  // namespace quelda
