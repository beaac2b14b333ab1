#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine.h"
#include "geoadj.h"

using namespace spill;

namespace {

using Pts = std::vector<std::pair<float, float>>;

// Materials (top first) under a constructed surface.
struct Geo {
    SpillState st;
    PassStatus status{};
    Geo(const std::vector<Pts>& mats, const Pts& surface) {
        st.ext.materialCount = static_cast<int>(mats.size());
        st.ext.pointCapacity = 12;
        st.ext.layerCapacity = 34;
        st.ext.profileCapacity = 40;
        st.ext.surfaceRowCount = 4;
        st.ext.reachCapacity = 100;
        AllocateTables(st);
        const int M = st.ext.materialCount;
        for (int k = 1; k <= M; ++k) {
            const Pts& p = mats[static_cast<std::size_t>(k - 1)];
            st.mat.nlpnti(k) = static_cast<int>(p.size());
            for (std::size_t j = 0; j < p.size(); ++j) {
                st.mat.xgi(static_cast<long>(j) + 1, k) = p[j].first;
                st.mat.ygi(static_cast<long>(j) + 1, k) = p[j].second;
            }
            st.mat.iogm(k) = k;
            st.mat.densi(k) = 100.0f + static_cast<float>(k);
        }
        st.mat.densi(M + 1) = 90.0f;
        st.mat.densi(M + 2) = 95.0f;
        st.var.nlayer = M;
        for (std::size_t j = 0; j < surface.size(); ++j) {
            st.reach.xs(static_cast<long>(j) + 1) = surface[j].first;
            st.reach.ys(static_cast<long>(j) + 1) = surface[j].second;
        }
        st.var.nsp = static_cast<int>(surface.size());
    }
    void run(float depth, int ib, int ie, float vf) {
        vf_ = vf;
        GeoAdj(st, st.var.nlayer, st.var.nsp - 1, depth, ib, ie, vf, st.var.nlayra, status, st.ext.materialCount);
    }
    std::vector<int> layersOf(int id) const {
        std::vector<int> r;
        for (int i = 1; i <= st.var.nlayra; ++i)
            if (st.mat.idlrpt(i) == id) r.push_back(i);
        return r;
    }
    // Top elevation of layer i at x (-1e9 outside it).
    float top(int i, float x) const {
        const int n = st.mat.nlptsa(i);
        std::vector<float> xs(static_cast<std::size_t>(n) + 1), ys(static_cast<std::size_t>(n) + 1);
        for (int j = 1; j <= n; ++j) {
            xs[static_cast<std::size_t>(j)] = st.mat.xg(j, i);
            ys[static_cast<std::size_t>(j)] = st.mat.yg(j, i);
        }
        return YLine(xs.data(), ys.data(), n, x, -1.0e9f);
    }
    // Checks that hold for every adjustment.
    void invariants() const {
        for (int i = 1; i <= st.var.nlayra; ++i) {
            const int n = st.mat.nlptsa(i);
            EXPECT_GE(n, 2) << "layer " << i;
            for (int j = 1; j <= n; ++j) {
                EXPECT_GE(st.mat.yg(j, i), vf_ - 0.00001f) << "layer " << i << " point " << j;
                if (j > 1) {
                    EXPECT_GE(st.mat.xg(j, i) - st.mat.xg(j - 1, i), 0.0001f - 1e-6f) << "layer " << i;
                }
            }
            EXPECT_EQ(st.mat.dens(i), st.mat.densi(st.mat.idlrpt(i)));
        }
    }
    float vf_ = 0.0f;
};

}  // namespace

TEST(SpillGeoAdj, ChannelCutIntoTheTopMaterial) {
    // Channel excavated 2 ft into material 1, 0.5 ft of topsoil over it.
    Geo g({{{0, 100}, {100, 100}}, {{0, 90}, {100, 90}}}, {{0, 100}, {20, 98}, {80, 98}, {100, 100}});
    g.run(0.5f, 1, 4, 80.0f);
    g.invariants();
    const auto ts = g.layersOf(3);
    ASSERT_EQ(ts.size(), 1u);
    const auto m1 = g.layersOf(1);
    ASSERT_EQ(m1.size(), 1u);
    // The topsoil is as thick as its depth; material 1 follows its bottom.
    for (float x : {10.0f, 50.0f, 90.0f}) EXPECT_NEAR(g.top(ts[0], x) - g.top(m1[0], x), 0.5f, 1e-4f) << x;
    EXPECT_NEAR(g.top(m1[0], 50.0f), 97.5f, 1e-4f);
    EXPECT_TRUE(g.layersOf(4).empty());  // no general fill over an excavation
    ASSERT_EQ(g.layersOf(2).size(), 1u);
    EXPECT_NEAR(g.top(g.layersOf(2)[0], 50.0f), 90.0f, 1e-4f);
    EXPECT_EQ(g.status[2], 0);
}

