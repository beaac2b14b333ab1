/*
 * Reads elevations off the profile and the material layers, averages layer values over the depth
 * of a face, and cuts the headcuts out of the profile to get the eroded surface. GmFace fills a
 * FaceLayers with the layers found under one station, and PmFace then needs that list for its
 * mean. ESurf works on the reach arrays, lowers a running copy of the profile headcut by headcut,
 * and stores the result with its areas. Heights are measured against the valley floor evvf, and
 * irregular cases are reported through the status entries.
 */
#include "surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace spill {

// Straight-line interpolation in a table whose stations must ascend. With points (0,100) and
// (10,90), station 5 gives 95. Before the first station the first segment is extended, so -2 gives
// 102, while beyond the last one the elevation holds at 90. An empty table gives 0.
float YElev(float x, const Vec1<float>& X, const Vec1<float>& Y, int n)
{
    n = std::min<int>(n, static_cast<int>(std::min(X.hi(), Y.hi())));
    if (n < 1) return 0.0f;
    if (n == 1) return Y[1];
    // The table ends at its count: a station of 0 is an ordinary station
    // (profiles often run from negative stations through the crest at 0).
    for (int i = 1; i <= n - 1; ++i) {
        if (x == X[i + 1]) return Y[i + 1];
        if (X[i + 1] >= x) {
            const float dx = X[i + 1] - X[i];
            // In an ascending table this happens only before two equal first stations; the
            // division below would fail there.
            if (dx == 0.0f) return Y[i + 1];
            return Y[i] + (x - X[i]) / dx * (Y[i + 1] - Y[i]);
        }
    }
    // Beyond the end of the table: its last elevation.
    return Y[n];
}

// Elevation of the top of layer m at x, or a value at least 0.001 below evvf when the layer does
// not exist or does not reach x. GmFace recognizes an absent layer by that value.
float YMatrl(const SpillState& st, int m, float x)
{
    // The tolerance grows with the station because the spacing of single-precision numbers does:
    // 0.002 at station 2000, but 0.000001 at small or negative stations.
    const float tau = std::max(1e-6f * x, 1e-6f);
    const float evvf = st.var.evvf;
    const auto& xg = st.mat.xg;
    const auto& yg = st.mat.yg;
    if (m >= 1 && m <= st.var.nlayra && st.mat.nlptsa.has(m)) {
        const int last = st.mat.nlptsa[m];
        if (last >= 1 && xg(1, m) - x <= tau && x - xg(last, m) <= tau) {
            if (last == 1) return yg(1, m);
            for (int i = 2; i <= last; ++i) {
                if (xg(i, m) >= x || i == last) {
                    const float dx = xg(i, m) - xg(i - 1, m);
                    // When the last segment is narrower than the tolerance, its end elevation is
                    // taken rather than a slope over almost no width.
                    if (i == last && std::fabs(dx) < tau && xg(i, m) < x + tau) return yg(last, m);
                    if (dx == 0.0f) return yg(i, m);
                    return yg(i - 1, m) + (x - xg(i - 1, m)) / dx * (yg(i, m) - yg(i - 1, m));
                }
            }
        }
    }
    return evvf - 1000.0f * tau;
}

// Slots count from 1 and one more holds the floor below the last layer, so four layers use slots
// up to 5 of the 7 made. The arrays only grow and keep their contents, which the no-layer case of
// GmFace relies on.
void FaceLayers::size(int nlayra)
{
    const std::size_t n = static_cast<std::size_t>(std::max(nlayra, 0) + 3);
    if (l.size() < n) {
        l.resize(n, 0);
        e.resize(n, 0.0f);
        t.resize(n, 0.0f);
    }
}

