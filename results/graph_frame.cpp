/*
 * Turns the loaded series into a plot frame and rounds that frame outward to whole tic intervals.
 * SortMaterial finds the raw frame and records it as the extent while extentGraphNum is negative;
 * Scaling then rounds it, using lastScaling both as a cache and as the fallback after a failure.
 * FinishDraw files the view just drawn and makes the full extent current again. The shared state
 * is the GraphFrames passed in.
 */
#include "results/graph_frame.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>


namespace quelda {

StoredFrame Stored(const PlotFrame& f) {
  // Narrowing yMax means a round trip through Current can change it slightly: 0.1 does not return
  // exactly, 0.5 does.
  return {f.xMin, f.xMax, static_cast<double>(f.yMin), static_cast<float>(f.yMax)};
}

PlotFrame Current(const StoredFrame& f) {
  return {f.xMin, f.xMax, static_cast<float>(f.yMin), static_cast<double>(f.yMax)};
}

void GraphFrames::Reset() {
  extentGraphNum = -1;
  pageEnabled.fill(false);
  graphZoom.fill(StoredFrame{});
  frame = PlotFrame{};
}

bool SortMaterial(GraphFrames& g, int graphnum) {
  if (g.series.empty()) return false;
  PlotFrame& f = g.frame;
  const Series& first = g.series.front();
  // A first series without points starts the frame at 0, as the point store
  // of such a series holds zeros.
  const double x0 = first.x.empty() ? 0.0 : first.x[0];
  const double y0 = first.y.empty() ? 0.0 : first.y[0];
  double yMin = y0;
  f.xMin = f.xMax = x0;
  f.yMax = y0;
  for (const Series& s : g.series) {
    for (int j = 0; j < s.PointCount(); ++j) {
      const double x = s.x[j], y = s.y[j];
      if (x < f.xMin) f.xMin = x;
      if (x > f.xMax) f.xMax = x;
      if (y < yMin) yMin = y;
      if (y > f.yMax) f.yMax = y;
    }
  }
  f.yMin = static_cast<float>(yMin);
  if (f.xMax < f.xMin + 0.1) {
    f.xMax += 0.1;
    f.xMin -= 0.1;
  }
  if (f.yMax < f.yMin + 0.1) {
    f.yMax += 0.1;
    f.yMin = static_cast<float>(f.yMin - 0.1);
  }
  // The negated comparison also rejects an x range of NaN, as a NaN first point gives.
  if (!(f.xMax > f.xMin) || f.yMax < f.yMin) return false;
  if (graphnum >= 0 && graphnum < kGraphCount) g.pageEnabled[graphnum] = true;
  if (g.extentGraphNum >= 0) return false;
  g.extentGraphNum = graphnum;
  if (graphnum >= 0 && graphnum < kGraphSlots) g.graphExtent[graphnum] = Stored(f);
  const int n = g.SeriesCount();
  // Row 0 stays untouched; with three series, rows 1 to 3 receive 2, 1 and 0.
  for (int row = 1; row <= n && row < static_cast<int>(g.layerOrder.size()); ++row)
    g.layerOrder[row] = static_cast<float>(n - row);
  return true;
}

float TicInterval(double range) {
  // Truncated as computed: ln 1000 / ln 10 comes out just below 3.
  const double e = std::trunc(std::log(range) / std::log(10.0));
  const double p = std::pow(10.0, e);
  // Counts the powers of ten the range reaches into; the 0.001 keeps an exact multiple in its own
  // step. Range 20 gives s = 2 and interval 2, range 44 gives s = 5 and interval 5, range 80 gives
  // s = 8 and interval 10.
  const double s = std::trunc(range / p - 0.001) + 1;
  if (s <= 2) return static_cast<float>(p / 5);
  if (s <= 5) return static_cast<float>(p / 2);
  return static_cast<float>(p);
}

namespace {

// A whole multiple held in 32 bits, or nothing when it does not fit.
std::optional<std::int32_t> Multiple(double v) {
  if (!std::isfinite(v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

ScalingOutcome Scaling(GraphFrames& g, float& intervalX, float& intervalY) {
  PlotFrame& f = g.frame;
  LastScaling& last = g.lastScaling;
  double xR = f.xMax - f.xMin;
  float yR = static_cast<float>(f.yMax - f.yMin);
  // The stored ranges are those of the rounded frame, so a repeat call on that frame can stop
  // here. Going on would lower a negative yMin by one more interval.
  if (xR >= 0.001 && yR >= 0.001f && xR == static_cast<double>(last.rangeX) && yR == last.rangeY) {
    intervalX = last.intervalX;
    intervalY = last.intervalY;
    return ScalingOutcome::Reused;
  }
  // Before a first success the last scaling is all zeros, so a failure then leaves an empty frame
  // and intervals that draw no tics.
  auto fail = [&] {
    intervalX = last.intervalX;
    intervalY = last.intervalY;
    f.xMin = last.xMin;
    f.xMax = last.xMax;
    f.yMin = last.yMin;
    f.yMax = last.yMax;
    return ScalingOutcome::Failed;
  };
  if (!std::isfinite(xR) || !std::isfinite(yR)) return fail();
  if (xR < 0.001) {
    f.xMax = f.xMin + 0.001;
    xR = 0.001;
  }
  if (yR < 0.001f) {
    f.yMax = f.yMin + 0.001;
    yR = 0.001f;
  }
  const float ix = TicInterval(xR);
  const float iy = TicInterval(yR);
  if (!(ix > 0) || !(iy > 0)) return fail();

  // x bounds.
  const auto kx = Multiple(std::floor(f.xMin / ix));
  if (!kx) return fail();
  const double newXMin = static_cast<double>(ix) * *kx;
  // Subtracting 0.0001 keeps a bound that lies on a tic from gaining an interval: with xMin 0 and
  // interval 5, 45 stays 45 while 47 becomes 50.
  const auto nx = Multiple(std::trunc((f.xMax - newXMin) / ix - 0.0001));
  // The largest value is refused because adding 1 below would overflow.
  if (!nx || *nx == std::numeric_limits<std::int32_t>::max()) return fail();
  const double newXMax = newXMin + static_cast<double>(*nx + 1) * ix;

  // y bounds: an exact negative multiple gets one interval of room below.
  const auto ky = Multiple(std::trunc(static_cast<double>(f.yMin) / iy));
  if (!ky) return fail();
  double newYMin = static_cast<double>(iy) * *ky;
  // Truncation moves a negative bound towards zero, so this step takes it outward again: -12 at
  // interval 5 gives -10, then -15.
  if (f.yMin < 0) newYMin -= iy;
  const float yMinF = static_cast<float>(newYMin);
  const auto my = Multiple(std::trunc((f.yMax - yMinF) / iy - 0.0001));
  if (!my || *my == std::numeric_limits<std::int32_t>::max()) return fail();
  const double newYMax = yMinF + static_cast<double>(*my + 1) * iy;

  f.xMin = newXMin;
  f.xMax = newXMax;
  f.yMin = yMinF;
  f.yMax = newYMax;
  intervalX = ix;
  intervalY = iy;
  last.intervalX = ix;
  last.intervalY = iy;
  last.xMin = static_cast<float>(f.xMin);
  last.xMax = static_cast<float>(f.xMax);
  last.yMin = f.yMin;
  last.yMax = static_cast<float>(f.yMax);
  last.rangeX = static_cast<float>(f.xMax - f.xMin);
  last.rangeY = static_cast<float>(f.yMax - f.yMin);
  return ScalingOutcome::Ok;
}

void ScalingOrNote(GraphFrames& g, float& intervalX, float& intervalY) {
  if (Scaling(g, intervalX, intervalY) == ScalingOutcome::Failed) g.scalingFailed = true;
}

bool TakeScalingFailure(GraphFrames& g) {
  const bool failed = g.scalingFailed;
  g.scalingFailed = false;
  return failed;
}

void FinishDraw(GraphFrames& g, int graphnum) {
  if (graphnum < 0 || graphnum >= kGraphSlots) return;
  // The view must be saved before the next line overwrites the frame.
  g.graphZoom[graphnum] = Stored(g.frame);
  g.frame = Current(g.graphExtent[graphnum]);
}

}  // namespace quelda
