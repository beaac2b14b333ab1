// Work the engine does not redo must give exactly what redoing it gives: the
// kept profile and overtopping flows against a fresh computation for every
// tailwater order, the bisected table searches against the scan, and the
// lazily touched table storage against zero-filled tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <limits>
#include <random>
#include <vector>

#include "engines/dam/aux_spillway.h"
#include "engines/dam/interp.h"
#include "engines/dam/overtop.h"
#include "engines/dam/table.h"

using namespace quelda::dam;

namespace {

// One computed auxiliary spillway of the given profile, bottom width and
// crest, side slopes 3:1, every reach of retardance curve index 5.
DamState ProfiledSpillway(double dambase, double crest, double width, const std::vector<double>& x,
                          const std::vector<double>& y) {
    DamState s;
    const int n = static_cast<int>(x.size());
    s.nspway = 1;
    s.dambase = dambase;
    s.rating.alloc(1);
    auto& a = s.aux;
    a.crest.alloc(1);
    a.crest(1) = crest;
    a.nsurf.alloc(1);
    a.nsurf(1) = n;
    a.botwidth.alloc(1);
    a.botwidth(1) = width;
    a.sideslope.alloc(1);
    a.sideslope(1) = 3;
    for (auto* t : {&a.psta, &a.pelev, &a.prci}) t->alloc(n, 1);
    for (int k = 1; k <= n; ++k) {
        a.psta(k, 1) = x[static_cast<std::size_t>(k - 1)];
        a.pelev(k, 1) = y[static_cast<std::size_t>(k - 1)];
        a.prci(k, 1) = 5;
    }
    return s;
}

// A level approach, the crest at 100 ft and a steep chute to a pool at 80 ft.
DamState Spillway() { return ProfiledSpillway(80, 100, 30, {-200, 0, 40, 300}, {99.5, 100, 99.6, 80}); }

// A vegetated spillway (crest 1048 ft, 100 ft wide) with its profile given
// three times: the later copies' stations lie behind the first's, so the
// search moves them 0.001 ft apart and marches through near-vertical
// reaches, writing its diagnostic lines.
DamState SpillwayGivenThrice() {
    const std::vector<double> x{-300, -100, 0, 100, 250, 450, 700};
    const std::vector<double> y{1046, 1047.5, 1048, 1047.6, 1044, 1036, 1024};
    std::vector<double> xs, ys;
    for (int copy = 0; copy < 3; ++copy) {
        xs.insert(xs.end(), x.begin(), x.end());
        ys.insert(ys.end(), y.begin(), y.end());
    }
    return ProfiledSpillway(1020, 1048, 100, xs, ys);
}

// Level crest of three sections, broad-crested (coefficient 0) or by weir
// coefficient C.
DamState Crest(double C) {
    DamState s;
    const int n = 3;
    s.ncrestprf = n;
    s.nmaxxy = 4;
    s.upoption = C > 0 ? 1 : 2;
    s.upcoeff = C;
    s.station.alloc(n);
    s.elevation.alloc(n);
    s.xdist.alloc(n, 4);
    s.yelev.alloc(n, 4);
    s.cover.alloc(3, n - 1, 3);
    for (int i = 1; i <= n; ++i) {
        s.station(i) = 100.0 * (i - 1);
        const double t = 100 + 0.2 * i;
        s.elevation(i) = t;
        const double xs[4] = {0, 3 * (t - 80), 3 * (t - 80) + 20, 6 * (t - 80) + 20};
        const double ys[4] = {80, t, t, 80};
        for (int j = 1; j <= 4; ++j) {
            s.xdist(i, j) = xs[j - 1];
            s.yelev(i, j) = ys[j - 1];
        }
    }
    for (int k = 1; k <= n - 1; ++k)
        for (int f = 1; f <= 3; ++f) s.cover(f, k, 1) = 5;
    s.topofdam = 100.2;
    return s;
}

// Tailwaters free of the spillway and crest, near and at their critical
// levels, drowning them and above the crest, in an order that returns to
// free values after drowned ones.
std::vector<double> Tailwaters() {
    std::vector<double> tw{80, 85, 99, 80, 100.4, 101.0, 90, 101.6, 100.9, 80, 102.5, 99.9, 80, 100.25, 80};
    for (int k = 0; k < 40; ++k) tw.push_back(99.0 + 0.09 * k);
    tw.push_back(80);
    return tw;
}

}  // namespace

