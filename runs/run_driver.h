// The run commands and the run driver: "&Run Simulation" and "&Simulate All
// Files" of the home screen, and BuildMyFiles, which carries one saved deck
// through a run:
//   1. the deck is checked (it lies directly in the project folder, its
//      name ends ".QLC", any case, and holds no "_") and read whole before
//      anything is deleted (one that cannot be read says why); a deck whose
//      run folder <stem>/ is a symbolic link is refused (RunFolderProblem);
//      a deck that another run, in this program or another, is running is
//      refused until that run ends (the run holds a lock on its run folder);
//   2. the entries of the deck's earlier run leave the run summaries and
//      the run index (the summary windows are told: RunContext::RunsRemoved),
//      its outputs are deleted (DeleteRunOutputs), the run folder <stem>/ is
//      emptied (its files) or created, and the deck is split into its
//      spillway job files; a run that does not complete leaves the deck
//      without an entry;
//   3. the dam engine runs (RunDamSimulation, with step refinement, whose
//      passes are written in the run folder);
//   4. the dam run summary <stem>.DIS is written;
//   5. the spillway phase (RunSteps::spillwayPhase) runs each spillway job;
//   6. the run is entered in the run summaries and the run index SUMMARY.IDE
//      (changed under the project's lock, as it stands on disk then, so that
//      runs side by side keep each other's entries), and the summary windows
//      are told (RunContext::RunEntered).
// Where the context asks for it (RunContext::JobWithoutSummaryFailsRun), a
// spillway job that produced no summary fails the run after step 5.
// A run reads the deck file into its own state and never into the open
// project; of the project it uses projectFolder, currentInputFile and the
// run summaries. Every failure shows its reason and leaves the files written
// so far (a failure that escapes a step as an exception too: the run ends,
// the caller goes on); a dam run summary whose listing could not be read
// whole warns, and one without the peak values ends the run unindexed; a cancel (RunContext::Poll) ends the run with "The run was
// cancelled." ("Build"): nothing is indexed, "&Simulate All Files" stops.
//
// Progress of one run with its own progress window (range 0-8): 1 after the
// split, 2 once the dam run has read the deck, 3 after the dam run, 4 after
// the dam summary, 5-7 during the spillway phase, 8 at the end. Simulate All
// shows one step per deck.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runs/dam_summary.h"
#include "runs/job_split.h"

