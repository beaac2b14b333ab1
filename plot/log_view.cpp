/*
 * Draws the threshold and rate graphs on a base-10 logarithmic x axis and turns mouse actions into
 * new axis limits. The state is xMin and yMin with a step per graph for each axis; zooming and
 * dragging change the values at the tics, not the places of the tics. Most drawing routines set
 * their own canvas scale first, since the others leave different scales behind. Press starts a
 * band or drag and Release applies it, both in units of the drawing frame. Values that cannot be
 * placed end in a DrawError.
 */
#include "plot/log_view.h"

#include <cmath>
#include <utility>

#include "common/gui/canvas.h"
#include "common/gui/tic_labels.h"
#include "common/gui/clipped_line.h"
#include "common/text.h"

namespace quelda {

namespace {

QString Rounded(double v, int decimals) { return QString::fromStdString(FormatRounded(v, decimals)); }

void DrawingFrame(Canvas& c) { c.SetScale(-25, 0, 1025, 1000); }
void TextFrame(Canvas& c) { c.SetScale(0, 0, 100, 100); }

void PrintAt(Canvas& c, double x, double y, const QString& text) {
  c.SetCurrentX(x);
  c.SetCurrentY(y);
  c.Print(text);
}

double Finite(double v) {
  if (!std::isfinite(v)) throw DrawError("Overflow");
  return v;
}

double Divide(double a, double b) {
  if (b == 0) throw DrawError("Division by zero");
  return Finite(a / b);
}

constexpr double kMaxExponent = 8;   // Zoom Out never shows past 10^8
constexpr double kMaxXStep = 0.1;    // ... nor more than 10 decades
constexpr double kMinDragExponent = -2;

}  // namespace

double Log10(double v) {
  try {
    return LogBase10(v);
  } catch (const std::invalid_argument&) {
    throw DrawError("Invalid procedure call or argument");
  }
}

double ThresholdYStepFor(double largest) {
  // Ten steps cover the rounded number of decades: a largest value of 3000 has logarithm 3.48,
  // which rounds to 3 and gives 0.3 decades a step.
  return std::nearbyint(Log10(largest)) / 10;  // the default rounding mode: ties to even
}

void LogView::DrawTitle(const QString& text, Canvas& canvas, const GraphStyle& style) {
  TextFrame(canvas);
  canvas.SetFontSize(8);
  canvas.SetFontBold(true);
  canvas.SetForeColor(style.colors[1]);
  // The font is set first because the width and height depend on it. Subtracting the height puts
  // the text's lower edge at 6.5, and a text 20 wide starts at 40.
  PrintAt(canvas, (100 - canvas.TextWidth(text)) / 2, 6.5 - canvas.TextHeight(text), text);
  canvas.SetScale(0, 0, 1000, 1000);
}

void LogView::DrawAxis(Canvas& canvas, const GraphStyle& style) {
  canvas.SetForeColor(style.colors[1]);
  canvas.SetDrawWidth(style.lineWidths[1]);
  DrawingFrame(canvas);
  canvas.Line(kLeft, kBottom, kLeft, kTop);
  canvas.Line(kLeft, kTop, kRight, kTop);
  canvas.Line(kLeft, kBottom, kRight, kBottom);
  canvas.Line(kRight, kBottom, kRight, kTop);
}

// Both intervals must be positive, since each loop ends only when its tic reaches the far edge.
// The tic ends are plain numbers, so moving kBottom or kLeft means changing them too.
void LogView::DrawTic(Canvas& canvas, const GraphStyle& style) const {
  canvas.SetForeColor(style.colors[1]);
  canvas.SetDrawWidth(style.lineWidths[1]);
  DrawingFrame(canvas);
  // One x tic every ten samples, none on the right edge; one y tic every
  // step, none on the top edge.
  for (int j = 0; kLeft + j * 10 * intervalX < kRight; ++j) {
    const double x = kLeft + j * 10 * intervalX;
    canvas.Line(x, 843, x, 857);
  }
  for (int j = 0; kBottom - j * intervalY > kTop; ++j) {
    const double y = kBottom - j * intervalY;
    canvas.Line(95, y, 105, y);
  }
}

void LogView::DrawLabel(LogGraph graph, Canvas& canvas, const GraphStyle& style) {
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(style.colors[1]);
  TextFrame(canvas);
  PrintAt(canvas, 40, 90, "Kh (Erodibility Index)");
  const QString caption = graph == LogGraph::Threshold ? "Threshold Energy" : "Rate Coefficient";
  for (int k = 1; k <= caption.size(); ++k) {
    const QString letter = caption.mid(k - 1, 1).trimmed();
    if (!letter.isEmpty()) PrintAt(canvas, 1, 20 + 4 * (k - 1), letter);
  }
  canvas.SetFontBold(false);
  if (graph == LogGraph::Threshold)
    PrintAt(canvas, 4, 6, "[ft^3/s]");
  else
    PrintAt(canvas, 1, 5, "[(ft/h)/(ft^3/s)^1/3 ]");
}

void LogView::DrawAxisNumbers(LogGraph graph, Canvas& canvas, const GraphStyle& style,
                              const std::function<void(Canvas&)>& legend) const {
  DrawingFrame(canvas);
  canvas.SetFontBold(false);
  canvas.SetForeColor(style.colors[1]);
  const double xStep = XStep(graph);
  // Each number under or beside the tic of its value (every tenth sample
  // across, every step up), whatever the font.
  TicLabels numbers(canvas);
  for (int k = 0; k <= 10; ++k)
    numbers.Under(kLeft + 10 * k * intervalX, 860, "10^" + Rounded(xMin + 10 * k * xStep, 1));
  for (int k = 1; k <= 10; ++k) {
    const double y = kBottom - k * intervalY;
    if (graph == LogGraph::Threshold)
      numbers.Beside(kLeft - 10, y, "10^" + Rounded(yMin + k * thresholdYStep, 1));
    else
      numbers.Beside(kLeft - 10, y, Rounded(yMin + k * rateYStep, 1));
  }
  numbers.Print();
  if (legend) legend(canvas);
}

// The result grows with the value from kTop, while the tics put larger values at smaller y, so it
// is a mirrored ordinate and not a canvas y. With yMin 0 and a step of 0.3, a threshold of 1000
// lies 10 intervals from kTop.
double LogView::Place(LogGraph graph, double value) const {
  if (graph == LogGraph::Threshold)
    return Finite(kTop + intervalY * Divide(Log10(value) - yMin, thresholdYStep));
  return Finite(kTop + intervalY * Divide(Finite(value) - yMin, rateYStep));
}

void LogView::DrawGraph(LogGraph graph, const LogCurves& curves, Canvas& canvas,
                        const GraphStyle& style) const {
  DrawingFrame(canvas);
  auto curve = [&](const std::vector<double>& values, int lineType, bool dashed, double shift,
                   bool firstOnEdge) {
    canvas.SetForeColor(style.colors[lineType]);
    canvas.SetDrawWidth(style.lineWidths[lineType]);
    canvas.SetDrawStyle(dashed ? style.lineStyles[lineType] : 0);
    const int n = std::min<int>(pointCount, static_cast<int>(values.size()));
    if (n < 1) return;
    double x = kLeft;
    double u = firstOnEdge ? kTop : Place(graph, values[0]);
    for (int i = 1; i < n; ++i) {
      const double nextX = x + intervalX;
      const double nextU = Place(graph, values[i]);
      // In mirrored ordinates, subtracting shift lowers the curve. u keeps the unshifted value, so
      // the shift does not add up from segment to segment.
      DrawClippedLineTopped(x, u - shift, nextX, nextU - shift, kLeft, kTop, kRight, kBottom, canvas,
                            false, true);
      x = nextX;
      u = nextU;
    }
  };
  if (graph == LogGraph::Threshold) {
    curve(curves.method, 5, true, 0, false);
    if (curves.showOrlec) curve(curves.orlec, 6, true, 0, false);
  } else {
    curve(curves.method, 5, true, 0, rateYStep <= 0);
    // The Orlec rate curve is drawn solid and 3 units low, so that it stays
    // visible where it runs on the method curve.
    if (curves.showOrlec) curve(curves.orlec, 6, false, 3, false);
  }
}

double LogView::ExponentAt(LogGraph graph, double x) const {
  return xMin + (x - kLeft) / intervalX * XStep(graph);
}

// Inverts the tic positions, so y is a canvas y and not the result of Place. For the threshold
// graph the answer is an exponent, for the rate graph the value itself.
double LogView::OrdinateAt(LogGraph graph, double y) const {
  return yMin + (kBottom - y) / intervalY * YStep(graph);
}

ToolCursor LogView::ChooseTool(PlotTool tool) {
  ToolState& s = tools;
  switch (tool) {
    case PlotTool::ZoomIn:
    case PlotTool::ZoomOut:
      s.zoomMode = -1;
      s.zoomOutMode = tool == PlotTool::ZoomOut ? -1 : 0;
      s.bandState = s.dragMode = s.pointerMode = 0;
      return tool == PlotTool::ZoomOut ? ToolCursor::ZoomOut : ToolCursor::ZoomIn;
    case PlotTool::Drag:
      s.dragMode = 1;
      s.bandState = s.zoomMode = s.pointerMode = 0;
      return ToolCursor::Drag;
    case PlotTool::Pointer:
      s.zoomMode = s.zoomOutMode = s.bandState = s.dragMode = 0;
      s.pointerMode = 1;
      return ToolCursor::Arrow;
    case PlotTool::Frame:
      s.bandState = s.zoomMode = s.dragMode = s.pointerMode = 0;
      return ToolCursor::Arrow;
    case PlotTool::Pan:
      break;  // no Pan on this view
  }
  return ToolCursor::Arrow;
}

std::optional<Readout> LogView::Press(LogGraph graph, int button, double x, double y) {
  StartBandOrDrag(tools, x, y);
  if (button != 1 || tools.pointerMode != 1) return std::nullopt;
  const QString ex = Rounded(ExponentAt(graph, x), 2), ord = Rounded(OrdinateAt(graph, y), 2);
  const QString text = graph == LogGraph::Threshold ? "(10^" + ex + " , 10^" + ord + ")"
                                                    : "(10^" + ex + " , " + ord + ")";
  return Readout{text, x, y};
}

bool LogView::Move(double x, double y) { return ToolMove(tools, x, y); }

bool LogView::Release(LogGraph graph, double largest, double x, double y) {
  ToolState& s = tools;
  s.bandEndX = dragEndX = x;
  s.bandEndY = dragEndY = y;
  if (s.bandStartX > s.bandEndX) std::swap(s.bandStartX, s.bandEndX);
  if (s.bandStartY > s.bandEndY) std::swap(s.bandStartY, s.bandEndY);
  double& xStep = XStep(graph);
  double& yStep = YStep(graph);
  if (s.bandState > 0) {
    s.zoomMode = -1;
    s.bandState = 0;
    if (s.zoomOutMode != 0) {
      xStep = std::min(2 * xStep, kMaxXStep);
      xMax = xMin + 100 * xStep;
      // Slides the range back without narrowing it: xMin 1 with a step of 0.1 would reach 11, so
      // the range becomes -2 to 8.
      if (xMax > kMaxExponent) {
        xMax = kMaxExponent;
        xMin = kMaxExponent - 100 * xStep;
      }
      yMin = yMin / 2;
      if (yMin < 1) yMin = 0;
      // The factor 50 leaves about 1.7 decades above the largest threshold: for 200 and yMin 0 the
      // top is 4 and the step 0.4. The rate axis ends at the largest value itself.
      if (graph == LogGraph::Threshold)
        yStep = (Log10(50 * largest) - yMin) / 10;
      else
        yStep = (largest - yMin) / 10;
    } else {
      // A click without a band would make a step of 0, which Place cannot divide by. The axis
      // limits are still untouched at this point.
      if (s.bandStartX == s.bandEndX || s.bandStartY == s.bandEndY) return false;
      // The maximum comes before the minimum, and the step last, because each formula needs the
      // old xMin and step. With xMin 0 and step 0.1, a band from 20 to 70 intervals gives 2 to 7
      // and a step of 0.05. The y part keeps the same order.
      xMax = xMin + (s.bandEndX - kLeft) / intervalX * xStep;
      xMin = xMin + (s.bandStartX - kLeft) / intervalX * xStep;
      xStep = (xMax - xMin) / 100;
      yMax = yMin + (kBottom - s.bandStartY) / intervalY * yStep;
      yMin = yMin + (kBottom - s.bandEndY) / intervalY * yStep;
      yStep = (yMax - yMin) / 10;
    }
  } else if (s.dragMode == 1) {
    // The limits move against the pointer so that the curve follows it: 10 intervals to the right
    // at a step of 0.1 lowers xMin by 1. The steps stay, so the scale is unchanged.
    xMin = xMin - (dragEndX - s.dragStartX) / intervalX * xStep;
    yMin = yMin - (s.dragStartY - dragEndY) / intervalY * yStep;
    if (xMin < kMinDragExponent) xMin = kMinDragExponent;
  }
  return s.pointerMode != 1;
}

}  // namespace quelda
