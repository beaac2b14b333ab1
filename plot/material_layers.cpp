/*
 * Stores outline points in one flat array and finds the paint order by comparing outlines in
 * pairs. Add appends points and advances the outline's count; Yint relies on those counts to
 * interpolate, and StOrder uses Yint to decide which entries of `order` to swap. The outlines must
 * be complete before SortMaterial runs, as a later Add does not reorder them.
 */
#include "plot/material_layers.h"

#include <stdexcept>
#include <utility>

namespace quelda {

namespace {
constexpr double kTolerance = 0.0001;
}

LayerTable::LayerTable() : points_((kLayerOutlines + 1) * (kLayerPoints + 1), {0.0, 0.0}) {}

int LayerTable::Index(int k, int p) {
  if (k < 1 || k > kLayerOutlines || p < 1 || p > kLayerPoints)
    throw std::out_of_range("Subscript out of range");
  // Rows are 101 wide with row 0 and column 0 unused: (2, 3) is entry 2 * 101 + 3 = 205.
  return k * (kLayerPoints + 1) + p;
}

void LayerTable::Add(int k, double s, double e) {
  const int p = count.at(k) + 1;
  station(k, p) = s;
  elevation(k, p) = e;
  // Raised last: a 101st point throws above and leaves the count as it was.
  count[k] = p;
}

void LayerTable::Clear() {
  for (auto& pt : points_) pt = {0.0, 0.0};
  count.fill(0);
}

double Yint(const LayerTable& t, int a, int j1, int b) {
  const double s = t.station(a, j1);
  const int c = t.count.at(b);
  if (c < 1) return -1;
  if (s > t.station(b, c) || s < t.station(b, 1)) return -1;
  int k = 1;
  while (true) {
    if (k + 1 == c) break;
    // An outline of one point whose stored stations never reach s.
    if (k + 1 > kLayerPoints) return -1;
    if (t.station(b, k + 1) >= s) break;
    ++k;
  }
  const double dx = t.station(b, k + 1) - t.station(b, k);
  if (dx < kTolerance) return t.elevation(b, k + 1);
  const double slope = (t.elevation(b, k + 1) - t.elevation(b, k)) / dx;
  const double intercept = t.elevation(b, k) - slope * t.station(b, k);
  return intercept + slope * s;
}

void StOrder(LayerTable& t, int n) {
  for (int i = 1; i <= kLayerOutlines; ++i) t.order[i] = i;
  if (n <= 1) return;
  for (int m = 1; m <= n - 1; ++m) {
    for (int j = m + 1; j <= n; ++j) {
      // Read again on each pass, since a swap changes entry m. Outlines 1 and 2, flat at 100 and
      // 120 over the same stations, end up in the order 2, 1.
      const int u = t.order[m], l = t.order[j];
      bool exchange = false;
      // Does L rise above U at one of U's points?
      const int uLast = t.count[u] < 1 ? 1 : t.count[u];
      for (int p = 1; p <= uLast && !exchange; ++p)
        exchange = Yint(t, u, p, l) - kTolerance > t.elevation(u, p);
      // Or does one of L's points (all but its last) lie above U, where U
      // has a positive elevation?
      const int lLast = t.count[l] - 1 < 1 ? 1 : t.count[l] - 1;
      for (int p = 1; p <= lLast && !exchange; ++p) {
        const double y = Yint(t, l, p, u);
        // Yint's -1 for a station outside U fails the first test, so such a point never forces an
        // exchange.
        exchange = y + kTolerance > kTolerance && t.elevation(l, p) > y + kTolerance;
      }
      if (exchange) std::swap(t.order[m], t.order[j]);
    }
  }
}

void SortMaterial(LayerTable& t, int n) {
  for (int i = 0; i <= 102; ++i) t.order[i] = i;
  StOrder(t, n);
}

}  // namespace quelda
