// The spillway phase of a run: per-sample jobs run by the spillway engine
// (the real one on the example, fake ones that log what they are given),
// alternatives, Stability spillways, graph-data files, progress and cancel.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "project/project.h"
#include "project/run_index.h"
#include "runs/run_driver.h"
#include "runs/spillway_phase.h"
#include "runs/tests/scripted_context.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
using namespace quelda::spillway_messages;
namespace fs = std::filesystem;

namespace {

const fs::path kExampleFolder = QUELDA_SOURCE_DIR "/examples/Example";

std::vector<std::string> Files(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool AnyGraphFile(const fs::path& folder) {
  for (const auto& name : Files(folder))
    if (name.find(".DG") != std::string::npos) return true;
  return false;
}

// ------------------------------------------------------------ end to end

struct ExampleRun : ::testing::Test {
  TempDir dir;
  Project project;
  fs::path folder;
  void SetUp() override {
    folder = dir.path / "Example";
    fs::create_directories(folder);
    for (const char* f : {"EXAMPLE.QLC", "EXAMPLE.AS1"}) fs::copy_file(kExampleFolder / f, folder / f);
    writeFile(folder / "SUMMARY.IDE", joinCrLf({"0", "0"}));
    project.projectFolder = folder.string();
    project.currentInputFile = (folder / "EXAMPLE.QLC").string();
    ASSERT_TRUE(LoadSummaryIndex(project).ok);
  }
};

TEST_F(ExampleRun, TheSpillwayJobRunsOnTheRoutedOutflow) {
  // Graph-data files a crashed earlier run left: the engine would append.
  writeFile(folder / "EXAMPLE1_0.DG1", "stale\r\n");
  ScriptedContext c(project);
  ASSERT_EQ(BuildMyFiles(c, true), RunEnd::Done);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  const fs::path run = folder / "EXAMPLE";
  const fs::path job = run / "EXAMPLE1_0.P2D";
  EXPECT_EQ(c.started, (std::vector<std::string>{(folder / "EXAMPLE.QLC").string(), job.string()}));

  // The routed block: the outflow through spillway 1 (columns 31-40 of the
  // report's routing table, every 0.25 hour from 0): 0 up to 5.50 h, then
  // 6.43 at 5.75 h, 41.11, 221.69, ...
  const auto lines = readLines(job);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[1], "HYD       9                   C         Aux Hyd");
  EXPECT_EQ(lines[2], "                    0.25      0.000");
  EXPECT_EQ(lines[3], "                          0.00      0.00      0.00      0.00      0.00");
  EXPECT_EQ(lines[7], "                          0.00      0.00      0.00      6.43     41.11");
  EXPECT_EQ(lines[8], "                        221.69    455.80    701.57    936.22   1142.36");
  const auto report = readLines(folder / "EXAMPLE.OUT");
  const auto at6 = std::find_if(report.begin(), report.end(),
                                [](const std::string& l) { return l.rfind("      5.75 ", 0) == 0; });
  ASSERT_NE(at6, report.end());
  EXPECT_EQ(at6->substr(30, 10), "      6.43");
  for (const auto& l : lines) {
    EXPECT_NE(l.rfind("QUELDA", 0), 0u) << l;
    EXPECT_NE(l.rfind("MODIFIED", 0), 0u) << l;
  }
  EXPECT_EQ(lines.back(), "ENDRUN");

  const auto summary = readLines(run / "EXAMPLE1_0.DIS");
  ASSERT_EQ(summary.size(), 34u);
  // The Spillway Label line names the spillway as the deck does, not by the
  // number the job header carries where the engine reads its label.
  EXPECT_EQ(summary[0], "RIGHT AUX");
  EXPECT_TRUE(fs::exists(run / "EXAMPLE1_0.OUT"));
  for (const char* dg : {"EXAMPLE1_0.DG1", "EXAMPLE1_0.DG4", "EXAMPLE1_0.DG5", "EXAMPLE1_0.DG6"})
    EXPECT_TRUE(fs::exists(run / dg)) << dg;
  EXPECT_NE(readFile(run / "EXAMPLE1_0.DG1").substr(0, 5), "stale");
  EXPECT_FALSE(AnyGraphFile(folder));

  Project reloaded;
  reloaded.projectFolder = folder.string();
  ASSERT_TRUE(LoadSummaryIndex(reloaded).ok);
  EXPECT_EQ(reloaded.summaryRunNames, (std::vector<std::string>{"EXAMPLE"}));
}

// ------------------------------------------------------------ fake engines

// A project folder with the dam run's outputs in place and one per-sample
// job of spillway 1 in the run folder X/.
struct PhaseTest : ::testing::Test {
  TempDir dir;
  Project project;
  fs::path folder, programs, log;
  DeckRun run;
  void SetUp() override {
    folder = dir.path / "P";
    programs = dir.path / "bin";
    log = dir.path / "engine.log";
    fs::create_directories(folder / "X");
    project.projectFolder = folder.string();
    run.names = *NamesOfDeck(folder.string(), (folder / "X.QLC").string());
  }
  // MarloSim that logs its argument and working folder, writes graph-data
  // files into the working folder and a 34-line summary beside its input,
  // except for inputs named in `noSummary`, and ends with `status`.
  void FakeEngine(const std::string& noSummary = "", int status = 0) {
    const std::string exit = "exit " + std::to_string(status);
    WriteProgram(programs, "MarloSim",
                 "echo \"$1 $(pwd)\" >> '" + log.string() + "'\n"
                 "name=$(basename \"${1%.*}\")\n"
                 "for k in 1 2 3 4 5 6; do echo run >> \"$name.DG$k\"; done\n"
                 "case \" " + noSummary + " \" in *\" $name \"*) " + exit + ";; esac\n"
                 "i=0; while [ $i -lt 34 ]; do echo \"$name $i\"; i=$((i+1)); done > \"${1%.*}.DIS\"\n" +
                 exit + "\n");
  }
  std::vector<std::string> Logged() const {
    return fs::exists(log) ? readLines(log) : std::vector<std::string>{};
  }
  fs::path Job(const std::vector<std::string>& lines, const std::string& name = "X1_0") {
    const fs::path job = folder / "X" / (name + ".P2D");
    writeFile(job, joinCrLf(lines));
    return job;
  }
};

const std::vector<std::string> kAlternativesJob = {
    "VOSK      10/06/20221         RIGHT AUX",
    "HYD       9         1         C",
    "                    1.0       0.0",
    "                          1.00      2.00",
    "ENDTABLE",
    "BTMWIDTH  FEET      20.       30.       40.",
    "ASCREST   FEET      1050.     1051.",
    "ENDJOB",
    "ENDRUN",
};

TEST_F(PhaseTest, SeveralWidthsAndCrestsRunAsAlternatives) {
  FakeEngine();
  writeFile(programs / "ASFILE", "as file\r\n");
  const fs::path job = Job(kAlternativesJob);
  fs::create_directories(folder / "X" / "X1_0" / "old");
  writeFile(folder / "X" / "X1_0" / "old" / "z.DIS", "earlier run");
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;

  const fs::path d = folder / "X" / "X1_0";
  std::vector<std::string> expectedLog;
  const char* widths[] = {"20.", "30.", "40."};
  const char* crests[] = {"1050.", "1051."};
  for (int k = 0; k < 6; ++k) {
    const std::string letter(1, static_cast<char>('a' + k));
    SCOPED_TRACE(letter);
    const fs::path input = d / (letter + ".p2c");
    // Run in the sample's own alternatives folder.
    expectedLog.push_back(input.string() + " " + d.string());
    auto expected = kAlternativesJob;
    expected[5] = std::string("BTMWIDTH  FEET      ") + widths[k % 3];
    expected[6] = std::string("ASCREST   FEET      ") + crests[k / 3];
    EXPECT_EQ(readLines(input), expected);
    for (int g : {1, 2, 4, 5, 6}) EXPECT_EQ(readLines(d / (letter + ".DG" + std::to_string(g))).size(), 1u);
    // Entered as a run of its own, the summary from field 25 on.
    const std::string name = "X1_0\\" + letter;
    ASSERT_EQ(project.summaryRunNames[static_cast<std::size_t>(k)], name);
    EXPECT_EQ(project.summaryRows[static_cast<std::size_t>(k)].spillway[0], letter + " 0");
  }
  EXPECT_EQ(Logged(), expectedLog);
  EXPECT_EQ(c.entered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(readFile(d / "ASFILE"), "as file\r\n");
  EXPECT_FALSE(fs::exists(d / "old")) << "an earlier run's alternatives folder goes";
  // The job stays; its summary from the index reads as the run's.
  EXPECT_TRUE(fs::exists(job));
  EXPECT_EQ(ReadRunSummaryLines(folder.string(), "X1_0\\b").spillway[0], "b 0");
  EXPECT_FALSE(AnyGraphFile(folder)) << "the alternatives leave none in the project folder";
}

TEST_F(PhaseTest, AnAlternativeWithoutSummaryWarnsAndStopsTheRest) {
  FakeEngine("b");
  const fs::path job = Job(kAlternativesJob);
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
  ASSERT_EQ(c.messages.size(), 1u);
  EXPECT_EQ(c.messages[0].text, "Unable to build the summary file for b.");
  EXPECT_EQ(c.messages[0].title, "Error Message");
  EXPECT_EQ(c.messages[0].icon, RunIcon::Exclamation);
  EXPECT_EQ(Logged().size(), 2u);
  EXPECT_TRUE(fs::exists(folder / "X" / "X1_0" / "a.DIS"));
  EXPECT_EQ(project.summaryRunNames, (std::vector<std::string>{"X1_0\\a"}));
  EXPECT_EQ(c.jobsWithoutSummary(), (std::vector<std::string>{"X1_0\\b"}));
}

TEST_F(PhaseTest, ASingleJobRunsOnceAndItsSummaryStaysBesideIt) {
  FakeEngine();
  auto lines = kAlternativesJob;
  lines[5] = "BTMWIDTH  FEET      20.";
  lines[6] = "ASCREST   FEET                1051.";  // one crest, in the second field
  const fs::path job = Job(lines);
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
  EXPECT_EQ(Logged(), (std::vector<std::string>{job.string() + " " + folder.string()}));
  EXPECT_EQ(readLines(folder / "X" / "X1_0.DIS").size(), 34u);
  EXPECT_EQ(readFile(folder / "X" / "X1_0.DIS").find("\r\n"), 6u) << "rewritten with CR LF";
  EXPECT_TRUE(project.summaryRunNames.empty());
  EXPECT_FALSE(fs::exists(folder / "X" / "X1_0"));
  EXPECT_TRUE(c.jobsWithoutSummary().empty());

  // No summary: the warning names the job.
  FakeEngine("X1_0");
  ScriptedContext again(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(again, run, job.string(), 1), RunEnd::Done);
  EXPECT_EQ(again.Texts(), (std::vector<std::string>{"Unable to build the summary file for X1_0."}));
  EXPECT_EQ(again.jobsWithoutSummary(), (std::vector<std::string>{"X1_0"}));
}

// A job the real engine stops on before its simulation: the message says
// why, in the engine's words from the job's report.
TEST_F(PhaseTest, AJobTheEngineStopsOnSaysTheEnginesError) {
  const fs::path job = Job(readLines(fs::path(QUELDA_TEST_DATA) / "intcheck" / "last_point.AS1"));
  ScriptedContext c(project);  // the installed MarloSim
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{
                           "Unable to build the summary file for X1_0.\n"
                           "***** Error(105) - Last surface point, Elevation   985.0 did not reach "
                           "the Valley Floor elevation   980.0.  Pass  Stopped."}));
  EXPECT_EQ(c.messages[0].title, "Error Message");
}

