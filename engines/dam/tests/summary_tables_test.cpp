// Layouts of the summary section written from a hand-built state: the
// embankment-slope tables, whole lines compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engines/dam/summary.h"
#include "test_report.h"

using namespace quelda::dam;

namespace {

std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Step k of the slope series: time, unit discharge, total and effective
// stress, integral and the two percentages.
struct Step {
    // The order of the fields is that of the brace lists in the tests. The two percentages are
    // plain inputs and need not agree with the stresses beside them.
    double t, q, taug, tauef, intgrl, pctg, pcte;
};

// Sets only the series by step and the time format. Values for the whole run, such as maxintgrl or
// taudfesint, stay with each test, which has to set those its table depends on.
void fill(DamState& s, const std::vector<Step>& steps) {
    const int n = static_cast<int>(steps.size());
    s.hout.n = n;
    // All seven series get the length stored in hout.n, so a loop over the steps finds a value in
    // each of them. They are indexed from 1, the vector from 0, hence the k - 1 below.
    for (RTable* t : {&s.embtime, &s.qumx, &s.embtaug, &s.embtauef, &s.embintgrl, &s.pctgross, &s.pcteffect})
        t->alloc(n);
    for (int k = 1; k <= n; ++k) {
        const Step& st = steps[static_cast<std::size_t>(k - 1)];
        s.embtime(k) = st.t;
        s.qumx(k) = st.q;
        s.embtaug(k) = st.taug;
        s.embtauef(k) = st.tauef;
        s.embintgrl(k) = st.intgrl;
        s.pctgross(k) = st.pctg;
        s.pcteffect(k) = st.pcte;
    }
    // A digit character, not an integer like discdp: it gives the decimals of the printed times,
    // so hour 2 appears as 2.00.
    s.timedp = '2';
}

}  // namespace

// Two stress episodes: the first ends with its integral above 100 % of the
// allowable but below the run's maximum, the second reaches the maximum.
// Only rows at the maximum carry "#"; only the largest total-stress
// percentage carries "*"; a step whose effective stress equals the previous
// one gives no row.
TEST(DamSlopeTable, VegetatedStressRowsAndMarks) {
    DamState s;
    damtest::ReportCapture rc(s);
    // Step 1 has no stress and step 3 repeats the 1.5 of step 2, so neither gets a row. Steps 5
    // and 7 fall back to zero stress and close their episodes: their rows leave the discharge and
    // stress columns blank and show only the integral and its percentage.
    fill(s, {
                {1, 0, 0, 0, 0, 0, 0},
                {2, 0.5, 2.0, 1.5, 0.25, 14.8, 50.0},
                {3, 0.75, 3.0, 1.5, 0.5, 22.2, 100.0},
                {4, 1.25, 4.0, 2.5, 1.0, 29.6, 120.0},
                {5, 0, 0, 0, 1.2, 0, 144.0},
                {6, 0.3, 1.0, 1.0, 1.6, 7.4, 192.0},
                {7, 0, 0, 0, 1.6, 0, 192.0},
            });
    s.initslope = 3.0;
    s.taudftotal = 4.0;
    // Equal to the integral of steps 6 and 7, so both rows carry "#". Step 4 at 120 % and step 5
    // at 144 % stay unmarked, which shows that the mark follows the maximum and not the passing of
    // 100 %.
    s.maxintgrl = 1.6;
    SlopeTables(s);
    const std::vector<std::string> want = {
        "",
        "",
        B(19) + "Stress on Vegetated Embankment Slope (3.00H:1V)",
        B(8) + "Time        Max           Total Stress              Effective Stress",
        B(19) + "Disch      Value      % Allow       Value   Time Intgrl    % Allow",
        B(8) + "(hr)     (cfs/ft)     lb/sqft    (Percent)    lb/sqft   lb/sqft-hr   (Percent)",
        "      2.00      0.50    2.0000      14.8     1.5000    0.2500      50.0 ",
        "      4.00      1.25    4.0000      29.6*    2.5000    1.0000     120.0 ",
        "      5.00" + B(40) + "    1.2000     144.0 ",
        "      6.00      0.30    1.0000       7.4     1.0000    1.6000     192.0#",
        "      7.00" + B(40) + "    1.6000     192.0#",
        "",
        "Footnotes: * -- Maximum Total Stress.",
        B(11) + "# -- Maximum Effective Stress.",
    };
    EXPECT_EQ(rc.lines(), want);
    // The call also leaves the largest total-stress percentage, that of step 4, in the state. It
    // is the stored value unchanged, so an exact comparison holds.
    EXPECT_EQ(s.stedt, 29.6);
}