namespace quelda {

class RunContext;

// The names of one run of the deck D = P/X.QLC in the project folder P.
struct RunNames {
  std::string deck;      // D
  std::string stem;      // S: D before its last "." (P/X); also the run folder
  std::string runName;   // X: D without extension, less P and one separator
  std::string fileName;  // X.QLC
  std::string baseName;  // the file name before its first "." (X)
  std::string SpillwayJobFile(int n) const { return stem + ".AS" + std::to_string(n); }
  std::string SummaryFile() const { return stem + ".DIS"; }
  std::string RunFolder() const { return stem; }
};

// The names of a run of `deck`, or nullopt with the message to show.
struct DeckProblem {
  std::string title;
  std::string text;
};
std::optional<RunNames> NamesOfDeck(const std::string& projectFolder, const std::string& deck,
                                    DeckProblem* problem = nullptr);
// The same when the deck is also a file that exists: the checks a run makes
// before it writes anything.
std::optional<RunNames> DeckToRun(const std::string& projectFolder, const std::string& deck,
                                  DeckProblem* problem = nullptr);

// The run folder of `names` is a symbolic link (to a folder or not): a run
// empties its run folder and writes into it, so it refuses the deck before
// it touches anything, naming the link (RunFolderLinkText). Nullopt for a
// folder, or none yet.
std::optional<DeckProblem> RunFolderProblem(const RunNames& names);

// The decks of a folder: its files named "*.QLC" (any case), in name order.
std::vector<std::filesystem::path> DecksInFolder(const std::string& folder);

// What one deck's run has found so far; given to the spillway phase.
struct DeckRun {
  RunNames names;
  SpillwaySplit split;
  DamSummary damSummary;
};

enum class RunEnd { Done, Failed, Cancelled };

// The phases a run is given (tests may give their own).
struct RunSteps {
  // Runs every spillway job of the deck; Done to go on to the index.
  std::function<RunEnd(RunContext&, const DeckRun&, bool displayProgress)> spillwayPhase;
};
// The steps the run commands use: the spillway phase of
// runs/spillway_phase.h.
RunSteps StandardRunSteps();

// Messages of the run commands.
namespace run_messages {
inline constexpr const char* kIllegalFileName = "Illegal FileName. File Name must end with .QLC extension";
inline constexpr const char* kChooseFile = "No file is opened or created, choose a file to build?";
inline constexpr const char* kSaveFirst = "Do you want to save changes before building?";
inline constexpr const char* kCancelled = "The run was cancelled.";
inline constexpr const char* kBuildTitle = "Build";
inline constexpr const char* kBuildFileTitle = "Build File";
// The deck cannot be read: nothing of its earlier run has been touched.
std::string UnreadableDeckText(const std::string& deck, const std::string& why);
// A folder was given as the deck.
std::string FolderAsDeckText(const std::string& path);
// Another run of the deck (in this program or another) has not ended.
std::string DeckBeingRunText(const std::string& fileName);
// The dam listing scan stopped early (a warning; the run goes on).
std::string IncompleteSummaryText(const std::string& listing, const std::string& stoppedAt);
// The run folder is a symbolic link to `target`: the deck is not run.
std::string RunFolderLinkText(const std::string& folder, const std::string& target);
// A deck whose name holds "_" is not run (its run would never be listed).
std::string UnderscoreInDeckName(const std::string& fileName);
// The dam run summary lacks the peak values: the run fails, unindexed.
std::string NoPeakValuesText(const std::string& summaryFile);
// Spillway jobs produced no summary, where that fails the run
// (RunContext::JobWithoutSummaryFailsRun): the first few are named.
std::string JobsWithoutSummaryText(const std::vector<std::string>& jobs);
// A failure escaped a step of the run ("Error", critical icon).
std::string RunStoppedText(const std::string& deck, const std::string& why);
inline std::string NoDecksToSimulate(const std::string& folder) {
  return "There is no deck (*.QLC) in the project folder " + folder + " to simulate.";
}
}  // namespace run_messages

// BuildMyFiles: the current deck (or, without one, a deck chosen after
// asking) through a whole run. With `displayProgress` the run shows its own
// progress window (0-8) and unloads it at the end.
RunEnd BuildMyFiles(RunContext& context, bool displayProgress, const RunSteps& steps = StandardRunSteps());

// "&Run Simulation": offers to save unsaved changes first (Save As; a save
// cancelled or failed there ends the command, nothing run), then
// runs the current deck; without one (a new file left unsaved, no deck
// opened) BuildMyFiles asks for a deck to run. Shows the summary table when
// the run went through, else the home screen.
void RunSimulation(RunContext& context, const RunSteps& steps = StandardRunSteps());

// The Run Simulation button of the last auxiliary-spillway screens: offers
// to save unsaved changes first, as Run Simulation does, then runs the
// current deck (without one, asks for a deck as BuildMyFiles does); ends on
// the home screen.
void RunSimulationFromOtherScreen(RunContext& context, const RunSteps& steps = StandardRunSteps());

// "&Simulate All Files": offers to save unsaved changes first, then runs
// every deck "*.QLC" (any case) of the project folder, in name order, each
// without its own progress window; one progress step per deck. A folder
// without decks says so. A failing or refused deck (a name holding "_")
// does not stop the others; a cancel does. Ends on the home screen with the deck that was current before
// current again. Returns the number of decks that went through.
int SimulateAll(RunContext& context, const RunSteps& steps = StandardRunSteps());

}  // namespace quelda
