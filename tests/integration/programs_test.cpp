// Decks written by the program's own writer go through every program that
// reads them: the deck checker and the dam engine on the deck, the spillway
// job checker on each job file, and the spillway engine on each job reduced
// as a run reduces it. The example project is one of them, and is itself
// checked to be exactly what the writer saves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text.h"
#include "project/deck.h"
#include "tests/integration/example_project.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/run_driver.h"
#include "runs/tests/scripted_context.h"
#include "tests/integration/outputs.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

const fs::path kBin = QUELDA_BIN_DIR;
const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";

struct TempProject {
  fs::path path;
  explicit TempProject(const std::string& name) {
    static int counter = 0;
    path = fs::temp_directory_path() / ("quelda-integration-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter++)) /
           name;
    fs::remove_all(path);
    fs::create_directories(path);
  }
  // QUELDA_INTEGRATION_KEEP=1 keeps the projects for a look at the files.
  ~TempProject() {
    if (std::getenv("QUELDA_INTEGRATION_KEEP")) return;
    std::error_code ec;
    fs::remove_all(path.parent_path(), ec);
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Runs one of the installed programs on `input` from `workingDir`, as the
// interactive program starts it (one argument, the input's full path).
void RunProgram(const std::string& program, const fs::path& input, const fs::path& workingDir) {
  const fs::path exe = kBin / program;
  ASSERT_TRUE(fs::exists(exe)) << exe << " is not built";
  const int status = ExecCmd(exe.string(), {input.string()}, workingDir.string());
  // The engines end with 0 also after a diagnosed input error: the files
  // tell how the run went, but a crash shows here.
  EXPECT_EQ(status, 0) << program << " " << input;
}

// The example: what the writer saves for the filled example project.
std::string ExampleDeck(const fs::path& dir) {
  Project p = NewProject();
  FillExampleProject(p);
  const fs::path deck = dir / "EXAMPLE.QLC";
  const std::string failure = SaveProject(p, deck.string());
  EXPECT_EQ(failure, "");
  return deck.string();
}

// A link record names the dam report by its whole path, which depends on
// where the project was saved; the run takes only its file name.
std::string Comparable(const std::string& line) {
  if (RecordWord(line) == "QUELDA" && line.size() > 20)
    return line.substr(0, 20) + FileNameOfPath(TrimBlanks(line.substr(20)));
  return line;
}

void ExpectSameSavedLines(const fs::path& actual, const fs::path& expected) {
  std::vector<std::string> a, e;
  for (const auto& l : ReadLines(actual))
    if (RecordWord(l) != "MODIFIED") a.push_back(Comparable(l));
  for (const auto& l : ReadLines(expected))
    if (RecordWord(l) != "MODIFIED") e.push_back(Comparable(l));
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string al = i < a.size() ? a[i] : "<none>";
    const std::string el = i < e.size() ? e[i] : "<none>";
    ASSERT_EQ(al, el) << expected.filename() << " line " << i + 1
                      << (expected.parent_path() == kExample
                              ? " (when the writer changed on purpose, write the example again: "
                                "<build>/tools/make_example examples/Example)"
                              : "");
  }
}

TEST(IntegrationExample, IsWhatTheWriterSavesForTheExampleProject) {
  TempProject project("Example");
  const fs::path deck = ExampleDeck(project.path);
  ExpectSameSavedLines(deck, kExample / "EXAMPLE.QLC");
  ExpectSameSavedLines(project.path / "EXAMPLE.AS1", kExample / "EXAMPLE.AS1");
  // The saved files end their lines with CR LF, as the program writes them.
  std::ifstream in(kExample / "EXAMPLE.QLC", std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.back(), '\r');
}

TEST(IntegrationExample, HoldsTheProjectFilesAndNoRunOutputs) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExample)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"EXAMPLE.AS1", "EXAMPLE.QLC", "SUMMARY.IDE", "owner"}));
  // The deck carries the dam job and one Integrity spillway job after it.
  const auto lines = ReadLines(kExample / "EXAMPLE.QLC");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ENDRUN"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ENDJOB"), 1);
  const auto surface = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return RecordWord(l) == "ASSURFACE"; });
  ASSERT_NE(surface, lines.end());
  EXPECT_EQ(Columns(*surface, 40, 40), "1") << "analysis type Integrity";
}

