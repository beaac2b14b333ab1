/*
 * Carries the pool through one time step by balancing inflow, outflow and storage, and logs the
 * breach progress. The storage change estimated from known flows picks a bracket of elevations
 * from the volume table; bisection then narrows it, asking for total outflow and storage at each
 * midpoint. An outflow beyond the inflows is pulled back to them by a second bisection on
 * discharge. The breach geometry is only read here, while the state collects the extrapolation
 * flags, the lowest breach base and the open headcut file.
 */
#include "engines/dam/route.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engines/common/editfmt.h"
#include "engines/dam/convergence.h"
#include "engines/dam/run.h"
#include "engines/dam/stage.h"

namespace quelda::dam {

namespace {

// Feet of elevation: both bisections stop at this bracket width, and a smaller pool change counts
// as none.
const double kTol = sp(0.0001f);

}  // namespace

// Relies on outflow rising with elevation. The ends may come in either order; when they already
// lie within the tolerance, Qtarget, S and out stay as passed.
void ElevGet(DamState& s, double& lo, double& hi, double& Qtarget, double& S, Outflow& out,
             const BreachNow& br, const BreachSection& sec) {
    if (hi < lo) std::swap(lo, hi);
    double qmid = Qtarget;
    int guard = 0;
    while (hi - lo > kTol) {
        if (++guard > kIterationCap) throw FatalConvergence("ElevGet (outflow bisection)");
        double mid = (lo + hi) / 2.0;
        int scratch = 0;
        TotalSpwFlow(s, mid, out, br, sec, scratch);
        qmid = out.Qtotal;
        S = StorageAt(s, mid);
        if (qmid <= Qtarget) lo = mid;
        else hi = mid;
    }
    Qtarget = qmid;
}

void Route(DamState& s, double E1, double I1, double O1, double S1, double t1, double& E2,
           double I2, double& O2, double& S2, double t2, Outflow& out, double& TW,
           const BreachNow& br, const BreachSection& sec, int& fail) {
    const double f = StorageFactor();
    out.qb = 0;
    E2 = E1;
    O2 = O1;
    // The opening may have changed since O1 was computed, so the flow at E1 is taken again for the
    // estimate.
    if (s.otbreach || s.ierosion) {
        TotalSpwFlow(s, E1, out, br, sec, fail);
        O2 = out.Qtotal;
    }
    // With inflows 100 and 140 and both outflows 20 cfs over one hour, the net 100 cfs adds 8.264
    // acre-ft.
    const double S2e = S1 + (t2 - t1) * ((I1 + I2 - O1 - O2) / 2.0) * f;

    const bool low = s.lowvolume && s.nvolpts > 0 && S2e < s.xpn.vol(1);
    if (low) s.extraplow = true;
    const RTable& Et = low ? s.lowvelev : s.xpn.elev;
    const RTable& Vt = low ? s.lowvol : s.xpn.vol;
    const int n = low ? s.nvolpts : s.xpn.n;
    // A volume table that never decreases is bisected: the same point as the
    // scan (the last volume not above, the first not below the estimate).
    const bool rising = (low ? s.rising.lowVol : s.rising.xpnVol) && n >= 1 && n <= Vt.size() && S2e == S2e;
    const double* v = Vt.raw().data();
    double lo, hi;
    if (S2e <= Vt(1)) {
        lo = Et(1);
        hi = E1;
    } else if (S2e < S1) {
        hi = E1;
        int i = n;
        // Volumes 10, 20, 30 and an estimate of 25 give 2 here, the lower neighbour; the rising
        // branch gives 3, the upper one.
        if (rising) i = std::max(1, static_cast<int>(std::upper_bound(v, v + n, S2e) - v));
        else
            while (i > 1 && Vt(i) > S2e) --i;
        lo = Et(i);
    } else {
        lo = E1;
        int i = 1;
        if (rising) i = 1 + static_cast<int>(std::lower_bound(v, v + n, S2e) - v);
        else
            while (i <= n && Vt(i) < S2e) ++i;
        // Past the last volume the final segment is extended, unless it is flat, which would
        // divide by zero.
        if (i <= n) hi = Et(i);
        else if (n >= 2 && Vt(n) != Vt(n - 1))
            hi = Et(n) + (S2e - Vt(n)) * (Et(n) - Et(n - 1)) / (Vt(n) - Vt(n - 1));
        else hi = Et(n);
    }
    int guard = 0;
    do {
        if (++guard > kIterationCap) throw FatalConvergence("Route (storage bisection)");
        E2 = (lo + hi) / 2.0;
        TotalSpwFlow(s, E2, out, br, sec, fail);
        O2 = out.Qtotal;
        S2 = StorageAt(s, E2);
        double F = (t2 - t1) * ((I1 + I2) / 2.0 - (O1 + O2) / 2.0) * f - (S2 - S1);
        // A positive F means the balance stores more than the pool holds at E2, so the level must
        // be higher.
        if (F <= 0) hi = E2;
        else lo = E2;
    } while (std::fabs(hi - lo) > kTol);
    if (E2 > s.str.elev(s.str.n)) s.extraphigh = true;
    if (std::fabs(E2 - E1) > kTol) {
        // A falling pool may not release less than the smaller inflow: with inflows 50 and 40, an
        // outflow of 38 becomes 40 and the elevation is searched again to match.
        if (E2 < E1 && O2 < std::min(I1, I2)) {
            O2 = std::min(I1, I2);
            double a = E1, b = E2;
            ElevGet(s, a, b, O2, S2, out, br, sec);
            E2 = b;
        } else if (E2 > E1 && O2 > std::max(I1, I2) && !s.otbreach && !s.ierosion) {
            O2 = std::max(I1, I2);
            double a = E1, b = E2;
            ElevGet(s, a, b, O2, S2, out, br, sec);
            E2 = b;
        }
    }
    TW = s.twe;
    if (!s.otbreach && !s.ierosion) {
        out.Qbr = out.Qot;
        out.qb = out.qmax;
    }
    if (s.otbreach) {
        out.Qbr = out.Qot + out.Qbr;
        WriteHct(s, t2, E2, br.xh, br.base, s.twe);
        if (br.base <= s.dclowpoint) {
            s.dclowpoint = br.base;
            s.dctime = t2;
        }
    }
}

void WriteHct(DamState& s, double t2, double E2, double station, double base, double tw) {
    auto put = [&](const std::string& l) {
        if (std::fputs(l.c_str(), s.hct) != EOF && std::fputs("\r\n", s.hct) != EOF) return;
        // A table cut short is no run's: it goes.
        const int code = errno;
        const std::string path = sideFilePath(s, "HCT");
        std::fclose(s.hct);
        // Cleared so that the run's final closing loop does not close the file a second time.
        s.hct = nullptr;
        std::remove(path.c_str());
        throw std::runtime_error("QueldaSim: cannot write " + path + ": " + std::strerror(code));
    };
    if (s.firsthct) {
        std::string path = sideFilePath(s, "HCT");
        s.hct = std::fopen(path.c_str(), "wb");
        if (!s.hct) throw std::runtime_error("QueldaSim: cannot write " + path + ": " + std::strerror(errno));
        s.firsthct = false;
        put(std::string(24, ' ') + "Breach Progression Table");
        put(std::string(14, ' ') + "Water Surf." + "    Head Cut    Head Cut    Head Cut" + "   Tailwater");
        put("        Time   Elevation     Station    Base Elev.  Stability   Elevation");
        put("       (hrs)      (feet)      (feet)      (feet)      (code)      (feet)");
    }
    const int td = s.timedp - '0';
    std::string l;
    l.reserve(80);
    engine::appendF(l, t2, 12, td);
    engine::appendF(l, E2, 12, 2);
    engine::appendF(l, station, 12, 2);
    engine::appendF(l, base, 12, 2);
    l += engine::fmtI(s.damcollapse ? 1 : 0, 8);
    l += "    ";
    engine::appendF(l, tw, 12, 2);
    put(l);
}

}  // namespace quelda::dam