TEST(DamSlopeTable, RiprapRowsAndSlopeField) {
    DamState s;
    damtest::ReportCapture rc(s);
    // The effective stress is 0 throughout, yet steps 2 and 3 both get a row: the rule that drops
    // a repeated stress belongs to the vegetated table. Step 1, with no discharge, is left out,
    // and the percentages come from pctgross.
    fill(s, {
                {1, 0, 0, 0, 0, 0, 0},
                {2, 1.5, 0, 0, 0, 37.5, 0},
                {3, 12.25, 0, 0, 0, 306.3, 0},
            });
    s.riprap = true;
    s.initslope = 10.0;   // does not fit the four-column slope field
    SlopeTables(s);
    const std::vector<std::string> want = {
        "",
        "",
        B(9) + "Flow on Riprapped Embankment Slope (****H:1V)",
        B(8) + "                Max.",
        B(8) + "Time         Discharge            Allowable",
        B(8) + "(hr)          (cfs/ft)            (percent)",
        "      2.00           1.500              37.5",
        "      3.00          12.250             306.3",
    };
    EXPECT_EQ(rc.lines(), want);
}

// A bare-soil face gets no table when it carried stress, and the one-line
// message when it carried none.
TEST(DamSlopeTable, BareSoilAndNoStress) {
    // The single step is the same in both passes and carries stress in its series. Only taudfesint
    // differs, so it is this total that decides between no output at all and the message.
    for (bool stressed : {true, false}) {
        SCOPED_TRACE(stressed);
        DamState s;
        damtest::ReportCapture rc(s);
        fill(s, {{1, 0.5, 2.0, 1.5, 0.25, 14.8, 50.0}});
        s.baresoil = true;
        s.taudfesint = stressed ? 0.25 : 0.0;
        SlopeTables(s);
        const std::vector<std::string> none = {"", "", "No stress occurred on embankment face."};
        EXPECT_EQ(rc.lines(), stressed ? std::vector<std::string>{} : none);
    }
}

namespace {

// `label` blank-padded so that what follows starts in column c.
std::string at(const std::string& label, int c) {
    // Columns count from 1, so the result is c - 1 characters long: at("PS Crest", 20) is 8
    // letters and 11 blanks. resize also cuts a label that is longer than that, so c has to lie
    // past the label's end.
    std::string l = label;
    l.resize(static_cast<std::size_t>(c - 1), ' ');
    return l;
}

// The lines of table 3 from its title to the first block separator.
std::vector<std::string> principalBlock(DamState& s) {
    // The two blank lines ahead of the title are kept as well, and the separator itself is
    // dropped. If no line of 88 dashes turns up, the whole section is returned and the comparison
    // with the expected block fails.
    damtest::ReportCapture rc(s);
    SpillwaysSummary(s);
    std::vector<std::string> out;
    for (const auto& l : rc.lines()) {
        if (l == std::string(88, '-')) break;
        out.push_back(l);
    }
    return out;
}

}  // namespace

