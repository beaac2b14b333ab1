// Numbers of the hydraulic and erosion routines checked against values worked
// out independently of the engine: every auxiliary spillway's discharge kept,
// the breach control elevation of steps without breach flow, the diagnostic
// rating after a failed profile, and discharges of the profile, crest and
// conduit computations against an independent implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "deck_helpers.h"
#include "engines/dam/aux_spillway.h"
#include "engines/dam/internal_erosion.h"
#include "engines/dam/overtop.h"
#include "engines/dam/run.h"
#include "engines/dam/total_outflow.h"
#include "engines/common/editfmt.h"
#include "test_report.h"

using namespace quelda::dam;

TEST(DamNumbers, EverySpillwayDischargeIsKept) {
    // Five rated spillways with crests 100..104 and linear ratings of
    // 100 cfs per foot of head: at 106 ft spillway i passes 100 (6 - (i-1)).
    const int ns = 5;
    DamState s;
    s.nopspw = true;
    s.topofdam = 200;
    s.numhgl = 1;
    s.condhgl.alloc(1);
    s.conddis.alloc(1);
    s.nspway = ns;
    s.rating.alloc(ns);
    s.aux.crest.alloc(ns);
    s.aux.nrate.alloc(ns);
    s.aux.relev.alloc(2, ns);
    s.aux.rdisch.alloc(2, ns);
    for (int i = 1; i <= ns; ++i) {
        s.rating(i) = true;
        s.aux.crest(i) = 99 + i;
        s.aux.nrate(i) = 2;
        s.aux.relev(1, i) = 99 + i;
        s.aux.relev(2, i) = 109 + i;
        s.aux.rdisch(2, i) = 1000;
    }
    Outflow o;
    int fail = 0;
    TotalSpwFlow(s, 106, o, BreachNow{}, BreachSection{}, fail);
    ASSERT_GE(o.Qaux.size(), static_cast<std::size_t>(ns + 1));
    double sum = 0;
    for (int i = 1; i <= ns; ++i) {
        EXPECT_NEAR(o.Qaux[static_cast<std::size_t>(i)], 100.0 * (7 - i), 1e-9) << i;
        sum += 100.0 * (7 - i);
    }
    EXPECT_NEAR(o.QauxTotal, sum, 1e-9);
    EXPECT_NEAR(o.Qtotal, sum, 1e-9);
}

TEST(DamNumbers, BreachControlElevationOnlyWhereTheBreachFlows) {
    // The breach fixture: after the peak the pool falls below the headcut
    // top. A step whose routing never put the pool above the headcut top
    // never computed a breach flow, so its control elevation stays 0; a step
    // that ends with the pool above it has the control of the breach flow.
    const auto src = std::filesystem::path(QUELDA_TEST_DATA) / "dam/breach/BREACH.QLC";
    damdeck::TempDir dir;
    const auto deck = dir.write("BREACH.QLC", damdeck::readFile(src));
    DamState s;
    damdeck::runInto(s, deck);
    ASSERT_TRUE(s.otbreach);
    int dry = 0, wet = 0;
    for (int k = 2; k <= s.kpts; ++k) {
        if (s.embtime(k) <= s.timeofbreach) continue;
        if (s.elevout(k - 1) <= s.hc1(k) && s.elevout(k) <= s.hc1(k)) {
            EXPECT_EQ(s.hydctl(k), 0.0) << "row " << k << " at " << s.embtime(k) << " h";
            ++dry;
        } else if (s.elevout(k) > s.hc1(k)) {
            EXPECT_GT(s.hydctl(k), s.dambase) << "row " << k;
            ++wet;
        }
    }
    EXPECT_GT(dry, 3);
    EXPECT_GT(wet, 1);
}

TEST(DamNumbers, DiagnosticRatingAfterAFailedProfile) {
    // A short, broken profile whose water-surface profile cannot be solved at
    // the twelfth listed elevation. The listing is one caller with one
    // failure flag: from the failed elevation on every discharge is 0, as
    // the flag stops every later search of the same caller.
    DamState s;
    s.nspway = 1;
    s.dambase = 80;
    s.rating.alloc(1);
    auto& a = s.aux;
    a.sref.alloc(1);
    a.sref(1) = 1;
    a.sid.alloc(1);
    a.sid(1) = "BROKEN   ";
    a.crest.alloc(1);
    a.crest(1) = 100.0053;
    a.nsurf.alloc(1);
    a.nsurf(1) = 4;
    a.botwidth.alloc(1);
    a.botwidth(1) = 23.8047;
    a.sideslope.alloc(1);
    a.sideslope(1) = 1.78212;
    for (auto* t : {&a.psta, &a.pelev, &a.prci}) t->alloc(4, 1);
    const double x[4] = {0, 1.48346, 1.61199, 115.191}, y[4] = {99.6075, 100, 93.2187, 100.006},
                 ci[4] = {3.18193, 8.2318, 3.56174, 0.43954};
    for (int k = 1; k <= 4; ++k) {
        a.psta(k, 1) = x[k - 1];
        a.pelev(k, 1) = y[k - 1];
        a.prci(k, 1) = ci[k - 1];
    }
    // The listed elevations searched one by one, each with a fresh flag: the
    // profile fails at some of them (the twelfth on this arithmetic).
    const int m = 16;
    auto search = [&](int k, int& fail) {
        std::vector<double> xv(x, x + 4), yv(y, y + 4), cv(ci, ci + 4);
        int status = 0;
        const double E = a.crest(1) + sp(0.1f) * (k - 1);
        const double Q = WspVrt(sp(0.02f), xv, yv, cv, 4, a.botwidth(1), a.sideslope(1), E,
                                a.crest(1), s.dambase, status, fail);
        return status > 0 ? 0.0 : Q;
    };
    int kfail = 0;
    for (int k = 1; k <= m && kfail == 0; ++k) {
        int fail = 0;
        search(k, fail);
        if (fail) kfail = k;
    }
    ASSERT_GT(kfail, 2);
    int fresh = 0;   // a later elevation that a fresh search would solve
    for (int k = kfail + 1; k <= m; ++k) {
        int fail = 0;
        if (search(k, fail) > 0) fresh = k;
    }
    ASSERT_GT(fresh, kfail);

    damtest::ReportCapture rep(s);
    AuxSpwCompute(s, a.crest(1) + 1.5);   // m elevations
    const auto lines = rep.lines();
    ASSERT_EQ(lines.size(), 6u + m);
    for (int k = 1; k <= m; ++k) {
        const std::string& l = lines[static_cast<std::size_t>(5 + k)];
        ASSERT_EQ(l.size(), 27u) << k;
        if (k < kfail) {
            int fail = 0;
            EXPECT_EQ(l.substr(13), quelda::engine::fmtF(search(k, fail), 14, 2)) << k;
        } else {
            EXPECT_EQ(l.substr(13), "          0.00") << k;
        }
    }
}

