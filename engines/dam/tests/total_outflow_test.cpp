// Total outflow at a reservoir elevation and its tailwater iteration.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/dam/interp.h"
#include "engines/dam/principal_spillway.h"
#include "engines/dam/total_outflow.h"

using namespace quelda::dam;

namespace {

// Riser weir into a large conduit, one rated auxiliary spillway, a high dam
// and a two-point tailwater rating.
DamState Dam(int tailwaterRows) {
    DamState s;
    s.psinlet = true;
    s.hscrest = 100;
    s.weirlen = 10;
    s.psweirfc = 3.1;
    s.inletinvert = 90;
    s.outletinvert = 85;
    s.pipedia = 120;
    s.numpipes = 1;
    s.pipelen = 50;
    s.pipenv = 0.013;
    s.eloss = 0.5;
    s.condorcoeff = 1 / std::sqrt(1.5);
    PipeGeoProp(s.diafeet, s.pipedia, s.condwdt, s.condhgt, s.numpipes, s.fillet, s.pipearea,
                s.hrad);
    s.nspway = 1;
    s.rating.alloc(1);
    s.rating(1) = true;
    s.aux.crest.alloc(1);
    s.aux.crest(1) = 101;
    s.aux.nrate.alloc(1);
    s.aux.nrate(1) = 2;
    s.aux.relev.alloc(2, 1);
    s.aux.rdisch.alloc(2, 1);
    s.aux.relev(1, 1) = 101;
    s.aux.relev(2, 1) = 103;
    // The first discharge is never set, and the tests count on alloc leaving it 0. The rating then
    // runs from 0 at 101 to 200 at 103, which gives 100 at elevation 102.
    s.aux.rdisch(2, 1) = 200;
    s.topofdam = 200;
    s.numhgl = tailwaterRows;
    s.condhgl.alloc(tailwaterRows);
    s.conddis.alloc(tailwaterRows);
    s.condhgl(1) = 80;
    // The first flow again counts as 0. With two rows the tailwater climbs from 80 to 90 over a
    // flow of 1000, so 500 would give 85; with one row it stays at 80.
    if (tailwaterRows > 1) {
        s.condhgl(2) = 90;
        s.conddis(2) = 1000;
    }
    return s;
}

}  // namespace

// The elevations step through the ranges of the setup: below both crests, between the riser at 100
// and the auxiliary crest at 101, inside the spillway rating, and above its last point at 103. The
// tailwater is found by iteration, so it is held to the rating within a tolerance and not by
// equality.
TEST(DamTotalOutflow, SumOfPartsAndTailwaterMeetsRating) {
    for (double E : {99.0, 100.5, 101.5, 102.0, 104.0}) {
        DamState s = Dam(2);
        Outflow o;
        int fail = 0;
        TotalSpwFlow(s, E, o, BreachNow{}, BreachSection{}, fail);
        EXPECT_DOUBLE_EQ(o.Qtotal, o.Qps + o.QauxTotal + o.Qot + o.Qbr) << E;
        EXPECT_DOUBLE_EQ(o.QauxTotal, o.Qaux[1]);
        const double twRating = Interp(o.Qtotal, s.conddis, s.condhgl, 2);
        EXPECT_NEAR(s.twe, twRating, 0.0015) << E;
        EXPECT_EQ(s.twe, s.hgluse);
        EXPECT_FALSE(s.twwarn);
    }
    DamState s = Dam(2);
    Outflow o;
    int fail = 0;
    TotalSpwFlow(s, 102, o, BreachNow{}, BreachSection{}, fail);
    EXPECT_NEAR(o.Qps, 3.1 * 10 * std::pow(2.0, 1.5), 1e-9);
    EXPECT_NEAR(o.Qaux[1], 100, 1e-9);
    EXPECT_EQ(o.Qot, 0.0);
}

TEST(DamTotalOutflow, OnePointRatingAndAuxBelowCrest) {
    DamState s = Dam(1);
    Outflow o;
    int fail = 0;
    TotalSpwFlow(s, 100.8, o, BreachNow{}, BreachSection{}, fail);
    EXPECT_EQ(s.twe, 80);
    EXPECT_EQ(o.Qaux[1], 0.0);  // crest above the reservoir
    EXPECT_NEAR(o.Qtotal, 3.1 * 10 * std::pow(0.8, 1.5), 1e-9);
}

TEST(DamTotalOutflow, FlowBeyondRatingHoldsLastElevationAndWarns) {
    DamState s = Dam(2);
    Outflow o;
    int fail = 0;
    // The weir formula alone gives 31 * 31.6 = 980 here, so the auxiliary flow is what carries the
    // total past the 1000 at which the tailwater rating ends.
    TotalSpwFlow(s, 110, o, BreachNow{}, BreachSection{}, fail);
    EXPECT_GT(o.Qtotal, 1000);
    EXPECT_EQ(s.twe, 90);
    EXPECT_TRUE(s.twwarn);
}