// The error a message quotes: the first of the report, with the indented
// lines of its message.
TEST(SpillwayMessages, FirstEngineErrorOfAReport) {
  struct Case {
    const char* what;
    std::vector<std::string> report;
    std::optional<std::string> error;
  };
  const std::vector<Case> cases = {
      {"a message of several lines, then another error",
       {" ASCOORD   2", "", " ***** Error(98) - Unable to re-order materials so no lower numbered material",
        "                   is below a higher one.  Problem appears to involve Materials",
        "                   No.  2 and  1 in the vicinity of X-distance   100.;",
        "                   attempted   5 re-ordering trials before exiting.",
        " ***** Error - Hydrograph does not contain values greater than"},
       "***** Error(98) - Unable to re-order materials so no lower numbered material is below a higher one.  "
       "Problem appears to involve Materials No.  2 and  1 in the vicinity of X-distance   100.; attempted   5 "
       "re-ordering trials before exiting."},
      {"a blank line ends the message",
       {" ***** Error(103) - Adverse slope found in Exit Channel of existing Aux. Spillway", "",
        "                    starting at X =  150., Y = 1000.00;  Next Y = 1002.00."},
       "***** Error(103) - Adverse slope found in Exit Channel of existing Aux. Spillway"},
      {"warnings before it are passed over",
       {" ***** Warning - Exit Slope not input downstream of crest at elevation    990.0.",
        " *****Error*****  Encountered EOF before finding an 'ENDTABLE' record."},
       "*****Error*****  Encountered EOF before finding an 'ENDTABLE' record."},
      {"an invalid control word", {" QUELDA    1         X.OUT", "", " Error -- The above Control Word is invalid.  Correct and re-submit."},
       "Error -- The above Control Word is invalid.  Correct and re-submit."},
      {"a report without an error", {" VOSK.....Computations Complete."}, std::nullopt},
  };
  TempDir tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(tmp.path / "J.OUT", joinCrLf(c.report));
    EXPECT_EQ(FirstEngineError((tmp.path / "J.OUT").string()), c.error);
  }
  EXPECT_EQ(FirstEngineError((tmp.path / "none.OUT").string()), std::nullopt);
  EXPECT_EQ(NoSummary("b", "***** Error(105) - x"), "Unable to build the summary file for b.\n***** Error(105) - x");
  EXPECT_EQ(NoSummary("b"), "Unable to build the summary file for b.");
}

