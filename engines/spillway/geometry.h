// Geometry of the set-up: material ordering and the existing surface, the
// valley-floor cut, line intersection, profile refinement and slope checks.
#pragma once

#include "state.h"

namespace spill {

// Intersection of the (unbounded) line through 1-2 with the line through
// 3-4. flag: 0 found, 1 the points span no width or height, 2 parallel,
// 3 a line is a single point.
void XYInts(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& xi, float& yi,
            int& flag);

// Cuts the polyline x/y (n points, 1-based) at elevation vf in place.
// flag 1 when vf lies above its top point.
void VFCut(Vec1<float>& x, Vec1<float>& y, int& n, float vf, int& flag);

// Orders the materials top to bottom (iogm) and builds the existing surface
// (xesf/yesf, npts points). ierr > 0: no consistent order (materials ierr
// and m2 near station xd); ierr < 0: stations of material -ierr decrease at
// point m2; ierr 0: m2 surface segments lie on no material (last at xd).
void GChexs(SpillState& st, int nmat, int& ierr, int& m2, float& xd, int& npts, int& trials);

// Refines the profile against the surface reaches and sets the key points.
void SrfRfn(SpillState& st, float inletLength);

// Last downward step before the first highest point (inlet) and last
// upward step from the last highest point on (exit), 0 when none.
void AdvSlCk(const Vec1<float>& y, int n, int& inlet, int& exit);

// Elevation of material k at station x by its points (within its range).
float MaterialElevation(const SpillState& st, int k, float x);

}  // namespace spill
