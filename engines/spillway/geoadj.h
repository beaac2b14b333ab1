// Geologic profile adjustment: the layers as they lie under the
// constructed spillway surface, rebuilt once per pass.
#pragma once

#include "state.h"
#include "surface.h"

namespace spill {

// Builds the adjusted layers (xg, yg, nlptsa, idlrpt and their properties)
// under the surface xs/ys of nr + 1 points. depth: constructed topsoil
// depth; ibeg/iend: inlet-start and exit-end point indexes bounding the
// topsoil; vf: valley floor. status[2] is set when a line crossing cannot
// be found. nfill: materialCount (nfill + 1, nfill + 2 are the fills).
void GeoAdj(SpillState& st, int nmat, int nr, float depth, int ibeg, int iend, float vf, int& nlayra,
            PassStatus& status, int nfill);

// Elevation of line (x, y) of n points (1-based) at station x0, or def when
// x0 lies outside it.
float YLine(const float* x, const float* y, int n, float x0, float def);

}  // namespace spill
