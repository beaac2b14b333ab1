/*
 * Builds the stage-storage tables the run looks storage up in, and prints them. LowVolumeTable
 * lays out elevations between dam base and structure table, and must run before
 * BuildWorkingTables, which spreads the structure table over even elevation steps, fills in
 * volumes and sets strzero. StorageAt then picks the table that covers an elevation. Tables count
 * from 1, and the helpers write into arrays the caller has allocated.
 */
#include "engines/dam/stage.h"

#include <cmath>

#include "engines/dam/convergence.h"
#include "engines/dam/interp.h"
#include "engines/dam/report.h"

namespace quelda::dam {

// 12.346 becomes 1235.1, is cut to 1235 and gives 12.35. The cast cuts toward zero, so this rounds
// to nearest for elevations of 0 and above.
double RoundElev(double v) { return static_cast<double>(static_cast<long long>(100.0 * v + 0.5)) / 100.0; }

// Interpolates linearly: with X 100, 110 and Y 5, 15, a point at 104 gets 9. The index k moves
// forward only, so XE must not decrease, and XE(1) must equal X(1) because the first value is
// copied.
void Expand(const RTable& X, const RTable& Y, int n, const RTable& XE, RTable& YE, int N) {
    if (N < 1 || n < 1) return;
    YE(1) = Y(1);
    int k = 2;
    for (int i = 2; i <= N; ++i) {
        if (n < 2) {
            YE(i) = Y(1);
            continue;
        }
        while (k <= n && XE(i) > X(k)) ++k;
        if (k <= n) {
            double dx = X(k) - X(k - 1);
            YE(i) = dx != 0 ? Y(k - 1) + (XE(i) - X(k - 1)) * (Y(k) - Y(k - 1)) / dx : Y(k);
        } else {
            // Past the last row the final segment is extended: in the same example 112 gets 17.
            double dx = X(n) - X(n - 1);
            YE(i) = dx != 0 ? Y(n - 1) + (XE(i) - X(n - 1)) * (Y(n) - Y(n - 1)) / dx : Y(n);
        }
    }
}

// Adds trapezoids: areas of 10 and 20 acres 2 ft apart add 30 acre-ft. V(1) is read but not set,
// so the caller must fill it first.
void AreaToVolume(const RTable& E, const RTable& A, RTable& V, int n) {
    for (int k = 2; k <= n; ++k) V(k) = V(k - 1) + (A(k) + A(k - 1)) * sp(0.5f) * (E(k) - E(k - 1));
}

void VolExpand(const RTable& AE, const RTable& XE, RTable& VE, double V0, int N) {
    if (N < 1) return;
    VE(1) = V0;
    for (int k = 2; k <= N; ++k) VE(k) = VE(k - 1) + (XE(k) - XE(k - 1)) * (AE(k - 1) + AE(k)) / 2.0;
}

void VolFromArea(const RTable& XE, const RTable& AE, RTable& VE, int N, const RTable& E,
                 const RTable& A, const RTable& Vt, int n) {
    if (N < 1) return;
    VE(1) = Vt(1);
    int p = 2;
    for (int k = 2; k <= n && p <= N; ++k) {
        while (p <= N && XE(p) < E(k)) {
            VE(p) = VE(p - 1) + (XE(p) - XE(p - 1)) * (AE(p - 1) + AE(p)) * sp(0.5f);
            ++p;
        }
        if (p > N) break;
        VE(p) = (XE(p) == E(k)) ? Vt(k) : Vt(k) + (XE(p) - E(k)) * (A(k) + AE(p)) * sp(0.5f);
        ++p;
    }
    for (; p <= N; ++p) VE(p) = VE(p - 1) + (XE(p) - XE(p - 1)) * (AE(p - 1) + AE(p)) * sp(0.5f);
}

// Equal increments that end one step short of Vtop, which belongs to the first structure row: m =
// 4 and Vtop = 8 give 0, 2, 4, 6.
void ExpVol(int m, RTable& V, double Vtop) {
    if (m < 1) return;
    V(1) = 0;
    for (int k = 2; k <= m; ++k) V(k) = V(k - 1) + Vtop / m;
}

void LowVolumeTable(DamState& s) {
    double count = (s.str.elev(1) - s.dambase) / s.str.dz + 0.5;
    // Written as a negated comparison so that NaN is refused too, before the cast to int.
    if (!(count < kMaxExpandedPoints)) {
        putBlank(s);
        putLine(s, "     ***** Error -- Low-volume table below the structure table would need more than " +
                       std::to_string(kMaxExpandedPoints) + " points.");
        throw RunStop();
    }
    s.nvolpts = static_cast<int>(count);
    // Reached when the gap is under half a step: 0.2 ft at a dz of 0.5 gives 0.9, cut to 0.
    if (s.nvolpts <= 0) {
        s.nvolpts = 0;
        s.str.elev(1) = s.dambase;
        s.lowvolume = false;
        return;
    }
    s.lowvelev.alloc(s.nvolpts + 1);
    s.lowvol.alloc(s.nvolpts + 1);
    s.lowvelev(1) = s.dambase;
    for (int k = 2; k <= s.nvolpts; ++k) s.lowvelev(k) = RoundElev(s.lowvelev(k - 1) + s.str.dz);
}

void BuildWorkingTables(DamState& s) {
    auto& t = s.str;
    const int n = t.n;
    double span = (t.elev(n) - t.elev(1)) / t.dz + 0.5;
    if (!(span >= 0 && span < kMaxExpandedPoints)) {
        putBlank(s);
        putLine(s, "     ***** Error -- Expanded stage-storage table would need more than " +
                       std::to_string(kMaxExpandedPoints) + " points.");
        throw RunStop();
    }
    // The 52 covers the first row and 51 steps above the top of the structure table, where values
    // are extrapolated. A table from 100 to 110 at 0.1 gets 152 rows, the last at 115.1.
    const int N = static_cast<int>(span) + 52;
    auto& x = s.xpn;
    x.n = N;
    x.dz = t.dz;
    x.elev.alloc(N);
    x.psq.alloc(N);
    x.area.alloc(N);
    x.vol.alloc(N);
    x.elev(1) = t.elev(1);
    for (int k = 2; k <= N; ++k) x.elev(k) = RoundElev(x.elev(k - 1) + t.dz);
    if (s.psgiven) Expand(t.elev, t.psq, n, x.elev, x.psq, N);
    if (s.areagiven) Expand(t.elev, t.area, n, x.elev, x.area, N);
    if (s.volgiven && !s.areagiven) {
        Expand(t.elev, t.vol, n, x.elev, x.vol, N);
    } else if (s.areagiven && !s.volgiven) {
        AreaToVolume(t.elev, t.area, t.vol, n);
        VolExpand(x.area, x.elev, x.vol, t.vol(1), N);
    } else if (s.areagiven && s.volgiven) {
        // Volumes are recomputed from the areas, starting at the given first volume, to test
        // whether the two columns agree.
        RTable vt(n);
        vt(1) = t.vol(1);
        AreaToVolume(t.elev, t.area, vt, n);
        bool exceeded = false;
        for (int k = 2; k <= n; ++k) {
            double dv = t.vol(k) - t.vol(k - 1);
            double da = (t.area(k) + t.area(k - 1)) * (t.elev(k) - t.elev(k - 1)) / 2.0;
            // An interval without a volume increase cannot be compared; it
            // counts as inconsistent when the areas give one.
            double rel = dv != 0 ? std::fabs((dv - da) / dv) : (da != 0 ? INFINITY : 0.0);
            // One interval more than about 1% apart decides for the given volumes: increases of
            // 100 and 98.5 differ by 1.5%. Otherwise the area-based volumes are used.
            if (rel > sp(0.01f)) {
                exceeded = true;
                break;
            }
        }
        if (exceeded) Expand(t.elev, t.vol, n, x.elev, x.vol, N);
        else VolFromArea(x.elev, x.area, x.vol, N, t.elev, t.area, vt, n);
    }
    if (s.lowvolume && s.nvolpts > 0) ExpVol(s.nvolpts, s.lowvol, t.vol(1));
    // With storage already in the first row and no low-volume table, strzero becomes 0, so the
    // crest checks in RunSetup then stop just for crests below 0.
    if (t.vol(1) <= 0) s.strzero = t.elev(1);
    else if (s.lowvolume) s.strzero = s.dambase;
    else s.strzero = 0;
}

double StorageAt(const DamState& s, double E) {
    if (s.lowvolume && s.nvolpts > 0 && E < s.xpn.elev(1))
        return Interp(E, s.lowvelev, s.lowvol, s.nvolpts, s.rising.lowElev);
    return Interp(E, s.xpn.elev, s.xpn.vol, s.xpn.n, s.rising.xpnElev);
}

// Judges by the last row alone, which is the largest value when the column rises with elevation.
int ListingCode(const RTable& Y, int count) {
    if (count < 1) return 1;
    return Y(count) <= 10000.0 ? 1 : 0;
}

void Output(DamState& s, const RTable& X, const RTable& Y, int count, const std::string& title, int code) {
    putBlank(s);
    putBlank(s);
    putLine(s, " Listing of Tabular Data-" + title);
    // Five pairs to a line, led by the index of the first: a count of 7 gives lines starting at 1
    // and 6.
    for (int i = 1; i <= count; i += 5) {
        std::string l(" ");
        l += fmtI(i, 5);
        l += ' ';
        for (int j = i; j <= i + 4 && j <= count; ++j) l += fmtF(X(j), 8, 2) + fmtF(Y(j), 8, code == 1 ? 2 : 0);
        putLine(s, l);
    }
}

}  // namespace quelda::dam
