/*
 * Runs the checkers on a deck and its spillway jobs, counts what they found and decides what the
 * user sees next. CheckFile settles unsaved edits and the choice of deck, then calls
 * RunIntegrityChecks, which leaves findings files beside the deck; CountCheckMessages reads them
 * back. Those files are the only link between the two steps, so their names must agree in both.
 * Windows are reached only through the RunContext and the CheckWindows callbacks, which may be
 * empty.
 */
#include "runs/integrity_check.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "engines/common/run_outputs.h"
#include "engines/common/whole_file.h"
#include "project/project.h"
#include "runs/error_findings.h"

namespace quelda {

namespace fs = std::filesystem;

std::string check_messages::NoFindings(const std::string& checkedFile) {
  return "The integrity checker wrote no findings for " + checkedFile + ".";
}

namespace {

// A folder of that name, or an error while asking, counts as no file; nothing is thrown.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

void Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

bool Copy(const std::string& from, const std::string& to) {
  return engine::CopyFileWhole(from, to).empty();
}

// The progress window for the length of the checks.
class Progress {
 public:
  // Tied to the scope, so that each early return of RunIntegrityChecks also hides the progress
  // window.
  Progress(RunContext& c, int steps) : c_(c) { c_.ShowProgress(steps); }
  ~Progress() { c_.HideProgress(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 private:
  RunContext& c_;
};

// Runs one checker on `input`; Done when it ran to its end.
CheckEnd RunChecker(RunContext& c, const char* program, const std::string& input, const std::string& folder) {
  const ProcessResult r = c.Run(program, {input}, folder);
  switch (r.end) {
    case ProcessResult::End::Exited:
      // The exit code is not judged here. Whether the checker did its work shows in the findings
      // file, which the caller looks for.
      return CheckEnd::Done;
    case ProcessResult::End::Cancelled:
      // No message: the run was ended on request.
      return CheckEnd::Cancelled;
    case ProcessResult::End::Signalled:
      c.Message(RunIcon::Critical, "Error", EndedBySignalText(program, input, r.code));
      return CheckEnd::Failed;
    case ProcessResult::End::NotStarted:
      break;
  }
  c.Message(RunIcon::Critical, "Error", std::string("Unable to run ") + program + " on " + input + ".");
  return CheckEnd::Failed;
}

}  // namespace

// Returns Done only when the deck and every job found have been checked and their findings copied.
// The first failure or cancel ends the whole check, and jobs after it are not run.
CheckEnd RunIntegrityChecks(RunContext& c, const std::string& deckPath) {
  if (deckPath.size() <= 3) return CheckEnd::Failed;
  // Cuts a three-letter extension and keeps the dot: "dam.QLC" gives "dam.", so the endings are
  // added without one ("dam.ERR").
  const std::string stem = deckPath.substr(0, deckPath.size() - 3);
  // Findings of an earlier check must not pass for this one's.
  for (const std::string_view ending : engine::kCheckFindings) Remove(stem + std::string(ending));

  // Only job files that exist are checked, and gaps are allowed: with dam.AS1 and dam.AS3 the list
  // is "1", "3" and the progress window gets 3 steps, one of them for the deck.
  std::vector<std::string> jobs;
  for (int n = 1; n <= 3; ++n)
    if (Exists(stem + "AS" + std::to_string(n))) jobs.push_back(std::to_string(n));

  std::string folder = c.project().projectFolder;
  if (folder.empty()) folder = fs::path(deckPath).parent_path().string();

  Progress progress(c, static_cast<int>(jobs.size()) + 1);
  if (CheckEnd e = RunChecker(c, check_messages::kDeckChecker, deckPath, folder); e != CheckEnd::Done) return e;
  c.SetProgress(1);
  if (!Exists(stem + "ERR")) {
    c.Message(RunIcon::Exclamation, check_messages::kTitle, check_messages::NoFindings(deckPath));
    return CheckEnd::Failed;
  }
  if (!Copy(stem + "ERR", stem + "ERR0")) return CheckEnd::Failed;

  int done = 1;
  for (const std::string& n : jobs) {
    const std::string job = stem + "AS" + n;
    if (CheckEnd e = RunChecker(c, check_messages::kJobChecker, job, folder); e != CheckEnd::Done) return e;
    c.SetProgress(++done);
    // Every job's findings arrive under the same name, ER1. They are moved to ERR<n> before the
    // next job starts; an ER1 left behind would pass this test for a later job that wrote nothing.
    if (!Exists(stem + "ER1")) {
      c.Message(RunIcon::Exclamation, check_messages::kTitle, check_messages::NoFindings(job));
      return CheckEnd::Failed;
    }
    if (!Copy(stem + "ER1", stem + "ERR" + n)) return CheckEnd::Failed;
    Remove(stem + "ER1");
  }
  return CheckEnd::Done;
}

// The result is the number of errors when there are some, otherwise the warnings as a negative
// number, and 0 for neither. With 2 errors and 5 warnings result is 2; with only the 5 warnings it
// is -5. The field warnings is 5 in both cases.
CheckCount CountCheckMessages(const std::string& deckFindingsPath) {
  CheckCount count;
  int errors = 0, warnings = 0;
  // Builds a fresh count, so that no partial totals go out with a failure.
  auto fail = [&](const std::string& file) {
    CheckCount failed;
    failed.counted = false;
    failed.failedFile = file;
    return failed;
  };
  const auto deck = ReadFindingsLines(deckFindingsPath);
  // The deck's findings must hold at least one line, whereas an empty job file below simply adds
  // nothing. The first line of either kind is not counted.
  if (!deck || deck->empty()) return fail(deckFindingsPath);
  for (std::size_t i = 1; i < deck->size(); ++i) {
    const std::string& line = (*deck)[i];
    if (line.empty()) continue;
    if (line.front() == 'F') ++errors;
    if (line.front() == 'W') ++warnings;
  }
  for (int k = 1; k <= 3; ++k) {
    const std::string path = deckFindingsPath + std::to_string(k);
    if (!Exists(path)) continue;
    const auto lines = ReadFindingsLines(path);
    if (!lines) return fail(path);
    for (std::size_t i = 1; i < lines->size(); ++i) {
      // In job findings the flag may stand anywhere in the first five columns but must be alone
      // there: "  F  " counts, "FATAL" does not. The deck's lines are judged by their first
      // character only.
      const std::string flag = TrimBlanks(std::string_view((*lines)[i]).substr(0, 5));
      if (flag == "F") ++errors;
      if (flag == "W") ++warnings;
    }
  }
  count.warnings = static_cast<std::int16_t>(warnings);
  count.result = static_cast<std::int16_t>(errors > 0 ? errors : -warnings);
  return count;
}

CheckEnd CheckFile(RunContext& c, const CheckWindows& windows) {
  Project& p = c.project();
  if (c.HasUnsavedChanges()) {
    switch (c.Ask(RunIcon::Exclamation, "Warning", check_messages::kSaveFirst, RunButtons::YesNoCancel)) {
      case RunAnswer::Yes:
        // A save cancelled or failed: the check of the deck as it was would
        // pass for a check of the edits.
        if (c.SaveFirst() != SaveOutcome::Saved) return CheckEnd::Cancelled;
        break;
      // The check goes on with the deck as it is on disk, without the edits.
      case RunAnswer::No:
        break;
      case RunAnswer::Cancel:
        return CheckEnd::Cancelled;
    }
  }
  // Read after the save, so that a deck saved under a new name is checked.
  std::string deck = p.currentInputFile;
  if (deck.empty()) {
    if (c.Ask(RunIcon::Question, "Build", check_messages::kChooseFile, RunButtons::YesNoCancel) != RunAnswer::Yes)
      return CheckEnd::Cancelled;
    deck = c.ChooseDeckToCheck(p.projectFolder);
    if (deck.empty()) return CheckEnd::Cancelled;
  }

  if (CheckEnd e = RunIntegrityChecks(c, deck); e != CheckEnd::Done) return e;

  // The subtraction cannot wrap: RunIntegrityChecks returns Done only for paths longer than three
  // characters.
  const std::string findings = deck.substr(0, deck.size() - 3) + "ERR";
  const CheckCount count = CountCheckMessages(findings);
  if (!count.counted) {
    // Which checked file the unreadable findings belong to.
    const std::string& f = count.failedFile;
    // The last character of a job's findings file is the job number: dam.ERR2 leads back to
    // dam.AS2.
    const std::string checked = f == findings ? deck : deck.substr(0, deck.size() - 3) + "AS" + f.substr(f.size() - 1);
    if (windows.unloadErrorTable) windows.unloadErrorTable();
    c.Message(RunIcon::Exclamation, check_messages::kTitle, check_messages::NoFindings(checked));
    return CheckEnd::Failed;
  }
  auto show = [&] {
    if (windows.showErrorTable) windows.showErrorTable(deck);
  };
  // Errors are tested first, so the table opens without a question even when there are warnings
  // too.
  if (count.result > 0) {
    show();
  } else if (count.warnings > 0) {
    if (c.Ask(RunIcon::Question, check_messages::kTitle, check_messages::kViewWarnings, RunButtons::YesNo) ==
        RunAnswer::Yes) {
      show();
    } else {
      if (windows.unloadErrorTable) windows.unloadErrorTable();
      c.ShowHome();
    }
  } else {
    if (windows.unloadErrorTable) windows.unloadErrorTable();
    c.Message(RunIcon::Exclamation, check_messages::kTitle, check_messages::kNothingFound);
    c.ShowHome();
  }
  // Done means that the check was completed, whatever it found and whether or not the user chose
  // to view the warnings.
  return CheckEnd::Done;
}

}  // namespace quelda
