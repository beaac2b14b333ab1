// The run driver and the run commands, with the real QueldaSim and with
// fake programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "project/project.h"
#include "project/run_index.h"
#include "runs/dam_run.h"
#include "runs/job_split.h"
#include "runs/run_driver.h"
#include "runs/spillway_job.h"
#include "runs/tests/scripted_context.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
using namespace quelda::run_messages;
namespace fs = std::filesystem;

namespace {

const fs::path kExampleFolder = QUELDA_SOURCE_DIR "/examples/Example";

struct RunDriverTest : ::testing::Test {
  TempDir dir;
  Project project;
  fs::path folder;
  void SetUp() override {
    folder = dir.path / "Example";
    fs::create_directories(folder);
    fs::copy_file(kExampleFolder / "EXAMPLE.QLC", folder / "EXAMPLE.QLC");
    writeFile(folder / "SUMMARY.IDE", joinCrLf({"0", "0"}));
    project.projectFolder = folder.string();
    ASSERT_TRUE(LoadSummaryIndex(project).ok);
  }
  std::vector<std::string> IndexedRuns() const {
    Project reloaded;
    reloaded.projectFolder = folder.string();
    EXPECT_TRUE(LoadSummaryIndex(reloaded).ok);
    return reloaded.summaryRunNames;
  }
};

TEST_F(RunDriverTest, ARunGoesThroughEveryStep) {
  // Outputs of an earlier run, a stale file and a subfolder in the run folder.
  writeFile(folder / "EXAMPLE.HCT", "old");
  writeFile(folder / "EXAMPLE.AS2", "old job");
  fs::create_directories(folder / "EXAMPLE" / "keep");
  writeFile(folder / "EXAMPLE" / "EXAMPLE1_0.P2D", "old");
  writeFile(folder / "OTHER.OUT", "another deck's");
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();

  ScriptedContext c(project);
  EXPECT_EQ(BuildMyFiles(c, true), RunEnd::Done);
  EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
  // The spillway phase: one sample of spillway 1, then 5, 6, 7.
  EXPECT_EQ(c.progress, (std::vector<double>{-8, 1, 2, 3, 4, 1, 5, 6, 7, 8}));
  EXPECT_EQ(c.hidden, 1);
  EXPECT_FALSE(fs::exists(folder / "EXAMPLE.HCT"));
  EXPECT_FALSE(fs::exists(folder / "EXAMPLE.AS2"));
  EXPECT_TRUE(fs::exists(folder / "EXAMPLE.AS1"));
  EXPECT_TRUE(fs::exists(folder / "OTHER.OUT"));
  EXPECT_TRUE(fs::exists(folder / "EXAMPLE.OUT"));
  EXPECT_EQ(readLines(folder / "EXAMPLE.DIS").size(), 49u);
  EXPECT_EQ(readLines(folder / "EXAMPLE.DIS")[10], "1051.66");
  EXPECT_TRUE(fs::is_directory(folder / "EXAMPLE" / "keep"));
  EXPECT_NE(readLines(folder / "EXAMPLE" / "EXAMPLE1_0.P2D"), (std::vector<std::string>{"old"}));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
  EXPECT_EQ(c.entered, (std::vector<int>{0}));
  EXPECT_EQ(project.summaryRows[0].dam[10], "1051.66");

  // Again: the same row.
  EXPECT_EQ(BuildMyFiles(c, false), RunEnd::Done);
  EXPECT_EQ(c.entered, (std::vector<int>{0, 0}));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
}

TEST_F(RunDriverTest, ABadDeckPathIsRefusedBeforeAnythingIsDeleted) {
  // Outputs a misread name could reach: "run" from a dot in a folder name.
  fs::create_directories(folder / "run.d");
  fs::copy_file(folder / "EXAMPLE.QLC", folder / "run.d" / "DECK");
  fs::copy_file(folder / "EXAMPLE.QLC", folder / "run.d" / "DECK.QLC");
  fs::copy_file(folder / "EXAMPLE.QLC", folder / "DECK.TXT");
  writeFile(folder / "run.OUT", "x");
  fs::create_directories(folder / "run");
  writeFile(folder / "run" / "file.txt", "x");
  writeFile(folder / "run.d" / "DECK.OUT", "x");
  struct Case {
    fs::path deck;
    std::string message;
  };
  const std::vector<Case> cases = {
      {folder / "run.d" / "DECK", kIllegalFileName},
      {folder / "DECK.TXT", kIllegalFileName},
      {folder / "run.d" / "DECK.QLC",
       "The deck " + (folder / "run.d" / "DECK.QLC").string() + " is not in the project folder " + folder.string() + "."},
      {folder / "MISSING.QLC", "The deck " + (folder / "MISSING.QLC").string() + " does not exist."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.deck.string());
    project.currentInputFile = k.deck.string();
    ScriptedContext c(project);
    EXPECT_EQ(BuildMyFiles(c, true), RunEnd::Failed);
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{k.message}));
    EXPECT_EQ(c.hidden, 1);
    EXPECT_TRUE(c.started.empty());
  }
  for (const auto& f : {"run.OUT", "run/file.txt", "run.d/DECK.OUT"}) EXPECT_TRUE(fs::exists(folder / f)) << f;
}