TEST(DamNumbers, ProfileSpillwayDischargesAgreeWithReference) {
    struct Case {
        std::vector<double> x, y, ci;
        double b, z, E, crest, tw, Q;
    } cases[] = {
        // Long rough level approach ahead of a steep chute.
        {{0, 300, 400}, {100, 100, 90}, {4.0, 0.03}, 30, 3, 103, 100, 0, 358.4839241653},
        // Rising approach, hump crest, high tailwater below the crest.
        {{0, 200, 260, 600}, {99.5, 100, 98, 80}, {5.0, 3.0, 4.0}, 40, 2, 102.5, 100, 85,
         354.2866001509},
        // Manning's n given directly, mild then steep reaches.
        {{0, 100, 150, 500}, {100, 100, 99.5, 90}, {0.04, 0.035, 0.03}, 20, 3, 101.2, 100, 0,
         45.1667047447},
    };
    for (auto& c : cases) {
        int status = -1, fail = 0;
        auto x = c.x;
        const double Q = WspVrt(sp(0.02f), x, c.y, c.ci, static_cast<int>(x.size()), c.b, c.z, c.E,
                                c.crest, c.tw, status, fail);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(fail, 0);
        EXPECT_NEAR(Q, c.Q, 1e-7) << c.E;
    }
}

TEST(DamNumbers, BroadCrestedUnitDischargesAgreeWithReference) {
    struct Case {
        std::vector<double> x, y, ci;
        double E, tw, q;
    } cases[] = {
        // Grassed section, level crest.
        {{0, 60, 72, 132}, {100, 120, 120, 100}, {4.0, 5.0, 4.0}, 121.5, 100, 4.9272298290},
        // Crest rising downstream: the last point is the highest.
        {{0, 60, 72, 132}, {100, 120, 120.3, 100}, {3.0, 3.0, 6.0}, 122.0, 100, 6.5755155237},
        // Manning's n, crest falling downstream, tailwater just below the crest.
        {{0, 30, 72, 132}, {100, 120, 119.8, 100}, {0.03, 0.035, 0.04}, 120.7, 119.9,
         1.4023800872},
    };
    for (auto& c : cases) {
        auto x = c.x;
        EXPECT_NEAR(QBWC(x, c.y, c.ci, 4, c.E, c.tw), c.q, 1e-8) << c.E;
    }
}

TEST(DamNumbers, FreeSurfaceConduitDischargesAgreeWithReference) {
    // The 1 x 1 ft conduit at 104 ft through a 100-120 ft embankment (points
    // as built by the first section row); the last case has the crown raised
    // to 106 ft with a cover of 1e-7 ft left.
    struct Case {
        double e, tw, b;
        bool raised;
        double qc;
        int code;
    } cases[] = {
        {105.5, 100, 1.0, false, 2.3340608451, kIEFreeOutlet},
        {104.6, 100, 1.0, false, 0.6263975938, kIEFreeThrough},
        {105.2, 104.3, 2.0, false, 4.4547561092, kIEFreeOutlet},
        {105.9, 100, 1.0, true, 4.3826729833, kIEFreeThrough},
    };
    for (const auto& c : cases) {
        DamState s;
        s.ncrestprf = 2;
        s.station.alloc(2);
        s.elevation.alloc(2);
        s.station(2) = 300;
        s.elevation(1) = s.elevation(2) = 120;
        s.iebaseel = 104;
        s.ieheight = 1;
        s.iewidth = 1;
        s.ieprofsta = 150;
        s.dxc.alloc(2, 15, 1, 0);
        s.eyc.alloc(2, 15, 1, 0);
        s.flcd.alloc(2);
        s.ledgeb1.alloc(2);
        s.hedgeb1.alloc(2);
        s.kpts = 1;
        IntBreachInit(s, {0, 60, 72, 132}, {100, 120, 120, 100});
        if (c.raised) {
            s.eyc(1, 2) = 106;
            s.dxc(1, 2) = 18;
            s.eyc(1, 5) = 106;
            s.dxc(1, 5) = 114;
            s.eyc(1, 3) = 106.0000001;
        }
        double qc = 0, qu = 0;
        CDisch(s, c.e, c.tw, c.b, qc, qu);
        EXPECT_NEAR(qc, c.qc, 1e-8) << c.e;
        EXPECT_NEAR(qu, c.qc / c.b, 1e-8) << c.e;
        EXPECT_EQ(s.flcd(1), c.code) << c.e;
    }
}
