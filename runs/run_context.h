// What a run needs of the world around it, and nothing more: the progress
// bar, messages and questions, the deck dialog, the offer to save first, the
// program runner and the hooks that tell the summary windows about a new
// run. The run code (`runs/`) is widget-free and talks only to this
// interface; `runs/gui/` implements it for the interactive program, the
// headless tool `quelda_run` for the console, and tests script it.
//
// Contract for implementers:
// - Messages and questions return only when answered; their texts and
//   titles are final (the run code owns them).
// - `Poll` is called about every 50 ms while a program runs, on the thread
//   of the run; false cancels the program (SIGTERM, then SIGKILL after 2 s),
//   or every program a phase runs side by side, and then the whole run ("The
//   run was cancelled.").
// - A program ended by SIGINT, SIGTERM or SIGHUP (a Ctrl-C or a hang-up of
//   the terminal reaches the run's programs as well as the run; someone
//   asked it to stop) ends Cancelled, from `Run` and from a started
//   program's `End`, whether or not the poll has heard of it yet: the run is
//   then cancelled, never "Unable to run". Other signals (a crash, SIGKILL)
//   stay Signalled, a failure.
// - Programs started with `Start` run beside the run's one thread, which
//   looks at them (`StartedProgram::End`) between its other steps; there are
//   never more than `Jobs()` of them at once.
// - Progress values are within 0 .. the last maximum given.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/process.h"

namespace quelda {

class Project;

enum class RunIcon { None, Information, Question, Exclamation, Critical };
enum class RunAnswer { Yes, No, Cancel };
enum class RunButtons { Ok, YesNo, YesNoCancel };
// What the home screen's Save As did.
enum class SaveOutcome { Saved, Cancelled, Failed };

// The title of message boxes that carry the program's name.
inline constexpr const char* kProgramTitle = "Quelda C";

// SIGINT, SIGTERM or SIGHUP ended the program: a request to stop, a cancel.
bool IsInterrupt(const ProcessResult& result);

// What is said of a program that a signal ended (a crash, SIGKILL, a file
// size limit), named apart from one that could not start: "QueldaSim was
// ended by SIGKILL while it ran on <input>."
std::string EndedBySignalText(const std::string& program, const std::string& input, int signal);

// A program a run started and goes on beside (RunContext::Start). One still
// running when its object goes is killed and collected.
class StartedProgram {
 public:
  virtual ~StartedProgram() = default;
  // How it ended, once it has; nullopt while it runs. Never blocks.
  virtual std::optional<ProcessResult> End() = 0;
  // Asks it to end: SIGTERM, or SIGKILL with `force`.
  virtual void Stop(bool force) = 0;
  // A descriptor that becomes readable when it ends, or -1: the caller then
  // looks at it again in short slices.
  virtual int EndDescriptor() const { return -1; }
};

class RunContext {
 public:
  explicit RunContext(Project& project) : project_(project) {}
  virtual ~RunContext() = default;

  // The open project: projectFolder, currentInputFile, installDir and the
  // run summaries. A run never reads the deck into it.
  Project& project() { return project_; }

  // ---- progress
  // Shows the progress window with the range 0..maximum, at 0.
  virtual void ShowProgress(int maximum) { (void)maximum; }
  virtual void SetProgress(double value) { (void)value; }
  // Unloads the progress window.
  virtual void HideProgress() {}

  // ---- messages and questions
  virtual void Message(RunIcon icon, const std::string& title, const std::string& text) = 0;
  virtual RunAnswer Ask(RunIcon icon, const std::string& title, const std::string& text,
                        RunButtons buttons) = 0;
  // The "Build File" dialog: a deck chosen in `folder`; empty when cancelled.
  virtual std::string ChooseDeck(const std::string& folder) {
    (void)folder;
    return {};
  }

  // The "Check File" dialog: a deck chosen in `folder` to check; empty
  // when cancelled. By default the deck dialog.
  virtual std::string ChooseDeckToCheck(const std::string& folder) { return ChooseDeck(folder); }

  // ---- the open project's screens
  // True when the deck written from the screens differs from the saved deck;
  // without a current deck, when there is new input to save (New File, or
  // edits since the project was opened).
  virtual bool HasUnsavedChanges() { return false; }
  // Runs the home screen's Save As; the run goes on whatever it answers.
  virtual SaveOutcome SaveFirst() { return SaveOutcome::Cancelled; }
  // Shows the home screen (normal state, in front).
  virtual void ShowHome() {}
  // Hides the visible input screens (between the decks of Simulate All).
  virtual void HideInputScreens() {}
  // Convert All is at `deck`: the home screen's caption names it.
  virtual void ShowConverting(const std::string& deck) { (void)deck; }

  // ---- programs
  // The folder of the programs (QueldaSim, MarloSim, ...).
  virtual std::filesystem::path InstallDir() const;
  // Called while a program runs; false cancels it.
  virtual bool Poll() { return true; }
  // Runs one program of the installation folder through RunProgram with
  // Poll. Tests may replace it.
  virtual ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir);
  // Starts one program of the installation folder and returns at once; a
  // program that cannot be started ends (NotStarted) at once. Tests may
  // replace it.
  virtual std::unique_ptr<StartedProgram> Start(const std::string& program, const std::vector<std::string>& args,
                                                const std::string& workingDir);
  // How many programs a phase may run side by side (QUELDA_JOBS, else the
  // cores this process may use).
  virtual int Jobs() const;

  // ---- spillway jobs without a result
  // Spillway job `job` is not run: the deck's dam run report `listing`
  // holds no routed outflow for it (or cannot be read). By
  // default the message the interactive program shows (kHydrographError of
  // runs/spillway_phase.h, exclamation icon).
  virtual void RoutedOutflowMissing(const std::string& job, const std::string& listing);
  // True: a run one of whose spillway jobs produced no summary fails once it
  // has written all it can, and is not entered in the run index. The
  // interactive program enters such a run, as a run of a spillway the flood
  // never reaches (false).
  virtual bool JobWithoutSummaryFailsRun() const { return false; }
  // The spillway jobs of the run under way that produced no summary (the
  // spillway phase enters them at their turn; a run starts with none).
  std::vector<std::string>& jobsWithoutSummary() { return jobsWithoutSummary_; }

  // ---- summary windows
  // The run entered as `row` of the run summaries and saved in the run
  // index: the summary windows, when open, show it.
  virtual void RunEntered(int row) { (void)row; }
  // A run deleted the outputs of its earlier run, whose entries have left
  // the run summaries and the run index: the summary windows, when open,
  // show the runs that are left.
  virtual void RunsRemoved() {}
  // "&Run Simulation" went through: show the summary table.
  virtual void ShowSummaryTable() {}

 private:
  Project& project_;
  std::vector<std::string> jobsWithoutSummary_;
};

}  // namespace quelda