TEST(DamSpillwaysSummary, PrincipalSpillwayBlock) {
    // The title text takes 31 columns and the 57 asterisks fill the line to 88, the width of the
    // separators.
    const std::string title = "********** Spillways Summary 3 " + std::string(57, '*');
    const std::string na = "N/A";
    {
        SCOPED_TRACE("no principal spillway");
        DamState s;
        // Here "N/A" stands in column 50, while real values start their field in column 45, with
        // numbers right-aligned in 45 to 54. The weir length line does not appear at all.
        s.nopspw = true;
        EXPECT_EQ(principalBlock(s), (std::vector<std::string>{"", "", title,
                                                               at("Principal Spillway Type:", 50) + na,
                                                               at("Principal Spillway Crest Elev:", 50) + na,
                                                               at("Conduit Diameter:", 50) + na,
                                                               at("Conduit Width x Height:", 50) + na,
                                                               at("Conduit Manning's n value:", 50) + na}));
    }
    {
        SCOPED_TRACE("rating given in the structure table");
        DamState s;
        // With only a rating known, the type reads "Undetermined" and the conduit lines stay
        // "N/A", but the crest and the weir length are still printed. The type text is padded to
        // 40 columns, 16 + 24 here, and the trailing blanks count because whole lines are
        // compared.
        s.psgiven = true;
        s.hscrest = 101.0;
        s.weirlen = 8.0;
        EXPECT_EQ(principalBlock(s),
                  (std::vector<std::string>{"", "", title,
                                            at("Principal Spillway Type:", 45) + "    Undetermined" + B(24),
                                            at("Principal Spillway Crest Elev:", 45) + "    101.00 feet",
                                            at("Prin. Spw. Weir Length:", 45) + "      8.00 feet",
                                            at("Conduit Diameter:", 50) + na,
                                            at("Conduit Width x Height:", 50) + na,
                                            at("Conduit Manning's n value:", 50) + na}));
    }
    {
        SCOPED_TRACE("conduit entered by its width only: typed circular");
        DamState s;
        s.psinlet = s.psdata = true;
        s.hscrest = 100.0;
        // condhgt is left unset, so the type is circular, but the line printed is still the one
        // for width by height, with 0.00 as the height. No diameter line appears in this case.
        s.condwdt = 4.0;
        s.pipenv = 0.013;
        EXPECT_EQ(principalBlock(s),
                  (std::vector<std::string>{"", "", title,
                                            at("Principal Spillway Type:", 45) + "Single Stage Inlet, Circular Conduit" + B(4),
                                            at("Principal Spillway Crest Elev:", 45) + "    100.00 feet",
                                            at("Conduit Width x Height:", 45) + "      4.00 by       0.00 feet",
                                            at("Conduit Manning's n value:", 45) + "     0.013"}));
    }
    {
        SCOPED_TRACE("hood over a two-stage inlet, box conduit");
        DamState s;
        // The hood decides the type text, which does not mention the second stage; the low-stage
        // crest and orifice still add their three LS lines at the end. A height of 3 beside the
        // width makes the conduit a box.
        s.pshood = s.psdata = true;
        s.hscrest = 100.0;
        s.lscrest = 96.5;
        s.orifhgt = 1.0;
        s.orifwdt = 2.0;
        s.condwdt = 4.0;
        s.condhgt = 3.0;
        s.pipenv = 0.012;
        EXPECT_EQ(principalBlock(s),
                  (std::vector<std::string>{"", "", title,
                                            at("Principal Spillway Type:", 45) + "Hooded Inlet, Box Conduit" + B(15),
                                            at("Principal Spillway Crest Elev:", 45) + "    100.00 feet",
                                            at("Conduit Width x Height:", 45) + "      4.00 by       3.00 feet",
                                            at("Conduit Manning's n value:", 45) + "     0.012",
                                            at("LS Orifice Elevation:", 45) + "     96.50 feet",
                                            at("LS Orifice Height:", 45) + "      1.00 feet",
                                            at("LS Orifice Width:", 45) + "      2.00 feet"}));
    }
}