TEST_F(PhaseTest, TheEnginesStatusNeverJudgesARunItsSummaryDoes) {
  // MarloSim ends with status 1 after a number it cannot read; the run
  // looks at the summary file alone, whatever the status.
  auto lines = kAlternativesJob;
  lines[5] = "BTMWIDTH  FEET      20.";
  lines[6] = "ASCREST   FEET                1051.";
  const fs::path job = Job(lines);
  struct Case {
    const char* what;
    std::string noSummary;
    int status;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"a summary and status 1", "", 1, {}},
      {"a summary and status 0", "", 0, {}},
      {"no summary and status 0", "X1_0", 0, {"Unable to build the summary file for X1_0."}},
      {"no summary and status 1", "X1_0", 1, {"Unable to build the summary file for X1_0."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove(folder / "X" / "X1_0.DIS");
    FakeEngine(k.noSummary, k.status);
    ScriptedContext c(project, programs);
    ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
    EXPECT_EQ(c.Texts(), k.messages);
    EXPECT_EQ(fs::exists(folder / "X" / "X1_0.DIS"), k.noSummary.empty());
  }
}

TEST_F(PhaseTest, AJobWithoutItsRoutedOutflowDoesNotRun) {
  FakeEngine();
  auto lines = kAlternativesJob;
  lines.insert(lines.end() - 2, {"QUELDA    1         X.OUT", "MODIFIED  2026-12-16 21:50:52"});
  const fs::path job = Job(lines);
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{kHydrographError}));
  EXPECT_EQ(c.messages[0].title, "Error Message");
  EXPECT_TRUE(Logged().empty());
  EXPECT_EQ(c.jobsWithoutSummary(), (std::vector<std::string>{"X1_0"}));
}