// Lists the layers present at x from the top down, with top elevations and thicknesses. The
// oddities add up in status[5]: 1 for a top layer off the profile, 10 for each layer rising above
// the one over it, 100 for no layer at all.
void GmFace(const SpillState& st, float x, int n, FaceLayers& f, PassStatus& status)
{
    const int nl = st.var.nlayra;
    const float evvf = st.var.evvf;
    f.size(nl);
    int c = 0;
    for (int m = 1; m <= nl; ++m) {
        float a = YMatrl(st, m, x);
        if (evvf - a < 1e-6f) {
            ++c;
            if (c == 1) {
                // The first layer found is taken to start at the profile itself, whatever its own
                // table says; a gap over 0.1 is counted.
                const float ys = YElev(x, st.reach.xs, st.reach.ys, n);
                if (std::fabs(ys - a) > 0.1f) status[5] += 1;
                a = ys;
            } else if (a > f.e[c - 1]) {
                // A layer cannot top the one above it. Tops of 100, 95 and 97 become 100, 95 and
                // 95, which leaves the second layer with no thickness.
                if (a - f.e[c - 1] > 0.01f) status[5] += 10;
                a = f.e[c - 1];
            }
            f.l[c] = m;
            f.e[c] = a;
        }
    }
    if (c >= 1) {
        // The floor closes the list as a layer numbered nl + 1. Tops of 100, 95 and 90 over a
        // floor of 80 give thicknesses 5, 5 and 10.
        f.l[c + 1] = nl + 1;
        f.e[c + 1] = evvf;
        for (int j = 1; j <= c; ++j) f.t[j] = f.e[j] - f.e[j + 1];
    } else {
        // No layer here: one layer from the last known top down to the
        // valley floor.
        status[5] += 100;
        // Slot 1 still holds the top left by an earlier call with the same f, or 0 on fresh
        // arrays. The count stays 0, so PmFace takes its own no-layer path.
        f.l[1] = 1;
        f.l[2] = nl + 1;
        f.e[2] = evvf;
        f.t[1] = f.e[1] - evvf;
    }
    f.count = c;
}

// Geometric mean of the layer values down to depth h, weighted by thickness, with the layer in
// which the depth ends. Take a top layer 4 thick with value 0.5, a second 5 thick with value 2,
// and h = 6. The top counts 3 after its deduction and the second 2, so the mean is exp((3 ln 0.5 +
// 2 ln 2) / 5), about 0.87, and the index is 2.
PmResult PmFace(const SpillState& st, float h, const FaceLayers& f, PassStatus& status)
{
    const auto& hei = st.mat.hei;
    const int nl = st.var.nlayra;
    auto kh = [&](int j) {
        const int m = f.l[static_cast<std::size_t>(j)];
        return hei.has(m) ? hei[m] : 0.0f;
    };
    PmResult r;
    const int c = f.count;
    if (c <= 0) {
        status[6] += 10;
        r.index = 0;
        r.kh = hei.has(nl) ? hei[nl] : 0.0f;
        return r;
    }
    if (h <= 1e-6f) {
        status[6] += 1;
        r.index = 1;
        r.kh = kh(1);
        return r;
    }
    const float t1 = f.t[1];
    // A top layer with a value of 1 or less loses a third of the depth from its weight, at most 1:
    // 0.5 at h = 1.5, and 1 from h = 3 on. The depth count below still uses its full thickness.
    float w = t1 - (kh(1) > 1.0f ? 0.0f : std::min(h / 3.0f, 1.0f));
    if (w < 0.0f) w = 0.0f;
    float sum = std::log(kh(1)) * w;
    float weight = w;
    float depth = t1;
    int index = 1;
    if (h - t1 > 1e-6f) {
        int j = 2;
        for (; j <= c; ++j) {
            const float tj = f.t[static_cast<std::size_t>(j)];
            // Stops at the layer that holds the bottom of the depth; of that one only the part
            // above h is added after the loop.
            if (!(h - (depth + tj) > 1e-6f)) break;
            sum += tj * std::log(kh(j));
            weight += tj;
            depth += tj;
        }
        if (j > c) {
            // The depth reaches below every layer. The geometric mean holds
            // for weak layers (negative logarithms) as well as strong ones.
            r.index = c;
            r.kh = weight > 0.0f ? std::exp(sum / weight) : 0.0f;
            return r;
        }
        sum += (h - depth) * std::log(kh(j));
        weight += h - depth;
        index = j;
    }
    r.index = index;
    r.kh = weight > 0.0f ? std::exp(sum / weight) : kh(index);
    return r;
}

namespace {

using Pt = std::pair<float, float>;

// Elevation of a polyline at station s: on a segment shorter than minLen
// either the lower end (running surface) or a stretched interpolation (cut).
float LineAt(const std::vector<Pt>& pts, float s, bool cut)
{
    if (pts.empty()) return 0.0f;
    // Outside its stations the line is level at its end elevations.
    if (s <= pts.front().first) return pts.front().second;
    if (s >= pts.back().first) return pts.back().second;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[i + 1];
        if (s >= a.first && s <= b.first) {
            const float dx = b.first - a.first;
            if (dx < 0.001f) {
                if (!cut) return std::min(a.second, b.second);
                // The fraction is taken of a nominal 0.001, not of the true length: on a cut
                // segment 0.0008 long that falls from 100 to 90, its far end reads 92.
                float t = (s - a.first) / 0.001f;
                t = std::min(std::max(t, 0.0f), 1.0f);
                return a.second + t * (b.second - a.second);
            }
            return a.second + (s - a.first) / dx * (b.second - a.second);
        }
    }
    return pts.back().second;
}

