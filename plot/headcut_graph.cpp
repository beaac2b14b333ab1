/*
 * Samples the headcut equations over Kh and draws them on a Canvas through a LogView, with no
 * window of its own. ShowGraph resets the data window, computes the curves, derives the y step
 * from their largest value and draws. Redraw computes and draws again within whatever data window
 * a tool has left, and Release calls it when the view asks for it. ShowGraph sets shown_, which
 * Redraw and Release then work on. Failures travel as DrawError and are turned into notices for
 * the caller.
 */
#include "plot/headcut_graph.h"

#include <cmath>

#include "common/gui/canvas.h"
#include "project/project.h"

namespace quelda {

namespace {

constexpr double kDefaultXMin = -2;    // Kh from 10^-2 ...
constexpr double kDefaultXStep = 0.06; // ... to 10^4 in 100 steps
constexpr double kBrixRateLimitKh = 18.2;

// Floating-point overflow raises no exception by itself, so each risky result passes through here
// to turn an infinity or NaN into a DrawError before it reaches a curve.
double Checked(double v) {
  if (!std::isfinite(v)) throw DrawError("Overflow");
  return v;
}

// With the defaults, i = 0 gives 10^-2 = 0.01, i = 50 gives 10^1 = 10 and i = 100 gives 10^4.
double KhAt(double xMin, double xStep, int i) { return Checked(std::pow(10.0, i * xStep + xMin)); }

PlotNotice ErrorNotice(const QString& prefix, const std::exception& e) {
  return {"Error Message", prefix + QString::fromUtf8(e.what())};
}

}  // namespace

HeadcutInputs HeadcutInputsOf(const Project& project) {
  HeadcutInputs in;
  in.modelOption = project.headcutModelOption;
  in.a1 = project.headcutA1;
  in.b1 = project.headcutB1;
  in.a2 = project.headcutA2;
  in.b2 = project.headcutB2;
  in.c2 = project.headcutC2;
  in.semiLog = project.inputs.IsSet("frmHeadcut.optSemiLog");
  return in;
}

HeadcutCurves ComputeThresholdCurves(const HeadcutInputs& in, double xMin, double xStep, int count) {
  HeadcutCurves c;
  const bool orlec = in.modelOption == 2;
  for (int i = 0; i < count; ++i) {
    const double kh = KhAt(xMin, xStep, i);
    c.kh.push_back(kh);
    const double ln = std::log(101 * kh);
    // Checked would miss this case: -3.2 / 0 is minus infinity and its exponential a finite 0.
    // Just left of the pole the logarithm is a small negative number and the exponential
    // overflows, which Checked does catch.
    if (ln == 0) throw DrawError("Division by zero");  // the pole at Kh = 1/101
    // At Kh = 1 the logarithm is 4.615, the exponential about 0.5 and the result about 94.5. At Kh
    // = 0.01, just right of the pole, it is practically 0.
    const double brix = Checked(std::pow(kh, 0.5) * 189 * std::exp(-3.2 / ln));
    c.method.push_back(brix);
    if (brix > c.largest) c.largest = brix;
    if (orlec) {
      const double v = Checked(std::pow(kh, in.b1) * in.a1);
      c.orlecKh.push_back(kh);
      c.orlec.push_back(v);
      if (v > c.largest) c.largest = v;
    }
  }
  return c;
}

HeadcutCurves ComputeRateCurves(const HeadcutInputs& in, double xMin, double xStep, int count) {
  HeadcutCurves c;
  const bool orlec = in.modelOption == 2;
  for (int i = 0; i < count; ++i) {
    const double kh = KhAt(xMin, xStep, i);
    c.kh.push_back(kh);
    // The two branches nearly meet: at Kh = 18.2 the logarithmic form gives about 0.748, and from
    // there on the rate is held at 0.75. At Kh = 0.01 it gives about 6.68.
    const double brix = kh >= kBrixRateLimitKh ? 0.75 : Checked(-0.79 * std::log(kh) + 3.04);
    c.method.push_back(brix);
    if (brix > c.largest) c.largest = brix;
    if (orlec) {
      double v = in.semiLog ? in.a2 * std::log(kh) + in.b2 : std::pow(kh, in.b2) * in.a2;
      // The lower limit is applied before the finite check, so a NaN or minus infinity becomes c2
      // and only a value too large still throws. With a2 = -1, b2 = 3, c2 = 0.5 and semi-log, Kh =
      // 100 gives -1.6 and is raised to 0.5.
      if (std::isnan(v) || v < in.c2) v = in.c2;
      Checked(v);
      c.orlecKh.push_back(kh);
      c.orlec.push_back(v);
      if (v > c.largest) c.largest = v;
    }
  }
  return c;
}

// The scale, font and pen set here are not restored, so a caller that draws afterwards has to set
// its own.
void DrawMethodLegend(Canvas& canvas, const GraphStyle& style, int modelOption) {
  canvas.SetScale(-25, 0, 1025, 1000);
  canvas.SetFontBold(false);
  // The legend lines are solid whatever the curves' dash styles.
  auto entry = [&](int lineType, double y, const QString& name) {
    canvas.SetDrawStyle(0);
    canvas.SetForeColor(style.colors[lineType]);
    canvas.SetDrawWidth(style.lineWidths[lineType]);
    canvas.Line(860, y, 910, y);
    canvas.SetCurrentX(915);
    canvas.SetCurrentY(y - 15);
    canvas.Print(name);
  };
  entry(5, 150, "Brix");
  if (modelOption == 2) entry(6, 200, "Orlec");
}

ViewRules ViewRulesAtLoad(int modelOption, int curveSet) {
  ViewRules r;
  if (modelOption != 2) return r;
  if (curveSet == 1) {
    r.rateEnabled = false;
  } else if (curveSet == 2) {
    r.first = LogGraph::Rate;
    r.thresholdEnabled = false;
  }
  return r;
}

// The inputs are fetched on every call. If a computation throws, the assignment is not reached and
// the previous curves of that graph stay in place.
void HeadcutGraph::Compute(LogGraph graph) {
  const HeadcutInputs in = inputs_();
  if (graph == LogGraph::Threshold)
    threshold_ = ComputeThresholdCurves(in, view_.xMin, view_.thresholdXStep, view_.pointCount);
  else
    rate_ = ComputeRateCurves(in, view_.xMin, view_.rateXStep, view_.pointCount);
}

void HeadcutGraph::DrawBody(LogGraph graph, Canvas& canvas, const GraphStyle& style, int modelOption,
                            std::vector<PlotNotice>& notices) {
  view_.DrawAxisNumbers(graph, canvas, style,
                        [&](Canvas& c) { DrawMethodLegend(c, style, modelOption); });
  const HeadcutCurves& c = curves(graph);
  LogCurves lc{c.method, c.orlec, modelOption == 2};
  // Caught here rather than in the caller, so a failure while drawing the curves carries the "Draw
  // Graph" prefix even during Redraw, whose own handler uses the generic one.
  try {
    view_.DrawGraph(graph, lc, canvas, style);
  } catch (const DrawError& e) {
    notices.push_back(ErrorNotice(kDrawGraphErrorPrefix, e));
  }
}

std::vector<PlotNotice> HeadcutGraph::ShowGraph(LogGraph graph, Canvas& canvas, const GraphStyle& style) {
  std::vector<PlotNotice> notices;
  shown_ = graph;
  view_.xMin = kDefaultXMin;
  view_.XStep(graph) = kDefaultXStep;
  view_.yMin = 0;
  try {
    // Needs xMin and the x step set above. It runs before the canvas is cleared, so a failed
    // computation leaves the old picture standing.
    Compute(graph);
    view_.intervalX = 7.5;
    view_.intervalY = 75;
    canvas.SetDrawStyle(0);
    canvas.SetBackColor(style.colors[0]);
    canvas.Clear();
    const int option = inputs_().modelOption;
    const bool plural = option == 2;
    const QString title = graph == LogGraph::Threshold ? (plural ? "Threshold Graphs" : "Threshold Graph")
                                                       : (plural ? "Rate Graphs" : "Rate Graph");
    LogView::DrawTitle(title, canvas, style);
    LogView::DrawAxis(canvas, style);
    view_.DrawTic(canvas, style);
    LogView::DrawLabel(graph, canvas, style);
    // The y step has to be known before DrawBody draws with the view. A largest rate of 6.68 gives
    // a step of 0.668.
    const double largest = curves(graph).largest;
    if (graph == LogGraph::Threshold)
      view_.thresholdYStep = ThresholdYStepFor(largest);
    else
      view_.rateYStep = largest / 10;
    DrawBody(graph, canvas, style, option, notices);
  } catch (const DrawError& e) {
    notices.push_back(ErrorNotice(kDrawGraphErrorPrefix, e));
  }
  return notices;
}

// Leaves xMin, yMin and the steps alone, since they hold the tool's result. The canvas is cleared
// before the curves are computed, so an overflow here leaves only the title.
std::vector<PlotNotice> HeadcutGraph::Redraw(Canvas& canvas, const GraphStyle& style) {
  std::vector<PlotNotice> notices;
  const LogGraph graph = shown_;
  try {
    canvas.SetDrawStyle(0);
    canvas.SetBackColor(style.colors[0]);
    canvas.Clear();
    // After a tool the title is plural whatever the method.
    LogView::DrawTitle(graph == LogGraph::Threshold ? "Threshold Graphs" : "Rate Graphs", canvas, style);
    Compute(graph);
    LogView::DrawAxis(canvas, style);
    view_.DrawTic(canvas, style);
    LogView::DrawLabel(graph, canvas, style);
    DrawBody(graph, canvas, style, inputs_().modelOption, notices);
  } catch (const DrawError& e) {
    notices.push_back(ErrorNotice(kDrawGenericGraphErrorPrefix, e));
  }
  return notices;
}

std::vector<PlotNotice> HeadcutGraph::Release(double x, double y, Canvas& canvas, const GraphStyle& style) {
  bool redraw = false;
  try {
    // If the tool itself fails, its notice is returned and the picture is not redrawn.
    redraw = view_.Release(shown_, curves(shown_).largest, x, y);
  } catch (const DrawError& e) {
    return {ErrorNotice(kDrawGenericGraphErrorPrefix, e)};
  }
  if (!redraw) return {};
  return Redraw(canvas, style);
}

}  // namespace quelda
