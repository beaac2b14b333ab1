// The layer outline table of the geologic materials graph and the order in
// which its material outlines are painted, from the uppermost down: each
// later, lower material covers the earlier fills below its own outline, so
// every material shows as a band between its outline and the next lower one.
//
// Outlines are numbered 1 to 100 and points 1 to 100 (station, elevation);
// outline k (1 to n) is the k-th listed material, outline n + 1 the surface
// profile. Unfilled entries hold 0. Stations are taken not to decrease along
// an outline.
//
// The ordering is a pairwise exchange driven by "does one outline lie above
// the other at any tested point" with a 0.0001 ft tolerance. It is not a
// total order: where the tests find nothing the listed order stands.
#pragma once

#include <array>
#include <vector>

namespace quelda {

inline constexpr int kLayerOutlines = 100;
inline constexpr int kLayerPoints = 100;

struct LayerTable {
  LayerTable();
  // station(k, p), elevation(k, p): outline k, point p, both 1-based.
  double& station(int k, int p) { return points_[Index(k, p)][0]; }
  double& elevation(int k, int p) { return points_[Index(k, p)][1]; }
  double station(int k, int p) const { return points_[Index(k, p)][0]; }
  double elevation(int k, int p) const { return points_[Index(k, p)][1]; }
  // Appends a point to outline k.
  void Add(int k, double station, double elevation);
  void Clear();

  std::array<int, kLayerOutlines + 1> count{};  // 1-based
  // Drawing order: entry j (1 to n) is the outline drawn j-th.
  std::array<int, 104> order{};

 private:
  static int Index(int k, int p);  // throws std::out_of_range
  std::vector<std::array<double, 2>> points_;
};

// The elevation of outline b at the station of point j1 of outline a; -1
// when that station lies outside b's station range (an end station lies
// inside). At a vertical step the first segment whose right end reaches the
// station wins; a segment shorter than 0.0001 gives its right end's
// elevation.
double Yint(const LayerTable& t, int a, int j1, int b);
// Rebuilds entries 1 to n of the drawing order.
void StOrder(LayerTable& t, int n);
// Resets the order (entries 0 to 102 to their own index), then StOrder.
void SortMaterial(LayerTable& t, int n);

}  // namespace quelda
