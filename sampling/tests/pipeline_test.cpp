// One spillway's per-sample jobs from its job file, with the real sampler
// (SorrelLHS) and the spillway engine (MarloSim) reading every job.
#include <algorithm>
#include <filesystem>

#include "common/text.h"
#include "project/fields.h"
#include "sampling/spillway_samples.h"
#include "sampling/tests/sampling_fixture.h"

namespace quelda {
namespace {

using namespace testing_sampling;
using testsupport::readFile;
using testsupport::readLines;
using testsupport::TempDir;
using testsupport::writeFile;
namespace fs = std::filesystem;

// A project folder with the deck PROJ.QLC, its run folder and the job of
// spillway 1 taken from `fixture` (a file of tests/data/sampling) or text.
struct Project1 {
  TempDir dir{"quelda-sampling-"};
  // Built from dir.path, so it must be declared after dir: members are initialized in the order of
  // their declaration.
  fs::path folder = dir.path / "Proj";
  Project1() {
    fs::create_directories(folder / "PROJ");
    // The deck can stay empty, since these tests use only its path, to find the sampler's folder.
    writeFile(folder / "PROJ.QLC", "");
  }
  // Must be called before PrepareSpillwayJobs; MissingJobFileFailsWithItsReason leaves it out on
  // purpose.
  void Job(const std::string& text) { writeFile(folder / "PROJ.AS1", text); }
  SpillwaySamplingRequest Request() const {
    SpillwaySamplingRequest r;
    r.spillway = 1;
    r.jobFile = (folder / "PROJ.AS1").string();
    r.runFolder = (folder / "PROJ").string();
    r.jobPrefix = "PROJ1";
    r.samplerFolder = SamplerFolder((folder / "PROJ.QLC").string(), QUELDA_BIN_DIR);
    r.workingDir = folder.string();
    return r;
  }
};

// The tests search this text for whole records, one of them with its CR LF, so columns and line
// ends of the fixture matter.
std::string Fixture(const std::string& name) { return readFile(fs::path(QUELDA_TEST_DATA) / "sampling" / name); }

TEST(SpillwaySamples, TwentySamplesGiveTwentyJobsTheEngineReads) {
  Project1 p;
  p.Job(Fixture("SAMPLED.AS1"));
  Messages messages;
  const SpillwaySamples s = PrepareSpillwayJobs(p.Request(), ExecCmdRunner(QUELDA_BIN_DIR), messages.Reporter());
  ASSERT_EQ(s.end, SamplingEnd::Done) << ::testing::PrintToString(messages.Texts());
  EXPECT_TRUE(s.sampling);
  EXPECT_EQ(s.sampleCount, 20);
  ASSERT_EQ(s.jobs.size(), 20u);
  EXPECT_TRUE(messages.list.empty());
  // The sampler's input and its sample file stay in the project folder; the jobs go to the run
  // folder below it.
  EXPECT_TRUE(fs::exists(p.folder / "PROJ1.lhi"));
  EXPECT_TRUE(fs::exists(p.folder / "PROJ1.LSP"));

  std::vector<double> peaks;
  // Job files are numbered from 0, so twenty samples end with PROJ1_19.P2D.
  for (int i = 0; i < 20; ++i) {
    const std::string job = (p.folder / "PROJ" / ("PROJ1_" + std::to_string(i) + ".P2D")).string();
    ASSERT_EQ(s.jobs[i], job);
    const std::vector<std::string> lines = readLines(job);
    // The parameter line: step, peak and duration drawn for this sample.
    const double peak = LeadingNumber(*Columns(lines.at(2), 31, 40));
    const double duration = LeadingNumber(*Columns(lines.at(2), 41, 50));
    EXPECT_GE(peak, 1500);
    EXPECT_LE(peak, 2000);
    EXPECT_GE(duration, 20);
    EXPECT_LE(duration, 24);
    peaks.push_back(peak);
    // Steps from the ASMATERIAL keyword to the first material row; the next one is the row of
    // material 2.
    const auto row1 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ASMATERIAL"); }) + 1;
    // Columns 21-30 hold property 1, which the block draws between 10 and 20 for material 1.
    const double pi = LeadingNumber(*Columns(*row1, 21, 30));
    EXPECT_GE(pi, 10);
    EXPECT_LE(pi, 20);
    EXPECT_EQ(Columns(*(row1 + 1), 41, 41), "-");  // the sampled detachment rate keeps its sign
    EXPECT_EQ(lines.back(), "ENDRUN");

    ASSERT_EQ(ExecCmd(std::string(QUELDA_BIN_DIR) + "/MarloSim", {job}, p.folder.string()), 0);
    const std::string report = readFile(fs::path(job).replace_extension(".OUT"));
    EXPECT_NE(report.find("80-80 List of Input Data"), std::string::npos);
    // An exit code of 0 is not taken as proof that the job was read well; the report must also be
    // free of error lines.
    EXPECT_EQ(report.find("***** Error("), std::string::npos) << job;
    EXPECT_TRUE(fs::exists(fs::path(job).replace_extension(".DIS")));
  }
  // Latin hypercube: twenty different peaks.
  std::sort(peaks.begin(), peaks.end());
  // std::unique only finds equal neighbours, hence the sort. Twenty Latin hypercube samples each
  // come from their own twentieth of the distribution.
  EXPECT_EQ(std::unique(peaks.begin(), peaks.end()), peaks.end());
}

TEST(SpillwaySamples, SamplerRefusingTheParametersFailsTheRun) {
  Project1 p;
  std::string job = Fixture("SAMPLED.AS1");
  // Loguniform from 0: no logarithm.
  const std::string good = "3    1    1         10                  10        20        ";
  // Kind 10 becomes 11 and the lower limit 10 becomes 0, with the same width so that the later
  // columns do not move.
  const std::string bad = "3    1    1         11                  0         20        ";
  // If the fixture no longer holds this row, find gives npos and replace throws, so the test
  // cannot pass on an unchanged job.
  job.replace(job.find(good), good.size(), bad);
  p.Job(job);
  // A sample file left from before must be gone after the failure, or it could be taken for this
  // run's result.
  writeFile(p.folder / "PROJ1.LSP", "stale");
  Messages messages;
  const SpillwaySamples s = PrepareSpillwayJobs(p.Request(), ExecCmdRunner(QUELDA_BIN_DIR), messages.Reporter());
  EXPECT_EQ(s.end, SamplingEnd::Failed);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{sampling_messages::SamplerFailed("PROJ1")});
  EXPECT_FALSE(fs::exists(p.folder / "LHS.ERR"));
  EXPECT_FALSE(fs::exists(p.folder / "PROJ1.LSP"));
  EXPECT_TRUE(fs::is_empty(p.folder / "PROJ"));
}

TEST(SpillwaySamples, AbsentSamplerNeverPassesOffOldSamples) {
  Project1 p;
  p.Job(Fixture("SAMPLED.AS1"));
  // A complete sample file of an earlier run.
  ASSERT_EQ(PrepareSpillwayJobs(p.Request(), ExecCmdRunner(QUELDA_BIN_DIR), nullptr).end, SamplingEnd::Done);
  ASSERT_TRUE(fs::exists(p.folder / "PROJ1.LSP"));
  // Empties the run folder so that the check at the end speaks for the second run alone.
  for (const auto& e : fs::directory_iterator(p.folder / "PROJ")) fs::remove(e.path());

  // An empty folder given to the command runner, so the sampler cannot be started; the request
  // itself is unchanged.
  TempDir noPrograms;
  Messages messages;
  const SpillwaySamples s = PrepareSpillwayJobs(p.Request(), ExecCmdRunner(noPrograms.path), messages.Reporter());
  EXPECT_EQ(s.end, SamplingEnd::Failed);
  EXPECT_EQ(messages.list, (std::vector<SamplingMessage>{
                               {SamplingIcon::Critical, "Error", "Random numbers not generated"}}));
  EXPECT_TRUE(fs::is_empty(p.folder / "PROJ"));
}

TEST(SpillwaySamples, AJobWithoutBlockGivesOneJobAndClearsOldSamplerFiles) {
  Project1 p;
  // "LHS" in the link path is no sampling block.
  std::vector<std::string> lines = readLines(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1");
  const auto lhs = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("LHS"); });
  // Removes the LHS record and the six lines after it; the 7 must follow the length of the block
  // in the fixture.
  lines.erase(lhs, lhs + 7);
  lines.insert(lines.end() - 2, "QUELDA    1         /data/LHS runs/PROJ.OUT");
  p.Job(joinCrLf(lines));
  // Written in lower case, and the next file in upper case: old sampler files are cleared whatever
  // the case of their names.
  writeFile(p.folder / "proj1.lsp", "old");
  writeFile(p.folder / "PROJ1.LHI", "old");
  Messages messages;
  const SpillwaySamples s = PrepareSpillwayJobs(p.Request(), ExecCmdRunner(QUELDA_BIN_DIR), messages.Reporter());
  ASSERT_EQ(s.end, SamplingEnd::Done);
  EXPECT_FALSE(s.sampling);
  EXPECT_EQ(s.sampleCount, 1);
  ASSERT_EQ(s.jobs.size(), 1u);
  EXPECT_EQ(readLines(s.jobs[0]), lines);
  EXPECT_TRUE(messages.list.empty());
  EXPECT_FALSE(fs::exists(p.folder / "proj1.lsp"));
  EXPECT_FALSE(fs::exists(p.folder / "PROJ1.LHI"));
}

