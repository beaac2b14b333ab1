/*
 * Follows an overtopping breach through an embankment section, with the state carried in DamState.
 * BreachInitialize places the first headcut and the breach edges, BreachErosion moves them by one
 * time step, and QBreach gives the unit discharge for a given headcut position. BreachErosion
 * works from the start-of-step values in BreachStart and writes the end-of-step values to DamState
 * and its reference arguments. It clears damcollapse before HeadcutAdvanceRate may raise it.
 */
#include "breach.h"

#include <algorithm>
#include <cmath>

#include "convergence.h"
#include "overtop.h"
#include "physics.h"

namespace quelda::dam {

// The depth must be above zero. At the same q the slope falls with d to the power 10/3, so twice
// the depth gives about a tenth of the slope.
double BreachSlope(double q, double d) {
    const double v = sp(0.02f) * q / (sp(1.49f) * std::pow(d, 5.0 / 3.0));
    return v * v;
}

double BrinkDepth(double q, double yc, double Et, const char* what) {
    double lo = 0.0, hi = yc, mid = yc;
    int steps = 0;
    while (hi - lo > sp(0.0001f)) {
        if (++steps > kIterationCap) throw FatalConvergence(what);
        mid = (lo + hi) / 2.0;
        // This is the specific energy minus Et, multiplied by k2G * mid^2 to avoid dividing by a
        // small depth. Below yc the energy falls as depth grows, so a positive value means the
        // root is deeper. If Et is below 1.5 yc there is no root and the result closes in on yc.
        const double f = k2G * mid * mid * mid + q * q - k2G * Et * mid * mid;
        if (f > 0.0)
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

double HeadcutAdvanceRate(DamState& s, double tauj, double y1, double H, double depth,
                          double q, double tauc, double kd) {
    const double a = s.totunitwt / 2.0;
    const double b = kW * y1 - s.totunitwt * H / 2.0 - 2.0 * s.undrainedss;
    const double c0 = sp(31.2f) * y1 * y1 + s.undrainedss * H -
                      sp(0.375f) * s.totunitwt * H * H - sp(31.2f) * depth * H;
    double disc = b * b - 4.0 * a * c0;
    // Without a real root, u becomes -b / (2a) instead of NaN.
    if (disc < 0.0) disc = 0.0;
    // With a above zero this is the smaller of the two roots.
    double u = a > 0.0 ? (-b - std::sqrt(disc)) / (2.0 * a) : 0.0;
    double ra;
    if (u > 0.0) {
        // The cap keeps (H / 2) / u at 1 or more, so a thin u multiplies the rate: H = 10 and u =
        // 2 give 2.5 times kd * (tauj - tauc).
        u = std::min(u, H / 2.0);
        ra = tauj > tauc ? (H / 2.0) * kd * (tauj - tauc) / u : 0.0;
    } else {
        // No positive u was found, so the rate is made huge to let the face limit rf below take
        // over.
        ra = 1000000.0;
    }
    const double s2 = sp(0.8944272f);
    const double taus =
        kW * s2 * std::pow(sp(0.02f) * q / (sp(1.49f) * std::sqrt(s2)), sp(0.6f));
    const double rf = taus > tauc ? kd * (taus - tauc) / s2 : 0.0;
    if (ra > rf) {
        ra = rf;
        s.damcollapse = true;
    }
    return ra;
}

// Stations must ascend. Beyond either end the end elevation holds; between stations it is linear:
// elevations 50 and 46 at stations 0 and 100 give 49 at 25.
double CrestE(double st, int n, const RTable& station, const RTable& elevation) {
    if (st <= station(1)) return elevation(1);
    if (st >= station(n)) return elevation(n);
    for (int i = 2; i <= n; ++i)
        if (station(i) >= st) {
            const double dx = station(i) - station(i - 1);
            if (dx <= 0.0) return elevation(i);
            return elevation(i - 1) +
                   (elevation(i) - elevation(i - 1)) * (st - station(i - 1)) / dx;
        }
    return elevation(n);
}

void BreachInitialize(DamState& s, const std::vector<double>& xsec,
                      const std::vector<double>& ysec, int /*npts*/, int isfp, BreachInit& out,
                      bool& bigstep) {
    auto X = [&](int i) { return xsec.at(i - 1); };
    auto Y = [&](int i) { return ysec.at(i - 1); };
    s.x2 = X(isfp);
    out.hc2 = Y(isfp);
    // Bare soil starts with a headcut of no height. Otherwise the cut is at least 0.5 deep but not
    // below the upstream toe.
    if (s.baresoil)
        out.hdcutbase2 = out.hc2;
    else
        out.hdcutbase2 = std::max(out.hc2 - std::max(s.riprapt, sp(0.5f)), Y(1));
    out.sinface = std::sin(std::atan((Y(isfp) - Y(isfp + 1)) / (X(isfp + 1) - X(isfp))));

    // Walk upstream over the near-level crest.
    int j = isfp;
    out.ictl = isfp;
    double sl = (Y(isfp + 1) - Y(isfp)) / (X(isfp + 1) - X(isfp));
    // j moves upstream until the reach above it rises by 0.1 or more, or j is 2, so point j - 1
    // exists. ictl ends at the last point passed that stands higher than its downstream neighbour.
    while (j > 2 && sl < sp(0.1f)) {
        if (Y(j) > Y(j + 1)) out.ictl = j;
        sl = (Y(j) - Y(j - 1)) / (X(j) - X(j - 1));
        if (sl < sp(0.1f)) --j;
    }
    out.iupedge = j;

    // Breach centre: the low crest station nearest the middle of the crest.
    const int n = s.ncrestprf;
    const double m = (s.station(1) + s.station(n)) / 2.0;
    double c = m;
    // One more than half the crest length, so that the first low station found is accepted. With
    // no low station the centre stays at m.
    double best = (s.station(n) - s.station(1)) / 2.0 + 1.0;
    auto low = [&](int i) { return s.elevation(i) - sp(0.001f) <= Y(out.ictl); };
    auto candidate = [&](double p) {
        if (std::fabs(m - p) < best) {
            c = p;
            best = std::fabs(m - p);
        }
    };
    for (int i = 1; i <= n;) {
        if (!low(i)) {
            ++i;
            continue;
        }
        double p = s.station(i);
        // Left of the middle, a run of low stations is followed to its right end. If it reaches
        // the middle, m itself is the centre and the search ends; otherwise that end is the run's
        // nearest point. On a tie the earlier station stays.
        if (m > p) {
            while (i + 1 <= n && low(i + 1)) ++i;
            p = s.station(i);
            if (m <= p) {
                candidate(m);
                break;
            }
            candidate(p);
            ++i;
        } else {
            candidate(p);
            ++i;
        }
    }

    s.wb2 = s.baresoil ? 0.0 : sp(1.4f) * (out.hc2 - out.hdcutbase2);
    s.ledgeb2 = std::max(c - s.wb2 / 2.0, s.station(1));
    s.hedgeb2 = s.ledgeb2 + s.wb2;
    // The width is kept and the breach shifted: on a crest from 0 to 100, centre 99 and width 4
    // give 97 to 101, then 96 to 100.
    if (s.hedgeb2 > s.station(n)) {
        s.hedgeb2 = s.station(n);
        s.ledgeb2 = s.hedgeb2 - s.wb2;
    }
    out.zh = Y(out.ictl);
    bigstep = false;
}

void BreachErosion(DamState& s, double tw, double t, double dt, double q,
                   const BreachStart& st, double sinface, const std::vector<double>& xsec,
                   const std::vector<double>& ysec, int npts, int iupedge, int isfp,
                   double& hc2, double& hdcutbase2, double wse) {
    auto X = [&](int i) { return xsec.at(i - 1); };
    auto Y = [&](int i) { return ysec.at(i - 1); };
    const double xh = st.xh, zc = st.zc, zb = st.zb;
    const double tauc = s.critss, kd = s.erode;
    s.damcollapse = false;
    // Without flow the start position, width, top and base are handed back. Leaving here also
    // avoids dividing by a zero yc below.
    if (q <= 0.0) {
        s.x2 = xh;
        s.wb2 = st.w;
        hc2 = zc;
        hdcutbase2 = zb;
        return;
    }
    int k0 = 1;
    for (int k = 1; k <= npts; ++k)
        if (X(k) <= xh) k0 = k;
    const double H = zc - zb;
    const double yc = std::pow(q * q / kG, 1.0 / 3.0);
    const double Sc = BreachSlope(q, yc);

    // Brink depth.
    double y1 = yc, S1 = Sc;
    if (xh < X(isfp) - sp(0.001f) && sp(0.9f) * H < yc) {
        // Energy above the headcut base: the drop plus the critical energy. H = 2 and yc = 4 give
        // Et = 8 and a depth near 2.39, above the floor of 1.8.
        const double Et = H + sp(1.5f) * yc;
        y1 = std::max(BrinkDepth(q, yc, Et, "BreachErosion (brink depth)"), sp(0.9f) * H);
        S1 = BreachSlope(q, y1);
    }

    // Face and floor stress.
    const double tface =
        zb <= tw ? 0.0
                 : kW * sinface *
                       std::pow(sp(0.02f) * q / (sp(1.49f) * std::pow(sinface, sp(0.5f))),
                                sp(0.6f));
    double tfloor;
    // Tailwater above the flow surface sets the depth, which lowers the stress: twice the depth
    // gives about a fifth.
    if (zb + y1 <= tw) {
        const double d = tw - zb;
        tfloor = kW * d * BreachSlope(q, d);
    } else {
        tfloor = kW * y1 * S1;
    }
    const double tauf = std::max(tface, tfloor);

    // NH means the drop is submerged, so jet stress and headcut advance stay zero. When it is
    // false, H is at least y1 and Dp is at most H, which keeps the divisions by H and the powers
    // below defined.
    const bool NH = zc < tw || zc < zb + y1;
    double tauh = 0.0;
    if (!NH) {
        const double D = std::min(std::max(tw - zb, y1), sp(0.9f) * H);
        tauh = std::min(kW * sp(0.032f) * yc * std::pow(H / yc, sp(0.852f)) *
                            std::pow(yc / D, sp(1.8f)),
                        kW * sp(0.011f) * yc * std::pow(H / yc, sp(0.582f)) *
                            std::pow(yc / D, sp(0.114f)));
    }
    const double taumax = std::max(tauh, tauf);
    const double rb = taumax > tauc ? kd * (taumax - tauc) : 0.0;

    // Headcut advance.
    double ra = 0.0;
    if (!NH) {
        const double Dp = std::max(tw - zb, y1);
        if (s.energylaw) {
            ra = s.advratecoef * std::pow(q * H, 1.0 / 3.0);
        } else {
            const double r = (H - Dp) / H;
            const double A = sp(0.146f) + std::pow(yc / H, sp(0.852f)) * sp(27.5f) * r *
                                              std::exp(-sp(6.1f) * r);
            const double B = std::pow((sp(0.823f) - (Dp - H) / yc) / sp(0.483f),
                                      1.0 / (A + sp(1.6f)));
            const double F = std::pow(B, A + sp(0.6f)) * (A + sp(1.6f)) * sp(0.483f);
            const double tauj = sp(1.56f) * yc * std::pow(H / yc, sp(0.026f)) *
                                std::pow(yc / (B * yc + Dp / F - sp(0.411f) * yc), sp(1.06f)) *
                                std::pow(Dp / yc, sp(0.221f));
            ra = HeadcutAdvanceRate(s, tauj, y1, H, yc, q, tauc, kd);
        }
    }

    // Crest stress and crest lowering.
    double dcr = yc;
    if (zc + yc <= tw) dcr = tw - zc;
    const double taucr = kW * dcr * BreachSlope(q, dcr);
    double rl = 0.0;
    // Lowering counts once the headcut has reached the upstream crest edge. It is turned into a
    // retreat along the upstream slope: 0.5 lower on a 1 on 3 slope is 1.5 back.
    if (!(X(iupedge) < xh) && taucr > tauc) {
        const double zp = zc - dt * kd * (taucr - tauc);
        int k = std::min(k0, npts - 1);
        while (zp < Y(k) && k > 1) --k;
        double xp;
        if (Y(k + 1) <= Y(k))
            xp = X(k);
        else
            xp = X(k + 1) - (Y(k + 1) - zp) * (X(k + 1) - X(k)) / (Y(k + 1) - Y(k));
        rl = (xh - xp) / dt;
    }

    hdcutbase2 = zb - dt * rb;
    // The faster of the two retreats governs; they are not added.
    s.x2 = xh - dt * std::max(rl, ra);
    if (s.x2 > X(1)) {
        int k = std::min(k0, npts - 1);
        while (s.x2 < X(k) && k > 1) --k;
        hc2 = Y(k) + (Y(k + 1) - Y(k)) * (s.x2 - X(k)) / (X(k + 1) - X(k));
    } else {
        s.x2 = X(1);
        hc2 = Y(1);
    }
    // The headcut height may not shrink, except where the toe elevation stops the base on the next
    // line. With H = 10, a top at 27 pulls a base of 19.5 down to 17, but a toe at 18 holds it at
    // 18.
    if (hc2 - hdcutbase2 < H) hdcutbase2 = hc2 - H;
    hdcutbase2 = std::max(hdcutbase2, Y(1));

    // Widening.
    const double wc = taucr > tauc ? sp(1.4f) * dt * kd * (taucr - tauc) : 0.0;
    const double wf = tauf > tauc ? sp(1.4f) * dt * kd * (tauf - tauc) : 0.0;
    const double wa = dt * ra;
    // Advance governs once it exceeds the crest widening, even if wf is larger: wc = 0.4, wf = 0.9
    // and wa = 0.6 give 0.6, while wa = 0.3 gives 0.9.
    const double dw = (NH || wa <= wc) ? std::max(wc, wf) : wa;
    const int n = s.ncrestprf;
    s.ledgeb2 = std::max(st.ledge - dw / 2.0, s.station(1));
    s.hedgeb2 = std::min(st.hedge + dw / 2.0, s.station(n));
    // Until the headcut has passed the upstream edge, a side whose crest stands above the water
    // surface does not widen.
    if (X(iupedge) < xh) {
        if (CrestE(st.hedge, n, s.station, s.elevation) > wse) s.hedgeb2 = st.hedge;
        if (CrestE(st.ledge, n, s.station, s.elevation) > wse) s.ledgeb2 = st.ledge;
    }
    s.wb2 = s.hedgeb2 - s.ledgeb2;

    // Each time is stored in the step that crosses its point, as xh and x2 then lie on different
    // sides.
    if (s.x2 < X(iupedge) && X(iupedge) < xh) s.breachinit = t + dt;
    if (s.x2 <= X(1) && X(1) < xh) s.breachform = t + dt;
}

double QBreach(DamState& s, double e, double xh, double zb, double tw,
               const std::vector<double>& xsec, const std::vector<double>& ysec, int npts,
               int iupedge, int ictl, double qmin, double& zh) {
    auto X = [&](int i) { return xsec.at(i - 1); };
    auto Y = [&](int i) { return ysec.at(i - 1); };
    std::vector<double> R(npts > 1 ? npts - 1 : 0, 0.0);
    const int kst = std::max(1, s.ncrestprf - 1);
    for (int i = 1; i <= npts - 1; ++i) {
        if (s.upoption == 3)
            R[i - 1] = s.tmplrci.has(i) ? s.tmplrci(i) : 0.0;
        else
            R[i - 1] = s.cover.has(i, kst, 1) ? s.cover(i, kst, 1) : 0.0;
    }
    auto Rof = [&](int i) { return i >= 1 && i <= npts - 1 ? R[i - 1] : sp(0.02f); };

    int j = npts;
    for (int i = 2; i <= npts; ++i)
        if (X(i) >= xh) {
            j = i;
            break;
        }
    const double dxj = X(j) - X(j - 1);
    const double zi = dxj > 0.0 ? Y(j - 1) + (Y(j) - Y(j - 1)) * (xh - X(j - 1)) / dxj : Y(j);
    zh = zi;
    if (xh > X(ictl)) zh = Y(ictl);

    double q = 0.0;
    auto weir = [&]() {
        const double h = e - zh;
        // Tailwater above the critical surface drowns the control. With zh = 100 and e = 103 that
        // surface is 102, where both formulas give the same discharge.
        if (zh + 2.0 * h / 3.0 < tw) return (tw - zh) * std::sqrt(k2G * (e - tw));
        const double t = 2.0 * h / 3.0;
        return std::sqrt(kG * t * t * t);
    };
    if (e <= tw || e <= zh) {
        q = 0.0;
    } else if (xh > X(iupedge) + sp(0.1f)) {
        if (s.upoption == 1) {
            q = weir();
            const double span = X(ictl) - X(iupedge);
            // The discharge falls linearly from the weir value at the upstream edge to qmin at the
            // control point.
            if (q > qmin && span > 0.0) q = q - (xh - X(iupedge)) * (q - qmin) / span;
        } else if (zi - zb <= sp(0.2f)) {
            q = qmin;
        } else {
            // Notched profile: the section with the headcut cut into it.
            std::vector<double> P, Z, RR;
            auto add = [&](double x, double z, double r) {
                // Points less than 0.01 beyond the last one are dropped, which keeps stations
                // increasing, so calls must run downstream.
                if (!P.empty() && x - P.back() < sp(0.01f)) return;
                P.push_back(x);
                Z.push_back(z);
                RR.push_back(r);
            };
            int i = 1;
            while (i < npts && X(i) < xh) {
                add(X(i), Y(i), Rof(i));
                ++i;
            }
            const int jn = i;
            if (jn == 1 || xh - X(jn - 1) >= sp(0.01f))
                add(xh, zi, sp(0.02f));
            else if (!RR.empty())
                RR.back() = sp(0.02f);
            // The vertical face is given a run of 0.1, as two points cannot share a station.
            add(xh + sp(0.1f), zb, sp(0.02f));
            i = jn;
            while (i <= npts && Y(i) > zb) ++i;
            if (i > npts) {
                add(X(npts), Y(npts), Rof(npts));
            } else {
                if (i > 1) {
                    const double dy = Y(i) - Y(i - 1);
                    const double xz =
                        dy != 0.0 ? X(i - 1) + (zb - Y(i - 1)) * (X(i) - X(i - 1)) / dy : X(i);
                    // The cut floor runs level until it meets the downstream face: a face falling
                    // from 20 to 10 between x = 30 and 60 meets zb = 15 at 45.
                    add(xz, zb, Rof(i - 1));
                }
                for (; i <= npts; ++i) add(X(i), Y(i), Rof(i));
            }
            const int m = static_cast<int>(P.size());
            q = QBWC(P, Z, RR, m, e, tw);
        }
    } else {
        q = weir();
    }
    // The intact-crest discharge is the lower bound, also when the reservoir is below the control
    // or the tailwater.
    return std::max(q, qmin);
}

}  // namespace quelda::dam
