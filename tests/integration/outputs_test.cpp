// The deck split as the cross-program tests see it, and the error lines
// they judge the engines' reports by.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runs/job_split.h"
#include "tests/integration/outputs.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

using quelda::testsupport::TempDir;

// One small deck covers the whole split: jobs stored out of order, a spillway without a job, a
// leftover job file, and the flags and labels taken from the dam part.
TEST(IntegrationDeckSplit, JobsGoToTheFileTheirHeaderNamesAndStabilityIsFlagged) {
  TempDir d{"quelda-runsteps-"};
  const fs::path deck = d.path / "X.QLC";
  // A job file of an earlier save that the deck no longer has.
  WriteLines(d.path / "X.AS2", {"old"});
  // The first ENDRUN closes the dam part; two jobs follow, spillway 3 before spillway 1. Column 21
  // of each VOSK header holds the spillway number, after the ten-column record word and the
  // ten-character date.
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
  EXPECT_EQ(split.jobWritten, (std::array<bool, 3>{true, false, true}));
  // The split must delete the stale file, or a later step that looks for job files would find a
  // spillway 2.
  EXPECT_FALSE(fs::exists(d.path / "X.AS2"));
  EXPECT_EQ(ReadLines(d.path / "X.AS3"),
            (std::vector<std::string>{"VOSK      10/06/20223         LEFT", "ENDJOB", "ENDRUN"}));
  EXPECT_EQ(ReadLines(d.path / "X.AS1"),
            (std::vector<std::string>{"VOSK      10/06/20221         RIGHT", "ENDJOB", "ENDRUN"}));
  // Index 0 is spillway 1. It is flagged through the 2 in column 40 of its ASSURFACE record,
  // spillway 3 through its ASRATING record, which alone sets ratingGiven.
  EXPECT_EQ(split.inDamRun, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(split.ratingGiven, (std::array<bool, 3>{false, false, true}));
  // Labels keep their full nine columns, 12 to 20, so the trailing blanks are part of the expected
  // value.
  EXPECT_EQ(split.labels[0], "RIGHT    ");
  EXPECT_EQ(split.labels[2], "LEFT     ");
}

TEST(IntegrationErrorLines, DamAndSpillwayMarkers) {
  EXPECT_TRUE(IsDamErrorLine("     ***** Error -- Principal Spillway Crest elevation ("));
  EXPECT_TRUE(IsDamErrorLine("***** Values decrease between last two records."));
  EXPECT_TRUE(IsDamErrorLine("Fatal Error -- No Outflow Hydrograph -- Processing Stopped."));
  EXPECT_TRUE(IsDamErrorLine(" Reason--Auxiliary spillway side slope or bottom width is zero."));
  // The sixth character is another asterisk, which marks a section rule and not an error.
  EXPECT_FALSE(IsDamErrorLine("********** Elevation Summary 1 ******"));
  EXPECT_FALSE(IsDamErrorLine("     ^^^^^ Warning -- Tailwater elevation and/or discharge must increase."));
  EXPECT_TRUE(IsSpillwayErrorLine(" ***** Error(46) - Valley Floor Elevation is required input on POOLDATA"));
  EXPECT_TRUE(IsSpillwayErrorLine(" Error encountered reading Hydrograph values."));
  EXPECT_FALSE(IsSpillwayErrorLine(" ***** Message - Actual Maintenance codes allowed for Storm Simulation."));
  EXPECT_FALSE(IsSpillwayErrorLine(" ***** Warning - Surface of ASCOORD tables not designated as to type."));
}

}  // namespace