TEST(SpillGeoAdj, FillOnlyWhereTheSurfaceStandsAbove) {
    Geo g({{{0, 100}, {100, 100}}}, {{0, 100}, {30, 100}, {40, 103}, {60, 103}, {70, 100}, {100, 100}});
    g.run(0.0f, 1, 1, 80.0f);
    g.invariants();
    EXPECT_TRUE(g.layersOf(2).empty());  // topsoil depth 0: no topsoil layer
    const auto fill = g.layersOf(3);
    ASSERT_EQ(fill.size(), 1u);
    const int f = fill[0];
    EXPECT_GE(g.st.mat.xg(1, f), 30.0f - 1e-3f);
    EXPECT_LE(g.st.mat.xg(g.st.mat.nlptsa(f), f), 70.0f + 1e-3f);
    EXPECT_NEAR(g.top(f, 50.0f), 103.0f, 1e-4f);
    // The material keeps its own top under the fill.
    ASSERT_EQ(g.layersOf(1).size(), 1u);
    EXPECT_NEAR(g.top(g.layersOf(1)[0], 50.0f), 100.0f, 1e-4f);
}

TEST(SpillGeoAdj, NothingBelowTheValleyFloor) {
    // Material 2 lies wholly below the valley floor; material 1 dips below it.
    Geo g({{{0, 100}, {50, 95}, {100, 70}}, {{0, 75}, {100, 60}}}, {{0, 100}, {50, 95}, {100, 70}});
    g.run(0.0f, 1, 1, 80.0f);
    g.invariants();
    EXPECT_TRUE(g.layersOf(2).empty());
    const auto m1 = g.layersOf(1);
    ASSERT_EQ(m1.size(), 1u);
    const int i = m1[0];
    // Material 1 ends where it meets the valley floor: 95 - 25 (x - 50) / 50 = 80.
    EXPECT_NEAR(g.st.mat.xg(g.st.mat.nlptsa(i), i), 80.0f, 1e-3f);
    EXPECT_NEAR(g.st.mat.yg(g.st.mat.nlptsa(i), i), 80.0f, 1e-4f);
}

TEST(SpillGeoAdj, PinchedMaterialGivesTwoLayers) {
    // Material 2 thins out to nothing under material 1 at x = 50 and reappears.
    Geo g({{{0, 100}, {100, 100}}, {{0, 95}, {50, 100}, {100, 95}}, {{0, 85}, {100, 85}}},
          {{0, 100}, {100, 100}});
    g.run(0.0f, 1, 1, 80.0f);
    g.invariants();
    EXPECT_EQ(g.layersOf(1).size(), 2u);
}

// The layers of a pass take no more than the room the job's estimate counts
// for them: a job whose layers would pass it stops before they are stored
// (the run reports it as a table too small for the job). With the room of its
// extents the same geology splits as usual.
TEST(SpillGeoAdj, LayersPastTheirRoomStopBeforeTheyAreStored) {
    // Material 1 pinches out on material 2 at every other point.
    Pts top, below;
    for (int k = 0; k <= 10; ++k) {
        const float x = 10.0f * static_cast<float>(k);
        top.push_back({x, k % 2 == 0 ? 99.0f : 95.0f});
        below.push_back({x, 95.0f});
    }
    struct Case {
        const char* what;
        bool shrink;  // extents that leave the layers almost no room
    };
    for (const Case c : {Case{"the room of its extents", false}, Case{"almost no room", true}}) {
        SCOPED_TRACE(c.what);
        Geo g({top, below}, {{0, 100}, {100, 100}});
        if (c.shrink) {
            g.st.ext.pointCapacity = 0;
            g.st.ext.layerCapacity = 0;
            g.st.ext.profileCapacity = 0;
            g.st.ext.surfaceRowCount = 0;
            try {
                g.run(0.0f, 1, 1, 80.0f);
                ADD_FAILURE() << "the layers were stored";
            } catch (const SpillBoundsError& e) {
                EXPECT_NE(std::string(e.what()).find("layer storage"), std::string::npos) << e.what();
            }
            EXPECT_EQ(g.st.mat.xg.rows(), 0);
            continue;
        }
        g.run(0.0f, 1, 1, 80.0f);
        g.invariants();
        EXPECT_EQ(g.layersOf(1).size(), 6u);  // between the pinches and at both ends
    }
}
