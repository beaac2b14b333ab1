// Surface and material look-ups, layer averaging, the headcut integration
// on an analytic case, and the eroded-surface invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "laws.h"
#include "pass.h"
#include "surface.h"

using namespace spill;

namespace {

struct Pt {
    float x, y;
};

// A state with the profile, the adjusted layers and the record tables
// allocated for small cases.
void MakeState(SpillState& st, const std::vector<Pt>& profile, const std::vector<std::vector<Pt>>& layers,
           const std::vector<float>& kh, float evvf, int capacity = 50)
{
    auto& R = st.reach;
    auto& M = st.mat;
    const long n = 40;
    R.xs.alloc(n, 0.0f);
    R.ys.alloc(n, 0.0f);
    for (auto* v : {&R.ciri, &R.cfri, &R.drtri}) v->alloc(n, 0.0f);
    R.mcri.alloc(n, 0);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        R.xs[static_cast<long>(i) + 1] = profile[i].x;
        R.ys[static_cast<long>(i) + 1] = profile[i].y;
    }
    st.var.nsp = static_cast<int>(profile.size());
    st.var.evvf = evvf;
    st.var.nlayra = static_cast<int>(layers.size());
    long points = 0;
    for (const auto& l : layers) points += static_cast<long>(l.size());
    M.xg.clear(static_cast<long>(layers.size()), points);
    M.yg.clear(static_cast<long>(layers.size()), points);
    M.nlptsa.alloc(12, 0);
    for (auto* v : {&M.piw, &M.rdia, &M.pcl, &M.dens, &M.hei}) v->alloc(12, 0.0f);
    for (std::size_t m = 0; m < layers.size(); ++m) {
        const long mm = static_cast<long>(m) + 1;
        M.nlptsa[mm] = static_cast<int>(layers[m].size());
        M.xg.startRow();
        M.yg.startRow();
        for (const Pt& p : layers[m]) {
            M.xg.add(p.x);
            M.yg.add(p.y);
        }
        M.hei[mm] = kh[m];
        M.rdia[mm] = 0.05f;
        M.dens[mm] = 100.0f;
        M.pcl[mm] = 10.0f;
        M.piw[mm] = 10.0f;
    }
    st.ext.reachCapacity = capacity;
    st.ext.layerCapacity = 30;
    for (auto* v : {&R.xnd, &R.ynd, &R.xbg, &R.ybg, &R.xim, &R.ybh, &R.rds, &R.dedbi, &R.dedend, &R.dedcbi})
        v->alloc(capacity, 0.0f);
    for (auto* v : {&R.ndr, &R.itp1, &R.ihdc, &R.ith}) v->alloc(capacity, 0);
    for (auto* v : {&R.itbi, &R.itcbf, &R.itcbi}) v->alloc(capacity, 100000);
    R.irid.alloc(capacity, 2, 0);
    R.xfs.alloc(2 * capacity, 0.0f);
    R.yfs.alloc(2 * capacity, 0.0f);
    st.bar.bdepth = -1.0f;
}

}  // namespace

TEST(SpillSurface, YElevLookups)
{
    Vec1<float> X("x"), Y("y");
    X.alloc(6, 0.0f);
    Y.alloc(6, 0.0f);
    const float xs[] = {10.0f, 20.0f, 40.0f};
    const float ys[] = {5.0f, 7.0f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        X[i + 1] = xs[i];
        Y[i + 1] = ys[i];
    }
    EXPECT_EQ(YElev(20.0f, X, Y, 6), 7.0f);   // a table point exactly
    EXPECT_EQ(YElev(30.0f, X, Y, 6), 5.0f);   // interpolated
    EXPECT_EQ(YElev(0.0f, X, Y, 6), 3.0f);    // extrapolated from the first segment
    // Beyond the end of the table: its last elevation.
    EXPECT_EQ(YElev(99.0f, X, Y, 3), 3.0f);
    EXPECT_EQ(YElev(25.0f, X, Y, 2), 7.0f);
    // A station of 0 inside the table is an ordinary station.
    X[1] = -10.0f;
    X[2] = 0.0f;
    EXPECT_EQ(YElev(0.0f, X, Y, 3), 7.0f);
    EXPECT_EQ(YElev(20.0f, X, Y, 3), 5.0f);
}

