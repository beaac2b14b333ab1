// Erosion laws against values worked by hand (in double precision, so the
// comparisons allow for single-precision rounding).
#include <gtest/gtest.h>

#include <cmath>

#include "integrity.h"
#include "laws.h"

using namespace spill;

namespace {

void ExpectRel(float got, double want, double rel = 2e-5)
{
    EXPECT_NEAR(static_cast<double>(got), want, std::fabs(want) * rel + 1e-7);
}

Vec1<float> Series(int nh, float dt, float q)
{
    Vec1<float> s("qu");
    s.alloc(0, nh + 3, 0.0f);
    s[0] = dt;
    for (int i = 1; i <= nh; ++i) s[i] = q;
    return s;
}

}  // namespace

TEST(SpillLaws, CManTable)
{
    struct Case {
        float vr, ci, nmin;
        double n;
    } cases[] = {
        {1.0f, 5.0f, 0.0f, 0.06890682839466256},
        {36.0f, 5.0f, 0.0f, 0.029294028100682892},
        {100.0f, 5.0f, 0.0f, 0.029294028100682892},  // VR limited to 36
        {0.001f, 5.0f, 0.0f, 0.22791008030581023},   // VR raised to 0.0025 CI^2.5
        {2.0f, 10.0f, 0.0f, 0.16740116536312283},
        {2.0f, 2.0f, 0.5f, 0.5},                     // minimum n wins
        {0.5f, 0.035f, 0.0f, 0.035},                 // an index below 1 is n itself
        {1000.0f, 0.035f, 0.0f, 0.035},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "VR=" << c.vr << " CI=" << c.ci);
        ExpectRel(CMan(c.vr, c.ci, c.nmin), c.n);
    }
}

TEST(SpillLaws, EroCCTable)
{
    ExpectRel(EroCC(0.0f, 100.0f), 3.531);
    ExpectRel(EroCC(20.0f, 110.0f), 0.3008920559073721);
    ExpectRel(EroCC(35.0f, 95.0f), 0.5637452815547015);
    ExpectRel(EroCC(-0.5f, 100.0f), 0.5);  // coefficient given directly
}

