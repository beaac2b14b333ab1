// Per-sample spillway jobs, compared line for line with the jobs expected.
#include <filesystem>

#include "project/fields.h"
#include "sampling/sample_file.h"
#include "sampling/sample_jobs.h"
#include "sampling/tests/sampling_fixture.h"

namespace quelda {
namespace {

using namespace testing_sampling;
using testsupport::readLines;
using testsupport::TempDir;
namespace fs = std::filesystem;

const std::string kBlanks20(20, ' ');

// A sample record holding `values`, as the sample file reader makes it.
std::string Record(const std::vector<std::string>& values) {
  char head[32];
  std::snprintf(head, sizeof head, "%12d%12zu  ", 1, values.size());
  std::string record = head;
  for (const auto& v : values) record += PadField(v, 16);
  EXPECT_EQ(SampleRecordValid(record), -1);
  return record;
}

std::vector<std::string> HydBlock(const std::vector<std::string>& flowLines) {
  std::vector<std::string> block = {"HYD       9                   C", kBlanks20 + "1"};
  block.insert(block.end(), flowLines.begin(), flowLines.end());
  block.push_back("ENDTABLE");
  return block;
}

const std::string kMat1 = fields10({"", "1", "20", "0.04", "35", "108", "0.7"});
const std::string kMat2 = fields10({"", "2", "5", "0.3", "-2.5", "95", "0.02"});

// A job with the given hydrograph and the sampling block `rows`; the
// material flags as the block loader sets them.
SamplingJob Sampled(const std::vector<std::string>& hyd, const std::vector<std::string>& records) {
  SamplingJob job;
  job.text = joinCrLf(JobLines(hyd, {kMat1, kMat2}, 2, {fields10({"LHS", "1", "1"}), "ENDTABLE"}));
  job.materialCount = 2;
  job.materials[2].percentClayChosen = 0;
  job.materials[2].detachmentRateChosen = -1;
  job.instances = std::to_string(records.size());
  for (const auto& r : records) job.sampleRecords += r + "\r\n";
  return job;
}

// The expected job: the fixture job with the given hydrograph block and
// material rows, closed by ENDJOB and ENDRUN.
std::vector<std::string> Expected(const std::vector<std::string>& hyd, const std::vector<std::string>& rows) {
  return JobLines(hyd, rows, 2, {});
}

struct Written {
  int result;
  std::vector<std::string> jobs;
  std::vector<std::string> messages;
};

Written Write(SamplingJob job, const TempDir& dir, bool sampling = true, int check = -1,
              std::int16_t hydrographSampled = -1) {
  Messages messages;
  Written w;
  w.result = WriteSampleInputFiles(job, dir.file("DAMX1"), sampling, check, hydrographSampled,
                                   messages.Reporter(), &w.jobs);
  w.messages = messages.Texts();
  return w;
}

TEST(SampleJobs, SampledPeakAndDurationReshapeTheHydrograph) {
  TempDir dir;
  SamplingJob job = Sampled(HydBlock({fields10({"", "", "10", "20", "40", "20", "10"})}), {Record({"100", "8"})});
  job.hydrograph[1].kind = 10;
  job.hydrograph[2].kind = 10;
  const Written w = Write(job, dir);
  ASSERT_EQ(w.result, 0);
  ASSERT_EQ(w.jobs, std::vector<std::string>{dir.file("DAMX1_0.P2D")});
  EXPECT_EQ(readLines(w.jobs[0]),
            Expected({"HYD       9                   C", kBlanks20 + fields10({"2", "100", "8"}),
                      kBlanks20 + " 25        50        100       50        25       ", "ENDTABLE"},
                     {kMat1, kMat2}));
  EXPECT_TRUE(w.messages.empty());
}

TEST(SampleJobs, SevenFlowsMakeALineOfFiveAndALineOfTwo) {
  std::string block;
  SamplingJob job;
  job.text = joinCrLf(HydBlock({fields10({"", "", "1", "2", "4", "8", "16"}), fields10({"", "", "8", "4"})}));
  ASSERT_EQ(ShapeSampleHydrograph(job.text, "32", "3", block), 0);
  EXPECT_EQ(block, joinCrLf({kBlanks20 + fields10({"0.5", "32", "3"}),
                             kBlanks20 + " 2         4         8         16        32       ",
                             kBlanks20 + " 16        8        ", "ENDTABLE"}));
  // Flows all 0 are kept; one text empty is refused; a block without flows
  // stays as it is.
  job.text = joinCrLf(HydBlock({fields10({"", "", "0", "0"})}));
  ASSERT_EQ(ShapeSampleHydrograph(job.text, "50", "4", block), 0);
  EXPECT_EQ(block, joinCrLf({kBlanks20 + fields10({"4", "50", "4"}), kBlanks20 + " 0         0        ", "ENDTABLE"}));
  EXPECT_EQ(ShapeSampleHydrograph(job.text, "50", "", block), -1);
  job.text = joinCrLf(HydBlock({}));
  ASSERT_EQ(ShapeSampleHydrograph(job.text, "50", "4", block), 0);
  EXPECT_EQ(block, joinCrLf({kBlanks20 + "1", "ENDTABLE"}));
}

TEST(SampleJobs, MaterialValuesGoIntoTheirColumns) {
  TempDir dir;
  SamplingJob job = Sampled({}, {Record({"0.25", "12"})});
  job.materials[2].distributions[kDetachmentRate].kind = 10;
  job.materials[2].distributions[kHeadcutIndex].kind = 10;
  const Written w = Write(job, dir, true, -1, 0);
  ASSERT_EQ(w.result, 0);
  const std::vector<std::string> lines = readLines(w.jobs.at(0));
  // Row 2: detachment rate -0.25 in columns 41-50, headcut index 12; the
  // constant fields kept character for character.
  EXPECT_EQ(lines, Expected({}, {kMat1, fields10({"", "2", "5", "0.3", "-0.25", "95", "12"})}));
}

TEST(SampleJobs, ADistributionOnAPropertyTheRowDoesNotCarryStillTakesItsValue) {
  TempDir dir;
  // Material 1 gives its percent clay; a detachment-rate distribution on it
  // is in the sampler input all the same, so its value must be consumed.
  SamplingJob job = Sampled({}, {Record({"11", "0.5", "99", "7"})});
  job.materials[1].distributions[kPlasticityIndex].kind = 10;
  job.materials[1].distributions[kDetachmentRate].kind = 10;
  job.materials[1].distributions[kDryDensity].kind = 10;
  job.materials[2].distributions[kPlasticityIndex].kind = 10;
  const Written w = Write(job, dir, true, -1, 0);
  ASSERT_EQ(w.result, 0);
  EXPECT_EQ(readLines(w.jobs.at(0)),
            Expected({}, {fields10({"", "1", "11", "0.04", "35", "99", "0.7"}),
                          fields10({"", "2", "7", "0.3", "-2.5", "95", "0.02"})}));
}

TEST(SampleJobs, RefusedSamplesGetNoJobAndTheOthersAreWritten) {
  TempDir dir;
  SamplingJob job = Sampled(HydBlock({fields10({"", "", "10", "20"})}),
                            {Record({"-5", "8", "1"}), Record({"100", "8", "12345678901"}), Record({"100", "0", "1"}),
                             Record({"100", "8", "3"})});
  job.hydrograph[1].kind = 10;
  job.hydrograph[2].kind = 10;
  job.materials[1].distributions[kPlasticityIndex].kind = 10;
  const Written w = Write(job, dir);
  EXPECT_EQ(w.result, 0);
  EXPECT_EQ(w.jobs, std::vector<std::string>{dir.file("DAMX1_3.P2D")});
  EXPECT_EQ(w.messages, (std::vector<std::string>{
                            "Peak value for Hydrograph must be greater than zero",
                            "The value 12345678901 is too large for its field: no job is written for sample 1",
                            "Duration value for Hydrograph must be greater than zero"}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(dir.file("DAMX1_" + std::to_string(i) + ".P2D")));
}

TEST(SampleJobs, WithoutSampling) {
  TempDir dir;
  const std::vector<std::string> hyd = HydBlock({fields10({"", "", "10", "20", "40", "20", "10"})});
  struct Case {
    const char* name;
    std::string peak, duration;
    int check;
    std::vector<std::string> expectedHyd;
  };
  const std::vector<Case> cases = {
      {"no fixed values: the block as it stands", "", "", -1, hyd},
      {"fixed peak and duration",
       "100", "8", -1,
       {"HYD       9                   C", kBlanks20 + fields10({"2", "100", "8"}),
        kBlanks20 + " 25        50        100       50        25       ", "ENDTABLE"}},
      {"hydrograph check failed: the block as it stands", "100", "", 0, hyd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SamplingJob job;
    // An empty sampling block: it and what follows become ENDJOB, ENDRUN.
    job.text = joinCrLf(JobLines(hyd, {kMat1}, 1, {"LHS       5", "ENDTABLE", "STRAY"}));
    job.hydrograph[1].baseValue = c.peak;
    job.hydrograph[2].baseValue = c.duration;
    const Written w = Write(job, dir, false, c.check, 0);
    ASSERT_EQ(w.result, 0);
    EXPECT_EQ(readLines(w.jobs.at(0)), JobLines(c.expectedHyd, {kMat1}, 1, {}));
    EXPECT_TRUE(w.messages.empty());
  }
}

// The spillway engine passes over an empty record wherever it stands: the
// job a run writes keeps every record after one, as the engine reads them in
// the job as saved (an empty line used to end the job there).
TEST(SampleJobs, AnEmptyLineInsideTheJobEndsNothing) {
  TempDir dir;
  const std::vector<std::string> hyd = HydBlock({fields10({"", "", "10", "20", "40", "20", "10"})});
  const std::vector<std::string> whole = JobLines(hyd, {kMat1}, 1, {});
  struct Case {
    const char* name;
    std::size_t before;  // the empty line stands before this line of the job
  };
  const Case cases[] = {
      {"before POOLDATA", 1 + hyd.size()},
      {"before GRAPHICS", whole.size() - 3},
      {"between ENDJOB and ENDRUN", whole.size() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = whole;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(c.before), "");
    SamplingJob job;
    job.text = joinCrLf(lines);
    const Written w = Write(job, dir, false, -1, 0);
    ASSERT_EQ(w.result, 0);
    // Every record is there (the empty line itself, nothing to the engine,
    // is not written).
    EXPECT_EQ(readLines(w.jobs.at(0)), whole);
    EXPECT_TRUE(w.messages.empty());
  }
}

TEST(SampleJobs, JobsWithoutTheirRecords) {
  TempDir dir;
  SamplingJob noHyd;
  noHyd.text = joinCrLf({"VOSK      10/06/20221", "ASMATERIAL", "ENDTABLE", "ENDJOB"});
  EXPECT_EQ(Write(noHyd, dir, false).messages, std::vector<std::string>{"File Format Error: Keyword HYD not present"});
  noHyd.sampleRecords = Record({"1"}) + "\r\n";
  const Written sampled = Write(noHyd, dir, true);
  EXPECT_EQ(sampled.result, -1);
  EXPECT_EQ(sampled.messages, std::vector<std::string>{"File Format Error: Keyword HYD not present"});

  SamplingJob noTable;
  noTable.text = joinCrLf({"VOSK      10/06/20221", "HYD       9", "          1", "ENDTABLE", "ENDJOB"});
  noTable.sampleRecords = Record({"1"}) + "\r\n";
  const Written w = Write(noTable, dir, true, 0);
  EXPECT_EQ(w.result, -1);
  EXPECT_EQ(w.messages, std::vector<std::string>{"File Format Error: Keyword ASMATERIAL not present"});
  EXPECT_TRUE(w.jobs.empty());

  SamplingJob noEnd;
  noEnd.text = joinCrLf({"VOSK      10/06/20221", "HYD       9", "          1", fields10({"", "", "5"})});
  noEnd.hydrograph[1].baseValue = "10";
  noEnd.hydrograph[2].baseValue = "2";
  const Written open = Write(noEnd, dir, false);
  EXPECT_EQ(open.result, -1);
  EXPECT_EQ(open.messages, std::vector<std::string>{"Invalid Input File Format"});
}

TEST(SampleJobs, ENotationBecomesPlainDecimal) {
  EXPECT_EQ(ParseENotation("12.5"), "12.5");
  EXPECT_EQ(ParseENotation("1.5E-07"), "0.00000015");
  EXPECT_EQ(ParseENotation("2.5E3"), "2500");
  EXPECT_EQ(ParseENotation("-1.25E+02"), "-125");
}

}  // namespace
}  // namespace quelda
