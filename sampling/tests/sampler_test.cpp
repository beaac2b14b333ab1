// The sampler input (byte for byte), the sampler run as judged by its files,
// and the reading of the sample file.
#include <filesystem>

#include "sampling/sample_file.h"
#include "sampling/sampler_run.h"
#include "sampling/tests/sampling_fixture.h"

namespace quelda {
namespace {

using namespace testing_sampling;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
namespace fs = std::filesystem;

// Parameters left out become empty strings: resize(4) pads the list, so {"10", "20"} leaves
// parameter3 and parameter4 empty, and texts past the fourth are dropped. The kind is not checked,
// which lets the tests pass -2 or 26.
DistributionRecord Dist(int kind, const std::string& tag, std::vector<std::string> params) {
  DistributionRecord d;
  d.kind = static_cast<std::int16_t>(kind);
  d.tag = tag;
  params.resize(4);
  d.parameter1 = params[0];
  d.parameter2 = params[1];
  d.parameter3 = params[2];
  d.parameter4 = params[3];
  return d;
}

// Spells out the text expected before the distribution lines. obs is the count as it should be
// printed, not the job's own text, so a job with 7.5 instances is compared with Head("8", ""). An
// empty options text adds no line at all, not a blank one.
std::string Head(const std::string& obs, const std::string& options) {
  std::string text = "LHSTITL  Sample Generation \r\nLHSOBS  " + obs + "\r\nLHSSEED  1234\r\nLHSPVAL  1\r\n";
  if (!options.empty()) text += options + "\r\n";
  return text +
         "LHSOUT   /p/DAMX2.LSP\r\nLHSPOST  /p/DAMX2.MSP\r\nLHSMSG   /p/DAMX2.LMO\r\nDATASET:\r\n";
}

const SamplerFiles kFiles{"/p", "DAMX2"};

TEST(SamplerInput, GoldenTexts) {
  struct Case {
    const char* name;
    std::string instances;
    std::int16_t latin, restricted, hydrographSampled;
    std::string expected;
  };
  // Material 1: plasticity index Uniform, dry density Normal; material 2:
  // Poisson on the headcut index with stray texts in parameters 2-4;
  // material 3 listed but constant. Hydrograph: peak Triangular.
  SamplingJob job;
  job.seed = "1234";
  job.materialCount = 3;
  job.materials[1].distributions[1] = Dist(10, "IW(1)", {"10", "20"});
  // The blanks around 5 are expected in the output: five separating blanks plus " 5 " give the run
  // of six before the digit.
  job.materials[1].distributions[5] = Dist(1, "GD(1)", {"105", " 5 "});
  job.materials[2].distributions[6] = Dist(14, "KH(2)", {"0.7", "9", "9", "9"});
  job.materials[4].distributions[1] = Dist(10, "IW(4)", {"1", "2"});  // beyond the count
  job.hydrograph[1] = Dist(12, "PK", {"100", "150", "300"});
  const std::string materials =
      "IW(1)     Uniform     10     20\r\nGD(1)     NORMAL     105      5 \r\nKH(2)     Poisson     0.7\r\n";
  // Counts ending in .5 go to the even neighbour, 7.5 to 8 and 6.5 to 6, so adding a half and
  // truncating would fail the second of these. The last case shows that the hydrograph lines come
  // before those of the materials.
  const std::vector<Case> cases = {
      {"Latin hypercube, restricted pairing: no options line", "25", -1, -1, 0, Head("25", "") + materials},
      {"random sampling, random pairing", "25", 0, 0, 0,
       Head("25", "LHSOPTS   RANDOM SAMPLE RANDOM PAIRING") + materials},
      {"Latin hypercube, random pairing", "25", -1, 0, 0, Head("25", "LHSOPTS    RANDOM PAIRING") + materials},
      {"random sampling, restricted pairing", "25", 0, -1, 0, Head("25", "LHSOPTS   RANDOM SAMPLE") + materials},
      {"7.5 instances", "7.5", -1, -1, 0, Head("8", "") + materials},
      {"6.5 instances", "6.5", -1, -1, 0, Head("6", "") + materials},
      {"sampled hydrograph first", "25", -1, -1, -1,
       Head("25", "") + "PK     Triangular     100     150     300\r\n" + materials},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.instances = c.instances;
    job.useLatinHypercube = c.latin;
    job.restrictedPairing = c.restricted;
    std::string text;
    Messages messages;
    EXPECT_EQ(SamplerInputText(job, kFiles, c.hydrographSampled, text, messages.Reporter()), 0);
    EXPECT_EQ(text, c.expected);
    EXPECT_TRUE(messages.list.empty());
  }
}

TEST(SamplerInput, UnknownKindsStopTheInput) {
  SamplingJob job;
  job.materialCount = 2;
  job.materials[2].distributions[3] = Dist(-2, "PC(2)", {"1", "2"});
  std::string text;
  Messages messages;
  EXPECT_EQ(SamplerInputText(job, kFiles, 0, text, messages.Reporter()), -1);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unrecognized distribution for material 2"});
  // The header is already in the text when the bad kind is met and it stays there, so the return
  // value, not an empty text, tells the caller of the failure.
  EXPECT_TRUE(text.ends_with("DATASET:\r\n"));

  SamplingJob hyd;
  hyd.hydrograph[2] = Dist(26, "DU", {"1", "2"});
  Messages hydMessages;
  EXPECT_EQ(SamplerInputText(hyd, kFiles, -1, text, hydMessages.Reporter()), -1);
  EXPECT_EQ(hydMessages.Texts(), std::vector<std::string>{"Unrecognized distribution for Hydrograph "});
  // Not sampled: the hydrograph's kinds are not written at all.
  EXPECT_EQ(SamplerInputText(hyd, kFiles, 0, text, hydMessages.Reporter()), 0);
}

TEST(SamplerInput, DistributionLineOfEveryKindUsesTheCatalogue) {
  // A constant, kind 0, and the unknown kind 26 both give an empty line. Of the texts for kind 25
  // the third, x, is not written because that kind takes two parameters; kind 13 takes four.
  EXPECT_EQ(LhsDistributionLine(Dist(0, "IW(1)", {"5"})), "");
  EXPECT_EQ(LhsDistributionLine(Dist(26, "IW(1)", {"5"})), "");
  EXPECT_EQ(LhsDistributionLine(Dist(25, "DU", {"1", "9", "x"})), "DU     Normal-B     1     9");
  EXPECT_EQ(LhsDistributionLine(Dist(13, "RD(3)", {"0", "1", "2", "3"})), "RD(3)     Beta     0     1     2     3");
}

// A runner that records its call and then acts as the sampler would.
struct FakeSampler {
  std::string program, workingDir;
  std::vector<std::string> args;
  std::function<void()> act;
  ProcessResult::End end = ProcessResult::End::Exited;
  ProgramRunner Runner() {
    // The lambda keeps a pointer to this object, so the FakeSampler must outlive the runner it
    // hands out.
    return [this](const std::string& p, const std::vector<std::string>& a, const std::string& w) {
      program = p;
      args = a;
      workingDir = w;
      // Runs before the result is returned, so the files it writes or removes are in place when
      // RunLhsSampler judges the run.
      if (act) act();
      ProcessResult r;
      r.end = end;
      return r;
    };
  }
};

SamplingJob OneVariableJob() {
  SamplingJob job;
  job.instances = "2";
  job.materialCount = 1;
  job.materials[1].distributions[1] = Dist(10, "IW(1)", {"10", "20"});
  return job;
}

TEST(SamplerRun, StartsTheSamplerOnTheInputInTheProjectFolder) {
  TempDir dir;
  const SamplerFiles files{dir.path.string(), "DAMX2"};
  writeFile(dir.path / "LHS.ERR", "");  // left by an earlier failure
  // The name differs in case from the DAMX2.LSP the sampler is told to write, so old samples must
  // be found whatever their case.
  writeFile(dir.path / "damx2.lsp", "old samples");
  FakeSampler sampler;
  // The checks sit inside the runner because they concern the moment of the start: afterwards it
  // could no longer be told whether the stale files were removed before or after the sampler ran.
  sampler.act = [&] {
    EXPECT_FALSE(fs::exists(dir.path / "LHS.ERR"));
    EXPECT_FALSE(fs::exists(dir.path / "damx2.lsp"));
    writeFile(files.Samples(), "new");
  };
  Messages messages;
  EXPECT_EQ(RunLhsSampler(OneVariableJob(), files, 0, "/project", sampler.Runner(), messages.Reporter()),
            SamplingEnd::Done);
  EXPECT_EQ(sampler.program, "SorrelLHS");
  EXPECT_EQ(sampler.args, std::vector<std::string>{files.Input()});
  EXPECT_EQ(sampler.workingDir, "/project");
  EXPECT_TRUE(readFile(files.Input()).ends_with("DATASET:\r\nIW(1)     Uniform     10     20\r\n"));
  EXPECT_TRUE(messages.list.empty());
}

TEST(SamplerRun, FailureMarkerFailsTheRunAndIsRemoved) {
  TempDir dir;
  const SamplerFiles files{dir.path.string(), "DAMX2"};
  FakeSampler sampler;
  // The fake process still ends as Exited, so the failure has to be judged from the files and not
  // from how the process ended.
  sampler.act = [&] { writeFile(dir.path / "LHS.ERR", ""); };
  Messages messages;
  EXPECT_EQ(RunLhsSampler(OneVariableJob(), files, 0, dir.path.string(), sampler.Runner(), messages.Reporter()),
            SamplingEnd::Failed);
  ASSERT_EQ(messages.list.size(), 1u);
  EXPECT_EQ(messages.list[0],
            (SamplingMessage{SamplingIcon::Critical, "Error",
                             "Random numbers could not be generated.\r\nPlease check the input distribution "
                             "parameters.See the file DAMX2.LMO for more details."}));
  EXPECT_FALSE(fs::exists(dir.path / "LHS.ERR"));
}

TEST(SamplerRun, CancelAndUnknownKinds) {
  TempDir dir;
  const SamplerFiles files{dir.path.string(), "DAMX2"};
  FakeSampler sampler;
  sampler.end = ProcessResult::End::Cancelled;
  Messages messages;
  EXPECT_EQ(RunLhsSampler(OneVariableJob(), files, 0, dir.path.string(), sampler.Runner(), messages.Reporter()),
            SamplingEnd::Cancelled);
  EXPECT_TRUE(messages.list.empty());

  SamplingJob bad = OneVariableJob();
  // Kind 30 stops the input text, so the run has to fail before the runner is called and
  // notRun.program stays empty.
  bad.materials[1].distributions[1].kind = 30;
  FakeSampler notRun;
  EXPECT_EQ(RunLhsSampler(bad, files, 0, dir.path.string(), notRun.Runner(), messages.Reporter()),
            SamplingEnd::Failed);
  EXPECT_TRUE(notRun.program.empty());
}

// ---------------------------------------------------------------- sample file

// An observation's first line: number, count, up to three values.
std::string First(int obs, int n, std::vector<std::string> values) {
  char head[32];
  std::snprintf(head, sizeof head, "%12d%12d", obs, n);
  std::string line = head;
  for (const auto& v : values) {
    char f[32];
    // Two blanks and a right-aligned text make a 24-character field for values of up to 22
    // characters, as wide as the number and count together. Anything longer widens the field and
    // shifts the ones after it.
    std::snprintf(f, sizeof f, "  %22s", v.c_str());
    line += f;
  }
  return line;
}
std::string Continuation(std::vector<std::string> values) {
  std::string line = " ";
  for (const auto& v : values) {
    char f[32];
    std::snprintf(f, sizeof f, "  %22s", v.c_str());
    line += f;
  }
  return line;
}

struct ReadResult {
  int result;
  std::vector<std::string> records;
  std::vector<std::string> messages;
};

// instances is the number of observations the job asks for, which decides whether the given lines
// hold too few, enough or a surplus.
ReadResult Read(const std::string& instances, const std::vector<std::string>& lines) {
  TempDir dir;
  const SamplerFiles files{dir.path.string(), "DAMX2"};
  writeFile(files.Samples(), joinCrLf(lines));
  SamplingJob job;
  job.instances = instances;
  Messages messages;
  ReadResult r;
  r.result = ReadLhsSamples(job, files, messages.Reporter());
  r.records = testsupport::splitLines(job.sampleRecords);
  r.messages = messages.Texts();
  return r;
}

const char* kIncomplete =
    "Random Numbers generation failure for file DAMX2.P2C. Please check the distribution parameters.";

TEST(SampleFile, SevenValuesOverThreeLinesAndPlainDecimals) {
  // Seven values arrive as three, three and one. The record keeps the number and count, then two
  // blanks, then each value left-aligned in 16 columns with its exponent written out. The last
  // one, 0.00001234567890123 in full, is cut to the 16 characters of its column, which drops the
  // final 123.
  const ReadResult r = Read("1", {"title", "@SAMPLEDATA",
                                  First(1, 7, {"1.000000000000E+01", "1.5E-07", "-2.5E+00"}),
                                  Continuation({"3", "4", "5.25"}), Continuation({"1.234567890123E-05"})});
  ASSERT_EQ(r.result, 0);
  ASSERT_EQ(r.records.size(), 1u);
  const std::string expected = First(1, 7, {}) + "  " + "10              0.00000015      -2.5            "
                               "3               4               5.25            0.00001234567890";
  EXPECT_EQ(r.records[0], expected);
  EXPECT_EQ(SampleValueCount(r.records[0]), 7);
  EXPECT_EQ(SampleValue(r.records[0], 2), "0.00000015");
}

TEST(SampleFile, MarkerAnyCaseButExact) {
  EXPECT_EQ(Read("1", {"@sampledata", First(1, 1, {"2"})}).result, 0);
  const ReadResult trailing = Read("1", {"@SAMPLEDATA ", First(1, 1, {"2"})});
  EXPECT_EQ(trailing.result, -1);
  EXPECT_EQ(trailing.messages, std::vector<std::string>{kIncomplete});
}

TEST(SampleFile, RejectedAndSurplusObservations) {
  std::vector<std::string> ten = {"@SAMPLEDATA"};
  for (int i = 1; i <= 10; ++i) ten.push_back(First(i, 2, {std::to_string(i), i == 4 ? "****" : "1"}));
  const ReadResult starred = Read("10", ten);
  // The starred observation 4 is left out and the reading goes on: nine records remain of the ten
  // asked for, which is a failure, yet the nine are still handed over.
  EXPECT_EQ(starred.result, -1);
  EXPECT_EQ(starred.records.size(), 9u);
  EXPECT_EQ(starred.messages, std::vector<std::string>{kIncomplete});

  // Three records are complete before observation 4 is reached, so neither its stars nor the seven
  // surplus observations matter.
  const ReadResult three = Read("3", ten);
  EXPECT_EQ(three.result, 0);
  ASSERT_EQ(three.records.size(), 3u);
  EXPECT_EQ(SampleValue(three.records[2], 1), "3");

  // An observation with a count of 0 gives no record and does not use up the one asked for, so
  // observation 2 fills it.
  const ReadResult emptyCount = Read("1", {"@SAMPLEDATA", First(1, 0, {}), First(2, 1, {"8"})});
  EXPECT_EQ(emptyCount.result, 0);
  ASSERT_EQ(emptyCount.records.size(), 1u);
  EXPECT_EQ(SampleValue(emptyCount.records[0], 1), "8");
}

TEST(SampleFile, FailuresReportAndReturnMinusOne) {
  const ReadResult noMarker = Read("1", {First(1, 1, {"2"})});
  EXPECT_EQ(noMarker.result, -1);
  EXPECT_EQ(noMarker.messages, std::vector<std::string>{kIncomplete});
  // A value that is neither a number nor starred: the reading stops and
  // fails instead of passing with what it had.
  const ReadResult garbage = Read("2", {"@SAMPLEDATA", First(1, 1, {"2"}), First(2, 1, {"1.2.3"})});
  EXPECT_EQ(garbage.result, -1);
  EXPECT_EQ(garbage.messages, std::vector<std::string>{kIncomplete});

  // No sample file is written to this folder, a case with its own message, apart from the one for
  // an incomplete file.
  TempDir dir;
  SamplingJob job;
  Messages messages;
  EXPECT_EQ(ReadLhsSamples(job, SamplerFiles{dir.path.string(), "DAMX2"}, messages.Reporter()), -1);
  EXPECT_EQ(messages.list, (std::vector<SamplingMessage>{
                               {SamplingIcon::Critical, "Error", "Random numbers not generated"}}));
}

}  // namespace
}  // namespace quelda
