// Preparation of one pass: unit discharges, reaches of the profile, crest,
// exit reach, crest barrier, adjusted geology; then the erosion integration
// and the condensed headcut results.
#include "pass.h"

#include <algorithm>
#include <cmath>

#include "geoadj.h"

namespace spill {

namespace {

// Discharge that flows at critical depth y in a trapezoid with bottom width b and side slope z:
// sqrt(g A^3 / T), with area A and top width T. For b = 10, z = 0, y = 1 it gives sqrt(3220),
// about 56.7.
float Qc(float y, float b, float z)
{
    const float a = y * (b + z * y);
    const float t = b + 2.0f * z * y;
    return std::sqrt(32.2f * a * a * a / t);
}

// Iteration caps: the secant and bisection converge long before these in
// single precision; the caps only keep a degenerate section from hanging.
constexpr int kBracketCap = 400;
constexpr int kBisectCap = 200;

}  // namespace

// Inverts Qc: finds the depth at which q is critical, by up to seven secant steps and, where these
// fail, by bracketing and bisection. ok goes false when b + z is not positive or no bracket is
// found; the returned depth is then no solution.
float DCrit(float q, float b, float z, float scale, bool& ok)
{
    ok = true;
    if (!(b + z > 0.0f)) {
        ok = false;
        return 0.0f;
    }
    const float tol = 0.0001f / scale;
    const float u = q / (b + z);
    const float y0 = std::pow(u * u / 32.2f, 0.333f);

    float yp = 0.0f, qp = 0.0f, y = y0;
    for (int step = 1; step <= 7; ++step) {
        const float qc = Qc(y, b, z);
        if (std::fabs(qc - qp) < 1e-6f) return y;
        const float dy = (q - qc) * (y - yp) / (qc - qp);
        if (std::fabs(dy) <= tol) return y + dy;
        // A new depth at or near zero, a step that is not finite, or the seventh step gives the
        // secant up; the search below starts again from y0.
        if (y + dy <= 1e-6f || step == 7 || !std::isfinite(dy)) break;
        yp = y;
        qp = qc;
        y = y + dy;
    }

    float lo = 0.0f, hi = 0.0f;
    y = y0;
    bool bracketed = false;
    for (int i = 0; i < kBracketCap; ++i) {
        // Qc is taken to grow with depth, so a trial that carries too much is an upper bound. If
        // 1.0 is too deep and 0.8 too shallow, the bracket is 0.8 to 1.0. Close to zero depth, lo
        // = 0 is accepted as the lower end.
        if (Qc(y, b, z) > q) {
            if (lo > 1e-6f || !(0.8f * y > 1e-6f)) {
                hi = y;
                bracketed = true;
                break;
            }
            hi = y;
            y = 0.8f * y;
        } else {
            if (hi > 1e-6f) {
                lo = y;
                bracketed = true;
                break;
            }
            lo = y;
            y = 1.2f * y;
        }
    }
    if (!bracketed) {
        ok = false;
        return y;
    }
    float m = 0.5f * (lo + hi);
    for (int i = 0; i < kBisectCap; ++i) {
        m = 0.5f * (lo + hi);
        if (hi - lo < tol) return m;
        if (Qc(m, b, z) < q)
            lo = m;
        else
            hi = m;
    }
    return m;
}

// Turns the total discharges qt into centre-line unit discharges qu; element 0 is the time step
// and is copied. Where qt / (b + z) exceeds 0.01 the value comes from the critical depth as sqrt(g
// yc^3), otherwise that quotient is used directly.
bool QUnit(SpillState& st, int nh, float b, float z)
{
    auto& qt = st.hydro.qt;
    auto& qu = st.hydro.qu;
    if (!(b + z > 0.0f)) return false;
    qu[0] = qt[0];
    for (int i = 1; i <= nh; ++i) {
        const float a = qt[i] / (b + z);
        if (a > 0.01f) {
            bool ok = true;
            const float yc = DCrit(qt[i], b, z, 1.0f, ok);
            if (!ok) return false;
            qu[i] = std::sqrt(32.2f * yc * yc * yc);
        } else {
            qu[i] = a;
        }
    }
    return true;
}

namespace {

// Index of the profile point nearest to station x among 1..n.
int NearestPoint(const Vec1<float>& xs, int n, float x)
{
    int best = 1;
    for (int i = 1; i <= n; ++i)
        if (std::fabs(xs[i] - x) < std::fabs(xs[best] - x)) best = i;
    return best;
}

// Reach i runs from point i to point i + 1, so removing point i also removes reach i, and reach i
// - 1 then extends to the next point. The caller has to lower its own nsp afterwards.
struct ProfileEditor {
    SpillState& st;
    PassWork& w;

