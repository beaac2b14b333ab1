/*
 * Looks up tables by linear interpolation, either with a forward scan or, for a table known never
 * to decrease, with a bisection that stops at the same point. NoteRisingTables tests the working
 * tables and stores the answers in s.rising, to serve as the flag of the bisecting overload. The
 * flags describe the tables as they stood at that call, so a table changed afterwards needs a new
 * one.
 */
#include "interp.h"

#include <algorithm>

namespace quelda::dam {

double Interp(double x, const double* X, const double* Y, int n) {
    if (n <= 0) return 0.0;
    // A single point meets the second test, so the steps below can count on two points.
    if (x < X[0] || X[n - 1] <= X[0]) return Y[0];
    for (int i = 2; i <= n; ++i) {
        if (x <= X[i - 1]) {
            const double dx = X[i - 1] - X[i - 2];
            if (dx > 0.0) return Y[i - 2] + (Y[i - 1] - Y[i - 2]) * (x - X[i - 2]) / dx;
            return Y[i - 2];
        }
    }
    const double dx = X[n - 1] - X[n - 2];
    if (dx > 0.0) return Y[n - 1] + (Y[n - 1] - Y[n - 2]) * (x - X[n - 1]) / dx;
    return Y[0];
}

double Interp(double x, const RTable& X, const RTable& Y, int n) {
    // The raw pointers carry no size, so the count is first cut to the shorter table.
    if (n > X.size()) n = X.size();
    if (n > Y.size()) n = Y.size();
    return Interp(x, X.raw().data(), Y.raw().data(), n);
}

double Interp(double x, const RTable& X, const RTable& Y, int n, bool rising) {
    if (n > X.size()) n = X.size();
    if (n > Y.size()) n = Y.size();
    const double* xs = X.raw().data();
    const double* ys = Y.raw().data();
    // A NaN x must take the scan: there it fails each comparison and reaches the extrapolation,
    // while the bisection would stop at the second point.
    if (!rising || n <= 1 || x != x) return Interp(x, xs, ys, n);
    if (x < xs[0] || xs[n - 1] <= xs[0]) return ys[0];
    // The first point from the second on with x <= X: the scan's stop.
    const int i = static_cast<int>(std::lower_bound(xs + 1, xs + n, x) - xs);
    if (i < n) {
        const double dx = xs[i] - xs[i - 1];
        if (dx > 0.0) return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / dx;
        return ys[i - 1];
    }
    const double dx = xs[n - 1] - xs[n - 2];
    if (dx > 0.0) return ys[n - 1] + (ys[n - 1] - ys[n - 2]) * (x - xs[n - 1]) / dx;
    return ys[0];
}

// An empty range counts as never decreasing.
bool NeverDecreases(const RTable& X, int n) {
    if (n > X.size()) return false;
    const double* xs = X.raw().data();
    for (int i = 0; i < n; ++i)
        if (xs[i] != xs[i] || (i > 0 && !(xs[i] >= xs[i - 1]))) return false;
    return true;
}

void NoteRisingTables(DamState& s) {
    s.rising.xpnElev = NeverDecreases(s.xpn.elev, s.xpn.n);
    s.rising.xpnVol = NeverDecreases(s.xpn.vol, s.xpn.n);
    s.rising.lowElev = NeverDecreases(s.lowvelev, s.nvolpts);
    s.rising.lowVol = NeverDecreases(s.lowvol, s.nvolpts);
    s.rising.tailwater = NeverDecreases(s.conddis, s.numhgl);
}

}  // namespace quelda::dam
