// Overtopping breach: initialisation, one erosion step by each law against
// hand calculations, the breach flow, and a whole run with its invariants
// checked at every step and the headcut progression file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "deck_helpers.h"
#include "engines/dam/breach.h"
#include "engines/dam/run.h"

using namespace quelda::dam;

namespace {

// Crest 100 ft long at 120 between abutments at 122; section from the
// upstream toe (100) over a 12-ft crest to the downstream toe.
DamState Embankment() {
    DamState s;
    s.ncrestprf = 4;
    s.station.alloc(4);
    s.elevation.alloc(4);
    const double st[4] = {0, 100, 200, 300}, el[4] = {122, 120, 120, 122};
    for (int i = 1; i <= 4; ++i) {
        s.station(i) = st[i - 1];
        s.elevation(i) = el[i - 1];
    }
    s.critss = 0.1;
    s.erode = 1.0;
    s.advratecoef = 1.0;
    s.energylaw = true;
    s.upoption = 1;
    return s;
}

const std::vector<double> X{0, 60, 72, 132}, Y{100, 120, 120, 100};

}  // namespace

TEST(DamBreach, InitialisationByFaceProtection) {
    struct Case {
        bool bare;
        double t, base, width;
    } cases[] = {
        {true, 0.0, 120.0, 0.0},   // bare soil: no headcut, no width
        {false, 0.3, 119.5, 0.7},  // thin protection: the 0.5-ft minimum headcut
        {false, 2.0, 118.0, 2.8},
        {false, 25.0, 100.0, 28.0},  // protection thicker than the dam: base at the section's toe
    };
    for (const auto& c : cases) {
        DamState s = Embankment();
        s.baresoil = c.bare;
        s.riprapt = c.t;
        BreachInit bi;
        bool bigstep = true;
        BreachInitialize(s, X, Y, 4, 3, bi, bigstep);
        EXPECT_EQ(s.x2, 72);
        EXPECT_EQ(bi.hc2, 120);
        EXPECT_NEAR(bi.hdcutbase2, c.base, 1e-12);
        EXPECT_NEAR(s.wb2, c.width, 1e-6);
        EXPECT_NEAR(s.ledgeb2, 150 - c.width / 2, 1e-6);  // centred on the low crest
        EXPECT_NEAR(s.hedgeb2 - s.ledgeb2, s.wb2, 1e-12);
        EXPECT_EQ(bi.iupedge, 2);
        EXPECT_EQ(bi.ictl, 3);
        EXPECT_NEAR(bi.sinface, std::sin(std::atan(20.0 / 60)), 1e-15);
        EXPECT_EQ(bi.zh, 120);
        EXPECT_FALSE(bigstep);
    }
}

TEST(DamBreach, OneStepOfEachLawAgainstHandCalculation) {
    struct Case {
        bool energy;
        double su;
        double x2, base, width;
        bool collapse;
    } cases[] = {
        // Energy law: ra = C (q H)^(1/3) = 50^(1/3).
        {true, 0, 70.1579842507, 110.873035169, 1.84201574932, false},
        // Stress law, undercut depth not positive: the steep-face limit.
        {false, 200, 62.3865508945, 110.873035169, 9.61344910551, true},
        // Stress law, positive undercut depth.
        {false, 1000, 71.5295612495, 110.873035169, 0.470438750531, false},
    };
    for (const auto& c : cases) {
        DamState s = Embankment();
        s.energylaw = c.energy;
        s.totunitwt = 120;
        s.undrainedss = c.su;
        BreachStart st{72, 1.0, 120, 115, 149.5, 150.5};
        double hc2 = 0, base = 0;
        const double sinface = std::sin(std::atan(20.0 / 60));
        BreachErosion(s, 100, 3.0, 0.5, 10.0, st, sinface, X, Y, 4, 2, 3, hc2, base, 125);
        EXPECT_NEAR(s.x2, c.x2, 1e-8);
        EXPECT_NEAR(base, c.base, 1e-8);
        EXPECT_EQ(hc2, 120);  // still on the level crest
        EXPECT_NEAR(s.wb2, 1.0 + c.width, 1e-8);
        EXPECT_NEAR(s.ledgeb2, 149.5 - c.width / 2, 1e-8);
        EXPECT_EQ(s.damcollapse, c.collapse);
        EXPECT_EQ(s.breachinit, 0.0);
        EXPECT_EQ(s.breachform, 0.0);
    }
}

TEST(DamBreach, ZeroFlowLeavesStateAndPhaseTimesAreMarked) {
    DamState s = Embankment();
    BreachStart st{72, 1.0, 120, 115, 149.5, 150.5};
    double hc2 = 0, base = 0;
    s.ledgeb2 = -7;
    BreachErosion(s, 100, 3.0, 0.5, 0.0, st, 0.3, X, Y, 4, 2, 3, hc2, base, 125);
    EXPECT_EQ(s.x2, 72);
    EXPECT_EQ(s.wb2, 1.0);
    EXPECT_EQ(hc2, 120);
    EXPECT_EQ(base, 115);
    EXPECT_EQ(s.ledgeb2, -7);  // edges untouched

    // A fast headcut crosses the upstream crest edge and the toe in one step:
    // initiation and formation both at the end of the step, and the headcut
    // stays at the upstream toe.
    s.advratecoef = 100;
    BreachErosion(s, 100, 3.0, 0.5, 10.0, st, 0.3, X, Y, 4, 2, 3, hc2, base, 125);
    EXPECT_EQ(s.breachinit, 3.5);
    EXPECT_EQ(s.breachform, 3.5);
    EXPECT_EQ(s.x2, 0.0);
    EXPECT_EQ(hc2, 100.0);
    EXPECT_GE(base, 100.0);
}

