/*
 * Runs small job decks through the spillway engine's reader and compares the report text, the
 * return status, the nerr and istop counters and the output files left behind. A test takes the
 * lines of one base deck, swaps or drops a few records, writes the result into its own job
 * directory and runs it. Report lines are compared as exact text, so blanks and padded widths
 * matter as much as words. Rejected records still give status 0 and show up in the report and
 * counters, while a deck that never reaches GO,HYD gives status 1.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine.h"
#include "records.h"
#include "spill_job.h"

using namespace spill;
using namespace spilltest;

namespace {

const std::string k17(17, ' ');
// Indent of the second line of an error message. The prefix " ***** Error(36) - " is also 19
// characters wide (1 + 5 + 1 + 9 + 3), so the continued text starts under the message text.
const std::string k19(19, ' ');

// Returned by value, so a test can edit its deck without changing that of another test.
std::vector<std::string> base() { return fixture("base.p2d"); }

// One blank before a text.
std::string lead(const std::string& s) {
    std::string r(" ");
    r += s;
    return r;
}

// Runs a job text; returns the report lines.
std::vector<std::string> runReport(const std::string& name, const std::vector<std::string>& job, SpillState& st) {
    JobDir d(name);
    d.write("JOB.P2D", job);
    // Status 0 holds here even for decks with rejected records; a test that expects status 1 has
    // to use JobDir directly. EXPECT is needed because the ASSERT macros return without a value
    // and do not compile in a function that returns one.
    EXPECT_EQ(d.run("JOB.P2D", st), 0);
    return d.lines("JOB.OUT");
}

std::vector<std::string> runReport(const std::string& name, const std::vector<std::string>& job) {
    // The state is thrown away, so this form suits tests that look at the report only.
    SpillState st;
    return runReport(name, job, st);
}

}  // namespace

TEST(SpillReader, BannerAndEcho) {
    const auto out = runReport("banner", base());
    // Stops the test before out[0] to out[7] are read from a report that is too short.
    ASSERT_GE(out.size(), 8u);
    EXPECT_EQ(out[0], "1*******************************************************************************");
    EXPECT_EQ(out[1], " VOSK Xeq 10/06/2022   Spillway Integrity Analysis Program");
    // An exact time can match only if the run takes its clock from a fixed value.
    EXPECT_EQ(out[2], "      Ver  1.1.13                           Time 12:34:56");
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[4], " ************************** 80-80 List of Input Data ***************************");
    EXPECT_EQ(out[5], "");
    // The echo: one blank, columns 1-80 padded, 81 characters.
    EXPECT_EQ(out[6], lead(record80("VOSK      10/06/20221         RIGHT AUX")));
    EXPECT_EQ(out[7], lead(record80("HYD                           Test flood")));
    // The title is printed in a field of 40 characters: "RIGHT AUX" has 9, so 31 blanks follow it.
    EXPECT_TRUE(hasBlock(out, {"", "1VOSK.....Job Complete.", lead(std::string(79, '-')), "",
                               " 1         RIGHT AUX" + std::string(31, ' ')}))
        << dump(out);
    EXPECT_TRUE(hasBlock(out, {"", "", "", "", " VOSK.....Computations Complete.", "", ""})) << dump(out);
}

TEST(SpillReader, InvalidControlWordStopsBeforeAnything) {
    // A word the engine does not know (the link record of a saved job is
    // refused before the run: SpillProgram.SavedJobIsRefusedBeforeAnythingIsWritten).
    auto job = replaceLine(base(), "GO,HYD", {"GO,HYD    L                             1",
                                               "QUELDAX   1         C:\\p\\EXAMPLE.OUT"});
    // The unknown word stands after GO,HYD in this deck, so the checks below also show that
    // reaching GO,HYD does not by itself produce results while a later record is bad.
    JobDir d("invalid");
    d.write("JOB.P2D", job);
    SpillState st;
    EXPECT_EQ(d.run("JOB.P2D", st), 0);
    const auto out = d.lines("JOB.OUT");
    ASSERT_GE(out.size(), 5u);
    // Comparing the last five lines, not just searching for them, proves that nothing is reported
    // after the error. The size check above keeps end() - 5 inside the vector.
    const std::vector<std::string> tail(out.end() - 5, out.end());
    EXPECT_EQ(tail, (std::vector<std::string>{lead(record80("QUELDAX   1         C:\\p\\EXAMPLE.OUT")), "",
                                              " Error -- The above Control Word is invalid.  Correct and re-submit.",
                                              "", ""}));
    EXPECT_EQ(st.var.nerr, 1);
    EXPECT_FALSE(d.exists("JOB.DG1"));
    EXPECT_FALSE(d.exists("JOB.DG6"));
    EXPECT_TRUE(d.lines("JOB.DHY").empty());
    EXPECT_TRUE(d.lines("JOB.DIS").empty());
}

// A job that ends before its GO,HYD record computes nothing: an error in
// the report, not the computations-complete lines, and status 1 (the run of
// a deck then fails the job as any other). With GRAPHICS no empty
// hydrograph or result file is left to stand for the results. An empty job
// file is such a job too.
TEST(SpillReader, JobEndingBeforeGoHydIsAnError) {
    // The wording depends on what ended the reading: an ENDRUN record, or the end of the file.
    const std::string atEndrun = " ***** Error - The job ends at ENDRUN before GO,HYD: nothing was computed.";
    const std::string atEnd = " ***** Error - The job file ends before GO,HYD: nothing was computed.";
    struct Case {
        const char* what;
        std::vector<std::string> job;
        std::string error;
    };
    // In the first case GO,HYD is present but follows ENDRUN, so it does not count. Dropping
    // GO,HYD alone leaves the ENDRUN of the base deck to end the job; both must go to reach the
    // end-of-file message.
    const Case cases[] = {
        {"ENDRUN before GO,HYD", replaceLine(base(), "GO,HYD", {"ENDRUN", "GO,HYD    L                             1"}),
         atEndrun},
        {"ENDJOB and ENDRUN before GO,HYD", replaceLine(base(), "GO,HYD", {"ENDJOB", "ENDRUN"}), atEndrun},
        {"no GO,HYD record", replaceLine(base(), "GO,HYD", {}), atEndrun},
        {"no GO,HYD record nor ENDRUN", replaceLine(replaceLine(base(), "GO,HYD", {}), "ENDRUN", {}), atEnd},
        {"an empty job file", {}, atEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDir d("uncomputed");
        // Files from an earlier run are planted first, so their absence afterwards shows that the
        // run removed them and did not merely skip writing them.
        d.write("JOB.DHY", {"an earlier hydrograph file"});
        d.write("JOB.DIS", {"an earlier result file"});
        d.write("JOB.P2D", c.job);
        SpillState st;
        EXPECT_EQ(d.run("JOB.P2D", st), 1);
        const auto out = d.lines("JOB.OUT");
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(out.end() - 2, out.end()), (std::vector<std::string>{"", c.error}));
        EXPECT_FALSE(hasBlock(out, {" VOSK.....Computations Complete."}));
        EXPECT_EQ(st.var.nerr, 1);
        EXPECT_FALSE(d.exists("JOB.DHY"));
        EXPECT_FALSE(d.exists("JOB.DIS"));
        EXPECT_FALSE(d.exists("JOB.DG1"));
    }
}

TEST(SpillReader, IgnoredRecordAndItsTable) {
    // The replacement ends with a GRAPHICS record because the one in the base deck is taken out to
    // make room for the ignored table.
    auto job = replaceLine(base(), "GRAPHICS", {"ASEXSURF  41", rec("", {"1", "2"}), rec("", {"1", "2"}),
                                                 rec("", {"1", "2"}), rec("", {"1", "2"}), rec("", {"1", "2"}),
                                                 "ENDTABLE", "GRAPHICS  I"});
    SpillState st;
    const auto out = runReport("ignored", job, st);
    const std::vector<std::string> msg = {
        "", "", " ***** Message - This file contains an invalid control word which has been ignored.", "", ""};
    EXPECT_TRUE(hasBlock(out, msg)) << dump(out);
    // An ignored table is a message and not an error: the count stays at zero and the job is
    // computed, unlike the unknown word in InvalidControlWordStopsBeforeAnything.
    EXPECT_EQ(st.var.nerr, 0);
    EXPECT_TRUE(hasBlock(out, {" VOSK.....Computations Complete."}));
}

TEST(SpillReader, WrongProgramDate) {
    auto job = replaceLine(base(), "VOSK", {"VOSK      10/6/2022 1         RIGHT AUX"});
    SpillState st;
    const auto out = runReport("date", job, st);
    // The date is echoed as a field of 10 characters. "10/6/2022" has 9, which leaves the blank
    // before the comma.
    EXPECT_EQ(out.back(), " The date given, 10/6/2022 , is incorrect.  It should be 05/01/2004, 11/18/2013, "
                          "09/15/2020, or 10/06/2022");
    EXPECT_EQ(out[out.size() - 2], "");
    EXPECT_EQ(st.var.nerr, 1);
    EXPECT_EQ(st.var.istop, 1);
}

namespace {

// Removes the data records of the first table whose header starts with word.
std::vector<std::string> emptyTable(const std::vector<std::string>& job, const std::string& word, std::size_t keep) {
    std::vector<std::string> out;
    int state = 0;  // 0 before, 1 inside, 2 after
    // Counts data records only, since the header and ENDTABLE are taken by the earlier branches
    // and are always copied. With keep = 1 the first record passes (0 >= 1 is false) and the
    // second is dropped (1 >= 1); with keep = 0 all are dropped.
    std::size_t kept = 0;
    for (const auto& l : job) {
        if (state == 0 && l.rfind(word, 0) == 0) state = 1;
        else if (state == 1 && l.rfind("ENDTABLE", 0) == 0) state = 2;
        else if (state == 1 && kept++ >= keep) continue;
        out.push_back(l);
    }
    return out;
}

// Removes the ENDTABLE record of the first table whose header starts with word.
std::vector<std::string> dropEndtable(std::vector<std::string> job, const std::string& word) {
    // Set at the matching header and never cleared, because the loop ends at the first ENDTABLE
    // after it. A word that matches no header returns the deck unchanged.
    bool inside = false;
    for (std::size_t i = 0; i < job.size(); ++i) {
        if (job[i].rfind(word, 0) == 0) inside = true;
        if (inside && job[i].rfind("ENDTABLE", 0) == 0) {
            // Erasing shifts the later records down by one, so the loop must not go on with this
            // index.
            job.erase(job.begin() + static_cast<long>(i));
            break;
        }
    }
    return job;
}

}  // namespace

TEST(SpillReader, RecordErrorsStopTheRun) {
    struct Case {
        const char* name;
        std::vector<std::string> job;
        std::vector<std::string> lines;
    };
    // The numbers sit just outside the limits: 0 and 51 for the range 1 to 50, 40 and 51 for the
    // range 41 to 50. For e30 the first row is rewritten to hold a single point and the others are
    // removed, leaving one point where two are required. For e29 the distance 5 follows 100 and
    // breaks the increasing order.
    const std::vector<Case> cases = {
        {"e36", replaceLine(base(), "ASDATA", {"ASDATA    51                            3.0"}),
         {" ***** Error(36) - Profile Number must be between 01-50 in columns 11-12 of",
          k19 + "ASData record.  Profile Number given was 51."}},
        {"e36zero", replaceLine(base(), "ASDATA", {"ASDATA    0                             3.0"}),
         {" ***** Error(36) - Profile Number must be between 01-50 in columns 11-12 of",
          k19 + "ASData record.  Profile Number given was  0."}},
        {"e44", replaceLine(base(), "ASSPRFL", {"ASSPRFL   40        0.5"}),
         {" ***** Error(44) - Invalid input Profile Number (40), must be between 41 and 50."}},
        {"e44s", replaceLine(base(), "ASSURFACE", {"ASSURFACE 51        700"}),
         {" ***** Error(44) - Invalid input Profile Number (51), must be between 41 and 50."}},
        {"e30", emptyTable(replaceLine(base(), "          -300      1045.0", {rec("", {"-300", "1045.0"})}), "ASSPRFL", 1),
         {" ***** Error(30) - Minimum of 2 points is required in ASSPRFL table."}},
        {"e29", replaceLine(base(), "          100       1047.8", {rec("", {"100", "1047.8", "5", "1044.0", "450", "1036.0"})}),
         {" ***** Error(29) - Distances in ASSPRFL table must increase in the" + k19 +
          "Downstream direction.  Check point  5."}},
        {"e33", emptyTable(base(), "ASSURFACE", 0),
         {" ***** Error(33) - Minimum of one surface record is required in ASSURFACE table."}},
        {"noendtable", dropEndtable(base(), "ASCOORD   2"),
         {" *****Error*****  Encountered EOF before finding an 'ENDTABLE' record."}},
    };
    for (const auto& c : cases) {
        SpillState st;
        const auto out = runReport(c.name, c.job, st);
        std::vector<std::string> want = {""};
        // The end-of-file message is matched without the blank line that precedes the numbered
        // errors.
        if (std::string(c.name) == "noendtable") want.clear();
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        EXPECT_TRUE(hasBlock(out, want)) << c.name << "\n" << dump(out);
        // Exactly one error: the run stops at the first, so the damaged deck must not raise more.
        EXPECT_EQ(st.var.nerr, 1) << c.name;
        EXPECT_EQ(st.var.istop, 1) << c.name;
        EXPECT_FALSE(hasBlock(out, {" VOSK.....Computations Complete."})) << c.name;
    }
}

TEST(SpillReader, AsDataReachErrorStopsAtTheNextTable) {
    // An inlet value of 16 fails the reach checks of the ASDATA record; the
    // stop flag survives the table counts that follow, so nothing is computed.
    auto job = replaceLine(base(), "ASDATA", {"ASDATA    41                  16        3.0"});
    SpillState st;
    const auto out = runReport("asdata114", job, st);
    EXPECT_TRUE(hasBlock(out, {"", " ***** Error(114) - Vegetal Retardance Curve Index of  16.0 on ASDATA   ",
                               std::string(20, ' ') + "Reach  1 is out of range."}))
        << dump(out);
    EXPECT_EQ(st.var.nerr, 1);
    EXPECT_EQ(st.var.istop, 1);
    EXPECT_FALSE(hasBlock(out, {" VOSK.....Computations Complete."}));
    // These lines come with ENDJOB, so their absence shows that reading stopped before that
    // record.
    EXPECT_FALSE(hasBlock(out, {"1VOSK.....Job Complete."}));
}

TEST(SpillReader, SecondJobIsRefused) {
    auto job = base();
    // ENDRUN has to go first, or the job would end there and the second VOSK record would not be
    // reached.
    job.pop_back();  // ENDRUN
    job.push_back("VOSK      10/06/20222         SECOND");
    job.push_back("ENDJOB");
    job.push_back("ENDRUN");
    SpillState st;
    const auto out = runReport("job2", job, st);
    // The first job still gets its closing lines; the refusal concerns only the records after its
    // ENDJOB.
    EXPECT_TRUE(hasBlock(out, {"1VOSK.....Job Complete."}));
    EXPECT_TRUE(hasBlock(out, {"", " ***** Error - Records of a second job follow ENDJOB.  Only one job is",
                               k19 + "computed in a run.  Correct and re-submit."}))
        << dump(out);
    EXPECT_EQ(st.var.istop, 1);
}

// The job's records are still read to its end (the ENDJOB lines), but the
// run is an error: JobEndingBeforeGoHydIsAnError.
TEST(SpillReader, JobWithoutGoHydComputesNothing) {
    auto job = replaceLine(base(), "GO,HYD", {});
    JobDir d("nogo");
    d.write("J.P2D", job);
    SpillState st;
    EXPECT_EQ(d.run("J.P2D", st), 1);
    const auto out = d.lines("J.OUT");
    EXPECT_TRUE(hasBlock(out, {"1VOSK.....Job Complete."}));
    EXPECT_FALSE(hasBlock(out, {" VOSK.....Computations Complete."}));
    EXPECT_FALSE(hasBlock(out, {" Summary of Auxiliary Spillway Surface Conditions used in Computations by Reach"}));
    EXPECT_FALSE(d.exists("J.DG1"));
}

TEST(SpillReader, InletValueOverriddenBySurfaceReach) {
    // This is the field that holds 16 in AsDataReachErrorStopsAtTheNextTable. There it is reported
    // as a curve index, while 0.035 is reported as a flow resistance.
    auto job = replaceLine(base(), "ASDATA", {"ASDATA    41                  0.035     3.0"});
    // The third value of the reach from -300 to -100 becomes 0.030. It differs from the 0.035 of
    // ASDATA, and the surface record wins.
    job = replaceLine(job, "          -300      -100      5.0", {rec("", {"-300", "-100", "0.030", "0.0", "1", "0.499"})});
    SpillState st;
    const auto out = runReport("inlet", job, st);
    EXPECT_TRUE(hasBlock(out, {"", " ***** Message - Inlet Flow Resistance value of  0.035 from ASDATA overridden",
                               std::string(17, ' ') + "by entry of   0.030 from ASSURFACE records."}))
        << dump(out);
}

TEST(SpillDriver, HydrographLines) {
    {
        const auto out = runReport("hydok", base());
        // The title field is 40 characters wide here too: 10 for "Test flood" and 30 blanks.
        EXPECT_TRUE(hasBlock(out, {"", " VOSK Hydrograph provided.  Peak =    300.00 cfs at   2.50 hrs.",
                                   " Title = Test flood" + std::string(30, ' '), ""}))
            << dump(out);
    }
    // All values zero: the error lines, and the job is still summarised.
    auto job = replaceLine(base(), "                    0.0       40.0", {rec("", {"", "0", "0", "0", "0", "0"})});
    // Both hydrograph rows must be zeroed, since one value above zero would avoid the error. The
    // empty first field keeps the values in the columns of the rows they replace, from column 21
    // on.
    job = replaceLine(job, "                    180.0", {rec("", {"", "0", "0", "0", "0", "0"})});
    JobDir d("hydzero");
    d.write("J.P2D", job);
    SpillState st;
    EXPECT_EQ(d.run("J.P2D", st), 0);
    const auto out = d.lines("J.OUT");
    EXPECT_TRUE(hasBlock(out, {"", "", " ***** Error - Hydrograph does not contain values greater than",
                               k19 + "zero.  Cannot continue", "  " + std::string(75, '*')}))
        << dump(out);
    // A hydrograph of zeros still counts as a job that reached GO,HYD, hence status 0 and the
    // completion lines.
    EXPECT_TRUE(hasBlock(out, {" VOSK.....Computations Complete."}));
}
