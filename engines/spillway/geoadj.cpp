// Geologic profile adjustment: topsoil, general fill and each material cut
// to the constructed surface and the valley floor, split into layers.
#include "geoadj.h"

#include <cmath>
#include <vector>

#include "geometry.h"

namespace spill {

namespace {

constexpr float kTiny = 0.000001f;

struct Line {
    std::vector<float> x, y;  // 0-based
    int material = 0;
    int n() const { return static_cast<int>(x.size()); }
    void add(float px, float py) {
        x.push_back(px);
        y.push_back(py);
    }
};

// Elevation of a line at x (the rule of the look-ups of the adjustment):
// def outside the line; otherwise the first segment whose end station is
// not below x, or the last segment.
float lineAt(const Line& l, float x, float def) {
    const int n = l.n();
    if (n < 1) return def;
    if (x < l.x[0] - kTiny || x > l.x[static_cast<std::size_t>(n - 1)] + kTiny) return def;
    if (n == 1) return l.y[0];
    int j = n - 1;  // 0-based index of the segment end
    for (int k = 1; k <= n - 2; ++k)
        if (l.x[static_cast<std::size_t>(k)] >= x) {
            j = k;
            break;
        }
    const float x1 = l.x[static_cast<std::size_t>(j - 1)], x2 = l.x[static_cast<std::size_t>(j)];
    const float y1 = l.y[static_cast<std::size_t>(j - 1)], y2 = l.y[static_cast<std::size_t>(j)];
    if (j == n - 1 && x2 - x1 < kTiny) return y2;
    if (x2 == x1) return y2;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

// Cuts a line at the valley floor.
Line vfTrun(const Line& in, float vf) {
    Line out;
    out.material = in.material;
    const int n = in.n();
    if (n < 1) return out;
    auto cls = [&](float y) { return y <= vf - kTiny ? -1 : (y >= vf + kTiny ? 1 : 0); };
    auto crossing = [&](int a, int b) {
        const float xa = in.x[static_cast<std::size_t>(a)], ya = in.y[static_cast<std::size_t>(a)];
        const float xb = in.x[static_cast<std::size_t>(b)], yb = in.y[static_cast<std::size_t>(b)];
        float xi = 0.0f, yi = 0.0f;
        int f = 0;
        XYInts(xa, ya, xb, yb, xa, vf, xb, vf, xi, yi, f);
        if (f != 0) xi = (xa + xb) / 2.0f;
        if (!out.x.empty() && xi < out.x.back() + 0.0001f) xi = out.x.back() + 0.0001f;
        if (xi > xb - 0.0001f) xi = xb - 0.0001f;
        out.add(xi, vf);
    };
    out.add(in.x[0], cls(in.y[0]) == 1 ? in.y[0] : vf);
    for (int i = 1; i < n; ++i) {
        const int c = cls(in.y[static_cast<std::size_t>(i)]);
        const int p = cls(in.y[static_cast<std::size_t>(i - 1)]);
        if (c == -1) {
            if (p == 1) crossing(i - 1, i);
            else if (i == n - 1) out.add(in.x[static_cast<std::size_t>(i)], vf);
        } else if (c == 1) {
            if (p == -1 || p == 0) crossing(i - 1, i);
            out.add(in.x[static_cast<std::size_t>(i)], in.y[static_cast<std::size_t>(i)]);
        } else {
            out.add(in.x[static_cast<std::size_t>(i)], vf);
        }
    }
    return out;
}

// New top of a material under the fill line c2, over their overlap.
Line materialTop(const Line& mat, const Line& c2, PassStatus& status) {
    Line out;
    out.material = mat.material;
    const int nm = mat.n(), nc = c2.n();
    if (nm < 1 || nc < 1) return out;
    const float xs = std::fmax(mat.x[0], c2.x[0]);
    const float xe = std::fmin(mat.x.back(), c2.x.back());
    const float mdef = 0.0f;
    float m0 = mat.x[0] >= xs ? mat.y[0] : lineAt(mat, xs, mdef);
    float f0 = lineAt(c2, xs, mdef);
    int state = 0;
    if (f0 >= m0 + 0.0001f) {
        state = 1;
        out.add(xs, m0);
    } else {
        state = m0 >= f0 + 0.0001f ? -1 : 0;
        out.add(xs, f0);
    }
    float xprev = xs, mprev = m0, fprev = f0;
    std::size_t im = 0, ic = 0;
    for (;;) {
        while (im < mat.x.size() && !(mat.x[im] > xprev + kTiny)) ++im;
        while (ic < c2.x.size() && !(c2.x[ic] > xprev + kTiny)) ++ic;
        const bool hm = im < mat.x.size() && mat.x[im] <= xe + kTiny;
        const bool hc = ic < c2.x.size() && c2.x[ic] <= xe + kTiny;
        if (!hm && !hc) break;
        bool ownM = false, ownC = false;
        float xv = 0.0f;
        if (hm && hc && std::fabs(mat.x[im] - c2.x[ic]) <= kTiny) {
            ownM = ownC = true;
            xv = mat.x[im];
        } else if (hm && (!hc || mat.x[im] < c2.x[ic])) {
            ownM = true;
            xv = mat.x[im];
        } else {
            ownC = true;
            xv = c2.x[ic];
        }
        const float m = ownM ? mat.y[im] : lineAt(mat, xv, mdef);
        const float f = ownC ? c2.y[ic] : lineAt(c2, xv, mdef);
        const bool lastC = ownC && ic + 1 == c2.x.size();
        const bool lastM = ownM && im + 1 == mat.x.size();
        auto cross = [&](int code) {
            float xi = 0.0f, yi = 0.0f;
            int flag = 0;
            XYInts(xprev, mprev, xv, m, xprev, fprev, xv, f, xi, yi, flag);
            if (flag != 0) status[2] = code;
            else out.add(xi, yi);
        };
        if (f >= m + 0.0001f) {
            if (state == -1) cross(1);
            if (ownM || lastC) out.add(xv, m);
            state = 1;
        } else if (m >= f + 0.0001f) {
            if (state == 1) cross(2);
            if (ownC || lastM) out.add(xv, f);
            state = -1;
        } else {
            out.add(xv, f);
            state = 0;
        }
        xprev = xv;
        mprev = m;
        fprev = f;
        if (ownM) ++im;
        if (ownC) ++ic;
    }
    return out;
}

}  // namespace

float YLine(const float* x, const float* y, int n, float x0, float def) {
    Line l;
    for (int i = 1; i <= n; ++i) l.add(x[i], y[i]);
    return lineAt(l, x0, def);
}

void GeoAdj(SpillState& st, int nmat, int nr, float depth, int ibeg, int iend, float vf, int& nlayra,
            PassStatus& status, int nfill) {
    A_Material_Mod& m = st.mat;
    const A_Reach_Mod& r = st.reach;
    const int ns = nr + 1;
    auto np = [&](int k) { return m.nlpnti.has(k) ? m.nlpnti(k) : 0; };
    float xmin = r.xs(1), xmax = r.xs(ns);
    for (int k = 1; k <= nmat; ++k)
        if (np(k) >= 1) {
            xmin = std::fmin(xmin, m.xgi(1, k));
            xmax = std::fmax(xmax, m.xgi(np(k), k));
        }
    std::vector<Line> cols;
    Line surf;
    surf.material = nfill + 1;
    for (int p = 1; p <= ns; ++p) surf.add(r.xs(p), r.ys(p));
    cols.push_back(vfTrun(surf, vf));
    // Elevations on the surface come from the surface line itself; a
    // station of 0 is an ordinary station here (crest stations are often 0).
    Line fill;
    fill.material = nfill + 2;
    if (ibeg == iend) {
        fill.x = surf.x;
        fill.y = surf.y;
    } else {
        for (int p = 1; p <= ns; ++p) {
            if (p < ibeg || p > iend) {
                fill.add(r.xs(p), r.ys(p));
            } else if (p == ibeg) {
                fill.add(r.xs(p), r.ys(p));
                if (depth > kTiny) {
                    const float x = r.xs(p) + 0.01f;
                    fill.add(x, lineAt(surf, x, r.ys(1)) - depth);
                }
            } else if (p < iend) {
                fill.add(r.xs(p), r.ys(p) - depth);
            } else {
                if (iend > 1 && depth > kTiny) {
                    const float x = r.xs(p) - 0.01f;
                    fill.add(x, lineAt(surf, x, r.ys(1)) - depth);
                }
                fill.add(r.xs(p), r.ys(p));
            }
        }
    }
    cols.push_back(vfTrun(fill, vf));
    const Line c2 = cols[1];
    for (int pos = 1; pos <= nmat; ++pos) {
        const int k = m.iogm(pos);
        if (np(k) < 1 || c2.n() < 1) continue;
        Line mat;
        mat.material = k;
        for (int j = 1; j <= np(k); ++j) mat.add(m.xgi(j, k), m.ygi(j, k));
        if (mat.x.back() < c2.x.front() || mat.x.front() > c2.x.back()) continue;
        cols.push_back(vfTrun(materialTop(mat, c2, status), vf));
    }
    Line floorLine;
    floorLine.add(xmin - 1.0f, vf);
    floorLine.add(xmax + 1.0f, vf);
    cols.push_back(floorLine);
    const int ncol = static_cast<int>(cols.size());

    // Layers: the stretches of each line that stand above the lines below.
    std::vector<Line> layers;
    auto lowerAt = [&](int J, float x) {
        for (int K = J + 1; K < ncol; ++K) {
            const Line& l = cols[static_cast<std::size_t>(K)];
            if (l.n() >= 1 && x >= l.x.front() - kTiny && x <= l.x.back() + kTiny) return lineAt(l, x, vf);
        }
        return vf;
    };
    auto firstLowerColumn = [&](int J, float x) {
        for (int K = J + 1; K < ncol; ++K) {
            const Line& l = cols[static_cast<std::size_t>(K)];
            if (l.n() >= 1 && x >= l.x.front() - kTiny && x <= l.x.back() + kTiny) return K;
        }
        return ncol;
    };
    for (int J = 0; J < ncol - 1; ++J) {
        const Line& c = cols[static_cast<std::size_t>(J)];
        bool open = false, havePinch = false;
        float px = 0.0f, py = 0.0f;
        Line cur;
        auto close = [&]() {
            if (open) layers.push_back(cur);
            open = false;
        };
        auto pinch = [&](float x, float y) {
            px = x;
            py = y;
            havePinch = true;
            if (open) {
                cur.add(x, y);
                close();
            }
        };
        auto openLayer = [&]() {
            cur = Line();
            cur.material = c.material;
            if (havePinch) cur.add(px, py);
            open = true;
        };
        for (int p = 0; p < c.n(); ++p) {
            const float x = c.x[static_cast<std::size_t>(p)], y = c.y[static_cast<std::size_t>(p)];
            if (y > lowerAt(J, x) + 0.001f) {
                if (!open) openLayer();
                cur.add(x, y);
            } else {
                pinch(x, y);
            }
            if (p + 1 >= c.n()) break;
            // Vertices of the lines below between this point and the next.
            const float xnext = c.x[static_cast<std::size_t>(p + 1)];
            float at = x;
            for (int guard = 0; guard < 100000; ++guard) {
                float best = xnext;
                float bestY = 0.0f;
                bool found = false;
                for (int K = J + 1; K < ncol; ++K) {
                    const Line& l = cols[static_cast<std::size_t>(K)];
                    for (int q = 0; q < l.n(); ++q) {
                        const float xv = l.x[static_cast<std::size_t>(q)];
                        if (!(xv > at + kTiny)) continue;
                        if (xv < xnext - kTiny && firstLowerColumn(J, xv) == K && xv < best) {
                            best = xv;
                            bestY = l.y[static_cast<std::size_t>(q)];
                            found = true;
                        }
                        break;
                    }
                }
                if (!found) break;
                const float yc = lineAt(c, best, vf);
                if (yc <= bestY + 0.001f) {
                    pinch(best, yc);
                } else if (!open) {
                    openLayer();
                }
                at = best;
            }
        }
        close();
    }

    // Room for the layers: the tables grow when the job's extents fall short.
    const int nl = static_cast<int>(layers.size());
    int maxp = 0;
    for (const Line& l : layers) maxp = std::max(maxp, l.n());
    if (nl > m.xg.n2() || maxp > m.xg.n1()) {
        const long n1 = std::max<long>(maxp, m.xg.n1()), n2 = std::max<long>(nl, m.xg.n2());
        m.xg.alloc(n1, n2);
        m.yg.alloc(n1, n2);
    }
    if (nl > m.idlrpt.hi()) m.idlrpt.alloc(nl);
    if (nl > m.nlptsa.hi()) {
        m.nlptsa.alloc(nl + 2);
        for (auto* a : {&m.piw, &m.rdia, &m.pcl, &m.dens, &m.hei}) a->alloc(nl + 2);
    }
    for (int i = 1; i <= nl; ++i) {
        const Line& l = layers[static_cast<std::size_t>(i - 1)];
        m.nlptsa(i) = l.n();
        for (int j = 1; j <= l.n(); ++j) {
            m.xg(j, i) = l.x[static_cast<std::size_t>(j - 1)];
            m.yg(j, i) = l.y[static_cast<std::size_t>(j - 1)];
        }
        const int id = l.material;
        m.idlrpt(i) = id;
        m.piw(i) = m.piwi(id);
        m.rdia(i) = m.rdiai(id);
        m.pcl(i) = m.pcii(id);
        m.dens(i) = m.densi(id);
        m.hei(i) = m.heii(id);
    }
    nlayra = nl;
}

}  // namespace spill
