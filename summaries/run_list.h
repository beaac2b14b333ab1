// The run list of the summary tables, without widgets: the parts of a run
// name, the entries with their summary lines, the regrouping of entries that
// share a base, the statistics rows ("Max.", "Mean", "Min." or "Single
// Instance" per group), the one-run selection and the listing of the
// instances of one auxiliary spillway.
//
// Names: "<X>" a dam run, "<X><n>_<i>" instance i of auxiliary spillway n of
// run X, "<X><n>_<i>\<letter>" an alternative of that instance. With
// p = LastUnderscorePos(name) (1 when the name holds no "_"), the base is the
// first p - 1 characters and the run folder the first p - 2 characters (the
// whole name when p < 2). Bases and names are compared exactly: case counts.
//
// Keys of the statistics: the dam table's key is line 31 of an entry's own
// spillway summary, the auxiliary table's line 32 of the instance summary. A
// key is valid unless it is "N/A" or blank; its number is the number at its
// start (0 when it has none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"

namespace quelda {

// ---- name parts
std::string NameBase(std::string_view name);
// True when the name holds a "_" after its first character.
bool HasGroupUnderscore(std::string_view name);
// Both names hold a "_" after their first character and their bases are equal.
bool SameGroup(std::string_view a, std::string_view b);
// The run folder D (the deck's base name for instances and alternatives).
std::string RunFolderOf(std::string_view name);
// The spillway digit of an instance name (the character before its last "_"),
// 0 when there is none.
int SpillwayDigitOf(std::string_view name);

// ---- entries
enum class TableKind { Dam, Aux };

struct SummaryEntry {
  std::string name;
  RunSummaryLines lines;
  bool operator==(const SummaryEntry&) const = default;
};

// The entries of the project's run list, in list order, and back.
std::vector<SummaryEntry> EntriesOf(const Project& project);
void StoreEntries(Project& project, const std::vector<SummaryEntry>& entries);

// The value an entry shows for field `field` of list `list` (0 the dam
// fields: dam line field + 1; 1 the spillway fields: spillway line field + 1).
// A line beyond the file's end shows "", a spillway field of an entry that
// has no spillway summary of its own "N/A".
std::string FieldValue(const SummaryEntry& entry, int list, int field);

std::string KeyOf(const SummaryEntry& entry, TableKind kind);
bool IsValidKey(std::string_view key);
double KeyNumber(std::string_view key);

// ---- regrouping and statistics
// Moves the members of each group together behind the group's first member,
// keeping their order; entries of different groups keep their order. Two
// entries or fewer are left as they are.
void RegroupEntries(std::vector<SummaryEntry>& entries);

enum class RowKind { Single, Max, Mean, Min };
const char* RowKindLabel(RowKind kind);  // "Single Instance", "Max.", "Mean", "Min."

struct StatisticsRow {
  int entry = 0;  // index into the entries
  RowKind kind = RowKind::Single;
  bool operator==(const StatisticsRow&) const = default;
};

// Group members' indexes chosen from entries[first..last]: the largest valid
// key, the valid key nearest the mean of the valid keys, the smallest valid
// key; ties keep the earlier entry; without a valid key, `first`.
int FindMaxEntry(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind);
int FindMeanEntry(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind);
int FindMinEntry(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind);

// Regroups the entries, then gives one Single row per group of one and the
// Max, Mean and Min rows per larger group, in list order.
std::vector<StatisticsRow> ComputeStatistics(std::vector<SummaryEntry>& entries, TableKind kind);

// Indexes of the entries whose base equals the base of `currentName`, in
// list order (an empty name or a dam run's name selects every dam run).
std::vector<int> SelectOneRun(const std::vector<SummaryEntry>& entries, std::string_view currentName);

// ---- instances of one auxiliary spillway
inline constexpr int kInstanceLinesKept = 35;

struct InstanceListing {
  std::vector<SummaryEntry> entries;  // names "<X><n>_<i>", spillway lines 1-35
  bool ok = true;                     // false: a file could not be read
  std::string error;
};

// Lists the instance summaries "<X><n>_<i>.dis" (the extension in any case,
// i a whole number) in `runFolder`, ordered by i; other names (a "~" copy
// among them) are not instances.
InstanceListing LoadInstances(const std::string& runFolder, const std::string& runName, int spillway);

}  // namespace quelda
