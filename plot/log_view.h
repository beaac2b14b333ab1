// The logarithmic plot view: curves sampled at equal steps of the base-10
// exponent of the abscissa, drawn in a fixed square plot rectangle with a
// logarithmic ordinate (the threshold graph, log-log) or a linear one (the
// rate graph, semi-log). The headcut equation window draws with it.
//
// Frames on the canvas:
// - drawing frame: x -25 to 1000, y 0 (top) to 1000; plot rectangle x 100 to
//   850, y 100 (top) to 850 (bottom);
// - text frame: (0,0)-(100,100) for the title and the captions.
// Data window: the exponent at the left edge (`xMin`), an exponent step per
// sample (101 samples, 7.5 canvas units apart, span the plot width), the
// ordinate at the bottom edge (`yMin`: an exponent on the threshold graph, a
// plain value on the rate graph) and an ordinate step per y tic (10 tics of
// 75 units span the plot height). Zoom and drag change that window; the
// caller recomputes the curves for it before every redraw.
//
// Drawing errors are reported, as the windows have always worded them, with
// the failing step's description: "Invalid procedure call or argument" (the
// logarithm of a value <= 0), "Division by zero" (a y step of 0) and
// "Overflow" (a value that is not finite).
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "common/gui/graph_styles.h"
#include "plot/plot_tools.h"
#include "plot/plot_view.h"

namespace quelda {

class Canvas;

enum class LogGraph { Threshold, Rate };

// A failed step of a drawing, with the description shown to the user.
class DrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline const QString kDrawGenericGraphErrorPrefix = QStringLiteral("Draw Generic Graph Error: ");

// Base-10 logarithm as ln(v)/ln(10); DrawError "Invalid procedure call or
// argument" for v <= 0 (or not a number).
double Log10(double v);
// The threshold graph's y step for its largest value: the nearest whole
// exponent (a half to the even neighbour) over 10, so the axis spans 10^0
// to the power of ten nearest that value.
double ThresholdYStepFor(double largest);

// The curves the view draws: the method curve and, when shown, the Orlec
// curve, each a value per sample.
struct LogCurves {
  std::vector<double> method;
  std::vector<double> orlec;
  bool showOrlec = false;
};

class LogView {
 public:
  static constexpr int kPointCount = 101;
  static constexpr double kLeft = 100, kRight = 850, kTop = 100, kBottom = 850;

  int pointCount = kPointCount;
  double intervalX = 7.5;   // canvas units from sample to sample
  double intervalY = 75;    // canvas units from y tic to y tic
  double xMin = -2;         // exponent at the left edge
  double yMin = 0;          // ordinate at the bottom edge
  double thresholdXStep = 0.06, rateXStep = 0.06;
  double thresholdYStep = 0, rateYStep = 0;
  double xMax = 0, yMax = 0;  // zoom intermediates, read by nothing else
  ToolState tools;            // no Pan on this view
  double dragEndX = 0, dragEndY = 0;

  double& XStep(LogGraph g) { return g == LogGraph::Threshold ? thresholdXStep : rateXStep; }
  double& YStep(LogGraph g) { return g == LogGraph::Threshold ? thresholdYStep : rateYStep; }
  double XStep(LogGraph g) const { return g == LogGraph::Threshold ? thresholdXStep : rateXStep; }
  double YStep(LogGraph g) const { return g == LogGraph::Threshold ? thresholdYStep : rateYStep; }

  // The drawing steps. Each sets its frame; the pen is set per step.
  // Title: 8 point bold, centred with its bottom at 6.5 % (size and bold stay
  // for the text that follows); leaves the canvas in (0,0)-(1000,1000).
  static void DrawTitle(const QString& text, Canvas& canvas, const GraphStyle& style);
  static void DrawAxis(Canvas& canvas, const GraphStyle& style);
  void DrawTic(Canvas& canvas, const GraphStyle& style) const;
  static void DrawLabel(LogGraph graph, Canvas& canvas, const GraphStyle& style);
  // The x numbers ("10^" and the exponent, one decimal) and the y numbers of
  // the graph, then `legend` on the canvas.
  void DrawAxisNumbers(LogGraph graph, Canvas& canvas, const GraphStyle& style,
                       const std::function<void(Canvas&)>& legend) const;
  // The curves (line types 5 and 6). Throws DrawError; what was drawn stays.
  void DrawGraph(LogGraph graph, const LogCurves& curves, Canvas& canvas, const GraphStyle& style) const;

  // The upward coordinate (100 at the bottom edge) of a curve value.
  double Place(LogGraph graph, double value) const;
  // The exponent at canvas x and the ordinate at canvas y.
  double ExponentAt(LogGraph graph, double x) const;
  double OrdinateAt(LogGraph graph, double y) const;

  // ---- mouse tools (Frame, Zoom In, Zoom Out, Drag, Pointer)
  // The flags of a chosen tool; Frame only clears them (the window then
  // runs the view command of the graph shown again).
  ToolCursor ChooseTool(PlotTool tool);
  std::optional<Readout> Press(LogGraph graph, int button, double x, double y);
  bool Move(double x, double y);
  // A release: true when the graph must be redrawn. `largest` is the
  // largest curve value as last computed (Zoom Out sets the y step from it).
  bool Release(LogGraph graph, double largest, double x, double y);
};

}  // namespace quelda
