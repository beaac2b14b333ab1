// The headcut equation graphs, without a window: the threshold equation
// (threshold energy, ft^3/s, against the erodibility index Kh, log-log) and
// the rate equation (advance rate coefficient against Kh, semi-log) of the
// Brix method, and under the Orlec method also the Orlec equations with the
// engineer's coefficients, drawn with the logarithmic plot view.
//
// The inputs are read afresh each time the curves are computed (the
// coefficients and the method from the project, the rate form from the
// headcut screen's "Semi-Log" option), so a change made elsewhere shows at
// the next redraw. Which View items are enabled is decided once, when the
// window loads (ViewRules).
//
// The draw and tool functions return the messages for the user
// ("Draw Graph Error: ..." / "Draw Generic Graph Error: ...", title "Error
// Message"); the window shows them.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "common/gui/graph_styles.h"
#include "plot/log_view.h"

namespace quelda {

class Canvas;
class Project;

struct HeadcutInputs {
  int modelOption = 0;  // 1 Brix, 2 Orlec (Brix and Orlec curves)
  double a1 = 0, b1 = 0;          // Orlec threshold: a1 x Kh^b1
  double a2 = 0, b2 = 0, c2 = 0;  // Orlec rate, c2 its lower limit
  bool semiLog = false;           // rate a2 ln Kh + b2; else a2 x Kh^b2
};

// The inputs as the project holds them now.
HeadcutInputs HeadcutInputsOf(const Project& project);

struct HeadcutCurves {
  std::vector<double> kh, method, orlecKh, orlec;  // one value per sample
  double largest = 0;  // over the method curve and, under Orlec, the Orlec curve
};

// The curves at `count` samples Kh = 10^(xMin + i x xStep), i from 0.
// Throws DrawError "Overflow" for a value that is not finite (a data window
// moved left of the Brix threshold's pole at Kh = 1/101, or a huge Orlec
// exponent).
HeadcutCurves ComputeThresholdCurves(const HeadcutInputs& in, double xMin, double xStep, int count);
HeadcutCurves ComputeRateCurves(const HeadcutInputs& in, double xMin, double xStep, int count);

// The method legend right of the plot rectangle, in the drawing frame of the
// logarithmic view: a solid line and "Brix" in line type 5, and under the
// Orlec method (modelOption 2) a line and "Orlec" in line type 6 below it.
// Also drawn by the threshold and rate graphs of the result windows.
void DrawMethodLegend(Canvas& canvas, const GraphStyle& style, int modelOption);

// The View items at load: which graph opens and which item is disabled.
// Under the Orlec method, curve set 1 (threshold coefficients only) opens
// the threshold graph with Rate disabled, 2 (rate only) the rate graph with
// Threshold disabled; anything else, and the Brix method always, opens the
// threshold graph with both enabled.
struct ViewRules {
  LogGraph first = LogGraph::Threshold;
  bool thresholdEnabled = true;
  bool rateEnabled = true;
};
ViewRules ViewRulesAtLoad(int modelOption, int curveSet);

class HeadcutGraph {
 public:
  using InputSource = std::function<HeadcutInputs()>;
  explicit HeadcutGraph(InputSource inputs) : inputs_(std::move(inputs)) {}

  LogGraph shown() const { return shown_; }
  LogView& view() { return view_; }
  const LogView& view() const { return view_; }
  const HeadcutCurves& curves(LogGraph g) const { return g == LogGraph::Threshold ? threshold_ : rate_; }

  // The View command of a graph: default data window (Kh 10^-2 to 10^4,
  // ordinate from 0), curves, y step from the largest value, first drawing.
  std::vector<PlotNotice> ShowGraph(LogGraph graph, Canvas& canvas, const GraphStyle& style);
  // The redraw after a tool changed the data window.
  std::vector<PlotNotice> Redraw(Canvas& canvas, const GraphStyle& style);

  // Tools: ChooseTool(Frame) must be followed by ShowGraph(shown()).
  ToolCursor ChooseTool(PlotTool tool) { return view_.ChooseTool(tool); }
  std::optional<Readout> Press(int button, double x, double y) { return view_.Press(shown_, button, x, y); }
  bool Move(double x, double y) { return view_.Move(x, y); }
  // The release; redraws when the tool asks for it.
  std::vector<PlotNotice> Release(double x, double y, Canvas& canvas, const GraphStyle& style);

 private:
  void Compute(LogGraph graph);
  void DrawBody(LogGraph graph, Canvas& canvas, const GraphStyle& style, int modelOption,
                std::vector<PlotNotice>& notices);

  InputSource inputs_;
  LogView view_;
  LogGraph shown_ = LogGraph::Threshold;
  HeadcutCurves threshold_, rate_;
};

}  // namespace quelda