// The program opens the example and saves it again unchanged: the deck
// reader gives the writer back every value the example holds.
TEST(IntegrationExample, OpenAndSaveWritesTheSameFiles) {
  TempProject project("Example");
  for (const char* f : {"EXAMPLE.QLC", "EXAMPLE.AS1", "SUMMARY.IDE", "owner"})
    fs::copy_file(kExample / f, project.path / f);
  const fs::path deck = project.path / "EXAMPLE.QLC";
  Project p = NewProject();
  ReadInputFile(p, deck.string());
  p.projectFolder = project.path.string();
  p.currentInputFile = deck.string();
  ASSERT_EQ(SaveProject(p, deck.string()), "");
  ExpectSameSavedLines(deck, kExample / "EXAMPLE.QLC");
  ExpectSameSavedLines(project.path / "EXAMPLE.AS1", kExample / "EXAMPLE.AS1");
}

// Right after opening, the project says what the saved deck says, also when
// the dam run report that the jobs' MODIFIED records stamp is not there (as
// in the example, which ships without outputs): the comparison deck is built
// without touching the report, so it carries no MODIFIED record while the
// saved deck does; otherwise Run Simulation would always offer to save first.
TEST(IntegrationExample, OpenedProjectWithoutDamReportHasNoUnsavedChanges) {
  TempProject project("Example");
  const fs::path deck = ExampleDeck(project.path);
  fs::remove(project.path / "EXAMPLE.OUT");
  Project p = NewProject();
  ReadInputFile(p, deck.string());
  p.projectFolder = project.path.string();
  p.currentInputFile = deck.string();
  EXPECT_TRUE(MatchesSavedDeck(p));
  // With the report present both decks carry the record and they match.
  std::ofstream(project.path / "EXAMPLE.OUT", std::ios::binary) << "Error\r\n";
  EXPECT_TRUE(MatchesSavedDeck(p));
}

// The example as shipped names its dam report relative to the deck, where
// the writer gives the whole path: opened and left as it is, it has nothing
// to save, with or without the report.
TEST(IntegrationExample, ShippedExampleOpenedUntouchedHasNoUnsavedChanges) {
  TempProject project("Example");
  const fs::path deck = project.path / "EXAMPLE.QLC";
  fs::copy_file(kExample / "EXAMPLE.QLC", deck);
  Project p = NewProject();
  ReadInputFile(p, deck.string());
  p.projectFolder = project.path.string();
  p.currentInputFile = deck.string();
  EXPECT_TRUE(MatchesSavedDeck(p));
  std::ofstream(project.path / "EXAMPLE.OUT", std::ios::binary) << "Error\r\n";
  EXPECT_TRUE(MatchesSavedDeck(p));
}

// ------------------------------------------------------------ the decks

struct DeckCase {
  const char* name;  // deck file name without extension (no underscore)
  std::function<void(Project&)> variant;
  // The reservoir reaches the auxiliary spillway's crest. When it does not,
  // the routed hydrograph holds no flow and both the job checker and the
  // spillway engine must say so.
  bool spillwayFlows = true;
  // Why opening the deck and saving it again does not give the same files
  // (a value the writer writes and the reader does not read back); empty
  // when it does.
  const char* reopenDiffers = "";
};

std::ostream& operator<<(std::ostream& os, const DeckCase& c) { return os << c.name; }

class IntegrationDecks : public ::testing::TestWithParam<DeckCase> {};