TEST_F(PhaseTest, StabilityAlternativesStartNoEngine) {
  FakeEngine();
  run.split.inDamRun = {true, false, false};
  run.split.ratingGiven = {true, false, false};
  run.split.labels = {"  LEFT   ", "", ""};
  // The dam run summary: crest of spillway 1 on line 3.
  std::vector<std::string> dis(49, "N/A");
  dis[2] = " 1050.5";
  writeFile(folder / "X.DIS", joinCrLf(dis));
  const fs::path job = Job(kAlternativesJob);
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 1), RunEnd::Done);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  EXPECT_TRUE(Logged().empty());
  EXPECT_FALSE(fs::exists(folder / "X" / "X1_0"));
  std::vector<std::string> expected(35, "N/A");
  expected[0] = "LEFT";
  EXPECT_EQ(readLines(folder / "X" / "X1_0.DIS"), expected);
  EXPECT_FALSE(fs::exists(folder / "X" / "X1_0.OUT")) << "a rated spillway has no listing";
  EXPECT_TRUE(project.summaryRunNames.empty());
}

TEST_F(PhaseTest, AStabilitySpillwayWithoutItsStressTableWarns) {
  run.split.inDamRun = {false, true, false};
  writeFile(folder / "X.DIS", joinCrLf(std::vector<std::string>(49, "1")));
  writeFile(folder / "X.OUT", joinCrLf({"a dam listing", "without stress tables"}));
  const fs::path job = Job(kAlternativesJob, "X2_0");
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, job.string(), 2), RunEnd::Done);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"Unable to build the summary file for X2_0."}));
  EXPECT_FALSE(fs::exists(folder / "X" / "X2_0.DIS"));
}

TEST_F(PhaseTest, TwoStabilitySpillwaysOneRatedGiveThirtyFiveLineSummaries) {
  FakeEngine();
  const fs::path data = fs::path(QUELDA_TEST_DATA) / "runs" / "stability";
  fs::copy_file(data / "DAM.OUT", folder / "X.OUT");
  std::vector<std::string> dis(49, "N/A");
  dis[2] = "1050";
  dis[4] = "1051";
  dis[13] = "  1462.1";
  dis[15] = "233.4";
  writeFile(folder / "X.DIS", joinCrLf(dis));
  run.split.inDamRun = {true, true, true};
  run.split.ratingGiven = {false, true, false};
  run.split.labels = {"RIGHT AUX", "NEW AUX  ", "LEFT AUX "};
  ScriptedContext c(project, programs);
  for (int n = 1; n <= 3; ++n)
    ASSERT_EQ(RunAuxSpillwayAnalysis(c, run, Job(kAlternativesJob, "X" + std::to_string(n) + "_0").string(), n),
              RunEnd::Done);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  EXPECT_TRUE(Logged().empty());

  const auto one = readLines(folder / "X" / "X1_0.DIS");
  ASSERT_EQ(one.size(), 35u);
  // Flows 0, 0, 5, 7, 0 at 0-4 h: 3 hours.
  EXPECT_EQ(std::vector<std::string>(one.begin(), one.begin() + 4),
            (std::vector<std::string>{"RIGHT AUX", "  1462.1", "3", "1050"}));
  EXPECT_EQ(std::vector<std::string>(one.begin() + 5, one.end()), std::vector<std::string>(30, "N/A"));
  EXPECT_EQ(readLines(folder / "X" / "X1_0.OUT"), readLines(data / "SPILLWAY1.OUT"));

  std::vector<std::string> rated(35, "N/A");
  rated[0] = "NEW AUX";
  EXPECT_EQ(readLines(folder / "X" / "X2_0.DIS"), rated);
  EXPECT_FALSE(fs::exists(folder / "X" / "X2_0.OUT"));

  const auto three = readLines(folder / "X" / "X3_0.DIS");
  ASSERT_EQ(three.size(), 35u);
  EXPECT_EQ(std::vector<std::string>(three.begin(), three.begin() + 4),
            (std::vector<std::string>{"LEFT AUX", "233.4", "3", "1051"}));
  EXPECT_EQ(readLines(folder / "X" / "X3_0.OUT"), readLines(data / "SPILLWAY3.OUT"));
}

// A job outside the project folder is not run, and the run does not pass
// for complete: the job is named, and it is among the jobs without a result.
TEST_F(PhaseTest, AJobOutsideTheProjectIsNotRunAndFailsTheRun) {
  FakeEngine();
  fs::create_directories(dir.path / "elsewhere");
  const fs::path job = dir.path / "elsewhere" / "X1_0.P2D";
  writeFile(job, joinCrLf(kAlternativesJob));
  // A folder whose name only begins like the project's is outside too, and
  // so is one a link inside the project leads to.
  fs::create_directories(dir.path / "P2" / "X");
  const fs::path look = dir.path / "P2" / "X" / "X1_0.P2D";
  writeFile(look, joinCrLf(kAlternativesJob));
  fs::create_directory_symlink("../elsewhere", folder / "L");
  for (const fs::path& path : {job, look, folder / "L" / "X1_0.P2D"}) {
    SCOPED_TRACE(path);
    ScriptedContext c(project, programs);
    EXPECT_EQ(RunAuxSpillwayAnalysis(c, run, path.string(), 1), RunEnd::Failed);
    ASSERT_EQ(c.Texts(), (std::vector<std::string>{JobOutsideProject(path.string(), folder.string())}));
    EXPECT_EQ(c.messages[0].icon, RunIcon::Critical);
    EXPECT_EQ(c.jobsWithoutSummary(), (std::vector<std::string>{"X1_0"}));
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(readLines(path), kAlternativesJob);
  }
  EXPECT_EQ(JobOutsideProject("/q/X/X1_0.P2D", "/p"),
            "The spillway job /q/X/X1_0.P2D lies outside the project folder /p (links followed): it was not run.");
}