TEST_F(RunDriverTest, ADeckNamedWithAWildcardTouchesOnlyItsOwnOutputs) {
  fs::copy_file(folder / "EXAMPLE.QLC", folder / "*.QLC");
  for (const auto& f : {"EXAMPLE.OUT", "EXAMPLE.DIS", "A.OUT"}) writeFile(folder / f, "kept");
  project.currentInputFile = (folder / "*.QLC").string();
  ScriptedContext c(project);
  EXPECT_EQ(BuildMyFiles(c, false), RunEnd::Done);
  for (const auto& f : {"EXAMPLE.OUT", "EXAMPLE.DIS", "A.OUT"}) EXPECT_EQ(readFile(folder / f), "kept") << f;
  EXPECT_TRUE(fs::exists(folder / "*.OUT"));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"*"}));
}

// A deck made outside the program with "_" in its name: its run would be
// entered but never listed, so every run command refuses it, saying why,
// before anything is deleted or started.
TEST_F(RunDriverTest, ADeckNamedWithAnUnderscoreIsRefusedBeforeItRuns) {
  fs::copy_file(folder / "EXAMPLE.QLC", folder / "MY_DAM.QLC");
  writeFile(folder / "MY_DAM.OUT", "earlier report");
  const std::string deck = (folder / "MY_DAM.QLC").string();
  const std::string refusal = UnderscoreInDeckName("MY_DAM.QLC");
  EXPECT_NE(refusal.find("Rename the deck without \"_\""), std::string::npos) << "says what to do";
  enum class Cmd { RunSimulation, RunSimulationUnsaved, FromOtherScreen, ChosenDeck };
  for (const Cmd cmd : {Cmd::RunSimulation, Cmd::RunSimulationUnsaved, Cmd::FromOtherScreen, Cmd::ChosenDeck}) {
    SCOPED_TRACE(static_cast<int>(cmd));
    project.currentInputFile = cmd == Cmd::ChosenDeck ? std::string() : deck;
    ScriptedContext c(project);
    switch (cmd) {
      case Cmd::RunSimulation:
        RunSimulation(c);
        break;
      case Cmd::RunSimulationUnsaved:
        // Saved first under its own name, as the save-first question does.
        c.unsaved = true;
        c.answers = {RunAnswer::Yes};
        RunSimulation(c);
        EXPECT_EQ(c.saves, 1);
        break;
      case Cmd::FromOtherScreen:
        RunSimulationFromOtherScreen(c);
        break;
      case Cmd::ChosenDeck:
        c.answers = {RunAnswer::Yes};
        c.deckToChoose = deck;
        RunSimulation(c);
        break;
    }
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].title, kBuildTitle);
    EXPECT_EQ(c.messages[0].text, refusal);
    EXPECT_EQ(c.messages[0].icon, RunIcon::Critical);
    EXPECT_TRUE(c.started.empty());
    EXPECT_EQ(c.summaryTableShown, 0);
    EXPECT_EQ(c.homeShown, 1);
    EXPECT_EQ(readFile(folder / "MY_DAM.OUT"), "earlier report");
    EXPECT_FALSE(fs::exists(folder / "MY_DAM.AS1"));
    EXPECT_TRUE(IndexedRuns().empty());
  }
}

TEST_F(RunDriverTest, SimulateAllPassesOverADeckNamedWithAnUnderscoreAndRunsTheOthers) {
  fs::rename(folder / "EXAMPLE.QLC", folder / "C.QLC");
  fs::copy_file(folder / "C.QLC", folder / "A.QLC");
  fs::copy_file(folder / "C.QLC", folder / "B_DAM.QLC");
  project.currentInputFile = (folder / "A.QLC").string();
  ScriptedContext c(project);
  EXPECT_EQ(SimulateAll(c, RunSteps{}), 2);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{UnderscoreInDeckName("B_DAM.QLC")}));
  EXPECT_EQ(c.started, (std::vector<std::string>{(folder / "A.QLC").string(), (folder / "C.QLC").string()}));
  EXPECT_EQ(c.progress, (std::vector<double>{-3, 1, 2, 3}));
  EXPECT_FALSE(fs::exists(folder / "B_DAM.OUT"));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(project.currentInputFile, (folder / "A.QLC").string());
}

