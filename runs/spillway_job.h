// One per-sample spillway job on its way to the spillway engine, in memory:
// the dam run's routed outflow through the spillway as a hydrograph block,
// the job's preparation (hydrograph refreshed from the dam listing, link
// and MODIFIED records removed), the options an older job family's header
// asks for, and the alternative jobs of a job that lists several bottom
// widths or crest elevations. Widget-free; nothing here starts a program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelda {

// The outflow through auxiliary spillway n (1-3) in the "Hydrograph
// Routing" table of a dam listing, as a complete hydrograph block:
//   "HYD       9                   C         Aux Hyd"
//   20 blanks, the step (largest interval between rows, rounded to 3
//   decimals, shortest form) left-aligned in 10 columns, the first time
//   rounded to 3 decimals;
//   the flows (columns 10n+21 to 10n+30 of the rows, as they stand), five a
//   line after 20 blanks; a row is taken when it lies at least 0.99 step
//   after the last one taken; at most 5000 flows;
//   "ENDTABLE".
// The table's rows follow its "(hrs)" header line and end at the first line
// whose columns 1-10 are blank.
struct RoutedHydrograph {
  std::vector<std::string> block;  // empty: no routing table, or unreadable
  bool unreadable = false;         // the listing cannot be read, or a time is not a number
};
RoutedHydrograph ExtractRoutedHydrograph(const std::string& listingPath, int spillway);

// The listing a job's link record names, looked for in the project folder:
// its file-name part, with ".OUT" appended when it has no extension.
std::string LinkedListingPath(const std::string& projectFolder, const std::string& linkPath);

// The job with each of its link records (IsLinkRecord) naming `report`
// from column 21, its columns 1-20 kept (RelinkedRecord). A run
// takes a job's inflow from its own deck's dam report, the one a save of the
// deck at its place names: a deck copied under another name, or from another
// project, still names the report of the deck it was copied from, whose
// flood is not this deck's.
std::vector<std::string> LinkedToReport(std::vector<std::string> job, const std::string& report);

// What the preparation found and did.
struct PreparedJob {
  std::vector<std::string> lines;  // the job for the engine
  // The hydrograph was to be refreshed (HYD record, link record naming
  // spillway n > 0) and the listing gave no block: the job
  // must not run.
  bool routedMissing = false;
  bool routedUnreadable = false;
  // The listing the routed outflow was looked for in, when it was.
  std::string listingPath;
  // A link record's spillway number is not a number, or names a spillway
  // the dam run reports no outflow of where the job takes its inflow from
  // it (nothing prepared).
  std::optional<std::string> error;
};
// Prepares a job (FindLinkedHydrograph, JobWithRoutedInflow): when it has a
// HYD record and its last link record names a spillway above 0, the block
// from its last HYD record through the next ENDTABLE is replaced by the
// routed outflow of the listing the link record names, MODIFIED record or
// none; then every link and MODIFIED record is removed.
// `routed` finds the routed outflow (ExtractRoutedHydrograph when empty; the
// samples of a run's spillway phase share what it read of the dam listing,
// which no step of that phase changes).
using RoutedSource = std::function<RoutedHydrograph(const std::string& listingPath, int spillway)>;
PreparedJob PrepareSpillwayJob(const std::vector<std::string>& job, const std::string& projectFolder,
                               const RoutedSource& routed = {});

// The edits an older job family's header record (the last line whose first
// five characters, trimmed, are MARLO, PELT2 or VOSK) asks for on each
// alternative's outputs: column 71 "L" the listing trim, column 71 "F" or
// column 72 "8" the summary-field blanking.
struct OlderJobOptions {
  bool trimListing = false;
  bool blankFields = false;
};
OlderJobOptions OlderJobOptionsOf(const std::vector<std::string>& job);

// The alternatives of a prepared job. Bottom widths and crest elevations
// are the non-empty ten-column fields at columns 21, 31, 41, 51 and 61 of
// the BTMWIDTH and ASCREST records after the last SAVMOV line (a line whose
// first 13 characters, trimmed, are "SAVMOV    31" or "SAVMOV    101"; the
// whole job without one). With more than one of either, one job per
// combination, crest elevation by crest elevation, lettered a, b, ... (at
// most 25): the job with its last BTMWIDTH record holding the one width and
// its last ASCREST record the one crest, each after the record's first
// field (columns 11-20). Empty when the job runs as it is.
struct AlternativeJob {
  char letter;
  std::vector<std::string> lines;
};
std::vector<AlternativeJob> AlternativeJobs(const std::vector<std::string>& job);

}  // namespace quelda
