// Level-pool routing: one step against the closed form, a level pool, and
// the continuity of every routed step of whole runs.
#include <gtest/gtest.h>

#include <cmath>

#include "deck_helpers.h"
#include "engines/dam/route.h"
#include "engines/dam/stage.h"

using namespace quelda::dam;

namespace {

// A prismatic reservoir of A acres above 100 ft with a principal spillway
// rated Q = k (E - 100): storage and outflow are both linear in E.
DamState Prismatic(double A, double k) {
    DamState s;
    const int n = 101;
    s.xpn.n = n;
    s.xpn.elev.alloc(n);
    s.xpn.vol.alloc(n);
    s.xpn.psq.alloc(n);
    s.xpn.area.alloc(n);
    for (int i = 1; i <= n; ++i) {
        s.xpn.elev(i) = 100.0 + (i - 1);
        s.xpn.vol(i) = A * (i - 1);
        s.xpn.psq(i) = k * (i - 1);
    }
    s.str.n = 1;
    s.str.elev.alloc(1);
    s.str.elev(1) = 200.0;
    s.psgiven = true;
    s.numhgl = 1;
    s.condhgl.alloc(1);
    s.conddis.alloc(1);
    s.topofdam = 1.0e20;
    s.rating.alloc(0);
    return s;
}

struct Step {
    double E2, O2, S2;
};

Step route(DamState& s, double E1, double I1, double I2, double dt) {
    Outflow out;
    double tw = 0, E2 = 0, O2 = 0, S2 = 0;
    int fail = 0;
    BreachSection sec;
    const double O1 = s.xpn.psq(1) + (E1 - 100.0) * (s.xpn.psq(2) - s.xpn.psq(1));
    Route(s, E1, I1, O1, StorageAt(s, E1), 0.0, E2, I2, O2, S2, dt, out, tw, BreachNow{}, sec, fail);
    EXPECT_EQ(fail, 0);
    return {E2, O2, S2};
}

}  // namespace

TEST(DamRoute, OneStepAgainstClosedForm) {
    const double A = 100.0, k = 10.0, f = StorageFactor();
    struct Case { double h1, I1, I2, dt; };
    const Case cases[] = {{5.0, 500.0, 500.0, 1.0}, {5.0, 200.0, 800.0, 0.5}, {20.0, 150.0, 100.0, 2.0}};
    for (const Case& c : cases) {
        DamState s = Prismatic(A, k);
        Step st = route(s, 100.0 + c.h1, c.I1, c.I2, c.dt);
        // A (h2 - h1) = dt f ((I1 + I2)/2 - k (h1 + h2)/2)
        const double h2 = (A * c.h1 + c.dt * f * ((c.I1 + c.I2) / 2.0 - k * c.h1 / 2.0)) / (A + c.dt * f * k / 2.0);
        EXPECT_NEAR(st.E2, 100.0 + h2, 1e-4) << c.h1 << " " << c.I1;
        EXPECT_NEAR(st.O2, k * h2, 1e-3);
    }
}

TEST(DamRoute, InflowEqualToOutflowKeepsTheLevel) {
    DamState s = Prismatic(100.0, 10.0);
    Step st = route(s, 105.0, 50.0, 50.0, 1.0);
    EXPECT_NEAR(st.E2, 105.0, 1e-4);
}

TEST(DamRoute, RisingStepAboveTheTableExtrapolates) {
    DamState s = Prismatic(1.0, 0.0);
    s.psgiven = false;
    s.nopspw = true;
    // 1000 cfs for 10 h into one acre: far above the table's last volume.
    Step st = route(s, 150.0, 1000.0, 1000.0, 10.0);
    EXPECT_NEAR(st.E2, 150.0 + 10.0 * 1000.0 * StorageFactor(), 1e-3);
    EXPECT_TRUE(s.extraphigh);
}

namespace {

// Continuity of every routed step of a finished run:
// ((I1+I2)/2 - (O1+O2)/2) dt 0.08264 = S2 - S1, within the elevation
// tolerance of the bisection converted to storage and outflow. With a
// breach or a conduit the outflow can jump within the final bisection
// bracket; there every step is held to 0.1 % and the whole run to 0.5 % of
// the inflow volume instead.
void checkContinuity(DamState& s, bool jumps) {
    const double f = StorageFactor();
    int checked = 0;
    double inflowVolume = 0, sumResidual = 0;
    std::vector<double> residuals;
    for (int k = 2; k <= s.hout.n; ++k) {
        const double I1 = k - 1 <= s.hin.n ? s.hin.flow(k - 1) : s.qrf;
        const double I2 = k <= s.hin.n ? s.hin.flow(k) : s.qrf;
        const double O1 = s.hout.flow(k - 1), O2 = s.hout.flow(k);
        const double dt = s.embtime(k) - s.embtime(k - 1);
        inflowVolume += dt * f * (I1 + I2) / 2.0;
        // Steps the outflow limit pulled back to an inflow are not balanced.
        if (O2 == std::max(I1, I2) || O2 == std::min(I1, I2)) continue;
        const double E1 = s.elevout(k - 1), E2 = s.elevout(k);
        const double residual = dt * f * ((I1 + I2) / 2.0 - (O1 + O2) / 2.0) - (StorageAt(s, E2) - StorageAt(s, E1));
        sumResidual += residual;
        ++checked;
        if (jumps) {
            residuals.push_back(residual);
            continue;
        }
        const double dSdE = (StorageAt(s, E2 + 0.01) - StorageAt(s, E2 - 0.01)) / 0.02;
        const double dOdE = (k > 2 && E2 != E1) ? std::fabs((O2 - O1) / (E2 - E1)) : 0.0;
        const double tol = (dSdE + dt * f * dOdE) * 2.0e-4 + 1e-9;
        EXPECT_LE(std::fabs(residual), tol) << "step " << k << " at " << s.embtime(k) << " h";
    }
    EXPECT_GT(checked, 10);
    for (double r : residuals) EXPECT_LE(std::fabs(r), 0.001 * inflowVolume);
    EXPECT_LE(std::fabs(sumResidual), 0.005 * inflowVolume);
}

struct KeptRun {
    DamState s;
    std::vector<std::string> report;
};

void runKept(KeptRun& r, const std::filesystem::path& deck) {
    setenv("QUELDA_SIM_CLOCK", "01/02/2026 03:04:05", 1);
    std::string err;
    EXPECT_EQ(damdeck::runInto(r.s, deck, &err), 0) << err;
    auto rpt = deck;
    rpt.replace_extension(".OUT");
    r.report = damdeck::readLines(rpt);
}

}  // namespace

TEST(DamRoute, ContinuityOfWholeRuns) {
    damdeck::TempDir dir;
    for (const char* src : {QUELDA_TEST_DATA "/dam/PRISM.QLC", QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC",
                            QUELDA_TEST_DATA "/dam/BREACH_STRESS.QLC", QUELDA_TEST_DATA "/dam/BREACH_ENERGY.QLC",
                            QUELDA_TEST_DATA "/dam/INTERNAL.QLC"}) {
        SCOPED_TRACE(src);
        auto deck = dir.path / std::filesystem::path(src).filename();
        std::filesystem::copy_file(src, deck);
        KeptRun r;
        runKept(r, deck);
        ASSERT_FALSE(r.report.empty());
        EXPECT_EQ(r.report.back(), "End of Run") << src;
        checkContinuity(r.s, r.s.otbreach || r.s.ierosion);
    }
}