TEST(SpillwaySamples, InconsistentHydrographIsReportedAndTheRunGoesOn) {
  Project1 p;
  std::string job = Fixture("SAMPLED.AS1");
  // Only the peak sampled, and no fixed duration on the HYD record.
  const std::string du = "1         2         10                  20        24        \r\n";
  job.erase(job.find(du), du.size());
  p.Job(job);
  Messages messages;
  const SpillwaySamples s = PrepareSpillwayJobs(p.Request(), ExecCmdRunner(QUELDA_BIN_DIR), messages.Reporter());
  // An inconsistent hydrograph is reported but does not end the run, unlike a sampler failure.
  ASSERT_EQ(s.end, SamplingEnd::Done);
  EXPECT_EQ(messages.list, (std::vector<SamplingMessage>{
                               {SamplingIcon::None, "Quelda C", "Invalid Data for the HydroGraph Probability Distribution"}}));
  // The hydrograph is not sampled: the sampler input lists the materials only.
  const std::string lhi = readFile(p.folder / "PROJ1.lhi");
  EXPECT_EQ(lhi.find("PK "), std::string::npos);
  EXPECT_NE(lhi.find("IW(1)     Uniform     10     20"), std::string::npos);
  ASSERT_EQ(s.jobs.size(), 20u);
}

TEST(SpillwaySamples, MissingJobFileFailsWithItsReason) {
  Project1 p;
  Messages messages;
  const SpillwaySamples s = PrepareSpillwayJobs(p.Request(), ExecCmdRunner(QUELDA_BIN_DIR), messages.Reporter());
  EXPECT_EQ(s.end, SamplingEnd::Failed);
  ASSERT_EQ(messages.list.size(), 1u);
  EXPECT_EQ(messages.list[0].title, "Error");
  // Searches for the file name only, since the full path lies in a temporary folder.
  EXPECT_NE(messages.list[0].text.find("PROJ.AS1"), std::string::npos);
}

}  // namespace
}  // namespace quelda