// What a run leaves to judge one spillway job by: the engine's report has no
// error line and ends its computations, and the result values of the pass
// report no error.
void ExpectSpillwayRunClean(const fs::path& job) {
  const fs::path report = fs::path(job).replace_extension(".OUT");
  const auto lines = ReadLines(report);
  ASSERT_FALSE(lines.empty()) << "no spillway report " << report;
  for (const auto& l : lines) EXPECT_FALSE(IsSpillwayErrorLine(l)) << report << ": " << l;
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("Computations Complete") != std::string::npos;
                         }),
            lines.end())
      << Joined(lines);
  const auto values = ReadLines(fs::path(job).replace_extension(".DIS"));
  ASSERT_GE(values.size(), 34u) << "no result values for " << job;
  EXPECT_EQ(TrimBlanks(values[32]), "0") << "errors counted in the result values";
}

// A job whose hydrograph holds no flow: the engine reports it and computes
// nothing, so the run finds no result values.
void ExpectSpillwayRunStoppedWithoutFlow(const fs::path& job) {
  const auto lines = ReadLines(fs::path(job).replace_extension(".OUT"));
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.rfind(" ***** Error - Hydrograph does not contain values", 0) == 0;
                         }),
            lines.end())
      << Joined(lines);
  EXPECT_TRUE(ReadLines(fs::path(job).replace_extension(".DIS")).empty());
}

void ExpectNoFindings(const fs::path& findings, const std::string& what) {
  const auto counts = FindingCounts(findings);
  EXPECT_EQ(counts[0], 0) << what << " errors:\n" << Joined(ReadLines(findings));
  EXPECT_EQ(counts[1], 0) << what << " warnings:\n" << Joined(ReadLines(findings));
}