TEST(SpillSurface, YMatrlInsideAndOutside)
{
    SpillState st;
    MakeState(st, {{0, 100}, {100, 100}}, {{{0, 95}, {50, 93}, {100, 91}}}, {5.0f}, 80.0f);
    EXPECT_FLOAT_EQ(YMatrl(st, 1, 25.0f), 94.0f);
    EXPECT_FLOAT_EQ(YMatrl(st, 1, 100.0f), 91.0f);
    // Outside the boundary: 1000 tau below the valley floor.
    EXPECT_FLOAT_EQ(YMatrl(st, 1, 200.0f), 80.0f - 1000.0f * 200.0f * 1e-6f);
    EXPECT_FLOAT_EQ(YMatrl(st, 2, 25.0f), 80.0f - 1000.0f * 25.0f * 1e-6f);  // no such layer
}

TEST(SpillSurface, GmFaceListsLayersFromTheSurfaceDown)
{
    SpillState st;
    MakeState(st, {{0, 96}, {100, 96}}, {{{0, 95}, {100, 95}}, {{0, 90}, {100, 90}}}, {5.0f, 1.0f}, 80.0f);
    FaceLayers f;
    PassStatus s{};
    GmFace(st, 50.0f, 30, f, s);
    ASSERT_EQ(f.count, 2);
    EXPECT_EQ(f.l[1], 1);
    EXPECT_EQ(f.l[2], 2);
    EXPECT_EQ(f.l[3], 3);  // the valley floor
    EXPECT_FLOAT_EQ(f.e[1], 96.0f);  // the top layer starts at the surface
    EXPECT_FLOAT_EQ(f.e[2], 90.0f);
    EXPECT_FLOAT_EQ(f.e[3], 80.0f);
    EXPECT_FLOAT_EQ(f.t[1], 6.0f);
    EXPECT_FLOAT_EQ(f.t[2], 10.0f);
    EXPECT_EQ(s[5], 1);  // surface 1 ft off the top layer
    // No layer at all: status word 5 + 100, one layer from the stale top.
    GmFace(st, 500.0f, 30, f, s);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(s[5], 101);
    EXPECT_EQ(f.l[1], 1);
    EXPECT_EQ(f.l[2], 3);
    EXPECT_FLOAT_EQ(f.t[1], 16.0f);
}

TEST(SpillSurface, PmFaceWeighting)
{
    SpillState st;
    MakeState(st, {{0, 100}, {100, 100}},
          {{{0, 100}, {100, 100}}, {{0, 98}, {100, 98}}, {{0, 95}, {100, 95}}}, {0.5f, 10.0f, 2.0f}, 90.0f);
    FaceLayers f;
    PassStatus s{};
    GmFace(st, 50.0f, 30, f, s);
    ASSERT_EQ(f.count, 3);  // thicknesses 2, 3, 5
    struct Case {
        float h;
        int index;
        double kh;
    } cases[] = {
        // weak top layer: min(H/3, 1) ft of it discounted
        {4.0f, 2, std::cbrt(50.0)},                   // (0.5^1 * 10^2)^(1/3)
        {20.0f, 3, std::pow(16000.0, 1.0 / 9.0)},     // all layers: (0.5 * 10^3 * 2^5)^(1/9)
        {1.5f, 1, 0.5},                               // within the first layer
        {0.0f, 1, 0.5},                               // negligible depth
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        PmResult r = PmFace(st, c.h, f, s);
        EXPECT_EQ(r.index, c.index);
        EXPECT_NEAR(r.kh, c.kh, 1e-4 * c.kh);
    }
    EXPECT_EQ(s[6], 1);  // the negligible depth
    // Weak layers all the way down: the mean stays their geometric mean
    // (a negative log sum is no reason for a zero erodibility index).
    for (long m = 1; m <= 3; ++m) st.mat.hei[m] = 0.5f;
    EXPECT_NEAR(PmFace(st, 20.0f, f, s).kh, 0.5f, 1e-5f);
    // A strong top layer counts whole.
    st.mat.hei[1] = 4.0f;
    st.mat.hei[2] = 10.0f;
    PmResult r = PmFace(st, 4.0f, f, s);
    EXPECT_NEAR(r.kh, std::exp((2.0 * std::log(4.0) + 2.0 * std::log(10.0)) / 4.0), 1e-4);
}

