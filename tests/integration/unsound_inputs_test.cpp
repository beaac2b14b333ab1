// Inputs at the edges, through the real programs: numbers at the ends of the
// range in a deck and in a report never end a program, a run that produced
// nothing to summarise never looks done, and the console tools say what
// they left out.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/text.h"
#include "project/fields.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/run_driver.h"
#include "runs/tests/scripted_context.h"
#include "tests/integration/example_project.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;
using quelda::testsupport::readFile;
using quelda::testsupport::ScriptedContext;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example";
const fs::path kTools = fs::path(QUELDA_BIN_DIR).parent_path() / "tools";

using Lines = std::vector<std::string>;

std::string Joined(const Lines& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The first line starting with `prefix` (the n-th with n > 1).
Lines::iterator Find(Lines& lines, const std::string& prefix, int n = 1) {
  auto it = lines.begin();
  for (int k = 0; k < n && it != lines.end(); ++k) {
    if (k > 0) ++it;
    it = std::find_if(it, lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  if (it == lines.end()) ADD_FAILURE() << "no line " << prefix;
  return it;
}

// Columns a.. (1-based) of a line replaced by `value` in a field of `width`.
void SetField(std::string& line, std::size_t a, const std::string& value, std::size_t width = 10) {
  line.resize(std::max(line.size(), a - 1 + width), ' ');
  line.replace(a - 1, width, PadField(value, width));
}

// A copy of the example project whose deck is edited, with a run index that
// lists an earlier run.
struct Example {
  TempDir dir{"quelda-unsound-"};
  fs::path folder = dir.path / "Example";
  fs::path deck = folder / "EXAMPLE.QLC";
  std::string index = Joined({"0", "0", "\"EARLIER\""});
  explicit Example(const std::function<void(Lines&)>& edit = nullptr) {
    fs::copy(kExample, folder, fs::copy_options::recursive);
    Lines lines = SplitLines(readFile(deck));
    if (edit) edit(lines);
    writeFile(deck, Joined(lines));
    writeFile(folder / kSummaryIndexFileName, index);
  }
  // The run as Run Simulation makes it, with the real programs.
  RunEnd Run(ScriptedContext& c, Project& p) {
    p.projectFolder = folder.string();
    p.currentInputFile = deck.string();
    EXPECT_TRUE(LoadSummaryIndex(p).ok);
    RunEnd end = RunEnd::Failed;
    EXPECT_NO_THROW(end = BuildMyFiles(c, true));
    return end;
  }
  Lines Summary() const { return quelda::testsupport::readLines(folder / "EXAMPLE.DIS"); }
};

// A console program's end and its standard error.
struct Console {
  int status = -1;
  bool crashed = true;
  std::string err;
};
Console RunConsole(const fs::path& program, const QStringList& args, const fs::path& folder) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(folder.string()));
  p.start(QString::fromStdString(program.string()), args);
  Console c;
  if (!p.waitForFinished(600000)) return c;
  c.crashed = p.exitStatus() != QProcess::NormalExit;
  c.status = p.exitCode();
  c.err = p.readAllStandardError().toStdString();
  return c;
}

TEST(ExtremeNumbers, ThroughTheRunDriverARunEndsWithItsReasonAndNothingWrittenIsDamaged) {
  const struct {
    const char* what;
    std::function<void(Lines&)> edit;
    RunEnd end;
    Lines messages;
    // Line 7 of the summary (the span of the crest profile), when checked.
    const char* crestSpan;
  } cases[] = {
      {"a first inflow of 1e308", [](Lines& l) { SetField(*(Find(l, "HYD") + 1), 21, "1e308"); }, RunEnd::Done, {},
       "900"},
      {"crest stations -1e308 and 1e308",
       [](Lines& l) {
         auto head = Find(l, "CRESTPRFL");
         SetField(*(head + 1), 11, "-1e308");
         SetField(*(head + 6), 11, "1e308");
       },
       // The engine reads no exponent: its crest runs from station -1308 to
       // 1308, and the summary gives the span it ran with.
       RunEnd::Done, {}, "2616"},
      // Flows as the dam engine reads them, without exponent: -1.7308 and
      // 1.7308, a flood too small to reach the auxiliary spillway.
      {"neighbouring variable-step flows -1.7e308 and 1.7e308",
       [](Lines& l) {
         auto head = Find(l, "HYD");
         auto end = Find(l, "ENDTABLE");
         const Lines block{"HYD       100-YR    0.25      0.0       0V", "          0         0",
                           "          1         -1.7e308", "          2         1.7e308", "          3         0"};
         l.erase(head, end);
         l.insert(Find(l, "ENDTABLE"), block.begin(), block.end());
       },
       RunEnd::Done,
       {"Unable to build the summary file for EXAMPLE1_0.\n***** Error - Hydrograph does not contain values "
        "greater than zero.  Cannot continue"},
       "900"},
      {"a refinement of a hydrograph with a flow of 1e308",
       [](Lines& l) {
         std::string& hyd = *Find(l, "HYD");
         hyd[40] = '1';  // step refinement
         SetField(hyd, 51, "1");
         SetField(hyd, 61, "0.1");
         SetField(*(Find(l, "HYD") + 3), 21, "1e308");
       },
       // A flow of 1308 to the engine, refined as it reads it.
       RunEnd::Done, {}, "900"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Example example(c.edit);
    const std::string deck = readFile(example.deck);
    Project p;
    ScriptedContext context(p);
    EXPECT_EQ(example.Run(context, p), c.end);
    EXPECT_EQ(context.Texts(), c.messages);
    EXPECT_EQ(readFile(example.deck), deck) << "the deck is never written by a run";
    if (c.end == RunEnd::Done) {
      ASSERT_EQ(example.Summary().size(), 49u);
      EXPECT_EQ(example.Summary()[6], c.crestSpan);
    } else {
      EXPECT_EQ(readFile(example.folder / kSummaryIndexFileName), example.index);
      EXPECT_EQ(context.entered.size(), 0u);
    }
  }
}

// A failure that escapes a step of a run ends that run only: its reason is
// shown, the run summaries are as before, and Simulate All goes on.
TEST(ExtremeNumbers, AnExceptionInsideARunEndsThatRunOnly) {
  Example example;
  fs::copy_file(example.deck, example.folder / "SECOND.QLC");
  Project p;
  p.projectFolder = example.folder.string();
  ASSERT_TRUE(LoadSummaryIndex(p).ok);
  ScriptedContext c(p);
  int phases = 0;
  const RunSteps throwing{[&](RunContext&, const DeckRun& run, bool) -> RunEnd {
    ++phases;
    if (run.names.runName == "EXAMPLE") throw std::invalid_argument("stoi");
    return RunEnd::Done;
  }};
  EXPECT_EQ(SimulateAll(c, throwing), 1);
  EXPECT_EQ(phases, 2);
  EXPECT_EQ(c.Texts(), (Lines{"The run of " + example.deck.string() + " stopped: stoi."}));
  EXPECT_EQ(p.summaryRunNames, (Lines{"EARLIER", "SECOND"}));
}

// render_graph on a report holding a rating value too large to scale.
TEST(ExtremeNumbers, RenderGraphSaysAScalingFailureAndEndsWithItsOwnStatus) {
  Example example;
  Project p;
  ScriptedContext context(p);
  ASSERT_EQ(example.Run(context, p), RunEnd::Done);
  const fs::path report = example.folder / "EXAMPLE.OUT";
  Lines lines = SplitLines(readFile(report));
  const struct {
    const char* what;
    const char* value;
    int graph;
    int status;
  } cases[] = {
      {"a rating value of 3.4e39", "3.4e39", 10, 3},
      {"a rating value that reads as a number", "52.5", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines edited = lines;
    auto row = Find(edited, "                          Spillway and Overtop Discharge Rating") + 5;
    SetField(*row, 61, c.value);  // the total discharge
    writeFile(report, Joined(edited));
    const Console run = RunConsole(kTools / "render_graph",
                                   {"--deck", QString::fromStdString(example.deck.string()), "--graph",
                                    QString::number(c.graph)},
                                   example.folder);
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.find("Scaling error, unable to draw graph.\n") != std::string::npos, c.status == 3) << run.err;
  }
}

// ---------------------------------------------------- runs that did nothing

TEST(UnsoundRuns, ASampledSpillwayWithoutASingleSummaryFailsTheRun) {
  // Internal erosion drains the reservoir before the auxiliary spillway
  // flows: no sample of it gives a summary.
  TempDir dir{"quelda-unsound-"};
  const fs::path folder = dir.path / "Sampled";
  fs::create_directories(folder);
  const fs::path deck = folder / "SAMPLED.QLC";
  Project made = NewProject();
  FillExampleProject(made);
  UseInternalErosion(made);
  UseSampling(made);
  ASSERT_EQ(SaveProject(made, deck.string()), "");
  const std::string index = Joined({"0", "0"});
  writeFile(folder / kSummaryIndexFileName, index);

  Project p;
  p.projectFolder = folder.string();
  p.currentInputFile = deck.string();
  ASSERT_TRUE(LoadSummaryIndex(p).ok);
  ScriptedContext c(p);
  EXPECT_EQ(BuildMyFiles(c, false), RunEnd::Failed);
  ASSERT_FALSE(c.messages.empty());
  for (std::size_t k = 0; k + 1 < c.messages.size(); ++k)
    EXPECT_EQ(c.messages[k].text, "Unable to build the summary file for SAMPLED1_" + std::to_string(k) +
                                      ".\n***** Error - Hydrograph does not contain values greater than zero.  "
                                      "Cannot continue");
  EXPECT_EQ(c.messages.size(), 6u);
  EXPECT_EQ(c.messages.back().text,
            "No sample of auxiliary spillway 1 produced a summary: the run is not entered in the run index.");
  EXPECT_EQ(c.messages.back().icon, RunIcon::Critical);
  EXPECT_TRUE(p.summaryRunNames.empty());
  EXPECT_EQ(readFile(folder / kSummaryIndexFileName), index);

  const Console tool = RunConsole(kTools / "quelda_run", {QString::fromStdString(deck.string())}, folder);
  EXPECT_FALSE(tool.crashed);
  EXPECT_EQ(tool.status, 1);
  EXPECT_NE(tool.err.find("No sample of auxiliary spillway 1 produced a summary"), std::string::npos) << tool.err;
}

TEST(UnsoundRuns, QueldaRunSaysWhichIndexEntriesItLeftOut) {
  Example example;
  writeFile(example.folder / kSummaryIndexFileName, Joined({"0", "0", "\"EARLIER\"", "\"../OUTSIDE\""}));
  const Console tool = RunConsole(kTools / "quelda_run", {QString::fromStdString(example.deck.string())},
                                  example.folder);
  EXPECT_FALSE(tool.crashed);
  EXPECT_EQ(tool.status, 0) << tool.err;
  EXPECT_NE(tool.err.find("quelda_run: The run \"../OUTSIDE\" listed in SUMMARY.IDE"), std::string::npos)
      << tool.err;
}

TEST(UnsoundRuns, QueldaRunRefusesADeckNamedWithAnUnderscoreBeforeWritingAnything) {
  // A deck made outside the program: its run would never be listed.
  for (const QStringList& options : {QStringList{}, QStringList{"--relink"}}) {
    SCOPED_TRACE(options.join(" ").toStdString());
    Example example;
    const fs::path deck = example.folder / "MY_DAM.QLC";
    fs::copy_file(example.deck, deck);
    const std::string deckBytes = readFile(deck);
    const Console tool =
        RunConsole(kTools / "quelda_run", QStringList(options) << QString::fromStdString(deck.string()),
                   example.folder);
    EXPECT_FALSE(tool.crashed);
    EXPECT_EQ(tool.status, 1);
    EXPECT_EQ(tool.err, "quelda_run: " + run_messages::UnderscoreInDeckName("MY_DAM.QLC") + "\n");
    EXPECT_EQ(readFile(deck), deckBytes);
    for (const char* f : {"MY_DAM.OUT", "MY_DAM.AS1", "MY_DAM.DIS", "MY_DAM"})
      EXPECT_FALSE(fs::exists(example.folder / f)) << f;
    EXPECT_EQ(readFile(example.folder / kSummaryIndexFileName), example.index);
  }
}

TEST(UnsoundRuns, MarloSimEndsWithStatusOneAfterAnUnreadableNumber) {
  Example example;
  // The job as a run gives it to the engine: without the records only the
  // interactive program reads.
  Lines job = SplitLines(readFile(example.folder / "EXAMPLE.AS1"));
  std::erase_if(job, [](const std::string& l) { return l.rfind("QUELDA", 0) == 0 || l.rfind("MODIFIED", 0) == 0; });
  SetField(*Find(job, "POOLDATA"), 61, "10x0");
  const fs::path path = example.folder / "BAD.AS1";
  writeFile(path, Joined(job));
  const Console engine = RunConsole(fs::path(QUELDA_BIN_DIR) / "MarloSim", {QString::fromStdString(path.string())},
                                    example.folder);
  EXPECT_FALSE(engine.crashed);
  EXPECT_EQ(engine.status, 1);
  EXPECT_NE(engine.err.find("MarloSim: "), std::string::npos) << engine.err;
  const Lines report = quelda::testsupport::readLines(example.folder / "BAD.OUT");
  EXPECT_NE(std::find(report.begin(), report.end(),
                      " ***** Error - Value in columns 61-70 of POOLDATA record cannot be read: \"10x0\""),
            report.end());
}

}  // namespace