// ------------------------------------------------------------ the phase

TEST_F(PhaseTest, TwentySamplesGiveTwentyRunsAndTheirProgress) {
  // Spillway 2 with a sampling block of 20 samples (the real sampler), no
  // job file for spillways 1 and 3.
  FakeEngine();
  for (const char* program : {"SorrelLHS"}) fs::copy_file(fs::path(QUELDA_BIN_DIR) / program, programs / program);
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1", folder / "X.AS2");
  ScriptedContext c(project, programs);
  ASSERT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Done);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  // Started in sample order; engines side by side log in the order they
  // happen to run.
  std::vector<std::string> expectedStarts{(folder / "X2.lhi").string()}, expectedLog;
  for (int i = 0; i < 20; ++i) {
    expectedStarts.push_back((folder / "X" / ("X2_" + std::to_string(i) + ".P2D")).string());
    expectedLog.push_back(expectedStarts.back() + " " + folder.string());
  }
  EXPECT_EQ(c.started, expectedStarts);
  auto logged = Logged();
  std::sort(logged.begin(), logged.end());
  std::sort(expectedLog.begin(), expectedLog.end());
  EXPECT_EQ(logged, expectedLog);
  // 5 after spillway 1; i * 8 / 20 after sample i; 6 and 7.
  ASSERT_EQ(c.progress.size(), 23u);
  EXPECT_EQ(c.progress[0], 5);
  EXPECT_DOUBLE_EQ(c.progress[5], 2.0) << "after the fifth sample";
  EXPECT_DOUBLE_EQ(c.progress[20], 8.0);
  EXPECT_EQ(c.progress[21], 6);
  EXPECT_EQ(c.progress[22], 7);
  EXPECT_TRUE(fs::exists(folder / "X" / "X2_19.DG6"));
  for (const auto& name : Files(folder)) EXPECT_EQ(name.find(".DG"), name.find(".DG3")) << name;
}

// A memory limit the engine would not take is said once for the run, not
// once for each of its 20 engines (the real engine, which would say it
// itself when not told the limit).
TEST_F(PhaseTest, ABadMemoryLimitIsSaidOnceARun) {
  fs::create_directories(programs);
  for (const char* program : {"SorrelLHS", "MarloSim"})
    fs::copy_file(fs::path(QUELDA_BIN_DIR) / program, programs / program);
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1", folder / "X.AS2");
  const char* old = std::getenv("QUELDA_SPILL_MEMORY_MB");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("QUELDA_SPILL_MEMORY_MB", "99999999999999999999", 1);
  ScriptedContext c(project, programs);
  ::testing::internal::CaptureStderr();
  const RunEnd end = RunSpillwayPhase(c, run, false);
  const auto err = splitLines(::testing::internal::GetCapturedStderr());
  saved ? setenv("QUELDA_SPILL_MEMORY_MB", saved->c_str(), 1) : unsetenv("QUELDA_SPILL_MEMORY_MB");
  EXPECT_EQ(end, RunEnd::Done);
  EXPECT_EQ(err, (std::vector<std::string>{"MarloSim: QUELDA_SPILL_MEMORY_MB=99999999999999999999 is too large (at "
                                           "most 8796093022207); the limit stays 1024 MB."}));
  // Every engine ran its job to the end.
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(fs::exists(folder / "X" / ("X2_" + std::to_string(i) + ".DIS"))) << i;
}

TEST_F(PhaseTest, CancelKeepsEarlierOutputsAndEntersNothing) {
  WriteProgram(programs, "MarloSim",
               "case \"$1\" in *b.p2c) exec sleep 60;; esac\n"
               "i=0; while [ $i -lt 34 ]; do echo $i; i=$((i+1)); done > \"${1%.*}.DIS\"\n");
  writeFile(folder / "X.AS1", joinCrLf(kAlternativesJob));
  project.summaryRunNames = {"EARLIER"};
  project.summaryRows.resize(1);
  project.summaryRunCount = 1;
  ScriptedContext c(project, programs);
  c.cancelAtPoll = 5;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(fs::exists(folder / "X" / "X1_0" / "a.DIS"));
  EXPECT_FALSE(fs::exists(folder / "X" / "X1_0" / "c.p2c"));
  EXPECT_EQ(project.summaryRunNames, (std::vector<std::string>{"EARLIER"}));
  EXPECT_EQ(project.summaryRunCount, 1);
}

// ------------------------------------------------------------ side by side