TEST(SpillSurface, DcmckCutsLayersAtTheirOwnRatesAndStopsAtTheFloor)
{
    FaceLayers f;
    f.size(2);
    f.count = 2;
    f.l = {0, 1, 2, 3, 0};
    f.e = {0, 100, 99, 90, 0};
    f.t = {0, 1, 9, 0, 0};
    const std::vector<float> tauc = {0, 1.0f, 3.0f, 1e30f};
    const std::vector<float> kd = {0, 0.5f, 0.1f, 0.0f};
    // At or below the critical stress of the base layer: nothing.
    EXPECT_EQ(Dcmck(1.0f, tauc, kd, 1.0f, 100.0f, f, 90.0f), 0.0f);
    // Within the first layer: kd (tau - tauc) dt.
    EXPECT_FLOAT_EQ(Dcmck(2.0f, tauc, kd, 1.0f, 100.0f, f, 90.0f), 0.5f);
    // Through the first layer (1 ft in 0.5 h), then 0.1*(5-3)*0.5 in the second.
    EXPECT_FLOAT_EQ(Dcmck(5.0f, tauc, kd, 1.0f, 100.0f, f, 90.0f), 1.0f + 0.1f);
    // Enough to cut through every layer: never below the valley floor.
    EXPECT_FLOAT_EQ(Dcmck(500.0f, tauc, kd, 1.0f, 100.0f, f, 90.0f), 10.0f);
}

