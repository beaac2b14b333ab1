#include "runs/run_driver.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "project/project.h"
#include "project/run_index.h"
#include "runs/dam_run.h"
#include "runs/housekeeping.h"
#include "runs/run_context.h"
#include "runs/spillway_phase.h"

namespace quelda {

namespace fs = std::filesystem;
using namespace run_messages;

namespace {

bool EndsWithQlc(const std::string& name) {
  return name.size() > 4 && ToUpperAscii(name.substr(name.size() - 4)) == ".QLC";
}

// Empties the run folder (its files; subfolders stay) or creates it.
bool PrepareRunFolder(const std::string& folder, std::string* why) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileEc;
      if (it->is_directory(fileEc)) continue;
      if (!fs::remove(it->path(), fileEc) && fileEc) {
        *why = "Unable to delete " + it->path().string() + ": " + fileEc.message();
        return false;
      }
    }
    if (ec) *why = "Unable to list the run folder " + folder + ": " + ec.message();
    return !ec;
  }
  if (!fs::create_directory(folder, ec)) {
    *why = "Unable to create the run folder " + folder + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  return true;
}

// The reason the deck cannot be read whole, or empty: a run reads its deck
// before it touches anything of an earlier run.
std::string UnreadableDeck(const std::string& deck) {
  errno = 0;
  std::FILE* f = std::fopen(OpenablePath(deck).c_str(), "rb");
  if (!f) return std::strerror(errno ? errno : EIO);
  char buffer[8192];
  while (std::fread(buffer, 1, sizeof buffer, f) == sizeof buffer) {
  }
  const int code = std::ferror(f) ? (errno ? errno : EIO) : 0;
  std::fclose(f);
  return code ? std::strerror(code) : std::string();
}