TEST_P(IntegrationDecks, RunThroughTheCheckersAndEngines) {
  const DeckCase& c = GetParam();
  TempProject project(c.name);
  const fs::path deck = project.path / (std::string(c.name) + ".QLC");
  if (!c.variant) {
    // The example project as it lies in the repository.
    for (const char* f : {"EXAMPLE.QLC", "EXAMPLE.AS1", "SUMMARY.IDE", "owner"})
      fs::copy_file(kExample / f, project.path / f);
  } else {
    Project p = NewProject();
    FillExampleProject(p);
    c.variant(p);
    ASSERT_EQ(SaveProject(p, deck.string()), "");
  }
  const std::string base = std::string(c.name);

  // Check File: the deck checker on the deck.
  RunProgram("QueldaIntCheck", deck, project.path);
  ExpectNoFindings(project.path / (base + ".ERR"), "deck check");

  // The dam run.
  RunProgram("QueldaSim", deck, project.path);
  const auto report = ReadLines(project.path / (base + ".OUT"));
  ASSERT_FALSE(report.empty()) << "no dam report";
  for (const auto& l : report) EXPECT_FALSE(IsDamErrorLine(l)) << l;
  EXPECT_NE(std::find(report.begin(), report.end(), "End of Run"), report.end());

  // The run, as Run Simulation makes it: the deck split again into the job
  // files the save wrote, the dam run, then each spillway job's per-sample
  // jobs run by the spillway engine in the run folder.
  std::vector<std::vector<std::string>> saved(3);
  for (int n = 1; n <= 3; ++n) saved[n - 1] = ReadLines(SpillwayJobPath(deck, n));
  const SpillwaySplit split = SplitSpillwayJobs(deck);
  WriteLines(project.path / "SUMMARY.IDE", {"0", "0"});
  Project p;
  p.projectFolder = project.path.string();
  p.currentInputFile = deck.string();
  ASSERT_TRUE(LoadSummaryIndex(p).ok);
  testsupport::ScriptedContext context(p);
  ASSERT_EQ(BuildMyFiles(context, false), RunEnd::Done);
  const fs::path runFolder = project.path / base;
  int jobs = 0;
  std::vector<std::string> expectedMessages;
  for (int n = 1; n <= 3; ++n) {
    const fs::path jobFile = SpillwayJobPath(deck, n);
    EXPECT_EQ(fs::exists(jobFile), !saved[n - 1].empty()) << "spillway " << n;
    if (!fs::exists(jobFile)) continue;
    ++jobs;
    EXPECT_EQ(ReadLines(jobFile), saved[n - 1]) << "spillway " << n;

    // Check File: the spillway job checker on the job file.
    RunProgram("IntCheck", jobFile, project.path);
    ExpectNoFindings(project.path / (base + ".ER1"), "job check of spillway " + std::to_string(n));

    // The saved job given to the spillway engine by hand: named after the
    // deck, its outputs would be the dam report and the run summary. It is
    // refused before it writes anything, and the run's files stay.
    {
      std::vector<std::pair<fs::path, std::string>> kept;
      for (const fs::path& f : fs::directory_iterator(project.path))
        if (fs::is_regular_file(f)) kept.emplace_back(f, testsupport::readFile(f));
      EXPECT_EQ(ExecCmd((kBin / "MarloSim").string(), {jobFile.string()}, project.path.string()), 1);
      std::vector<std::pair<fs::path, std::string>> after;
      for (const fs::path& f : fs::directory_iterator(project.path))
        if (fs::is_regular_file(f)) after.emplace_back(f, testsupport::readFile(f));
      std::sort(kept.begin(), kept.end());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, kept);
    }

    const std::string prefix = base + std::to_string(n) + "_";
    const fs::path job = runFolder / (prefix + "0.P2D");
    ASSERT_TRUE(fs::exists(job)) << job;
    // A Stability spillway is analysed by the dam run: its listing and
    // 35-line summary are made from the dam run's outputs.
    if (split.inDamRun[n - 1]) {
      EXPECT_EQ(ReadLines(fs::path(job).replace_extension(".DIS")).size(), 35u);
      EXPECT_EQ(fs::exists(fs::path(job).replace_extension(".OUT")), !split.ratingGiven[n - 1]);
      continue;
    }
    const auto jobLines = ReadLines(job);
    // The prepared job carries the dam run's outflow through the spillway
    // and no record only the interactive program reads.
    ASSERT_GE(jobLines.size(), 2u);
    EXPECT_EQ(jobLines[1].substr(0, 10), "HYD       ");
    EXPECT_NE(jobLines[1].find("Aux Hyd"), std::string::npos);
    for (const auto& l : jobLines) EXPECT_NE(RecordWord(l), "QUELDA");
    // Every sample's job; a job listing several bottom widths ran as its
    // alternatives, in a folder of its own.
    const bool sampled = fs::exists(runFolder / (prefix + "1.P2D"));
    for (int i = 0; fs::exists(runFolder / (prefix + std::to_string(i) + ".P2D")); ++i) {
      const fs::path sample = runFolder / (prefix + std::to_string(i) + ".P2D");
      std::vector<fs::path> runs;
      const fs::path alternatives = fs::path(sample).replace_extension();
      for (char letter = 'a'; fs::exists(alternatives / (std::string(1, letter) + ".p2c")); ++letter)
        runs.push_back(alternatives / (std::string(1, letter) + ".p2c"));
      if (runs.empty()) runs.push_back(sample);
      for (const fs::path& run : runs) {
        SCOPED_TRACE(run.string());
        RunProgram("IntCheck", run, project.path);
        const fs::path findings = fs::path(run).replace_extension(".ER1");
        if (c.spillwayFlows) {
          ExpectSpillwayRunClean(run);
          // Sampled material values may lie outside the checker's usual
          // ranges: a sampled job is only to have no errors.
          if (sampled)
            EXPECT_EQ(FindingCounts(findings)[0], 0) << Joined(ReadLines(findings));
          else
            ExpectNoFindings(findings, "check of the prepared job of spillway " + std::to_string(n));
        } else {
          ExpectSpillwayRunStoppedWithoutFlow(run);
          expectedMessages.push_back("Unable to build the summary file for " + run.stem().string() +
                                     ".\n***** Error - Hydrograph does not contain values greater than "
                                     "zero.  Cannot continue");
          const auto lines = ReadLines(findings);
          ASSERT_EQ(lines.size(), 2u) << Joined(lines);
          EXPECT_EQ(lines[0], "    1    0");
          EXPECT_EQ(Columns(lines[1], 1, 1) + Columns(lines[1], 27, 31), "F   33") << lines[1];
        }
      }
      // The graph-data files lie beside the job, none in the project folder.
      EXPECT_FALSE(fs::exists(project.path / (prefix + std::to_string(i) + ".DG1")));
    }
  }
  EXPECT_EQ(context.Texts(), expectedMessages);
  EXPECT_GE(jobs, 1);
}