// Area between the line and evvf downstream of station from. A segment that straddles from is
// trimmed there: for (0,110) to (10,100), from = 5 and evvf = 90, it starts at 105 and gives 0.5 *
// (15 + 10) * 5 = 62.5.
float Trapezoids(const std::vector<Pt>& pts, float from, float evvf)
{
    float area = 0.0f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Pt a = pts[i];
        const Pt& b = pts[i + 1];
        if (b.first <= from) continue;
        if (a.first < from) {
            const float dx = b.first - a.first;
            a.second = dx > 0.0f ? a.second + (from - a.first) / dx * (b.second - a.second) : b.second;
            a.first = from;
        }
        area += 0.5f * (a.second - evvf + b.second - evvf) * (b.first - a.first);
    }
    return area;
}

}  // namespace

// Builds each headcut's cut line, merges it into the running surface, then writes that surface to
// xfs and yfs and compares areas from xp on. An early return with status[1] set to 3 or 4 leaves
// xfs, yfs and nfs as they were and res only partly filled.
ESurfResult ESurf(SpillState& st, int nr, int count, float xp, int p, PassStatus& status)
{
    auto& R = st.reach;
    const float evvf = st.var.evvf;
    const int nl = st.var.nlayra;
    const int capacity = st.ext.reachCapacity;
    ESurfResult res;

    std::vector<Pt> run;
    run.reserve(static_cast<std::size_t>(std::max(nr + 1, 0)));
    for (int i = 1; i <= nr + 1; ++i) run.emplace_back(R.xs[i], R.ys[i]);
    const float lastX = R.xs[nr + 1];
    // Starting 10 past the last station lets any headcut on the profile count as farther upstream.
    float uSta = lastX + 10.0f, dSta = lastX + 10.0f, hHeight = 0.0f;

    for (int k = 1; k <= count; ++k) {
        if (R.ihdc[k] < 0) continue;
        const float xnd = R.xnd[k], ynd = R.ynd[k], ybh = R.ybh[k];
        const float height = ynd - ybh;
        if (uSta - xnd > 1e-6f) {
            // A headcut must be higher than 0.51 to be the upstream one, but any height can be the
            // damage one. With heights 0.3 at station 50 and 2.0 at 80, damage is the first and
            // upstream the second.
            if (height > 0.51f) {
                res.upstream = k;
                uSta = xnd;
            }
            if (dSta - xnd > 1e-6f) {
                res.damage = k;
                dSta = xnd;
            }
        }
        if (height - hHeight > 1e-6f && height > 0.51f) {
            res.highest = k;
            hHeight = height;
        }

        // The cut: the face, then along a layer (at most all its points) to
        // where it meets the profile again.
        const int kind = R.ihdc[k];
        std::vector<Pt> cut;
        cut.reserve(static_cast<std::size_t>(kind > 0 && kind <= nl ? st.mat.nlptsa[kind] : 0) + 8);
        cut.emplace_back(xnd, ynd);
        cut.emplace_back(xnd + 0.001f, ybh);
        bool continuation = true;
        if (kind > nl) {
            cut.emplace_back(lastX, evvf);
            continuation = false;
        } else if (kind > 0) {
            const int m = kind;
            const int np = st.mat.nlptsa[m];
            int i = 1;
            bool follow = true;
            // The base stands above the layer here, so the cut stays level until the layer rises
            // to it. With base 95 and the layer going from 92 at 20 to 98 at 30, they meet at
            // station 25. If it never rises that far, status[4] is set and the cut simply runs on
            // level.
            if (ybh > YMatrl(st, m, xnd) + 0.0011f) {
                i = 0;
                for (int j = 1; j <= np; ++j) {
                    if (st.mat.yg(j, m) >= ybh && st.mat.xg(j, m) >= cut.back().first) {
                        i = j;
                        break;
                    }
                }
                if (i == 0) {
                    status[4] = 1;
                    follow = false;
                } else if (i > 1 && std::fabs(st.mat.yg(i, m) - st.mat.yg(i - 1, m)) > 1e-6f) {
                    const float x0 = st.mat.xg(i - 1, m), y0 = st.mat.yg(i - 1, m);
                    const float x1 = st.mat.xg(i, m), y1 = st.mat.yg(i, m);
                    cut.emplace_back(x0 + (ybh - y0) / (y1 - y0) * (x1 - x0), ybh);
                }
            }
            if (follow) {
                for (int j = i; j <= np; ++j) {
                    const float gx = st.mat.xg(j, m);
                    // Layer points behind the end of the cut are skipped, which keeps its stations
                    // ascending.
                    if (gx < cut.back().first) continue;
                    // The layer is followed no farther than xim[k], where the cut ends at the
                    // layer's own elevation.
                    if (gx > R.xim[k]) {
                        cut.emplace_back(R.xim[k], YMatrl(st, m, R.xim[k]));
                        break;
                    }
                    cut.emplace_back(gx, st.mat.yg(j, m));
                }
            }
        }
        if (continuation) {
            // From here the cut runs level to the first profile segment that drops below it. At
            // 95, with the profile falling from 97 at 40 to 93 at 50, it comes out at station 45.
            const float kElev = cut.back().second;
            const float lastCut = cut.back().first;
            int j = 2;
            while (j <= nr + 1 && R.xs[j] < lastCut) ++j;
            // A face standing at the last profile station has no profile
            // downstream of it: the cut runs out like one that never meets
            // the profile again.
            while (j <= nr + 1 && R.ys[j] >= kElev) ++j;
            if (j <= nr + 1) {
                const float x0 = R.xs[j - 1], y0 = R.ys[j - 1];
                const float x1 = R.xs[j], y1 = R.ys[j];
                if (std::fabs(y0 - y1) > 1e-6f) {
                    if (j - 1 == R.ndr[k]) {
                        // When that segment starts at station ndr[k], the cut ends up to 0.5
                        // before the crossing in height and then goes straight to the segment's
                        // lower end. With 97 falling to 93, kElev 95 and dd 0.5, t is 0.375.
                        const float dd = std::min(R.drtri[R.ndr[k]], 0.5f);
                        float t = (y0 - (kElev + dd)) / (y0 - y1);
                        t = std::min(std::max(t, 0.0f), 1.0f);
                        const float xa = x0 + t * (x1 - x0);
                        if (xa >= cut.back().first) cut.emplace_back(xa, kElev);
                        cut.emplace_back(x1, y1);
                    } else {
                        cut.emplace_back(x0 + (y0 - kElev) / (y0 - y1) * (x1 - x0), kElev);
                    }
                }
            } else {
                // Without a meeting point the cut can only run down to the floor, so one already
                // below the floor is an error.
                if (kElev < evvf - 0.001f) {
                    status[1] = 3;
                    return res;
                }
                cut.emplace_back(lastX, evvf);
            }
        }

        // Merge the cut into the running surface.
        const float c1 = cut.front().first;
        const float cn = cut.back().first;
        if (!std::any_of(run.begin(), run.end(), [&](const Pt& q) { return q.first >= c1; })) {
            status[1] = 3;
            return res;
        }
        // At each point of either line the lower of that point's own
        // elevation and the other line there. A point is never read back
        // from its own line: the face C1-C2 is meant to be 0.001 ft long, but
        // in single precision it is slightly shorter at large stations, and
        // the stretched interpolation of a short cut segment would lift the
        // foot C2 above the headcut's base. Each table of the merge is made
        // at the size it can reach and goes as soon as the next is built.
        struct Station {
            float x;
            float y;
            bool onCut;
        };
        std::vector<Station> stations;
        stations.reserve(run.size() + cut.size());
        for (const Pt& q : run)
            if (q.first >= c1 && q.first <= cn) stations.push_back({q.first, q.second, false});
        for (const Pt& q : cut) stations.push_back({q.first, q.second, true});
        std::stable_sort(stations.begin(), stations.end(),
                         [](const Station& a, const Station& b) { return a.x < b.x; });
        std::vector<Pt> merged;
        merged.reserve(run.size() + cut.size());
        for (const Pt& q : run)
            if (q.first < c1) merged.push_back(q);
        for (const Station& s : stations) {
            const float yr = s.onCut ? LineAt(run, s.x, false) : s.y;
            const float yc = s.onCut ? s.y : LineAt(cut, s.x, true);
            // Taking the lower line means a headcut can lower the running surface but not raise
            // it, so overlapping cuts combine.
            merged.emplace_back(s.x, std::min(yr, yc));
        }
        stations = std::vector<Station>();
        for (const Pt& q : run)
            if (q.first > cn) merged.push_back(q);
        std::stable_sort(merged.begin(), merged.end(),
                         [](const Pt& a, const Pt& b) { return a.first < b.first; });
        std::vector<Pt> dedup;
        dedup.reserve(merged.size());
        for (std::size_t i = 0; i < merged.size(); ++i) {
            // A point within 0.01 of the last kept one in both directions is dropped, except the
            // very last, which must hold the end of the surface.
            if (!dedup.empty() && i + 1 < merged.size() &&
                std::fabs(merged[i].first - dedup.back().first) <= 0.01f &&
                std::fabs(merged[i].second - dedup.back().second) <= 0.01f)
                continue;
            dedup.push_back(merged[i]);
        }
        merged = std::vector<Pt>();
        std::vector<Pt> kept;
        kept.reserve(dedup.size());
        for (std::size_t i = 0; i < dedup.size(); ++i) {
            if (i == 0 || i + 1 == dedup.size()) {
                kept.push_back(dedup[i]);
                continue;
            }
            const Pt& a = kept.back();
            const Pt& b = dedup[i + 1];
            const Pt& m = dedup[i];
            bool drop;
            // Between neighbours under 0.02 apart a slope says little, so a point goes if its
            // elevation lies between theirs: 97 between 100 and 95 is dropped, 90 stays. Elsewhere
            // it goes when within 0.01 of the straight line.
            if (b.first - a.first < 0.02f) {
                drop = m.second >= std::min(a.second, b.second) && m.second <= std::max(a.second, b.second);
            } else {
                const float yl = a.second + (m.first - a.first) / (b.first - a.first) * (b.second - a.second);
                drop = std::fabs(m.second - yl) <= 0.01f;
            }
            if (!drop) kept.push_back(m);
        }
        dedup = std::vector<Pt>();
        if (static_cast<int>(kept.size()) > capacity || static_cast<long>(kept.size()) > R.xfs.hi()) {
            status[1] = 4;
            return res;
        }
        run = std::move(kept);
    }

    // The final surface never lies below the valley floor.
    const long cap = std::min(R.xfs.hi(), R.yfs.hi());
    // The test in the loop is not reached when no headcut was merged; the unchanged profile is
    // checked here before it is stored.
    if (static_cast<long>(run.size()) > cap) {
        status[1] = 4;
        return res;
    }
    for (std::size_t i = 0; i < run.size(); ++i) {
        R.xfs[static_cast<long>(i) + 1] = run[i].first;
        R.yfs[static_cast<long>(i) + 1] = std::max(run[i].second, evvf);
    }
    // Clears what a longer surface of an earlier call may have left behind.
    for (long i = static_cast<long>(run.size()) + 1; i <= cap; ++i) {
        R.xfs[i] = 0.0f;
        R.yfs[i] = 0.0f;
    }
    st.var.nfs = static_cast<int>(run.size());

    std::vector<Pt> prof;
    prof.reserve(static_cast<std::size_t>(std::max(nr + 2 - std::max(p, 1), 0)));
    for (int i = std::max(p, 1); i <= nr + 1; ++i) prof.emplace_back(R.xs[i], R.ys[i]);
    // Both areas start at xp and use the same floor, so their difference is the eroded part: 400
    // against 300 gives 25 percent.
    res.profileArea = Trapezoids(prof, xp, evvf);
    std::vector<Pt> fin;
    fin.reserve(run.size());
    for (const Pt& q : run) fin.emplace_back(q.first, std::max(q.second, evvf));
    res.finalArea = Trapezoids(fin, xp, evvf);
    res.erodedArea = res.profileArea - res.finalArea;
    if (res.profileArea > 0.0f) {
        res.percentEroded = std::min(std::max(100.0f * res.erodedArea / res.profileArea, 0.0f), 100.0f);
    }

    const int u = res.upstream, h = res.highest;
    if (u > 0 && h > 0 && u != h) {
        const float dx = R.xnd[h] - R.xnd[u];
        // When the highest headcut lies at most 0.01 downstream of the upstream one, both past xp,
        // it takes over the upstream label.
        if (dx >= 0.0f && dx <= 0.01f && R.xnd[u] - xp > 1e-6f) res.upstream = h;
    }
    // Once the upstream headcut has reached xp, the label goes to the headcut at or before xp with
    // the smallest ith, the first one on a tie. The highest label follows if the two bases are
    // level.
    if (res.upstream > 0 && R.xnd[res.upstream] - xp <= 1e-6f) {
        int best = 0;
        for (int k = 1; k <= count; ++k) {
            if (R.xnd[k] - xp <= 1e-6f && (best == 0 || R.ith[k] < R.ith[best])) best = k;
        }
        if (best > 0) {
            res.upstream = best;
            if (res.highest > 0 && std::fabs(R.ybh[best] - R.ybh[res.highest]) <= 1e-6f) res.highest = best;
        }
    }
    return res;
}

}  // namespace spill