// One run of a deck at a time, in this program or another: a run holds an
// exclusive lock on its run folder (made when missing) from before it
// touches anything of an earlier run until it ends; a run of the same deck
// is refused meanwhile. The folder is the lock, so that no file is left for
// it, and a deck replaced by a save while it runs is still the same run.
class DeckRunLock {
 public:
  explicit DeckRunLock(const std::string& runFolder) {
    std::error_code ec;
    if (!fs::is_directory(runFolder, ec) && !fs::create_directory(runFolder, ec)) {
      why_ = "Unable to create the run folder " + runFolder + (ec ? ": " + ec.message() : std::string());
      return;
    }
    fd_ = ::open(runFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      why_ = "Unable to open the run folder " + runFolder + ": " + std::strerror(errno);
      return;
    }
    int locked;
    do {
      locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      busy_ = errno == EWOULDBLOCK;
      why_ = busy_ ? std::string() : "Unable to lock the run folder " + runFolder + ": " + std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~DeckRunLock() {
    // Closing the folder lets the lock go.
    if (fd_ >= 0) ::close(fd_);
  }
  DeckRunLock(const DeckRunLock&) = delete;
  DeckRunLock& operator=(const DeckRunLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another run of the deck holds it.
  bool busy() const { return busy_; }
  // Why it could not be taken (not busy).
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  std::string why_;
};

// Ends a run: the progress window goes, a cancel says so.
RunEnd Finish(RunContext& c, bool displayProgress, RunEnd end) {
  if (displayProgress) c.HideProgress();
  if (end == RunEnd::Cancelled) c.Message(RunIcon::Information, kBuildTitle, kCancelled);
  return end;
}

RunEnd Fail(RunContext& c, bool displayProgress, const std::string& title, const std::string& text) {
  if (displayProgress) c.HideProgress();
  c.Message(RunIcon::Critical, title, text);
  return RunEnd::Failed;
}

}  // namespace

std::optional<RunNames> NamesOfDeck(const std::string& projectFolder, const std::string& deck,
                                    DeckProblem* problem) {
  auto refuse = [&](const std::string& title, const std::string& text) -> std::optional<RunNames> {
    if (problem) *problem = {title, text};
    return std::nullopt;
  };
  const fs::path path = fs::path(deck).lexically_normal();
  const std::string fileName = path.filename().string();
  // The name is checked on the file name alone: a dot in a folder name
  // would otherwise make a stem that names an unrelated folder.
  if (fileName.find('.') == std::string::npos || !EndsWithQlc(fileName) || fileName.size() <= 4)
    return refuse("Error", kIllegalFileName);
  const fs::path folder = fs::path(projectFolder).lexically_normal();
  auto strip = [](fs::path p) {
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  };
  if (projectFolder.empty() || strip(path.parent_path()) != strip(folder))
    return refuse(kBuildTitle, "The deck " + deck + " is not in the project folder " + projectFolder + ".");
  RunNames n;
  n.deck = path.string();
  n.fileName = fileName;
  n.stem = n.deck.substr(0, n.deck.size() - 4);
  n.runName = fileName.substr(0, fileName.size() - 4);
  n.baseName = fileName.substr(0, fileName.find('.'));
  // The summary table reads a name holding "_" as a spillway instance and
  // lists only the names without one as dam runs: such a run would be
  // entered but never shown. Save As refuses these names; a deck made
  // elsewhere is refused here, before anything is deleted or run.
  if (n.runName.find('_') != std::string::npos) return refuse(kBuildTitle, UnderscoreInDeckName(fileName));
  // The run index finds a run's summary by its name: a name it cannot hold,
  // or would look for elsewhere, cannot be a deck's.
  if (!IsValidRunName(n.runName) ||
      fs::path(SummaryPathsOf(projectFolder, n.runName).dam).lexically_normal() !=
          fs::path(n.SummaryFile()).lexically_normal())
    return refuse(kBuildTitle, "The deck name " + fileName + " cannot be run: the run index cannot hold that name.");
  return n;
}

std::optional<RunNames> DeckToRun(const std::string& projectFolder, const std::string& deck,
                                  DeckProblem* problem) {
  auto names = NamesOfDeck(projectFolder, deck, problem);
  std::error_code ec;
  const fs::file_status status = names ? fs::status(names->deck, ec) : fs::file_status();
  if (names && !fs::is_regular_file(status)) {
    // What the system says of a path it cannot follow (a loop of links),
    // or of one that is no file, is its reason.
    std::string text = "The deck " + names->deck + " does not exist.";
    if (fs::is_directory(status))
      text = FolderAsDeckText(names->deck);
    else if (ec && ec != std::errc::no_such_file_or_directory)
      text = UnreadableDeckText(names->deck, ec.message());
    else if (status.type() != fs::file_type::not_found)
      text = UnreadableDeckText(names->deck, "it is not a file");
    if (problem) *problem = {"Error", text};
    return std::nullopt;
  }
  return names;
}

std::optional<DeckProblem> RunFolderProblem(const RunNames& names) {
  std::error_code ec;
  if (!fs::is_symlink(names.RunFolder(), ec)) return std::nullopt;
  const fs::path target = fs::read_symlink(names.RunFolder(), ec);
  return DeckProblem{"Error", RunFolderLinkText(names.RunFolder(), target.string())};
}

std::vector<fs::path> DecksInFolder(const std::string& folder) {
  std::vector<fs::path> decks;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (EndsWithQlc(it->path().filename().string()) && it->is_regular_file(fileEc)) decks.push_back(it->path());
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

RunSteps StandardRunSteps() { return {RunSpillwayPhase}; }

namespace {

// The entries of the deck's earlier run leave the run summaries and the run
// index (under its lock), and the summary windows are told. False, with the
// reason, when the index could not be changed.
bool LeaveRunIndex(RunContext& c, const std::string& runName, std::string* why) {
  Project& p = c.project();
  int dropped = 0;
  const auto drop = [&](Project& q) {
    dropped = DropRunEntries(q, runName);
    return dropped > 0;
  };
  if (FindFileNoCase(SummaryIndexPath(p))) {
    if (!UpdateSummaryIndex(p, drop, why)) return false;
  } else {
    drop(p);
  }
  if (dropped > 0) c.RunsRemoved();
  return true;
}

// The run enters the run summaries and the run index (under its lock, to
// the index as it stands now): its alternatives entered during the
// spillway phase, then the deck's own entry. Returns the deck's row, or -1
// with the reason.
int EnterRunIndex(Project& p, const RunNames& names, std::string* why) {
  const std::vector<std::string> alternatives = EntriesOfRun(p, names.runName);
  int row = -1;
  const bool saved = UpdateSummaryIndex(
      p,
      [&](Project& q) {
        DropRunEntries(q, names.runName);
        for (const std::string& name : alternatives)
          AddSummaryRow(q, kSpillwaySummaryFirstField, SummaryPathsOf(q.projectFolder, name).own, name);
        row = AddSummaryRow(q, kDamSummaryFirstField, names.SummaryFile(), names.runName);
        return true;
      },
      why);
  return saved ? row : -1;
}

// `leftIndex` receives the run name once the earlier run's entries have left
// the run index.
RunEnd BuildDeck(RunContext& c, bool displayProgress, const RunSteps& steps, std::string* leftIndex) {
  Project& p = c.project();
  c.jobsWithoutSummary().clear();
  // 1. The deck.
  std::string deck = TrimBlanks(p.currentInputFile);
  if (deck.empty()) {
    if (c.Ask(RunIcon::Question, kBuildTitle, kChooseFile, RunButtons::YesNoCancel) != RunAnswer::Yes)
      return RunEnd::Failed;
    deck = c.ChooseDeck(p.projectFolder);
    if (TrimBlanks(deck).empty()) return RunEnd::Failed;
    p.currentInputFile = deck;
  }
  // 2. Progress.
  if (displayProgress) c.ShowProgress(8);

  // 3-4. Names, checked before anything is deleted.
  DeckProblem problem;
  const auto names = DeckToRun(p.projectFolder, deck, &problem);
  if (!names) return Fail(c, displayProgress, problem.title, problem.text);
  if (const auto linked = RunFolderProblem(*names)) return Fail(c, displayProgress, linked->title, linked->text);

  // The deck is read before anything of its earlier run is touched.
  if (const std::string why = UnreadableDeck(names->deck); !why.empty())
    return Fail(c, displayProgress, "Error", UnreadableDeckText(names->deck, why));
  // Until this run ends, no other run of the deck starts.
  const DeckRunLock lock(names->RunFolder());
  if (lock.busy()) return Fail(c, displayProgress, kBuildTitle, DeckBeingRunText(names->fileName));
  if (!lock.held()) return Fail(c, displayProgress, "Error", lock.why());

  DeckRun run;
  run.names = *names;
  // 5. Old outputs, spillway jobs. The earlier run's entries leave the run
  // index first: until this run completes, no entry names outputs that are
  // gone or are this run's partial ones.
  std::string why;
  if (!LeaveRunIndex(c, names->runName, &why)) return Fail(c, displayProgress, "Error", why);
  *leftIndex = names->runName;
  DeleteRunOutputs(p.projectFolder, names->runName);
  // The run folder is emptied now, before the dam run, whose refinement
  // passes are written there as the run's own files.
  if (!PrepareRunFolder(names->RunFolder(), &why)) return Fail(c, displayProgress, "Error", why);
  run.split = SplitSpillwayJobs(names->deck);
  if (!run.split.complete)
    return Fail(c, displayProgress, "Error",
                "Unable to split the spillway jobs of " + names->deck + ": " + run.split.why + ".");
  if (displayProgress) c.SetProgress(1);

  // 6. The dam engine.
  switch (RunDamSimulation(c, names->deck, displayProgress)) {
    case DamRunEnd::Ran:
      break;
    case DamRunEnd::Stopped:
      return Finish(c, displayProgress, RunEnd::Failed);
    case DamRunEnd::Cancelled:
      return Finish(c, displayProgress, RunEnd::Cancelled);
  }
  if (displayProgress) c.SetProgress(3);

  // 7. The dam run summary.
  run.damSummary = BuildDamSummary(names->deck);
  if (!run.damSummary.written)
    return Fail(c, displayProgress, "Error",
                "Unable to write the run summary " + names->SummaryFile() +
                    (run.damSummary.notWritten.empty() ? std::string() : ": " + run.damSummary.notWritten) + ".");
  // The scan itself stays quiet; the run says where the report stopped
  // being readable, and enters no run whose peaks are missing.
  if (!run.damSummary.scanStoppedAt.empty())
    c.Message(RunIcon::Exclamation, "Warning", IncompleteSummaryText(names->stem + ".OUT", run.damSummary.scanStoppedAt));
  if (!HasPeakValues(run.damSummary))
    return Fail(c, displayProgress, "Error", NoPeakValuesText(names->SummaryFile()));
  if (displayProgress) c.SetProgress(4);

  // 11. The spillway phase.
  if (steps.spillwayPhase) {
    const RunEnd end = steps.spillwayPhase(c, run, displayProgress);
    if (end != RunEnd::Done) return Finish(c, displayProgress, end);
  }
  // Where a job without a result fails the run, it fails now that the run
  // has written all it can.
  if (c.JobWithoutSummaryFailsRun() && !c.jobsWithoutSummary().empty())
    return Fail(c, displayProgress, "Error", JobsWithoutSummaryText(c.jobsWithoutSummary()));

  // 12-13. Done: the run summaries and the run index.
  if (displayProgress) {
    c.SetProgress(8);
    c.HideProgress();
  }
  const int row = EnterRunIndex(p, *names, &why);
  if (row < 0) {
    c.Message(RunIcon::Critical, "Error", why);
    return RunEnd::Failed;
  }
  // 14. The summary windows.
  c.RunEntered(row);
  return RunEnd::Done;
}

}  // namespace

std::string run_messages::IncompleteSummaryText(const std::string& listing, const std::string& stoppedAt) {
  return "The dam run report " + listing + " could not be read past " + stoppedAt +
         ": the run summary holds N/A for what follows.";
}

std::string run_messages::UnderscoreInDeckName(const std::string& fileName) {
  return "The deck " + fileName +
         " cannot be run: its name holds \"_\", and the summary table never lists the run of such a deck "
         "(\"_\" marks the runs of auxiliary spillways). Rename the deck without \"_\" (open it and save it "
         "under the new name with File > Save As) and run it again.";
}

std::string run_messages::RunFolderLinkText(const std::string& folder, const std::string& target) {
  return "The run folder " + folder + " is a symbolic link to " + target +
         ": a run empties its run folder and writes into it, and follows no link there. Nothing was changed; "
         "put a folder in the link's place to run the deck.";
}

std::string run_messages::UnreadableDeckText(const std::string& deck, const std::string& why) {
  return "Unable to read the deck " + deck + ": " + why + ".";
}

std::string run_messages::FolderAsDeckText(const std::string& path) {
  return path + " is a folder, not a deck.";
}

std::string run_messages::DeckBeingRunText(const std::string& fileName) {
  return "The deck " + fileName + " is already being run: run it again once that run has ended.";
}

std::string run_messages::NoPeakValuesText(const std::string& summaryFile) {
  return "The run summary " + summaryFile + " holds no peak values: the run is not entered in the run index.";
}

RunEnd BuildMyFiles(RunContext& c, bool displayProgress, const RunSteps& steps) {
  // No failure inside a run may end the program: whatever escapes a step
  // ends this run with its reason, and the run summaries are as before.
  Project& p = c.project();
  const RunSummariesKept kept(p);
  std::string why;
  std::string leftIndex;
  try {
    return BuildDeck(c, displayProgress, steps, &leftIndex);
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "an unknown failure";
  }
  kept.PutBack(p);
  // Entries that have left the run index stay out.
  if (!leftIndex.empty()) DropRunEntries(p, leftIndex);
  return Fail(c, displayProgress, "Error", RunStoppedText(p.currentInputFile, why));
}

std::string run_messages::JobsWithoutSummaryText(const std::vector<std::string>& jobs) {
  constexpr std::size_t kNamed = 3;
  std::string named;
  for (std::size_t k = 0; k < std::min(jobs.size(), kNamed); ++k) named += (k ? ", " : "") + jobs[k];
  if (jobs.size() > kNamed) named += ", ...";
  const std::string which = jobs.size() == 1 ? "the spillway job " + named
                                              : std::to_string(jobs.size()) + " spillway jobs (" + named + ")";
  return "No summary from " + which + ": the run is not entered in the run index.";
}

std::string run_messages::RunStoppedText(const std::string& deck, const std::string& why) {
  return "The run of " + deck + " stopped: " + why + ".";
}

namespace {

// The offer to save the screens first; false when the engineer cancels the
// command. Yes asks for the save: a save cancelled or failed ends the
// command too, or the run would go ahead on the deck as it was before the
// edits the engineer asked to keep, and enter that run in the index.
bool OfferToSave(RunContext& c) {
  const RunAnswer a = c.Ask(RunIcon::Question, "Quelda Input", kSaveFirst, RunButtons::YesNoCancel);
  if (a == RunAnswer::Cancel) return false;
  return a != RunAnswer::Yes || c.SaveFirst() == SaveOutcome::Saved;
}

}  // namespace

void RunSimulation(RunContext& c, const RunSteps& steps) {
  if (c.HasUnsavedChanges() && !OfferToSave(c)) return;
  if (BuildMyFiles(c, true, steps) == RunEnd::Done)
    c.ShowSummaryTable();
  else
    c.ShowHome();
}

void RunSimulationFromOtherScreen(RunContext& c, const RunSteps& steps) {
  // Asked as Run Simulation asks: only when the screens hold what the deck
  // does not.
  if (c.HasUnsavedChanges() && !OfferToSave(c)) return;
  BuildMyFiles(c, true, steps);
  c.ShowHome();
}

int SimulateAll(RunContext& c, const RunSteps& steps) {
  Project& p = c.project();
  // The decks are run as saved: the screens' changes are offered first.
  if (c.HasUnsavedChanges() && !OfferToSave(c)) return 0;
  // The list is taken whole, in name order, before the first run.
  const std::vector<fs::path> decks = DecksInFolder(p.projectFolder);
  if (decks.empty()) {
    c.Message(RunIcon::Exclamation, kBuildTitle, NoDecksToSimulate(p.projectFolder));
    c.ShowHome();
    return 0;
  }

  // The screens keep the input of the deck that was current; so does the
  // project once the decks are done.
  const std::string current = p.currentInputFile;
  int done = 0;
  c.ShowProgress(static_cast<int>(decks.size()));
  for (std::size_t k = 0; k < decks.size(); ++k) {
    p.currentInputFile = decks[k].string();
    c.ShowHome();
    const RunEnd end = BuildMyFiles(c, false, steps);
    if (end == RunEnd::Done) ++done;
    c.SetProgress(static_cast<double>(k + 1));
    c.HideInputScreens();
    if (end == RunEnd::Cancelled) break;
  }
  c.HideProgress();
  c.HideInputScreens();
  p.currentInputFile = current;
  c.ShowHome();
  return done;
}

}  // namespace quelda
