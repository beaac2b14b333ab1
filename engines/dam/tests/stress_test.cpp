// Stress on the downstream face, riprap allowable flow and the exit-channel
// stability table.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/common/editfmt.h"
#include "engines/dam/channel.h"
#include "engines/dam/stress.h"
#include "test_report.h"

using namespace quelda::dam;
using quelda::engine::fmtF;
using quelda::engine::fmtI;

namespace {

DamState Face(double maint, bool bare = false) {
    DamState s;
    s.initslope = 3.0;
    s.downrci = 0.03;
    s.dfsgr = 0.02;
    s.downmaint = maint;
    s.downvegcf = 0.6;
    s.baresoil = bare;
    s.hin.dt = 0.5;
    return s;
}

}  // namespace

TEST(DamStress, FaceStressByMaintenanceCode) {
    // Expected values by hand: a sheet of 2 cfs/ft at n = 0.03 on a 3:1 face, with sine 1 / sqrt(1
    // + 9), runs about 0.206 ft deep for a gross stress of about 4.06 lb/ft^2. Code 3 keeps all of
    // it, code 2 scales it by (0.02/0.03)^2 to about 1.80, and code 1 also applies the cover
    // factor, 1 - 0.6 = 0.4, leaving about 0.72.
    const double sinT = 1 / std::sqrt(10.0);
    const double d = std::pow(2 * 0.03 / (1.49 * std::sqrt(sinT)), 0.6);
    const double tau = 62.4 * d * sinT;
    const double r2 = (0.02 / 0.03) * (0.02 / 0.03);
    struct Case {
        double maint;
        double taue;
    } cases[] = {{3, tau}, {2, tau * r2}, {1, 0.4 * tau * r2}};
    for (const auto& c : cases) {
        DamState s = Face(c.maint);
        // runmax starts below the gross stress, so the call has to raise it. The integral starts
        // at 5 to show that the step adds dt * te to the sum so far and does not replace it.
        double runmax = 1.0, integral = 5.0, tg = 0, te = 0;
        EmbStressEval(s, 2.0, runmax, integral, tg, te);
        EXPECT_NEAR(tg, tau, 1e-5 * tau);
        EXPECT_NEAR(te, c.taue, 1e-5 * tau) << c.maint;
        EXPECT_EQ(runmax, tg);
        EXPECT_NEAR(integral, 5.0 + 0.5 * te, 1e-12);
    }
    // Bare soil: gross stress only, no integral.
    DamState b = Face(1, true);
    // te starts at 1 so that the check for 0 shows that the call writes it.
    double runmax = 0, integral = 5.0, tg = 0, te = 1;
    EmbStressEval(b, 2.0, runmax, integral, tg, te);
    EXPECT_NEAR(tg, tau, 1e-5 * tau);
    EXPECT_EQ(te, 0.0);
    EXPECT_EQ(integral, 5.0);
    // No flow: nothing changes but the stresses of the step.
    DamState z = Face(1);
    // tg still holds the stress of the bare-soil call, so its 0 below has to come from this call.
    runmax = 7;
    integral = 3;
    EmbStressEval(z, 0.0, runmax, integral, tg, te);
    EXPECT_EQ(tg, 0.0);
    EXPECT_EQ(te, 0.0);
    EXPECT_EQ(runmax, 7.0);
    EXPECT_EQ(integral, 3.0);
}

TEST(DamStress, RiprapAllowableRelations) {
    const double D = 0.5;
    // Both relations use the gradient S, while RRAllow takes the slope as run over rise: 20 is S =
    // 0.05 on the first relation and 4 is S = 0.25 on the second.
    auto qa0 = [&](double S) { return 3.262 * std::pow(D, 1.786) / std::pow(S, 0.768); };
    auto qa1 = [&](double S) { return 4.3 * std::pow(D, 1.89) / std::pow(S, 0.58); };
    EXPECT_NEAR(RRAllow(D, 20, 1.7, 1.2, 0.4, 40), qa0(0.05), 1e-5 * qa0(0.05));
    EXPECT_NEAR(RRAllow(D, 4, 1.7, 1.2, 0.4, 40), qa1(0.25), 1e-5 * qa1(0.25));
    // Continuous where the relations switch.
    EXPECT_NEAR(RRAllow(D, 1 / 0.0999999, 1.7, 1.2, 0.4, 40), RRAllow(D, 1 / 0.1000001, 1.7, 1.2, 0.4, 40),
                1e-3);
    // The two pairs straddle S = 0.10 and S = 0.17 by 1e-7 on either side, so a jump of more than
    // 1e-3 between neighbouring relations fails.
    EXPECT_NEAR(RRAllow(D, 1 / 0.1699999, 1.7, 1.2, 0.4, 40), RRAllow(D, 1 / 0.1700001, 1.7, 1.2, 0.4, 40),
                1e-3);
    // Steeper than 2.5:1: finite and positive, never above the through-flow
    // capacity (which controls when the stability term is not a positive number).
    for (double slope : {2.0, 1.5, 2.4}) {
        const double S = 1 / slope;
        const double qt = 1.2 * 0.4 * 2.48 * std::sqrt(32.174 * D) * std::pow(S, 0.58) /
                          std::pow(1.7, 2.22);
        const double qa = RRAllow(D, slope, 1.7, 1.2, 0.4, 40);
        EXPECT_TRUE(std::isfinite(qa)) << slope;
        EXPECT_GT(qa, 0.0) << slope;
        EXPECT_LE(qa, qt * (1 + 1e-5)) << slope;
    }
}

