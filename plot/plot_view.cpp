/*
 * Fits, scales and paints one graph on a Canvas. DrawGenericGraph leads: it fits a flat window to
 * the points, has Scaling choose tic intervals and snap the edges, then calls the drawing steps,
 * which switch between percent coordinates for text and the data mapping for lines. Scaling keeps
 * its last success in lastScaling_, both to skip work when the ranges are unchanged and to fall
 * back on when a window cannot be scaled. Failures come back as notices for the caller to show.
 */
#include "plot/plot_view.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "common/gui/canvas.h"
#include "common/gui/tic_labels.h"
#include "common/gui/clipped_line.h"
#include "common/text.h"

namespace quelda {

namespace {

constexpr double kMinimumRange = 0.001;
// A window never shows more tics than this; it only guards a loop against a
// window far wider than its interval.
constexpr std::size_t kMaxTics = 1000;

QString Plain(double v) { return QString::fromStdString(PlainDecimal(v)); }

// The whole number of a quotient, or false when it is not finite or would
// not fit 64 bits.
bool WholeCount(double q, bool floorIt, long long& out) {
  // A little under 2^63 (about 9.223e18): converting a double beyond the range of long long is
  // undefined, so the test must come before the cast.
  constexpr double kLimit = 9.2e18;
  if (!std::isfinite(q) || q < -kLimit || q > kLimit) return false;
  out = static_cast<long long>(floorIt ? std::floor(q) : std::trunc(q));
  return true;
}

// The tic interval for a range: a round number giving 5 to 10 tics.
bool Interval(double range, double& interval) {
  // A zero range gives minus infinity here and a negative or NaN range gives NaN, so all of these
  // fail the test below.
  const double quotient = std::log(range) / std::log(10.0);
  if (!std::isfinite(quotient)) return false;
  // Truncated toward zero: 1000 gives 2 (the quotient is 2.9999999999999996),
  // so a range of 1000 gets ten tics of 100.
  const double p = std::trunc(quotient);
  const double decade = std::pow(10.0, p);
  long long n = 0;
  // Taking off 0.001 before truncating keeps an exact multiple in the lower step: a range of 500
  // gives 4.999, n = 5 and an interval of 50, where an untouched 5 would give n = 6 and 100.
  if (!WholeCount(range / decade - 0.001, false, n)) return false;
  n += 1;
  if (n > 10)
    interval = 2 * decade;
  else if (n > 5)
    interval = decade;
  else if (n > 2)
    interval = decade / 2;
  else
    interval = decade / 5;
  return std::isfinite(interval) && interval > 0;
}

// Snaps [lo, hi] outward to multiples of the interval. The x axis floors its
// lower edge; the y axis truncates it toward zero and then gives a negative
// edge one more interval below.
bool Snap(double& lo, double& hi, double interval, bool yAxis) {
  long long k = 0;
  // With an interval of 20, a lower edge of -30 becomes -40 on either axis, but -40 stays on x and
  // becomes -60 on y.
  if (!WholeCount(lo / interval, !yAxis, k)) return false;
  double newLo = static_cast<double>(k) * interval;
  if (yAxis && newLo < 0) newLo -= interval;
  long long m = 0;
  // The 0.0001 keeps an upper edge that already lies on a multiple: from 0 with interval 20, 100
  // gives 4 + 1 steps and stays, while 101 gives 5 + 1 and becomes 120.
  if (!WholeCount((hi - newLo) / interval - 0.0001, false, m)) return false;
  const double newHi = newLo + static_cast<double>(m + 1) * interval;
  if (!std::isfinite(newLo) || !std::isfinite(newHi)) return false;
  lo = newLo;
  hi = newHi;
  return true;
}

}  // namespace

std::vector<double> TicValues(double lower, double upper, double interval) {
  std::vector<double> out;
  if (!(interval > 0) || !std::isfinite(lower) || !std::isfinite(upper) || upper < lower) return out;
  const double q = (upper - lower) / interval;
  if (!std::isfinite(q)) return out;
  // In doubles 0.3 / 0.1 is slightly below 3; without the allowance the floor would be 2 and the
  // tic on the upper edge would be lost.
  const double count = std::floor(q + 1e-9 * std::max(1.0, q));
  for (std::size_t i = 0; i <= static_cast<std::size_t>(count) && i < kMaxTics; ++i)
    out.push_back(lower + static_cast<double>(i) * interval);
  return out;
}

QString TicText(double value) {
  const double r = std::round(value * 100) / 100;  // std::round: half away from zero
  return Plain(r == 0 ? 0.0 : r);
}

QString TruncatedText(double value) {
  const double t = std::trunc(100 * value) / 100;
  return Plain(t == 0 ? 0.0 : t);
}

DataWindow WindowAround(const std::vector<PlotPoint>& points) {
  DataWindow window{points[0].x, points[0].x, points[0].y, points[0].y};
  for (const PlotPoint& p : points) {
    if (p.x < window.xMin)
      window.xMin = p.x;
    else if (p.x > window.xMax)
      window.xMax = p.x;
    if (p.y < window.yMin)
      window.yMin = p.y;
    else if (p.y > window.yMax)
      window.yMax = p.y;
  }
  return window;
}

bool PlotView::FindMinMax() {
  if (points.empty()) return false;
  window = WindowAround(points);
  return true;
}

bool PlotView::Scaling(double& xTicInterval, double& yTicInterval) {
  DataWindow w = window;
  double xRange = w.xMax - w.xMin, yRange = w.yMax - w.yMin;
  // This exact comparison also keeps redraws stable: Snap lowers a negative y edge by another
  // interval even when it is already a multiple, so scaling an unchanged window again could shift
  // it. The minimum tests stop a zero range from matching the initial, empty lastScaling_ and
  // returning intervals of zero.
  if (xRange == lastScaling_.xRange && yRange == lastScaling_.yRange && xRange >= kMinimumRange &&
      yRange >= minimumYRange) {
    xTicInterval = lastScaling_.xTicInterval;
    yTicInterval = lastScaling_.yTicInterval;
    return true;
  }
  if (xRange < kMinimumRange) {
    w.xMax = w.xMin + kMinimumRange;
    xRange = kMinimumRange;
  }
  if (yRange < minimumYRange) {
    w.yMax = w.yMin + minimumYRange;
    yRange = minimumYRange;
  }
  double xi = 0, yi = 0;
  const bool intervals = Interval(xRange, xi) && Interval(yRange, yi);
  // Doubled before Snap, so that the edges become multiples of the interval in use.
  if (intervals && doubleLargeXTicInterval && xi > 100000) xi *= 2;
  if (!intervals || !Snap(w.xMin, w.xMax, xi, false) ||
      !Snap(w.yMin, w.yMax, yi, true)) {
    // Before the first success these are all zero, which DrawGenericGraph takes as the sign to
    // stop.
    xTicInterval = lastScaling_.xTicInterval;
    yTicInterval = lastScaling_.yTicInterval;
    window = lastScaling_.window;
    return false;
  }
  window = w;
  xTicInterval = xi;
  yTicInterval = yi;
  // The ranges are measured after snapping, by the same subtraction as at the top, so the next
  // call with this window matches exactly.
  lastScaling_ = {xi, yi, w, w.xMax - w.xMin, w.yMax - w.yMin};
  return true;
}

void PlotView::SetCanvasMapping(Canvas& canvas) const {
  const double xRange = window.xMax - window.xMin, yRange = window.yMax - window.yMin;
  const double left = window.xMin - margins.left * xRange, top = window.yMin - margins.top * yRange;
  const double right = window.xMax + margins.right * xRange;
  const double bottom = window.yMax + margins.bottom * yRange;
  canvas.SetScale(left, top, right - left, bottom - top);
}

std::vector<PlotNotice> PlotView::DrawGenericGraph(Canvas& canvas, const GraphStyle& style) {
  std::vector<PlotNotice> notices;
  // Window events are not run here: a draw re-entered from an event handler
  // would find the view half drawn.
  try {
    const DataWindow remembered = window;
    startingWindow_ = window;
    if (window.xMax == window.xMin || window.yMax == window.yMin) {
      // The points are looked for only when the window is flat. If xMin or xMax was set, this fit
      // merely shows that there are points, and its result is dropped at once for the remembered
      // window.
      if (!FindMinMax()) return notices;
      if (remembered.xMin != 0 || remembered.xMax != 0) window = remembered;
    }
    canvas.SetDrawStyle(0);
    canvas.SetBackColor(style.colors[0]);
    canvas.Clear();
    double xTic = 0, yTic = 0;
    if (!Scaling(xTic, yTic) && warnOnScalingFailure) notices.push_back({"Warning", kScalingErrorText});
    if (xTic == 0 || yTic == 0) return notices;
    if (drawTitle) DrawTitle(graphTitle, canvas, style);
    const auto frame = [&] {
      DrawAxis(canvas, style);
      DrawTic(xTic, yTic, canvas, style);
      DrawLabel(canvas, style);
    };
    if (!drawSeriesFirst) frame();
    SetCanvasMapping(canvas);
    // A failing series is caught separately, so that the extras and, with drawSeriesFirst, the
    // frame are still drawn.
    try {
      DrawGraph(canvas, style);
    } catch (const std::exception& e) {
      notices.push_back({"Error Message", kDrawGraphErrorPrefix + QString::fromUtf8(e.what())});
    }
    DrawExtras(canvas, style);
    if (drawSeriesFirst) frame();
    SetCanvasMapping(canvas);
  } catch (const std::exception& e) {
    notices.push_back({"Error Message", kDrawGraphErrorPrefix + QString::fromUtf8(e.what())});
  }
  return notices;
}

void PlotView::DrawTitle(const QString& text, Canvas& canvas, const GraphStyle& style) const {
  canvas.SetScale(0, 0, 100, 100);
  const double oldSize = std::round(canvas.FontSize());
  const bool oldBold = canvas.FontBold();
  canvas.SetFontSize(12);
  canvas.SetFontBold(true);
  // Measured after the font change, so the centring holds for the 12 point bold text.
  canvas.SetCurrentX((100 - canvas.TextWidth(text)) / 2);
  canvas.SetCurrentY(6.5 - canvas.TextHeight(text));
  canvas.SetForeColor(style.colors[1]);
  canvas.Print(text);
  canvas.SetFontSize(oldSize);
  canvas.SetFontBold(oldBold);
}

void PlotView::DrawAxis(Canvas& canvas, const GraphStyle& style) const {
  SetCanvasMapping(canvas);
  canvas.SetForeColor(style.colors[1]);
  const DataWindow& w = window;
  // No flip is needed: the rectangle is symmetric, and ordinate yMax is simply its bottom edge,
  // where the x tics go.
  canvas.Line(w.xMin, w.yMin, w.xMin, w.yMax);
  canvas.Line(w.xMin, w.yMax, w.xMax, w.yMax);
  canvas.Line(w.xMin, w.yMin, w.xMax, w.yMin);
  canvas.Line(w.xMax, w.yMin, w.xMax, w.yMax);
}

void PlotView::DrawTic(double xTicInterval, double yTicInterval, Canvas& canvas,
                       const GraphStyle& style) const {
  canvas.SetForeColor(style.colors[1]);
  const DataWindow& w = window;
  const double xRange = w.xMax - w.xMin, yRange = w.yMax - w.yMin;
  // Each number beside or under its own tic, whatever the font.
  TicLabels numbers(canvas);
  for (double v : TicValues(w.yMin, w.yMax, yTicInterval)) {
    const double y = w.yMin + w.yMax - v;
    canvas.Line(w.xMin - xRange / 100, y, w.xMin + xRange / 100, y);
    numbers.Beside(w.xMin - xRange / 50, y, TicText(v));
  }
  for (double v : TicValues(w.xMin, w.xMax, xTicInterval)) {
    canvas.Line(v, w.yMax - yRange / 100, v, w.yMax + yRange / 100);
    numbers.Under(v, w.yMax + yRange / 50, TicText(v));
  }
  numbers.Print();
}

void PlotView::DrawLabel(Canvas& canvas, const GraphStyle& style) const {
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(style.colors[1]);
  canvas.SetScale(0, 0, 100, 100);
  const double width = canvas.TextWidth(xAxisTitle);
  if (captionFontSize > 0) canvas.SetFontSize(captionFontSize);
  canvas.SetCurrentX((100 - width) / 2 + 1);
  canvas.SetCurrentY(xCaptionTop);
  canvas.Print(xAxisTitle);

  // The y caption: its name reads downward, one character a line, and the
  // unit in parentheses follows on one line.
  const QString& caption = yAxisTitle;
  // Example: "Flow (cfs)" gives the name Flow, a = 4 and s = 44, with letters at 44, 47.5, 51 and
  // 54.5 and the unit at 60.45. Without a parenthesis after the first character the whole caption
  // prints on one line; a is then 0 and s is 58, so the division by a is not reached.
  const int open = caption.indexOf('(', 1);
  const QString name = open < 0 ? QString() : caption.left(open).trimmed();
  const int n = static_cast<int>(caption.size());
  const int a = static_cast<int>(name.size());
  double s = 58 - 3.5 * a, d = 3.5;
  if (s < 4) {
    s = 4;
    d = std::nearbyint(100.0 / a + 0.5);  // a tie goes to the even neighbour
  }
  for (int k = 1; k <= a; ++k) {
    canvas.SetCurrentX(3);
    canvas.SetCurrentY(s + d * (k - 1));
    // A blank inside the name prints nothing but keeps its row.
    const QString letter = name.mid(k - 1, 1).trimmed();
    if (!letter.isEmpty()) canvas.Print(letter);
  }
  canvas.SetCurrentX(3 - (n - a) / 10.0);
  canvas.SetCurrentY(s + d * (a + 0.7));
  canvas.Print(caption.mid(a).trimmed());
  SetCanvasMapping(canvas);
}

void PlotView::DrawGraph(Canvas& canvas, const GraphStyle& style) const {
  canvas.SetForeColor(style.colors[1]);
  canvas.SetDrawStyle(0);
  const DataWindow& w = window;
  for (std::size_t i = 1; i < points.size(); ++i)
    DrawClippedLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, w.xMin, w.yMin, w.xMax,
                    w.yMax, canvas, false);
}

}  // namespace quelda