// Every value the dam engine writes reads; a report damaged after it was
// written may not. The run then says where the report stopped being
// readable, and a summary without its peaks is not indexed.
TEST_F(RunDriverTest, AReportTheSummaryCannotReadWarnsAndIsNotIndexed) {
  auto at = [](std::string line, std::size_t column, const std::string& text) {
    line.resize(column - 1, ' ');
    return line + text;
  };
  const std::string row = at(at(at("      0.00", 71, "       n/a"), 81, "     20.00"), 91, "   1040.00");
  writeFile(dir.path / "damaged.OUT",
            joinCrLf({" HYD       100-YR    0.25      0.0       0C", "                     10        20",
                      " ENDTABLE", at("", 54, "Hydrograph Routing"), "     (hrs)", row, "",
                      "********** Elevation Summary 1 *****", "", "End of Run"}));
  const fs::path programs = dir.path / "bin";
  WriteProgram(programs, "QueldaSim", "cp '" + (dir.path / "damaged.OUT").string() + "' \"${1%.*}.OUT\"");
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  ScriptedContext c(project, programs);
  EXPECT_EQ(BuildMyFiles(c, true), RunEnd::Failed);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{
                           IncompleteSummaryText((folder / "EXAMPLE.OUT").string(),
                                                 "the hydrograph routing table, line 6: \"n/a\" is not a number"),
                           NoPeakValuesText((folder / "EXAMPLE.DIS").string())}));
  ASSERT_EQ(c.messages.size(), 2u);
  EXPECT_EQ(c.messages[0].title, "Warning");
  EXPECT_EQ(c.messages[1].title, "Error");
  const auto summary = readLines(folder / "EXAMPLE.DIS");
  ASSERT_EQ(summary.size(), 49u);
  EXPECT_EQ(summary[8], "20");
  EXPECT_EQ(summary[10], "N/A");
  EXPECT_TRUE(c.entered.empty());
  EXPECT_TRUE(IndexedRuns().empty());
}

TEST_F(RunDriverTest, WithoutADeckTheRunAsksForOne) {
  ScriptedContext no(project);
  EXPECT_EQ(BuildMyFiles(no, true), RunEnd::Failed);
  EXPECT_EQ(no.asked, (std::vector<std::string>{kChooseFile}));
  EXPECT_TRUE(no.progress.empty());

  ScriptedContext cancelled(project);
  cancelled.answers = {RunAnswer::Yes};
  EXPECT_EQ(BuildMyFiles(cancelled, true), RunEnd::Failed);
  EXPECT_TRUE(project.currentInputFile.empty());

  ScriptedContext yes(project);
  yes.answers = {RunAnswer::Yes};
  yes.deckToChoose = (folder / "EXAMPLE.QLC").string();
  EXPECT_EQ(BuildMyFiles(yes, false), RunEnd::Done);
  EXPECT_EQ(project.currentInputFile, yes.deckToChoose);
}

TEST_F(RunDriverTest, RunSimulationOffersToSaveAndEndsOnTheSummaryTable) {
  // No deck: a deck is asked for; answered No, the run ends on the home screen.
  ScriptedContext none(project);
  RunSimulation(none);
  EXPECT_EQ(none.homeShown, 1);
  EXPECT_EQ(none.asked, (std::vector<std::string>{kChooseFile}));
  EXPECT_TRUE(none.started.empty());

  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  ScriptedContext c(project);
  c.unsaved = true;
  c.answers = {RunAnswer::Yes};
  RunSimulation(c);
  EXPECT_EQ(c.asked, (std::vector<std::string>{kSaveFirst}));
  EXPECT_EQ(c.saves, 1);
  EXPECT_EQ(c.summaryTableShown, 1);
  EXPECT_EQ(c.homeShown, 0);

  // Saved: no question. A failed run ends on the home screen.
  ScriptedContext saved(project, dir.path / "no programs");
  RunSimulation(saved);
  EXPECT_TRUE(saved.asked.empty());
  EXPECT_EQ(saved.summaryTableShown, 0);
  EXPECT_EQ(saved.homeShown, 1);

  // From the last spillway screen the question is asked as Run Simulation
  // asks it: nothing unsaved, no question.
  ScriptedContext other(project);
  RunSimulationFromOtherScreen(other);
  EXPECT_TRUE(other.asked.empty());
  EXPECT_EQ(other.saves, 0);
  EXPECT_EQ(other.homeShown, 1);
  EXPECT_EQ(other.started.size(), 2u);  // the dam and the spillway engine
}

// The commands that offer to save first, each run on a context whose
// answers end it at the offer.
struct SaveOfferCommand {
  const char* name;
  std::function<void(ScriptedContext&)> run;
};
std::vector<SaveOfferCommand> SaveOfferCommands() {
  return {
      {"Run Simulation", [](ScriptedContext& c) { RunSimulation(c); }},
      {"Run Simulation from the last spillway screen", [](ScriptedContext& c) { RunSimulationFromOtherScreen(c); }},
      {"Simulate All Files", [](ScriptedContext& c) { EXPECT_EQ(SimulateAll(c), 0); }},
  };
}

