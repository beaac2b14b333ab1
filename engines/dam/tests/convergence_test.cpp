// Iterations without a limit of their own stop with one fatal report line
// instead of running for ever on an infinite or NaN bracket.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engines/dam/channel.h"
#include "engines/dam/convergence.h"

using namespace quelda::dam;

TEST(DamConvergence, InfiniteDischargeStopsDepthSearches) {
    const double inf = std::numeric_limits<double>::infinity();
    try {
        DCrit(inf, 10, 2, 1);
        FAIL() << "no stop";
    } catch (const FatalConvergence& e) {
        EXPECT_EQ(e.line(), "     ***** Fatal Convergence Error in critical depth (DCrit).");
    }
    try {
        DNorm(inf, 10, 2, 1, 0.01, 0.03, 10, 0.02);
        FAIL() << "no stop";
    } catch (const FatalConvergence& e) {
        EXPECT_EQ(e.line(), "     ***** Fatal Convergence Error in normal depth (DNorm).");
    }
    // A stop is a run stop: the driver writes the line and ends with status 0.
    static_assert(std::is_base_of_v<RunStop, FatalConvergence>);
}

TEST(DamConvergence, NaNDischargeStops) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(DCrit(nan, 10, 2, 1), FatalConvergence);
    // The normal-depth search starts from VR, not from Q: it ends at its
    // depth floor instead.
    const double d = DNorm(nan, 10, 2, 1, 0.01, 0.03, 10, 0.02);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_LT(d, 0.001);
    // Ordinary values still converge.
    EXPECT_NO_THROW(DCrit(100, 10, 2, 1));
}
