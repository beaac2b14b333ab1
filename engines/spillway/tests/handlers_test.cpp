/*
 * Exercises the record handlers in two ways. Direct tests put table rows into the scratch copy,
 * pass columns 11-80 of the opening record to the handler and inspect the state. The others swap
 * records of the base fixture, run the whole job and search the report for the exact message
 * lines. Input errors mostly leave the run status at 0 and show in nerr or istop, so those are
 * checked apart from the status. Where a test calls a handler twice on one state, the second call
 * must replace what the first left behind.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "format.h"
#include "records.h"
#include "spill_job.h"

using namespace spill;
using namespace spilltest;

namespace {

// Indents of continuation lines, as wide as the prefix they follow: 17 for a warning or message,
// 19 for an error with a two-digit number.
const std::string k17(17, ' ');
const std::string k19(19, ' ');

// Columns 11-80 of a record.
std::string text(const std::string& record) { return record80(record).substr(10, 70); }

// Puts records into the scratch copy, positioned at the first.
void scratch(SpillState& st, const std::vector<std::string>& records) {
    // Clearing first makes a second table start at its own first row instead of behind the rows of
    // the table before it.
    st.io.scratch.clear();
    for (const auto& r : records) {
        std::string line = record80(r);
        std::string word = line.substr(0, 10);
        int idx = 0;
        // Cntrl derives the record index from the first ten columns; the index is stored beside
        // the remaining 70, so the handler can tell a data row from ENDTABLE.
        Cntrl(idx, word);
        st.io.scratch.recs.push_back({idx, line.substr(10, 70)});
    }
}

// Packs flows five to a record behind a blank first field. A record is made just when five values
// are together, so the lists passed in have to be multiples of five.
std::vector<std::string> flows(std::initializer_list<const char*> v) {
    std::vector<std::string> rows;
    std::vector<std::string> cur;
    for (const char* f : v) {
        cur.push_back(f);
        if (cur.size() == 5) {
            rows.push_back(rec("", {"", cur[0], cur[1], cur[2], cur[3], cur[4]}));
            cur.clear();
        }
    }
    return rows;
}

}  // namespace

TEST(SpillLHyd, TrimAndPeak) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int nhpts;
        float qkeep, tkeep;
    };
    // The step is 0.5 and the start 1.0. One point is kept after the last positive flow: in the
    // first case that flow is point 4, so nhpts is 5, and ten positive flows give 11. The peak
    // time is start + (point - 1) x step, so a peak at point 3 gives 2.0. Of two equal peaks the
    // first counts, here point 2 at time 1.5.
    const std::vector<Case> cases = {
        {"peak in the middle", flows({"0", "10", "50", "20", "0", "0", "0", "0", "0", "0"}), 5, 50.0f, 1.0f + 2 * 0.5f},
        {"last value positive", flows({"1", "2", "3", "4", "6", "5", "5", "5", "5", "5"}), 11, 6.0f, 1.0f + 4 * 0.5f},
        {"two equal peaks", flows({"0", "30", "10", "30", "0"}), 5, 30.0f, 1.0f + 1 * 0.5f},
        {"only the step record", {}, 0, 0.0f, 0.0f},
        {"all zero", flows({"0", "0", "0", "0", "0"}), 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SpillState st;
        std::vector<std::string> recs = {rec("", {"", "0.5", "1.0"})};
        recs.insert(recs.end(), c.rows.begin(), c.rows.end());
        recs.push_back("ENDTABLE");
        scratch(st, recs);
        EXPECT_FALSE(LHyd(st, text("HYD                           My title")));
        EXPECT_EQ(st.var.nhpts, c.nhpts) << c.name;
        EXPECT_EQ(st.var.qkeep, c.qkeep) << c.name;
        EXPECT_EQ(st.var.tkeep, c.tkeep) << c.name;
        // The room follows the records read, not the trimmed count: two rows of five give 10 + 3 =
        // 13. The three spare places leave space for the point kept after a last positive flow.
        EXPECT_EQ(st.hydro.hydro.hi(), static_cast<long>(5 * c.rows.size() + 3)) << c.name;
        EXPECT_EQ(st.hydro.qt.lo(), 0) << c.name;
        EXPECT_EQ(st.var.delth, 0.5f);
        EXPECT_EQ(st.var.hydstart, 1.0f);
        EXPECT_EQ(st.var.htitle, padTo("My title", 40));
    }
}

// Here even the step record is absent, unlike the case above with a step and no flows, which
// passes. The error is counted and reported, yet the run still returns 0.
TEST(SpillLHyd, NoValuesIsAnErrorBeforeAllocation) {
    JobDir d("hydempty");
    d.write("J.P2D", {"VOSK      10/06/2022", "HYD", "ENDTABLE", "ENDJOB", "ENDRUN"});
    SpillState st;
    EXPECT_EQ(d.run("J.P2D", st), 0);
    const auto out = d.lines("J.OUT");
    EXPECT_TRUE(hasBlock(out, {"", "", " Error encountered reading Hydrograph values."})) << dump(out);
    EXPECT_FALSE(st.hydro.hydro.allocated());
    EXPECT_EQ(st.var.nerr, 1);
}

// The first table leaves room for 5 + 3 = 8 values and the second brings 15, so the handler has to
// allocate again. Its last flow is positive, hence 15 + 1 = 16 points.
TEST(SpillLHyd, LongerSecondTableGetsRoom) {
    SpillState st;
    scratch(st, {rec("", {"", "1", "0"}), flows({"1", "2", "3", "2", "1"})[0], "ENDTABLE"});
    EXPECT_FALSE(LHyd(st, text("HYD")));
    std::vector<std::string> recs = {rec("", {"", "1", "0"})};
    for (const auto& r : flows({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "9", "8", "7", "6", "5"}))
        recs.push_back(r);
    recs.push_back("ENDTABLE");
    scratch(st, recs);
    EXPECT_FALSE(LHyd(st, text("HYD")));
    EXPECT_EQ(st.var.nhpts, 16);
    EXPECT_EQ(st.var.qkeep, 10.0f);
}

TEST(SpillRecords, BottomWidthsOrlecAndPool) {
    SpillState st;
    LBtmWidth(st, text(rec("BTMWIDTH", {"FEET", "100", "0", "150"})));
    // The zero between two widths is counted and keeps its place, so 150 stays the third entry.
    // The next record has no widths and must bring the count back to 0.
    EXPECT_EQ(st.var.bottomWidthCount, 3);
    EXPECT_EQ(st.var.bwdth[2], 0.0f);
    LBtmWidth(st, text(rec("BTMWIDTH", {"FEET"})));
    EXPECT_EQ(st.var.bottomWidthCount, 0);
    LOrlec(st, text(rec("ORLEC", {"1.5", "0.5", "2.0", "2.5", "0.1", "0"})));
    EXPECT_TRUE(st.orl.orlec);
    EXPECT_TRUE(st.orl.rtlog);
    EXPECT_EQ(st.orl.rtexp, 2.5f);
    // The sixth field decides where the fourth value, 2.5, goes: with 0 it becomes rtexp, with 1
    // rtconst. The other one is set to zero, which matters here because both records go into the
    // same state.
    EXPECT_EQ(st.orl.rtconst, 0.0f);
    LOrlec(st, text(rec("ORLEC", {"1.5", "0.5", "2.0", "2.5", "0.1", "1"})));
    EXPECT_FALSE(st.orl.rtlog);
    EXPECT_EQ(st.orl.rtconst, 2.5f);
    EXPECT_EQ(st.orl.rtexp, 0.0f);
    LPool(st, text("POOLDATA  ELEV                                              1020.5"));
    EXPECT_EQ(st.var.evvf, 1020.5f);
}

TEST(SpillRecords, RetardanceClassTable) {
    struct Case { char cls; float ci; };
    // The letters A to E select an index; lower case is not folded, so b gives 0 just as a blank
    // does.
    const Case cases[] = {{'A', 10.0f}, {'B', 7.64f}, {'C', 5.6f}, {'D', 4.44f}, {'E', 2.88f}, {'b', 0.0f}, {' ', 0.0f}};
    for (const auto& c : cases) {
        SpillState st;
        std::string r = "ASDATA    41";
        // The prefix is 12 characters long, so the letter lands in column 13, where the handler
        // looks for the class.
        r.push_back(c.cls);
        EXPECT_FALSE(LAsData(st, text(r)));
        EXPECT_EQ(st.var.ciesr, c.ci) << c.cls;
        EXPECT_EQ(st.var.kes, 1);
    }
}

TEST(SpillRecords, AsDataMessagesAndExitSlope) {
    JobDir d("asdata");
    // Class B, inlet 0, exit 0.035, exit slope 2 (percent).
    auto job = replaceLine(fixture("base.p2d"), "ASDATA", {"ASDATA    41B       0         0         3.0       0.035     2"});
    d.write("J.P2D", job);
    SpillState st;
    d.run("J.P2D", st);
    const auto out = d.lines("J.OUT");
    EXPECT_TRUE(hasBlock(out, {"", " ***** Warning - Flow Resistance inFormation entered more than once on",
                               k17 + "ASData record, Retardance Class (col. 13) ignored in  EXIT."}))
        << dump(out);
    EXPECT_TRUE(hasBlock(out, {"", " ***** Message - Vegetal Retardance Index (Ci) of  7.64 used for Retardance ",
                               k17 + "Class B (Table 3.2, FM-412)."}));
    // The exit's own value of 0.035 wins over class B, while the report above still names the
    // class index 7.64 as used.
    EXPECT_EQ(st.var.rufxt, 0.035f);
}

TEST(SpillMaterials, CoordTablesOutOfOrder) {
    // Three tables numbered 1, 3, 2: only the first is read.
    std::vector<std::string> job = fixture("base.p2d");
    // replaceLine puts the given records in place of the one that starts with its second argument;
    // the added table is slipped in ahead of GRAPHICS so that it comes last, after table 3.
    job = replaceLine(job, "ASCOORD   2", {"ASCOORD   3         Third"});
    job = replaceLine(job, "GRAPHICS", {"ASCOORD   2         Second", rec("", {"0", "1030", "100", "1029"}), "ENDTABLE",
                                         "GRAPHICS  I"});
    job = replaceLine(job, "ASMATERIAL", {"ASMATERIAL4         5"});
    job = replaceLine(job, "          3         8", {rec("", {"4", "8", "0.002", "20", "95", "0.01"})});
    const auto good = replaceLine(job, "          4         12", {rec("", {"2", "12", "0.004", "25", "110", "0.1"})});
    {
        SpillState st;
        JobDir d("order");
        d.write("J.P2D", good);
        d.run("J.P2D", st);
        // The table count still includes the tables that were not read, so material numbers up to
        // 3 and the two fills numbered 4 and 5 pass the check.
        EXPECT_EQ(st.ext.materialCount, 3);
        EXPECT_EQ(st.var.nlayer, 3);  // tables 3 and 2 counted, not read
        EXPECT_EQ(st.var.nerr, 0) << dump(d.lines("J.OUT"));
        EXPECT_FALSE(hasBlock(d.lines("J.OUT"), {" ***** Error(25)"}));
    }
    // The materials precede the coordinate tables: M materials are known then.
    job = replaceLine(good, "          2         12", {rec("", {"6", "12", "0.004", "25", "110", "0.1"})});
    SpillState st;
    JobDir d("order6");
    const auto out = d.runJob(job, st);
    EXPECT_EQ(st.var.nerr, 1);
    // With 3 materials and fills 4 and 5, number 6 matches nothing. The message says 0 tables
    // because ASMATERIAL is handled before the first ASCOORD table.
    EXPECT_TRUE(hasBlock(out, {"", " ***** Error(25) - Material  6 in the ASMATERIAL table Does not agree with ",
                               k19 + "Material numbers from the  0 ASCOORD tables."}))
        << dump(out);
}

TEST(SpillMaterials, MaterialNumberBelowOne) {
    auto job = replaceLine(fixture("base.p2d"), "          4         12", {rec("", {"0", "12", "0.004", "25", "110", "0.1"})});
    SpillState st;
    JobDir d("mat0");
    d.write("J.P2D", job);
    d.run("J.P2D", st);
    // Number 0 fails at the lower end with the same message as a number that is too high, and
    // istop is set.
    EXPECT_TRUE(hasBlock(d.lines("J.OUT"), {"", " ***** Error(25) - Material  0 in the ASMATERIAL table Does not agree with ",
                                            k19 + "Material numbers from the  0 ASCOORD tables."}));
    EXPECT_EQ(st.var.istop, 1);
}

TEST(SpillMaterials, PropertiesTableAndMessages) {
    std::vector<std::string> job = fixture("base.p2d");
    // The fields are number, plasticity index, diameter, percent clay, density and Kh. A negative
    // clay value is taken as the detachment rate with its sign removed: -0.3 prints 0.300 under
    // Rate and dashes under Clay in the table below.
    job = replaceLine(job, "          1         15", {rec("", {"1", "15", "0.003", "-0.3", "105", "0.5"})});
    job = replaceLine(job, "          2         10", {rec("", {"2", "10", "0.5", "15", "150", "0.8"})});
    SpillState st;
    JobDir d("props");
    const auto out = d.runJob(job, st);
    EXPECT_TRUE(hasBlock(out, {"", " ***** Message - Detachment Rate Coefficient 0.30 give for Material  1."})) << dump(out);
    // Density 150 with diameter 0.5 in, PI 10 and clay 15: three warnings.
    EXPECT_TRUE(hasBlock(out, {"", " ***** Warning - Representative Diameter of  0.5000 in (Material  2)",
                               k17 + "appears inconsistent with Density of  150.0."}));
    EXPECT_TRUE(hasBlock(out, {"", " ***** Warning - Plasticity Index value of   10.0 (Material  2)",
                               k17 + "appears inconsistent with Density of  150.0."}));
    EXPECT_TRUE(hasBlock(out, {"", " ***** Warning - Percent Clay value of 15.0000 (Material  2)",
                               k17 + "appears inconsistent with Density of  150.0."}));
    const std::vector<std::string> table = {
        "",
        "",
        " **********************    MATERIAL PROPERTIES    ****************************",
        std::string(28, ' ') + "Dry" + std::string(18, ' ') + "Percent       Detach.      Rep.",
        "      Material       PI   Density        Kh        Clay         Rate      Diameter",
        std::string(25, ' ') + "lbs/CuFt" + std::string(24, ' ') + "(Ft/H)/(lb/SqFt)  inches",
        "     Lean clay      15.      105.      0.50         --           0.300     0.00300",
        "     Shale          10.      150.      0.80        15.0          --        0.50000",
        "     T/S_Fill        8.       95.      0.01        20.0          --        0.00200",
        "     Gen_Fill       12.      110.      0.10        25.0          --        0.00400",
        "",
        "1VOSK.....Job Complete.",
    };
    // Matches the complete block, so the order of the rows, the two fills after the two materials,
    // is checked along with the figures.
    EXPECT_TRUE(hasBlock(out, table)) << dump(out);
    // A lower bound, because the fixture may raise warnings besides the three tested here.
    EXPECT_GE(st.var.nwarn, 3);
}

TEST(SpillMaterials, RangeErrors) {
    struct Case { std::vector<std::string> row; std::vector<std::string> lines; };
    // Each row breaks one limit and leaves the rest in range: index -5, diameter 0, clay 130. A
    // clay value below zero is no such error, since it stands for a detachment rate.
    const std::vector<Case> cases = {
        {{"1", "-5", "0.003", "30", "105", "0.5"},
         {" ***** Error(116) - Plasticity Index of  -5.0 for Material  1 out of range."}},
        {{"1", "15", "0", "30", "105", "0.5"},
         {" ***** Error(117) - Representative Diameter of   0.0 for Material  1", std::string(20, ' ') + " out of range."}},
        {{"1", "15", "0.003", "130", "105", "0.5"}, {" ***** Error(112) - Percent Clay of 130.% for Material  1 out of range."}},
    };
    for (const auto& c : cases) {
        auto job = replaceLine(fixture("base.p2d"), "          1         15",
                               {rec("", {c.row[0], c.row[1], c.row[2], c.row[3], c.row[4], c.row[5]})});
        SpillState st;
        JobDir d("range");
        const auto out = d.runJob(job, st);
        EXPECT_TRUE(hasMessage(out, c.lines)) << dump(out);
        EXPECT_EQ(st.var.istop, 1);
    }
}

TEST(SpillMaterials, FillNumbersAndLoadFactor) {
    JobDir d("fill");
    auto job = replaceLine(fixture("base.p2d"), "ASMATERIAL", {rec("ASMATERIAL", {"3", "50", "9.5"})});
    d.write("J.P2D", job);
    SpillState st;
    d.run("J.P2D", st);
    const auto out = d.lines("J.OUT");
    EXPECT_TRUE(hasBlock(out, {"", " ***** Warning - Integrity Load Factor entered ( 9.50) less than 1.0, or",
                               k17 + "greater than 8.  Used 1.0 for this run."}))
        << dump(out);
    EXPECT_TRUE(hasBlock(out, {"", " ***** Warning - Topsoil and Gen. Fill material numbers must be from 1 TO 99.",
                               k17 + "Material number ** changed to Number of Materials + 1 if Topsoil,",
                               k17 + "Number of Materials + 2 if Gen. Fill."}));
    // The factor 9.5 lies above the limit of 8, so the run goes on with 1.0 and a warning instead
    // of stopping.
    EXPECT_EQ(st.sw.dialf, 1.0f);
    EXPECT_EQ(st.var.nfilll, 99);
}

TEST(SpillGoHyd, DefaultFillMessages) {
    // Surface kind N, no general-fill and no topsoil number, switch 1.
    auto job = replaceLine(fixture("base.p2d"), "ASMATERIAL", {"ASMATERIAL"});
    // An empty replacement removes the line, so the fill rows go together with their numbers on
    // the ASMATERIAL record.
    job = replaceLine(job, "          3         8", {});
    job = replaceLine(job, "          4         12", {});
    SpillState st;
    JobDir d("gohyd");
    const auto out = d.runJob(job, st);
    EXPECT_TRUE(hasBlock(out, {"", " ***** Message - Default Fill material No. 1 used if General Fill is required.", "",
                               " ***** Message - Default Topsoil Fill material parameters used.", "",
                               " ***** Message - Actual Maintenance codes allowed for Storm Simulation."}))
        << dump(out);
    // The default topsoil number is the number of materials plus one: 2 + 1 = 3.
    EXPECT_EQ(st.var.ncntsl, 3);
    EXPECT_EQ(st.sw.mcswtch, 1);
}

// The extra record stands just before ENDJOB, after the fixture's own records, so it is the second
// one that is refused and sets istop.
TEST(SpillReader, SecondGoHydIsRefused) {
    auto job = replaceLine(fixture("base.p2d"), "ENDJOB", {"GO,HYD    L", "ENDJOB"});
    SpillState st;
    JobDir d("go2");
    d.write("J.P2D", job);
    d.run("J.P2D", st);
    EXPECT_TRUE(hasBlock(d.lines("J.OUT"), {"", " ***** Error - A second GO,HYD record was found.  Only one job is",
                                            k19 + "computed in a run.  Correct and re-submit."}));
    EXPECT_EQ(st.var.istop, 1);
}

TEST(SpillReader, UnreadableFieldStopsWithItsLine) {
    auto job = replaceLine(fixture("base.p2d"), "POOLDATA", {"POOLDATA  ELEV                                              10x0"});
    JobDir d("field");
    d.write("J.P2D", job);
    SpillState st;
    // No recovery: the report ends with the error line, the status is not 0.
    EXPECT_EQ(d.run("J.P2D", st), 1);
    const auto out = d.lines("J.OUT");
    // The error has to be the very last line: nothing may be printed after it, not even the
    // job-complete line. The quoted text shows the field as entered.
    EXPECT_EQ(out.back(), " ***** Error - Value in columns 61-70 of POOLDATA record cannot be read: \"10x0\"");
}

TEST(SpillReader, HundredPointProfileFits) {
    std::vector<std::string> job = fixture("base.p2d");
    std::vector<std::string> prof = {"ASSPRFL   41        0.5"};
    // Three points go on a record, so 100 points take 34 records and the last one, from k = 99,
    // holds a single point.
    for (int k = 0; k < 100; k += 3) {
        std::vector<std::string> f;
        for (int j = k; j < std::min(k + 3, 100); ++j) {
            const float x = -300.0f + 11.0f * static_cast<float>(j);
            // The two slopes meet at j = 27, where both give 1047.7, so the profile has one high
            // point, at station -3. From there it falls 0.3 ft every 11 ft and ends at 1026.1.
            const float y = j <= 27 ? 1045.0f + 0.1f * static_cast<float>(j) : 1047.7f - 0.3f * static_cast<float>(j - 27);
            char b1[16], b2[16];
            std::snprintf(b1, sizeof b1, "%.1f", static_cast<double>(x));
            std::snprintf(b2, sizeof b2, "%.2f", static_cast<double>(y));
            f.push_back(b1);
            f.push_back(b2);
        }
        std::string r = "          ";
        for (auto& s : f) {
            // Pads every number to its 10-column field; without it the following values would
            // slide into the wrong columns.
            s.resize(10, ' ');
            r += s;
        }
        prof.push_back(r);
    }
    // Drop the old profile and put the long one in its place.
    std::vector<std::string> out;
    bool skip = false;
    for (const auto& l : job) {
        // Everything from the old ASSPRFL record up to its ENDTABLE is dropped. That ENDTABLE is
        // copied, as it has to close the new table, which brings none of its own.
        if (l.rfind("ASSPRFL", 0) == 0) {
            skip = true;
            out.insert(out.end(), prof.begin(), prof.end());
            continue;
        }
        if (skip) {
            if (l.rfind("ENDTABLE", 0) == 0) {
                skip = false;
                out.push_back(l);
            }
            continue;
        }
        out.push_back(l);
    }
    {
        SpillState st;
        JobDir d("prof100");
        d.write("J.P2D", out);
        EXPECT_EQ(d.run("J.P2D", st), 0);
        // All 100 points survive, which shows that the tables were sized from the records before
        // any were stored.
        EXPECT_EQ(st.var.nspi, 100);
        EXPECT_FALSE(hasBlock(d.lines("J.OUT"), {" ***** Error - The job needs more table storage than its records provide"}));
    }
    // Written "AS SPRFL" the table escapes the pre-scan (which reads columns
    // 1-10 as they stand) but not the reader: the overflow is an error of the
    // job, reported, and the run ends normally.
    out = replaceLine(out, "ASSPRFL", {"AS SPRFL  41        0.5"});
    SpillState st;
    JobDir d("prof100b");
    d.write("J.P2D", out);
    EXPECT_EQ(d.run("J.P2D", st), 0);
    const auto rep = d.lines("J.OUT");
    // The first 48 points fit and the 49th is refused by the bounds check, which names the table
    // and its range.
    EXPECT_TRUE(hasBlock(rep, {"", " ***** Error - The job needs more table storage than its records provide",
                               k19 + "(index 49 outside xsi(1:48)).  Job stopped."}))
        << dump(rep);
    EXPECT_EQ(st.var.nerr, 1);
}

TEST(SpillMaterials, CoordTableChecks) {
    struct Case {
        const char* name;
        std::vector<std::string> job;
        std::vector<std::string> lines;
        int nerr;
    };
    const auto b = fixture("base.p2d");
    // The second case falls from 1036 at station 300 to 975 at station 600, 61 ft against a limit
    // of 50, and is only a warning, so nerr stays 0. In the last case station 200 follows 300,
    // which is an error. Both messages say point 4 because the record before holds three points.
    const std::vector<Case> cases = {
        {"one point", replaceLine(replaceLine(b, "          -350      1038.0", {rec("", {"10", "1038.0"})}),
                                  "          600       1026.0", {}),
         {" ***** Error(20) - Number of points,  1 on ASCOORD material  2 table,",
          k19 + "outside of range 2 to 21 points."},
         1},
        {"drop of 61 ft", replaceLine(b, "          600       1026.0", {rec("", {"600", "975.0", "850", "1012.0"})}),
         {" ***** Warning - Elevation increment to ASCOORD point  4, material  2,", k17 + " exceeds 50 ft."}, 0},
        {"surface kind", replaceLine(b, "ASCOORD   1", {"ASCOORD   1         Lean clay"}),
         {" ***** Warning - Surface of ASCOORD tables not designated as to type.",
          k17 + "Assumed to be Natural Ground(N)."},
         0},
        {"decreasing station", replaceLine(b, "          600       1026.0", {rec("", {"200", "1026.0", "850", "1012.0"})}),
         {" ***** Error - Station of ASCOORD point  4, material  2, is less than",
          k19 + "the station of the point before it."},
         1},
    };
    for (const auto& c : cases) {
        JobDir d("coord");
        SpillState st;
        const auto out = d.runJob(c.job, st);
        EXPECT_TRUE(hasMessage(out, c.lines)) << c.name << "\n" << dump(out);
        EXPECT_EQ(st.var.nerr, c.nerr) << c.name;
    }
}

TEST(SpillRecords, ProfileTrimAndHighPoint) {
    SpillState st;
    st.ext.profileCapacity = 12;
    st.ext.surfaceRowCount = 4;
    AllocateTables(st);
    // The second record is filled with one point out of three; its blank fields must not count as
    // points at station 0, so nspi is 4.
    scratch(st, {rec("", {"0", "100", "10", "105", "20", "105.0005"}), rec("", {"30", "104"}), "ENDTABLE"});
    EXPECT_FALSE(LAsSprfl(st, text("ASSPRFL   41        6.0")));
    EXPECT_EQ(st.var.nspi, 4);
    // Point 3 stands just 0.0005 ft above point 2 and is still taken as the high point.
    EXPECT_EQ(st.var.ibg, 3);
    EXPECT_EQ(st.sw.kestbl[4], 1);
    // Equal stations pass.
    scratch(st, {rec("", {"0", "100", "10", "101", "10", "102"}), rec("", {"20", "101"}), "ENDTABLE"});
    // Two points at station 10 form a vertical step, which the handler accepts; only a decreasing
    // station is wrong.
    EXPECT_FALSE(LAsSprfl(st, text("ASSPRFL   41")));
    EXPECT_EQ(st.var.nspi, 4);
}

TEST(SpillRecords, SurfaceRowsAndWarnings) {
    JobDir d("surfrows");
    SpillState st;
    st.ext.profileCapacity = 12;
    st.ext.surfaceRowCount = 4;
    AllocateTables(st);
    st.io.prnt.open(d.path("R.OUT").string());
    scratch(st, {rec("", {"0", "100", "5", "0.9", "2.5", "-1"}), rec("", {"100", "300", "5", "0.9", "3.0", "1"}),
                 "ENDTABLE"});
    EXPECT_FALSE(LAsSurface(st, text("ASSURFACE 41        350.7")));
    st.io.prnt.close();
    // Maintenance code 2.5 is cut to 2 and draws the warning about real numbers, while 3.0 is
    // whole and passes silently. The rooting depth of -1 in the first row becomes 0.
    EXPECT_EQ(st.reach.mci(1), 2);
    EXPECT_EQ(st.reach.mci(2), 3);
    EXPECT_EQ(st.reach.drti(1), 0.0f);
    // The station 350.7 is stored as a whole number by cutting, not rounding.
    EXPECT_EQ(st.var.iece, 350);
    EXPECT_EQ(st.var.nsrch, 2);
    EXPECT_EQ(st.reach.xsx1.hi(), 3);
    // The whole report is compared, so the second row must add no warning about its code. Its end
    // station of 300 lies short of 350, and the note on the last record follows.
    EXPECT_EQ(d.lines("R.OUT"),
              (std::vector<std::string>{"", " ***** Warning - Maintenance Code value 2.50 on record  1 was entered as a real",
                                        k17 + "number.  Check input--have columns been transposed?", "",
                                        " ***** Warning - Last record in ASSURFACE table should contain values to",
                                        k17 + "the End of the Exit Channel.  Values on the last record",
                                        k17 + "are used to the Valley Floor."}));
    // A second, longer table gets room for its rows.
    std::vector<std::string> rows;
    // Six rows exceed the four the tables were allocated for. Row 6 comes from i = 5 and runs from
    // 50 to 60, so its end station shows that the last row was stored.
    for (int i = 0; i < 6; ++i) rows.push_back(rec("", {std::to_string(i * 10), std::to_string(i * 10 + 10), "5", "0.9", "1", "1"}));
    rows.push_back("ENDTABLE");
    scratch(st, rows);
    EXPECT_FALSE(LAsSurface(st, text("ASSURFACE 41")));
    EXPECT_EQ(st.var.nsrch, 6);
    EXPECT_EQ(st.reach.xsx2(6), 60.0f);
}

TEST(SpillReader, EndOfFileAndRecordsAfterEndrun) {
    {
        auto job = fixture("base.p2d");
        job.pop_back();  // no ENDRUN
        SpillState st;
        JobDir d("noendrun");
        d.write("J.P2D", job);
        EXPECT_EQ(d.run("J.P2D", st), 0);
        const auto out = d.lines("J.OUT");
        EXPECT_TRUE(hasBlock(out, {"1VOSK.....Job Complete."}));
        // Reaching the end of the file closes the job normally, but the line that ENDRUN brings is
        // absent.
        EXPECT_FALSE(hasBlock(out, {" VOSK.....Computations Complete."}));
    }
    {
        // After ENDRUN: echoed and checked, never handled.
        auto job = fixture("base.p2d");
        job.push_back("POOLDATA  ELEV                                              9999.0");
        SpillState st;
        JobDir d("afterendrun");
        d.write("J.P2D", job);
        EXPECT_EQ(d.run("J.P2D", st), 0);
        // The pool record behind ENDRUN leaves the valley floor at the fixture's 1020 instead of
        // 9999.
        EXPECT_EQ(st.var.evvf, 1020.0f);
        EXPECT_EQ(st.var.nerr, 0);
        job.push_back("LHS       10");
        d.write("J.P2D", job);
        // A fresh state keeps the error count of the second run apart from the first, which had
        // none.
        SpillState st2;
        d.run("J.P2D", st2);
        // The record added last fails the check even behind ENDRUN, so the error counts for the
        // job, and no geology graph exists after this run.
        EXPECT_EQ(st2.var.nerr, 1);
        EXPECT_FALSE(d.exists("J.DG1"));
    }
}
