/*
 * Checks the set-up of the spillway surface at three levels: single routines on hand-made points,
 * UntyCk on a loaded job, and whole runs through JobDir. The routine tests fill tables in a
 * SpillState, through Geology where the full set is needed, and read the results back from the
 * same state. The error tests load the base fixture, change a value or two in memory and then call
 * UntyCk; the cross-check and warning tests edit the job text and run it from file. The engine's
 * tables count from 1, hence the + 1 on the loop indices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine.h"
#include "format.h"
#include "geoadj.h"
#include "geometry.h"
#include "records.h"
#include "spill_job.h"

using namespace spill;
using namespace spilltest;

namespace {

// Indents of the continuation lines of messages. Report lines are compared whole, so the number of
// blanks matters.
const std::string k17(17, ' ');
const std::string k19(19, ' ');
const std::string k20(20, ' ');

// Current directory switched for the life of the object.
class InDir {
public:
    // The old folder is stored before the switch. Declare the object after the JobDir it points
    // into: it is then destroyed first, and the process has left the scratch folder before JobDir
    // goes.
    explicit InDir(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
    ~InDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

// Reads a job up to GO,HYD (checks included) into st; the report stays open.
void loadJob(const JobDir& d, const std::vector<std::string>& job, SpillState& st) {
    d.write("J.P2D", job);
    StampRun(st, 1665059696LL);
    ASSERT_TRUE(FileOpen(st, d.path("J.P2D").string()));
    int index = 0;
    Load1(st, index);
    ASSERT_EQ(st.io.kstop, 0);
}

std::vector<std::string> report(const JobDir& d, SpillState& st) {
    // Closed first, so that everything printed is in the file before it is read back.
    st.io.prnt.close();
    return d.lines("J.OUT");
}

// Writes points 1 to p.size() and nothing else: the arrays must already be allocated, later
// entries keep their old values, and the caller sets the point count.
void setLine(SpillState& st, Vec1<float>& x, Vec1<float>& y, const std::vector<std::pair<float, float>>& p) {
    (void)st;
    for (std::size_t i = 0; i < p.size(); ++i) {
        x(static_cast<long>(i) + 1) = p[i].first;
        y(static_cast<long>(i) + 1) = p[i].second;
    }
}

}  // namespace

TEST(SpillXYInts, LineIntersections) {
    // p holds x1, y1, x2, y2 of the first line, then the same for the second.
    struct Case { float p[8]; int flag; float xi, yi; };
    // The lines are taken as endless: in the last case y = 0.5x meets y = 0.1(x - 20) at x = -5,
    // outside both segments, and the flag is still 0. In the third case the line falls 35 over
    // 100, so it reaches 875 after 30/35 of the way, at 185.714. Flag 1 marks two level lines at
    // one height, 2 parallel lines and 3 a first line without length.
    const Case cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 0, 5.0f, 5.0f},         // crossing diagonals
        {{0, 0, 10, 10, 10, 0, 20, 10}, 2, 0, 0},              // parallel
        {{100, 905, 200, 870, 100, 875, 200, 875}, 0, 185.714f, 875.0f},
        {{5, 0, 5, 10, 0, 3, 10, 5}, 0, 5.0f, 4.0f},           // first line vertical
        {{0, 2, 10, 2, 0, 2, 10, 2}, 1, 0, 0},                 // no height
        {{5, 0, 5, 10, 7, 0, 7, 10}, 2, 0, 0},                 // both vertical
        {{5, 3, 5, 3, 0, 0, 10, 10}, 3, 0, 0},                 // first line a single point
        {{0, 0, 10, 5, 20, 0, 30, 1}, 0, -5.0f, -2.5f},        // outside the segments
    };
    for (const auto& c : cases) {
        float xi = -1, yi = -1;
        int flag = -1;
        XYInts(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], xi, yi, flag);
        EXPECT_EQ(flag, c.flag) << c.p[0] << "," << c.p[1];
        // The point is compared only where the lines meet; the other flags have no expected point.
        if (c.flag == 0) {
            EXPECT_NEAR(xi, c.xi, 0.002f);
            EXPECT_NEAR(yi, c.yi, 0.002f);
        }
    }
}

TEST(SpillVFCut, CutsAtTheValleyFloor) {
    SpillState st;
    Vec1<float> x("x"), y("y");
    x.alloc(10);
    y.alloc(10);
    // Falling side: the crossing becomes the last point.
    setLine(st, x, y, {{0, 880}, {100, 905}, {200, 870}});
    int n = 3, flag = -1;
    VFCut(x, y, n, 875.0f, flag);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(n, 3);
    // The fall from 905 to 870 passes 875 after 30 of its 35 ft, so x is 185.714. The point at 870
    // is replaced, which keeps n at 3.
    EXPECT_NEAR(x(3), 100.0f + 30.0f / 35.0f * 100.0f, 0.002f);
    EXPECT_EQ(y(3), 875.0f);
    // Rising side: the crossing becomes point 1.
    setLine(st, x, y, {{0, 870}, {100, 905}, {200, 880}});
    n = 3;
    VFCut(x, y, n, 875.0f, flag);
    ASSERT_EQ(n, 3);
    // The rise from 870 to 905 reaches 875 after 5 of 35 ft, at x = 14.286. Point 2 keeps its
    // place.
    EXPECT_NEAR(x(1), 500.0f / 35.0f, 0.002f);
    EXPECT_EQ(y(1), 875.0f);
    EXPECT_EQ(x(2), 100.0f);
    // Valley floor above the top.
    setLine(st, x, y, {{0, 880}, {100, 905}, {200, 870}});
    n = 3;
    VFCut(x, y, n, 910.0f, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(n, 3);
}

namespace {

// A state with its tables allocated and the given materials entered, each as a list of x, y points
// from the first material down the list. With an empty list it serves the tests that only need
// allocated profile and reach arrays.
struct Geology {
    SpillState st;
    explicit Geology(const std::vector<std::vector<std::pair<float, float>>>& mats) {
        st.ext.materialCount = static_cast<int>(mats.size());
        // Fixed sizes, larger than any profile or material used with this struct. They must be set
        // before AllocateTables, which takes its sizes from them.
        st.ext.pointCapacity = 30;
        st.ext.layerCapacity = 70;
        st.ext.profileCapacity = 90;
        st.ext.surfaceRowCount = 6;
        st.ext.reachCapacity = 300;
        AllocateTables(st);
        for (std::size_t k = 0; k < mats.size(); ++k) {
            const long m = static_cast<long>(k) + 1;
            st.mat.nlpnti(m) = static_cast<int>(mats[k].size());
            for (std::size_t j = 0; j < mats[k].size(); ++j) {
                st.mat.xgi(static_cast<long>(j) + 1, m) = mats[k][j].first;
                st.mat.ygi(static_cast<long>(j) + 1, m) = mats[k][j].second;
            }
            st.mat.densi(m) = 100.0f;
        }
        st.var.nlayer = st.ext.materialCount;
    }
    // Outputs of GChexs. What they hold depends on the outcome: m2 is the number of gaps when the
    // order was found, but a material number when the ordering failed.
    int ierr = 0, m2 = 0, npts = 0, trials = 0;
    float xd = 0.0f;
    void order() { GChexs(st, st.var.nlayer, ierr, m2, xd, npts, trials); }
};

}  // namespace

TEST(SpillGChexs, SecondMaterialAboveTheFirstMovesUp) {
    Geology g({{{0, 100}, {200, 100}}, {{50, 102}, {150, 103}}});
    g.order();
    EXPECT_EQ(g.ierr, 0);
    EXPECT_EQ(g.trials, 1);
    // iogm lists the materials from the top down, so material 2 comes first.
    EXPECT_EQ(g.st.mat.iogm(1), 2);
    EXPECT_EQ(g.st.mat.iogm(2), 1);
    ASSERT_EQ(g.npts, 4);
    const float want[4][2] = {{0, 100}, {50, 102}, {150, 103}, {200, 100}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.st.reach.xesf(i + 1), want[i][0]);
        EXPECT_EQ(g.st.reach.yesf(i + 1), want[i][1]);
    }
    // The segments 0-50 and 150-200 lie on no material: two gaps.
    EXPECT_EQ(g.m2, 2);
    // The middle of the last gap, between 150 and 200.
    EXPECT_EQ(g.xd, 175.0f);
}

TEST(SpillGChexs, CrossingMaterialsCannotBeOrdered) {
    // Material 2 is higher at -350 (1050 against 1046), material 1 is higher at 0 (1048.5 against
    // 1040), so neither order fits the whole length.
    Geology g({{{-350, 1046}, {0, 1048.5f}, {850, 1018}}, {{-350, 1050}, {0, 1040}, {850, 1012}}});
    g.order();
    EXPECT_EQ(g.trials, 5);  // more than 2 x 2 trials
    // The pair that could not be ordered, materials 2 and 1, followed by the station where they
    // clash. Error 98 prints the same three values.
    EXPECT_EQ(g.ierr, 2);
    EXPECT_EQ(g.m2, 1);
    EXPECT_EQ(g.xd, -350.0f);
}

TEST(SpillGChexs, NearEqualAndDecreasingStations) {
    {
        // The stations are only 0.005 apart, so the second is moved to 0.01 past the first: 100 +
        // 0.01 = 100.01.
        Geology g({{{100, 10}, {100.005f, 9}, {150, 8}}, {{100.005f, 9}, {160, 5}}});
        g.order();
        EXPECT_EQ(g.ierr, 0);
        EXPECT_NEAR(g.st.mat.xgi(2, 1), 100.01f, 1e-4f);
        EXPECT_NEAR(g.st.mat.xgi(1, 2), 100.01f, 1e-4f);  // the shared point moves too
    }
    {
        // A step back of 0.05 is still repaired in the same way, to 100.01.
        Geology g({{{100, 10}, {99.95f, 9}, {150, 8}}});
        g.order();
        EXPECT_EQ(g.ierr, 0);
        EXPECT_NEAR(g.st.mat.xgi(2, 1), 100.01f, 1e-4f);
    }
    {
        // A step back of 0.2 is too large to repair. The negative ierr sets this failure apart
        // from the ordering failure, which gives a positive one.
        Geology g({{{0, 12}, {50, 11}}, {{100, 10}, {99.8f, 9}, {150, 8}}});
        g.order();
        EXPECT_EQ(g.ierr, -2);
        EXPECT_EQ(g.m2, 2);
    }
}

// SrfRfn merges the surface points with the reach ends. A reach end within 1.5 ft of a point, on
// either side, adds no station and the change of reach falls on that point; an end at 50, far from
// both neighbours, becomes a new point. Points on a straight line within one reach are dropped, so
// four points falling 5 ft per 50 ft leave only 0 and 150.
TEST(SpillSrfRfn, ProfileAgainstReaches) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> profile;
        std::vector<std::pair<float, float>> reaches;  // from, to
        std::vector<float> stations;                    // of the refined profile
        std::vector<float> ci;                          // per segment
    };
    const std::vector<Case> cases = {
        {"reach end 1.5 ft upstream of a point", {{0, 100}, {100, 100}, {200, 90}}, {{0, 98.5f}, {98.5f, 200}},
         {0, 100, 200}, {1, 2}},
        {"reach end inside a segment", {{0, 100}, {100, 100}, {200, 90}}, {{0, 50}, {50, 200}}, {0, 50, 100, 200},
         {1, 2, 2}},
        {"collinear points in one reach", {{0, 100}, {50, 95}, {100, 90}, {150, 85}}, {{0, 150}}, {0, 150}, {1}},
        {"reach end 1.5 ft downstream of a point", {{0, 100}, {100, 100}, {200, 90}}, {{0, 101.5f}, {101.5f, 200}},
         {0, 100, 200}, {1, 2}},
    };
    for (const auto& c : cases) {
        Geology g({});
        SpillState& st = g.st;
        st.var.acsurf = "N";
        st.var.nspi = static_cast<int>(c.profile.size());
        setLine(st, st.reach.xsi, st.reach.ysi, c.profile);
        st.var.nsrch = static_cast<int>(c.reaches.size());
        for (std::size_t j = 0; j < c.reaches.size(); ++j) {
            const long r = static_cast<long>(j) + 1;
            st.reach.xsx1(r) = c.reaches[j].first;
            st.reach.xsx2(r) = c.reaches[j].second;
            // The reach number doubles as its index value, so ciri tells directly which reach each
            // segment was given.
            st.reach.cii(r) = static_cast<float>(r);
        }
        // Far below the lowest profile point, 85, so the valley floor does not shorten any of the
        // profiles.
        st.var.evvf = 10.0f;
        SrfRfn(st, 0.0f);
        ASSERT_EQ(st.var.nsp, static_cast<int>(c.stations.size())) << c.name;
        for (std::size_t i = 0; i < c.stations.size(); ++i)
            EXPECT_EQ(st.reach.xs(static_cast<long>(i) + 1), c.stations[i]) << c.name << " point " << i + 1;
        for (std::size_t i = 0; i < c.ci.size(); ++i)
            EXPECT_EQ(st.reach.ciri(static_cast<long>(i) + 1), c.ci[i]) << c.name << " segment " << i + 1;
    }
}

TEST(SpillAdvSlCk, InletAndExitSteps) {
    Vec1<float> y("y");
    y.alloc(6);
    // The surface falls from point 1 to 2 before the crest at 105 and rises from point 5 to 6
    // after it. Each result is the point where the wrong-way step starts.
    const float ys[6] = {100, 99, 105, 105, 103, 104};
    for (int i = 0; i < 6; ++i) y(i + 1) = ys[i];
    int in = -1, ex = -1;
    AdvSlCk(y, 6, in, ex);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(ex, 5);
    // One point has no steps. The variables still hold 1 and 5 from the first call, so the zeros
    // show that both are reset.
    AdvSlCk(y, 1, in, ex);
    EXPECT_EQ(in, 0);
    EXPECT_EQ(ex, 0);
}

TEST(SpillSurfSum, SurfaceConditionsTable) {
    Geology g({});
    SpillState& st = g.st;
    JobDir d("surfsum");
    st.io.prnt.open(d.path("S.OUT").string());
    // Points: a rising inlet, a level crest, a 0.005 ft step, a steep drop,
    // a 50 % slope and an exit.
    setLine(st, st.reach.xs, st.reach.ys,
            {{-100, 98}, {0, 100}, {50, 100}, {50.005f, 99.9f}, {50.02f, 98.9f}, {51.02f, 98.4f}, {200, 90}});
    st.var.nsp = 7;
    // Entry i belongs to the segment from point i to point i + 1, so seven points need six values.
    const float ci[6] = {5.0f, 1.0f, 0.035f, 5.0f, 5.0f, 0.03f};
    const float cf[6] = {0.9f, 0.0f, 0.0f, 0.9f, 0.9f, 0.0f};
    const int mc[6] = {1, 2, 3, 1, 1, 3};
    const float rd[6] = {1.5f, 0.499f, 0.499f, 1.5f, 1.5f, 0.499f};
    for (int i = 1; i <= 6; ++i) {
        st.reach.ciri(i) = ci[i - 1];
        st.reach.cfri(i) = cf[i - 1];
        st.reach.mcri(i) = mc[i - 1];
        st.reach.drtri(i) = rd[i - 1];
    }
    // These indices drive the location column: segment 1 is INLET, segment 2 lies before ibg and
    // is CREST, 3 to 5 are EXIT, and from iece = 6 on the word is printed in small letters.
    st.var.ibs = 1;
    st.var.ibg = 3;
    st.var.iece = 6;
    SurfSum(st);
    st.io.prnt.close();
    const std::string stars = "  " + std::string(75, '*');
    // Slopes are positive downhill: (98 - 100) / 100 gives -2.0 and (98.4 - 90) / 148.98 gives
    // 5.6. The two drops over 0.005 and 0.015 ft print as vert. instead of a percentage. Index
    // values up to 1 get three decimals, larger ones get one, and the rows with a rooting depth of
    // 0.499 leave that column blank.
    const std::vector<std::string> want = {
        stars,
        "",
        " Summary of Auxiliary Spillway Surface Conditions used in Computations by Reach",
        "",
        " Reach  from     to   Slope  Retardance  Vegetal  Maint. Rooting  Reach",
        "        Sta     Sta            Curve      Cover    Code   Depth  Location",
        "        (ft)    (ft)   (%)     INDEX@     FACTOR          (ft)     *       ",
        " -----  ----    ----  ------ ----------  -------  -----  ------- --------",
        "   1   -100.      0.   -2.0     5.0       0.90       1     1.5    INLET ",
        "   2      0.     50.    0.0     1.000     0.00       2            CREST ",
        "   3     50.     50.  vert.     0.035     0.00       3            EXIT  ",
        "   4     50.     50.  vert.     5.0       0.90       1     1.5    EXIT  ",
        "   5     50.     51.   50.0     5.0       0.90       1     1.5    EXIT  ",
        "   6     51.    200.    5.6     0.030     0.00       3            exit  ",
        "  ",
        "  @ The program interprets retardance curve index entries of less than 1 as    Manning's \"n\" values.",
        stars,
    };
    EXPECT_EQ(d.lines("S.OUT"), want) << dump(d.lines("S.OUT"));
}

TEST(SpillSurfSum, OnePointProfile) {
    Geology g({});
    SpillState& st = g.st;
    JobDir d("surfsum1");
    st.io.prnt.open(d.path("S.OUT").string());
    st.var.nsp = 1;
    SurfSum(st);
    st.io.prnt.close();
    const auto out = d.lines("S.OUT");
    // The 17 lines of the full table less its six rows and the note on Manning's "n".
    ASSERT_EQ(out.size(), 10u);
    // Without rows the note is left out, and so is the @ in the heading that refers to it.
    EXPECT_EQ(out[6], "        (ft)    (ft)   (%)     INDEX      FACTOR          (ft)     *       ");
    EXPECT_EQ(out[8], "  ");
}

TEST(SpillSetup, ErrorsOfTheSetUp) {
    struct Case {
        const char* name;
        std::function<void(SpillState&)> change;
        std::vector<std::string> lines;
    };
    // Each change is made after loading, so the checks on the job text have already passed and
    // only the set-up can object. The values in the messages come from the change and the fixture:
    // a valley floor of 1060 lies above the highest surface point at 1048.50, and station 900 lies
    // beyond the surface's end at 813.
    const std::vector<Case> cases = {
        {"e96", [](SpillState& st) { st.sw.kestbl[1] = 0; },
         {" ***** Error(96) - Integrity Analysis requires ASCOORD, ASMATERIAL,", k19 + "and ASSURFACE Tables."}},
        {"e97", [](SpillState& st) { st.sw.kestbl[3] = 0; },
         {" ***** Error(97) - This Analysis requires an ASSURFACE Table to be entered.",
          k19 + "CI Or \"n\" values are required."}},
        {"e99",
         [](SpillState& st) {
             st.mat.xgi(3, 1) = -110.0f;  // point 3 of material 1 behind point 2 (-100)
         },
         {" ***** Error(99) - Points  2 and  3 of Material No.  1 do not satisfy",
          k19 + "requirements for increasing X-distance."}},
        {"e101", [](SpillState& st) { st.var.evvf = 1060.0f; },
         {" ***** Error(101) - Elevation of Valley Floor  1060.00 is higher than maximum",
          k20 + "point of the existing surface  1048.50."}},
        {"e104", [](SpillState& st) { st.var.tiesta = 900.0f; },
         {" ***** Error(104) - Tie-in Station   900. is outside of existing surface range",
          k20 + "of X-distances,   -350. and    813. ft."}},
        {"e109", [](SpillState& st) { st.var.nspi = 1; },
         {" ***** Error(109) - Spillway Surface has  1 point(s). Run Stopped."}},
        {"e98",
         [](SpillState& st) {
             // At the other stations material 1 is on top, so swapping the two only moves the
             // conflict elsewhere. The 5 trials are one more than the limit of 2 x 2.
             st.mat.ygi(1, 2) = 1050.0f;  // material 2 above material 1 at -350 only
         },
         {" ***** Error(98) - Unable to re-order materials so no lower numbered material",
          k19 + "is below a higher one.  Problem appears to involve Materials",
          k19 + "No.  2 and  1 in the vicinity of X-distance  -350.;",
          k19 + "attempted   5 re-ordering trials before exiting."}},
        {"e105", [](SpillState& st) { st.mat.ygi(5, 2) = 1019.0f; st.mat.ygi(8, 1) = 1021.0f; },
         {" ***** Error(105) - Last surface point, Elevation  1021.0 did not reach",
          k20 + "the Valley Floor elevation  1020.0.  Pass  Stopped."}},
    };
    for (const auto& c : cases) {
        JobDir d(c.name);
        // Must follow d and come before the job is loaded, so that the whole set-up runs inside
        // the scratch folder.
        InDir here(d.path(""));
        SpillState st;
        loadJob(d, fixture("base.p2d"), st);
        c.change(st);
        UntyCk(st);
        // Every error here has to stop the run and be counted exactly once; a second count would
        // mean that the set-up went on after the first.
        EXPECT_EQ(st.var.istop, 1) << c.name;
        EXPECT_EQ(st.io.kstop, 1) << c.name;
        EXPECT_EQ(st.var.nerr, 1) << c.name;
        const auto out = report(d, st);
        EXPECT_TRUE(hasMessage(out, c.lines)) << c.name << "\n" << dump(out);
        EXPECT_FALSE(d.exists("J.DG5")) << c.name;  // the set-up stopped before graph 5
    }
}

TEST(SpillSetup, CrossChecks) {
    struct Case {
        const char* name;
        std::vector<std::string> job;
        std::vector<std::string> lines;
        int nerr;
    };
    const auto b = fixture("base.p2d");
    // Each case replaces one record of the base job. The limits show in pairs: a retardance index
    // of 16 is an error while 12 only draws a warning, and a cover factor of 1.2 is an error while
    // a maintenance code of 7 is replaced by 3. In the ASDATA case 0.005 is raised to the minimum
    // of 0.010, and the second reach, left blank, reads as 0 and gets the default of 0.04. The
    // texts must match the report character by character.
    const std::vector<Case> cases = {
        {"e46", replaceLine(b, "POOLDATA", {"POOLDATA  ELEV"}),
         {" ***** Error(46) - Valley Floor Elevation is required input on POOLDATA", k19 + "record with Integrity Analysis."},
         1},
        {"e114", replaceLine(b, "          0         100       5.0", {rec("", {"0", "100", "16", "0.9", "1", "1.5"})}),
         {" ***** Error(114) - Vegetal Retardance Curve Index of  16.0 on ASSURFACE", k20 + "Reach  3 is out of range."},
         1},
        {"w10", replaceLine(b, "          0         100       5.0", {rec("", {"0", "100", "12", "0.9", "1", "1.5"})}),
         {" ***** Warning - Vegetal Retardance Curve Index exceeded 10.0 onASSURFACE", k17 + "Reach  3."}, 0},
        {"minimum", replaceLine(b, "ASDATA", {"ASDATA    41                  0.005     3.0"}),
         {" ***** Warning - Minimum Manning's \"n\" of 0.010 used in place of given Vegetal",
          k17 + "Retardamce Curve Index of 0.0050 on ASDATA    Reach  1.", "",
          " ***** Message - Default Manning's \"n\" of 0.04 used in place of given Vegetal",
          k17 + "Retardance Curve Index of 0.0000 on ASDATA    Reach  2."},
         0},
        {"e113", replaceLine(b, "          0         100       5.0", {rec("", {"0", "100", "5", "1.2", "1", "1.5"})}),
         {" ***** Error(113) - Vegetal Cover Factor of   1.2 on ASSURFACE Reach  3", k20 + "is out of range."}, 1},
        {"maint", replaceLine(b, "          0         100       5.0", {rec("", {"0", "100", "5", "0.9", "7", "1.5"})}),
         {" ***** Warning - Maintenance Code for ASSURFACE Reach record  3", k17 + "is out of range 1-3, value of 3 used."},
         0},
    };
    for (const auto& c : cases) {
        JobDir d(c.name);
        SpillState st;
        const auto out = d.runJob(c.job, st);
        EXPECT_TRUE(hasMessage(out, c.lines)) << c.name << "\n" << dump(out);
        // Warnings and messages leave nerr at 0, so this separates corrected input from refused
        // input.
        EXPECT_EQ(st.var.nerr, c.nerr) << c.name;
    }
}

TEST(SpillSetup, WarningsOfTheSetUp) {
    struct Case {
        const char* name;
        std::vector<std::string> job;
        std::vector<std::string> lines;
    };
    const auto b = fixture("base.p2d");
    // The valley floor case sets 1041, just above the lowest material's top of 1040. In the gap
    // case that material is stretched to -400 and 900, past the ends of the one above it; the
    // reported 875 is the middle of the last gap, from 850 to 900. The inlet case drops from 1045
    // to 1044 before rising to 1048, and the warning names the point where the drop starts.
    const std::vector<Case> cases = {
        {"valley floor above the lowest material", replaceLine(b, "POOLDATA", {"POOLDATA  ELEV                                              1041.0"}),
         {" ***** Warning - Elevation of Valley Floor,  1041.00, is higher than highest point",
          k17 + " 1040.00 on lowest material in the ASCOORD Table."}},
        {"gap", replaceLine(replaceLine(b, "          -350      1038.0", {rec("", {"-400", "1038.0", "0", "1040.0", "300", "1036.0"})}),
                            "          600       1026.0", {rec("", {"600", "1026.0", "900", "1010.0"})}),
         {" ***** Warning - Gap found between materials at surface,  2 points involved",
          k17 + "including X-distance   875.00.  Standard fixup made.", k17 + "Check results, Processing continued."}},
        {"inlet dip", replaceLine(b, "          -300      1045.0", {rec("", {"-300", "1045.0", "-200", "1044.0", "0", "1048.0"})}),
         {" ***** Warning - Downward slope found in Inlet Channel of existing Aux. Spillway",
          k17 + "starting at X = -300., Y = 1045.00; Next Y = 1044.00."}},
    };
    for (const auto& c : cases) {
        JobDir d("warn");
        SpillState st;
        const auto out = d.runJob(c.job, st);
        EXPECT_TRUE(hasMessage(out, c.lines)) << c.name << "\n" << dump(out);
        EXPECT_EQ(st.var.nerr, 0) << c.name;
        // A lower bound only, as a job may draw other warnings besides the one looked for.
        EXPECT_GE(st.var.nwarn, 1) << c.name;
    }
}