// Yes to the offer to save, then a Save As cancelled or failed: the command
// ends there. The run would otherwise go ahead on the deck as it was before
// the edits, and enter that run in the index, the edits still unsaved.
TEST_F(RunDriverTest, ASaveCancelledOrFailedAfterYesCancelsTheRun) {
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  for (const SaveOfferCommand& command : SaveOfferCommands())
    for (const SaveOutcome outcome : {SaveOutcome::Cancelled, SaveOutcome::Failed}) {
      SCOPED_TRACE(std::string(command.name) + (outcome == SaveOutcome::Failed ? ", failed" : ", cancelled"));
      ScriptedContext c(project);
      c.unsaved = true;
      c.answers = {RunAnswer::Yes};
      c.saveOutcome = outcome;
      command.run(c);
      EXPECT_EQ(c.asked, (std::vector<std::string>{kSaveFirst}));
      EXPECT_EQ(c.saves, 1);
      EXPECT_TRUE(c.started.empty());
      EXPECT_TRUE(c.entered.empty());
      EXPECT_TRUE(c.progress.empty());
      EXPECT_EQ(c.summaryTableShown, 0);
      EXPECT_TRUE(c.unsaved);
    }
}

// Cancel in the offer to save before a run cancels the command: nothing is
// saved, run or shown, the edit stays unsaved.
TEST_F(RunDriverTest, CancelInTheOfferToSaveCancelsTheRun) {
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  for (const SaveOfferCommand& command : SaveOfferCommands()) {
    SCOPED_TRACE(command.name);
    ScriptedContext c(project);
    c.unsaved = true;
    c.answers = {RunAnswer::Cancel};
    command.run(c);
    EXPECT_EQ(c.asked, (std::vector<std::string>{kSaveFirst}));
    EXPECT_EQ(c.saves, 0);
    EXPECT_TRUE(c.started.empty());
    EXPECT_TRUE(c.progress.empty());
    EXPECT_EQ(c.summaryTableShown, 0);
    EXPECT_EQ(c.homeShown, 0);
    EXPECT_TRUE(c.unsaved);
  }
}

TEST_F(RunDriverTest, SimulateAllRunsEveryDeckAndPassesAFailingOne) {
  fs::rename(folder / "EXAMPLE.QLC", folder / "C.qlc");
  fs::copy_file(folder / "C.qlc", folder / "A.QLC");
  // Each deck's jobs name its own report, as a save writes them.
  ASSERT_TRUE(SetJobLinks(folder / "C.qlc", "C.OUT"));
  ASSERT_TRUE(SetJobLinks(folder / "A.QLC", "A.OUT"));
  writeFile(folder / "B.QLC", "not a deck\r\n");
  writeFile(folder / "D.txt", "not a deck either\r\n");
  project.currentInputFile = (folder / "A.QLC").string();
  ScriptedContext c(project);
  EXPECT_EQ(SimulateAll(c), 2);
  EXPECT_EQ(c.started, (std::vector<std::string>{(folder / "A.QLC").string(), (folder / "A" / "A1_0.P2D").string(),
                                                  (folder / "B.QLC").string(), (folder / "C.qlc").string(),
                                                  (folder / "C" / "C1_0.P2D").string()}));
  // The failing deck's message names it and gives its report's reason.
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{dam_run_messages::FatalErrorText((folder / "B.QLC").string(),
                                                                                  (folder / "B.OUT").string())}));
  ASSERT_EQ(c.Texts().size(), 1u);
  EXPECT_EQ(c.Texts()[0].rfind("Fatal Error. Check for errors and warnings in the .OUT file.\nDeck: " +
                                   (folder / "B.QLC").string() + "\nReport: " + (folder / "B.OUT").string() +
                                   "\nReason--",
                               0),
            0u)
      << c.Texts()[0];
  EXPECT_EQ(c.progress, (std::vector<double>{-3, 1, 2, 3}));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"A", "C"}));
  // The deck current before is current again.
  EXPECT_EQ(project.currentInputFile, (folder / "A.QLC").string());
  EXPECT_GE(c.homeShown, 1);
}

// Each run command from each state the project can be in: it runs, asks,
// or says why it cannot; never nothing. The dam engine is real; the
// spillway phase is left out (RunSteps{}).
enum class Start { NewFile, SavedUnchanged, SavedChanged, NoDeck, AfterSimulateAll };
enum class Cmd { RunSimulation, FromOtherScreen, SimulateAll };
enum class End { SummaryTable, Home };

struct CommandCase {
  const char* name;
  Cmd command;
  Start start;
  std::vector<RunAnswer> answers;
  bool chooseDeck;                       // the Build File dialog gives EXAMPLE.QLC
  std::vector<std::string> asked;        // the questions, in order
  int saves;                             // Save As runs
  std::vector<std::string> decksRun;     // the decks given to the dam engine
  End end;
  bool currentAfter;                     // EXAMPLE.QLC current at the end (else none)
  std::vector<std::string> messages;     // texts of the messages shown
};

