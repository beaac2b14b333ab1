/*
 * Computes the discharge leaving the reservoir at a given elevation and the tailwater consistent
 * with it. TotalSpwFlow sums the component flows at a trial tailwater, reads the tailwater that
 * sum would cause from the conddis/condhgl rating, and repeats until the two agree. SpwFlow makes
 * one pass over the spillways at a tailwater its caller supplies.
 */
#include "total_outflow.h"

#include <cmath>

#include "aux_spillway.h"
#include "breach.h"
#include "convergence.h"
#include "internal_erosion.h"
#include "interp.h"
#include "overtop.h"
#include "principal_spillway.h"

namespace quelda::dam {

double PrincipalSpillwayFlow(DamState& s, double E, double TW) {
    if (s.nopspw) return 0.0;
    if (s.psgiven) {
        if (s.xpn.n > 0) return Interp(E, s.xpn.elev, s.xpn.psq, s.xpn.n, s.rising.xpnElev);
        return Interp(E, s.str.elev, s.str.psq, s.str.n);
    }
    double Q = 0.0;
    if (s.psinlet)
        PSDischarge(s, E, Q, TW);
    else if (s.pshood)
        Hood(s, E, Q, TW);
    return Q;
}

double AuxSpillwayFlow(DamState& s, int i, double E, double TW, int& fail) {
    if (E <= s.aux.crest(i)) return 0.0;
    if (s.rating(i)) {
        const int n = s.aux.nrate(i);
        if (n <= 0) return 0.0;
        // The rating is read where it stands (a column of each table).
        if (n <= s.aux.relev.size1() && n <= s.aux.rdisch.size1())
            return Interp(E, s.aux.relev.column(i), s.aux.rdisch.column(i), n);
        // Reached when n exceeds the extent of either table, so the values are copied from 1-based
        // (k, i) to 0-based arrays.
        std::vector<double> X(n), Y(n);
        for (int k = 1; k <= n; ++k) {
            X[k - 1] = s.aux.relev(k, i);
            Y[k - 1] = s.aux.rdisch(k, i);
        }
        return Interp(E, X.data(), Y.data(), n);
    }
    return AuxProfileFlow(s, i, E, TW, fail);
}

void TotalSpwFlow(DamState& s, double E, Outflow& out, const BreachNow& br,
                  const BreachSection& sec, int& fail) {
    const double tw1 = s.numhgl >= 1 ? s.condhgl(1) : s.dambase;
    double lo = tw1, hi = tw1;
    int k = 0;
    // Pass 1 uses the lowest tailwater, pass 2 the level it produced, and later passes halve the
    // bracket. With tw1 = 100, a result of 104 sets hi; 104 giving 101 sets lo; pass 3 tries
    // 102.5.
    for (;;) {
        ++k;
        if (k > kIterationCap) throw FatalConvergence("TotalSpwFlow (tailwater iteration)");
        s.hgluse = k == 2 ? hi : (lo + hi) / 2.0;
        const double tw = s.hgluse;

        // A given rating depends on E alone, so its first-pass value is kept.
        if (!(s.psgiven && k > 1)) out.Qps = PrincipalSpillwayFlow(s, E, tw);

        out.QauxTotal = 0.0;
        out.Qaux.assign(static_cast<std::size_t>(s.nspway) + 1, 0.0);
        for (int i = 1; i <= s.nspway; ++i) {
            const double q = AuxSpillwayFlow(s, i, E, tw, fail);
            out.Qaux[static_cast<std::size_t>(i)] = q;
            out.QauxTotal += q;
        }

        if (E <= s.topofdam) {
            out.Qot = 0.0;
            out.qmax = 0.0;
        } else {
            TotalQ(s, E, out.Qot, out.qmax, tw);
        }

        if (s.otbreach && E > br.top) {
            out.qb = QBreach(s, E, br.xh, br.base, tw, sec.x, sec.y, sec.npts, sec.iupedge,
                             sec.ictl, out.qmax, out.zh);
            const double w = br.width;
            // Breach flow replaces crest flow across the breach width. With w = 10, qmax = 2 and
            // qb = 5, Qot = 30 gives Qbr = 30, totalling 60; Qot = 15 gives 35, totalling 50.
            out.Qbr = out.Qot <= w * out.qmax ? w * out.qb - out.Qot : w * (out.qb - out.qmax);
        } else {
            out.qb = 0.0;
            out.Qbr = 0.0;
        }

        if (s.ierosion) CDisch(s, E, tw, br.width, out.Qbr, out.qb);

        out.Qtotal = out.Qbr + out.Qot + out.QauxTotal + out.Qps;

        double twNew = tw1;
        if (out.Qtotal > 0.0 && s.numhgl > 1) {
            if (out.Qtotal > s.conddis(s.numhgl))
                twNew = s.condhgl(s.numhgl);
            else
                twNew = Interp(out.Qtotal, s.conddis, s.condhgl, s.numhgl, s.rising.tailwater);
        }
        // The bracket test waits for pass 3 because lo equals hi at the start.
        if (std::fabs(twNew - s.hgluse) < sp(0.001f) || (k > 2 && hi - lo < sp(0.001f))) break;
        if (k == 1)
            hi = twNew;
        else if (k == 2)
            lo = std::min(twNew, hi);
        else if (s.hgluse < twNew)
            lo = s.hgluse;
        else
            hi = s.hgluse;
    }
    // The flag is only raised here, never cleared.
    if (s.numhgl >= 1 && out.Qtotal > s.conddis(s.numhgl)) s.twwarn = true;
    s.twe = s.hgluse;
}

double SpwFlow(DamState& s, double E, double TW) {
    double Q = PrincipalSpillwayFlow(s, E, TW);
    int scratch = 0;
    for (int i = 1; i <= s.nspway; ++i) Q += AuxSpillwayFlow(s, i, E, TW, scratch);
    return Q;
}

}  // namespace quelda::dam
