/*
 * Computes flow stresses, roughness, erosion rates and headcut advance from plain arguments,
 * keeping no state between calls. Normal depths come from Manning's equation with a roughness from
 * CMan, whose lower bound is the grain roughness of GrainN. P1Fail steps through a hydrograph and
 * sums stress over time until a limit is met, P2Str gives the stress for a single discharge, and
 * P3DcSt takes the larger of a drop stress and a slope stress. HdCA combines the rate of AdRcc
 * with the threshold of AdvTh. Apart from return values, results leave only through reference
 * arguments.
 */
#include "laws.h"

#include <algorithm>
#include <cmath>

namespace spill {

namespace {

constexpr float kGamma = 62.4f;   // unit weight of water, lb/ft^3
constexpr float kG = 32.2f;       // gravitational acceleration, ft/s^2
// The Manning equation's factor for foot units; lengths and discharges used with it must be in
// feet.
constexpr float kManning = 1.486f;

// Shear stress of a hydraulic jump's tail, from the jump number X.
float JumpStress(float y, float x)
{
    // Callers pass the Froude number of the incoming flow minus 1. For y = 2 and x = 1 the bracket
    // is 3.2123, so the stress is 62.4 * 2 * 0.032123, about 4.0 lb/ft^2.
    return kGamma * y * (2.819f * x + 0.4134f * x * x - 0.0201f * x * x * x) / 100.0f;
}

// Sequent depth factor 0.5*(sqrt(8F^2+1)-1).
float Sequent(float f)
{
    // At f = 1 the factor is 1 and at f = 2 about 2.37. Below 1 it is less than 1, which the
    // callers use to go back from the depth after a jump to the depth before it.
    return 0.5f * (std::sqrt(8.0f * f * f + 1.0f) - 1.0f);
}

int RoundNonNeg(float x)
{
    return ClampToInt(std::floor(x + 0.5f));
}

}  // namespace

// Converting a float outside the int range is undefined, so large values are cut to one billion
// either way and NaN becomes 0. The conversion drops the fraction: 50.9 gives 50.
int ClampToInt(float v)
{
    if (std::isnan(v)) return 0;
    if (v > 1.0e9f) return 1000000000;
    if (v < -1.0e9f) return -1000000000;
    return static_cast<int>(v);
}

// A ci below 1 is already a roughness and is returned as it is, without the nmin bound. Otherwise
// vr is held between 0.0025 * ci^2.5 (0.08 for ci = 4) and 36, which keeps the logarithm away from
// zero.
float CMan(float vr, float ci, float nmin)
{
    if (ci < 1.0f) return ci;
    float v = std::max(std::min(vr, 36.0f), 0.0025f * std::pow(ci, 2.5f));
    float l = std::log(v);
    float n = std::exp(ci * (0.0133f * l * l - 0.0954f * l + 0.297f) - 4.16f);
    return std::max(n, nmin);
}

// A clearly negative pcl carries the rate itself with its sign turned: -2 returns 2. Otherwise the
// rate follows from clay and density; with no clay the exponential is 1, so a density of 100 gives
// 3.531.
float EroCC(float pcl, float dens)
{
    if (pcl > -0.00001f) {
        // A clay content a hair below zero is zero: the power of a negative
        // number has no value.
        float p = std::max(pcl, 0.0f);
        // Without a density the law has no value; such a material is taken
        // as not detachable rather than infinitely so.
        if (!(dens > 0.0f)) return 0.0f;
        return 353.1f * std::exp(-0.121f * std::pow(p, 0.406f) * std::pow(dens / 62.4f, 3.1f)) / dens;
    }
    return -pcl;
}

// The first 29 places take re and the next 29 take th, so a pair lies 29 places apart; TauCC
// relies on that offset.
void Sddt(std::array<float, 58>& t)
{
    static constexpr std::array<float, 29> re = {
        0.2433f, 1.638f, 2.123f, 3.349f, 4.744f, 6.358f, 8.073f, 9.919f, 11.24f, 13.88f,
        17.73f,  23.59f, 29.77f, 42.73f, 56.3f,  68.92f, 83.33f, 97.12f, 112.4f, 129.5f,
        151.7f,  197.4f, 241.1f, 296.2f, 376.6f, 463.8f, 699.2f, 960.4f, 5000.0f};
    static constexpr std::array<float, 29> th = {
        0.4343f,  0.06825f, 0.05534f, 0.04208f, 0.03647f, 0.03368f, 0.0329f,  0.0324f,
        0.0318f,  0.0318f,  0.03233f, 0.03306f, 0.03408f, 0.03618f, 0.03822f, 0.03992f,
        0.04208f, 0.04317f, 0.04525f, 0.04725f, 0.04888f, 0.05141f, 0.05356f, 0.05508f,
        0.05726f, 0.05896f, 0.05965f, 0.05965f, 0.05965f};
    for (int i = 0; i < 29; ++i) {
        t[i] = re[i];
        t[29 + i] = th[i];
    }
}

// Interpolates stress over diameter, with d turned from inches to feet. Rows are numbered from 1
// and computed only as far as needed. A diameter below the first row or above the last is
// extrapolated along the end segment.
float TauCC(float d)
{
    std::array<float, 58> t{};
    Sddt(t);
    const float dft = d / 12.0f;
    float dk[30] = {};
    float tk[30] = {};
    auto row = [&](int k) {
        float tp = 102.96f * t[29 + k - 1];
        dk[k] = std::pow(1.3920805e-5f * t[k - 1] / std::sqrt(tp), 0.6667f);
        tk[k] = dk[k] * tp;
    };
    row(1);
    int k = 2;
    for (; k <= 29; ++k) {
        row(k);
        if (dk[k] >= dft) break;
    }
    if (k > 29) k = 29;
    return tk[k - 1] + (dft - dk[k - 1]) / (dk[k] - dk[k - 1]) * (tk[k] - tk[k - 1]);
}

// The lower bound governs up to a diameter of about 0.05; a diameter of 1 gives 1/39, or 0.0256.
float GrainN(float d)
{
    // A negative diameter has no root; it is as fine as the finest bed.
    float r = d > 0.0f ? std::pow(d, 0.1667f) / 39.0f : 0.0f;
    return std::max(r, 0.0156f);
}

float P2Str(float q, float h, float ci1, float ci2, float s1, float s2, float d, float rds)
{
    if (q <= 1e-6f) return 0.0f;
    float nmin1 = GrainN(rds);
    if (ci1 < 1.0f) nmin1 = std::min(nmin1, ci1);
    const float n1 = CMan(q, ci1, nmin1);
    const float ns = GrainN(d);
    float tau = 0.0f;
    float f1 = 0.0f;
    // Without a usable slope s1 the section counts as very deep, slow water: f1 stays 0, so a jump
    // from the steeper section is still possible.
    float y1 = 1000.0f;
    if (s1 > 1e-6f) {
        y1 = std::pow(n1 * q / (kManning * std::sqrt(s1)), 0.6f);
        float qc1 = std::sqrt(kG * y1 * y1 * y1);
        float yy1 = y1 + h;
        f1 = (kManning / ns) * std::pow(yy1, 0.667f) * std::sqrt(s1) / std::sqrt(kG * yy1);
        if (f1 >= 1.0f || q / qc1 >= 1.0f) {
            tau = kGamma * yy1 * s1;
        } else {
            // Slow flow loses less than the bed slope once h deepens it, so the stress uses the
            // friction slope, r squared, found by solving Manning's equation at depth yy1 with the
            // grain roughness.
            float r = q * ns / (kManning * std::pow(yy1, 1.667f));
            tau = kGamma * yy1 * r * r;
        }
    }
    if (s2 - s1 > 1e-6f) {
        float nmin2 = GrainN(rds);
        if (ci2 < 1.0f) nmin2 = std::min(nmin2, ci2);
        const float n2 = CMan(q, ci2, nmin2);
        const float y2 = std::pow(n2 * q / (kManning * std::sqrt(s2)), 0.6f);
        const float yy2 = y2 + h;
        const float v2 = (kManning / ns) * std::pow(yy2, 0.667f) * std::sqrt(s2);
        const float f2 = v2 / std::sqrt(kG * yy2);
        if (f2 > 1.0f) {
            tau = std::max(tau, kGamma * yy2 * s2);
            // A jump needs fast flow on s2 running into slow flow on s1. Its depth cannot exceed
            // the water standing there, y1 + h; if the flow at that limited depth is still fast,
            // no jump stress is added.
            if (f1 < 1.0f) {
                const float yc = std::min(yy2 * Sequent(f2), y1 + h);
                const float qj = yy2 * v2;
                const float f3 = (qj / yc) / std::sqrt(kG * yc);
                if (f3 < 1.0f) {
                    const float yd = yc * Sequent(f3);
                    const float x = (qj / yd) / std::sqrt(kG * yd) - 1.0f;
                    tau = std::max(tau, JumpStress(yc, x));
                }
            }
        }
    }
    return tau;
}

// The discharges are in qu[1] to qu[nh] and the time step in qu[0]. The walk ends at the first
// step where the summed stress reaches b or the gross stress taup reaches a. notePending is only
// ever set here, so clearing it is up to the caller.
P1Result P1Fail(float ci, float cf, int mc, float dr, float pi, float d, float s, float su,
                float ciu, int nh, const Vec1<float>& qu, bool& notePending, float& noteValue)
{
    noteValue = 0.0f;
    const float b = 0.188f * pi + 1.04f;
    const float c = std::min(dr, 10.0f);
    const float arg = 2.0f * c - 1.5f;
    const float sgn = arg > 0.0f ? 1.0f : (arg < 0.0f ? -1.0f : 0.0f);
    // The sign is taken separately because a negative number has no fractional power. dr = 0.75
    // gives a = 6.75, and any dr from 10 up gives about 15.67.
    const float a = 6.75f + 7.29f * sgn * std::pow(std::fabs(arg) / 3.0f, 0.11111f);

    float ns = GrainN(d);
    if (ci < 1.0f) ns = std::min(ns, ci);
    const float nmin = ns;
    float nsu = GrainN(d);
    if (ciu < 1.0f) nsu = std::min(nsu, ciu);
    const float nminu = nsu;

    const float dt = qu[0];
    float sigma = 0.0f;
    float cmax = 0.0f;
    for (int i = 1; i <= nh; ++i) {
        const float q = qu[i];
        // Written as a negation so that NaN is skipped too. Skipped steps still advance i, so
        // failStep remains an index into qu.
        if (!(q > 1e-6f)) continue;
        float n = CMan(q, ci, nmin);
        float y, tau, v, f;
        if (s > 1e-6f) {
            y = std::pow(n * q / (kManning * std::sqrt(s)), 0.6f);
            tau = kGamma * y * s;
            v = q / y;
            f = v / std::sqrt(kG * y);
        } else {
            v = q / 1000.0f;
            tau = 0.0f;
            f = 0.0f;
            y = 1000.0f;
        }
        // The grain share of the roughness is fixed before n may be lowered further down; that
        // later change affects only the gross stress.
        const float r = ns / n;
        const float nu = CMan(q, ciu, nminu);
        float yu, vu = 0.0f, tauu, fu, taue, taup, tauj;
        if (su > 1e-6f) {
            yu = std::pow(nu * q / (kManning * std::sqrt(su)), 0.6f);
            vu = q / yu;
            tauu = kGamma * yu * su;
            fu = vu / std::sqrt(kG * yu);
            taue = (1.0f - cf) * tau * r * r;
            if (fu <= 1.0f) {
                taup = tau;
                tauj = 0.0f;
            } else {
                const float rn = ns / nu;
                taue = std::max((1.0f - cf) * tauu * rn * rn, taue);
                const float yj = yu * Sequent(fu);
                if (f >= 1.0f) {
                    taup = tau;
                    tauj = 0.0f;
                } else {
                    const float yjp = std::min(yj, y);
                    const float fp = (yu * vu / yjp) / std::sqrt(kG * yjp);
                    const float yd = yjp * Sequent(fp);
                    const float x = (yu * vu / yd) / std::sqrt(kG * yd) - 1.0f;
                    tauj = JumpStress(yjp, x);
                    taue = std::max((1.0f - cf) * tauj * r * r, taue);
                    taup = std::max(tauj, tau);
                }
                if (vu - v >= 1e-6f && y <= yj) {
                    if (2.0f * nu < n && ci >= 1.0f) n = std::min(CMan(36.0f, ci, nmin), 2.0f * nu);
                    const float w = n * vu / (kManning * std::pow(yu, 0.6667f));
                    taup = std::max(kGamma * yu * w * w, taup);
                }
            }
        } else {
            taue = (1.0f - cf) * tau * r * r;
            taup = tau;
            fu = 0.0f;
            yu = 1000.0f;
            tauu = 0.0f;
            tauj = 0.0f;
        }
        // For mc 2 and 3 the cover reduction fades with depth: cf = 0.8 at y = 4 gives 0.4, and it
        // is zero up to y = 2 or in fast flow. Upstream and jump stresses then count without any
        // cover reduction.
        if (mc >= 2) {
            const float cm = f >= 1.0f ? 0.0f : std::max((1.0f - 2.0f / y) * cf, 0.0f);
            taue = std::max((1.0f - cm) * tau * r * r, taue);
            if (fu > 1.0f) {
                const float rn = ns / nu;
                taue = std::max(std::max(tauj * r * r, tauu * rn * rn), taue);
            }
        }
        // Repeats the stresses with the roughness at its lower bound. nmin equals ns and nminu
        // equals nsu, so rr and ru are 1 and the full stress counts. The depths y and yu are kept
        // from above.
        if (mc == 3) {
            float fs = 0.0f;
            if (s > 1e-6f) fs = (kManning / nmin) * std::pow(y, 0.667f) * std::sqrt(s) / std::sqrt(kG * y);
            const float rr = ns / nmin;
            float taus;
            if (fs < 1.0f) {
                const float w = nmin * q / (kManning * std::pow(y, 1.667f));
                taus = kGamma * y * w * w * rr * rr;
            } else {
                taus = tau * rr * rr;
            }
            taue = std::max(taus, taue);
            if (su - s >= 1e-6f) {
                const float vup = (kManning / nminu) * std::pow(yu, 0.667f) * std::sqrt(su);
                const float fup = vup / std::sqrt(kG * yu);
                if (fup > 1.0f) {
                    const float ru = nsu / nminu;
                    taue = std::max(tauu * ru * ru, taue);
                    if (fs < 1.0f) {
                        const float yj = std::min(yu * Sequent(fup), y);
                        const float fpp = (vup * yu / yj) / std::sqrt(kG * yj);
                        if (fpp <= 1.0f) {
                            const float yd = yj * Sequent(fpp);
                            const float x = (vup * yu / yd) / std::sqrt(kG * yd) - 1.0f;
                            const float tauj2 = JumpStress(yj, x);
                            taue = std::max(rr * rr * tauj2, taue);
                            taup = std::max(tauj2, taup);
                        }
                    }
                }
            }
        }
        sigma = sigma + taue * dt;
        // The share of b used by this one step, in whole percent: taue = 2, dt = 0.5 and b = 2.92
        // give 34. The fraction is dropped, so the note needs at least 51.
        const int p = ClampToInt(100.0f * taue * dt / b);
        noteValue = std::max(noteValue, static_cast<float>(p));
        if (mc != 3 && p > 50) notePending = true;
        cmax = std::max(cmax, taup);
        // Tested before the gross stress, so a step that meets both limits reports 100 in pct1.
        // Here pct2 is from this step's taup, not from the largest so far.
        if (sigma >= b) {
            P1Result res;
            res.pct1 = 100;
            res.pct2 = std::min(RoundNonNeg(100.0f * taup / a), 100);
            res.failStep = i;
            res.depth = std::min(0.5f, dr);
            return res;
        }
        if (taup >= a) {
            P1Result res;
            res.pct2 = 100;
            res.pct1 = RoundNonNeg(100.0f * sigma / b);
            res.failStep = i;
            res.depth = std::min(0.5f, dr);
            return res;
        }
    }
    P1Result res;
    res.failStep = nh;
    res.depth = 0.0f;
    // Both are held to 99, so that 99.7 percent without a failure does not round up to the 100
    // that stands for one.
    res.pct1 = std::min(RoundNonNeg(100.0f * sigma / b), 99);
    res.pct2 = std::min(RoundNonNeg(100.0f * cmax / a), 99);
    return res;
}

float AdRcc(float kh, const OrlecLaw& law)
{
    if (!law.orlec) {
        // The bounds keep the logarithm finite and the rate positive, between about 0.75 at 18.2
        // and 8.5 at 0.001.
        const float k = std::min(std::max(kh, 0.001f), 18.2f);
        return 3.04f - 0.79f * std::log(k);
    }
    float c;
    if (kh <= 0.0f) {
        c = 10000.0f;
    } else if (law.rtlog) {
        c = law.rtcoef * std::log(kh) + law.rtconst;
    } else {
        c = law.rtcoef * std::pow(kh, law.rtexp);
    }
    // A value that is not a number falls to the limit, as on the graphs.
    if (std::isnan(c) || c < law.rtlimit) c = law.rtlimit;
    return c;
}

float AdvTh(float kh, const OrlecLaw& law)
{
    if (!law.orlec) {
        // The logarithm of 101 * kh reaches zero at kh = 1/101, just under this bound, where the
        // division below would break down.
        if (kh <= 0.01f) return 0.0f;
        const float v = 0.64f * 295.5f * std::sqrt(kh) * std::exp(-3.23f / std::log(101.0f * kh));
        return std::pow(v, 0.333f);
    }
    if (kh <= 0.0f) return 0.0f;
    const float v = law.thcoef * std::pow(kh, law.thexp);
    // A negative threshold energy has no cube root here; it means no threshold.
    if (!(v > 0.0f)) return 0.0f;
    return std::pow(v, 0.333f);
}

// Advance is the rate times the excess of the cube root of q * h over the threshold, times dt.
// Rate 2, q * h = 27, threshold 1 and dt 0.5 give about 2. Below the threshold it is 0, never
// negative.
float HdCA(float q, float h, float kh, float dt, const OrlecLaw& law)
{
    const float c = AdRcc(kh, law);
    const float a0 = AdvTh(kh, law);
    const float qh = q * h;
    const float e = qh > 0.0f ? std::pow(qh, 0.333f) : 0.0f;
    const float dist = c * (e - a0) * dt;
    return dist > 0.0f ? dist : 0.0f;
}

float P3DcSt(float h, int reach, float xbg, float ybg, const Vec1<float>& ys, int nr, const Vec1<float>& slope,
             float xnd, float ybh, float d, float q, float yc)
{
    float taus = 0.0f;
    // The slope stress is left out where the drop is at least half the horizontal distance: 6 over
    // 10 skips it, 4 over 10 computes it.
    if (!(2.0f * (ybg - ybh) < xbg - xnd)) {
        int r = reach;
        float s = slope[r];
        if (s > 999.0f && slope.has(r + 1)) s = slope[r + 1];
        bool ended = false;
        // Moves on through the reaches while ybh lies below the next point, keeping the flattest
        // slope met. Running past the last reach discards the slope stress altogether.
        while (ys.has(r + 1) && ybh < ys[r + 1]) {
            ++r;
            if (r > nr + 1 || !slope.has(r)) {
                ended = true;
                break;
            }
            s = std::min(s, slope[r]);
        }
        if (!ended && s > 1e-6f) {
            const float n = std::max(std::pow(std::max(d, 0.0f), 0.1667f) / 39.0f, 0.0156f);
            const float y = std::pow(n * q / (kManning * std::sqrt(s)), 0.6f);
            taus = kGamma * y * s / std::cos(std::atan(s));
        }
    }
    // yc must be above zero, as it divides. With h = yc = 2 the stress is 62.4 * 0.011 * 2, about
    // 1.37.
    const float tauo = kGamma * 0.011f * yc * std::pow(h / yc, 0.582f);
    return std::max(tauo, taus);
}

}  // namespace spill