TEST_F(RunDriverTest, EveryRunCommandAnswersFromEveryStartingState) {
  using A = RunAnswer;
  const std::string example = (folder / "EXAMPLE.QLC").string();
  const std::vector<std::string> ran{example};
  const std::vector<std::string> none;
  const std::vector<std::string> saveQ{kSaveFirst}, chooseQ{kChooseFile}, bothQ{kSaveFirst, kChooseFile};
  const std::vector<CommandCase> cases = {
      // Run Simulation.
      {"new file, saved when asked", Cmd::RunSimulation, Start::NewFile, {A::Yes}, false, saveQ, 1, ran,
       End::SummaryTable, true, {}},
      {"new file, not saved, a deck chosen", Cmd::RunSimulation, Start::NewFile, {A::No, A::Yes}, true, bothQ, 0,
       ran, End::SummaryTable, true, {}},
      {"new file, not saved, no deck chosen", Cmd::RunSimulation, Start::NewFile, {A::No, A::Cancel}, false, bothQ,
       0, none, End::Home, false, {}},
      {"saved and unchanged", Cmd::RunSimulation, Start::SavedUnchanged, {}, false, {}, 0, ran, End::SummaryTable,
       true, {}},
      {"saved and changed, saved first", Cmd::RunSimulation, Start::SavedChanged, {A::Yes}, false, saveQ, 1, ran,
       End::SummaryTable, true, {}},
      {"saved and changed, run as saved", Cmd::RunSimulation, Start::SavedChanged, {A::No}, false, saveQ, 0, ran,
       End::SummaryTable, true, {}},
      {"no deck, one chosen", Cmd::RunSimulation, Start::NoDeck, {A::Yes}, true, chooseQ, 0, ran, End::SummaryTable,
       true, {}},
      {"no deck, none chosen", Cmd::RunSimulation, Start::NoDeck, {A::No}, false, chooseQ, 0, none, End::Home, false,
       {}},
      {"after Simulate All", Cmd::RunSimulation, Start::AfterSimulateAll, {}, false, {}, 0, ran, End::SummaryTable,
       true, {}},
      // The last spillway screen's Run Simulation: offers to save as Run
      // Simulation does, only what is unsaved.
      {"other screen, new file, saved", Cmd::FromOtherScreen, Start::NewFile, {A::Yes}, false, saveQ, 1, ran,
       End::Home, true, {}},
      {"other screen, new file, not saved", Cmd::FromOtherScreen, Start::NewFile, {A::No, A::No}, false, bothQ, 0,
       none, End::Home, false, {}},
      {"other screen, saved and unchanged", Cmd::FromOtherScreen, Start::SavedUnchanged, {}, false, {}, 0, ran,
       End::Home, true, {}},
      {"other screen, saved and changed", Cmd::FromOtherScreen, Start::SavedChanged, {A::Yes}, false, saveQ, 1, ran,
       End::Home, true, {}},
      {"other screen, no deck, one chosen", Cmd::FromOtherScreen, Start::NoDeck, {A::Yes}, true, chooseQ, 0, ran,
       End::Home, true, {}},
      {"other screen, after Simulate All", Cmd::FromOtherScreen, Start::AfterSimulateAll, {}, false, {}, 0, ran,
       End::Home, true, {}},
      // Simulate All: the decks of the folder, the current deck kept.
      {"all, new file, saved first", Cmd::SimulateAll, Start::NewFile, {A::Yes}, false, saveQ, 1, ran, End::Home,
       true, {}},
      {"all, new file, not saved", Cmd::SimulateAll, Start::NewFile, {A::No}, false, saveQ, 0, ran, End::Home, false,
       {}},
      {"all, saved and unchanged", Cmd::SimulateAll, Start::SavedUnchanged, {}, false, {}, 0, ran, End::Home, true,
       {}},
      {"all, saved and changed", Cmd::SimulateAll, Start::SavedChanged, {A::No}, false, saveQ, 0, ran, End::Home,
       true, {}},
      {"all, no deck", Cmd::SimulateAll, Start::NoDeck, {}, false, {}, 0, ran, End::Home, false, {}},
      {"all, after Simulate All", Cmd::SimulateAll, Start::AfterSimulateAll, {}, false, {}, 0, ran, End::Home, true,
       {}},
  };
  for (const CommandCase& k : cases) {
    SCOPED_TRACE(k.name);
    project.currentInputFile = k.start == Start::NewFile || k.start == Start::NoDeck ? "" : example;
    if (k.start == Start::AfterSimulateAll) {
      ScriptedContext before(project);
      ASSERT_EQ(SimulateAll(before, RunSteps{}), 1);
      ASSERT_EQ(project.currentInputFile, example);
    }
    ScriptedContext c(project);
    c.unsaved = k.start == Start::NewFile || k.start == Start::SavedChanged;
    c.saveAs = example;
    c.answers.assign(k.answers.begin(), k.answers.end());
    if (k.chooseDeck) c.deckToChoose = example;
    switch (k.command) {
      case Cmd::RunSimulation:
        RunSimulation(c, RunSteps{});
        break;
      case Cmd::FromOtherScreen:
        RunSimulationFromOtherScreen(c, RunSteps{});
        break;
      case Cmd::SimulateAll:
        SimulateAll(c, RunSteps{});
        break;
    }
    EXPECT_EQ(c.asked, k.asked);
    EXPECT_EQ(c.saves, k.saves);
    EXPECT_EQ(c.started, k.decksRun);
    EXPECT_EQ(c.Texts(), k.messages);
    EXPECT_EQ(c.summaryTableShown, k.end == End::SummaryTable ? 1 : 0);
    EXPECT_GE(c.homeShown, k.end == End::Home ? 1 : 0);
    EXPECT_EQ(project.currentInputFile, k.currentAfter ? example : "");
  }
}

