// Internal erosion: the first section row, the conduit discharge by regime,
// one erosion step, and a whole run with its section file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "deck_helpers.h"
#include "engines/dam/internal_erosion.h"
#include "engines/dam/run.h"

using namespace quelda::dam;

namespace {

const double g2 = sp(64.348f);

// Embankment 100-120 ft, crest 300 ft long; a 1 x 1 ft conduit at 104 ft
// through station 150; rows for a few steps.
DamState Conduit(double station = 150) {
    DamState s;
    s.ncrestprf = 2;
    s.station.alloc(2);
    s.elevation.alloc(2);
    s.station(1) = 0;
    s.station(2) = 300;
    s.elevation(1) = s.elevation(2) = 120;
    s.iebaseel = 104;
    s.ieheight = 1;
    s.iewidth = 1;
    s.ieprofsta = station;
    s.dxc.alloc(5, 15, 1, 0);
    s.eyc.alloc(5, 15, 1, 0);
    s.flcd.alloc(5);
    s.ledgeb1.alloc(5);
    s.hedgeb1.alloc(5);
    s.critss = 0.1;
    s.erode = 0.5;
    s.advratecoef = 1.0;
    s.energylaw = true;
    s.kpts = 1;
    IntBreachInit(s, {0, 60, 72, 132}, {100, 120, 120, 100});
    return s;
}

}  // namespace

TEST(DamInternalErosion, FirstRow) {
    DamState s = Conduit();
    const double x[15] = {0, 12, 15, 60, 72, 117, 120, 132, 120, 120, 120, 120, 117, 0, 120};
    const double y[15] = {100, 104, 105, 120, 120, 105, 104, 100, 104, 104, 120, 105, 105, 0, 104};
    for (int i = 0; i <= 14; ++i) {
        EXPECT_NEAR(s.dxc(1, i), x[i], 1e-12) << i;
        EXPECT_NEAR(s.eyc(1, i), y[i], 1e-12) << i;
    }
    EXPECT_EQ(s.ledgeb1(1), 149.5);
    EXPECT_EQ(s.hedgeb1(1), 150.5);
    // Near an end of the crest the conduit keeps its width inside the profile.
    DamState e = Conduit(0.2);
    EXPECT_EQ(e.ledgeb1(1), 0.0);
    EXPECT_EQ(e.hedgeb1(1), 1.0);
    DamState f = Conduit(299.9);
    EXPECT_EQ(f.hedgeb1(1), 300.0);
    EXPECT_EQ(f.ledgeb1(1), 299.0);
}

TEST(DamInternalErosion, DischargeByRegime) {
    // Full conduit, grade at the crown at the outlet: pressure flow over the
    // conduit length from the entrance to the downstream face.
    {
        DamState s = Conduit();
        double qc = 0, qu = 0;
        CDisch(s, 118, 100, 1.0, qc, qu);
        const double K = sp(1.49f) / sp(0.02f);
        const double R = 0.25, L = 117 - 15;
        const double S = (118 - 105) / (K * K * std::pow(R, 4.0 / 3.0) / g2 + L);
        EXPECT_NEAR(qc, K * std::pow(R, 2.0 / 3.0) * std::sqrt(S) * 1.0, 1e-9);
        EXPECT_NEAR(qc, 9.91, 0.01);
        EXPECT_EQ(qu, qc);
        EXPECT_EQ(s.flcd(1), kIEFullCrown);
        EXPECT_EQ(s.eyc(1, 11), 105);
        EXPECT_EQ(s.dxc(1, 12), 117);
    }
    // Outlet submerged by the tailwater.
    {
        DamState s = Conduit();
        double qc = 0, qu = 0;
        CDisch(s, 118, 106, 2.0, qc, qu);
        EXPECT_EQ(s.flcd(1), kIEFullTailwater);
        EXPECT_EQ(s.eyc(1, 11), 106);
        EXPECT_NEAR(qu, qc / 2, 1e-12);
    }
    // Headcut at the upstream face: weir flow b a sqrt(2g (e - zc)).
    {
        DamState s = Conduit();
        s.dxc(1, 8) = 12;
        double qc = 0, qu = 0;
        CDisch(s, 110, 100, 1.5, qc, qu);
        const double h = 2.0 / 3.0 * 6, zc = 104 + h;
        EXPECT_NEAR(qc, 1.5 * h * std::sqrt(g2 * (110 - zc)), 1e-9);
        EXPECT_EQ(s.flcd(1), kIEOpenBreach);
        EXPECT_NEAR(s.eyc(1, 11), zc, 1e-12);
        EXPECT_NEAR(s.dxc(1, 11), 60 * (zc - 100) / 20, 1e-9);  // moved onto the face
        // A tailwater above the critical level raises the control and lowers the flow.
        double qt = 0;
        CDisch(s, 110, 109, 1.5, qt, qu);
        EXPECT_NEAR(qt, 1.5 * 5 * std::sqrt(g2 * 1), 1e-9);
    }
    // No flow: at or below the tailwater or the entrance invert.
    {
        DamState s = Conduit();
        double qc = -1, qu = -1;
        CDisch(s, 103, 100, 1.0, qc, qu);
        EXPECT_EQ(qc, 0.0);
        EXPECT_EQ(qu, 0.0);
        EXPECT_EQ(s.flcd(1), kIENoFlow);
        // Without width nothing is written.
        qc = qu = -1;
        CDisch(s, 118, 100, 0.0, qc, qu);
        EXPECT_EQ(qc, -1.0);
    }
    // Free surface at the outlet (low reservoir): the discharge lies between
    // pressure flow and weir flow at the entrance.
    {
        DamState s = Conduit();
        double qc = 0, qu = 0;
        CDisch(s, 105.5, 100, 1.0, qc, qu);
        EXPECT_GT(qc, 0.0);
        EXPECT_TRUE(s.flcd(1) == kIEFreeOutlet || s.flcd(1) == kIEFreeThrough) << s.flcd(1);
        EXPECT_LE(qc, 1.0 * std::sqrt(sp(32.174f) * 1.0) * 1.0 + 1e-9);
    }
}

