// The run steps that turn a saved deck into the spillway engine's input,
// on small made-up reports and jobs: the deck split, the per-sample job of a
// job without sampling, the routed hydrograph and the job preparation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/integration/run_steps.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda::integration;

namespace {

using quelda::testsupport::TempDir;

// Right-aligned in ten characters, the width of one report column, so joined values land on the
// columns the extraction reads.
std::string F(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10.2f", v);
  return buf;
}

// A dam report whose routing table has a row per time: inflow, principal
// spillway, then auxiliary spillways 1-3 (flow 10 t, 100 + t, 1000 + t).
std::vector<std::string> Report(const std::vector<double>& times) {
  // The 54 blanks put the title in columns 55-72, inside the 80 characters searched, and show that
  // leading blanks do not matter.
  std::vector<std::string> r = {"Some section", "",
                                std::string(54, ' ') + "Hydrograph Routing",
                                "                     Principal Auxiliary Auxiliary Auxiliary",
                                "      Time    Inflow    Outflow   Outflow   Outflow   Outflow",
                                "     (hrs)     (cfs)     (cfs)     (cfs)     (cfs)     (cfs)"};
  // Each spillway's flow depends on the time in its own way, so an expected value reveals both the
  // row and the column it came from: 1000.5 can only be spillway 3 at 0.5 h.
  for (double t : times)
    r.push_back(F(t) + F(50) + F(1) + F(10 * t) + F(100 + t) + F(1000 + t) + "   1040.00");
  r.push_back("");
  // Columns 1-10 hold a readable number here, so this line would be taken as another row if the
  // blank line above did not end the table.
  r.push_back("   99.00  this line follows the table");
  return r;
}

std::vector<double> Every(double step, double last) {
  std::vector<double> t;
  // Multiplying instead of adding up keeps rounding errors from accumulating, and the small
  // tolerance keeps the last time in. A step of 0.5 up to 10 gives 21 times.
  for (int k = 0; k * step <= last + 1e-9; ++k) t.push_back(k * step);
  return t;
}

// The 21 rows give 21 flows: four full lines and a fifth with one flow, between two heading lines
// and ENDTABLE.
TEST(IntegrationRoutedHydrograph, HalfHourRowsGiveTheStepStartAndFiveFlowsALine) {
  TempDir d{"quelda-runsteps-"};
  WriteLines(d.path / "X.OUT", Report(Every(0.5, 10)));
  const auto block = ExtractRoutedHydrograph(d.path / "X.OUT", 1);
  ASSERT_EQ(block.size(), 2u + 5u + 1u);
  EXPECT_EQ(block[0], "HYD       9                   C         Aux Hyd");
  // The step is written in its shortest form, while the start time keeps three decimals.
  EXPECT_EQ(block[1], "                    0.5       0.000");
  // Spillway 1 is read from columns 31-40, which hold 10 t: 0 to 20 for the first five half hours.
  EXPECT_EQ(block[2], std::string(20, ' ') + F(0) + F(5) + F(10) + F(15) + F(20));
  EXPECT_EQ(block[6], std::string(20, ' ') + F(100));  // the 21st flow alone
  EXPECT_EQ(block[7], "ENDTABLE");
}

// The largest gap, 0.5, is the step. The rows at 0.625, 0.75 and 0.875 lie less than that after
// the kept row at 0.5, so the next one taken is 1.0.
TEST(IntegrationRoutedHydrograph, SplitRowsAreSkippedAndSpillwayThreeTakesItsColumns) {
  TempDir d{"quelda-runsteps-"};
  // One half-hour interval split into rows 0.125 h apart.
  WriteLines(d.path / "X.OUT", Report({0, 0.5, 0.625, 0.75, 0.875, 1.0, 1.5}));
  const auto block = ExtractRoutedHydrograph(d.path / "X.OUT", 3);
  // Two heading lines, one line with the four flows kept, and ENDTABLE.
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[1], "                    0.5       0.000");
  EXPECT_EQ(block[2], std::string(20, ' ') + F(1000) + F(1000.5) + F(1001) + F(1001.5));
}

// A table without rows still gives a complete block with no flow lines, with step and start both
// zero. A report without the table gives no block at all, and a missing report reads as one
// without lines, so it ends the same way.
TEST(IntegrationRoutedHydrograph, TableWithoutRowsAndReportWithoutTable) {
  TempDir d{"quelda-runsteps-"};
  WriteLines(d.path / "EMPTY.OUT", Report({}));
  EXPECT_EQ(ExtractRoutedHydrograph(d.path / "EMPTY.OUT", 1),
            (std::vector<std::string>{"HYD       9                   C         Aux Hyd",
                                      "                    0         0.000", "ENDTABLE"}));
  WriteLines(d.path / "NONE.OUT", {"Error"});
  EXPECT_TRUE(ExtractRoutedHydrograph(d.path / "NONE.OUT", 1).empty());
  EXPECT_TRUE(ExtractRoutedHydrograph(d.path / "MISSING.OUT", 1).empty());
}

