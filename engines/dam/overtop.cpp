/*
 * Computes the discharge over the dam crest for a reservoir elevation and a tailwater level.
 * TotalQ has QFlow find head and unit discharge at the crest points, then sums IntervalDischarge
 * over the gaps between them. QFlow applies a weir formula or calls QBWC, which searches for the
 * unit discharge whose head, computed by UQHead along the embankment profile, equals the head
 * available. TotalQ keeps its last result in s.otKept, and the OvertopTrace filled during the
 * calculation decides whether that result may be used again.
 */
#include "overtop.h"

#include <algorithm>
#include <cmath>

#include "channel.h"
#include "convergence.h"
#include "physics.h"

namespace quelda::dam {

// Slopes are positive where the surface falls with increasing x. Points closer than 0.01 to the
// one before, or behind it, are moved in x itself, from left to right, so no slope divides by zero
// and one move can push the next point too.
void CrestLocate(std::vector<double>& x, const std::vector<double>& y, int m,
                 std::vector<double>& s, double& yc, int& ic) {
    s.assign(m > 1 ? m - 1 : 0, 0.0);
    for (int j = 2; j <= m; ++j) {
        if (x[j - 1] - x[j - 2] < sp(0.01f)) x[j - 1] = x[j - 2] + sp(0.01f);
        s[j - 2] = (y[j - 2] - y[j - 1]) / (x[j - 1] - x[j - 2]);
    }
    ic = 1;
    yc = y[0];
    // The last of equal tops wins: elevations 5, 9, 9, 4 give ic = 3, the downstream edge of a
    // flat crest.
    for (int j = 2; j <= m; ++j)
        if (y[j - 1] >= yc) {
            yc = y[j - 1];
            ic = j;
        }
}

// The control is the upper end of the first segment at or below the crest that is steeper than
// critical at q, or the last point if there is none.
int HydCntlLoc(double q, const std::vector<double>& ci, const std::vector<double>& s, int m,
               int ic) {
    for (int j = ic; j < m; ++j)
        if (CritSlope(q, ci[j - 1]) < s[j - 1]) return j;
    return m;
}

// Returns the energy head at point 1 above crest point ic that q requires. The depth is set at the
// control and carried upstream, each segment starting from the depth the last one ended with. q
// must be above zero, since the velocity head divides by a depth derived from it.
double UQHead(double q, const std::vector<double>& x, const std::vector<double>& y,
              const std::vector<double>& s, const std::vector<double>& ci, int m, int ic,
              double hgl, OvertopTrace* trace) {
    auto X = [&](int j) { return x[j - 1]; };
    auto Y = [&](int j) { return y[j - 1]; };
    auto vh = [&](double d) { return q * q / (k2G * d * d); };  // velocity head

    const int jc = HydCntlLoc(q, ci, s, m, ic);
    const double dc = std::pow(q * q / kG, 1.0 / 3.0);
    double d = dc;
    // Tailwater above the critical water level sets the depth instead: with the bed at 100, dc = 2
    // and hgl = 103, the march starts from 3.
    if (dc + Y(jc) < hgl) {
        d = hgl - Y(jc);
        if (trace) trace->drowned = true;
    } else if (trace) {
        trace->freeBelow(dc + Y(jc));
    }
    double H = Y(jc) + d + vh(d);

    for (int k = jc - 1; k >= 1; --k) {
        const double CI = ci[k - 1];
        const double sk = s[k - 1];
        // Manning's n at this unit discharge is the same all along the segment.
        const double nk = CMan(q, CI, sp(0.02f));
        double xp = X(k + 1);
        double Sf1 = EslopeWithN(q, nk, d);
        // Friction balances the bed slope, so the depth stays as it is; the step formula below
        // would divide by nearly zero.
        if (std::fabs(Sf1 - sk) < sp(0.0000001f)) {
            H = Y(k) + d + vh(d);
            continue;
        }
        // About one step per unit of length, 20 at most: a length of 7.5 gives 8.
        int ns = static_cast<int>(X(k + 1) - X(k)) + 1;
        ns = std::min(ns, 20);
        // A level or rising bed has no normal depth, so the target is 1.1 times the estimated
        // energy head at point k.
        const double dn = sk > 0.0 ? NormalDepth(q, sk, CI)
                                   : sp(1.1f) * ((X(k + 1) - X(k)) * Sf1 + (H - Y(k)));
        // An infinite friction slope or normal depth (a retardance curve index
        // far outside its range gives an infinite Manning n) would march the
        // depth up to overflow at every call: stop the run instead.
        if (!std::isfinite(Sf1) || !std::isfinite(dn))
            throw FatalConvergence("UQHead routine (overtopping profile march)");
        double delta = (dn - d) / ns;
        // The smallest step keeps the march moving when d already lies close to dn.
        if (std::fabs(delta) < sp(0.001f)) delta = delta < 0.0 ? -sp(0.001f) : sp(0.001f);

        double d2 = d;
        int steps = 0;
        while (xp > X(k)) {
            if (++steps > kIterationCap)
                throw FatalConvergence("UQHead routine (overtopping profile march)");
            double dl = delta;
            // One step changes the depth by a twelfth at most: at d = 1.2 a delta of 0.3 becomes
            // 0.1.
            if (std::fabs(dl) > d / 12.0) dl = dl < 0.0 ? -d / 12.0 : d / 12.0;
            d2 = d + dl;
            // A step that would pass dn is cut to land on it. Once d is there, the flow is uniform
            // for the rest of the segment and xp goes straight to point k.
            bool normal = false;
            if (dl <= 0.0 && d2 < dn) {
                if (d <= dn + sp(0.000001f))
                    normal = true;
                else
                    d2 = dn;
            } else if (dl > 0.0 && d2 > dn) {
                if (d >= dn - sp(0.000001f))
                    normal = true;
                else
                    d2 = dn;
            }
            if (normal) {
                xp = X(k);
                d = d2 = dn;
                break;
            }
            const double Sf2 = EslopeWithN(q, nk, d2);
            const double Sfm = (Sf1 + Sf2) / 2.0;
            // Direct step method: the change in specific energy from d to d2, divided by bed slope
            // less mean friction slope, is the distance covered.
            const double dx = (d + (1.0 / (d * d) - 1.0 / (d2 * d2)) * q * q / k2G - d2) /
                              (sk - Sfm);
            // The step would pass point k, so d stays inside the segment and d2 beyond it, giving
            // the bisection its two bounds.
            if (xp - dx < X(k)) break;
            d = d2;
            xp = xp - dx;
            Sf1 = Sf2;
        }
        // Close the segment at point k by bisection on the energy balance.
        const double zb = Y(k) - sk * (xp - X(k));
        H = zb + d + vh(d);
        double lo = std::min(d, d2), hi = std::max(d, d2);
        const double dr = xp - X(k);
        double H2 = H;
        int bsteps = 0;
        for (;;) {
            if (++bsteps > kIterationCap)
                throw FatalConvergence("UQHead routine (overtopping profile bisection)");
            d2 = (lo + hi) / 2.0;
            const double Sf2 = EslopeWithN(q, nk, d2);
            H2 = Y(k) + d2 + vh(d2);
            // Energy at xp plus the friction loss over dr, less the energy at the trial depth; a
            // positive F calls for a greater depth. After uniform flow dr is 0 and both bounds
            // equal dn, so the first pass balances.
            const double F = (Sf1 + Sf2) / 2.0 * dr + H - H2;
            if (F <= 0.0)
                hi = d2;
            else
                lo = d2;
            if (!(std::fabs(F) > sp(0.0001f) && hi - lo >= sp(0.0001f))) break;
        }
        H = H2;
        d = d2;
    }
    return H - Y(ic);
}

// Returns 0 unless E stands above both crest and tailwater. Otherwise a secant search of up to 10
// steps looks for the discharge whose head matches E - yc within 0.0005, and bisection takes over
// if it stalls.
double QBWC(std::vector<double>& x, const std::vector<double>& y,
            const std::vector<double>& ci, int m, double E, double hgl, OvertopTrace* trace) {
    std::vector<double> s;
    double yc = 0;
    int ic = 1;
    CrestLocate(x, y, m, s, yc, ic);
    const bool submerged = E <= hgl + sp(0.0005f);
    if (trace) {
        trace->asked = true;
        trace->submerged = submerged;
    }
    if (submerged || E <= yc + sp(0.0005f)) return 0.0;
    const double H = E - yc;
    // First guess is critical flow on the crest, with a depth of two thirds of the head: H = 3
    // gives t = 2.
    const double t = 2.0 * H / 3.0;
    const double q0 = std::sqrt(kG * t * t * t);
    auto head = [&](double q) { return UQHead(q, x, y, s, ci, m, ic, hgl, trace); };
    double Hc = head(q0);
    if (std::fabs(Hc - H) <= sp(0.0005f)) return q0;

    double lo = 0.0, hi = 1000000.0;
    if (Hc >= H)
        hi = q0;
    else
        lo = q0;
    double qprev = q0, Hprev = Hc;
    // Discharge varies roughly with head to the power 1.5, so a head four times too large cuts q0
    // to an eighth.
    double q = q0 * std::pow(H / Hc, sp(1.5f));
    for (int step = 1; step <= 10; ++step) {
        Hc = head(q);
        if (std::fabs(Hc - H) <= sp(0.0005f)) return q;
        if (H <= Hc)
            hi = q;
        else
            lo = q;
        // Nearly equal heads would make the secant divide by almost zero.
        if (std::fabs(Hc - Hprev) < sp(0.00005f)) break;
        const double dq = (Hc - H) * (q - qprev) / (Hc - Hprev);
        if (std::fabs(dq) < sp(0.00005f)) break;
        qprev = q;
        Hprev = Hc;
        q = q - dq;
        // Written as a negation so that a NaN q also leaves for the bisection.
        if (!(q > lo && q < hi)) break;
    }
    int steps = 0;
    // Each trial above has narrowed the bracket; one still 1000000 wide would take 35 halvings.
    while (hi - lo > sp(0.00005f)) {
        if (++steps > kIterationCap)
            throw FatalConvergence("QBWC routine (overtopping unit discharge)");
        q = (lo + hi) / 2.0;
        Hc = head(q);
        if (std::fabs(Hc - H) <= sp(0.0005f)) return q;
        if (H < Hc)
            hi = q;
        else
            lo = q;
    }
    return q;
}

// qmax is only raised here, so the caller sets its starting value. h goes negative where the crest
// stands above E, which IntervalDischarge uses to place the water's edge.
void QFlow(DamState& s, double E, std::vector<double>& q, std::vector<double>& h,
           double& qmax, double hgl, int ncrestprf, int m, OvertopTrace* trace) {
    if (s.coeff.size() != ncrestprf) s.coeff.alloc(ncrestprf);
    q.assign(ncrestprf, 0.0);
    h.assign(ncrestprf, 0.0);
    std::vector<double> ci(m > 1 ? m - 1 : 0, 0.0);
    std::vector<double> x(m), y(m);
    for (int i = 1; i <= ncrestprf; ++i) {
        // Segment roughness: the last crest point keeps those of the one before.
        if (i < ncrestprf || i == 1)
            for (int j = 1; j <= m - 1; ++j) {
                if (s.upoption == 3)
                    ci[j - 1] = s.tmplrci.has(j) ? s.tmplrci(j) : 0.0;
                else
                    ci[j - 1] = s.cover.has(j, i, 1) ? s.cover(j, i, 1) : 0.0;
            }
        for (int j = 1; j <= m; ++j) {
            x[j - 1] = s.xdist(i, j);
            y[j - 1] = s.yelev(i, j);
        }
        double ytop = y[0];
        for (int j = 2; j <= m; ++j) ytop = std::max(ytop, y[j - 1]);
        const double hh = std::max(E - ytop, 0.0);
        double qi;
        if (s.upoption == 1) {
            const double C = s.upcoeff;
            double Cs = C;
            const double weirLevel = ytop + 2.0 * hh / 3.0;
            if (trace) {
                if (weirLevel < hgl) trace->drowned = true;
                else trace->freeBelow(weirLevel);
            }
            if (weirLevel < hgl) {
                // A crest at or above E has hh = 0 and ends here, so the division below has hh
                // above zero.
                if (E <= hgl) {
                    Cs = 0.0;
                } else {
                    const double hs = hgl - ytop;
                    // Joins free flow without a jump: hh = 3 and hs = 2 give 2.598 * 2 * 1 / 5.196
                    // = 1. The factor falls to 0 as the tailwater nears E.
                    Cs = C * sp(2.598076f) * hs * std::sqrt(hh - hs) / std::pow(hh, sp(1.5f));
                }
            }
            s.coeff(i) = Cs;
            qi = Cs * std::pow(hh, sp(1.5f));
        } else {
            qi = std::max(0.0, QBWC(x, y, ci, m, E, hgl, trace));
            for (int j = 1; j <= m; ++j) {
                // A move changes the stored section, so TotalQ must not keep this result.
                if (trace && !(s.xdist(i, j) == x[j - 1])) trace->moved = true;
                s.xdist(i, j) = x[j - 1];  // moved stations stay
            }
            // Worked back from qi so that the summation can treat both methods as a weir law.
            s.coeff(i) = hh > 0.0 ? qi / std::sqrt(hh * hh * hh) : 0.0;
        }
        q[i - 1] = std::max(qi, 0.0);
        qmax = std::max(qmax, q[i - 1]);
        h[i - 1] = E - ytop;
    }
}

// Integrates C * h^1.5 along L with h and C linear between the ends. Differences below 0.001 take
// simpler forms that avoid dividing by them: C = 3 and h = 1 at both ends with L = 10 give 30.
double IntervalDischarge(double L, double h1, double h2, double C1, double C2) {
    const double dC = C2 - C1;
    if (h1 > 0.0 && h2 > 0.0) {
        const double dh = h2 - h1;
        if (std::fabs(dh) >= sp(0.001f)) {
            if (std::fabs(dC) >= sp(0.001f)) {
                const double a = C1 / dh - h1 * dC / (dh * dh);
                return 2.0 * L *
                       (a * (std::pow(h2, sp(2.5f)) - std::pow(h1, sp(2.5f))) / 5.0 +
                        dC * (std::pow(h2, sp(3.5f)) - std::pow(h1, sp(3.5f))) / (7.0 * dh * dh));
            }
            return 2.0 * C2 * L * (std::pow(h2, sp(2.5f)) - std::pow(h1, sp(2.5f))) / (5.0 * dh);
        }
        return (C1 + C2) * L * std::pow(h2, sp(1.5f)) / 2.0;
    }
    if (h1 > 0.0) {
        // Only the first end is under water, so the wetted length counts: h1 = 2, h2 = -1 and L =
        // 30 give 20.
        const double Lw = h1 * L / (h1 - h2);
        // The 2/7 comes from C falling to 0 at the water's edge along with the head, the 2/5 below
        // from a constant C.
        if (std::fabs(dC) >= sp(0.001f)) return 2.0 * C1 * Lw * std::pow(h1, sp(1.5f)) / 7.0;
        return 2.0 * C1 * Lw * std::pow(h1, sp(2.5f)) / (5.0 * h1);
    }
    if (h2 > 0.0) {
        const double Lw = h2 * L / (h2 - h1);
        if (std::fabs(dC) >= sp(0.001f)) return 2.0 * C2 * Lw * std::pow(h2, sp(1.5f)) / 7.0;
        return 2.0 * C2 * Lw * std::pow(h2, sp(2.5f)) / (5.0 * h2);
    }
    return 0.0;
}

// The reuse test looks only at E and hgl, so a change in crest geometry, cover or coefficient has
// to clear kept.valid first.
void TotalQ(DamState& s, double E, double& Qot, double& qmax, double hgl) {
    KeptOvertopFlow& kept = s.otKept;
    // The same elevation and a tailwater taking every comparison the same
    // way: the crest flow would repeat itself.
    if (kept.valid && kept.E == E && hgl == hgl && !(kept.cap < hgl) &&
        (!kept.asked || (E <= hgl + sp(0.0005f)) == kept.submerged)) {
        Qot = kept.Qot;
        qmax = kept.qmax;
        // Leaves s.coeff empty, as the full calculation does.
        s.coeff.alloc(0);
        return;
    }
    qmax = 0.0;
    const int n = s.ncrestprf;
    const int m = s.upoption == 3 ? s.nmaxdt : s.nmaxxy;
    std::vector<double> q, h;
    OvertopTrace trace;
    QFlow(s, E, q, h, qmax, hgl, n, m, &trace);
    Qot = 0.0;
    if (qmax > 0.0)
        for (int i = 2; i <= n; ++i)
            Qot += IntervalDischarge(s.station(i) - s.station(i - 1), h[i - 2], h[i - 1],
                                     s.coeff(i - 1), s.coeff(i));
    s.coeff.alloc(0);
    // With a drowned control the discharge depends on hgl itself, not just on which side of a
    // limit it lies.
    kept.valid = !trace.drowned && !trace.moved;
    kept.E = E;
    kept.Qot = Qot;
    kept.qmax = qmax;
    kept.cap = trace.cap;
    kept.asked = trace.asked;
    kept.submerged = trace.submerged;
}

}  // namespace quelda::dam