TEST(DamInternalErosion, ErosionStep) {
    // Stress below critical: the conduit stays, the headcut advances by the
    // energy law.
    {
        DamState s = Conduit();
        s.critss = 1e6;
        s.eyc(1, 9) = 102;  // a headcut 2 ft high at the outlet
        s.flcd(1) = kIEFullCrown;
        CErode(s, 149.5, 150.5, 9.9, 100, 0.5);
        for (int i : {1, 2, 5, 6}) EXPECT_EQ(s.eyc(2, i), s.eyc(1, i)) << i;
        EXPECT_EQ(s.ledgeb2, 149.5);
        EXPECT_EQ(s.hedgeb2, 150.5);
        // ra = C (q H)^(1/3) over half an hour.
        EXPECT_NEAR(s.dxc(2, 8), 120 - 0.5 * std::cbrt(9.9 * 2), 1e-9);
        EXPECT_EQ(s.eyc(2, 9), 102);
    }
    // Tiny flow or no flow: the row is copied.
    for (int code : {kIEFullCrown, kIENoFlow}) {
        DamState s = Conduit();
        s.flcd(1) = code;
        CErode(s, 149.5, 150.5, code == kIENoFlow ? 5.0 : 0.0005, 100, 0.5);
        for (int i = 0; i <= 14; ++i) {
            EXPECT_EQ(s.dxc(2, i), s.dxc(1, i));
            EXPECT_EQ(s.eyc(2, i), s.eyc(1, i));
        }
        EXPECT_EQ(s.hedgeb2 - s.ledgeb2, 1.0);
    }
    // Full-conduit stress enlarges every side by the same depth.
    {
        DamState s = Conduit();
        s.flcd(1) = kIEFullCrown;
        CErode(s, 149.5, 150.5, 9.9, 100, 0.5);
        const double e = 104 - s.eyc(2, 1);
        EXPECT_GT(e, 0.0);
        EXPECT_NEAR(s.eyc(2, 2) - 105, e, 1e-12);
        EXPECT_NEAR(149.5 - s.ledgeb2, e, 1e-12);
        EXPECT_NEAR(s.hedgeb2 - 150.5, e, 1e-12);
    }
}

TEST(DamInternalErosion, RunKeepsSectionBoundsAndWritesSectionFile) {
    damdeck::TempDir dir;
    const auto deck = dir.write(
        "INTERNAL.QLC",
        damdeck::readFile(std::filesystem::path(QUELDA_TEST_DATA) / "dam/internal/INTERNAL.QLC"));
    DamState s;
    damdeck::runInto(s, deck);
    ASSERT_TRUE(s.ierosion);
    ASSERT_GT(s.kpts, 5);
    EXPECT_GT(s.ieflow, 0.0);
    for (int k = 2; k <= s.kpts; ++k) {
        for (int p : {0, 3, 4, 7, 14}) {
            EXPECT_EQ(s.dxc(k, p), s.dxc(1, p)) << k << " " << p;
            EXPECT_EQ(s.eyc(k, p), s.eyc(1, p)) << k << " " << p;
        }
        EXPECT_GE(s.eyc(k, 1), s.eyc(k, 0)) << k;   // invert not below the toe
        EXPECT_LE(s.eyc(k, 2), s.eyc(k, 3)) << k;   // crown not above the crest edge
        EXPECT_GE(s.eyc(k, 9), s.eyc(k, 0)) << k;   // headcut base
        EXPECT_GE(s.dxc(k, 8), s.dxc(k, 0)) << k;   // headcut not past the toe
        EXPECT_GE(s.ledgeb1(k), s.station(1)) << k;
        EXPECT_LE(s.hedgeb1(k), s.station(s.ncrestprf)) << k;
    }
    const auto bri = damdeck::readLines(dir.path / "INTERNAL.BRI");
    ASSERT_GT(bri.size(), 6u);
    EXPECT_EQ(bri[0], std::string(41, ' ') + "Breach Erosion Details");
    EXPECT_EQ(bri[1], "");
    EXPECT_EQ(bri[2], std::string(261, ' ') + "Breach Area Location");
    std::string head = "     Time ", units = "     (hrs)";
    for (int i = 0; i <= 14; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, "    Xc(%2d)    Yc(%2d)", i, i);
        head += b;
    }
    head += " Low Edge  High Edge      Flow";
    for (int i = 0; i < 32; ++i) units += "    (feet)";
    units += "      Code";
    EXPECT_EQ(bri[3], head);
    EXPECT_EQ(bri[4], units);
    for (std::size_t i = 5; i < bri.size(); ++i) EXPECT_EQ(bri[i].size(), 340u) << i;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "INTERNAL.HCT"));
}
