// Auxiliary spillway discharge by water-surface profile.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/dam/aux_spillway.h"
#include "engines/dam/table.h"
#include "engines/common/editfmt.h"
#include "test_report.h"

using namespace quelda::dam;

namespace {
const double g = sp(32.174f);
}

TEST(DamAuxSpillway, SteepReachBelowCrestGivesCriticalControl) {
    // Rectangular channel: Q = b sqrt(g) (2H/3)^1.5 within the head tolerance
    // of 0.005 ft (a relative discharge error of at most 1.5 * 0.005 / H).
    struct Case {
        double b, H;
    } cases[] = {{20, 2}, {50, 1}, {10, 4}, {100, 0.5}};
    for (const auto& c : cases) {
        std::vector<double> x{0, 100}, y{100, 90}, ci{0.03};
        int status = -1, fail = 0;
        const double Q = WspVrt(0.02, x, y, ci, 2, c.b, 0, 100 + c.H, 100, 0, status, fail);
        const double Qc = c.b * std::sqrt(g) * std::pow(2 * c.H / 3, 1.5);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(fail, 0);
        EXPECT_NEAR(Q, Qc, Qc * 1.5 * 0.0051 / c.H) << c.b << " " << c.H;
    }
}

TEST(DamAuxSpillway, ApproachReachLosesHead) {
    // A long, rough, level approach ahead of the crest needs more head, so the
    // same reservoir passes less than critical flow at the crest would.
    std::vector<double> x{0, 300, 400}, y{100, 100, 90}, ci{4.0, 0.03};
    int status = -1, fail = 0;
    const double Q = WspVrt(0.02, x, y, ci, 3, 30, 3, 103, 100, 0, status, fail);
    std::vector<double> x2{0, 100}, y2{100, 90}, ci2{0.03};
    const double Qcrest = WspVrt(0.02, x2, y2, ci2, 2, 30, 3, 103, 100, 0, status, fail);
    EXPECT_EQ(fail, 0);
    EXPECT_GT(Q, 0.0);
    EXPECT_LT(Q, Qcrest);
}

TEST(DamAuxSpillway, StatusAndSmallHeads) {
    std::vector<double> x{0, 100}, y{100, 90}, ci{0.03};
    int status = -1, fail = 0;
    // At the crest: status 1, no flow.
    EXPECT_EQ(WspVrt(0.02, x, y, ci, 2, 20, 3, 100, 100, 0, status, fail), 0.0);
    EXPECT_EQ(status, 1);
    // A head not above 0.0015 ft: no flow, status 0.
    EXPECT_EQ(WspVrt(0.02, x, y, ci, 2, 20, 3, 100.0014, 100, 0, status, fail), 0.0);
    EXPECT_EQ(status, 0);
    // Highest point 1 ft off the crest elevation: status 10 (callers take 0).
    WspVrt(0.02, x, y, ci, 2, 20, 3, 102, 99, 0, status, fail);
    EXPECT_GE(status, 10);
    // Tailwater above the crest takes the head from the tailwater.
    EXPECT_EQ(WspVrt(0.02, x, y, ci, 2, 20, 3, 102, 100, 102, status, fail), 0.0);
    EXPECT_EQ(status, 1);
}

TEST(DamAuxSpillway, EqualStationsAreMovedInCallersData) {
    std::vector<double> x{0, 0, 100}, y{100, 100, 90}, ci{0.03, 0.03};
    int status = -1, fail = 0;
    const double Q = WspVrt(0.02, x, y, ci, 3, 20, 0, 102, 100, 0, status, fail);
    EXPECT_EQ(x[1], static_cast<double>(sp(0.001f)));
    EXPECT_GT(Q, 0.0);
}

TEST(DamAuxSpillway, DrownedControlAndSmallFlowScaling) {
    std::vector<double> x{0, 100}, y{100, 90}, ci{0.03};
    int fail = 0;
    // Tailwater above critical depth at the control: the depth there is the
    // tailwater depth, so the upstream energy is above the critical value.
    std::vector<double> S0{0.1};
    double Q = 200;
    const double Hfree = QHead(Q, x, y, 1, ci, S0, 0.02, 20, 0, 1, 0, fail);
    const double Hdrowned = QHead(Q, x, y, 1, ci, S0, 0.02, 20, 0, 1, 103, fail);
    const double A = 20 * 3.0;
    EXPECT_NEAR(Hdrowned, 103 + (Q / A) * (Q / A) / (2 * g), 1e-9);
    EXPECT_LT(Hfree, Hdrowned);
    // Below 0.2 cfs per foot of (b + z): computed at that limit and scaled in head.
    double q = 1.0;
    double q02 = 0.2 * 20;
    const double Hs = QHead(q, x, y, 1, ci, S0, 0.02, 20, 0, 1, 0, fail);
    const double H02 = QHead(q02, x, y, 1, ci, S0, 0.02, 20, 0, 1, 0, fail);
    EXPECT_EQ(q, 1.0);
    EXPECT_NEAR(Hs - 100, (H02 - 100) * 1.0 / q02, 1e-9);
    // Below 0.00001 cfs per foot: the crest elevation.
    double tiny = 1e-5;
    EXPECT_EQ(QHead(tiny, x, y, 1, ci, S0, 0.02, 20, 0, 1, 0, fail), 100.0);
}

TEST(DamAuxSpillway, FailedProfileGivesZeroAndKeepsFlag) {
    std::vector<double> x{0, 100}, y{100, 90}, ci{0.03};
    int status = 0, fail = 1;
    EXPECT_EQ(WspVrt(0.02, x, y, ci, 2, 20, 0, 102, 100, 0, status, fail), 0.0);
    EXPECT_EQ(fail, 1);
}

TEST(DamAuxSpillway, DiagnosticRatingTable) {
    DamState s;
    s.nspway = 2;
    s.dambase = 80;
    s.rating.alloc(2);
    s.rating(2) = true;  // rated spillways have no diagnostic table
    auto& a = s.aux;
    a.sref.alloc(2);
    a.sref(1) = 1;
    a.sid.alloc(2);
    a.sid(1) = "LEFT AUX ";
    a.crest.alloc(2);
    a.crest(1) = 100;
    a.nsurf.alloc(2);
    a.nsurf(1) = 2;
    a.botwidth.alloc(2);
    a.botwidth(1) = 20;
    a.sideslope.alloc(2);
    for (auto* t : {&a.psta, &a.pelev, &a.prci}) t->alloc(2, 2);
    a.psta(2, 1) = 100;
    a.pelev(1, 1) = 100;
    a.pelev(2, 1) = 90;
    a.prci(1, 1) = 0.03;
    damtest::ReportCapture rep(s);
    AuxSpwCompute(s, 100.3);
    const auto lines = rep.lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "  Aux. Spillway Discharge (WspVrt)");
    EXPECT_EQ(lines[4], "Spillway Reference -  1, ID - LEFT AUX ");
    EXPECT_EQ(lines[5], "     Elevation      Discharge");
    EXPECT_EQ(lines[6], "       100.00          0.00");
    std::vector<double> x{0, 100}, y{100, 90}, ci{0.03};
    for (int k = 1; k <= 3; ++k) {
        int status = 0, fail = 0;
        const double E = 100 + sp(0.1f) * k;
        const double Q = WspVrt(0.02, x, y, ci, 2, 20, 0, E, 100, 80, status, fail);
        EXPECT_EQ(lines[6 + k], "    " + quelda::engine::fmtF(E, 9, 2) + quelda::engine::fmtF(Q, 14, 2));
    }
}
