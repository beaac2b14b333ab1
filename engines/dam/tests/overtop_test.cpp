// Overtopping flow over the crest profile.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/dam/overtop.h"

using namespace quelda::dam;

namespace {

const double g = sp(32.174f);

// A crest of n points, each section upstream toe - crest - crest - toe, the
// crest at top[i]; weir coefficient C when given, else the broad-crested weir.
DamState Crest(std::vector<double> stations, std::vector<double> top, double C) {
    DamState s;
    const int n = static_cast<int>(stations.size());
    s.ncrestprf = n;
    s.nmaxxy = 4;
    s.upoption = C > 0 ? 1 : 2;
    s.upcoeff = C;
    s.station.alloc(n);
    s.elevation.alloc(n);
    s.xdist.alloc(n, 4);
    s.yelev.alloc(n, 4);
    s.cover.alloc(3, std::max(1, n - 1), 3);
    for (int i = 1; i <= n; ++i) {
        s.station(i) = stations[i - 1];
        s.elevation(i) = top[i - 1];
        const double t = top[i - 1];
        const double xs[4] = {0, 3 * (t - 80), 3 * (t - 80) + 20, 3 * (t - 80) + 20 + 3 * (t - 80)};
        const double ys[4] = {80, t, t, 80};
        for (int j = 1; j <= 4; ++j) {
            s.xdist(i, j) = xs[j - 1];
            s.yelev(i, j) = ys[j - 1];
        }
    }
    for (int k = 1; k <= std::max(1, n - 1); ++k)
        for (int f = 1; f <= 3; ++f) s.cover(f, k, 1) = 0.03;
    s.topofdam = *std::min_element(top.begin(), top.end());
    return s;
}

}  // namespace

TEST(DamOvertop, LevelCrestIsWeirFormula) {
    DamState s = Crest({0, 100, 250}, {100, 100, 100}, 3.0);
    double Qot, qmax;
    TotalQ(s, 102, Qot, qmax, 0);
    EXPECT_NEAR(Qot, 3.0 * 250 * std::pow(2.0, 1.5), 1e-9);
    EXPECT_NEAR(qmax, 3.0 * std::pow(2.0, 1.5), 1e-12);
    EXPECT_EQ(s.coeff.size(), 0);  // released after the integration
}

TEST(DamOvertop, SlopingCrestClosedForm) {
    DamState s = Crest({0, 100}, {100, 101}, 3.0);
    double Qot, qmax;
    TotalQ(s, 102.5, Qot, qmax, 0);
    const double h1 = 2.5, h2 = 1.5;
    EXPECT_NEAR(Qot, 2 * 3.0 * 100 * (std::pow(h2, 2.5) - std::pow(h1, 2.5)) / (5 * (h2 - h1)),
                1e-9);
    // Wet at one end only: over the wetted length by the heads.
    TotalQ(s, 100.5, Qot, qmax, 0);
    const double Lw = 0.5 * 100 / (0.5 - -0.5);
    EXPECT_NEAR(Qot, 2 * 3.0 * Lw * std::pow(0.5, 2.5) / (5 * 0.5), 1e-9);
}

TEST(DamOvertop, IntervalFormsAgreeAtTheirLimits) {
    // Varying coefficient, close to constant coefficient: same discharge.
    const double a = IntervalDischarge(100, 1, 2, 3.0, 3.0);
    EXPECT_NEAR(IntervalDischarge(100, 1, 2, 3.0, 3.0015), a, a * 0.002);
    // Heads nearly equal: the mean-coefficient form.
    EXPECT_NEAR(IntervalDischarge(100, 2, 2.0005, 3.0, 3.2), 3.1 * 100 * std::pow(2.0005, 1.5),
                1e-9);
    EXPECT_EQ(IntervalDischarge(100, -1, -0.5, 3, 3), 0.0);
}

TEST(DamOvertop, SubmergedWeirCoefficientIsReduced) {
    DamState s = Crest({0, 100}, {100, 100}, 3.0);
    double Qot, qmax;
    const double h = 2.0, hs = 1.8;
    TotalQ(s, 102, Qot, qmax, 101.8);
    EXPECT_NEAR(Qot, 3.0 * sp(2.598076f) * hs * std::sqrt(h - hs) * 100, 1e-9);
    // Tailwater at or above the reservoir: nothing.
    TotalQ(s, 102, Qot, qmax, 102.5);
    EXPECT_EQ(Qot, 0.0);
    EXPECT_EQ(qmax, 0.0);
    // Tailwater below two thirds of the head: free flow.
    TotalQ(s, 102, Qot, qmax, 101.3);
    EXPECT_NEAR(Qot, 3.0 * std::pow(2.0, 1.5) * 100, 1e-9);
}

TEST(DamOvertop, BroadCrestedWeirBelowCriticalLimit) {
    DamState s = Crest({0, 100}, {100, 100}, 0);
    for (double H : {0.5, 1.0, 3.0}) {
        double Qot, qmax;
        TotalQ(s, 100 + H, Qot, qmax, 0);
        // Critical flow on a frictionless crest is the upper limit.
        const double qc = std::sqrt(g * std::pow(2 * H / 3, 3));
        EXPECT_GT(qmax, 0.6 * qc) << H;  // crest friction at shallow depth
        EXPECT_LE(qmax, qc * 1.001) << H;
        EXPECT_NEAR(Qot, 100 * qmax, 1e-6 * Qot) << H;
    }
    // Within 0.0005 ft of the crest, or a tailwater above the reservoir: 0.
    double Qot, qmax;
    TotalQ(s, 100.0004, Qot, qmax, 0);
    EXPECT_EQ(Qot, 0.0);
    TotalQ(s, 101, Qot, qmax, 101.5);
    EXPECT_EQ(Qot, 0.0);
}

TEST(DamOvertop, CrestLocateSeparatesStationsAndFindsLastHighPoint) {
    std::vector<double> x{0, 10, 10.005, 30}, y{80, 100, 100, 80}, s;
    double yc;
    int ic;
    CrestLocate(x, y, 4, s, yc, ic);
    EXPECT_NEAR(x[2], 10 + sp(0.01f), 1e-12);
    EXPECT_EQ(ic, 3);  // later points win ties
    EXPECT_EQ(yc, 100);
    EXPECT_NEAR(s[0], -2.0, 1e-12);
    EXPECT_NEAR(s[2], 20 / (30 - x[2]), 1e-12);
}

TEST(DamOvertop, SmoothCrestPassesCriticalFlow) {
    // With almost no roughness the broad-crested weir passes critical flow:
    // q = sqrt(g) (2H/3)^1.5, the energy head of 1.5 critical depths.
    DamState s = Crest({0, 100}, {100, 100}, 0);
    for (int f = 1; f <= 3; ++f) s.cover(f, 1, 1) = 0.0005;
    for (double H : {0.5, 2.0, 4.0}) {
        double Qot, qmax;
        TotalQ(s, 100 + H, Qot, qmax, 0);
        const double qc = std::sqrt(g) * std::pow(2 * H / 3, 1.5);
        EXPECT_NEAR(qmax, qc, 0.01 * qc) << H;
    }
}
