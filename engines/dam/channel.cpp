#include "channel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "convergence.h"
#include "physics.h"
#include "table.h"

namespace quelda::dam {

namespace {

const double kTiny = sp(0.000001f);

double Qcrit(double d, double b, double z) {
    const double A = TrapArea(d, b, z);
    const double T = 2.0 * z * d + b;
    return std::sqrt(kG * A * A * A / T);
}

// Fallback of the depth searches: bracket the root from the start depth by
// factors 1.2 and 0.8, then bisect. flow(d) rises with d; the root is where
// flow(d) equals Q; a depth whose flow equals Q closes the bracket from above.
template <class Flow>
double BracketAndBisect(Flow flow, double Q, double start, double tol, const char* what) {
    double d = start;
    double lo = 0.0, hi = 0.0;
    int steps = 0;
    for (;;) {
        if (++steps > kIterationCap) throw FatalConvergence(what);
        if (flow(d) <= Q) {
            lo = d;
            if (hi > kTiny) break;
            d = sp(1.2f) * d;
        } else {
            hi = d;
            if (lo > kTiny) break;
            d = sp(0.8f) * d;
            if (d <= kTiny) break;
        }
    }
    double mid = (lo + hi) / 2.0;
    steps = 0;
    while (hi - lo >= tol) {
        if (++steps > kIterationCap) throw FatalConvergence(what);
        mid = (lo + hi) / 2.0;
        if (flow(mid) < Q)
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

}  // namespace

double TrapHydRadius(double d, double b, double z) {
    return TrapArea(d, b, z) / (b + 2.0 * d * std::sqrt(1.0 + z * z));
}

namespace {

// CI^2.5 of the retardance curve's lower limit. A profile evaluates Manning's
// n for a handful of curve indices millions of times: the power is kept for
// the last few indices seen (the same value pow gives, only not recomputed).
double CurveIndexPower(double CI) {
    struct Entry {
        double ci = std::numeric_limits<double>::quiet_NaN();
        double power = 0;
    };
    thread_local std::array<Entry, 8> kept;
    std::uint64_t bits;
    std::memcpy(&bits, &CI, sizeof bits);
    Entry& e = kept[(bits ^ (bits >> 29) ^ (bits >> 43)) & 7];
    if (!(e.ci == CI)) {
        e.ci = CI;
        e.power = std::pow(CI, sp(2.5f));
    }
    return e.power;
}

}  // namespace

double CMan(double VR, double CI, double nmin) {
    if (CI < 1.0) return CI;
    double v = std::min(VR, 36.0);
    v = std::max(v, sp(0.0025f) * CurveIndexPower(CI));
    const double L = std::log(v);
    const double n =
        std::exp(CI * (sp(0.0133f) * L * L - sp(0.0954f) * L + sp(0.297f)) - sp(4.16f));
    return std::max(n, nmin);
}

double DCrit(double Q, double b, double z, double f) {
    const double tol = sp(0.0001f) / f;
    const double q = Q / (b + z);
    const double start = std::pow(q * q / kG, sp(0.333f));
    double d = start, dprev = 0.0, qprev = 0.0;
    for (int step = 1; step <= 7 && d > kTiny; ++step) {
        const double qc = Qcrit(d, b, z);
        // Two equal discharges: the depth stands (never a division by zero).
        if (std::fabs(qc - qprev) < kTiny) return d;
        const double delta = (Q - qc) * (d - dprev) / (qc - qprev);
        dprev = d;
        qprev = qc;
        d = d + delta;
        if (std::fabs(delta) <= tol) return d;
    }
    return BracketAndBisect([&](double x) { return Qcrit(x, b, z); }, Q, start, tol,
                            "critical depth (DCrit)");
}

double DNorm(double Q, double b, double z, double f, double S0, double CI, double VR,
             double nmin) {
    const double tol = sp(0.0001f) / f;
    const double rootS = std::sqrt(S0);
    auto Qn = [&](double d) {
        const double A = TrapArea(d, b, z);
        const double R = TrapHydRadius(d, b, z);
        const double V = Q / A;
        const double n = CMan(V * R, CI, nmin);
        return rootS * (sp(1.486f) / n) * A * std::pow(R, sp(0.667f));
    };
    const double nv = CMan(VR, CI, nmin);
    const double start = std::pow(VR * nv / sp(1.486f) / rootS, sp(0.6f));
    double d = start, dprev = 0.0, qprev = 0.0;
    for (int step = 1; step <= 7 && d > kTiny; ++step) {
        const double qn = Qn(d);
        if (std::fabs(qn - qprev) < kTiny) break;  // stalled secant: fall back
        const double delta = (Q - qn) * (d - dprev) / (qn - qprev);
        dprev = d;
        qprev = qn;
        d = d + delta;
        if (std::fabs(delta) <= tol) return d;
    }
    return BracketAndBisect(Qn, Q, start, tol, "normal depth (DNorm)");
}

double Eslope(double q, double CI, double d) { return EslopeWithN(q, CMan(q, CI, sp(0.02f)), d); }

double EslopeWithN(double q, double n, double d) {
    const double x = q * n / (sp(1.49f) * std::pow(d, 5.0 / 3.0));
    return x * x;
}

double NormalDepth(double q, double S0, double CI) {
    const double n = CMan(q, CI, sp(0.02f));
    return std::pow(q * n / (sp(1.49f) * std::sqrt(S0)), sp(0.6f));
}

double CritSlope(double q, double CI) {
    const double dc = std::pow(q * q / kG, 1.0 / 3.0);
    return Eslope(q, CI, dc);
}

}  // namespace quelda::dam