TEST(DamKeptResults, ProfileFlowEqualsAFreshSearchForEveryTailwater) {
    for (double E : {100.3, 101.0, 102.0, 103.5}) {
        DamState kept = Spillway();
        for (double tw : Tailwaters()) {
            DamState fresh = Spillway();
            int failKept = 0, failFresh = 0;
            const double q = AuxProfileFlow(kept, 1, E, tw, failKept);
            EXPECT_EQ(q, AuxProfileFlow(fresh, 1, E, tw, failFresh)) << "E " << E << " TW " << tw;
            EXPECT_EQ(failKept, failFresh);
        }
    }
}

// A search that wrote diagnostic lines is kept too (a profile out of order
// writes them at every elevation, and searching it again each time cost
// minutes); the kept result writes the same lines a fresh search writes.
TEST(DamKeptResults, ProfileFlowWithDiagnosticLinesEqualsAFreshSearch) {
    for (double E : {1048.3, 1049.0, 1051.0}) {
        DamState kept = SpillwayGivenThrice();
        int warm = 0;
        testing::internal::CaptureStdout();
        AuxProfileFlow(kept, 1, E, 1020, warm);   // the stations are moved apart once
        std::fflush(stdout);
        const std::string first = testing::internal::GetCapturedStdout();
        EXPECT_NE(first.find(" DEBUG: QHead error "), std::string::npos) << "E " << E;
        // The tailwaters of the other tests, about this spillway's crest.
        for (const double low : Tailwaters()) {
            const double tw = low + 948;
            DamState fresh = SpillwayGivenThrice();
            int failFresh = 0, scratch = 0;
            AuxProfileFlow(fresh, 1, E, 1020, scratch);   // moved as the kept state's
            fresh.auxKept.clear();                        // and nothing kept
            int failKept = 0;
            testing::internal::CaptureStdout();
            const double q = AuxProfileFlow(kept, 1, E, tw, failKept);
            std::fflush(stdout);
            const std::string keptLines = testing::internal::GetCapturedStdout();
            testing::internal::CaptureStdout();
            const double qFresh = AuxProfileFlow(fresh, 1, E, tw, failFresh);
            std::fflush(stdout);
            const std::string freshLines = testing::internal::GetCapturedStdout();
            EXPECT_EQ(q, qFresh) << "E " << E << " TW " << tw;
            EXPECT_EQ(failKept, failFresh);
            EXPECT_EQ(keptLines, freshLines) << "E " << E << " TW " << tw;
        }
        // The last search's result is held although it wrote lines.
        int fail = 0;
        testing::internal::CaptureStdout();
        AuxProfileFlow(kept, 1, E, 1020, fail);
        std::fflush(stdout);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(kept.auxKept[1].valid) << "E " << E;
        EXPECT_FALSE(kept.auxKept[1].printed.empty()) << "E " << E;
    }
}

TEST(DamKeptResults, ProfileFlowAfterAFailureStaysZero) {
    DamState s = Spillway();
    int fail = 0;
    const double q = AuxProfileFlow(s, 1, 102, 80, fail);
    ASSERT_GT(q, 0.0);
    fail = 1;   // a failed profile earlier in the caller's search
    EXPECT_EQ(AuxProfileFlow(s, 1, 102, 80, fail), 0.0);
}

