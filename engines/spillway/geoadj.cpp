// Geologic profile adjustment: topsoil, general fill and each material cut
// to the constructed surface and the valley floor, split into layers.
#include "geoadj.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry.h"
#include "pass.h"

namespace spill {

namespace {

constexpr float kTiny = 0.000001f;

// The bytes the layer work of a pass may take (LayerRoomBytes). The lines of
// the adjustment are charged as they are allocated, the layers and what the
// pass keeps for them before they are: a job whose layers would pass the
// room stops, as one whose tables are too small for it does, before the
// memory is taken.
class LayerRoom {
public:
    explicit LayerRoom(double room) : room_(room) {}
    void charge(double bytes) {
        if (used_ + bytes > room_) throw SpillBoundsError("layer storage", points(used_ + bytes), 1, points(room_));
        used_ += bytes;
    }
    void refund(double bytes) { used_ -= bytes; }

private:
    // The room told in points of two coordinates.
    static long points(double bytes) { return static_cast<long>(std::ceil(bytes / 8.0)); }
    double room_;
    double used_ = 0.0;
};

// The room of the adjustment under way; none outside it.
thread_local LayerRoom* gRoom = nullptr;

// While it lives, the lines of the adjustment are charged to `room`.
class RoomScope {
public:
    explicit RoomScope(LayerRoom& room) { gRoom = &room; }
    ~RoomScope() { gRoom = nullptr; }
    RoomScope(const RoomScope&) = delete;
    RoomScope& operator=(const RoomScope&) = delete;
};

// Allocator of the adjustment's lines: each block, with the allocator's own
// words beside it, is charged to the room.
template <class T>
struct Charged {
    using value_type = T;
    Charged() = default;
    template <class U>
    Charged(const Charged<U>&) {}
    static double cost(std::size_t n) { return static_cast<double>(n * sizeof(T)) + 16.0; }
    T* allocate(std::size_t n) {
        if (gRoom) gRoom->charge(cost(n));
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (gRoom) gRoom->refund(cost(n));
        std::allocator<T>{}.deallocate(p, n);
    }
    template <class U>
    bool operator==(const Charged<U>&) const {
        return true;
    }
};

struct Line {
    std::vector<float, Charged<float>> x, y;  // 0-based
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

// Splits the lines into layers, top line first: the stretches of each line
// that stand above the lines below it, each told to `sink` as open
// (material), its points (add) and close.
template <class Sink>
void SplitLayers(const std::vector<Line, Charged<Line>>& cols, float vf, Sink& sink) {
    const int ncol = static_cast<int>(cols.size());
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
        auto close = [&]() {
            if (open) sink.close();
            open = false;
        };
        auto pinch = [&](float x, float y) {
            px = x;
            py = y;
            havePinch = true;
            if (open) {
                sink.add(x, y);
                close();
            }
        };
        auto openLayer = [&]() {
            sink.open(c.material);
            if (havePinch) sink.add(px, py);
            open = true;
        };
        for (int p = 0; p < c.n(); ++p) {
            const float x = c.x[static_cast<std::size_t>(p)], y = c.y[static_cast<std::size_t>(p)];
            if (y > lowerAt(J, x) + 0.001f) {
                if (!open) openLayer();
                sink.add(x, y);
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
}

// How many layers and points the split gives, and the longest layer.
struct LayerCount {
    long layers = 0, points = 0, longest = 0;
    long current = 0;
    void open(int) {
        ++layers;
        current = 0;
    }
    void add(float, float) {
        ++points;
        longest = std::max(longest, ++current);
    }
    void close() {}
};

// Stores the layers of the split: their points in xg/yg, their point
// counts, materials and material properties.
struct LayerStore {
    A_Material_Mod& m;
    long i = 0;
    int material = 0;
    void open(int id) {
        ++i;
        material = id;
        m.xg.startRow();
        m.yg.startRow();
    }
    void add(float x, float y) {
        m.xg.add(x);
        m.yg.add(y);
    }
    void close() {
        m.nlptsa(i) = static_cast<int>(m.xg.length(i));
        m.idlrpt(i) = material;
        m.piw(i) = m.piwi(material);
        m.rdia(i) = m.rdiai(material);
        m.pcl(i) = m.pcii(material);
        m.dens(i) = m.densi(material);
        m.hei(i) = m.heii(material);
    }
};

}  // namespace

double PerLayerTableBytes(long entries) {
    // idlrpt, nlptsa, piw, rdia, pcl, dens and hei.
    return 28.0 * static_cast<double>(std::max(entries, 0L));
}

double LayerRoomBytes(double M, double P, double R, double L, double Q) {
    // What the layer table of a rectangle of R + P points by L layers took,
    // and eight points a line (each material, the surface, the fill and the
    // floor) for every point a material and the profile may hold: a line
    // cut to the fill and the valley floor gains points where they cross.
    return 8.0 * (R + P) * L + 64.0 * (M + 3.0) * (P + Q);
}

double LayerRoomBytes(const Extents& e) {
    return LayerRoomBytes(e.materialCount, e.pointCapacity, e.profileCapacity, e.layerCapacity,
                          static_cast<double>(e.profileRoom()));
}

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
    LayerRoom room(LayerRoomBytes(st.ext));
    RoomScope scope(room);
    // The layers of the last pass go first: nothing reads them again. What
    // earlier passes grew the per-layer tables to stays (their entries past
    // the layers of a pass keep their values) and is in the room.
    m.xg.release();
    m.yg.release();
    const long fixedLayerRoom = st.ext.profileCapacity + st.ext.pointCapacity + 2;
    room.charge(PerLayerTableBytes(std::max(0L, m.nlptsa.hi() - fixedLayerRoom)));
    std::vector<Line, Charged<Line>> cols;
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

    // Layers: the stretches of each line that stand above the lines below,
    // counted first, then stored in room made for exactly that many.
    LayerCount count;
    SplitLayers(cols, vf, count);
    const long nl = count.layers;
    const bool grow = nl > m.nlptsa.hi();
    room.charge(2.0 * Rows<float>::bytesFor(static_cast<double>(nl), static_cast<double>(count.points)) +
                (grow ? PerLayerTableBytes(nl + 2) : 0.0) + LayerWorkBytes(nl, count.longest));
    if (nl > m.idlrpt.hi()) {
        m.idlrpt.release();
        m.idlrpt.alloc(nl);
    }
    if (grow) {
        for (auto* a : {&m.piw, &m.rdia, &m.pcl, &m.dens, &m.hei}) a->release();
        m.nlptsa.release();
        m.nlptsa.alloc(nl + 2);
        for (auto* a : {&m.piw, &m.rdia, &m.pcl, &m.dens, &m.hei}) a->alloc(nl + 2);
    }
    m.xg.clear(nl, count.points);
    m.yg.clear(nl, count.points);
    LayerStore store{m};
    SplitLayers(cols, vf, store);
    nlayra = static_cast<int>(nl);
}

}  // namespace spill