// A job as the program saves it, with the records only the program reads.
std::vector<std::string> SavedJob(const std::string& modified, const std::string& linkSpillway) {
  // `linkSpillway` must be exactly ten characters wide, so that the report path after it starts at
  // column 21, where PrepareForEngine looks for it.
  return {"VOSK      10/06/20221         RIGHT",
          "HYD       9         1         C",
          "          1         1",
          "ENDTABLE",
          "POOLDATA  ELEV                                              1020.0    ",
          "BTMWIDTH  FEET      100",
          "GRAPHICS  I",
          "GO,HYD    L                             1         ",
          "QUELDA    " + linkSpillway + "C:\\Projects\\Lake\\X.OUT",
          modified,
          "LHS       10        7         1         1         ",
          "3    1    5         1                   10        20                            ",
          "ENDTABLE  ",
          "ENDJOB",
          "ENDRUN"};
}

// Follows one job through both steps. PerSampleJob has to keep the link and MODIFIED records,
// since PrepareForEngine decides by them whether to fetch the routed flows and removes them only
// afterwards.
TEST(IntegrationJobPreparation, RoutedOutflowReplacesThePlaceholderAndLinkRecordsGo) {
  TempDir d{"quelda-runsteps-"};
  WriteLines(d.path / "X.OUT", Report(Every(0.5, 1.5)));
  const auto perSample = PerSampleJob(SavedJob("MODIFIED  12/16/2026 9:00:00 PM", "1         "));
  // The sampling block and what follows it become ENDJOB and ENDRUN.
  ASSERT_EQ(perSample.size(), 12u);
  EXPECT_EQ(perSample[8].substr(0, 6), "QUELDA");
  EXPECT_EQ(perSample[9].substr(0, 8), "MODIFIED");
  EXPECT_EQ(perSample[10], "ENDJOB");
  EXPECT_EQ(perSample[11], "ENDRUN");

  // The report is looked for in the project folder by its file name only.
  const auto job = PrepareForEngine(perSample, d.path);
  // The three-line placeholder becomes a four-line block and two records go, so twelve lines
  // become eleven. The rows at 0, 0.5, 1 and 1.5 h give the flows 0, 5, 10 and 15.
  EXPECT_EQ(job, (std::vector<std::string>{
                     "VOSK      10/06/20221         RIGHT",
                     "HYD       9                   C         Aux Hyd",
                     "                    0.5       0.000",
                     std::string(20, ' ') + F(0) + F(5) + F(10) + F(15),
                     "ENDTABLE",
                     "POOLDATA  ELEV                                              1020.0    ",
                     "BTMWIDTH  FEET      100",
                     "GRAPHICS  I",
                     "GO,HYD    L                             1         ",
                     "ENDJOB",
                     "ENDRUN"}));
}

// The first job names spillway 1 but its MODIFIED record has no date; the second has neither a
// MODIFIED record nor a spillway number above 0. The report exists in both cases, so the kept
// placeholder is not the result of a missing file.
TEST(IntegrationJobPreparation, PlaceholderStaysWithoutDateOrSpillwayNumber) {
  TempDir d{"quelda-runsteps-"};
  WriteLines(d.path / "X.OUT", Report(Every(0.5, 1.5)));
  for (const auto& job : {SavedJob("MODIFIED", "1         "), SavedJob("*", "0         ")}) {
    const auto prepared = PrepareForEngine(PerSampleJob(job), d.path);
    // Stops here if the job came back too short, before the fixed indices below are read.
    ASSERT_GE(prepared.size(), 4u);
    EXPECT_EQ(prepared[1], "HYD       9         1         C");
    EXPECT_EQ(prepared[2], "          1         1");
    // The two records go even when the hydrograph block is left as it was.
    for (const auto& l : prepared) {
      EXPECT_NE(RecordWord(l), "QUELDA");
      EXPECT_NE(RecordWord(l), "MODIFIED");
    }
  }
}