// Analysis names: with one auxiliary spillway type 0 reads "none"; with two
// or three every type is its 9-character name ("None" for type 0).
TEST(DamSpillwaysSummary, AnalysisNames) {
    struct Case {
        std::vector<int> types;
        std::vector<std::string> names;
    };
    // Three names are expected in every case, because the summary prints three analysis lines
    // whatever the number of spillways; those beyond nspway read "none". The padded "None     "
    // has the 9 characters of "Integrity" and "Stability".
    const Case cases[] = {
        {{0}, {"none", "none", "none"}},
        {{2}, {"Stability", "none", "none"}},
        {{0, 1}, {"None     ", "Integrity", "none"}},
    };
    for (const Case& c : cases) {
        DamState s;
        s.nopspw = true;
        s.nspway = static_cast<int>(c.types.size());
        // The spillway arrays are sized to nspway before the summary runs. Crest and width get no
        // values, as the lines compared below do not show them.
        s.aux.sid.alloc(s.nspway);
        s.aux.crest.alloc(s.nspway);
        s.aux.botwidth.alloc(s.nspway);
        s.aux.antype.alloc(s.nspway);
        for (int j = 1; j <= s.nspway; ++j) {
            s.aux.sid(j) = "     AUX" + std::to_string(j);
            s.aux.antype(j) = c.types[static_cast<std::size_t>(j - 1)];
        }
        damtest::ReportCapture rc(s);
        SpillwaysSummary(s);
        std::vector<std::string> got;
        // Only the analysis lines are kept, so changes in the rest of the section do not affect
        // this test.
        for (const auto& l : rc.lines())
            if (l.find(" Erosion Analysis:") != std::string::npos) got.push_back(l);
        std::vector<std::string> want;
        for (int i = 1; i <= 3; ++i)
            want.push_back(at("Aux Spwy #" + std::to_string(i) + " Erosion Analysis:", 55) +
                           c.names[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(got, want);
    }
}

// Table 4 of a run without the breach option whose crest was overtopped:
// the "N/A" lines and the breach-less label of the last one; a first
// overtopped step at time 0 does not count as the start.
TEST(DamOvertoppingSummary, OvertoppedWithoutBreachOption) {
    DamState s;
    s.timedp = '2';
    s.discdp = 2;
    s.hout.n = 4;
    s.hydtime.alloc(4);
    s.qot.alloc(4);
    // The first step overtops at time 0 with 3 cfs, but the start is reported as 0.50 hours. The
    // peak of 12.5 cfs occurs at 0.5 and again at 1.0 hours, and the report gives the earlier
    // time.
    const double t[] = {0, 0.5, 1.0, 1.5}, q[] = {3.0, 12.5, 12.5, 0};
    for (int k = 1; k <= 4; ++k) {
        s.hydtime(k) = t[k - 1];
        s.qot(k) = q[k - 1];
    }
    // The duration is printed as given here and is not worked out from the series. Neither riprap
    // nor baresoil is set, which makes the slope protection read "Vegetation".
    s.otdur = 1.25;
    s.maxpoolelev = 120.42;
    s.maxpooltime = 0.5;
    s.dclowpoint = 120.0;
    s.unitbrlp = 1.75;
    damtest::ReportCapture rc(s);
    OvertoppingSummary(s);
    const std::vector<std::string> want = {
        "",
        "",
        "********** Overtopping Summary Table 4 " + std::string(49, '*'),
        at("Dam Headcut Model", 55) + "N/A",
        at("Initial Low Point in Dam Crest Profile:", 55) + "N/A",
        at("Maximum Pool Elevation:", 45) + "    120.42 feet @       0.50 hours",
        at("Ending Low Point in Dam Crest Profile:", 45) + "    120.00 feet @       0.00 hours",
        at("Overtopping Duration:", 63) + "      1.25 hours",
        at("Overtopping Iniation:", 63) + "      0.50 hours",
        at("Maximum Flow Over Top if Dam were Intact:", 45) + "     12.50 cfs @        0.50 hours",
        at("Maximum Unit Discharge, lowpoint or breach:", 45) + "      1.75 cfs/ft",
        at("Dam Embankment Slope Protection:", 55) + "Vegetation",
        at("Surface Cover Failed at:", 55) + "N/A",
        at("Breach Initiated at:", 55) + "N/A",
        at("Breach Completed at:", 55) + "N/A",
        at("Maximum Width of Embankment Breach:", 55) + "N/A",
        at("Maximum Discharge through Breach:", 55) + "N/A",
        std::string(88, '*'),
    };
    EXPECT_EQ(rc.lines(), want);
}

namespace {

// A drawdown run whose pool never rose and whose inflow hydrograph carries
// no positive flow; the drawdown results are set as the summary leaves them.
void flatDrawdown(DamState& s) {
    s.drawdown = true;
    s.ddvalid = true;
    s.ddnorise = true;
    s.ddstep = 2;
    s.nohyd = true;
    s.file_in = "/p/DD.QLC";
    s.rundate = "01/02/2026";
    // The time and the title carry trailing blanks that the report drops, while the hydrograph
    // label below is printed with its blanks. The expected lines differ accordingly.
    s.runtime = "03:04:05  ";
    s.queldatitle = "Flat pool" + std::string(41, ' ');
    s.hin.id = "HYD1      ";
    s.timedp = '2';
    s.discdp = 2;
    s.reftime = 240;
    s.refelev = -1;
    s.refpct = sp(0.15f);
    // Elevation 100 holds nothing and 110 holds 100 ac-ft, so a pool at 105 lies halfway and holds
    // 50 ac-ft, the value given to volstart and volout.
    s.xpn.n = 2;
    s.xpn.elev.alloc(2);
    s.xpn.vol.alloc(2);
    s.xpn.elev(1) = 100;
    s.xpn.elev(2) = 110;
    s.xpn.vol(2) = 100;
    s.hout.n = 3;
    s.elevout.alloc(3);
    s.hout.flow.alloc(3);
    // hydtime is not allocated here, because a run with nohyd set gets through the table without
    // it. A case with an inflow hydrograph has to add it.
    for (int k = 1; k <= 3; ++k) {
        s.elevout(k) = 105;
        s.hout.flow(k) = 1;
    }
    // The start, the peak and both drawdown results share one elevation, so the filled rows of the
    // table all show 105.00 ft, and only their times differ.
    s.eord_start = s.elevpeakout = s.elev15p = s.tendaydd = 105;
    s.volstart = s.volout = 50;
    s.qpeakout = 1;
}

}  // namespace

// No rise and no inflow: "N/A" for the reference volume, four "N/A" cells
// for the maximum inflow, blank percentage cells; no principal spillway.
TEST(DamDrawdownSummary, FlatPoolWithoutInflow) {
    DamState s;
    flatDrawdown(s);
    damtest::ReportCapture rc(s);
    DrawdownSummary(s);
    // Four cells of 15 columns follow a label field of 19. The bars line, with the same cells left
    // blank, is the percentage row when there is no inflow.
    const std::string rule = B(19) + "+---------------+---------------+---------------+---------------+";
    const std::string bars = B(19) + "|               |               |               |               |";
    const std::vector<std::string> want = {
        "",
        "",
        "********** Drawdown Summary Table 6 " + std::string(52, '*'),
        at("Input file name:", 50) + "/p/DD.QLC",
        at("Run date/time:", 50) + "01/02/2026 03:04:05",
        at("Project ID:", 50) + "Flat pool",
        at("Drawdown Reference Time:", 50) + "    240.00 hours",
        at("Drawdown Reference Volume:", 58) + "N/A",
        at("Input Hydrograph Label:", 50) + "HYD1      ",
        at("Maximum Hydrograph Input Flow:", 50) + "      0.00 cfs",
        at("Final Hydrograph Input Flow:", 50) + "      0.00 cfs",
        "",
        rule,
        B(19) + "|    Time       |   Elevation   |    Storage    |      Flow     |",
        rule,
        at("PS Crest", 20) + "|     N/A       |     N/A       |     N/A       |     N/A       |",
        rule,
        at("Start Routing", 20) + "|      0.00 hrs |    105.00 ft  |     50. ac-ft |      1.00 cfs |",
        bars,
        rule,
        at("Maximum Inflow", 20) + "|      N/A      |      N/A      |      N/A      |      N/A      |",
        rule,
        at("Maximum Storage", 20) + "|      0.00 hrs |    105.00 ft  |     50. ac-ft |      1.00 cfs |",
        bars,
        rule,
        at("Drawdown Time to", 20) + "|      0.00 hrs |    105.00 ft  |     50. ac-ft |      1.00 cfs |",
        at("  Ref. Elev/Vol", 20) + "|      0.00 hrs |               |               |               |",
        rule,
        at("End of Drawdown", 20) + "|    240.00 hrs |    105.00 ft  |     50. ac-ft |      1.00 cfs |",
        at("  Ref. Time", 20) + "|    240.00 hrs |               |               |               |",
        rule,
        std::string(88, '*'),
    };
    // Whole lines are compared, so the placing inside the cells counts too: "N/A" in the PS Crest
    // row stands one column further left than in the Maximum Inflow row.
    EXPECT_EQ(rc.lines(), want);
}

// With an inflow hydrograph the same pool shows the "N/A" percentage cells;
// a table that is not valid keeps only the identification lines and the note.
TEST(DamDrawdownSummary, NoRiseCellsAndInvalidTable) {
    {
        DamState s;
        flatDrawdown(s);
        // Clearing nohyd is what turns the blank percentage cells into "N/A"; the pool is still
        // flat. The hydrograph length and its time series, which flatDrawdown leaves out, are
        // added to go with it.
        s.nohyd = false;
        s.hin.n = 3;
        s.hydtime.alloc(3);
        damtest::ReportCapture rc(s);
        DrawdownSummary(s);
        const auto lines = rc.lines();
        const std::string na = B(19) + "|               |               |        N/A    |               |";
        // Two such rows are expected, one under Start Routing and one under Maximum Storage. The
        // two reference rows also carry a label and a time, so they are counted separately.
        // Counting leaves the order of the rows unchecked here.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), na), 2);
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             at("  Ref. Elev/Vol", 20) + "|      0.00 hrs |               |        N/A    |               |"),
                  1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             at("  Ref. Time", 20) + "|    240.00 hrs |               |        N/A    |               |"),
                  1);
    }
    {
        DamState s;
        flatDrawdown(s);
        // All the drawdown results are still filled in, so the skipped table is due to this flag
        // alone. The closing line of 88 asterisks is written even so.
        s.ddvalid = false;
        damtest::ReportCapture rc(s);
        DrawdownSummary(s);
        const std::vector<std::string> want = {
            "",
            "",
            "********** Drawdown Summary Table 6 " + std::string(52, '*'),
            at("Input file name:", 50) + "/p/DD.QLC",
            at("Run date/time:", 50) + "01/02/2026 03:04:05",
            at("Project ID:", 50) + "Flat pool",
            "Note: No meaningful drawdown information computed. Table skipped.",
            std::string(88, '*'),
        };
        EXPECT_EQ(rc.lines(), want);
    }
}
