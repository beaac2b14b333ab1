// Geometric services of the integrity analysis: surface and material
// look-ups, the layers below a surface point, the mean headcut erodibility
// over a depth, and the final eroded surface of a pass.
#pragma once

#include <array>
#include <vector>

#include "arrays.h"
#include "state.h"

namespace spill {

// Ten-word status of a pass: word 1 the error code, words 2-10 warning
// counters (index 0 unused).
using PassStatus = std::array<int, 11>;

// Elevation at station x of the polyline X/Y of n points (n is the real
// point count). A station below the first extrapolates from the first
// segment, one beyond the last gives the last elevation.
float YElev(float x, const Vec1<float>& X, const Vec1<float>& Y, int n);

// Elevation of the top of adjusted layer m at station x, or a value below
// the valley floor when the layer is absent there.
float YMatrl(const SpillState& st, int m, float x);

// Layers below a surface point, from the top down: count c, list l(1..c+1)
// (l(c+1) = nlayra + 1 stands for the valley floor), top elevations
// e(1..c+1) (e(c+1) = evvf) and thicknesses t(1..c). 1-based.
struct FaceLayers {
    int count = 0;
    std::vector<int> l;
    std::vector<float> e;
    std::vector<float> t;
    void size(int nlayra);  // makes room for nlayra + 2 entries, keeps values
};

// Fills f with the layers below the surface at x. n is the table length of
// the surface look-up.
void GmFace(const SpillState& st, float x, int n, FaceLayers& f, PassStatus& status);

// Mean erodibility over the depth h below the surface: the layer index at
// depth h and the thickness-weighted geometric mean of Kh.
struct PmResult {
    int index = 0;
    float kh = 0.0f;
};
PmResult PmFace(const SpillState& st, float h, const FaceLayers& f, PassStatus& status);

// What ESurf hands back to the pass.
struct ESurfResult {
    int upstream = 0;  // headcut record numbers (0: none)
    int highest = 0;
    int damage = 0;
    float profileArea = 0.0f;
    float finalArea = 0.0f;
    float erodedArea = 0.0f;
    float percentEroded = 0.0f;
};

// Final eroded surface of a pass from its headcut records 1..count; the
// reach count nr, the crest level-reach station xp (the station used for the
// level reach point) and its point index p. Leaves the surface in xfs/yfs/nfs.
ESurfResult ESurf(SpillState& st, int nr, int count, float xp, int p, PassStatus& status);

}  // namespace spill
