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
    s.aux.rdisch(2, 1) = 200;
    s.topofdam = 200;
    s.numhgl = tailwaterRows;
    s.condhgl.alloc(tailwaterRows);
    s.conddis.alloc(tailwaterRows);
    s.condhgl(1) = 80;
    if (tailwaterRows > 1) {
        s.condhgl(2) = 90;
        s.conddis(2) = 1000;
    }
    return s;
}

}  // namespace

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
    EXPECT_NEAR(SpwFlow(t, 100, 80), 25, 1e-9);
}