TEST(DamBreach, BreachFlowNeverBelowIntactCrest) {
    DamState s = Embankment();
    double zh = 0;
    // Headcut down the upstream face: critical weir flow over the section
    // surface at the headcut.
    const double zface = 100 + 20.0 * 50 / 60;
    const double q = QBreach(s, 122, 50, 110, 100, X, Y, 4, 2, 3, 0.5, zh);
    const double t = 2.0 * (122 - zface) / 3;
    EXPECT_NEAR(q, std::sqrt(sp(32.174f) * t * t * t), 1e-9);
    EXPECT_NEAR(zh, zface, 1e-12);
    // Reservoir below the control: the intact-crest discharge.
    EXPECT_EQ(QBreach(s, 116, 50, 110, 100, X, Y, 4, 2, 3, 0.5, zh), 0.5);
    // Headcut downstream of the control point: the control is the crest.
    QBreach(s, 122, 80, 110, 100, X, Y, 4, 2, 3, 0.5, zh);
    EXPECT_EQ(zh, 120);
    // Headcut on the crest, weir option: reduced toward qmin with its position.
    const double qr = QBreach(s, 122, 71, 115, 100, X, Y, 4, 2, 3, 0.5, zh);
    EXPECT_GT(qr, 0.5);
    EXPECT_LT(qr, q);
    EXPECT_EQ(CrestE(150, 4, s.station, s.elevation), 120);
    EXPECT_EQ(CrestE(50, 4, s.station, s.elevation), 121);
    EXPECT_EQ(CrestE(-5, 4, s.station, s.elevation), 122);
}

namespace {

std::string Deck(const char* model, const char* unitWeight) {
    std::filesystem::path p = std::filesystem::path(QUELDA_TEST_DATA) / "dam/breach/BREACH.QLC";
    std::string text = damdeck::readFile(p);
    const std::string from = "HCMODEL   1         120";
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(),
                     damdeck::fld("HCMODEL") + damdeck::fld(model) + damdeck::fld(unitWeight).substr(0, 3));
    return text;
}

}  // namespace

TEST(DamBreach, RunKeepsInvariantsAtEveryStep) {
    for (const char* model : {"1", "2"}) {
        damdeck::TempDir dir;
        const auto deck = dir.write("BREACH.QLC", Deck(model, "120"));
        DamState s;
        damdeck::runInto(s, deck);
        ASSERT_TRUE(s.otbreach) << model;
        const double lo = s.station(1), hi = s.station(s.ncrestprf);
        double height = -1;
        int rows = 0;
        for (int k = 1; k <= s.kpts; ++k) {
            if (s.embtime(k) < s.timeofbreach) continue;
            ++rows;
            EXPECT_GE(s.ledgeb1(k), lo) << k;
            EXPECT_LE(s.hedgeb1(k), hi) << k;
            EXPECT_NEAR(s.wb1(k), s.hedgeb1(k) - s.ledgeb1(k), 1e-9) << k;
            EXPECT_GE(s.hdcutbase1(k), s.dambase) << k;
            const double h = s.hc1(k) - s.hdcutbase1(k);
            EXPECT_GE(h, height - 1e-9) << k;  // the headcut never shrinks
            height = h;
        }
        EXPECT_GT(rows, 3);
        if (s.breachform > 0) {
            EXPECT_GT(s.breachinit, 0.0);
            EXPECT_LE(s.breachinit, s.breachform);
        }

        // The headcut file: four header lines, then rows of 72 columns.
        const auto hct = damdeck::readLines(dir.path / "BREACH.HCT");
        ASSERT_GT(hct.size(), 4u);
        EXPECT_EQ(hct[0], std::string(24, ' ') + "Breach Progression Table");
        EXPECT_EQ(hct[1], std::string(14, ' ') + "Water Surf.    Head Cut    Head Cut    Head Cut   Tailwater");
        EXPECT_EQ(hct[2], "        Time   Elevation     Station    Base Elev.  Stability   Elevation");
        EXPECT_EQ(hct[3], "       (hrs)      (feet)      (feet)      (feet)      (code)      (feet)");
        for (std::size_t i = 4; i < hct.size(); ++i) EXPECT_EQ(hct[i].size(), 72u) << i;
    }
}

TEST(DamBreach, StressLawWithoutUnitWeightIsRefused) {
    damdeck::TempDir dir;
    const auto deck = dir.write("BREACH.QLC", Deck("2", "0"));
    const auto r = damdeck::run(deck);
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.report.size(), 1u);
    EXPECT_EQ(r.report.back(), " Reason--Stress Law needs a total unit weight above 0.     ");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "BREACH.HCT"));
}