// The sampled job of the sampling fixture as spillway 1 of X, with
// `samples` samples and two bottom widths: every sample runs as the
// alternatives a and b.
void WriteSampledAlternatives(const fs::path& job, int samples) {
  auto lines = readLines(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1");
  for (auto& l : lines) {
    if (l.rfind("LHS ", 0) == 0) {
      std::string count = std::to_string(samples);
      count.resize(10, ' ');
      l.replace(10, 10, count);
    }
    if (l.rfind("BTMWIDTH", 0) == 0) l = "BTMWIDTH  FEET      100       120";
  }
  writeFile(job, joinCrLf(lines));
}

// "<sample>/<letter>" of an alternative's job, "<run folder>/<sample>" of a
// single job.
std::string KeyOf(const std::string& input) {
  const fs::path p(input);
  return p.parent_path().filename().string() + "/" + p.stem().string();
}

// Engines that end only when the test's order says: started side by side,
// the newest running one ends first (or the oldest), and only once `jobs`
// have started, so that later samples finish before earlier ones. An engine
// leaves what the fake engine script leaves: its graph-data files in its
// working folder and a 34-line summary beside its input (none for the keys
// in `noSummary`). Records the shared steps of the run in `events`.
struct OrderedEnginesContext : ScriptedContext {
  using ScriptedContext::ScriptedContext;
  enum class Order { NewestFirst, OldestFirst };
  Order order = Order::NewestFirst;
  std::set<std::string> noSummary, cannotStart, signalled;
  std::vector<std::string> ended, stopped, events;

  struct Fake : StartedProgram {
    OrderedEnginesContext* owner = nullptr;
    std::string input, workingDir;
    std::optional<ProcessResult> end;
    ~Fake() override { owner->Forget(this); }
    std::optional<ProcessResult> End() override { return owner->EndOf(*this); }
    void Stop(bool) override {
      if (end) return;
      owner->stopped.push_back(KeyOf(input));
      owner->Forget(this);
      end = ProcessResult{ProcessResult::End::Signalled, SIGTERM};
    }
  };
  std::vector<Fake*> running;
  int starts = 0;

  std::unique_ptr<StartedProgram> Start(const std::string&, const std::vector<std::string>& args,
                                        const std::string& workingDir) override {
    started.push_back(args.front());
    ++starts;
    auto fake = std::make_unique<Fake>();
    fake->owner = this;
    fake->input = args.front();
    fake->workingDir = workingDir;
    if (cannotStart.count(KeyOf(fake->input)))
      fake->end = ProcessResult{};
    else
      running.push_back(fake.get());
    return fake;
  }
  void Forget(Fake* f) { running.erase(std::remove(running.begin(), running.end(), f), running.end()); }
  std::optional<ProcessResult> EndOf(Fake& f) {
    if (f.end) return f.end;
    if (starts < Jobs() || running.empty() || (order == Order::NewestFirst ? running.back() : running.front()) != &f)
      return std::nullopt;
    Forget(&f);
    const std::string key = KeyOf(f.input);
    ended.push_back(key);
    if (signalled.count(key)) return f.end = ProcessResult{ProcessResult::End::Signalled, SIGSEGV};
    const fs::path input(f.input);
    for (int k = 1; k <= 6; ++k)
      writeFile(fs::path(f.workingDir) / (input.stem().string() + ".DG" + std::to_string(k)), "run\n");
    if (!noSummary.count(key)) {
      std::string dis;
      for (int i = 0; i < 34; ++i) dis += input.stem().string() + " " + std::to_string(i) + "\n";
      writeFile(fs::path(input).replace_extension(".DIS"), dis);
    }
    return f.end = ProcessResult{ProcessResult::End::Exited, 0};
  }

  void Message(RunIcon icon, const std::string& title, const std::string& text) override {
    events.push_back("message " + text);
    ScriptedContext::Message(icon, title, text);
  }
  void SetProgress(double value) override {
    events.push_back("progress " + std::to_string(static_cast<int>(value)));
    ScriptedContext::SetProgress(value);
  }
  void RunEntered(int row) override {
    events.push_back("entered " + project().summaryRunNames[static_cast<std::size_t>(row)]);
    ScriptedContext::RunEntered(row);
  }
};

struct SideBySideTest : PhaseTest {
  void SetUp() override {
    PhaseTest::SetUp();
    fs::create_directories(programs);
    fs::copy_file(fs::path(QUELDA_BIN_DIR) / "SorrelLHS", programs / "SorrelLHS");
  }
};

TEST_F(SideBySideTest, LaterSamplesEndingFirstAreTakenInSampleOrder) {
  // Four samples of two alternatives each; sample 2's b leaves no summary.
  // One engine at a time and four at once give the same steps in the same
  // order, and the same files.
  std::map<int, std::map<std::string, std::string>> filesOf;
  for (int jobs : {1, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    fs::remove_all(folder / "X");
    fs::create_directories(folder / "X");
    WriteSampledAlternatives(folder / "X.AS1", 4);
    project.summaryRunNames.clear();
    project.summaryRows.clear();
    project.summaryRunCount = 0;
    OrderedEnginesContext c(project, programs);
    c.jobs = jobs;
    c.noSummary = {"X1_2/b"};
    ASSERT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Done);

    if (jobs == 4) {
      EXPECT_EQ(c.ended, (std::vector<std::string>{"X1_3/a", "X1_3/b", "X1_2/a", "X1_2/b", "X1_1/a", "X1_1/b",
                                                   "X1_0/a", "X1_0/b"}))
          << "the later samples end first";
    }
    EXPECT_EQ(c.events, (std::vector<std::string>{
                            "entered X1_0\\a", "entered X1_0\\b", "progress 1",
                            "entered X1_1\\a", "entered X1_1\\b", "progress 2",
                            "entered X1_2\\a", "message Unable to build the summary file for b.", "progress 3",
                            "entered X1_3\\a", "entered X1_3\\b", "progress 4",
                            "progress 5", "progress 6", "progress 7"}));
    EXPECT_EQ(c.entered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(c.stopped.empty());
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) filesOf[jobs][fs::relative(e.path(), folder).string()] = readFile(e.path());
  }
  EXPECT_EQ(filesOf[1], filesOf[4]);
  EXPECT_EQ(filesOf[4].count("X/X1_3/b.DG6"), 1u);
  EXPECT_EQ(filesOf[4].count("X/X1_2/b.DIS"), 0u);
}

TEST_F(SideBySideTest, AnEngineThatFailsEndsTheRunAtItsSample) {
  using Order = OrderedEnginesContext::Order;
  struct Case {
    const char* what;
    int jobs;
    Order order;
    std::string cannotStart, signalled;
    std::vector<std::string> events;   // what the run shows, in order
    std::vector<std::string> started;  // nothing after the failure
    std::vector<std::string> stopped;  // engines of later samples ended by the run
  };
  const std::string d = (folder / "X").string();
  const std::vector<Case> cases = {
      {"a later sample cannot start",
       3,
       Order::NewestFirst,
       "X1_2/a",
       "",
       {"entered X1_0\\a", "entered X1_0\\b", "progress 1", "entered X1_1\\a", "entered X1_1\\b", "progress 2",
        "message Unable to run MarloSim on " + d + "/X1_2/a.p2c."},
       {"X1_0/a", "X1_1/a", "X1_2/a", "X1_1/b", "X1_0/b"},
       {}},
      {"the first sample cannot start, one at a time",
       1,
       Order::NewestFirst,
       "X1_0/a",
       "",
       {"message Unable to run MarloSim on " + d + "/X1_0/a.p2c."},
       {"X1_0/a"},
       {}},
      {"a signal ends the first sample while later ones run",
       3,
       Order::OldestFirst,
       "",
       "X1_0/a",
       {"message MarloSim was ended by SIGSEGV while it ran on " + d + "/X1_0/a.p2c."},
       {"X1_0/a", "X1_1/a", "X1_2/a"},
       {"X1_1/a", "X1_2/a"}},
      {"a signal ends a later alternative",
       2,
       Order::NewestFirst,
       "",
       "X1_1/b",
       {"entered X1_0\\a", "entered X1_0\\b", "progress 1", "entered X1_1\\a",
        "message MarloSim was ended by SIGSEGV while it ran on " + d + "/X1_1/b.p2c."},
       {"X1_0/a", "X1_1/a", "X1_1/b", "X1_0/b"},
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(folder / "X");
    fs::create_directories(folder / "X");
    WriteSampledAlternatives(folder / "X.AS1", 5);
    project.summaryRunNames = {"EARLIER"};
    project.summaryRows.assign(1, {});
    project.summaryRunCount = 1;
    OrderedEnginesContext c(project, programs);
    c.jobs = k.jobs;
    c.order = k.order;
    if (!k.cannotStart.empty()) c.cannotStart = {k.cannotStart};
    if (!k.signalled.empty()) c.signalled = {k.signalled};
    EXPECT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Failed);
    EXPECT_EQ(c.events, k.events);
    EXPECT_EQ(c.stopped, k.stopped);
    EXPECT_TRUE(c.running.empty()) << "every engine has ended";
    std::vector<std::string> started;
    for (const auto& input : c.started)
      if (fs::path(input).extension() == ".p2c") started.push_back(KeyOf(input));
    EXPECT_EQ(started, k.started);
    EXPECT_EQ(project.summaryRunNames, (std::vector<std::string>{"EARLIER"})) << "nothing entered";
  }
}

TEST_F(SideBySideTest, CancelEndsEveryRunningEngineAndEntersNothing) {
  // Engines that note their process id and wait; the run is cancelled once
  // three run at once.
  const fs::path pids = dir.path / "pids";
  fs::create_directories(pids);
  WriteProgram(programs, "MarloSim", "name=$(basename \"$(dirname \"$1\")\")_$(basename \"$1\")\n"
               "echo $$ > '" + pids.string() + "'/$name\nexec sleep 60\n");
  WriteSampledAlternatives(folder / "X.AS1", 6);
  project.summaryRunNames = {"EARLIER"};
  project.summaryRows.assign(1, {});
  project.summaryRunCount = 1;
  ScriptedContext c(project, programs);
  c.jobs = 3;
  const auto noted = [&] {
    std::vector<pid_t> ids;
    for (const auto& e : fs::directory_iterator(pids)) {
      const auto text = readFile(e.path());
      if (!text.empty() && text.back() == '\n') ids.push_back(static_cast<pid_t>(std::stol(text)));
    }
    return ids;
  };
  c.keepGoing = [&] { return noted().size() < 3; };
  EXPECT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Cancelled);
  const auto ids = noted();
  ASSERT_EQ(ids.size(), 3u);
  for (pid_t id : ids) EXPECT_NE(::kill(id, 0), 0) << "engine " << id << " still there";
  EXPECT_EQ(std::count_if(c.started.begin(), c.started.end(),
                          [](const std::string& input) { return fs::path(input).extension() == ".p2c"; }),
            3)
      << "nothing started after the cancel";
  EXPECT_EQ(project.summaryRunNames, (std::vector<std::string>{"EARLIER"}));
  EXPECT_EQ(project.summaryRunCount, 1);
  EXPECT_TRUE(c.entered.empty());
}