// The run index is changed as it stands on disk when the run changes it:
// the deck's earlier entries (its alternatives' too) leave it before its
// outputs are deleted, entries another run made meanwhile stay, and the
// deck comes back at the end. A damaged index is refused before anything
// is touched: the run fails naming it and its line, and it stays as it was.
TEST_F(RunDriverTest, TheRunChangesTheIndexAsItStandsOnDisk) {
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  writeFile(folder / "SUMMARY.IDE", joinCrLf({"0", "0", "\"EARLIER\"", "\"EXAMPLE\"", "\"EXAMPLE1_0\\a\""}));
  ASSERT_TRUE(LoadSummaryIndex(project).ok);
  ScriptedContext c(project);
  std::vector<std::string> duringThePhase;
  const RunSteps steps{[&](RunContext&, const DeckRun&, bool) {
    duringThePhase = IndexedRuns();
    EXPECT_EQ(project.summaryRunNames, duringThePhase);
    EXPECT_EQ(c.removed, 1);
    // Another run enters itself meanwhile.
    writeFile(folder / "SUMMARY.IDE", joinCrLf({"0", "0", "\"EARLIER\"", "\"OTHER\""}));
    return RunEnd::Done;
  }};
  EXPECT_EQ(BuildMyFiles(c, false, steps), RunEnd::Done);
  EXPECT_EQ(duringThePhase, (std::vector<std::string>{"EARLIER"}));
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EARLIER", "OTHER", "EXAMPLE"}));
  EXPECT_EQ(project.summaryRunNames, IndexedRuns());
  EXPECT_EQ(c.entered, (std::vector<int>{2}));
  EXPECT_EQ(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(), [](const auto& e) {
              return e.path().filename().string().find("lock") != std::string::npos;
            }),
            0);  // the lock leaves no file in the project

  // Damaged: a field count out of range, an index cut short.
  struct Damaged {
    std::string text;
    std::string said;
  };
  const Damaged damaged[] = {
      {joinCrLf({"77", "0", "\"EARLIER\"", "\"EXAMPLE\""}), "line 1: field count \"77\" of list 0 is not 0 to 50"},
      {"0\r\n0\r\n\"EARLIER\"\r\n\"EXAM", "line 4: the line is cut short: it has no line end"},
  };
  for (const Damaged& d : damaged) {
    SCOPED_TRACE(d.said);
    writeFile(folder / "SUMMARY.IDE", d.text);
    const std::vector<std::string> held = project.summaryRunNames;
    c.messages.clear();
    EXPECT_EQ(BuildMyFiles(c, false, RunSteps{}), RunEnd::Failed);
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0].text,
              std::string(kUnableToLoadSummary) + ": " + (folder / "SUMMARY.IDE").string() + " " + d.said);
    EXPECT_EQ(readFile(folder / "SUMMARY.IDE"), d.text);
    EXPECT_EQ(project.summaryRunNames, held);
    EXPECT_TRUE(fs::exists(folder / "EXAMPLE.OUT")) << "nothing of the earlier run is touched";
  }
}

TEST_F(RunDriverTest, SimulateAllWithoutDecksSaysSo) {
  fs::remove(folder / "EXAMPLE.QLC");
  ScriptedContext c(project);
  EXPECT_EQ(SimulateAll(c, RunSteps{}), 0);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{NoDecksToSimulate(folder.string())}));
  EXPECT_EQ(c.messages[0].title, kBuildTitle);
  EXPECT_TRUE(c.started.empty());
  EXPECT_TRUE(c.progress.empty());
  EXPECT_EQ(c.homeShown, 1);
}

TEST_F(RunDriverTest, CancelStopsTheRunAndSimulateAll) {
  const fs::path programs = dir.path / "bin";
  WriteProgram(programs, "QueldaSim", "exec sleep 60");
  fs::copy_file(folder / "EXAMPLE.QLC", folder / "SECOND.QLC");
  ScriptedContext c(project, programs);
  c.cancelAtPoll = 3;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SimulateAll(c), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(c.started.size(), 1u);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{kCancelled}));
  EXPECT_EQ(c.messages[0].title, kBuildTitle);
  EXPECT_TRUE(IndexedRuns().empty());
  // The deck's split stays; nothing more was written.
  EXPECT_TRUE(fs::exists(folder / "EXAMPLE.AS1"));
  EXPECT_FALSE(fs::exists(folder / "EXAMPLE.DIS"));
}

