/*
 * Turns discharge into shear stress on a face or channel bed, and into an allowable discharge for
 * riprap. EmbStressEval handles one time step and carries a running maximum and a time integral
 * for its caller, RRAllow depends on its arguments alone, and ComputeStability takes a finished
 * discharge series and writes a report table. Both stress functions go from roughness (CMan) to
 * flow depth and then to kW times depth times the sine of the slope.
 */
#include "stress.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "channel.h"
#include "physics.h"
#include "report.h"

namespace quelda::dam {

// runmax and integral are read and updated, so the caller must initialise them; taug and tauef are
// plain outputs. Without flow those two become zero and the accumulators stay as they were.
void EmbStressEval(DamState& s, double q, double& runmax, double& integral, double& taug,
                   double& tauef) {
    if (q <= 0.0) {
        taug = 0.0;
        tauef = 0.0;
        return;
    }
    const double CI = (s.upoption == 3 && s.tmplrci.has(s.ntmplrci)) ? s.tmplrci(s.ntmplrci)
                                                                      : s.downrci;
    // initslope is horizontal per vertical, so its inverse is the tangent: 3 gives a sine of about
    // 0.316.
    const double sinT = std::sin(std::atan(1.0 / s.initslope));
    // The floor at dfsgr keeps dfsgr / n at or below 1, so the reduction below cannot raise the
    // effective stress above the gross stress.
    const double n = std::max(CMan(q, CI, sp(0.02f)), s.dfsgr);
    // Manning's equation for wide flow solved for depth. With q = 5, n = 0.04 and a sine of 0.316
    // the depth is about 0.42 ft.
    const double d = std::pow(q * n / (sp(1.49f) * std::sqrt(sinT)), sp(0.6f));
    taug = kW * d * sinT;
    if (!s.baresoil) {
        tauef = taug;
        // The reductions stack as downmaint falls. With dfsgr / n = 0.5 and downvegcf = 0.5, a
        // value of 3 keeps the gross stress, 2 leaves a quarter and 1 an eighth.
        if (s.downmaint < 3.0) tauef = taug * (s.dfsgr / n) * (s.dfsgr / n);
        if (s.downmaint < 2.0) tauef = (1.0 - s.downvegcf) * tauef;
    } else {
        tauef = 0.0;
    }
    runmax = std::max(runmax, taug);
    // Adds a whole step at constant stress, so a repeated call for the same step counts twice
    // unless the caller restores the integral first.
    if (!s.baresoil) integral = integral + s.hin.dt * tauef;
}

double RRAllow(double D, double initslope, double u, double t, double p, double reposeDeg) {
    const double S = 1.0 / initslope;
    auto qa0 = [&]() { return sp(3.262f) * std::pow(D, sp(1.786f)) / std::pow(S, sp(0.768f)); };
    auto qa1 = [&]() { return sp(4.3f) * std::pow(D, sp(1.89f)) / std::pow(S, sp(0.58f)); };
    if (S < sp(0.1f)) return qa0();
    // Blends linearly so that the two formulas join without a jump: S = 0.135 lies halfway between
    // them.
    if (S < sp(0.17f)) return qa0() + (S - sp(0.1f)) * (qa1() - qa0()) / sp(0.07f);
    if (S <= sp(0.4f)) return qa1();
    const double qt = t * p * sp(2.48f) * std::sqrt(kG * D) * std::pow(S, sp(0.58f)) /
                      std::pow(u, sp(2.22f));
    // The stability term takes the face angle from the slope and the repose
    // angle in radians from its degrees. Where it is not a finite positive
    // number the through-flow capacity controls.
    const double a = std::atan(1.0 / initslope);
    const double phi = reposeDeg * std::numbers::pi / 180.0;
    const double ratio = std::sin(a) / ((std::cos(a) - std::sin(a)) * std::tan(phi) *
                                        sp(2.65f) * (std::cos(a) - 1.0));
    const double qs = sp(3.459f) * std::pow(u, sp(0.481f)) * std::pow(D, sp(1.923f)) *
                      std::pow(S, sp(1.442f)) * std::pow(ratio, -sp(2.135f));
    if (!(std::isfinite(qs) && qs > 0.0)) return qt;
    return std::min(qt, qs);
}

void ComputeStability(DamState& s, const std::vector<double>& Qs, int i) {
    // The tiny start value keeps the discharge positive for an empty or all-zero series, as Qp / A
    // follows.
    double Qp = sp(1e-20f);
    for (double q : Qs) Qp = std::max(Qp, q);
    const auto& a = s.aux;
    const int n = a.nsurf(i);
    const double b = a.botwidth(i), z = a.sideslope(i);

    struct Reach {
        int j;
        double from, to, slope, n, vcf;
        int maint;
        double V, tau, taue;
        bool marked;
    };
    std::vector<Reach> rows;
    double Cf = 0.0, ratio = 1.0;
    for (int j = 1; j <= n - 1; ++j) {
        const double x1 = a.psta(j, i), x2 = a.psta(j + 1, i);
        const double y1 = a.pelev(j, i), y2 = a.pelev(j + 1, i);
        // Tests the start of the reach, so one that straddles endsta is still evaluated whole.
        if (x1 >= a.endsta(i)) break;
        if (y2 >= y1) continue;
        const double sinT = std::sin(std::atan((y1 - y2) / (x2 - x1)));
        const double CI = a.prci(j, i);
        const double d = DNorm(Qp, b, z, 1.0, sinT, CI, Qp / b, sp(0.02f));
        const double A = (z * d + b) * d;
        const double R = A / (b + 2.0 * d * std::sqrt(1.0 + z * z));
        const double V = Qp / A;
        const double nn = CMan(V * R, CI, sp(0.02f));
        const double ns = std::max(std::pow(a.ppartdia(j, i), 1.0 / 6.0) / 39.0,
                                   static_cast<double>(sp(0.0156f)));
        const int maint = static_cast<int>(a.pmaint(j, i));
        if (maint == 1) {
            Cf = a.pvcf(j, i);
            ratio = ns / nn;
        } else if (maint == 2) {
            Cf = 0.0;
            ratio = ns / nn;
        } else if (maint == 3) {
            Cf = 0.0;
            if (nn <= sp(0.02f))
                ratio = ns / nn;
            else
                ratio = ns >= sp(0.02f) ? 1.0 : ns / sp(0.02f);
        }
        bool marked = false;
        double r = ratio;
        // Caps the local copy, so the effective stress cannot exceed the gross stress; the mark
        // later brings the asterisk and footnote.
        if (r > 1.0) {
            r = 1.0;
            marked = true;
        }
        const double tau = sinT * d * kW;
        const double taue = (1.0 - Cf) * tau * r * r;
        rows.push_back({j, x1, x2, 100.0 * (y1 - y2) / (x2 - x1), nn, a.pvcf(j, i), maint, V,
                        tau, taue, marked});
    }
    // The strict comparison keeps the first of equal stresses as the maximum row.
    int maxRow = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (maxRow < 0 || rows[r].taue > rows[maxRow].taue) maxRow = r;

    const std::string B11(11, ' ');
    putBlank(s);
    putLine(s, std::string(10, ' ') + "Erosionally Effective Stress for Stability Analysis" +
                   "  of Aux. Exit Channel");
    putLine(s, std::string(10, ' ') +
                   "(Refer to Field Manual 412, Chapt. 3, for allowable stresses.)");
    putLine(s, std::string(32, ' ') + "Auxilliary Spillway");
    putLine(s, std::string(15, ' ') + "ID = " + fmtA(a.sid(i), 9) + ";  Discharge = " +
                   fmtF(Qp, 8, 0) + " cfs;" + "   Bottom Width = " + fmtF(b, 6, 0) + " ft");
    putBlank(s);
    putLine(s, std::string(76, ' ') + "Total Effective");
    putLine(s, B11 + " Reach   From    To    Slope  Manning's   Cover  Maint Velocity  Stress  Stress");
    putLine(s, B11 + "  No.    Sta     Sta     %        n      Factor   Code   ft/s   lb/ft^2 lb/ft^2");
    bool anyMarked = false;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Reach& x = rows[r];
        putLine(s, B11 + fmtI(x.j, 4) + " " + fmtF(x.from, 8, 0) + fmtF(x.to, 8, 0) +
                       fmtF(x.slope, 7, 2) + fmtF(x.n, 8, 3) + fmtF(x.vcf, 10, 3) +
                       fmtI(x.maint, 7) + fmtF(x.V, 8, 2) + fmtF(x.tau, 10, 5) +
                       fmtF(x.taue, 8, 5));
        if (x.marked) {
            putLine(s, "*");
            anyMarked = true;
        }
        putLine(s, (r == maxRow && n > 1) ? " max." : "     ");
    }
    if (anyMarked) {
        putBlank(s);
        putLine(s, std::string("* -- Warning -- Computed value of soil grain roughness greater than ") +
                       "specified");
        putLine(s, B11 + "value of total roughness: check inputs.");
    }
}

}  // namespace quelda::dam