// The program opens each deck it wrote and saves it again unchanged.
TEST_P(IntegrationDecks, OpenAndSaveGivesTheSameFiles) {
  const DeckCase& c = GetParam();
  if (!c.variant) GTEST_SKIP() << "the example has a test of its own";
  if (*c.reopenDiffers) GTEST_SKIP() << c.reopenDiffers;
  TempProject project(c.name);
  const std::string name = std::string(c.name) + ".QLC";
  Project p = NewProject();
  FillExampleProject(p);
  c.variant(p);
  ASSERT_EQ(SaveProject(p, (project.path / name).string()), "");

  const fs::path again = project.path / "again";
  fs::create_directories(again);
  Project q = NewProject();
  ReadInputFile(q, (project.path / name).string());
  ASSERT_EQ(SaveProject(q, (again / name).string()), "");
  ExpectSameSavedLines(again / name, project.path / name);
  for (int n = 1; n <= 3; ++n) {
    const fs::path job = SpillwayJobPath(project.path / name, n);
    EXPECT_EQ(fs::exists(SpillwayJobPath(again / name, n)), fs::exists(job)) << n;
    if (fs::exists(job)) ExpectSameSavedLines(SpillwayJobPath(again / name, n), job);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WrittenByTheProgram, IntegrationDecks,
    ::testing::Values(DeckCase{"EXAMPLE", nullptr},
                      DeckCase{"HOOD", UseHoodInlet},
                      DeckCase{"BOX", UseTwoStageRectangular},
                      DeckCase{"RATED", UseRatedSecondSpillway},
                      DeckCase{"THREE", UseThreeSpillways},
                      DeckCase{"DRAWDOWN", UseDrawdown},
                      DeckCase{"ENERGY", [](Project& p) { UseOvertoppingBreach(p, 1); }},
                      DeckCase{"STRESS", [](Project& p) { UseOvertoppingBreach(p, 2); }},
                      DeckCase{"INTERNAL", UseInternalErosion, false},
                      DeckCase{"VARIABLE", UseVariableStepAndOrlec},
                      DeckCase{"RIPRAP", [](Project& p) { UseRiprap(p, false); }},
                      DeckCase{"STEEPRIPRAP", [](Project& p) { UseRiprap(p, true); }},
                      DeckCase{"BARE", [](Project& p) { UseBareSoil(p, false); }},
                      DeckCase{"BAREINTERNAL", [](Project& p) { UseBareSoil(p, true); }, false},
                      DeckCase{"COEFF", UseCoefficientRating},
                      DeckCase{"TWOSTAGE", UseTwoStageCircular},
                      DeckCase{"STRAIGHT", UseStraightHood},
                      DeckCase{"DISCHARGES", UseStructureDischarges},
                      DeckCase{"NOPS", UseNoPrincipalSpillway},
                      DeckCase{"STARTFLOW", UseRoutingStartDischarge},
                      DeckCase{"DRAWDOWNFEET", UseDrawdownToElevation},
                      DeckCase{"FILLS", UseFillsAndBarriers},
                      DeckCase{"WIDTHS", UseTwoBottomWidths},
                      DeckCase{"SAMPLING", UseSampling},
                      DeckCase{"LOGLOG", UseOrlecLogLog},
                      DeckCase{"COMMENT", UseLongComment}),
    [](const ::testing::TestParamInfo<DeckCase>& info) { return std::string(info.param.name); });

}  // namespace