namespace {

// One spillway: a level approach, a falling reach and a reach beyond the
// end station.
DamState ExitChannel(double partdia, double endsta) {
    DamState s;
    s.nspway = 1;
    auto& a = s.aux;
    a.nsurf.alloc(1);
    // The point count has to match the four rows allocated in the tables below, which are indexed
    // (point, spillway) from 1.
    a.nsurf(1) = 4;
    a.sid.alloc(1);
    a.sid(1) = "EXIT     ";
    a.botwidth.alloc(1);
    a.botwidth(1) = 20;
    a.sideslope.alloc(1);
    a.sideslope(1) = 3;
    a.endsta.alloc(1);
    a.endsta(1) = endsta;
    for (auto* t : {&a.psta, &a.pelev, &a.prci, &a.pvcf, &a.pmaint, &a.ppartdia}) t->alloc(4, 1);
    // Both falling reaches drop 10 ft in 200 ft, a slope of 5 %. With the same width, roughness
    // and cover they carry equal stresses, so the tests also show how a tie for the maximum is
    // settled.
    const double x[4] = {0, 100, 300, 500}, y[4] = {100, 100, 90, 80};
    for (int j = 1; j <= 4; ++j) {
        a.psta(j, 1) = x[j - 1];
        a.pelev(j, 1) = y[j - 1];
        a.prci(j, 1) = 0.04;
        a.pvcf(j, 1) = 0.5;
        a.pmaint(j, 1) = 1;
        a.ppartdia(j, 1) = partdia;
    }
    return s;
}

}  // namespace

TEST(DamStress, StabilityTableOfAHandComputedReach) {
    DamState s = ExitChannel(1.0, 400);
    damtest::ReportCapture rep(s);
    ComputeStability(s, {0, 200, 500, 300}, 1);
    const double sinT = std::sin(std::atan(0.05));
    const double d = DNorm(500, 20, 3, 1, sinT, 0.04, 25, 0.02);
    const double A = (3 * d + 20) * d;
    const double V = 500 / A;
    const double tau = sinT * d * 62.4;
    const double ratio = (1.0 / 39) / 0.04;
    // The cover factor leaves 1 - 0.5 of the gross stress, and the squared ratio of grain
    // roughness to total n, (0.0256 / 0.04)^2, is about 0.41, so about 0.21 of tau remains.
    const double taue = 0.5 * tau * ratio * ratio;
    const std::string B11(11, ' ');
    const std::vector<std::string> expected = {
        "",
        "          Erosionally Effective Stress for Stability Analysis  of Aux. Exit Channel",
        "          (Refer to Field Manual 412, Chapt. 3, for allowable stresses.)",
        "                                Auxilliary Spillway",
        "               ID = EXIT     ;  Discharge =     500. cfs;   Bottom Width =    20. ft",
        "",
        std::string(76, ' ') + "Total Effective",
        B11 + " Reach   From    To    Slope  Manning's   Cover  Maint Velocity  Stress  Stress",
        B11 + "  No.    Sta     Sta     %        n      Factor   Code   ft/s   lb/ft^2 lb/ft^2",
        B11 + "   2     100.    300.   5.00   0.040     0.500      1" + fmtF(V, 8, 2) +
            fmtF(tau, 10, 5) + fmtF(taue, 8, 5),
        " max.",
        // The next reach starts before the end station; equal stresses keep
        // the first reach as the maximum.
        B11 + "   3     300.    500.   5.00   0.040     0.500      1" + fmtF(V, 8, 2) +
            fmtF(tau, 10, 5) + fmtF(taue, 8, 5),
        "     ",
    };
    // Reach 1 is level and gets no row, so the rows start at reach 2.
    EXPECT_EQ(rep.lines(), expected);
    // The depth is the normal depth of the reach (Manning with n = 0.04).
    const double R = A / (20 + 2 * d * std::sqrt(10.0));
    // d came from the engine's own DNorm, so it is put back into Manning's equation here as a
    // separate check; 20 + 2 d sqrt(1 + 9) is the wetted perimeter for 3:1 sides.
    EXPECT_NEAR(1.486 / 0.04 * A * std::pow(R, 0.667) * std::sqrt(sinT), 500, 0.1);
}

TEST(DamStress, CoarseSoilIsCappedAndWarned) {
    DamState s = ExitChannel(100.0, 1000);
    damtest::ReportCapture rep(s);
    ComputeStability(s, {500}, 1);
    const auto lines = rep.lines();
    // Nine heading lines take indices 0 to 8. Each reach then takes three, its row, the "*" and
    // the maximum mark, at 9 to 11 and 12 to 14; a blank line and the two warning lines end the
    // table.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[10], "*");
    EXPECT_EQ(lines[11], " max.");  // equal stresses: the first reach is the maximum
    EXPECT_EQ(lines[13], "*");
    EXPECT_EQ(lines[14], "     ");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16], "* -- Warning -- Computed value of soil grain roughness greater than specified");
    EXPECT_EQ(lines[17], std::string(11, ' ') + "value of total roughness: check inputs.");
}

TEST(DamStress, TableEndsAtEndStation) {
    // Reach 2, the first that falls, starts at station 100, already past an end station of 0, so
    // no reach is listed.
    DamState s = ExitChannel(1.0, 0);
    damtest::ReportCapture rep(s);
    ComputeStability(s, {500}, 1);
    EXPECT_EQ(rep.lines().size(), 9u);  // headings only
}
