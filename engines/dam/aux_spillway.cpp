/*
 * Finds the flow over an auxiliary spillway for a given water elevation by trying flows until one
 * fits. AuxProfileFlow copies one spillway's profile and calls WspVrt, which varies the flow until
 * the energy level from QHead matches the elevation; QHead fixes the depth at a control point and
 * marches the water surface upstream to point 1. A TailwaterTrace reports what the march depended
 * on, so that AuxProfileFlow can keep the result in the DamState and reuse it. Once the failure
 * flag is set, later searches return 0, so its lifetime is the caller's choice.
 */
#include "aux_spillway.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "channel.h"
#include "convergence.h"
#include "physics.h"
#include "report.h"
#include "table.h"

namespace quelda::dam {

namespace {

// "2 · 32.174" of the velocity heads: not the same double as k2G.
const double kTwiceG = 2.0 * sp(32.174f);
const double kManning = sp(1.486f);
const double kExpR = sp(0.667f);

struct Section {
    double b, z;
    double A(double d) const { return TrapArea(d, b, z); }
    double R(double d) const { return TrapHydRadius(d, b, z); }
};

void PrintQHeadDiagnostic(int diag) { std::printf(" DEBUG: QHead error %11d\n", diag); }

// Manning's equation solved for the slope. With n 0.04, Q 1000, A 100 and R 2, v is about 0.17 and
// the slope about 0.029.
double FrictionSlope(double n, double Q, double A, double R) {
    const double v = n * Q / (kManning * A * std::pow(R, kExpR));
    return v * v;
}

}  // namespace

// Returns the energy elevation at point 1 for flow Q. Points and reaches count from 1, and reach j
// runs from point j to point j + 1, so N reaches need N + 1 points. Q is changed during the work
// for small flows and restored before the normal return. When fail is set, the returned value is
// only the last level reached and is not a result.
double QHead(double& Q, const std::vector<double>& xv, const std::vector<double>& yv, int N,
             const std::vector<double>& civ, const std::vector<double>& s0v, double nmin,
             double b, double z, int c, double TW, int& fail, TailwaterTrace* trace) {
    auto x = [&](int j) { return xv.at(j - 1); };
    auto y = [&](int j) { return yv.at(j - 1); };
    auto CI = [&](int j) { return civ.at(j - 1); };
    auto S0 = [&](int j) { return s0v.at(j - 1); };
    const Section sec{b, z};
    int diag = 0;
    bool mark10 = false, mark1000 = false;

    // 1. Small flows are computed at 0.2 cfs per foot and scaled in head.
    const double q = Q / (b + z);
    if (q <= sp(0.00001f)) return y(c);
    bool raised = false;
    double Qs = Q;
    if (q < sp(0.2f)) {
        Qs = Q;
        Q = sp(0.2f) * (b + z);
        raised = true;
        diag += 1;
    }

    // 2. Critical flow.
    const double dc = DCrit(Q, b, z, 1.0);
    const double Ac = sec.A(dc), Rc = sec.R(dc);
    const double Vc = Q / Ac;
    const double VRc = Vc * Rc;

    // 3. Hydraulic control: the first reach from the crest on that is steep.
    int k = N + 1;
    for (int j = c; j <= N; ++j) {
        const double n = CMan(VRc, CI(j), nmin);
        const double Sc = FrictionSlope(n, Q, Ac, Rc);
        if (S0(j) >= Sc) {
            k = j;
            break;
        }
    }

    // 4. Depth at the control, drowned by a high tailwater.
    double d, V;
    // Below this level the tailwater has no effect on the march. The trace keeps the lowest such
    // level over all trial flows, which is the limit up to which a kept result holds.
    const double freeLevel = y(k) + dc;
    if (TW < freeLevel) {
        if (trace) trace->freeBelow = std::min(trace->freeBelow, freeLevel);
        d = dc;
        V = Vc;
    } else {
        if (trace) trace->drowned = true;
        d = TW - y(k);
        V = Q / sec.A(d);
    }
    double H = y(k) + d + V * V / kTwiceG;

    // 5. Step the profile upstream, reach by reach.
    for (int r = k - 1; r >= 1; --r) {
        double xp = x(r + 1);
        double d1 = d, V1 = V;
        double A1 = sec.A(d1), R1 = sec.R(d1);
        double m1 = CMan(V1 * R1, CI(r), nmin);
        double Sf1 = FrictionSlope(m1, Q, A1, R1);
        double dn, delta;
        if (S0(r) > 0.0) {
            dn = DNorm(Q, b, z, 1.0, S0(r), CI(r), VRc, m1);
            // A tenth of the way to normal depth per step: from 2.0 towards 4.0 the step is 0.2,
            // subject to the limits below.
            delta = (dn - d1) / 10.0;
        } else {
            dn = d1 - (S0(r) - Sf1) * (x(r + 1) - x(r));
            delta = (V1 * V1 / kTwiceG - 100.0 * S0(r)) / 10.0;
        }
        // The upper limit is applied first, so the minimum of 0.1 wins when 2 dc is smaller still.
        // The step is therefore never zero.
        if (std::fabs(delta) > 2.0 * dc) delta = delta < 0.0 ? -2.0 * dc : 2.0 * dc;
        if (std::fabs(delta) < sp(0.1f)) delta = delta < 0.0 ? -sp(0.1f) : sp(0.1f);

        auto SfAt = [&](double dd, double& VV) {
            const double A = sec.A(dd), R = sec.R(dd);
            VV = Q / A;
            return FrictionSlope(CMan(VV * R, CI(r), nmin), Q, A, R);
        };

        double dr_depth = d1;  // depth found at point r
        int marchSteps = 0;
        for (;;) {
            if (++marchSteps > kIterationCap)
                throw FatalConvergence("QHead routine (water-surface profile march)");
            double d2 = d1 + delta;
            // Keeps the step from passing normal depth, which the profile approaches but does not
            // cross on a falling reach.
            if (S0(r) > 0.0) d2 = delta <= 0.0 ? std::max(d2, dn) : std::min(d2, dn);
            double V2;
            const double Sf2 = SfAt(d2, V2);
            // The upstream end weighs 1.5 times the downstream end: slopes of 0.010 and 0.020
            // average 0.016.
            const double Sfw = (Sf1 + sp(1.5f) * Sf2) / sp(2.5f);
            const double Sbar = S0(r) - Sfw;
            // The bed and friction slopes nearly cancel, so the division below would give a huge
            // distance; the depth is taken to hold up to point r.
            if (std::fabs(Sbar) < sp(0.0001f)) {
                dr_depth = d2;
                break;
            }
            // Distance upstream over which the energy changes by this depth step. Depth 2.0 with
            // velocity head 0.50, going to 2.2 with 0.41, loses 0.11; over a net slope of -0.002
            // that is 55.
            const double dx = (d1 + (V1 * V1 - V2 * V2) / kTwiceG - d2) / Sbar;
            // The step no longer moves the station. That is expected at normal depth; anywhere
            // else, or on a flat or rising reach, it is recorded once as 1000.
            if (std::fabs((xp - dx) - xp) <= sp(0.00001f)) {
                if (!mark1000 &&
                    (std::fabs(d1 + d2 - 2.0 * dn) > sp(0.001f) || S0(r) <= 0.0)) {
                    diag += 1000;
                    mark1000 = true;
                }
                dr_depth = d2;
                break;
            }
            if (xp - dx > x(r)) {
                xp = xp - dx;
                d1 = d2;
                V1 = V2;
                Sf1 = Sf2;
                continue;
            }
            // The step passes point r: solve the depth there.
            const double drl = xp - x(r);
            const double zb = y(r) - S0(r) * drl;
            // Total energy at the current station, whose bed level is taken from the reach slope.
            // F adds the friction loss over the remaining distance and subtracts the energy at
            // point r, so a zero of F is the depth sought.
            const double E1 = zb + d1 + V1 * V1 / kTwiceG;
            auto F = [&](double dd) {
                double VV;
                const double Sf = SfAt(dd, VV);
                const double Sw = (Sf1 + sp(1.5f) * Sf) / sp(2.5f);
                return E1 + Sw * drl - (y(r) + dd + VV * VV / kTwiceG);
            };
            // Uses the average slope of the step just tried, not a fresh one at d1. Its sign alone
            // decides which end of the bracket d1 takes; d2 gets the other.
            const double F0 = E1 + Sfw * drl - (y(r) + d1 + V1 * V1 / kTwiceG);
            double dcur = d2, Fcur = F(d2);
            double dprev = d1, Fprev = F0;
            double neg, pos;  // depths with F <= 0 and F > 0
            if (F0 <= 0.0) {
                neg = d1;
                pos = d2;
            } else {
                pos = d1;
                neg = d2;
            }
            // The residual at the new depth dcur, which narrows the bracket.
            auto evaluate = [&] {
                Fcur = F(dcur);
                if (Fcur <= 0.0)
                    neg = dcur;
                else
                    pos = dcur;
            };
            // Bisection steps are counted once in the diagnostic code.
            auto markBisection = [&] {
                if (!mark10) {
                    diag += 10;
                    mark10 = true;
                }
            };
            int step = 0;
            while (std::fabs(Fcur) > sp(0.01f)) {
                ++step;
                // Steps 1 to 6 are secant steps and 7 to 15 bisections; a residual still above
                // 0.01 after those gives up.
                if (step >= 16) {
                    fail = 1;
                    return H;
                }
                double dnew;
                if (step <= 6) {
                    dnew = dcur - Fcur * (dcur - dprev) / (Fcur - Fprev);
                    // A stalled secant (equal residuals) would divide by zero:
                    // take the bracket's midpoint instead.
                    if (!std::isfinite(dnew)) dnew = (neg + pos) / 2.0;
                } else {
                    markBisection();
                    dnew = (neg + pos) / 2.0;
                }
                dprev = dcur;
                Fprev = Fcur;
                dcur = dnew;
                evaluate();
                if (step == 6 && std::fabs(Fcur) <= sp(0.01f)) {
                    // The sixth secant residual only narrows the bracket.
                    ++step;
                    markBisection();
                    dcur = (neg + pos) / 2.0;
                    evaluate();
                }
            }
            dr_depth = dcur;
            break;
        }
        // 8. Point r becomes the current point.
        d = dr_depth;
        V = Q / sec.A(d);
        H = y(r) + d + V * V / kTwiceG;
    }

    // Only a code that includes the 1000 exceeds 99. A small flow with bisection gives 11 and
    // stays silent, while the same with a stalled step prints 1011.
    if (diag > 99) {
        PrintQHeadDiagnostic(diag);
        if (trace) trace->printed.push_back(diag);
    }
    if (raised) {
        // Head above the crest is scaled by the flow ratio. If 10.3 was raised to 20.6 and gave a
        // head of 0.4, the result is 0.2.
        H = y(c) + (H - y(c)) * Qs / Q;
        Q = Qs;
    }
    return H;
}

// Returns the flow whose energy level at point 1 matches E. status gains 1 when there is no head
// and 10 when the highest profile point differs from the stated crest; the latter does not stop
// the search, and the caller turns the flow into 0.
double WspVrt(double nmin, std::vector<double>& xv, const std::vector<double>& yv,
              const std::vector<double>& ci, int n, double b, double z, double E,
              double crest, double TW, int& status, int& fail, TailwaterTrace* trace) {
    auto y = [&](int j) { return yv.at(j - 1); };
    status = 0;
    std::vector<double> S0(n > 1 ? n - 1 : 0);
    for (int j = 1; j <= n - 1; ++j) {
        double dx = xv.at(j) - xv.at(j - 1);
        // Points at the same station are pushed apart so the slope stays finite. The shift is made
        // in xv itself, so the next distance is measured from the moved point and the caller sees
        // it.
        if (dx < sp(0.001f)) {
            dx = sp(0.001f);
            xv.at(j) = xv.at(j - 1) + sp(0.001f);
        }
        S0[j - 1] = (y(j) - y(j + 1)) / dx;
    }
    int c = 1;
    // The highest point, with ties within 0.001 going downstream: levels 100, 105, 105 give point
    // 3.
    for (int j = 1; j <= n - 1; ++j)
        if (y(c) <= y(j + 1) + sp(0.001f)) c = j + 1;
    if (std::fabs(y(c) - crest) > sp(0.001f)) status += 10;
    if (trace) trace->aboveCrest = TW > y(c);
    const double H = TW > y(c) ? E - TW : E - y(c);
    if (H <= sp(0.000001f)) {
        status += 1;
        return 0.0;
    }
    const double hc = sp(0.667f) * (E - y(c));
    if (hc <= sp(0.001f)) return 0.0;
    if (fail != 0) return 0.0;

    if (trace) trace->marched = true;
    // Critical flow at about two thirds of the head, used both as the first trial and as the upper
    // end of the bracket.
    const double Q0 = (z * hc + b) * hc * std::sqrt(kG * hc);
    double lo = 0.0, hi = Q0;
    double Qp = 0.0, Hp = y(c);
    double Q = Q0, Hq = 0.0;
    const int N = n - 1;
    for (int it = 1; it <= 100; ++it) {
        Hq = QHead(Q, xv, yv, N, ci, S0, nmin, b, z, c, TW, fail, trace);
        if (fail != 0) return 0.0;
        if (std::fabs(Hq - E) <= sp(0.005f)) return Q;
        if (Hq < E)
            lo = std::max(lo, Q);
        else
            hi = std::min(hi, Q);
        if (std::fabs(Hq - Hp) <= sp(0.0005f)) break;
        // Secant through the last two trials, starting from zero flow at crest level. With the
        // crest at 100, a trial of 1700 giving 104 and E at 103, the next flow is 1275.
        const double Qn = std::max(0.0, Qp + (E - Hp) * (Q - Qp) / (Hq - Hp));
        Qp = Q;
        Hp = Hq;
        Q = Qn;
    }
    if (std::fabs(Hq - E) > sp(0.005f)) {
        // The secant stalled or ran out of trials, so the bracket it narrowed is halved until the
        // level fits or the flows are within 0.0005.
        for (int it = 1; it <= 100; ++it) {
            Q = (lo + hi) / 2.0;
            Hq = QHead(Q, xv, yv, N, ci, S0, nmin, b, z, c, TW, fail, trace);
            if (fail != 0) return 0.0;
            if (Hq < E)
                lo = Q;
            else
                hi = Q;
            if (std::fabs(Hq - E) <= sp(0.005f) || hi - lo < sp(0.0005f)) break;
        }
    }
    return Q;
}

double AuxProfileFlow(DamState& s, int i, double E, double TW, int& fail) {
    // A spillway number outside the tables fails below as the tables say.
    KeptProfileFlow scratch;
    // Index 0 is unused, hence the extra entry. The table must grow before the reference below is
    // taken, since a resize can move its entries.
    if (i >= 1 && s.auxKept.size() < static_cast<std::size_t>(std::max(s.nspway, i)) + 1)
        s.auxKept.resize(static_cast<std::size_t>(std::max(s.nspway, i)) + 1);
    KeptProfileFlow& kept = i >= 1 ? s.auxKept[static_cast<std::size_t>(i)] : scratch;
    // The same elevation, a tailwater taking every comparison of the march
    // the same way, no failure before: the march would repeat itself.
    if (fail == 0 && kept.valid && kept.E == E && TW < kept.freeBelow && (TW > kept.crestPoint) == kept.aboveCrest &&
        !(kept.aboveCrest && E - TW <= sp(0.000001f))) {
        // The search would write its diagnostic lines again.
        for (const int diag : kept.printed) PrintQHeadDiagnostic(diag);
        return kept.Q;
    }
    const int n = s.aux.nsurf(i);
    std::vector<double> x(n), y(n), ci(n);
    for (int k = 1; k <= n; ++k) {
        x[k - 1] = s.aux.psta(k, i);
        y[k - 1] = s.aux.pelev(k, i);
        ci[k - 1] = s.aux.prci(k, i);
    }
    int status = 0;
    const int failBefore = fail;
    TailwaterTrace trace;
    const double Q = WspVrt(sp(0.02f), x, y, ci, n, s.aux.botwidth(i), s.aux.sideslope(i), E,
                            s.aux.crest(i), TW, status, fail, &trace);
    bool moved = false;
    for (int k = 1; k <= n; ++k) {
        // Written as a negated equality so that a NaN station counts as moved too.
        if (!(s.aux.psta(k, i) == x[k - 1])) moved = true;
        s.aux.psta(k, i) = x[k - 1];  // moved stations stay
    }
    const double result = status > 0 ? 0.0 : Q;
    // Only a completed march is kept. An early zero, a result shaped by the tailwater depth, or
    // one that shifted stations may not repeat under the comparisons above.
    kept.valid = failBefore == 0 && fail == 0 && trace.marched && !trace.drowned && !moved;
    if (kept.valid) {
        kept.E = E;
        kept.Q = result;
        kept.freeBelow = trace.freeBelow;
        kept.aboveCrest = trace.aboveCrest;
        kept.printed = std::move(trace.printed);
        // The crest point the march found (the highest point of the profile).
        int c = 1;
        // Must pick the same point as WspVrt, tolerance included, or the side of the crest would
        // be judged against another level.
        for (int j = 1; j <= n - 1; ++j)
            if (y[c - 1] <= y[j] + sp(0.001f)) c = j + 1;
        kept.crestPoint = y[c - 1];
    }
    return result;
}

void AuxSpwCompute(DamState& s, double Et) {
    // One failure flag for the whole listing: once a profile has failed, the
    // later elevations list 0 as every later search of the same caller gives.
    int scratch = 0;
    for (int i = 1; i <= s.nspway; ++i) {
        if (s.rating(i)) continue;
        const double crest = s.aux.crest(i);
        // Rounds to the nearest tenth and counts both ends: 2.0 above the crest gives 21 rows. An
        // elevation well below the crest gives a count below 1, and only the headings appear.
        const int m = static_cast<int>((Et - crest) / sp(0.1f) + sp(0.5f)) + 1;
        putBlank(s);
        putBlank(s);
        putBlank(s);
        putLine(s, "  Aux. Spillway Discharge (WspVrt)");
        putLine(s, "Spillway Reference - " + fmtI(s.aux.sref(i), 2) + ", ID - " +
                       fmtA(s.aux.sid(i), 9));
        putLine(s, "     Elevation      Discharge");
        for (int k = 1; k <= m; ++k) {
            const double E = crest + sp(0.1f) * (k - 1);
            const double Q = AuxProfileFlow(s, i, E, s.dambase, scratch);
            putLine(s, "    " + fmtF(E, 9, 2) + fmtF(Q, 14, 2));
        }
    }
}

}  // namespace quelda::dam
