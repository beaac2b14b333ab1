// Linear interpolation in a table of increasing abscissae (used by the
// routing, outflow, tailwater, summary and report routines).
#pragma once

#include "engines/dam/state.h"

namespace quelda::dam {

// Y at x from the points 1..n of X and Y. Below X(1), or when X(n) <= X(1):
// Y(1). On a repeated abscissa: the ordinate of the lower point. Beyond X(n):
// linear extrapolation from the last two points, or Y(1) when they do not
// increase.
double Interp(double x, const double* X, const double* Y, int n);
double Interp(double x, const RTable& X, const RTable& Y, int n);
// The same with `rising` telling that X(1..n) never decreases: the point is
// then found by bisection (the same point the scan finds).
double Interp(double x, const RTable& X, const RTable& Y, int n, bool rising);

// True when X(1..n) never decreases (and holds no NaN).
bool NeverDecreases(const RTable& X, int n);

// Notes in s.rising which working tables never decrease; called once the
// working tables stand.
void NoteRisingTables(DamState& s);

}  // namespace quelda::dam