TEST(DamKeptResults, OvertoppingFlowEqualsAFreshComputationForEveryTailwater) {
    for (double C : {0.0, 3.0}) {
        for (double E : {100.5, 101.2, 102.4}) {
            DamState kept = Crest(C);
            for (double tw : Tailwaters()) {
                DamState fresh = Crest(C);
                double q1 = 0, m1 = 0, q2 = 0, m2 = 0;
                TotalQ(kept, E, q1, m1, tw);
                TotalQ(fresh, E, q2, m2, tw);
                EXPECT_EQ(q1, q2) << "C " << C << " E " << E << " TW " << tw;
                EXPECT_EQ(m1, m2) << "C " << C << " E " << E << " TW " << tw;
                EXPECT_EQ(kept.coeff.size(), 0);
            }
        }
    }
}

TEST(DamKeptResults, BisectedInterpolationFindsThePointOfTheScan) {
    std::mt19937 rng(40);
    std::uniform_real_distribution<double> step(0.0, 2.0);
    std::uniform_int_distribution<int> repeat(0, 3), count(1, 40);
    for (int t = 0; t < 2000; ++t) {
        const int n = count(rng);
        RTable X(n), Y(n);
        double x = step(rng) - 1;
        for (int i = 1; i <= n; ++i) {
            if (i > 1 && repeat(rng) != 0) x += step(rng);   // some abscissae repeat
            X(i) = x;
            Y(i) = step(rng) * 100;
        }
        ASSERT_TRUE(NeverDecreases(X, n));
        std::vector<double> probes{X(1) - 1, X(n) + 1, -INFINITY, INFINITY};
        for (int i = 1; i <= n; ++i) probes.insert(probes.end(), {X(i), std::nextafter(X(i), -INFINITY),
                                                                    std::nextafter(X(i), INFINITY)});
        for (int i = 1; i < n; ++i) probes.push_back((X(i) + X(i + 1)) / 2);
        for (double p : probes) {
            const double scan = Interp(p, X.raw().data(), Y.raw().data(), n);
            const double bisect = Interp(p, X, Y, n, true);
            if (std::isnan(scan)) {
              EXPECT_TRUE(std::isnan(bisect));
            } else {
              EXPECT_EQ(bisect, scan) << "n " << n << " x " << p;
            }
        }
        EXPECT_EQ(std::isnan(Interp(NAN, X, Y, n, true)), std::isnan(Interp(NAN, X, Y, n)));
    }
}

TEST(DamKeptResults, TablesThatDecreaseAreNotBisected) {
    RTable X(4);
    X(1) = 1;
    X(2) = 3;
    X(3) = 2;
    X(4) = 5;
    EXPECT_FALSE(NeverDecreases(X, 4));
    EXPECT_TRUE(NeverDecreases(X, 2));
    X(2) = NAN;
    EXPECT_FALSE(NeverDecreases(X, 2));
    EXPECT_FALSE(NeverDecreases(X, 5));   // beyond the table
}

TEST(DamKeptResults, TableEntriesReadZeroUntilWritten) {
    RTable t(100000);
    EXPECT_EQ(t(1), 0.0);
    EXPECT_EQ(t(100000), 0.0);
    t(7) = 3;
    t(99999) = 4;
    // Shrunk and grown again: the entries gained read zero, not the old ones.
    t.resize(10);
    t.resize(100000);
    EXPECT_EQ(t(7), 3.0);
    EXPECT_EQ(t(99999), 0.0);
    t.resize(300000);   // beyond the first block
    EXPECT_EQ(t(7), 3.0);
    EXPECT_EQ(t(300000), 0.0);
    // A copy is its own table.
    RTable c = t;
    c(7) = 5;
    EXPECT_EQ(t(7), 3.0);
    // Allocation starts over from zero.
    t.alloc(20, 0);
    EXPECT_EQ(t(0), 0.0);
    EXPECT_EQ(t(7), 0.0);
    EXPECT_THROW(t(20), std::out_of_range);
    Table2<double> d(50000, 15, 1, 0);
    d(50000, 14) = 2;
    EXPECT_EQ(d(1, 0), 0.0);
    EXPECT_EQ(d(50000, 14), 2.0);
    const double* col = d.column(14);
    EXPECT_EQ(col[49999], 2.0);
    Table1<std::string> names(2);
    EXPECT_EQ(names(2), "");
}
