// Geologic profile adjustment: the layers as they lie under the
// constructed spillway surface, rebuilt once per pass.
#pragma once

#include "state.h"
#include "surface.h"

namespace spill {

// Builds the adjusted layers (xg, yg, nlptsa, idlrpt and their properties)
// within LayerRoomBytes
// under the surface xs/ys of nr + 1 points. depth: constructed topsoil
// depth; ibeg/iend: inlet-start and exit-end point indexes bounding the
// topsoil; vf: valley floor. status[2] is set when a line crossing cannot
// be found. nfill: materialCount (nfill + 1, nfill + 2 are the fills).
void GeoAdj(SpillState& st, int nmat, int nr, float depth, int ibeg, int iend, float vf, int& nlayra,
            PassStatus& status, int nfill);

// Memory the layer work of a pass may take: the lines of the adjustment,
// the layers (xg/yg) and what the pass keeps for them (LayerWorkBytes). A
// job whose layers would pass it stops with a table-storage error.
double LayerRoomBytes(const Extents& e);
// The same from the extents' figures: M materials, P points a material,
// R profile points, L layers, Q points of a pass's profile.
double LayerRoomBytes(double M, double P, double R, double L, double Q);
// Bytes of the per-layer tables (idlrpt, nlptsa and the properties) of
// `entries` entries.
double PerLayerTableBytes(long entries);

// Elevation of line (x, y) of n points (1-based) at station x0, or def when
// x0 lies outside it.
float YLine(const float* x, const float* y, int n, float x0, float def);

}  // namespace spill