TEST(SpillSurface, DCritRectangularAndDegenerate)
{
    bool ok = false;
    const float q = 200.0f, b = 10.0f;
    const float y = DCrit(q, b, 0.0f, 1.0f, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(static_cast<double>(y), std::cbrt(static_cast<double>((q / b) * (q / b)) / 32.2), 1e-4);
    const float yt = DCrit(500.0f, 20.0f, 3.0f, 1.0f, ok);
    EXPECT_TRUE(ok);
    const double yd = static_cast<double>(yt);
    const double a = yd * (20.0 + 3.0 * yd), t = 20.0 + 6.0 * yd;
    EXPECT_NEAR(std::sqrt(32.2 * a * a * a / t), 500.0, 0.5);
    // No flow section: reported, not a hang or a division by zero.
    DCrit(100.0f, 0.0f, 0.0f, 1.0f, ok);
    EXPECT_FALSE(ok);
}

// A level crest 100 ft long ending in a 10 ft drop to the valley floor, one
// material, no barrier, constant discharge: the headcut stands on the valley
// floor from the start, never deepens, and advances the same distance every
// step until it breaches the crest.
TEST(SpillSurface, AnalyticHeadcutAdvanceAndBreach)
{
    SpillState st;
    MakeState(st, {{0, 100}, {100, 100}, {100, 90}}, {{{0, 100}, {100, 100}, {100.5f, 90}}}, {5.0f}, 90.0f);
    const int nh = 400;
    const float dt = 0.1f, q = 100.0f;
    st.hydro.qu.alloc(0, nh + 3, 0.0f);
    st.hydro.qu[0] = dt;
    for (int i = 1; i <= nh; ++i) st.hydro.qu[i] = q;
    st.reach.ciri[1] = st.reach.ciri[2] = 5.0f;
    st.reach.drtri[1] = st.reach.drtri[2] = 1.0f;

    PassWork w;
    w.nh = nh;
    w.nr = 2;
    w.c = 2;
    w.p = 1;
    w.xp = 0.0f;
    w.S.alloc(0, 6, 0.0f);
    w.S[2] = 10.0f / 0.001f;
    w.mc.alloc(0, 6, 2);
    w.link.alloc(0, 6, 0);
    w.noteValues.alloc(6, 0.0f);
    Cinteg(st, w);
    ASSERT_EQ(w.status[1], 0);
    ASSERT_GE(w.count, 1);

    OrlecLaw brix;
    const float adv = HdCA(q, 10.0f, 5.0f, dt, brix);
    ASSERT_GT(adv, 0.0f);
    // Closed form: n steps of adv; the breach at the first n with n adv >= 100.
    const int n = static_cast<int>(std::ceil(100.0 / static_cast<double>(adv)));
    EXPECT_EQ(st.reach.ith[1], n);
    EXPECT_EQ(st.reach.xnd[1], 0.0f);
    EXPECT_FLOAT_EQ(st.bar.hadbig, adv);
    EXPECT_EQ(st.bar.dldbig, 0.0f);
    EXPECT_EQ(w.chosen.upstream, 1);

    // The same case cut short after m steps: the face stands m advances
    // upstream of the drop.
    const int m = n / 2;
    SpillState st2;
    MakeState(st2, {{0, 100}, {100, 100}, {100, 90}}, {{{0, 100}, {100, 100}, {100.5f, 90}}}, {5.0f}, 90.0f);
    st2.hydro.qu.alloc(0, m + 3, 0.0f);
    st2.hydro.qu[0] = dt;
    for (int i = 1; i <= m; ++i) st2.hydro.qu[i] = q;
    st2.reach.ciri = st.reach.ciri;
    st2.reach.drtri = st.reach.drtri;
    PassWork w2;
    w2.nh = m;
    w2.nr = 2;
    w2.c = 2;
    w2.p = 1;
    w2.S = w.S;
    w2.mc = w.mc;
    w2.link.alloc(0, 6, 0);
    w2.noteValues.alloc(6, 0.0f);
    Cinteg(st2, w2);
    ASSERT_EQ(w2.status[1], 0);
    EXPECT_NEAR(static_cast<double>(st2.reach.xnd[1]), 100.0 - m * static_cast<double>(adv), 1e-3);
    EXPECT_FLOAT_EQ(st2.reach.dedend[1], 10.0f);

    // Eroded surface invariants.
    const int nfs = st2.var.nfs;
    ASSERT_GE(nfs, 2);
    for (int i = 1; i <= nfs; ++i) {
        const float x = st2.reach.xfs[i], y = st2.reach.yfs[i];
        EXPECT_GE(y, 90.0f) << i;
        EXPECT_LE(y, YElev(x, st2.reach.xs, st2.reach.ys, 3) + 1e-4f) << i;
    }
    const ESurfResult& e = w2.chosen;
    EXPECT_FLOAT_EQ(e.erodedArea, e.profileArea - e.finalArea);
    EXPECT_NEAR(e.profileArea, 1000.0f, 1e-2);
    EXPECT_NEAR(static_cast<double>(e.erodedArea), 10.0 * (m * static_cast<double>(adv)), 0.5);
    EXPECT_GE(e.percentEroded, 0.0f);
    EXPECT_LE(e.percentEroded, 100.0f);
}

// A 10-ft headcut down to the valley floor, alone on a level crest that
// ends in a drop to the floor, at small and large stations: the final
// surface's foot is the headcut's base exactly as the engine stores it (in
// single precision the face is slightly shorter than 0.001 ft at large
// stations, which must not lift the foot), the face keeps its two points,
// and the areas are the trapezoid sums of the surfaces.
TEST(SpillSurface, FinalSurfaceFootOfAHeadcutOnTheValleyFloor)
{
    const float starts[] = {60.0f, 660.0f, 4960.0f, 0.0f};
    for (const float x0 : starts) {
        SCOPED_TRACE(x0);
        const float xh = x0 + 40.0f, x1 = x0 + 70.0f, x2 = x0 + 71.0f;
        SpillState st;
        MakeState(st, {{x0, 100}, {x1, 100}, {x2, 90}}, {{{x0, 100}, {x1, 100}, {x2, 90}}}, {5.0f}, 90.0f);
        auto& R = st.reach;
        R.ihdc[1] = st.var.nlayra + 1;  // resting on the valley floor
        R.xnd[1] = xh;
        R.ynd[1] = 100.0f;
        R.ybh[1] = 90.0f;
        R.ndr[1] = 1;
        PassStatus status{};
        const ESurfResult e = ESurf(st, 2, 1, x0, 1, status);
        ASSERT_EQ(status[1], 0);
        EXPECT_EQ(e.upstream, 1);
        EXPECT_EQ(e.highest, 1);

        // The face: its top and its foot, the foot at the base itself.
        const float xFoot = xh + 0.001f;
        std::vector<std::pair<float, float>> surface;
        for (int i = 1; i <= st.var.nfs; ++i) surface.emplace_back(R.xfs[i], R.yfs[i]);
        ASSERT_GE(surface.size(), 4u);
        EXPECT_EQ(surface[0], std::make_pair(x0, 100.0f));
        EXPECT_EQ(surface[1], std::make_pair(xh, 100.0f));
        EXPECT_EQ(surface[2], std::make_pair(xFoot, R.ybh[1]));
        for (std::size_t i = 3; i < surface.size(); ++i) {
            EXPECT_EQ(surface[i].second, 90.0f) << i;
            EXPECT_GE(surface[i].first, xFoot) << i;
            EXPECT_LE(surface[i].first, x2) << i;
        }
        EXPECT_EQ(surface.back().first, x2);

        // By hand, in double from the stations as stored: the profile's crest
        // and drop, the surface's crest up to the face and the face's
        // triangle (the floor itself adds nothing).
        auto d = [](float v) { return static_cast<double>(v); };
        const double profile = 10.0 * (d(x1) - d(x0)) + 5.0 * (d(x2) - d(x1));
        const double final = 10.0 * (d(xh) - d(x0)) + 5.0 * (d(xFoot) - d(xh));
        EXPECT_NEAR(e.profileArea, profile, 2e-3);
        EXPECT_NEAR(e.finalArea, final, 2e-3);
        EXPECT_NEAR(e.erodedArea, profile - final, 4e-3);
        EXPECT_NEAR(e.percentEroded, 100.0 * (profile - final) / profile, 1e-3);
    }
}

// A pass starts with no barrier arrivals: records left by the previous
// bottom width (a narrower channel whose headcut got there) must not show up
// in a pass whose headcut never reaches a barrier.
TEST(SpillSurface, ArrivalRecordsLeftByAnEarlierPassAreCleared)
{
    SpillState st;
    MakeState(st, {{0, 100}, {100, 100}, {100, 90}}, {{{0, 100}, {100, 100}, {100.5f, 90}}}, {5.0f}, 90.0f);
    auto& R = st.reach;
    for (long k = R.itcbi.lo(); k <= R.itcbi.hi(); ++k) {
        R.itcbi[k] = 3;
        R.itcbf[k] = 4;
        R.itbi[k] = 5;
        R.dedcbi[k] = 7.0f;
        R.dedbi[k] = 8.0f;
    }
    const int nh = 5;
    st.hydro.qu.alloc(0, nh + 3, 0.0f);
    st.hydro.qu[0] = 0.1f;
    for (int i = 1; i <= nh; ++i) st.hydro.qu[i] = 100.0f;
    R.ciri[1] = R.ciri[2] = 5.0f;
    R.drtri[1] = R.drtri[2] = 1.0f;
    PassWork w;
    w.nh = nh;
    w.nr = 2;
    w.c = 2;
    w.p = 1;
    w.S.alloc(0, 6, 0.0f);
    w.S[2] = 10.0f / 0.001f;
    w.mc.alloc(0, 6, 2);
    w.link.alloc(0, 6, 0);
    w.noteValues.alloc(6, 0.0f);
    ASSERT_FALSE(st.bar.barrier);
    Cinteg(st, w);
    ASSERT_EQ(w.status[1], 0);
    for (long k = R.itcbi.lo(); k <= R.itcbi.hi(); ++k) {
        EXPECT_EQ(R.itcbi[k], 100000) << k;
        EXPECT_EQ(R.itcbf[k], 100000) << k;
        EXPECT_EQ(R.itbi[k], 100000) << k;
        EXPECT_EQ(R.dedcbi[k], 0.0f) << k;
        EXPECT_EQ(R.dedbi[k], 0.0f) << k;
    }
}

TEST(SpillSurface, QUnitCriticalFlowAndSmallDischarges)
{
    SpillState st;
    st.hydro.qt.alloc(0, 6, 0.0f);
    st.hydro.qu.alloc(0, 6, 0.0f);
    st.hydro.qt[0] = 0.25f;
    st.hydro.qt[1] = 0.5f;    // 0.5 / (50 + 3) <= 0.01: used directly
    st.hydro.qt[2] = 800.0f;
    ASSERT_TRUE(QUnit(st, 2, 50.0f, 3.0f));
    EXPECT_EQ(st.hydro.qu[0], 0.25f);
    EXPECT_FLOAT_EQ(st.hydro.qu[1], 0.5f / 53.0f);
    bool ok = false;
    const float yc = DCrit(800.0f, 50.0f, 3.0f, 1.0f, ok);
    EXPECT_FLOAT_EQ(st.hydro.qu[2], std::sqrt(32.2f * yc * yc * yc));
    // A rectangular channel: the unit discharge is Q/b.
    ASSERT_TRUE(QUnit(st, 2, 50.0f, 0.0f));
    EXPECT_NEAR(st.hydro.qu[2], 16.0f, 0.01f);
    EXPECT_FALSE(QUnit(st, 2, 0.0f, 0.0f));
}
