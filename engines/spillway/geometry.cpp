/*
 * Turns the entered material and surface points into the refined spillway profile xs/ys, with the
 * properties of its segments and the indexes of its key points. UntyCk drives the work on the
 * shared SpillState: GChexs orders the materials and builds the existing surface, VFCut trims it
 * at the valley floor, AdvSlCk looks for slopes that run the wrong way, and SrfRfn makes the
 * profile. Later steps use the counts and arrays left by earlier ones, so the order matters.
 * UntyCk returns at the first failed check and reaches SrfRfn only when the checks before it have
 * passed.
 */
#include "geometry.h"

#include <cmath>

#include "engine.h"
#include "format.h"
#include "messages.h"
#include "graphs.h"
#include "laws.h"

namespace spill {

namespace {

constexpr float kTiny = 0.000001f;

// Index of the last point of the highest level (a later point replaces the
// candidate when it is not lower by more than tol).
int lastHighest(const Vec1<float>& y, int n, float tol) {
    // The comparison is with the current candidate, so equal elevations move the result
    // downstream: 5, 7, 7, 6 gives 3. With n below 1 the result is still 1, so callers check for
    // points first.
    int t = 1;
    for (int i = 2; i <= n; ++i)
        if (y(i) >= y(t) - tol) t = i;
    return t;
}

// Index of the first point of the highest level.
int firstHighest(const Vec1<float>& y, int n) {
    // A later point must be higher by more than kTiny to win, so the first of equal crest points
    // stays: 5, 7, 7, 6 gives 2, where lastHighest gives 3.
    int t = 1;
    for (int i = 2; i <= n; ++i)
        if (y(i) > y(t) + kTiny) t = i;
    return t;
}

// Linear interpolation on the segment (x1,y1)-(x2,y2).
float lerp(float x1, float y1, float x2, float y2, float x) {
    const float dx = x2 - x1;
    // A vertical segment would divide by zero; the elevation of its second point is used.
    if (dx == 0.0f) return y2;
    return y1 + (y2 - y1) * (x - x1) / dx;
}

}  // namespace

// Scales both axes to 0..10 over the span of the four points, so that long stations and small
// elevation differences meet the same tolerances, solves there and scales back. xi and yi are
// written only when flag ends as 0; a caller that goes on after another flag must have its own
// value for them.
void XYInts(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& xi, float& yi,
            int& flag) {
    const float xmin = std::fmin(std::fmin(x1, x2), std::fmin(x3, x4));
    const float xmax = std::fmax(std::fmax(x1, x2), std::fmax(x3, x4));
    const float ymin = std::fmin(std::fmin(y1, y2), std::fmin(y3, y4));
    const float ymax = std::fmax(std::fmax(y1, y2), std::fmax(y3, y4));
    const float xr = xmax - xmin, yr = ymax - ymin;
    // The span is the divisor of the scaling below, so four points on one vertical or one
    // horizontal line stop here.
    if (xr == 0.0f || yr == 0.0f) {
        flag = 1;
        return;
    }
    auto sx = [&](float x) { return (x - xmin) / xr * 10.0f; };
    auto sy = [&](float y) { return (y - ymin) / yr * 10.0f; };
    const float X1 = sx(x1), X2 = sx(x2), X3 = sx(x3), X4 = sx(x4);
    const float Y1 = sy(y1), Y2 = sy(y2), Y3 = sy(y3), Y4 = sy(y4);
    const float eps = 0.000000001f;
    const bool v1 = std::fabs(X2 - X1) < eps, v2 = std::fabs(X4 - X3) < eps;
    float X = 0.0f, Y = 0.0f;
    if (!v1 && !v2) {
        // Example: (0,10)-(20,0) against the level y = 4 scales to (0,10)-(10,0) and Y = 4. Then
        // s1 = -1, s2 = 0, num = -6 and den = -1, so X = 6, which scales back to xi = 12, yi = 4.
        const float s1 = (Y2 - Y1) / (X2 - X1), s2 = (Y4 - Y3) / (X4 - X3);
        const float num = Y3 - Y1 + s1 * X1 - s2 * X3;
        const float den = s1 - s2;
        if (den == 0.0f || std::fabs(den) <= eps * std::fabs(num) || (den == 0.0f && num == 0.0f)) {
            flag = 2;
            return;
        }
        X = num / den;
        Y = Y1 + s1 * (X - X1);
    } else if (v1 && v2) {
        flag = 2;
        return;
    } else if (v1) {
        if (std::fabs(Y2 - Y1) < eps) {
            flag = 3;
            return;
        }
        X = (X1 + X2) / 2.0f;
        Y = Y3 + (Y4 - Y3) / (X4 - X3) * (X - X3);
    } else {
        if (std::fabs(Y4 - Y3) < eps) {
            flag = 3;
            return;
        }
        X = (X3 + X4) / 2.0f;
        Y = Y1 + (Y2 - Y1) / (X2 - X1) * (X - X1);
    }
    flag = 0;
    xi = X / 10.0f * xr + xmin;
    yi = Y / 10.0f * yr + ymin;
}

// Works outward from the last highest point, so what remains is the stretch around the crest up to
// the nearest crossing on each side. Ground beyond a crossing is dropped even where it rises above
// vf again. A side with no point below vf keeps its end as it was.
void VFCut(Vec1<float>& x, Vec1<float>& y, int& n, float vf, int& flag) {
    flag = 0;
    if (n < 1) return;
    int t = lastHighest(y, n, kTiny);
    if (vf > y(t)) {
        flag = 1;
        return;
    }
    // Upstream cut: the crossing becomes point 1.
    for (int i = t; i >= 1; --i) {
        if (!(y(i) <= vf - kTiny)) continue;
        float xi = x(i), yi = vf;
        int f = 0;
        // The level is passed as a horizontal line over the same two stations. If no crossing
        // comes back, the station of the low point i is used.
        XYInts(x(i), y(i), x(i + 1), y(i + 1), x(i), vf, x(i + 1), vf, xi, yi, f);
        if (f != 0) xi = x(i);
        int from = i + 1;
        // A crossing within 0.01 of the next point replaces that point, which would otherwise
        // leave two points at almost one station.
        if (std::fabs(x(i + 1) - xi) <= 0.01f) from = i + 2;
        // Point `from` moves to index 2, so the top moves to t - from + 2: with i = 2, from = 3
        // and t = 5 it becomes 4. If the top itself was dropped as too close to the crossing,
        // point 1 takes its place. The downstream search starts from this index.
        const int newTop = t >= from ? t - from + 2 : 1;
        x(1) = xi;
        y(1) = vf;
        int k = 1;
        // Copying forward in place works because the target k stays below the source j.
        for (int j = from; j <= n; ++j) {
            ++k;
            x(k) = x(j);
            y(k) = y(j);
        }
        n = k;
        t = newTop;
        break;
    }
    // Downstream cut.
    for (int a = t + 1; a <= n; ++a) {
        if (!(y(a) <= vf - kTiny)) continue;
        float xi = x(a), yi = vf;
        int f = 0;
        XYInts(x(a - 1), y(a - 1), x(a), y(a), x(a - 1), vf, x(a), vf, xi, yi, f);
        if (f != 0) xi = x(a);
        // The computed elevation carries rounding from the scaling; the cut point is to lie
        // exactly at vf.
        yi = vf;
        // The crossing replaces the low point a and ends the polyline, or replaces a - 1 when it
        // is within 0.01 of it. Example: (100,50)-(120,40) cut at 44 ends at station 112.
        if (std::fabs(xi - x(a - 1)) <= 0.01f) {
            x(a - 1) = xi;
            y(a - 1) = yi;
            n = a - 1;
        } else {
            x(a) = xi;
            y(a) = yi;
            n = a;
        }
        break;
    }
}

// Uses the segment that ends at the first point at or beyond x. Outside the material's range the
// first or last segment is extended, so callers here test the range before they use the result. No
// points give 0, a single point gives its own elevation.
float MaterialElevation(const SpillState& st, int k, float x) {
    const A_Material_Mod& m = st.mat;
    const int n = m.nlpnti(k);
    if (n < 1) return 0.0f;
    if (n == 1) return m.ygi(1, k);
    int j = 1;
    while (j <= n && m.xgi(j, k) < x) ++j;
    if (j > n) j = n;
    if (j == 1) j = 2;
    return lerp(m.xgi(j - 1, k), m.ygi(j - 1, k), m.xgi(j, k), m.ygi(j, k), x);
}

// Works in stages: check the stations, separate near-equal ones, order the materials in iogm,
// build the surface, count gaps. m2 and xd are reused with a new meaning in each outcome, so ierr
// must be read first. It changes the stations in st.mat.
void GChexs(SpillState& st, int nmat, int& ierr, int& m2, float& xd, int& npts, int& trials) {
    A_Material_Mod& m = st.mat;
    A_Reach_Mod& r = st.reach;
    ierr = m2 = 0;
    xd = 0.0f;
    npts = 0;
    trials = 0;
    for (int k = 1; k <= nmat; ++k) m.iogm(k) = k;
    auto np = [&](int k) { return m.nlpnti(k); };
    for (int k = 1; k <= nmat; ++k)
        for (int j = 2; j <= np(k); ++j)
            if (m.xgi(j - 1, k) - m.xgi(j, k) > 0.1f) {
                // Decreases of up to 0.1 are not refused here; the next stage moves such a point
                // to 0.01 beyond its predecessor.
                ierr = -k;
                m2 = j;
                xd = m.xgi(j, k);
                return;
            }
    // Near-equal stations: shared points of adjacent materials move together.
    for (int k = 1; k <= nmat; ++k)
        for (int j = 2; j <= np(k); ++j) {
            if (!(m.xgi(j, k) - m.xgi(j - 1, k) < 0.01f)) continue;
            const float target = m.xgi(j - 1, k) + 0.01f;
            // The old position is kept because points at it, in this or another material, get the
            // same new station. Moving only point j would open a gap or overlap where materials
            // share a boundary. Stations 100, 100 become 100, 100.01.
            const float x0 = m.xgi(j, k), y0 = m.ygi(j, k);
            for (int mm = 1; mm <= nmat; ++mm)
                for (int c = 1; c <= np(mm); ++c) {
                    if (mm == k && c == j) continue;
                    if (std::fabs(m.xgi(c, mm) - x0) <= 0.01f && std::fabs(m.ygi(c, mm) - y0) <= 0.001f)
                        m.xgi(c, mm) = target;
                }
            m.xgi(j, k) = target;
        }
    auto inRange = [&](int k, float x) { return np(k) >= 1 && x >= m.xgi(1, k) && x <= m.xgi(np(k), k); };
    // Ordering trials: a lower material found above a higher one moves up.
    // The number of trials is capped at nmat squared.
    if (nmat >= 2) {
        for (;;) {
            // This return leaves ierr, m2 and xd at the last conflict and npts at 0; UntyCk
            // reports it as Error(98).
            if (trials > nmat * nmat) return;
            bool conflict = false;
            for (int a = 1; a <= nmat - 1 && !conflict; ++a)
                for (int b = a + 1; b <= nmat && !conflict; ++b) {
                    const int d = m.iogm(a), e = m.iogm(b);
                    float at = 0.0f;
                    // Between points both lines are straight, so their difference is largest at a
                    // point of one of them. Testing the points of d here and those of e below
                    // therefore finds an overlap without computing crossings. Differences up to
                    // 0.001 are accepted as contact.
                    for (int p = 1; p <= np(d) && !conflict; ++p) {
                        const float x = m.xgi(p, d);
                        if (inRange(e, x) && MaterialElevation(st, e, x) > m.ygi(p, d) + 0.001f) {
                            conflict = true;
                            at = x;
                        }
                    }
                    for (int p = 1; p <= np(e) && !conflict; ++p) {
                        const float x = m.xgi(p, e);
                        if (inRange(d, x) && m.ygi(p, e) > MaterialElevation(st, d, x) + 0.001f) {
                            conflict = true;
                            at = x;
                        }
                    }
                    if (conflict) {
                        ierr = e;
                        m2 = d;
                        xd = at;
                        // The materials between keep their relative order: with a = 1 and b = 3,
                        // the order 1, 2, 3 becomes 3, 1, 2. The search then restarts from the
                        // first pair, as the move can upset pairs already checked.
                        for (int q = b; q > a; --q) m.iogm(q) = m.iogm(q - 1);
                        m.iogm(a) = e;
                        trials += 1;
                    }
                }
            if (!conflict) break;
        }
    }
    // The ordering succeeded, so the conflict values are cleared before m2 and xd serve the gap
    // count.
    ierr = m2 = 0;
    xd = 0.0f;
    if (nmat < 1) return;
    // Existing surface: the top material, then the exposed points of each
    // material below it.
    const int top = m.iogm(1);
    // The top material is exposed over its whole length, so its points are taken without a test.
    for (int p = 1; p <= np(top); ++p) {
        ++npts;
        r.xesf(npts) = m.xgi(p, top);
        r.yesf(npts) = m.ygi(p, top);
    }
    for (int pos = 2; pos <= nmat; ++pos) {
        const int k = m.iogm(pos);
        for (int p = 1; p <= np(k); ++p) {
            const float x = m.xgi(p, k);
            bool covered = false;
            // Only the station is tested: a point is hidden when any material earlier in the order
            // spans it, both ends included.
            for (int above = 1; above < pos && !covered; ++above) covered = inRange(m.iogm(above), x);
            if (covered) continue;
            int at = 1;
            while (at <= npts && !(r.xesf(at) > x)) ++at;
            ++npts;
            // Shifts from the end to make room. A point whose station is already present goes
            // after it, and the pass below then separates the two by 0.01.
            for (int q = npts; q > at; --q) {
                r.xesf(q) = r.xesf(q - 1);
                r.yesf(q) = r.yesf(q - 1);
            }
            r.xesf(at) = x;
            r.yesf(at) = m.ygi(p, k);
        }
    }
    for (int j = 2; j <= npts; ++j)
        if (r.xesf(j) - r.xesf(j - 1) < 0.01f) r.xesf(j) = r.xesf(j - 1) + 0.01f;
    // Gap count: segments whose midpoint lies on no material.
    for (int j = 1; j < npts; ++j) {
        // Example: if one material ends at station 100 and the next exposed one starts at 120, the
        // midpoint 110 lies on neither, so m2 goes up by one and xd becomes 110.
        const float xm = (r.xesf(j) + r.xesf(j + 1)) / 2.0f;
        const float ym = (r.yesf(j) + r.yesf(j + 1)) / 2.0f;
        bool on = false;
        for (int k = 1; k <= nmat && !on; ++k)
            on = inRange(k, xm) && std::fabs(MaterialElevation(st, k, xm) - ym) <= 0.001f;
        if (!on) {
            m2 += 1;
            xd = xm;
        }
    }
}

// The comparisons have no tolerance, so the smallest step counts. With elevations 5, 4, 8, 8, 6, 7
// the top runs from 3 to 4, inlet is 1 and exit is 5. Each result is the upstream point of its
// step, so index + 1 exists.
void AdvSlCk(const Vec1<float>& y, int n, int& inlet, int& exit) {
    inlet = exit = 0;
    if (n < 2) return;
    const int h = firstHighest(y, n);
    const int l = lastHighest(y, n, kTiny);
    for (int i = 1; i < h; ++i)
        if (y(i) > y(i + 1)) inlet = i;
    for (int i = l; i <= n - 1; ++i)
        if (y(i + 1) > y(i)) exit = i;
}

// Copies the chosen surface to xs/ys, cuts it, gives each segment the properties of a reach and
// then picks the key points. These come last because splitting and removing points shifts the
// indexes. On the existing surface it needs nesf and xesf/yesf to be ready.
void SrfRfn(SpillState& st, float inletLength) {
    A_Variable_Mod& v = st.var;
    A_Reach_Mod& r = st.reach;
    if (v.acsurf == "Y") {
        v.nsp = v.nesf;
        for (int i = 1; i <= v.nsp; ++i) {
            r.xs(i) = r.xesf(i);
            r.ys(i) = r.yesf(i);
        }
    } else {
        v.nsp = v.nspi;
        for (int i = 1; i <= v.nsp; ++i) {
            r.xs(i) = r.xsi(i);
            r.ys(i) = r.ysi(i);
            if (i > 1 && r.xs(i) - r.xs(i - 1) < 0.01f) r.xs(i) = r.xs(i - 1) + 0.01f;
        }
    }
    int flag = 0;
    VFCut(r.xs, r.ys, v.nsp, v.evvf, flag);
    // Reaches in order of their end stations (stable).
    for (int a = 2; a <= v.nsrch; ++a)
        for (int b = a; b > 1 && r.xsx2(b - 1) > r.xsx2(b); --b) {
            // All six values of a reach are exchanged together so that its row stays whole. The
            // merge below relies on ascending xsx2.
            std::swap(r.xsx1(b - 1), r.xsx1(b));
            std::swap(r.xsx2(b - 1), r.xsx2(b));
            std::swap(r.cii(b - 1), r.cii(b));
            std::swap(r.cfi(b - 1), r.cfi(b));
            std::swap(r.mci(b - 1), r.mci(b));
            std::swap(r.drti(b - 1), r.drti(b));
        }
    // Merge the reaches into the profile's segments.
    if (v.nsp >= 2 && v.nsrch >= 1) {
        // i is the segment from point i to i + 1, j the reach that applies to it. Only the end
        // station xsx2 decides where a reach stops; the last reach runs on to the end of the
        // profile.
        int i = 1, j = 1;
        auto slope = [&](int s) {
            const float dx = r.xs(s + 1) - r.xs(s);
            return dx == 0.0f ? 0.0f : (r.ys(s + 1) - r.ys(s)) / dx;
        };
        // Every step advances a segment or a reach, or removes a point: the
        // cap only guards against a fault in that reasoning.
        const int cap = 4 * (v.nsp + v.nsrch) + 20;
        for (int steps = 0;; ++steps) {
            if (steps > cap) {
                st.io.prnt.blank();
                st.io.prnt.line(" ***** Message - Profile refinement stopped after " + std::to_string(cap) +
                                " steps; the profile is used");
                st.io.prnt.line(std::string(17, ' ') + "as refined so far.");
                break;
            }
            // Written at every step, so when j moves on while i stays, the next reach overwrites
            // these values.
            r.ciri(i) = r.cii(j);
            r.cfri(i) = r.cfi(j);
            r.mcri(i) = r.mci(j);
            r.drtri(i) = r.drti(j);
            const float d = r.xsx2(j), c = r.xs(i + 1);
            const bool last = i >= v.nsp - 1;
            if (j < v.nsrch && std::fabs(d - c) <= kTiny) {
                if (last) break;
                ++i;
                ++j;
            } else if (j < v.nsrch && d < c) {
                // A reach end more than 2 from both ends of the segment splits it: 100-200 with a
                // reach end at 150 becomes 100-150 and 150-200. Nearer ends add no point, which
                // avoids very short segments. An end at 199 counts as 200, and with one at 101 the
                // next reach takes the whole segment.
                if (d - r.xs(i) > 2.0f && c - d > 2.0f) {
                    const float yd = lerp(r.xs(i), r.ys(i), r.xs(i + 1), r.ys(i + 1), d);
                    v.nsp += 1;
                    for (int q = v.nsp; q > i + 1; --q) {
                        r.xs(q) = r.xs(q - 1);
                        r.ys(q) = r.ys(q - 1);
                    }
                    r.xs(i + 1) = d;
                    r.ys(i + 1) = yd;
                    ++i;
                    ++j;
                } else if (c - d <= 2.0f) {
                    if (last) break;
                    ++i;
                    ++j;
                } else {
                    ++j;
                }
            } else {
                if (last) break;
                // The reach goes on past point i + 1. If the slope does not change there, the
                // point carries no information and is removed; i stays so that the longer segment
                // is tested again. The `last` test above ensures that segment i + 1 exists.
                if (std::fabs(slope(i) - slope(i + 1)) > kTiny) {
                    ++i;
                } else {
                    for (int q = i + 1; q < v.nsp; ++q) {
                        r.xs(q) = r.xs(q + 1);
                        r.ys(q) = r.ys(q + 1);
                    }
                    v.nsp -= 1;
                }
            }
        }
    }
    // Key points.
    if (v.nsp >= 1) {
        int best = 1;
        float bestd = std::fabs(r.xs(1) - v.xpdsex);
        for (int k = 2; k <= v.nsp; ++k)
            if (std::fabs(r.xs(k) - v.xpdsex) < bestd) {
                bestd = std::fabs(r.xs(k) - v.xpdsex);
                best = k;
            }
        // The nearest point may lie well upstream of xpdsex; beyond 10 the next point is taken
        // instead. With xpdsex at 250 and points at 235 and 270, 235 is nearer but 15 short, so
        // 270 is chosen.
        if (v.xpdsex - r.xs(best) > 10.0f && best < v.nsp) ++best;
        v.iece = best;
        v.ibg = lastHighest(r.ys, v.nsp, kTiny);
        v.iuscr = firstHighest(r.ys, v.nsp);
        v.ibs = 1;
        if (inletLength > 0.0f) {
            // The inlet start is the point nearest to inletLength upstream of the last crest
            // point, sought no farther than the first crest point. Without a length it stays at
            // point 1.
            const float target = r.xs(v.ibg) - inletLength;
            float bestLen = r.xs(v.nsp) - r.xs(1);
            for (int k = 1; k <= v.iuscr; ++k) {
                const float dd = std::fabs(r.xs(k) - target);
                if (dd < bestLen) {
                    bestLen = dd;
                    v.ibs = k;
                }
            }
        }
    }
}

// Checks the input in dependency order and then builds the profile. Failures return at once and
// leave later results unset, while warnings let the work go on.
void UntyCk(SpillState& st) {
    A_Variable_Mod& v = st.var;
    A_Material_Mod& m = st.mat;
    A_Reach_Mod& r = st.reach;
    const auto& kestbl = st.sw.kestbl;
    const bool existing = v.acsurf == "Y";
    GFileOpen(st, existing ? 2 : 1, v.tiesta, v.evvf, 1, 0.0f);
    if (!existing && kestbl[4] == 0) {
        if (r.cii(1) == 0.04f)
            msg(st, {" ***** Message - Analysis uses the minimum Manning's \"n\" (" + fmtF(r.cii(1), 5, 3) +
                         ") as a default.",
                     k17 + "Suggest ASINSURF or ASDATA be used to enter Ci or \"n\" values."});
        fail(st, {" ***** Error(73) - Analysis requires an ASEXSURF Table for entry of CF and MC",
                  k19 + "Exit Channel values.  The  CI (\"n\") may be on the ASDATA record."});
        return;
    }
    if (kestbl[3] == 0) {
        fail(st, {" ***** Error(97) - This Analysis requires an ASSURFACE Table to be entered.",
                  k19 + "CI Or \"n\" values are required."});
        return;
    }
    if (kestbl[1] == 0 || kestbl[2] == 0 || kestbl[3] == 0) {
        fail(st, {" ***** Error(96) - Integrity Analysis requires ASCOORD, ASMATERIAL,", k19 + "and ASSURFACE Tables."});
        return;
    }
    // The material is taken by its number, nlayer, before GChexs fills iogm. The first point
    // always replaces the starting 0, so negative elevations are handled too.
    float ytop = 0.0f;
    if (v.nlayer >= 1)
        for (int j = 1; j <= m.nlpnti(v.nlayer); ++j)
            if (j == 1 || m.ygi(j, v.nlayer) > ytop) ytop = m.ygi(j, v.nlayer);
    if (v.evvf > ytop && ytop > kTiny)
        warn(st, {" ***** Warning - Elevation of Valley Floor, " + fmtF(v.evvf, 8, 2) + ", is higher than highest point",
                  k17 + fmtF(ytop, 8, 2) + " on lowest material in the ASCOORD Table."});
    int ierr = 0, m2 = 0, npts = 0, trials = 0;
    float xd = 0.0f;
    GChexs(st, v.nlayer, ierr, m2, xd, npts, trials);
    v.nesf = npts;
    if (ierr > 0) {
        fail(st, {" ***** Error(98) - Unable to re-order materials so no lower numbered material",
                  k19 + "is below a higher one.  Problem appears to involve Materials",
                  k19 + "No. " + fmtI(ierr, 2) + " and " + fmtI(m2, 2) + " in the vicinity of X-distance " +
                      fmtF(xd, 6, 0) + ";",
                  k19 + "attempted " + fmtI(trials, 3) + " re-ordering trials before exiting."});
        return;
    }
    if (ierr < 0) {
        fail(st, {" ***** Error(99) - Points " + fmtI(m2 - 1, 2) + " and " + fmtI(m2, 2) + " of Material No. " +
                      fmtI(-ierr, 2) + " do not satisfy",
                  k19 + "requirements for increasing X-distance."});
        return;
    }
    if (v.nesf <= 1) {
        fail(st, {" ***** Error(109) - Spillway Surface has " + fmtI(v.nesf, 2) + " point(s). Run Stopped."});
        return;
    }
    // ierr is 0 here, so m2 is the number of gap segments and xd the midpoint of the last one.
    if (std::fabs(xd) > kTiny)
        warn(st, {" ***** Warning - Gap found between materials at surface, " + fmtI(m2, 2) + " points involved",
                  k17 + "including X-distance " + fmtF(xd, 8, 2) + ".  Standard fixup made.",
                  k17 + "Check results, Processing continued."});
    float yhigh = r.yesf(1);
    for (int j = 2; j <= v.nesf; ++j) yhigh = std::fmax(yhigh, r.yesf(j));
    if (yhigh - v.evvf > 10000.0f)
        warn(st, {" ***** Warning - Elevation difference between Top Surface and Valley Floor",
                  k17 + "excees 10,000 ft.  Check Input!"});
    int flag = 0;
    VFCut(r.xesf, r.yesf, v.nesf, v.evvf, flag);
    if (flag == 1) {
        fail(st, {" ***** Error(101) - Elevation of Valley Floor " + fmtF(v.evvf, 8, 2) + " is higher than maximum",
                  k20 + "point of the existing surface " + fmtF(yhigh, 8, 2) + "."});
        return;
    }
    // If the surface crosses the valley floor downstream of its crest, the cut has placed the last
    // point on it. A higher last point means it ended early: with the floor at 100, 100.3 fails
    // and 100.004 passes.
    if (r.yesf(v.nesf) > v.evvf + 0.005f) {
        fail(st, {" ***** Error(105) - Last surface point, Elevation " + fmtF(r.yesf(v.nesf), 7, 1) + " did not reach",
                  k20 + "the Valley Floor elevation " + fmtF(v.evvf, 7, 1) + ".  Pass  Stopped."});
        return;
    }
    // A tie-in station of 0 skips the check. The range is that of the surface after the cut.
    if (v.tiesta != 0.0f && (v.tiesta < r.xesf(1) || v.tiesta > r.xesf(v.nesf))) {
        fail(st, {" ***** Error(104) - Tie-in Station " + fmtF(v.tiesta, 6, 0) + " is outside of existing surface range",
                  k20 + "of X-distances, " + fmtF(r.xesf(1), 7, 0) + " and " + fmtF(r.xesf(v.nesf), 7, 0) + " ft."});
        return;
    }
    // px and py follow the surface that AdvSlCk examined, so the indexes it returns fit the points
    // printed below. An inlet slope only warns; an exit slope stops the run.
    int inlet = 0, exit = 0;
    const Vec1<float>* px = &r.xesf;
    const Vec1<float>* py = &r.yesf;
    if (existing) {
        AdvSlCk(r.yesf, v.nesf, inlet, exit);
    } else {
        if (v.nspi <= 1) {
            fail(st, {" ***** Error(109) - Spillway Surface has " + fmtI(v.nspi, 2) + " point(s). Run Stopped."});
            return;
        }
        px = &r.xsi;
        py = &r.ysi;
        AdvSlCk(r.ysi, v.nspi, inlet, exit);
    }
    if (inlet > 0)
        warn(st, {" ***** Warning - Downward slope found in Inlet Channel of existing Aux. Spillway",
                  k17 + "starting at X =" + fmtF((*px)(inlet), 6, 0) + ", Y =" + fmtF((*py)(inlet), 8, 2) +
                      "; Next Y =" + fmtF((*py)(inlet + 1), 8, 2) + "."});
    if (exit > 0) {
        fail(st, {" ***** Error(103) - Adverse slope found in Exit Channel of existing Aux. Spillway", "",
                  k20 + "starting at X =" + fmtF((*px)(exit), 6, 0) + ", Y =" + fmtF((*py)(exit), 8, 2) +
                      ";  Next Y =" + fmtF((*py)(exit + 1), 8, 2) + "."});
        return;
    }
    // A length of 0 or less makes the inlet start at point 1. The steps below must follow this
    // call, as they use nsp, ibg and the refined xs/ys.
    SrfRfn(st, static_cast<float>(v.lngth));
    // Room for the points the passes may add to the profile (a crest point
    // in each, an approach point), so that no pass grows them.
    v.np1fp.alloc(v.nsp + 10, 2);
    v.ntp1.alloc(v.nsp + 10);
    // Exit slope is drop over run of the first segment past the crest: from (500,120) to (600,117)
    // it is 0.03. With no such segment, exits keeps the value it already had.
    if (v.ibg < v.nsp && r.xs(v.ibg + 1) - r.xs(v.ibg) >= kTiny) {
        st.surf.exits = (r.ys(v.ibg) - r.ys(v.ibg + 1)) / (r.xs(v.ibg + 1) - r.xs(v.ibg));
    } else {
        warn(st, {" ***** Warning - Exit Slope not input downstream of crest at elevation " + fmtF(r.ys(v.ibg), 8, 1) + ".",
                  k17 + "Used Exit Slope of " + fmtF(st.surf.exits, 5, 3) + " for velocity computations."});
    }
    if (!existing) GFileOpen(st, 5, r.xs(v.ibg), v.evvf, 0, r.ys(v.ibg));
    // Only now is the crest station known, so a missing length becomes the distance from the first
    // point to the crest.
    if (v.lngth <= 0) v.lngth = ClampToInt(r.xs(v.ibg) - r.xs(1));
}

}  // namespace spill
