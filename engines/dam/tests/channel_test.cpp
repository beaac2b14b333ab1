// Open-channel relations: Manning's n from the retardance curve index,
// critical and normal depth of a trapezoid, wide-channel relations.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/dam/channel.h"
#include "engines/dam/table.h"

using namespace quelda::dam;

namespace {
const double g = sp(32.174f);
}

TEST(DamChannel, CManAtHandPointsAndClamps) {
    struct Case {
        double VR, CI, nmin, n;
    } cases[] = {
        {1.0, 5.0, 0.02, 0.0689068},    // exp(5*0.297 - 4.16)
        {2.0, 5.0, 0.02, 0.0511148},
        {36.0, 5.0, 0.02, 0.0292940},
        {100.0, 5.0, 0.02, 0.0292940},  // VR capped at 36
        {0.01, 5.0, 0.02, 0.2279101},   // VR raised to 0.0025*CI^2.5
        {36.0, 5.0, 0.05, 0.05},        // lower limit
        {1.0, 0.035, 0.02, 0.035},      // an index below 1 is n itself
        {1.0, 0.01, 0.02, 0.01},        // ... even below nmin
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CMan(c.VR, c.CI, c.nmin), c.n, 1e-6) << c.VR << " " << c.CI;
}

TEST(DamChannel, CriticalDepthSatisfiesFroudeOne) {
    struct Case {
        double Q, b, z;
    } cases[] = {{500, 10, 3}, {50, 20, 0}, {2000, 40, 2.5}, {3, 5, 1}, {10000, 100, 4}};
    for (const auto& c : cases) {
        const double d = DCrit(c.Q, c.b, c.z, 1.0);
        // Q^2 T / (g A^3) = 1 within the depth tolerance: the discharge of
        // critical flow brackets Q within 0.0001 ft of d.
        auto Qc = [&](double y) {
            const double A = (c.z * y + c.b) * y, T = 2 * c.z * y + c.b;
            return std::sqrt(g * A * A * A / T);
        };
        EXPECT_LE(Qc(d - 0.0001), c.Q) << c.Q;
        EXPECT_GE(Qc(d + 0.0001), c.Q) << c.Q;
        const double A = (c.z * d + c.b) * d, T = 2 * c.z * d + c.b;
        EXPECT_NEAR(c.Q * c.Q * T / (g * A * A * A), 1.0, 0.001);
    }
    // Rectangle: closed form (q^2/g)^(1/3).
    EXPECT_NEAR(DCrit(200, 10, 0, 1.0), std::cbrt(20.0 * 20.0 / g), 0.0001);
}

TEST(DamChannel, NormalDepthSatisfiesManning) {
    struct Case {
        double Q, b, z, S0, CI;
    } cases[] = {{500, 10, 3, 0.01, 0.03}, {50, 20, 0, 0.001, 0.035}, {2000, 40, 2.5, 0.05, 4.0},
                 {300, 30, 3, 0.004, 2.0}};
    for (const auto& c : cases) {
        const double d = DNorm(c.Q, c.b, c.z, 1.0, c.S0, c.CI, c.Q / c.b, 0.02);
        auto Qn = [&](double y) {
            const double A = (c.z * y + c.b) * y;
            const double R = A / (c.b + 2 * y * std::sqrt(1 + c.z * c.z));
            const double n = CMan(c.Q / A * R, c.CI, 0.02);
            return std::sqrt(c.S0) * sp(1.486f) / n * A * std::pow(R, sp(0.667f));
        };
        EXPECT_LE(Qn(d - 0.0001), c.Q) << c.Q;
        EXPECT_GE(Qn(d + 0.0001), c.Q) << c.Q;
    }
}

TEST(DamChannel, WideChannelRelationsAgree) {
    for (double q : {0.5, 5.0, 30.0}) {
        for (double CI : {0.03, 4.0}) {
            const double S0 = 0.02;
            const double dn = NormalDepth(q, S0, CI);
            EXPECT_NEAR(Eslope(q, CI, dn), S0, 1e-6 * S0);  // exponent 0.6 is single precision
            const double dc = std::cbrt(q * q / g);
            EXPECT_NEAR(CritSlope(q, CI), Eslope(q, CI, dc), 1e-12);
        }
    }
    // Hand value: q = 10, n = 0.03, d = 2: (10*0.03/(1.49*2^(5/3)))^2.
    const double v = 10 * 0.03 / (sp(1.49f) * std::pow(2.0, 5.0 / 3.0));
    EXPECT_NEAR(Eslope(10, 0.03, 2.0), v * v, 1e-12);
    EXPECT_NEAR(Eslope(10, 0.03, 2.0), 0.0040219, 1e-6);
}