// A run removes what runs and checks write, whatever the letter case of
// the name (the viewer and the graphs find a run's files so), and nothing
// else: the user's files named after the deck stay.
TEST_F(RunDriverTest, ARunRemovesOnlyRunOutputsInAnyLetterCase) {
  const std::vector<std::string> mine = {"EXAMPLE.pdf", "EXAMPLE.QLC.bak", "EXAMPLE.QLC~", "EXAMPLE.notes.txt",
                                         "EXAMPLE.summary.txt"};
  for (const auto& f : mine) writeFile(folder / f, "mine");
  // Outputs of an earlier run that came from another system.
  const std::vector<std::string> stale = {"example.BRE", "Example.HCT", "EXAMPLE.bri", "example.err", "EXAMPLE2.lsp"};
  for (const auto& f : stale) writeFile(folder / f, "stale");
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  ScriptedContext c(project);
  ASSERT_EQ(BuildMyFiles(c, false), RunEnd::Done) << (c.messages.empty() ? "" : c.messages[0].text);
  for (const auto& f : mine) EXPECT_EQ(readFile(folder / f), "mine") << f;
  for (const auto& f : stale) EXPECT_FALSE(fs::exists(folder / f)) << f;
}

// A run empties its run folder and writes into it: one that is a link (to
// a folder elsewhere, or to none) is refused before anything is touched,
// naming the link, and the folder it names keeps the user's files.
TEST_F(RunDriverTest, ARunFolderThatIsALinkIsRefusedBeforeAnythingIsTouched) {
  fs::create_directories(dir.path / "elsewhere");
  writeFile(dir.path / "elsewhere" / "precious.txt", "mine");
  writeFile(folder / "EXAMPLE.OUT", "earlier");
  writeFile(folder / "SUMMARY.IDE", joinCrLf({"0", "0", "\"EXAMPLE\""}));
  ASSERT_TRUE(LoadSummaryIndex(project).ok);
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  const std::string link = (folder / "EXAMPLE").string();
  for (const std::string target : {"../elsewhere", "../nowhere"}) {
    SCOPED_TRACE(target);
    fs::remove(folder / "EXAMPLE");
    fs::create_directory_symlink(target, folder / "EXAMPLE");
    ScriptedContext c(project);
    EXPECT_EQ(BuildMyFiles(c, true), RunEnd::Failed);
    ASSERT_EQ(c.Texts(), (std::vector<std::string>{RunFolderLinkText(link, target)}));
    EXPECT_EQ(c.messages[0].title, "Error");
    EXPECT_TRUE(c.started.empty());
    EXPECT_EQ(readFile(dir.path / "elsewhere" / "precious.txt"), "mine");
    EXPECT_EQ(readFile(folder / "EXAMPLE.OUT"), "earlier");
    EXPECT_FALSE(fs::exists(folder / "EXAMPLE.AS1"));
    EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));
    EXPECT_TRUE(fs::is_symlink(folder / "EXAMPLE"));
  }
  EXPECT_FALSE(fs::exists(dir.path / "nowhere"));
  EXPECT_EQ(RunFolderLinkText("/p/X", "../y"),
            "The run folder /p/X is a symbolic link to ../y: a run empties its run folder and writes into it, and "
            "follows no link there. Nothing was changed; put a folder in the link's place to run the deck.");
}

// The refinement passes are the run's own files: written in its run folder
// (never beside the deck, where <name><N> may be another deck's name), kept
// after the run, removed by the next run with the run folder's other files.
TEST_F(RunDriverTest, RefinementPassesAreTheRunsOwnFilesInItsRunFolder) {
  std::vector<std::string> deck = readLines(folder / "EXAMPLE.QLC");
  const auto hyd = std::find_if(deck.begin(), deck.end(), [](const std::string& l) { return l.rfind("HYD ", 0) == 0; });
  ASSERT_NE(hyd, deck.end());
  *hyd = "HYD       100-YR    0.25      0.0       1C        10        0.02      0.02";
  writeFile(folder / "EXAMPLE.QLC", joinCrLf(deck));
  // Another deck named as a pass would be, with its run's report.
  fs::copy_file(kExampleFolder / "EXAMPLE.QLC", folder / "EXAMPLE199.QLC");
  writeFile(folder / "EXAMPLE199.OUT", "another deck's");
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  ScriptedContext c(project);
  ASSERT_EQ(BuildMyFiles(c, false), RunEnd::Done) << (c.messages.empty() ? "" : c.messages[0].text);
  EXPECT_EQ(readFile(folder / "EXAMPLE199.OUT"), "another deck's");
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name.rfind("EXAMPLE1", 0) != 0 || name.rfind("EXAMPLE199.", 0) == 0) << name;
  }
  for (const char* pass : {"EXAMPLE100.P2D", "EXAMPLE100.OUT", "EXAMPLE100.DIS", "EXAMPLE199.P2D", "EXAMPLE199.OUT"})
    EXPECT_TRUE(fs::exists(folder / "EXAMPLE" / pass)) << pass;
  EXPECT_TRUE(fs::exists(folder / "EXAMPLE" / "EXAMPLE1_0.OUT")) << "the spillway job ran";

  // The next run, without refinement, leaves none of them.
  fs::copy_file(kExampleFolder / "EXAMPLE.QLC", folder / "EXAMPLE.QLC", fs::copy_options::overwrite_existing);
  ScriptedContext again(project);
  ASSERT_EQ(BuildMyFiles(again, false), RunEnd::Done);
  for (const auto& e : fs::directory_iterator(folder / "EXAMPLE"))
    EXPECT_EQ(e.path().filename().string().rfind("EXAMPLE1_0.", 0), 0u) << e.path();
  EXPECT_EQ(readFile(folder / "EXAMPLE199.OUT"), "another deck's");
}

