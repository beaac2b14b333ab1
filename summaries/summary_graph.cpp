/*
 * Turns the run list's summary texts into plottable points and works out the axes they are drawn
 * on. LoadGraphPoints collects two texts per entry, and GraphPointsOf converts them, ranks them by
 * X and finds the Y range. XAxisOf and YAxisOf take the smallest and largest values, let Scaling
 * widen them to round bounds and place the ticks.
 */
#include "summaries/summary_graph.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "summaries/run_list.h"

namespace quelda {

double GraphPoints::XFrom() const { return points.empty() ? 0 : points[static_cast<std::size_t>(order.front())].x; }
double GraphPoints::XTo() const { return points.empty() ? 0 : points[static_cast<std::size_t>(order.back())].x; }

std::optional<double> GraphValue(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.empty() || t == "N/A") return std::nullopt;
  if (t == "BREACH") return 0.0;
  return SafeCDbl(t);
}

GraphPoints GraphPointsOf(const std::vector<std::pair<std::string, std::string>>& texts) {
  GraphPoints g;
  for (const auto& [xText, yText] : texts) {
    const auto x = GraphValue(xText);
    const auto y = GraphValue(yText);
    if (!x || !y) continue;
    GraphPoint p{*x, *y, 0};
    // Ranks give ascending X; among equal X the later entry comes first.
    for (auto& earlier : g.points) {
      // Each new point is compared with those before it: X values 5, 2, 5 end with ranks 2, 0, 1,
      // so order becomes 1, 2, 0.
      if (earlier.x >= p.x)
        ++earlier.rank;
      else
        ++p.rank;
    }
    g.points.push_back(p);
  }
  // The ranks are a permutation of 0 to n - 1, so every slot gets filled below.
  g.order.assign(g.points.size(), 0);
  for (std::size_t i = 0; i < g.points.size(); ++i) g.order[static_cast<std::size_t>(g.points[i].rank)] = static_cast<int>(i);
  if (!g.points.empty()) {
    const auto [lo, hi] = std::minmax_element(g.points.begin(), g.points.end(),
                                              [](const GraphPoint& a, const GraphPoint& b) { return a.y < b.y; });
    g.yMin = lo->y;
    g.yMax = hi->y;
  }
  return g;
}

GraphPoints LoadGraphPoints(const Project& project, int xField, int yField) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const SummaryEntry& entry : EntriesOf(project))
    texts.emplace_back(FieldValue(entry, 0, xField), FieldValue(entry, 0, yField));
  return GraphPointsOf(texts);
}

double Scaling(double& lower, double& upper) {
  const double d = upper - lower;
  if (!std::isfinite(d) || d <= 0) return 0;
  // The quotient is taken as it comes out (for d = 1000 just below 3, so 2).
  const double b = std::trunc(std::log(d) / std::log(10.0));
  const double p = std::pow(10.0, b);
  // For bounds 3 and 47, d is 44, p is 10 and c is 5, which gives interval 5; the bounds then
  // become 0 and 50.
  const double c = std::trunc(d / p - 0.001) + 1;
  if (!std::isfinite(p) || p <= 0 || !std::isfinite(c)) return 0;
  const double interval = c > 10 ? 2 * p : c >= 6 ? p : c >= 3 ? p / 2 : p / 5;
  const double before = lower;
  // trunc rounds towards zero, so a negative lower bound needs one more interval to lie below the
  // data: -3 with interval 2 gives -4. A bound already on a multiple moves as well, -4 to -6.
  const double newLower = std::trunc(lower / interval) * interval - (before < 0 ? interval : 0);
  if (!std::isfinite(newLower)) return interval;
  lower = newLower;
  const double newUpper = lower + (std::trunc((upper - lower) / interval - 0.0001) + 1) * interval;
  if (std::isfinite(newUpper)) upper = newUpper;
  return interval;
}

std::string AxisNumber(double value) { return SignedGeneralNumber(value, 15); }

namespace {

Axis AxisOf(double smallest, double largest, bool upwards) {
  Axis a;
  a.from = smallest;
  a.to = largest;
  if (smallest == largest) {
    a.degenerate = true;
    a.ticks.push_back({50, AxisNumber(smallest)});
    return a;
  }
  const double interval = Scaling(a.from, a.to);
  const double span = a.to - a.from;
  if (!(interval > 0) || !std::isfinite(span) || span <= 0) return a;
  // The span is a whole number of intervals apart from rounding error, hence llround; 0 to 50 by 5
  // gives ticks 0 to 10, both ends included.
  const long long n = std::llround(span / interval);
  for (long long i = 0; i <= n; ++i) {
    const double at = static_cast<double>(i) * 100 * interval / span;
    const double v = upwards ? a.from + static_cast<double>(i) * interval : a.to - static_cast<double>(i) * interval;
    a.ticks.push_back({at, AxisNumber(v)});
  }
  return a;
}

}  // namespace

Axis XAxisOf(double smallest, double largest) { return AxisOf(smallest, largest, true); }
Axis YAxisOf(double smallest, double largest) { return AxisOf(smallest, largest, false); }

}  // namespace quelda