// A Ctrl-C in a terminal reaches the engines as well as the run: an engine
// ended by it before the run's poll heard of the cancel is part of the
// cancel ("Unable to run MarloSim" is not said), and the graph-data files
// the engines began in the project folder are moved into the run folder
// as a sample's turn would move them: none is left in the project folder.
TEST_F(SideBySideTest, AnInterruptThatReachesTheEnginesIsACancelAndLeavesNoGraphFilesBehind) {
  const fs::path marker = dir.path / "interrupted";
  WriteProgram(programs, "MarloSim",
               "name=$(basename \"${1%.*}\")\n"
               "for k in 1 2 4 5 6; do echo run >> \"$name.DG$k\"; done\n"
               "if [ \"$name\" = X1_0 ]; then echo $$ > '" + marker.string() + "'; kill -INT $$; fi\n"
               "exec sleep 60\n");
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1", folder / "X.AS1");
  project.summaryRunNames = {"EARLIER"};
  project.summaryRows.assign(1, {});
  project.summaryRunCount = 1;
  ScriptedContext c(project, programs);
  c.jobs = 2;
  // Cancelled from the moment the engine sends the signal, as when the same
  // Ctrl-C reaches the run and the engines: whichever the run hears of
  // first, the poll or the engine's end, it is the cancel.
  c.keepGoing = [&] {
    const std::string text = fs::exists(marker) ? readFile(marker) : std::string();
    return text.empty() || text.back() != '\n';
  };
  EXPECT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Cancelled);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  EXPECT_EQ(project.summaryRunNames, (std::vector<std::string>{"EARLIER"}));
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().extension().string().rfind(".DG", 0), std::string::npos) << e.path();
  for (int k : {1, 2, 4, 5, 6})
    EXPECT_TRUE(fs::exists(folder / "X" / ("X1_0.DG" + std::to_string(k)))) << k;
}