// Three widths and two crests give six jobs. The widths run fastest: index 1 is the second width
// with the first crest, and index 3 is the first width with the second crest.
TEST(IntegrationAlternatives, OneJobPerWidthAndCrestInCrestMajorOrder) {
  const std::vector<std::string> job = {"VOSK      10/06/20221         RIGHT",
                                        "BTMWIDTH  FEET      20        30        40",
                                        "ASCREST   FEET      100       101",
                                        "ENDJOB",
                                        "ENDRUN"};
  const auto alternatives = AlternativeJobs(job);
  ASSERT_EQ(alternatives.size(), 6u);
  EXPECT_EQ(alternatives[0].letter, 'a');
  EXPECT_EQ(alternatives[5].letter, 'f');
  // The rewritten record ends with its one value, without trailing blanks or the other widths.
  EXPECT_EQ(alternatives[1].job[1], "BTMWIDTH  FEET      30");
  EXPECT_EQ(alternatives[1].job[2], "ASCREST   FEET      100");
  EXPECT_EQ(alternatives[3].job[1], "BTMWIDTH  FEET      20");
  EXPECT_EQ(alternatives[3].job[2], "ASCREST   FEET      101");
  EXPECT_EQ(alternatives[3].job[4], "ENDRUN");
  // One width and no crest: the job runs as it is.
  EXPECT_TRUE(AlternativeJobs({"BTMWIDTH  FEET      100", "ENDRUN"}).empty());
  // One width: the width record stays as written. Every crest record counts
  // (a field is one value, blanks inside it included); only the last one is
  // rewritten, earlier ones are copied unchanged.
  const auto crests = AlternativeJobs({"BTMWIDTH  FEET      100       ", "ASCREST   FEET      1 2 3",
                                       "ASCREST   FEET      10        11        12"});
  // The field "1 2 3" of the first crest record and the three values of the second make four
  // crests.
  ASSERT_EQ(crests.size(), 4u);
  // The last record takes the first crest collected, which came from the earlier record, so both
  // crest lines read the same in this job.
  EXPECT_EQ(crests[0].job[2], "ASCREST   FEET      1 2 3");
  EXPECT_EQ(crests[3].job[0], "BTMWIDTH  FEET      100       ");
  EXPECT_EQ(crests[3].job[1], "ASCREST   FEET      1 2 3");
  EXPECT_EQ(crests[3].job[2], "ASCREST   FEET      12");
}

TEST(IntegrationDeckSplit, JobsGoToTheFileTheirHeaderNamesAndStabilityIsFlagged) {
  TempDir d{"quelda-runsteps-"};
  const fs::path deck = d.path / "X.QLC";
  // A job file of an earlier save that the deck no longer has.
  WriteLines(d.path / "X.AS2", {"old"});
  // The job for spillway 3 stands before the one for spillway 1, so the expected files can only
  // come from the digit after the date, not from the order in the deck.
  WriteLines(deck, {"QUELDA    10/06/2022Lake",
                    "ASSURFACE 1RIGHT    3.0       100      2          600",
                    "ENDTABLE",
                    "ASRATING  3LEFT     2",
                    "ENDTABLE",
                    "ENDRUN",
                    "VOSK      10/06/20223         LEFT",
                    "ENDJOB",
                    "ENDRUN",
                    "VOSK      10/06/20221         RIGHT",
                    "ENDJOB",
                    "ENDRUN"});
  const SpillwaySplit split = SplitSpillwayJobs(deck);
  // Index 0 stands for spillway 1, so the middle entry is spillway 2, which has no job in the
  // deck.
  EXPECT_EQ(split.jobWritten, (std::array<bool, 3>{true, false, true}));
  // The file left by the earlier save must be gone, or it could pass for a job of this deck.
  EXPECT_FALSE(fs::exists(d.path / "X.AS2"));
  EXPECT_EQ(ReadLines(d.path / "X.AS3"),
            (std::vector<std::string>{"VOSK      10/06/20223         LEFT", "ENDJOB", "ENDRUN"}));
  EXPECT_EQ(ReadLines(d.path / "X.AS1"),
            (std::vector<std::string>{"VOSK      10/06/20221         RIGHT", "ENDJOB", "ENDRUN"}));
  // Spillway 1 is in the dam run through its ASSURFACE record and spillway 3 through ASRATING;
  // only the latter counts as a given rating.
  EXPECT_EQ(split.inDamRun, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(split.ratingGiven, (std::array<bool, 3>{false, false, true}));
  // Labels keep their trailing blanks, nine characters in all.
  EXPECT_EQ(split.labels[0], "RIGHT    ");
  EXPECT_EQ(split.labels[2], "LEFT     ");
}

TEST(IntegrationErrorLines, DamAndSpillwayMarkers) {
  EXPECT_TRUE(IsDamErrorLine("     ***** Error -- Principal Spillway Crest elevation ("));
  EXPECT_TRUE(IsDamErrorLine("***** Values decrease between last two records."));
  EXPECT_TRUE(IsDamErrorLine("Fatal Error -- No Outflow Hydrograph -- Processing Stopped."));
  EXPECT_TRUE(IsDamErrorLine(" Reason--Auxiliary spillway side slope or bottom width is zero."));
  // The sixth asterisk marks this as a section rule instead of an error.
  EXPECT_FALSE(IsDamErrorLine("********** Elevation Summary 1 ******"));
  EXPECT_FALSE(IsDamErrorLine("     ^^^^^ Warning -- Tailwater elevation and/or discharge must increase."));
  EXPECT_TRUE(IsSpillwayErrorLine(" ***** Error(46) - Valley Floor Elevation is required input on POOLDATA"));
  EXPECT_TRUE(IsSpillwayErrorLine(" Error encountered reading Hydrograph values."));
  // IsDamErrorLine would accept this line, as its sixth character is a blank; the spillway test
  // also wants the word Error, so the two are not interchangeable.
  EXPECT_FALSE(IsSpillwayErrorLine(" ***** Message - Actual Maintenance codes allowed for Storm Simulation."));
  EXPECT_FALSE(IsSpillwayErrorLine(" ***** Warning - Surface of ASCOORD tables not designated as to type."));
}

}  // namespace