    void RemovePoint(int i, int nsp)
    {
        auto& R = st.reach;
        for (int j = i; j < nsp; ++j) {
            R.xs[j] = R.xs[j + 1];
            R.ys[j] = R.ys[j + 1];
        }
        for (int j = i; j < nsp - 1; ++j) {
            R.ciri[j] = R.ciri[j + 1];
            R.cfri[j] = R.cfri[j + 1];
            R.drtri[j] = R.drtri[j + 1];
            R.mcri[j] = R.mcri[j + 1];
            w.mc[j] = w.mc[j + 1];
            w.S[j] = w.S[j + 1];
        }
        // Vacated slots are cleared: a station of 0 ends the look-ups.
        R.xs[nsp] = 0.0f;
        R.ys[nsp] = 0.0f;
        R.ciri[nsp - 1] = R.cfri[nsp - 1] = R.drtri[nsp - 1] = 0.0f;
        R.mcri[nsp - 1] = 0;
        w.mc[nsp - 1] = 0;
        w.S[nsp - 1] = 0.0f;
    }
};

}  // namespace

// Runs one pass for bottom width b. The profile in st.reach and V.nsp are edited in place and stay
// edited after the return. An early return leaves the headcut fields of the result unfilled.
PassResult P2Integ(SpillState& st, float b, int nh, bool& notePending, Vec1<float>& noteValues)
{
    auto& R = st.reach;
    auto& V = st.var;
    PassResult res;
    PassWork w;
    w.nh = nh;
    w.status.fill(0);

    // 1. Unit discharges on the centre line.
    if (!QUnit(st, nh, b, V.zes)) {
        res.status[1] = kPassErrorNoSection;
        return res;
    }
    // A load factor of 4 doubles the unit discharges. The loop starts at 1 because qu[0] is the
    // time step.
    const float load = std::sqrt(st.sw.dialf);
    for (int i = 1; i <= nh; ++i) st.hydro.qu[i] *= load;

    int nsp = V.nsp;
    const long room = nsp + 4;
    GrowTo(R.xs, room);
    GrowTo(R.ys, room);
    GrowTo(R.ciri, room);
    GrowTo(R.cfri, room);
    GrowTo(R.drtri, room);
    GrowTo(R.mcri, room);
    w.S.alloc(0, room, 0.0f);
    w.mc.alloc(0, room, 0);
    w.link.alloc(0, room, 0);

    // Stations of the points the set-up located, to find them again after
    // the profile is edited.
    auto staOf = [&](int i) { return (i >= 1 && i <= nsp) ? R.xs[i] : 0.0f; };
    const float xIbs = staOf(V.ibs), xIece = staOf(V.iece), xIuscr = staOf(V.iuscr), xIbg = staOf(V.ibg);

    // 2. Maintenance codes; 3. slopes.
    for (int i = 1; i <= nsp - 1; ++i) {
        w.mc[i] = R.mcri[i];
        if (!st.sw.mcswtch && w.mc[i] == 1) w.mc[i] = 2;
        w.S[i] = (R.ys[i] - R.ys[i + 1]) / std::max(R.xs[i + 1] - R.xs[i], 0.001f);
    }

    // 4. Reach merging.
    ProfileEditor ed{st, w};
    // i moves on only when nothing was removed, since a removal brings the next point into slot i
    // and it has to be tested too.
    for (int i = 2; i <= nsp - 1;) {
        if (w.S[i] >= 50.0f && w.S[i - 1] >= 50.0f) {
            // After the removal slot i holds the lower point; giving it the removed point's
            // station keeps the face steep. Points (100, 50), (100.01, 40), (100.02, 30) become
            // (100, 50), (100.01, 30).
            const float keepX = R.xs[i];
            ed.RemovePoint(i, nsp);
            --nsp;
            R.xs[i] = keepX;
            const float run = R.xs[i] - R.xs[i - 1];
            const float drop = R.ys[i - 1] - R.ys[i];
            float s = drop / run;
            if (std::isnan(s)) s = 1000.0f;
            w.S[i - 1] = s;
            continue;
        }
        if (w.S[i] < 50.0f && std::fabs(w.S[i] - w.S[i - 1]) <= 1e-6f &&
            std::fabs(R.ciri[i] - R.ciri[i - 1]) <= 1e-6f && std::fabs(R.cfri[i] - R.cfri[i - 1]) <= 1e-6f &&
            std::fabs(R.drtri[i] - R.drtri[i - 1]) <= 1e-6f && w.mc[i] == w.mc[i - 1]) {
            ed.RemovePoint(i, nsp);
            --nsp;
            continue;
        }
        ++i;
    }
    int nr = nsp - 1;

    // 5. Crest: the last point at the highest elevation.
    float top = R.ys[1];
    for (int i = 1; i <= nsp; ++i) top = std::max(top, R.ys[i]);
    int c = 1;
    for (int i = 1; i <= nsp; ++i)
        if (std::fabs(R.ys[i] - top) <= 1e-6f) c = i;
    // The crest needs a reach before it, because step 7 reads R.xs[c - 1]. A level approach point
    // 1 ft upstream supplies it; the shifts run from the end so that no value is overwritten
    // before it is moved.
    if (c == 1) {
        for (int j = nsp; j >= 1; --j) {
            R.xs[j + 1] = R.xs[j];
            R.ys[j + 1] = R.ys[j];
        }
        for (int j = nsp - 1; j >= 1; --j) {
            R.ciri[j + 1] = R.ciri[j];
            R.cfri[j + 1] = R.cfri[j];
            R.drtri[j + 1] = R.drtri[j];
            R.mcri[j + 1] = R.mcri[j];
            w.mc[j + 1] = w.mc[j];
            w.S[j + 1] = w.S[j];
        }
        R.xs[1] = R.xs[2] - 1.0f;
        R.ys[1] = R.ys[2];
        w.S[1] = 0.0f;
        ++nsp;
        ++nr;
        c = 2;
    }

    // 6. Exit reach when the crest is the last point.
    if (c == nsp) {
        // The added reach drops from the crest to the valley floor within 0.01 ft, so a crest 10
        // ft above it gives a slope of about 1000. nsp is not raised, so the added end point stays
        // outside the look-ups that stop at nsp.
        w.status[3] = 1;
        ++nr;
        R.xs[nr + 1] = R.xs[c] + 0.01f;
        R.ys[nr + 1] = V.evvf;
        R.ciri[nr] = 0.02f;
        R.cfri[nr] = 0.0f;
        R.drtri[nr] = 1.0f;
        R.mcri[nr] = 3;
        w.mc[nr] = 3;
        w.S[nr] = (R.ys[nr] - R.ys[nr + 1]) / std::max(R.xs[nr + 1] - R.xs[nr], 0.001f);
    }
    V.nsp = nsp;

    // The located points follow the edited profile.
    auto relocate = [&](int& idx, float x) {
        if (idx >= 1) idx = NearestPoint(R.xs, nsp, x);
    };
    relocate(V.ibs, xIbs);
    relocate(V.iece, xIece);
    relocate(V.iuscr, xIuscr);
    relocate(V.ibg, xIbg);

    // 7. Crest results and the crest barrier.
    res.crest = c;
    res.crestElev = R.ys[c];
    st.bar.xcrest = R.xs[c - 1] + 0.1f;
    if (st.bar.bdepth == 0.0f) st.bar.bdepth = std::min(R.ys[c] - V.evvf, 20.0f);

    // 8. Crest at or below the valley floor.
    if (R.ys[c] - V.evvf <= 0.1f) {
        res.status = w.status;
        res.status[1] = 2;
        return res;
    }

    // 9. Level reach ending at the crest.
    int p = 0;
    for (int i = c; i >= 1; --i)
        if (w.S[i] == 0.0f) {
            p = i;
            break;
        }
    res.p = p;
    // Without a level reach the crest point stands for it.
    res.xp = p > 0 ? R.xs[p] : R.xs[c];

    // 10. Reaches below the valley floor.
    while (nr >= 1 && R.ys[nr] < V.evvf) {
        --nr;
        if (nr < c) {
            res.status = w.status;
            res.status[1] = 2;
            return res;
        }
    }
    res.nr = nr;

    // 11. Geology under the constructed surface.
    GeoAdj(st, V.nlayer, nr, V.cntsdp, V.ibs, V.iece, V.evvf, V.nlayra, w.status, st.ext.materialCount);

    // 12. Erosion integration.
    w.nr = nr;
    w.c = c;
    w.p = p;
    w.xp = res.xp;
    w.notePending = notePending;
    GrowTo(noteValues, room, 0.0f);
    w.noteValues = noteValues;
    Cinteg(st, w);
    notePending = w.notePending;
    // Taken back before the status is looked at, so notes of a pass that failed still reach the
    // caller.
    noteValues = w.noteValues;
    res.status = w.status;
    if (w.status[1] > 0) return res;

    // 13. Headcut results.
    const int u = w.chosen.upstream, h = w.chosen.highest, d = w.chosen.damage;
    if (h > 0 && u > 0) {
        res.upBegin = R.xbg[u];
        res.upFinal = R.xnd[u];
        res.upHeight = R.ynd[u] - R.ybh[u];
        res.hiBegin = R.xbg[h];
        res.hiFinal = R.xnd[h];
        res.hiHeight = R.ynd[h] - R.ybh[h];
    } else {
        res.upBegin = res.upFinal = res.hiBegin = res.hiFinal = R.xs[nsp];
        res.upHeight = res.hiHeight = 0.0f;
    }
    res.damageSta = d > 0 ? R.xnd[d] : R.xs[nsp];
    // A breach means that the chosen upstream headcut ends at or upstream of xp; otherwise the
    // step is 0, also when there is no such headcut.
    res.breachStep = (u > 0 && R.xnd[u] - res.xp <= 1e-6f) ? R.ith[u] : 0;
    res.profileArea = w.chosen.profileArea;
    res.erodedArea = w.chosen.erodedArea;
    res.percentEroded = w.chosen.percentEroded;

    // 14. Reach results (the tables grow with an inserted approach point).
    auto& ntp1 = V.ntp1;
    auto& np1fp = V.np1fp;
    GrowTo(ntp1, room, 0);
    if (np1fp.n1() < room) {
        Vec2<int> old = np1fp;
        np1fp.alloc(room, 2, 0);
        for (long i = 1; i <= old.n1(); ++i)
            for (long j = 1; j <= std::min(2L, old.n2()); ++j) np1fp(i, j) = old(i, j);
    }
    for (int i = 1; i <= nr; ++i) {
        if (!ntp1.has(i) || i > np1fp.n1()) break;
        // Reaches above the crest and those with a negative link get nh + 1, one past the series.
        // A negative link is a 1-based entry number, so -3 reads entries[2]; a positive one
        // indexes R.itp1; 0 leaves the reach as it was.
        if (i < c) {
            np1fp(i, 1) = np1fp(i, 2) = 0;
            ntp1[i] = nh + 1;
        } else if (w.link[i] < 0) {
            const auto& e = w.entries[static_cast<std::size_t>(-w.link[i] - 1)];
            np1fp(i, 1) = e[0];
            np1fp(i, 2) = e[1];
            ntp1[i] = nh + 1;
        } else if (w.link[i] > 0) {
            np1fp(i, 1) = np1fp(i, 2) = 101;
            ntp1[i] = R.itp1[w.link[i]];
        }
    }
    return res;
}

}  // namespace spill