TEST(SpillLaws, EroCCNeverNaNOrInfinite)
{
    // A clay content a hair below zero reads as zero clay.
    const float kd = EroCC(-0.000005f, 100.0f);
    EXPECT_TRUE(std::isfinite(kd));
    ExpectRel(kd, 3.531);
    for (float dens : {0.0f, -5.0f}) {
        const float v = EroCC(10.0f, dens);
        EXPECT_TRUE(std::isfinite(v)) << dens;
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(SpillLaws, TauCCIncludingExtrapolation)
{
    // Finer than row 1 (0.000762 in): extrapolated from rows 1 and 2.
    ExpectRel(TauCC(1e-5f), 0.002820689502521379, 1e-4);
    ExpectRel(TauCC(0.001f), 0.002845949969484935, 1e-4);
    ExpectRel(TauCC(0.01f), 0.003518097321172771, 1e-4);
    ExpectRel(TauCC(0.05f), 0.015176120432146136, 1e-4);
    ExpectRel(TauCC(0.5f), 0.2558985, 1e-4);
    // Coarser than row 29 (1.109 in): extrapolated from rows 28 and 29.
    ExpectRel(TauCC(2.0f), 1.023594, 1e-4);
    ExpectRel(TauCC(12.0f), 6.141564, 1e-4);
    ExpectRel(TauCC(100.0f), 51.1797, 1e-4);
}

TEST(SpillLaws, SddtTable)
{
    std::array<float, 58> t{};
    Sddt(t);
    EXPECT_EQ(t[0], 0.2433f);
    EXPECT_EQ(t[28], 5000.0f);
    EXPECT_EQ(t[29], 0.4343f);
    EXPECT_EQ(t[57], 0.05965f);
    EXPECT_EQ(t[14], 56.3f);
    EXPECT_EQ(t[29 + 14], 0.03822f);
}

TEST(SpillLaws, AdRccAndAdvThBrix)
{
    OrlecLaw brix;
    struct Case {
        float kh;
        double c, a0;
    } cases[] = {
        {0.0005f, 8.49712667039589, 0.0},
        {0.01f, 6.678084446930592, 0.0},
        {0.011f, 6.602789404885176, 9.868865596735631e-05},
        {0.05f, 5.406628496107652, 1.7909181674284005},
        {1.0f, 3.04, 4.538766511384593},
        {5.0f, 1.7685440491770608, 6.302124068628502},
        {20.0f, 0.7478769406746277, 8.192174344668954},  // K limited to 18.2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kh);
        ExpectRel(AdRcc(c.kh, brix), c.c, 1e-5);
        if (c.a0 == 0.0)
            EXPECT_EQ(AdvTh(c.kh, brix), 0.0f);
        else
            ExpectRel(AdvTh(c.kh, brix), c.a0, 1e-3);
    }
}

TEST(SpillLaws, OrlecLawsMatchTheEquationGraphs)
{
    OrlecLaw semi;
    semi.orlec = true;
    semi.rtlog = true;
    semi.rtcoef = -1.0f;
    semi.rtconst = 5.0f;
    semi.rtlimit = 0.5f;
    semi.thcoef = 2.0f;
    semi.thexp = 1.5f;
    // C = a ln Kh + b, never below the limit.
    ExpectRel(AdRcc(1.0f, semi), 5.0);
    ExpectRel(AdRcc(10.0f, semi), 5.0 - std::log(10.0));
    ExpectRel(AdRcc(200.0f, semi), 0.5);
    ExpectRel(AdRcc(0.0f, semi), 10000.0);
    // Threshold energy a1 Kh^b1, its 0.333 power.
    ExpectRel(AdvTh(4.0f, semi), std::pow(2.0 * 8.0, 0.333), 1e-5);
    EXPECT_EQ(AdvTh(0.0f, semi), 0.0f);

    OrlecLaw loglog = semi;
    loglog.rtlog = false;
    loglog.rtcoef = 2.0f;
    loglog.rtexp = -0.5f;
    loglog.rtlimit = 0.1f;
    ExpectRel(AdRcc(4.0f, loglog), 1.0);  // 2 * 4^-0.5
    ExpectRel(AdRcc(1000.0f, loglog), 0.1);
}

TEST(SpillLaws, HdCANeverNegative)
{
    OrlecLaw brix;
    // q H = 1: (qH)^0.333 = 1 < A0 at Kh = 5.
    EXPECT_EQ(HdCA(1.0f, 1.0f, 5.0f, 0.1f, brix), 0.0f);
    EXPECT_EQ(HdCA(0.0f, 3.0f, 5.0f, 0.1f, brix), 0.0f);
    const double c = 1.7685440491770608, a0 = 6.302124068628502;
    const double want = c * (std::pow(40.0 * 20.0, 0.333) - a0) * 0.25;
    ExpectRel(HdCA(40.0f, 20.0f, 5.0f, 0.25f, brix), want, 1e-3);
}

TEST(SpillLaws, P3DcStOverfallAndSlope)
{
    Vec1<float> ys("ys"), s("s");
    ys.alloc(6, 0.0f);
    s.alloc(6, 0.0f);
    ys[1] = 100.0f;
    ys[2] = 100.0f;
    ys[3] = 90.0f;
    ys[4] = 89.0f;
    s[1] = 0.0f;
    s[2] = 0.05f;
    s[3] = 0.01f;
    // Headcut moved far upstream of its start: overfall stress only.
    const double tauo = 62.4 * 0.011 * 0.5 * std::pow(2.0 / 0.5, 0.582);
    ExpectRel(P3DcSt(2.0f, 2, 200.0f, 100.0f, ys, 3, s, 100.0f, 98.0f, 0.05f, 1.0f, 0.5f), tauo, 1e-5);
    // Base below point 3: the slope stress of the flattest reach crossed.
    const float got = P3DcSt(2.0f, 2, 101.0f, 100.0f, ys, 3, s, 100.0f, 89.5f, 0.05f, 1.0f, 0.5f);
    const double n = 0.0156;
    const double y = std::pow(n * 1.0 / (1.486 * std::sqrt(0.01)), 0.6);
    const double taus = 62.4 * y * 0.01 / std::cos(std::atan(0.01));
    ExpectRel(got, std::max(tauo, taus), 1e-4);
}

TEST(SpillLaws, P2StrSteeperSecondReach)
{
    // Zero slope on the first reach, supercritical second reach with a jump.
    ExpectRel(P2Str(1.0f, 0.3f, 0.035f, 0.035f, 0.0f, 0.2f, 0.1f, 0.05f), 49.63013103984834, 1e-4);
    // Sloped first reach, supercritical: 62.4 Y S.
    ExpectRel(P2Str(1.0f, 0.2f, 5.0f, 5.0f, 0.05f, 0.05f, 0.5f, 0.05f), 1.8379747775581692, 1e-4);
    EXPECT_EQ(P2Str(0.0f, 0.2f, 5.0f, 5.0f, 0.05f, 0.05f, 0.5f, 0.05f), 0.0f);
}

TEST(SpillLaws, P1FailConstantFlowFailureStep)
{
    // Vegetated reach, level reach upstream, constant 2 cfs/ft at 0.1 h:
    // effective stress 0.0716 lb/ft^2 against an integral of 2.92: the
    // cover fails at step ceil(2.92 / 0.00716) = 408 (maintenance code 1),
    // twice as fast without the cover factor (code 2, supercritical flow).
    Vec1<float> qu = Series(1000, 0.1f, 2.0f);
    bool note = false;
    float nv = 0.0f;
    P1Result r = P1Fail(5.0f, 0.5f, 1, 1.0f, 10.0f, 0.05f, 0.05f, 0.0f, 5.0f, 1000, qu, note, nv);
    EXPECT_EQ(r.failStep, 408);
    EXPECT_EQ(r.pct1, 100);
    EXPECT_EQ(r.pct2, 12);
    EXPECT_EQ(r.depth, 0.5f);
    EXPECT_FALSE(note);
    r = P1Fail(5.0f, 0.5f, 2, 1.0f, 10.0f, 0.05f, 0.05f, 0.0f, 5.0f, 1000, qu, note, nv);
    EXPECT_EQ(r.failStep, 204);
    // Too short a flood: no failure, percentages capped at 99.
    Vec1<float> shortQ = Series(100, 0.1f, 2.0f);
    r = P1Fail(5.0f, 0.5f, 1, 1.0f, 10.0f, 0.05f, 0.05f, 0.0f, 5.0f, 100, shortQ, note, nv);
    EXPECT_EQ(r.failStep, 100);
    EXPECT_EQ(r.depth, 0.0f);
    EXPECT_EQ(r.pct1, 25);  // round(100 * 100 * 0.00716 / 2.92)
}

TEST(SpillLaws, P1FailAllowablePeakAtNeutralRootingDepth)
{
    // Dr = 0.75: 2c - 1.5 = 0, so A = 6.75; a large flood fails on peak stress.
    Vec1<float> qu = Series(10, 0.5f, 30.0f);
    bool note = false;
    float nv = 0.0f;
    P1Result r = P1Fail(0.03f, 0.0f, 1, 0.75f, 10.0f, 0.05f, 0.2f, 0.0f, 0.03f, 10, qu, note, nv);
    EXPECT_EQ(r.failStep, 1);
    EXPECT_EQ(r.pct2, 100);
    EXPECT_EQ(r.depth, 0.5f);
    // One interval above half the allowable integral raises the note.
    EXPECT_TRUE(note);
    EXPECT_GT(nv, 50.0f);
}

TEST(SpillLaws, ClampToInt)
{
    EXPECT_EQ(ClampToInt(std::nanf("")), 0);
    EXPECT_EQ(ClampToInt(1e20f), 1000000000);
    EXPECT_EQ(ClampToInt(-1e20f), -1000000000);
    EXPECT_EQ(ClampToInt(12.9f), 12);
}

TEST(SpillLaws, OrlecFourthValueReachesTheSelectedLaw)
{
    // Whichever field the record reading used, the semi-log law reads its
    // constant and the log-log law its exponent.
    for (bool inConst : {true, false}) {
        A_Orlec_Mod o;
        o.orlec = true;
        o.rtlog = true;
        (inConst ? o.rtconst : o.rtexp) = 5.0f;
        SettleOrlecLaw(o);
        EXPECT_EQ(o.rtconst, 5.0f);
        EXPECT_EQ(o.rtexp, 0.0f);
        o.rtlog = false;
        SettleOrlecLaw(o);
        EXPECT_EQ(o.rtexp, 5.0f);
        EXPECT_EQ(o.rtconst, 0.0f);
    }
}