TEST(DamTotalOutflow, SpillwayFlowWithoutIteration) {
    DamState s = Dam(2);
    EXPECT_NEAR(SpwFlow(s, 102, 80), 3.1 * 10 * std::pow(2.0, 1.5) + 100, 1e-9);
    s.nopspw = true;
    EXPECT_NEAR(SpwFlow(s, 102, 80), 100, 1e-9);
    // Principal spillway discharges given in the structure table.
    DamState t = Dam(1);
    t.psgiven = true;
    t.psinlet = false;
    t.str.n = 2;
    t.str.elev.alloc(2);
    t.str.psq.alloc(2);
    t.str.elev(1) = 95;
    t.str.elev(2) = 105;
    t.str.psq(2) = 50;
    // Elevation 100 lies halfway between 95 and 105, hence half of 50; the auxiliary crest at 101
    // is still dry.
    EXPECT_NEAR(SpwFlow(t, 100, 80), 25, 1e-9);
}

namespace {

// A level crest at 120 ft, 300 ft long, weir coefficient 3, no spillways,
// and an overtopping breach whose headcut stands on the upstream face.
DamState Breached() {
    DamState s;
    s.nopspw = true;
    s.ncrestprf = 2;
    s.nmaxxy = 4;
    s.upoption = 1;
    s.upcoeff = 3.0;
    s.station.alloc(2);
    s.elevation.alloc(2);
    s.station(2) = 300;
    s.elevation(1) = s.elevation(2) = 120;
    s.xdist.alloc(2, 4);
    s.yelev.alloc(2, 4);
    const double x[4] = {0, 60, 72, 132}, y[4] = {100, 120, 120, 100};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 4; ++j) {
            s.xdist(i, j) = x[j - 1];
            s.yelev(i, j) = y[j - 1];
        }
    s.topofdam = 120;
    s.otbreach = true;
    s.numhgl = 1;
    s.condhgl.alloc(1);
    s.conddis.alloc(1);
    s.condhgl(1) = 100;
    return s;
}

// Repeats the profile points of Breached, so both must change together; vertices 2 and 3, counted
// from 1, are the crest edges at 60 and 72.
BreachSection Section() {
    BreachSection sec;
    sec.x = {0, 60, 72, 132};
    sec.y = {100, 120, 120, 100};
    sec.npts = 4;
    sec.iupedge = 2;
    sec.ictl = 3;
    return sec;
}

}  // namespace

TEST(DamTotalOutflow, BreachReplacesOverflowOverItsWidth) {
    const double g = sp(32.174f);
    // The headcut stands at x = 50 on the upstream face, which climbs 20 over 60, so the control
    // elevation is 116.67. The pool at 122 leaves a head of 5.33, two thirds of which is the
    // critical depth 3.56, and qb becomes 38.03 against 8.49 for the unbreached crest.
    const double zface = 100 + 20.0 * 50 / 60;
    const double t = 2.0 * (122 - zface) / 3;
    const double qb = std::sqrt(g * t * t * t);
    const double qmax = 3.0 * std::pow(2.0, 1.5);
    struct Case {
        double width;
        double Qbr;
    } cases[] = {
        {10, 10 * (qb - qmax)},                // narrow: only its width of overflow replaced
        {400, 400 * qb - 300 * qmax},          // wider than the whole overflow
    };
    for (const auto& c : cases) {
        DamState s = Breached();
        Outflow o;
        int fail = 0;
        TotalSpwFlow(s, 122, o, BreachNow{c.width, 110, 50, 110}, Section(), fail);
        // Qot keeps the overflow of the whole crest even with a breach open, and Qbr holds just
        // the excess: 10 * (38.03 - 8.49) = 295 for the narrow case. Adding both therefore counts
        // no water twice.
        EXPECT_NEAR(o.Qot, 300 * qmax, 1e-9);
        EXPECT_NEAR(o.qmax, qmax, 1e-12);
        EXPECT_NEAR(o.qb, qb, 1e-9);
        EXPECT_NEAR(o.Qbr, c.Qbr, 1e-9) << c.width;
        EXPECT_NEAR(o.Qtotal, o.Qbr + o.Qot, 1e-9);
        EXPECT_NEAR(o.zh, zface, 1e-12);
    }
    // The wide breach carries w qb in all.
    DamState s = Breached();
    Outflow o;
    int fail = 0;
    TotalSpwFlow(s, 122, o, BreachNow{400, 110, 50, 110}, Section(), fail);
    EXPECT_NEAR(o.Qtotal, 400 * qb, 1e-9);
    // Reservoir below the headcut top: no breach flow.
    TotalSpwFlow(s, 121, o, BreachNow{400, 121.5, 50, 110}, Section(), fail);
    // The same o held a breach flow from the call at 122, so these zeros also show that a call
    // clears old values.
    EXPECT_EQ(o.qb, 0.0);
    EXPECT_EQ(o.Qbr, 0.0);
}