// An engine ended by SIGINT, SIGTERM or SIGHUP was asked to stop: the run
// is cancelled, whether or not its poll has heard of a cancel, and whether
// the engine ends as it starts or later, one engine at a time or several.
// Another signal is a failure, said.
TEST_F(SideBySideTest, AnEngineEndedByAnInterruptIsACancelWhateverThePollSays) {
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1", folder / "X.AS1");
  struct Case {
    const char* signal;
    bool quick;  // the engine ends of it at once, else a while later
    RunEnd end;
  };
  const Case cases[] = {
      {"INT", true, RunEnd::Cancelled},  {"TERM", true, RunEnd::Cancelled}, {"HUP", true, RunEnd::Cancelled},
      {"INT", false, RunEnd::Cancelled}, {"HUP", false, RunEnd::Cancelled}, {"KILL", true, RunEnd::Failed},
      {"USR1", false, RunEnd::Failed},
  };
  for (const Case& k : cases) {
    for (int jobs : {1, 3}) {
      SCOPED_TRACE(std::string(k.signal) + (k.quick ? " at once" : " later") + ", jobs " + std::to_string(jobs));
      fs::remove_all(folder / "X");
      fs::create_directories(folder / "X");
      // Sample 1's engine ends of the signal; the others leave a summary.
      WriteProgram(programs, "MarloSim",
                   "name=$(basename \"${1%.*}\")\n"
                   "if [ \"$name\" = X1_1 ]; then\n" +
                       std::string(k.quick ? "" : "  sleep 0.2\n") + "  kill -" + k.signal +
                       " $$\n  exec sleep 60\nfi\n"
                       "i=0; while [ $i -lt 34 ]; do echo \"$name $i\"; i=$((i+1)); done > \"${1%.*}.DIS\"\n");
      project.summaryRunNames = {"EARLIER"};
      project.summaryRows.assign(1, {});
      project.summaryRunCount = 1;
      ScriptedContext c(project, programs);
      c.jobs = jobs;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(RunSpillwayPhase(c, run, true), k.end);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "the engines were stopped";
      if (k.end == RunEnd::Cancelled)
        EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
      else
        EXPECT_EQ(c.Texts(), (std::vector<std::string>{"MarloSim was ended by SIG" + std::string(k.signal) +
                                                       " while it ran on " + (folder / "X" / "X1_1.P2D").string() +
                                                       "."}));
      EXPECT_EQ(project.summaryRunNames, (std::vector<std::string>{"EARLIER"}));
    }
  }
}

// A sampler that is missing, or that a signal ends, is named before the
// sampling says that no samples came.
TEST_F(PhaseTest, ASamplerThatDoesNotRunIsNamed) {
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "sampling" / "SAMPLED.AS1", folder / "X.AS1");
  const std::string lhi = (folder / "X1.lhi").string();
  {
    SCOPED_TRACE("missing");
    fs::create_directories(programs);
    ScriptedContext c(project, programs);
    EXPECT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Failed);
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[0].text,
              "Unable to run SorrelLHS on " + lhi + ": " + (programs / "SorrelLHS").string() + " does not exist.");
    EXPECT_EQ(c.messages[0].icon, RunIcon::Critical);
    EXPECT_EQ(c.messages[1].text, "Random numbers not generated");
  }
  {
    SCOPED_TRACE("ended by a signal");
    WriteProgram(programs, "SorrelLHS", "kill -SEGV $$");
    ScriptedContext c(project, programs);
    EXPECT_EQ(RunSpillwayPhase(c, run, true), RunEnd::Failed);
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[0].text, "SorrelLHS was ended by SIGSEGV while it ran on " + lhi + ".");
    EXPECT_EQ(c.messages[1].text, "Random numbers not generated");
  }
}

}  // namespace