// The deck with its hydrograph's flows halved.
void WriteHalvedDeck(const fs::path& from, const fs::path& to) {
  std::vector<std::string> lines = readLines(from);
  bool inHydrograph = false, done = false;
  for (std::string& line : lines) {
    if (line.rfind("ENDTABLE", 0) == 0 && inHydrograph) {
      inHydrograph = false;
      done = true;
    }
    if (inHydrograph) {
      std::string halved = line.substr(0, std::min<std::size_t>(20, line.size()));
      for (std::size_t col = 20; col < line.size(); col += 10) {
        char field[32];
        std::snprintf(field, sizeof field, "%-10.2f", std::stod(line.substr(col, 10)) / 2);
        halved += field;
      }
      line = halved;
    }
    if (line.rfind("HYD ", 0) == 0 && !done) inHydrograph = true;
  }
  writeFile(to, joinCrLf(lines));
}

// The routed-outflow block of a spillway job: its HYD record through the
// next ENDTABLE.
std::vector<std::string> HydrographBlockOf(const fs::path& job) {
  std::vector<std::string> block;
  for (const std::string& line : readLines(job)) {
    if (line.rfind("HYD ", 0) == 0) block.clear();
    block.push_back(line);
    if (line.rfind("ENDTABLE", 0) == 0 && !block.empty() && block.front().rfind("HYD ", 0) == 0) break;
  }
  return block;
}

// A deck copied under another name, or from another project, still links
// its spillway jobs to the report the copy came from: the run gives each
// job its own deck's routed outflow all the same, whatever the link names.
TEST_F(RunDriverTest, ACopiedDeckTakesItsInflowFromItsOwnDamRun) {
  project.currentInputFile = (folder / "EXAMPLE.QLC").string();
  ScriptedContext first(project);
  ASSERT_EQ(BuildMyFiles(first, false), RunEnd::Done);
  const auto exampleFlood = ExtractRoutedHydrograph((folder / "EXAMPLE.OUT").string(), 1).block;

  const fs::path half = folder / "HALF.QLC";
  for (const std::string link : {"", "/elsewhere/OTHER.OUT", "C:\\old\\HALF.OUT"}) {
    SCOPED_TRACE("link '" + link + "'");
    WriteHalvedDeck(folder / "EXAMPLE.QLC", half);  // links as copied: EXAMPLE.OUT
    if (!link.empty()) {
      ASSERT_TRUE(SetJobLinks(half, link));
    }
    project.currentInputFile = half.string();
    ScriptedContext c(project);
    ASSERT_EQ(BuildMyFiles(c, false), RunEnd::Done);
    EXPECT_TRUE(c.messages.empty()) << c.messages[0].text;
    const auto ownFlood = ExtractRoutedHydrograph((folder / "HALF.OUT").string(), 1).block;
    ASSERT_FALSE(ownFlood.empty());
    EXPECT_NE(ownFlood, exampleFlood);
    EXPECT_EQ(HydrographBlockOf(folder / "HALF" / "HALF1_0.P2D"), ownFlood);
  }
}

// A second run of a deck while the first goes on (here: started from the
// first run's dam engine) is refused before it touches anything; once the
// first has ended the deck runs again.
TEST_F(RunDriverTest, ADeckBeingRunIsRefusedUntilItsRunEnds) {
  struct FirstRun : ScriptedContext {
    using ScriptedContext::ScriptedContext;
    std::function<void()> atEngine;
    ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir) override {
      if (auto hook = std::exchange(atEngine, nullptr)) hook();
      return ScriptedContext::Run(program, args, workingDir);
    }
  };
  const std::string deck = (folder / "EXAMPLE.QLC").string();
  project.currentInputFile = deck;
  FirstRun c(project);
  Project other;
  other.projectFolder = folder.string();
  other.currentInputFile = deck;
  ScriptedContext second(other);
  c.atEngine = [&] {
    EXPECT_EQ(BuildMyFiles(second, false), RunEnd::Failed);
    EXPECT_TRUE(fs::exists(folder / "EXAMPLE.AS1"));
  };
  EXPECT_EQ(BuildMyFiles(c, false), RunEnd::Done);
  EXPECT_EQ(second.Texts(), (std::vector<std::string>{DeckBeingRunText("EXAMPLE.QLC")}));
  EXPECT_EQ(second.messages[0].title, kBuildTitle);
  EXPECT_TRUE(second.started.empty());
  EXPECT_EQ(IndexedRuns(), (std::vector<std::string>{"EXAMPLE"}));

  ScriptedContext again(other);
  EXPECT_EQ(BuildMyFiles(again, false), RunEnd::Done);
}

}  // namespace
