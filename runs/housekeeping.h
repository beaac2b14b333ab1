// Run summary rows and run output housekeeping, shared by the run commands
// and the summary windows.
//
// - `AddSummaryRow` enters one run's summary file into the in-memory run
//   summaries (Project::summaryRunNames / summaryRows / summaryRunCount),
//   exactly as reloading the run index would: the file's whole lines, one
//   field a line (a comma is part of the value), and the run name matched
//   exactly (letter case counts, as it does for the files).
// - `DeleteRunOutputs` clears what an earlier run of the same name left
//   before a run starts (the summary windows also call it when entries are
//   deleted): the files runs and checks write, and nothing else. It never
//   uses a wildcard, so a run name holding "*" or "?" is a name like any
//   other.
// - `DeleteFolderTree` removes a folder below the project folder with
//   everything in it.
// - `ExtensionOf`: the part of a file name after its first dot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelda {

class Project;

// The field where a dam run's summary lines begin; a spillway run's begin at
// kSpillwaySummaryFirstField (project/run_index.h).
inline constexpr int kDamSummaryFirstField = 0;

// Finds `runName` among the run summaries (exact match) or appends it, then,
// when `summaryPath` exists, puts its lines into the row: firstField 0 (and
// up to 24) into the dam lines from line firstField + 1, firstField
// kSpillwaySummaryFirstField and up into the run's own spillway lines from
// line firstField - 24 (at most kSummaryLinesLimit lines a list; lines past
// the file's last line keep their values). Returns the row.
// A missing summary file still enters the name. Throws IndexError when the
// run count would pass 32767.
int AddSummaryRow(Project& project, int firstField, const std::string& summaryPath,
                  const std::string& runName);

// Removes from the run summaries the alternatives "<jobName>\<letter>" (or
// "<jobName>/<letter>") of a spillway job whose letter is not in `kept`: a
// re-run with fewer bottom widths or crest elevations than before has
// deleted their outputs, and the index must not name them. The other runs
// keep their order. Returns how many entries went.
int DropVanishedAlternatives(Project& project, const std::string& jobName, std::string_view kept);

// The entries of the run summaries that belong to the run of a deck,
// `runName`: its own entry and those of its spillway jobs' alternatives
// ("<name><n>_<i>\<letter>"), whose outputs lie in its run folder. True for
// `entry` when it is one of them.
bool IsEntryOfRun(const std::string& projectFolder, const std::string& runName, const std::string& entry);
// Those entries, in their order.
std::vector<std::string> EntriesOfRun(const Project& project, const std::string& runName);
// Removes them (the others keep their order); returns how many went.
int DropRunEntries(Project& project, const std::string& runName);

// Deletes the outputs of run `runName` (a deck's or job's file name without
// its extension) in `projectFolder`. Where they are follows the run name as
// the run index reads it (SummaryPathsOf): "X" beside the project's decks,
// "X<n>_<i>" (a spillway job of a sample) in the run folder X/, an
// alternative "X<n>_<i>/a" in the job's own folder X/X<n>_<i>/.
//  - Files named "<name>.<extension>" there are deleted when the extension
//    is one of the files runs and checks write (engines/common/run_outputs.h:
//    the engines' reports, graph and summary files, the run summary, the
//    derived deck, the checkers' findings), and for a deck's run also the
//    sampler's files of its spillway jobs "<name><n>.LHI" ... (n = 1 to 3).
//    Nothing else named after the run goes: the deck, its spillway jobs and
//    the alternatives' jobs (.p2c), and whatever the user keeps beside them
//    (X.pdf, X.QLC.bak, X.QLC~, X.notes.txt, X.OUT.bak) stay.
//  - The name and the extension count in any letter case ("X.out",
//    "x.BRE"): the viewer and the graphs find a run's files so. A name in
//    another case is another deck's while that deck is there ("x.OUT" stays
//    beside "x.QLC").
//  - The files directly in the folder "<name>" there are deleted; its
//    subfolders stay.
// Names that could reach outside the project (separators other than an
// alternative's, "..", a drive) and blank names delete nothing. Every
// failure is ignored (a file in use stays, the rest go on).
void DeleteRunOutputs(const std::string& projectFolder, const std::string& runName);

// Removes `folder` and everything in it (read-only files included). Refuses
// (std::invalid_argument) a folder that is not strictly below
// `projectFolder`; a failure to remove throws std::filesystem::filesystem_error.
void DeleteFolderTree(const std::string& projectFolder, const std::string& folder);

// The text after the first "." of a file name; empty without a dot.
std::string ExtensionOf(std::string_view fileName);

}  // namespace quelda
