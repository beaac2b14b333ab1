/*
 * Follows an internal-erosion conduit through a dam: its starting shape, the flow through it, its
 * growth over a time step and the water surface below its headcut. IntBreachInit writes row 1 of
 * the point tables dxc and eyc. For a given row, CDisch finds the discharge and stores points 11
 * and 12 and the flow code, which CErode and IEPoint13 read, so it has to run before them. CErode
 * then writes the geometry of row kpts + 1 and the new side edges. Both functions march the water
 * surface upstream from the headcut by an energy balance.
 */
#include "internal_erosion.h"

#include <algorithm>
#include <cmath>

#include "breach.h"
#include "convergence.h"
#include "physics.h"

namespace quelda::dam {

namespace {

// Friction slope of velocity V at hydraulic radius R (n 0.02, factor 1.49).
double SVR(double V, double R) {
    // A velocity of 10 at R = 1 gives 0.2 / 1.49 = 0.134, squared 0.018. R is a divisor and must
    // be above 0.
    const double v = sp(0.02f) * V / (sp(1.49f) * std::pow(R, 2.0 / 3.0));
    return v * v;
}

// The points of one row.
struct Row {
    // Points 0 to 3 climb the upstream face (toe, conduit floor, roof, crest) and 4 to 7 descend
    // the downstream face (crest, roof, floor, toe). Points 8 and 9 are the headcut's top and
    // base, 10 lies above it, 11 to 13 are on the water surface, and 14 keeps the first outlet.
    std::array<double, 15> x{}, y{};
};

Row getRow(const DamState& s, int k) {
    Row r;
    for (int i = 0; i <= 14; ++i) {
        r.x[i] = s.dxc(k, i);
        r.y[i] = s.eyc(k, i);
    }
    return r;
}

// Overwrites the whole row, so a caller has to fill or carry over each point first.
void putRow(DamState& s, int k, const Row& r) {
    for (int i = 0; i <= 14; ++i) {
        s.dxc(k, i) = r.x[i];
        s.eyc(k, i) = r.y[i];
    }
}

// x on the line through (x0, y0) and (x3, y3) at elevation z.
double LineXAt(double xa, double ya, double xb, double yb, double z) {
    // A level line has no single x at z; xa is returned to avoid dividing by zero.
    if (yb == ya) return xa;
    return xa + (xb - xa) * (z - ya) / (yb - ya);
}

double LineYAt(double xa, double ya, double xb, double yb, double x) {
    if (xb == xa) return ya;
    return ya + (yb - ya) * (x - xa) / (xb - xa);
}

}  // namespace

void LineIntsct(std::array<double, 6>& X, std::array<double, 6>& Y) {
    // A vertical line has no slope, so its x is taken as it is and y is read off the other line.
    // If both are vertical, y falls back to Y[1].
    if (X[2] == X[1]) {
        X[5] = X[1];
        if (Y[2] == Y[1] || X[4] == X[3])
            Y[5] = Y[1];
        else
            Y[5] = LineYAt(X[3], Y[3], X[4], Y[4], X[5]);
        return;
    }
    if (X[4] == X[3]) {
        X[5] = X[4];
        if (Y[4] == Y[3])
            Y[5] = Y[4];
        else
            Y[5] = LineYAt(X[1], Y[1], X[2], Y[2], X[5]);
        return;
    }
    const double m1 = (Y[2] - Y[1]) / (X[2] - X[1]);
    const double m2 = (Y[4] - Y[3]) / (X[4] - X[3]);
    const double b1 = Y[1] - m1 * X[1];
    const double b2 = Y[3] - m2 * X[3];
    // Parallel lines give (0,0), which a caller cannot tell from a real crossing there.
    if (m1 == m2) {
        X[5] = 0.0;
        Y[5] = 0.0;
        return;
    }
    X[5] = (b2 - b1) / (m1 - m2);
    Y[5] = m1 * X[5] + b1;
}

// The four section points are upstream toe, upstream crest edge, downstream crest edge and
// downstream toe. Both faces must have height, because their rises are divisors.
void IntBreachInit(DamState& s, const std::array<double, 4>& xs,
                   const std::array<double, 4>& ys) {
    Row r;
    const double zb = s.iebaseel, h = s.ieheight;
    r.x[0] = xs[0];
    r.y[0] = ys[0];
    // With a face from (0,0) to (90,30) and a floor at 6, x is 90 * 6 / 30 = 18; a conduit 5 high
    // puts the roof point at 18 + 15 = 33.
    r.x[1] = xs[0] + (xs[1] - xs[0]) * (zb - ys[0]) / (ys[1] - ys[0]);
    r.y[1] = zb;
    r.x[2] = std::min(r.x[1] + h * (xs[1] - xs[0]) / (ys[1] - ys[0]), xs[1]);
    r.y[2] = std::min(zb + h, ys[1]);
    r.x[3] = xs[1];
    r.y[3] = ys[1];
    r.x[4] = xs[2];
    r.y[4] = ys[2];
    r.x[5] = std::max(xs[2] + (xs[3] - xs[2]) * (r.y[3] - (zb + h)) / (ys[2] - ys[3]), xs[2]);
    r.y[5] = std::min(zb + h, ys[2]);
    r.x[6] = r.x[5] + h * (xs[3] - xs[2]) / (ys[2] - ys[3]);
    r.y[6] = zb;
    r.x[7] = xs[3];
    r.y[7] = ys[3];
    // The headcut starts at the floor's outlet with top and base together, so its height is 0.
    r.x[8] = r.x[9] = r.x[6];
    r.y[8] = r.y[9] = r.y[6];
    r.x[10] = r.x[8];
    r.y[10] = (r.x[10] > r.x[5] || r.x[10] < r.x[2]) ? ys[2] : r.y[2];
    r.x[11] = r.x[8];
    r.y[11] = r.y[5];
    r.x[12] = r.x[5];
    r.y[12] = r.y[5];
    // CErode carries this point along unchanged; comparing x[8] with it tells whether the headcut
    // has moved back from the first outlet.
    r.x[14] = r.x[6];
    r.y[14] = r.y[6];
    // Point 13 keeps what the row holds.
    r.x[13] = s.dxc(1, 13);
    r.y[13] = s.eyc(1, 13);
    putRow(s, 1, r);

    const int n = s.ncrestprf;
    double lo = s.ieprofsta - s.iewidth / 2.0, hi = s.ieprofsta + s.iewidth / 2.0;
    // A conduit that overhangs an end of the crest profile is slid inwards with its width kept, or
    // cut to the profile if wider. With stations from 100, a centre at 101 and a width of 4, 99 to
    // 103 becomes 100 to 104.
    if (lo < s.station(1)) {
        lo = s.station(1);
        hi = std::min(s.station(1) + s.iewidth, s.station(n));
    } else if (hi > s.station(n)) {
        hi = s.station(n);
        lo = std::max(hi - s.iewidth, s.station(1));
    }
    s.ledgeb1(1) = lo;
    s.hedgeb1(1) = hi;
}

// e is the pool elevation, tw the tailwater and b the width. With b at or below 0 it returns at
// once and leaves qc, qu and the stored row as they were.
void CDisch(DamState& s, double e, double tw, double b, double& qc, double& qu) {
    if (b <= 0.0) return;
    const int k = s.kpts;
    Row r = getRow(s, k);
    auto& x = r.x;
    auto& y = r.y;
    auto faceX = [&](double z) { return LineXAt(x[0], y[0], x[3], y[3], z); };
    // r is a local copy, so changes to points 11 and 12 are lost unless each exit calls this.
    auto store = [&](int code) {
        s.dxc(k, 11) = x[11];
        s.eyc(k, 11) = y[11];
        s.dxc(k, 12) = x[12];
        s.eyc(k, 12) = y[12];
        s.flcd(k) = code;
    };

    if (e <= tw || e <= y[1]) {
        qc = qu = 0.0;
        x[11] = x[7];
        y[11] = tw;
        x[12] = x[11];
        y[12] = y[11];
        store(kIENoFlow);
        return;
    }

    // Flow over the headcut.
    const double h = 2.0 / 3.0 * (e - y[8]);
    const double zc = std::max(y[8] + h, tw);
    const double a = zc - y[8];
    qc = b * a * std::sqrt(k2G * (e - zc));
    int code = x[1] + sp(0.01f) < x[8] ? kIEWeirInside : kIEOpenBreach;
    // When the headcut lies upstream of where the control level meets the upstream face, or of the
    // roof's inlet edge, it controls the flow and the conduit does not.
    const double xw = std::min(faceX(zc), x[2]);
    if (x[8] <= xw) {
        x[11] = x[8];
        y[11] = std::max(y[1] + h, tw);
        if (std::fabs(y[8] - y[1]) < sp(0.01f)) x[11] = faceX(y[11]);
        x[12] = x[11];
        y[12] = y[11];
        qu = qc / b;
        store(code);
        return;
    }

    // Through the conduit.
    const double Dx = y[5] - y[8];
    const double K = sp(1.49f) / sp(0.02f);
    const double K2 = K * K;
    // A roof point at crest level means the cover has gone and the conduit is open on top.
    const bool roof = y[2] + sp(0.000001f) < y[3];
    double hg, qp = 0.0, ycp = 0.0;
    if (!roof || e <= y[2]) {
        hg = e;
    } else {
        hg = std::max(y[5], tw);
        const double L = x[8] <= x[5] ? x[8] - x[2] : x[5] - x[2];
        const double A = b * Dx, P = 2.0 * (b + Dx), R = A / P;
        // The drop from pool to hg pays for velocity head and for friction over L. As V * V equals
        // K2 * R^(4/3) * S, both terms are proportional to S, which comes out without iteration.
        const double S = (e - hg) / (K2 * std::pow(R, 4.0 / 3.0) / k2G + L);
        // A reservoir below the outlet grade drives no pressure flow (never
        // the square root of a negative slope).
        if (S > 0.0 && A > 0.0) {
            const double V = K * std::pow(R, 2.0 / 3.0) * std::sqrt(S);
            qp = V * A;
            ycp = std::pow((qp / b) * (qp / b) / kG, 1.0 / 3.0);
        }
    }
    // Full flow stands if tailwater drowns the outlet or if critical depth fills the conduit's
    // height; otherwise the outlet has a free surface.
    if (hg <= tw || Dx <= ycp) {
        qc = qp;
        if (hg <= tw) {
            code = kIEFullTailwater;
            x[11] = x[8];
            y[11] = tw;
        } else {
            code = kIEFullCrown;
            x[11] = x[8];
            y[11] = y[5];
        }
        x[12] = std::min(x[8], x[5]);
        y[12] = y[11];
        qu = qc / b;
        store(code);
        return;
    }

    // Free surface at the outlet: bisection on the discharge.
    double ql = qp;
    // The search runs from the pressure discharge qp, which is 0 when the conduit is not full, up
    // to critical flow under the pool head, with the depth capped at the roof.
    double hp = 2.0 / 3.0 * (e - y[8]);
    if (Dx < hp && roof) hp = Dx;
    double qh = b * std::sqrt(kG * hp) * hp;
    // Scale for the relative tolerance at the end of the loop. Its floor keeps a tiny discharge
    // from making the divisor vanish.
    const double qs = qh / b < sp(0.001f) ? sp(0.001f) * b : qh;
    double qm = 0.0, ycm = 0.0;
    double xEnd = x[2], yEnd = y[5];
    int endCode = kIEFullCrown;
    int outer = 0;
    do {
        if (++outer > kIterationCap) throw FatalConvergence("CDisch (conduit discharge)");
        qm = (ql + qh) / 2.0;
        ycm = std::pow((qm / b) * (qm / b) / kG, 1.0 / 3.0);
        double d0 = y[8] + ycm < tw ? tw - y[8] : ycm;
        double xc = x[8];
        auto V = [&](double d) { return qm / (b * d); };
        auto Rh = [&](double d) { return b * d / (2.0 * d + b); };
        double E0 = V(d0) * V(d0) / k2G + d0;
        double S0 = SVR(V(d0), Rh(d0));
        // The depth step is a tenth of the velocity head at the outlet: a critical depth of 3 has
        // a velocity head of 1.5 and a step of 0.15. The lower limit keeps slow flow from taking
        // endless tiny steps.
        const double delta = std::max((E0 - d0) / 10.0, static_cast<double>(sp(0.0005f)));
        double Eent = E0;
        int steps = 0;
        for (;;) {
            if (++steps > kIterationCap)
                throw FatalConvergence("CDisch (conduit water-surface profile)");
            bool full = false;
            double d1 = d0 + delta;
            // A depth within half a step of the roof is set to the roof exactly, so the march does
            // not step past it.
            if (std::fabs(d0 + delta - Dx) < delta / 2.0 && roof) {
                d1 = Dx;
                full = true;
            }
            double E1 = V(d1) * V(d1) / k2G + d1;
            const double S1 = SVR(V(d1), Rh(d1));
            // The energy change over the mean friction slope gives the distance. From 4.5 to 4.6
            // with slopes summing to 0.02 it is -10, that is, upstream.
            const double x1new = xc + 2.0 * (E0 - E1) / (S0 + S1);
            // The surface meets the roof before the inlet, so the rest runs full and its friction
            // is added to the entrance energy. If it meets the roof at or beyond x[5], the whole
            // roofed length runs full.
            if (x1new >= x[2] && full) {
                double xf = x1new;
                endCode = kIEFreeOutlet;
                if (x1new >= x[5]) {
                    xf = x[5];
                    endCode = kIEFullCrown;
                }
                const double Rf = b * Dx / (2.0 * (b + Dx));
                Eent = E1 + (xf - x[2]) * SVR(qm / (b * Dx), Rf);
                xEnd = endCode == kIEFullCrown ? std::min(x[5], x[8]) : xf;
                yEnd = y[5];
                break;
            }
            // The march has passed the inlet's roof edge, so the last segment is cut with the
            // upstream face. If that crossing lies downstream of the roof edge, the vertical
            // through x[2] is used instead.
            if (x1new < x[2]) {
                std::array<double, 6> X{}, Y{};
                X[1] = xc;
                Y[1] = y[1] + d0;
                X[2] = x1new;
                Y[2] = y[1] + d1;
                X[3] = x[0];
                Y[3] = y[0];
                X[4] = x[3];
                Y[4] = y[3];
                LineIntsct(X, Y);
                if (X[5] > x[2]) {
                    X[3] = x[2];
                    Y[3] = y[2];
                    X[4] = x[2];
                    Y[4] = y[2] + 1.0;
                    LineIntsct(X, Y);
                }
                if (x1new < X[5]) {
                    d1 = Y[5] - y[1];
                    E1 = V(d1) * V(d1) / k2G + d1;
                    Eent = E1;
                    endCode = kIEFreeThrough;
                    xEnd = X[5];
                    yEnd = y[1] + d1;
                    break;
                }
            }
            xc = x1new;
            d0 = d1;
            E0 = E1;
            S0 = S1;
        }
        // An entrance energy at or below the pool means that the conduit can carry more, so the
        // lower limit rises; otherwise the upper limit falls.
        if (y[8] + Eent <= e)
            ql = qm;
        else
            qh = qm;
    } while ((qh - ql) / qs > sp(0.001f));
    qc = qm;
    x[11] = x[8];
    y[11] = std::max(y[8] + ycm, tw);
    x[12] = xEnd;
    y[12] = yEnd;
    qu = qc / b;
    store(endCode);
}

// Uses the flow code and water-surface points of row kpts and writes row kpts + 1, ledgeb2 and
// hedgeb2. Growth is excess stress over tauc times kd and dt, held within the toe, the crest and
// the profile's ends.
void CErode(DamState& s, double ledge, double hedge, double qc, double tw, double dt) {
    const int k = s.kpts;
    const Row r = getRow(s, k);
    const auto& x = r.x;
    const auto& y = r.y;
    const int f = s.flcd(k);
    const double tauc = s.critss, kd = s.erode;
    const int n = s.ncrestprf;
    s.damcollapse = false;
    const double B = hedge - ledge;
    const double D = y[2] - y[1];
    const double q = qc / B;
    auto copyRow = [&]() {
        putRow(s, k + 1, r);
        s.ledgeb2 = ledge;
        s.hedgeb2 = hedge;
    };
    // Written as a negation so that a NaN from zero flow over zero width also takes this exit and
    // carries the row over unchanged.
    if (!(q > sp(0.001f))) {
        copyRow();
        return;
    }
    const double yc = std::pow(q * q / kG, 1.0 / 3.0);
    double d;
    if (f == 1)
        d = D;
    else
        d = y[8] + yc < tw ? tw - y[8] : yc;

    double y1n = y[1], y2n = y[2], ln = ledge, hn = hedge;
    // Floor and sides move by the same e; the roof is left to fullEnlarge or roofRule.
    auto enlarge = [&](double e) {
        if (e > 0.0) {
            y1n = std::max(y[1] - e, y[0]);
            ln = std::max(ledge - e, s.station(1));
            hn = std::min(hedge + e, s.station(n));
        }
    };
    auto fullStress = [&]() {
        const double A = B * D, P = 2.0 * B + 2.0 * D, R = A / P;
        return kW * R * SVR(qc / A, R);
    };
    // With dt 0.1, kd 2, a stress of 0.8 and tauc 0.3, the wall recedes by 0.1.
    auto erosion = [&](double tau) { return tau > tauc ? dt * kd * (tau - tauc) : 0.0; };
    auto fullEnlarge = [&](double tau) {
        const double e = erosion(tau);
        if (e > 0.0) y2n = std::min(y[2] + e, y[3]);
        enlarge(e);
    };
    // Mean wall stress of the free-surface profile stepped up from the outlet.
    auto profileStress = [&](bool fullRule, double capDepth, double xStop) {
        // Repeats the march of CDisch and sums stress over the wetted area, so the result is an
        // area-weighted mean. With fullRule it ends at the inlet or the roof; otherwise at the
        // given depth and x.
        double d0 = y[8] + yc < tw ? tw - y[8] : yc;
        auto Pm = [&](double dd) { return 2.0 * dd + B; };
        auto Vv = [&](double dd) { return qc / (B * dd); };
        auto Rr = [&](double dd) { return B * dd / Pm(dd); };
        auto tauOf = [&](double dd) { return kW * Rr(dd) * SVR(Vv(dd), Rr(dd)); };
        double E0 = Vv(d0) * Vv(d0) / k2G + d0;
        double S0 = SVR(Vv(d0), Rr(d0));
        double t0 = tauOf(d0);
        const double delta = std::max((E0 - d0) / 10.0, static_cast<double>(sp(0.0005f)));
        double perim = 0.0, stress = 0.0, xc = x[8];
        bool fullFromX2 = false;
        int steps = 0;
        for (;;) {
            if (++steps > kIterationCap)
                throw FatalConvergence("CErode (conduit water-surface profile)");
            bool full = false, last = false;
            double d1 = d0 + delta;
            if (fullRule && std::fabs(d0 + delta - D) < delta / 2.0) {
                d1 = D;
                full = true;
            }
            if (!fullRule && d1 >= capDepth) {
                d1 = capDepth;
                last = true;
            }
            double E1 = Vv(d1) * Vv(d1) / k2G + d1;
            double S1 = SVR(Vv(d1), Rr(d1));
            double dx = 2.0 * (E0 - E1) / (S0 + S1);
            // This step would overrun the known end point, so it is replaced by one that ends
            // exactly there.
            if (!fullRule && xc + dx < xStop) {
                d1 = capDepth;
                E1 = Vv(d1) * Vv(d1) / k2G + d1;
                S1 = SVR(Vv(d1), Rr(d1));
                dx = xStop - xc;
                last = true;
            }
            const double t1 = tauOf(d1);
            perim += (Pm(d0) + Pm(d1)) * std::fabs(dx) / 2.0;
            stress += (t1 * Pm(d1) + t0 * Pm(d0)) * std::fabs(dx) / 2.0;
            xc += dx;
            if (fullRule) {
                if (xc < x[2]) {
                    xc = x[2];
                    break;
                }
                if (full) {
                    // The surface already meets the roof at the outlet, so the free-surface sums
                    // are dropped and only the full stress over the roofed length counts.
                    if (xc >= x[5]) {
                        xc = x[5];
                        perim = 0.0;
                        stress = 0.0;
                    }
                    fullFromX2 = true;
                    break;
                }
            } else if (last) {
                break;
            }
            d0 = d1;
            E0 = E1;
            S0 = S1;
            t0 = t1;
        }
        if (fullRule && fullFromX2) {
            const double Pf = 2.0 * B + 2.0 * D;
            perim += (xc - x[2]) * Pf;
            stress += (xc - x[2]) * Pf * fullStress();
        }
        return perim > 0.0 ? stress / perim : 0.0;
    };
    auto roofRule = [&](bool tolerance) {
        // The roof falls in when half the width exceeds the cover above it: a width of 20 under a
        // cover of 8 gives 10 > 8, and the roof point moves to the crest.
        const double tol = tolerance ? sp(0.000001f) : 0.0;
        if (y[3] > y[2] + tol && (hedge - ledge) / 2.0 > y[3] - y[2])
            y2n = y[3];
        else
            y2n = y[2];
    };

    switch (f) {
    case 1:
    case 2:
        fullEnlarge(fullStress());
        break;
    case 3:
        fullEnlarge(profileStress(true, 0.0, 0.0));
        break;
    case 4:
        roofRule(true);
        // Point 12 is the upstream end of the free surface that CDisch stored, so the march ends
        // where the discharge computation did.
        enlarge(erosion(profileStress(false, y[12] - y[1], x[12])));
        break;
    case 5: {
        roofRule(false);
        // The walls reach no higher than the upstream face at the headcut, so the wetted height
        // may be less than the depth.
        const double zs = std::max(LineYAt(x[0], y[0], x[3], y[3], x[8]), y[8]);
        const double a = std::min(zs - y[8], d);
        const double A = d * B, P = 2.0 * a + B, R = A / P;
        enlarge(erosion(kW * R * SVR(qc / A, R)));
        break;
    }
    case 6: {
        // In the open breach the hydraulic radius is taken as the depth, and each bank moves 0.7
        // of what the floor lowers.
        roofRule(false);
        const double A = d * B, R = d;
        const double e = erosion(kW * R * SVR(qc / A, R));
        if (e > 0.0) {
            y1n = std::max(y[1] - e, y[0]);
            ln = std::max(ledge - sp(0.7f) * e, s.station(1));
            hn = std::min(hedge + sp(0.7f) * e, s.station(n));
        }
        break;
    }
    default:
        break;
    }

    // Headcut at the outlet.
    double x8n = x[8], y9n = y[9];
    if (f >= 8) {
        copyRow();
        return;
    }
    auto faceXAt = [&](double z) { return LineXAt(x[0], y[0], x[3], y[3], z); };
    if (y[8] > y[0]) {
        const double H = y[8] - y[9];
        auto S = [&](double dd) { return BreachSlope(q, dd); };
        double y1h = yc, S1h = S(yc);
        // Only a headcut that has left the first outlet and is low against the critical depth gets
        // a brink depth. Pressure flow takes its energy from the roof level, free flow from
        // critical depth plus the drop.
        if (x[8] < x[14] - sp(0.001f) && sp(0.9f) * H < yc) {
            double Et;
            if (f == 1 || f == 2) {
                const double V = qc / (B * D);
                Et = (x[10] <= x[5] ? y[10] : y[5]) + V * V / k2G - y[9];
            } else {
                Et = sp(1.5f) * yc + H;
            }
            y1h = std::max(BrinkDepth(q, yc, Et, "CErode (brink depth)"), sp(0.9f) * H);
            S1h = S(y1h);
        }
        double tface = 0.0;
        if (y[9] > tw) {
            // Stress at normal depth down the downstream face, counted only while the headcut base
            // is above tailwater.
            const double sf = std::sin(std::atan((y[4] - y[7]) / (x[7] - x[4])));
            tface = kW * sf *
                    std::pow(sp(0.02f) * q / (sp(1.49f) * std::pow(sf, sp(0.5f))), sp(0.6f));
        }
        const double tfloor = y[9] + y1h <= tw ? kW * (tw - y[9]) * S(tw - y[9]) : kW * y1h * S1h;
        const double tauf = std::max(tface, tfloor);
        // No overfall when tailwater or the depth below reaches the headcut's top; the headcut
        // then does not advance.
        const bool NH = y[8] < tw || y[8] < y[9] + y1h;
        double tauh = 0.0;
        if (!NH) {
            const double Dt = std::min(std::max(tw - y[9], y1h), sp(0.9f) * H);
            // Takes the smaller of two power-law fits for the stress on the headcut.
            tauh = std::min(kW * sp(0.032f) * d * std::pow(H / d, sp(0.852f)) *
                                std::pow(d / Dt, sp(1.8f)) * std::pow(yc / d, sp(0.612f)),
                            kW * sp(0.011f) * d * std::pow(H / d, sp(0.582f)) *
                                std::pow(d / Dt, sp(0.114f)) * std::pow(d / yc, sp(0.003f)));
        }
        const double tmax = std::max(tauh, tauf);
        const double rb = tmax > tauc ? kd * (tmax - tauc) : 0.0;
        double ra = 0.0;
        if (!NH) {
            const double Dp = std::max(tw - y[9], y1h);
            // The energy law needs only q * H: with q = 8 and H = 8 the cube root of 64 is 4,
            // times the coefficient. The other branch finds a stress first and turns it into a
            // rate.
            if (s.energylaw) {
                ra = s.advratecoef * std::pow(q * H, 1.0 / 3.0);
            } else {
                const double rr = (H - Dp) / H;
                const double A = sp(0.146f) + std::pow(d / H, sp(0.852f)) * sp(27.5f) * rr *
                                                  std::exp(-sp(6.1f) * rr);
                const double K = sp(0.483f) * std::pow(d / yc, sp(1.638f));
                const double Bp =
                    std::pow((sp(0.823f) - (Dp - H) / d) / K, 1.0 / (A + sp(1.6f)));
                const double tauj =
                    sp(1.56f) * d * std::pow(Dp / d, sp(0.221f)) *
                    std::pow(d / (Bp * d + Dp / (std::pow(Bp, A + sp(0.6f)) * (A + sp(1.6f)) * K) -
                                  sp(0.411f) * d),
                             sp(1.06f)) *
                    std::pow(H / d, sp(0.026f)) * std::pow(d / yc, sp(3.89f));
                ra = HeadcutAdvanceRate(s, tauj, y1h, H, d, q, tauc, kd);
            }
        }
        y9n = std::max(y[9] - dt * rb, y[0]);
        x8n = std::max(x[8] - dt * ra, x[0]);
        if (f == 6) {
            if (y1n > y[0]) x8n = std::min(x8n, faceXAt(y1n));
            const double wa = dt * ra;
            // The factor 1.4 is 0.7 for each of the two banks.
            const double wf = tauf > tauc ? sp(1.4f) * dt * kd * (tauf - tauc) : 0.0;
            const double dc = y[8] + yc < tw ? tw - y[8] : yc;
            const double taucr = kW * dc * S(dc);
            const double wc = taucr > tauc ? sp(1.4f) * dt * kd * (taucr - tauc) : 0.0;
            // With an overfall, an advance larger than the critical-flow widening sets the width.
            // With wc 0.2, wf 0.3 and wa 0.5, dw is 0.5 and each bank moves 0.25.
            const double dw = (NH || wa <= wc) ? std::max(wc, wf) : wa;
            const double lw = std::max(ledge - dw / 2.0, s.station(1));
            const double hw = std::min(hedge + dw / 2.0, s.station(n));
            // The wider result is kept; the two widenings are not added.
            if (hw - lw > hn - ln) {
                ln = lw;
                hn = hw;
            }
        }
        // A headcut that has cut into the upstream face lowers the floor to the face there. The
        // base then follows to keep at least the old height: a floor at 8, H = 5 and a base at 4.5
        // put the base at 3.
        if (y1n > y[0]) {
            if (x8n < faceXAt(y1n)) y1n = LineYAt(x[0], y[0], x[3], y[3], x8n);
            if (y1n - y9n < H) y9n = std::max(y1n - H, y[0]);
        } else {
            y1n = y[0];
            y9n = y[0];
        }
    }

    // The new row.
    Row nr = r;
    // Floor and roof points are moved along the unchanged face lines to their new elevations.
    // Points not set here keep the old row's values.
    nr.x[1] = faceXAt(y1n);
    nr.y[1] = y1n;
    nr.x[2] = faceXAt(y2n);
    nr.y[2] = y2n;
    nr.x[5] = LineXAt(x[4], y[4], x[7], y[7], y2n);
    nr.y[5] = y2n;
    nr.x[6] = LineXAt(x[4], y[4], x[7], y[7], y1n);
    nr.y[6] = y1n;
    nr.x[8] = x8n;
    nr.y[8] = y1n;
    nr.x[9] = x8n;
    nr.y[9] = y9n;
    // damcollapse was cleared on entry; if it has been set since, the headcut face leans half a
    // unit out for each unit of height.
    if (s.damcollapse) nr.x[9] = x8n + sp(0.5f) * (y1n - y9n);
    nr.x[10] = x8n;
    nr.y[10] = nr.x[5] < x8n ? y[4] : y2n;
    putRow(s, k + 1, nr);
    s.ledgeb2 = ln;
    s.hedgeb2 = hn;
}

// Needs the flow code and point 11 of row k from CDisch, and qb(k) as discharge per unit width.
void IEPoint13(DamState& s, int k) {
    const double q = s.qb(k);
    auto X = [&](int i) { return s.dxc(k, i); };
    auto Y = [&](int i) { return s.eyc(k, i); };
    double x13, y13;
    if (s.flcd(k) == 2) {
        y13 = s.twelev(k);
        x13 = X(9);
    } else if (Y(8) > Y(9) + sp(0.01f)) {
        const double dc = std::pow(q * q / kG, static_cast<double>(sp(0.3333333432674408f)));
        const double h = Y(8) - Y(9);
        const double lim = sp(0.9f) * h;
        double d;
        if (dc <= lim) {
            d = dc;
        } else {
            // The headcut stands back from the first outlet, so the depth below it is found from
            // the energy above. Otherwise critical depth is kept.
            if (X(14) - sp(0.001f) > X(8)) {
                double Ee;
                if (s.flcd(k) > 2) {
                    Ee = (q / dc) * (q / dc) / k2G + dc + Y(8);
                } else {
                    const double open = Y(5) - Y(8);
                    Ee = (q / open) * (q / open) / k2G + Y(5);
                }
                double lo = 0.0, hi = dc, mid = dc;
                int steps = 0;
                while (hi - lo > sp(0.0001f)) {
                    if (++steps > kIterationCap)
                        throw FatalConvergence("the water surface below the headcut");
                    mid = (hi + lo) / 2.0;
                    // Below critical depth, energy falls as depth grows, so an excess of energy
                    // means a deeper flow and raises the lower limit.
                    const double fv = (q / mid) * (q / mid) / k2G + mid + Y(9) - Ee;
                    if (fv > 0.0)
                        lo = mid;
                    else
                        hi = mid;
                }
                d = mid;
            } else {
                d = dc;
            }
            // The surface stays at least a tenth of the drop below the headcut's top.
            d = std::min(d, lim);
        }
        y13 = Y(9) + d;
        x13 = X(9);
    } else {
        y13 = Y(11);
        x13 = X(11);
    }
    s.dxc(k, 13) = x13;
    s.eyc(k, 13) = y13;
    // Tailwater above the computed surface covers it, so the higher level is stored.
    if (s.twelev.has(k) && s.twelev(k) > s.eyc(k, 13)) s.eyc(k, 13) = s.twelev(k);
}

}  // namespace quelda::dam
