// Principal spillway relations and the hood inlet.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/dam/convergence.h"
#include "engines/dam/principal_spillway.h"
#include "test_report.h"

using namespace quelda::dam;

namespace {
const double g2 = sp(64.348f);
}

TEST(DamPrincipalSpillway, WeirFreeSubmergedAndDry) {
    const double k = 3.0 * std::sqrt(3.0) / 2.0;
    struct Case {
        double E, TW, Q;
    } cases[] = {
        {102, 90, 3.1 * 10 * std::pow(2.0, 1.5)},                       // free: C L H^1.5
        {102, 101.3, 3.1 * 10 * std::pow(2.0, 1.5)},                    // TW below crest + 2H/3
        {102, 101.5, 3.1 * 10 * k * 1.5 * std::sqrt(0.5)},              // submerged
        {100, 90, 0},                                                   // no head
        {102, 102.5, 0},                                                // tailwater above
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WeirDischarge(c.E, 100, 10, 3.1, c.TW), c.Q, 1e-9) << c.E << " " << c.TW;
}

TEST(DamPrincipalSpillway, LowStageOpeningTakesSmallerOfWeirAndOrifice) {
    struct Case {
        double E, TW, Q;
    } cases[] = {
        // Partly full, weir law smaller: 2*3.1*0.5^1.5 against the orifice.
        {100.5, 90, 2 * 3.1 * std::pow(0.5, 1.5)},
        // Above 1.5 opening heights: orifice only, head to the centre.
        {104, 90, 2 * 0.61 * std::sqrt(g2 * 3.5) * 1.0},
        // Tailwater above the centre: head E - TW; weir law excluded (TW above top).
        {104, 101.2, 2 * 0.61 * std::sqrt(g2 * 2.8) * 1.0},
        {99, 90, 0},
        {104, 104.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(OrificeDischarge(c.E, 100, 0.61, 3.1, 2, 1, c.TW), c.Q, 1e-9) << c.E;
    EXPECT_EQ(OrificeDischarge(104, 100, 0.61, 3.1, 2, 0, 90), 0.0);  // no opening
}

TEST(DamPrincipalSpillway, FullPipeAndEntranceOrifice) {
    const double A = 3.14159, R = 0.5, n = 0.013, L = 100, Ke = 0.5;
    const double Kp = sp(29.16f) * n * n / std::pow(R, 4.0 / 3.0);
    // Outlet head at the centre of the outlet (91) above a low tailwater.
    EXPECT_NEAR(PipeDischarge(120, Ke, 2, A, R, L, n, 90, 80),
                A * std::sqrt(g2 * 29 / (1 + Ke + L * Kp)), 1e-9);
    // Tailwater above the outlet centre sets the head.
    EXPECT_NEAR(PipeDischarge(120, Ke, 2, A, R, L, n, 90, 95),
                A * std::sqrt(g2 * 25 / (1 + Ke + L * Kp)), 1e-9);
    // Outlet partly full: the head is taken to half the depth above the invert.
    EXPECT_NEAR(PipeDischarge(90.5, Ke, 2, A, R, L, n, 90, 80),
                A * std::sqrt(g2 * 0.25 / (1 + Ke + L * Kp)), 1e-9);
    EXPECT_EQ(PipeDischarge(90, Ke, 2, A, R, L, n, 90, 80), 0.0);
    EXPECT_EQ(PipeDischarge(120, Ke, 2, A, 0.0, L, 0.0, 90, 80), 0.0);  // never 0/0

    // Entrance submerged: orifice area and coefficient at the barrel centre.
    EXPECT_NEAR(PipeOrificeDischarge(110, 100, 90, 2, A, 0.8, 80, 24),
                A * 0.8 * std::sqrt(g2 * 9), 1e-9);
    // Half-full circular entrance: half the area, head to a quarter depth.
    EXPECT_NEAR(PipeOrificeDischarge(101, 100, 90, 2, A, 0.8, 80, 24),
                0.8 * A * 0.5 * std::sqrt(g2 * 0.5), 1e-3);
    // Rectangular entrance partly full: area in proportion to depth.
    EXPECT_NEAR(PipeOrificeDischarge(101, 100, 90, 2, 8, 0.8, 80, 0),
                0.8 * 8 * 0.5 * std::sqrt(g2 * 0.5), 1e-9);
    EXPECT_EQ(PipeOrificeDischarge(100, 100, 90, 2, A, 0.8, 80, 24), 0.0);
}

TEST(DamPrincipalSpillway, ConduitGeometryAndFillets) {
    double D, A, R;
    PipeGeoProp(D, 24, 0, 0, 2, 6, A, R);
    EXPECT_DOUBLE_EQ(D, 2.0);
    EXPECT_DOUBLE_EQ(A, static_cast<double>(2.0f * 3.14159f * 2.0f * 2.0f / 4.0f));
    EXPECT_DOUBLE_EQ(R, 0.5);
    // 4 x 3 box with 6-inch fillets: 12 - 4 * 0.5 * 0.5 * 0.5.
    PipeGeoProp(D, 0, 4, 3, 2, 6, A, R);
    EXPECT_DOUBLE_EQ(D, 3.0);
    EXPECT_NEAR(A, 2 * 11.5, 1e-12);
    EXPECT_NEAR(R, 11.5 / (8 + 6 + 4 * (std::sqrt(0.5) - 1.0)), 1e-12);
    // Fillet larger than half the width: half the width is the leg.
    PipeGeoProp(D, 0, 0.8, 3, 1, 12, A, R);
    EXPECT_NEAR(A, 2.4 - 2 * 0.4 * 1.0, 1e-12);
    // A box of no size: no hydraulic radius, never 0/0.
    PipeGeoProp(D, 0, 0, 0, 1, 6, A, R);
    EXPECT_EQ(R, 0.0);
}

namespace {

DamState RiserSpillway() {
    DamState s;
    s.psinlet = true;
    s.lscrest = 95;
    s.orifwdt = 1;
    s.orifhgt = 0.5;
    s.olsfullc = 0.61;
    s.olsweirc = 3.1;
    s.hscrest = 100;
    s.weirlen = 10;
    s.psweirfc = 3.1;
    s.inletinvert = 90;
    s.outletinvert = 88;
    s.pipedia = 24;
    s.numpipes = 1;
    s.pipelen = 100;
    s.pipenv = 0.013;
    s.eloss = 0.5;
    s.condorcoeff = 1 / std::sqrt(1.5);
    PipeGeoProp(s.diafeet, s.pipedia, s.condwdt, s.condhgt, s.numpipes, s.fillet, s.pipearea,
                s.hrad);
    return s;
}

}  // namespace

TEST(DamPrincipalSpillway, DischargeIsSmallestControl) {
    DamState s = RiserSpillway();
    for (double E : {94.0, 96.0, 100.5, 101.0, 103.0, 110.0, 130.0}) {
        double Q = -1;
        PSDischarge(s, E, Q, 80);
        const double riser = OrificeDischarge(E, 95, 0.61, 3.1, 1, 0.5, 80) +
                             WeirDischarge(E, 100, 10, 3.1, 80);
        const double entrance =
            PipeOrificeDischarge(E, 90, 88, 2, s.pipearea, s.condorcoeff, 80, 24);
        const double pipe = PipeDischarge(E, 0.5, 2, s.pipearea, 0.5, 100, 0.013, 88, 80);
        EXPECT_DOUBLE_EQ(Q, std::min(std::min(entrance, pipe), riser)) << E;
        EXPECT_EQ(s.twe, 80);
    }
    // Below both riser openings nothing passes whatever the conduit could carry.
    double Q = -1;
    PSDischarge(s, 94.9, Q, 80);
    EXPECT_EQ(Q, 0.0);
    // The orifice area not given is the conduit area.
    EXPECT_DOUBLE_EQ(s.condorarea, s.pipearea);
    // High stage: the riser weir controls; very high: the pipe.
    PSDischarge(s, 100.5, Q, 80);
    EXPECT_NEAR(Q, OrificeDischarge(100.5, 95, 0.61, 3.1, 1, 0.5, 80) +
                       3.1 * 10 * std::pow(0.5, 1.5),
                1e-9);
    PSDischarge(s, 130, Q, 80);
    EXPECT_DOUBLE_EQ(Q, PipeDischarge(130, 0.5, 2, s.pipearea, 0.5, 100, 0.013, 88, 80));
}

TEST(DamPrincipalSpillway, RatingUsesFirstTailwaterElevation) {
    DamState s = RiserSpillway();
    s.condhgl.alloc(2);
    s.conddis.alloc(2);
    s.condhgl(1) = 85;
    s.condhgl(2) = 99;
    s.conddis(2) = 1000;
    std::vector<double> E{96, 100, 104}, Q, TW;
    PSBuild(s, E, Q, 3, TW);
    for (int k = 0; k < 3; ++k) {
        double q;
        PSDischarge(s, E[k], q, 85);
        EXPECT_DOUBLE_EQ(Q[k], q);
        EXPECT_EQ(TW[k], 85);
    }
    EXPECT_TRUE(s.firstcall);
    EXPECT_FALSE(s.hoodprnt);
}

// ------------------------------------------------------------------ hood

namespace {

DamState HoodCase() {
    DamState s;
    s.pshood = true;
    s.pipedia = 24;
    s.pipenv = 0.013;
    s.inletinvert = 100;
    s.bendelev = 95;
    s.outelev = 90;
    s.hlenib = 20;
    s.hlenbo = 80;
    s.circweir = 0.6;
    s.pipeloss = 0.6;
    s.numpipes = 1;
    s.firstcall = true;
    s.hoodprnt = true;
    s.debugps = s.debughood = true;
    return s;
}

}  // namespace

TEST(DamHoodInlet, DetailsOfAHandComputedCase) {
    DamState s = HoodCase();
    damtest::ReportCapture rep(s);
    double Q = 0;
    Hood(s, 110, Q, 80);
    const std::vector<std::string> expected = {
        "",
        "",
        "     Hood Inlet Details",
        "",
        " Conduit Diameter.....  =    24.00 inches",
        " Mannings n value ....  =     0.0130",
        " Crest of PS .........  =   100.00 feet  ",
        " Elev. of MITER ......  =    95.00 feet  ",
        " Elev. of Outlet Invert =    90.00 feet  ",
        " Horz. Length I-M ....  =    20.00 feet  ",
        " Horz. Length M-O ....  =    80.00 feet  ",
        " Weir Entrance Coeff..  =     0.60",
        " Pipe Entrance Coeff..  =     0.60",
        "",
        " Actual Pipe Length...  =     100.8 feet",
        " Pipe Area............  =     3.14 Sq. Ft. ",
        " Cs - Slug Coeff......  =  1.20300",
        " Miter Bend Loss Coeff  =  0.00079",
        " Darcy Fric. Coeff....  =  0.02483(Kp =  0.01242)",
    };
    EXPECT_EQ(rep.lines(), expected);
    // Two diameters of head or more: full-pipe capacity only, with the
    // tailwater raised to the outlet invert plus half a diameter.
    const double l = std::sqrt(425.0) + std::sqrt(6425.0);
    const double kb = 0.013 * (std::atan(0.25) - std::atan(5.0 / 80)) / 3;
    const double dcf = 0.013 * 0.013 * 408.6787676970671 / 1.486 / 1.486 / std::pow(2.0, 0.333);
    const double cp = 3.14159 * std::sqrt(g2 / (l * dcf / 2 + 1 + kb + 0.6));
    EXPECT_NEAR(Q, cp * std::sqrt(110 - 91), 1e-4);
    EXPECT_EQ(s.twe, 80);
    // The details are written once per cycle.
    Hood(s, 105, Q, 80);
    EXPECT_EQ(rep.lines().size(), expected.size());
}

TEST(DamHoodInlet, DischargeRegimes) {
    DamState s = HoodCase();
    s.debugps = false;
    double Q = -1;
    Hood(s, 100, Q, 80);
    EXPECT_EQ(Q, 0.0);  // at the entrance invert
    // Low head (h <= D): weir capacity, less than the pipe.
    Hood(s, 101, Q, 80);
    const double Qw = (s.cw1 + 1.0 * s.cw2) * WetArea(2, 1) * 1.0;
    EXPECT_NEAR(Q, std::min(Qw, s.cp * std::sqrt(101 - 91.0)), 1e-9);
    // Between one and two diameters: larger of weir and slug flow, capped.
    Hood(s, 103, Q, 80);
    const double Qw3 = (s.cw1 + 3 * s.cw2) * WetArea(2, 3) * std::sqrt(3.0);
    EXPECT_NEAR(Q, std::min(std::max(Qw3, 3 * s.cs1 - s.cs2), s.cp * std::sqrt(103 - 91.0)),
                1e-9);
    // Outlet close below the entrance: the tailwater level is the outlet
    // invert plus half the head above it, and the pipe capacity is reduced by
    // the wetted area of that depth.
    {
        DamState t = HoodCase();
        t.debugps = false;
        t.hlenbo = 0;
        t.outelev = 99.5;
        damtest::ReportCapture rep(t);
        double Qt = -1;
        Hood(t, 100.5, Qt, 80);
        const double r = WetArea(2, 1.0) / t.pipearea;
        EXPECT_NEAR(r, 0.5, 1e-4);
        const double Qp = t.cp * std::sqrt(100.5 - 100.0) * r;
        const double Qw3 = (t.cw1 + 0.5 * t.cw2) * WetArea(2, 0.5) * std::sqrt(0.5);
        EXPECT_NEAR(Qt, std::min(Qw3, Qp), 1e-9);
    }
    // Two barrels carry twice.
    double Q2;
    s.numpipes = 2;
    Hood(s, 110, Q2, 80);
    s.numpipes = 1;
    Hood(s, 110, Q, 80);
    EXPECT_NEAR(Q2, 2 * Q, 1e-9);
}

TEST(DamHoodInlet, WetAreaOfCircularBarrel) {
    const double Af = sp(3.1416f) * 4 / 4;
    EXPECT_NEAR(WetArea(2, 1), std::acos(0.0) * 4 / 4, 1e-12);  // half full
    EXPECT_EQ(WetArea(2, 2), Af);
    EXPECT_EQ(WetArea(2, 3), Af);
    EXPECT_NEAR(WetArea(2, 0), 0.0, 1e-12);
    // Filled to h and to D - h the two areas make the full circle.
    for (double h : {0.2, 0.5, 0.9})
        EXPECT_NEAR(WetArea(2, h) + WetArea(2, 2 - h), Af, 1e-9) << h;
    // Quarter depth: segment of half-angle acos(0.5).
    EXPECT_NEAR(WetArea(2, 0.5), std::acos(0.5) - std::sin(std::acos(0.5)) * 0.5, 1e-12);
}

TEST(DamHoodInlet, DataChecks) {
    const std::string W21(21, ' ');
    struct Case {
        const char* name;
        void (*set)(DamState&);
        bool stops;
        std::vector<std::string> lines;
    } cases[] = {
        {"short pipe", [](DamState& s) { s.hlenib = 0.1; }, true,
         {"", "     ***** Error - Hood Inlet data error.Horizontal pipe length of     0.1 not adequate.", ""}},
        {"outlet above inlet", [](DamState& s) { s.outelev = 101; }, true,
         {"", "     ***** Error - Hood Inlet data error.Pipe outlet elevation of     101.0 is greater than inlet,    100.0.", ""}},
        {"bend above inlet", [](DamState& s) { s.bendelev = 100.5; }, true,
         {"", "     ***** Error - Hood Inlet data error.", "Pipe bend elevation of     100.5 is greater than inlet,    100.0.", ""}},
        {"outlet above bend", [](DamState& s) { s.outelev = 96; }, true,
         {"", "     ***** Error - Hood Inlet data error.Pipe outlet elevation of      96.0 is greater than bend,     95.0.", ""}},
        {"n zero", [](DamState& s) { s.pipenv = 0; }, true,
         {"", "     ***** Error - Hood Inlet data error.Pipe Manning's \"n\" value of  0.000is not appropriate.", ""}},
        {"n large", [](DamState& s) { s.pipenv = 0.2; }, false,
         {"", "     ^^^^^ Warning -- Principal Spillway pipe Manning's \"n\" of 0.200",
          W21 + "is greater than 0.100.  Verification suggested.", ""}},
        {"n small", [](DamState& s) { s.pipenv = 0.004; }, false,
         {"", "     ^^^^^ Warning -- Principal Spillway pipe Manning's \"n\" of 0.004",
          W21 + "is less than 0.005.  Verification suggested.", ""}},
        {"n at limits", [](DamState& s) { s.pipenv = 0.1; }, false, {}},
        {"n at lower limit", [](DamState& s) { s.pipenv = 0.005; }, false, {}},
        {"tiny pipe", [](DamState& s) { s.pipedia = 0.1; }, false,
         {"", "     ^^^^^ Warning -- Principal Spillway pipe diameter of   0.1 inches",
          W21 + "is negligably small.  Discharge is rated at 0.0.", ""}},
        {"top of outlet above inlet",
         [](DamState& s) {
             s.hlenbo = 0;
             s.outelev = 99;
         },
         false,
         {"", "     ^^^^^ Warning -- Hood Inlet data outside normal range:.",
          W21 + "Top of pipe elevation at outlet of     101.0 is greater than inlet invert,    100.0.",
          "", "", "       Hood Inlet Rating approximate for conditions less than full pipe flow.", ""}},
        {"mid of outlet above inlet",
         [](DamState& s) {
             s.hlenbo = 0;
             s.outelev = 99.5;
         },
         false,
         {"", "     ^^^^^ Warning -- Hood Inlet data outside normal range:.",
          W21 + "Mid pipe elevation at outlet of     100.5 is greater than inlet invert,    100.0.",
          "", "", "       Hood Inlet Rating approximate for conditions less than full pipe flow.", ""}},
    };
    for (const auto& c : cases) {
        DamState s = HoodCase();
        s.debugps = false;
        c.set(s);
        damtest::ReportCapture rep(s);
        double Q = -1;
        bool stopped = false;
        try {
            Hood(s, 110, Q, 80);
        } catch (const RunStop&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stops) << c.name;
        EXPECT_EQ(rep.lines(), c.lines) << c.name;
        if (!c.stops) {
            EXPECT_TRUE(std::isfinite(Q)) << c.name;
            EXPECT_TRUE(std::isfinite(s.cp) && std::isfinite(s.cw2) && std::isfinite(s.dcf))
                << c.name;
        }
    }
}

TEST(DamHoodInlet, ZeroDiameterRatesZeroWithoutNaN) {
    DamState s = HoodCase();
    s.pipedia = 0;
    damtest::ReportCapture rep(s);
    double Q = -1;
    for (double E : {99.0, 100.5, 102.0, 130.0}) {
        Hood(s, E, Q, 80);
        EXPECT_EQ(Q, 0.0) << E;
    }
    // The details show finite numbers only.
    for (const auto& l : rep.lines()) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    const auto lines = rep.lines();
    EXPECT_EQ(lines.back(), " Darcy Fric. Coeff....  =  0.00000(Kp =  0.00000)");
}
