// Check File: the deck integrity checker on a deck and the spillway job
// checker on each of its spillway jobs, the findings gathered under the
// names the error table reads, counted, and one of three endings: the error
// table (errors), the question whether to view the warnings (warnings
// only), or "No Errors or Warnings Found".
//
// Files beside the deck P = B.QLC (B: the path less its last three
// characters): the deck checker writes B.ERR, copied to B.ERR0; the job
// checker writes B.ER1 for each job B.AS<n>, copied to B.ERR<n>. Every one
// of these is deleted before the checks, so that findings of an earlier
// check (or of a job the deck no longer has) are never taken for current
// ones; a checker that leaves no findings file ends the command with
// "The integrity checker wrote no findings for <checked file>.".
//
// The checkers start through the context's runner: from the installation
// folder, with the project folder as working directory, polled like a run
// (the progress window's Cancel ends the checker and the command, which
// then shows nothing more).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runs/run_context.h"

namespace quelda {

namespace check_messages {
inline constexpr const char* kTitle = "Integrity Check";
inline constexpr const char* kSaveFirst =
    "Do you want to save changes to the current file before checking integrity?";
inline constexpr const char* kChooseFile = "No file is opened or created, choose a file to check?";
inline constexpr const char* kViewWarnings = "Integrity check generated warnings. View?";
inline constexpr const char* kNothingFound = "No Errors or Warnings Found";
inline constexpr const char* kCheckFileTitle = "Check File";
inline constexpr const char* kDeckChecker = "QueldaIntCheck";
inline constexpr const char* kJobChecker = "IntCheck";
// "The integrity checker wrote no findings for <file>."
std::string NoFindings(const std::string& checkedFile);
}  // namespace check_messages

enum class CheckEnd { Done, Failed, Cancelled };

// Runs both checkers on the deck `deckPath` and gathers their findings
// files. Failed after its message (a checker that did not start: "Unable to
// run <program> on <file>."; one ended by a signal: EndedBySignalText; no
// findings file), or
// silently when a copy fails; Cancelled without a message.
CheckEnd RunIntegrityChecks(RunContext& context, const std::string& deckPath);

// The count of B.ERR (the deck checker's own file, line 1 a header, a
// finding counted by its first character "F" or "W") and of each B.ERR<n>
// that exists (counted by its first five characters, trimmed, being "F" or
// "W" alone).
struct CheckCount {
  bool counted = true;        // false: a file could not be read (or B.ERR has no line)
  std::string failedFile;     // the findings file that could not be counted
  std::int16_t result = 0;    // errors when there are any, else -warnings, else 0
  std::int16_t warnings = 0;
};
CheckCount CountCheckMessages(const std::string& deckFindingsPath);

// What Check File needs of the error table window.
struct CheckWindows {
  // The error table command on the findings of the deck `deckPath`.
  std::function<void(const std::string& deckPath)> showErrorTable;
  // Closes the error table window when it is open.
  std::function<void()> unloadErrorTable;
};

// Run > "&Check File": offers to save unsaved changes (Save As), takes the
// current deck or, without one, a deck chosen in the "Check File" dialog
// (which does not become current; the table then shows its findings), runs
// the checks, counts and ends as said above.
CheckEnd CheckFile(RunContext& context, const CheckWindows& windows);

}  // namespace quelda
