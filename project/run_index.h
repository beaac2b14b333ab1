// The run index of a project directory, "SUMMARY.IDE": which summary fields
// the user chose to show, and the names of all runs of the project.
//
// File layout (one item a line, lines ended by CR LF):
//   count of selected dam-run fields (list 0), then that many field numbers;
//   count of selected spillway fields (list 1), then that many field numbers;
//   one run name a line, in double quotes, in the order of summaryRunNames.
//
// Loading also reads every listed run's summary files into summaryRows:
// the run's own spillway summary "<folder>/<name>.DIS" (an alternative:
// "<folder>/<job>/<letter>.DIS") and the dam summary "<folder>.DIS", each
// into its own list of lines (at most kSummaryLinesLimit lines each).
// Read back, every line must be ended and both field lists complete, the
// run names each in double quotes; a damaged index is refused whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"

namespace quelda {

class Project;

inline constexpr const char* kSummaryIndexFileName = "SUMMARY.IDE";
inline constexpr const char* kUnableToLoadSummary = "Unable to load Summary File";
inline constexpr const char* kUnableToLoadSummaryTitle = "Error Message";

// The field of a run row where a spillway run's own summary values begin
// (in the single numbering of fields that AddSummaryRow is given).
inline constexpr int kSpillwaySummaryFirstField = 25;
// The lines kept of one summary file: one per possible field number 0-49.
inline constexpr int kSummaryLinesLimit = 50;

struct SummaryIndexLoadResult {
  // False when the load failed: the caller shows kUnableToLoadSummary
  // (exclamation icon, title kUnableToLoadSummaryTitle). The runs read before
  // the failure stay loaded and summaryRunCount counts exactly them.
  bool ok = true;
  // What went wrong, when !ok; the index and the line it was refused at
  // (0: no line) where the file was read (SummaryIndexFailureText).
  std::string error;
  std::string file;
  int line = 0;
  // Notes to show the user: run names that were left out because they are
  // not plain run names (they would name files outside the project).
  std::vector<std::string> messages;
};

// Reads projectFolder/SUMMARY.IDE and every listed run's summary files into
// the run-summary members of the project, and summaryOrder from the per-user
// settings store (section "SummaryFields", default "2"). A project folder
// without an index has never run: it loads with no runs and the fields a
// new project shows.
// An index that is not whole (cut short, a line missing, bytes that are no
// text: see the layout above) is refused, naming its line, and none of it is
// taken.
SummaryIndexLoadResult LoadSummaryIndex(Project& project);

// Why a load failed, for the user: "<index> line <n>: <reason>" (bytes that
// are no text shown as \xNN).
std::string SummaryIndexFailureText(const SummaryIndexLoadResult& result);

// Writes the index to `path` (callers pass SummaryIndexPath) through a
// temporary file renamed over it only when complete, then stores
// summaryOrder in the per-user settings. Returns false, with the reason in
// *message, when the file could not be written; the old index then stays.
bool SaveSummaryIndex(Project& project, const std::string& path, std::string* message = nullptr);

// The run summaries of a project (its run list and chosen fields) as they
// stand, to be put back when what changed them does not go through.
class RunSummariesKept {
 public:
  explicit RunSummariesKept(const Project& project);
  void PutBack(Project& project) const;

 private:
  std::vector<std::string> names_;
  std::vector<RunSummaryLines> rows_;
  std::int16_t count_;
  Bounded2<std::int16_t, 0, 1, 0, 49> selected_;
  Bounded2<std::int16_t, 0, 1, 0, 49> chosen_;
  Bounded<std::int16_t, 0, 1> selectedCount_;
};

// The run index is read, changed and written under a lock on the project
// (an exclusive lock on the project folder itself, so that no file is left
// in it), so that runs side by side in one project, in one program or in
// several, never lose each other's entries.
class SummaryIndexLock {
 public:
  // Waits until the lock is held. A folder that cannot be opened gives no
  // lock: the index cannot be written there either, and its write says so.
  explicit SummaryIndexLock(const std::string& projectFolder);
  ~SummaryIndexLock();
  SummaryIndexLock(const SummaryIndexLock&) = delete;
  SummaryIndexLock& operator=(const SummaryIndexLock&) = delete;

 private:
  int fd_ = -1;
};

// One change of the run index under the lock: the index as it stands on
// disk now (another run may have changed it since it was loaded) is loaded
// into the project's run summaries (without an index, they stay and the
// fields a new project shows are chosen), `change` changes them,
// and the index is written when `change` returns true. Returns false, with
// the reason in *message, when the index on disk is damaged (refused at a
// line: nothing is changed then, the run summaries included) or could not
// be written; it then stays as it was.
bool UpdateSummaryIndex(Project& project, const std::function<bool(Project&)>& change,
                        std::string* message = nullptr);

// The text of a run index: for list 0 and list 1 the count of `fields[list]`
// and its numbers, then every run name in double quotes (a name holding a
// quote or a line break is left out: it would corrupt the items after it).
std::string SummaryIndexText(const std::vector<int> (&fields)[2], const std::vector<std::string>& runNames);

// The summary lines of the run `runName` as they stand on disk now; a file
// that does not exist leaves its list empty. Used by the index loader and
// after each run, so that both fill a row the same way.
RunSummaryLines ReadRunSummaryLines(const std::string& projectFolder, const std::string& runName);

// projectFolder + "/SUMMARY.IDE".
std::string SummaryIndexPath(const Project& project);

// The summary fields a new project shows, from the catalogues' field counts:
// list 0 every dam-run field; list 1 every spillway field but the three
// numbered spillwayFieldCount - 5 to spillwayFieldCount - 3. At most 50 a list.
void DefaultSummaryFields(int damFieldCount, int spillwayFieldCount, std::vector<int> (&fields)[2]);
// Makes them the project's chosen fields (a run in a folder without a run
// index writes its index with them, as New Project does).
void SelectDefaultSummaryFields(Project& project);

// ---- parts, for the callers and the tests

// The whole lines of a summary file (its name found whatever the case of
// its letters), as the load enters them into a run row: one value a line,
// never split at commas. nullopt when the file does not exist.
std::optional<std::vector<std::string>> ReadSummaryFileLines(const std::string& path);

// Items of a run index or summary-field file: an item ends at a comma or a
// line end (CR LF, LF or CR), leading blanks are skipped, an item in double
// quotes loses its quotes and may hold commas; an unquoted item loses its
// trailing blanks. Nothing is read past the end: a text ending with a line
// end has no empty last item.
std::vector<std::string> ReadIndexItems(std::string_view text);

// True when `name` is a run name that may be used to build paths inside the
// project: a base name (no separator, not "." and holding no ".."), or a
// spillway run base + <digit> + "_" + <number>, optionally followed by one
// "\" (or "/") and a single letter (an alternative of that job).
bool IsValidRunName(std::string_view name);

// The paths of a run's summary files, "/" separated, under projectFolder.
struct RunSummaryPaths {
  std::string folder;    // projectFolder/<base> (a dam run: its own name)
  std::string own;       // folder/<name>.DIS (an alternative: folder/<job>/<letter>.DIS)
  std::string dam;       // folder + ".DIS"
};
RunSummaryPaths SummaryPathsOf(const std::string& projectFolder, const std::string& runName);

// The per-user setting of the summary table's layout.
std::string LoadSummaryOrderSetting();
void StoreSummaryOrderSetting(const std::string& order);

}  // namespace quelda
