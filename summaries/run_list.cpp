/*
 * Splits run names at their last underscore and builds the entry list, the grouping and the
 * statistics rows of the summary tables on those parts. EntriesOf and StoreEntries convert between
 * the project's parallel vectors of names and lines and SummaryEntry values. ComputeStatistics
 * first reorders the entries so that group members are adjacent, then compares neighbours to find
 * each group's range and lets the Find functions choose a member for each row. LoadInstances fills
 * entries from the .dis files of a run folder instead of from the project.
 */
#include "summaries/run_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "common/text.h"
#include "project/fields.h"

namespace quelda {

namespace fs = std::filesystem;

std::string NameBase(std::string_view name) {
  // The position counts from 1, so p - 1 characters stand before the underscore: "Dam1_3" has p =
  // 5 and the base "Dam1". A name without an underscore has p = 1 and an empty base.
  const int p = LastUnderscorePos(name);
  return std::string(name.substr(0, static_cast<std::size_t>(p - 1)));
}

bool HasGroupUnderscore(std::string_view name) { return LastUnderscorePos(name) >= 2; }

bool SameGroup(std::string_view a, std::string_view b) {
  // The underscore tests must stay: all names without one have the same empty base and would
  // otherwise fall into one group.
  return HasGroupUnderscore(a) && HasGroupUnderscore(b) && NameBase(a) == NameBase(b);
}

std::string RunFolderOf(std::string_view name) {
  const int p = LastUnderscorePos(name);
  if (p < 2) return std::string(name);
  // One character more than in NameBase is dropped, the spillway digit: "Dam1_3" gives "Dam". The
  // test above keeps the length from going negative.
  return std::string(name.substr(0, static_cast<std::size_t>(p - 2)));
}

int SpillwayDigitOf(std::string_view name) {
  const int p = LastUnderscorePos(name);
  if (p < 2) return 0;
  const char c = name[static_cast<std::size_t>(p - 2)];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::vector<SummaryEntry> EntriesOf(const Project& project) {
  std::vector<SummaryEntry> entries;
  const std::size_t n = project.summaryRunNames.size();
  entries.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    SummaryEntry e;
    e.name = project.summaryRunNames[k];
    // The names decide how many entries there are; a name with no matching row gets an entry with
    // empty lines.
    if (k < project.summaryRows.size()) e.lines = project.summaryRows[k];
    entries.push_back(std::move(e));
  }
  return entries;
}

void StoreEntries(Project& project, const std::vector<SummaryEntry>& entries) {
  project.summaryRunNames.clear();
  project.summaryRows.clear();
  for (const auto& e : entries) {
    project.summaryRunNames.push_back(e.name);
    project.summaryRows.push_back(e.lines);
  }
  // The count is a 16-bit field, so it stops at 32767 instead of wrapping to a negative number.
  project.summaryRunCount = static_cast<std::int16_t>(std::min<std::size_t>(entries.size(), INT16_MAX));
}

std::string FieldValue(const SummaryEntry& entry, int list, int field) {
  if (field < 0) return {};
  const auto& lines = list == 0 ? entry.lines.dam : entry.lines.spillway;
  // No spillway summary at all reads "N/A", while a summary that is merely too short falls through
  // to the empty string below.
  if (list != 0 && lines.empty()) return "N/A";
  const auto f = static_cast<std::size_t>(field);
  return f < lines.size() ? lines[f] : std::string();
}

std::string KeyOf(const SummaryEntry& entry, TableKind kind) {
  // Line 31 of a spillway summary is the dam table's key, line 32 of an
  // instance summary the auxiliary table's.
  const std::size_t line = kind == TableKind::Dam ? 30 : 31;
  const auto& s = entry.lines.spillway;
  // A summary that ends before the key line gives "", which IsValidKey rejects, so such an entry
  // takes no part in the statistics.
  return line < s.size() ? s[line] : std::string();
}

bool IsValidKey(std::string_view key) {
  const std::string t = TrimBlanks(key);
  return !t.empty() && t != "N/A";
}

double KeyNumber(std::string_view key) {
  // The number is delimited by hand because the key may carry text after it: "3.5E+2 cfs" is cut
  // to "3.5E+2" and gives 350.
  std::size_t i = 0;
  while (i < key.size() && (key[i] == ' ' || key[i] == '\t')) ++i;
  // The longest number at the start of the text.
  std::size_t j = i;
  if (j < key.size() && (key[j] == '+' || key[j] == '-')) ++j;
  bool digits = false;
  while (j < key.size() && std::isdigit(static_cast<unsigned char>(key[j]))) ++j, digits = true;
  if (j < key.size() && key[j] == '.') {
    ++j;
    while (j < key.size() && std::isdigit(static_cast<unsigned char>(key[j]))) ++j, digits = true;
  }
  if (!digits) return 0;
  // An exponent is taken only when a digit follows it; "12e" therefore ends before the "e" and
  // gives 12.
  if (j < key.size() && (key[j] == 'e' || key[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < key.size() && (key[k] == '+' || key[k] == '-')) ++k;
    if (k < key.size() && std::isdigit(static_cast<unsigned char>(key[k]))) {
      while (k < key.size() && std::isdigit(static_cast<unsigned char>(key[k]))) ++k;
      j = k;
    }
  }
  std::string text(key.substr(i, j - i));
  // std::from_chars accepts a leading minus but no leading plus.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  double value = 0;
  // A number outside the range of double, such as "1e999", leaves value at its initial 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return std::isfinite(value) ? value : 0;
}

void RegroupEntries(std::vector<SummaryEntry>& entries) {
  // Two entries are adjacent in either order, so there is nothing to bring together.
  if (entries.size() <= 2) return;
  // Each group's members follow its first member, in list order; a name
  // without a "_" after its first character is a group of its own.
  std::unordered_map<std::string, std::size_t> groupOf;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (!HasGroupUnderscore(entries[k].name)) {
      groups.push_back({k});
      continue;
    }
    // groups.size() is the index the new group will get, so it has to be read before the group is
    // appended. For A1_1, B1_1, A1_2 the groups become {0, 2} and {1}, and the order A1_1, A1_2,
    // B1_1.
    auto [it, added] = groupOf.try_emplace(NameBase(entries[k].name), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(k);
  }
  std::vector<SummaryEntry> out;
  out.reserve(entries.size());
  for (const auto& g : groups)
    for (std::size_t k : g) out.push_back(std::move(entries[k]));
  // Each index sits in exactly one group, so every entry has been moved out once and the old list
  // can be replaced.
  entries = std::move(out);
}

const char* RowKindLabel(RowKind kind) {
  switch (kind) {
    case RowKind::Max: return "Max.";
    case RowKind::Mean: return "Mean";
    case RowKind::Min: return "Min.";
    case RowKind::Single: break;
  }
  return "Single Instance";
}

namespace {

// The first index of entries[first..last] whose valid key is best by
// `better` (strictly: ties keep the earlier); `first` without a valid key.
template <typename Better>
int FindBest(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind,
             Better better) {
  int result = first;
  bool found = false;
  double best = 0;
  for (int k = first; k <= last; ++k) {
    const std::string key = KeyOf(entries[static_cast<std::size_t>(k)], kind);
    if (!IsValidKey(key)) continue;
    const double v = KeyNumber(key);
    // The found flag lets the first valid key win without a comparison, so the starting value of
    // best never competes with real keys, negative ones included.
    if (!found || better(v, best)) {
      result = k;
      best = v;
      found = true;
    }
  }
  return result;
}

}  // namespace

int FindMaxEntry(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind) {
  return FindBest(entries, first, last, kind, [](double v, double best) { return v > best; });
}

int FindMinEntry(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind) {
  return FindBest(entries, first, last, kind, [](double v, double best) { return v < best; });
}

int FindMeanEntry(const std::vector<SummaryEntry>& entries, int first, int last, TableKind kind) {
  double sum = 0;
  int count = 0;
  for (int k = first; k <= last; ++k) {
    const std::string key = KeyOf(entries[static_cast<std::size_t>(k)], kind);
    if (!IsValidKey(key)) continue;
    sum += KeyNumber(key);
    ++count;
  }
  // Without a valid key there is no mean to divide for, and the group's first entry stands in.
  if (count == 0) return first;
  const double mean = sum / count;
  // The row shows a real entry, not the average itself. Keys 10, 20 and 60 have the mean 30; their
  // distances are 20, 10 and 30, so the entry with 20 is chosen.
  return FindBest(entries, first, last, kind, [mean](double v, double best) {
    return std::fabs(v - mean) < std::fabs(best - mean);
  });
}

std::vector<StatisticsRow> ComputeStatistics(std::vector<SummaryEntry>& entries, TableKind kind) {
  std::vector<StatisticsRow> rows;
  if (entries.empty()) return rows;
  // The caller's list is reordered, and the indexes in the returned rows are valid only for that
  // new order. The neighbour comparison below depends on it too.
  RegroupEntries(entries);
  auto store = [&](int first, int last) {
    if (first == last) {
      rows.push_back({first, RowKind::Single});
      return;
    }
    // A group of two also gets three rows, so one entry can appear in more than one of them.
    rows.push_back({FindMaxEntry(entries, first, last, kind), RowKind::Max});
    rows.push_back({FindMeanEntry(entries, first, last, kind), RowKind::Mean});
    rows.push_back({FindMinEntry(entries, first, last, kind), RowKind::Min});
  };
  const int n = static_cast<int>(entries.size());
  int first = 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (!SameGroup(entries[static_cast<std::size_t>(i)].name, entries[static_cast<std::size_t>(i + 1)].name)) {
      store(first, i);
      first = i + 1;
    }
  }
  // The loop closes a group only when the next name differs, so the last group is still open here.
  store(first, n - 1);
  return rows;
}

std::vector<int> SelectOneRun(const std::vector<SummaryEntry>& entries, std::string_view currentName) {
  const std::string base = NameBase(currentName);
  std::vector<int> out;
  for (std::size_t k = 0; k < entries.size(); ++k)
    if (NameBase(entries[k].name) == base) out.push_back(static_cast<int>(k));
  return out;
}

namespace {

// The instance number i of "<run><n>_<i>.dis" (extension in any case), or -1.
long long InstanceNumber(const std::string& fileName, const std::string& prefix) {
  // The shortest match is the prefix, one digit and the four characters of the extension; this
  // also keeps the substr calls below in range.
  if (fileName.size() < prefix.size() + 5 || fileName.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string ext = ToUpperAscii(fileName.substr(fileName.size() - 4));
  if (ext != ".DIS") return -1;
  const std::string digits = fileName.substr(prefix.size(), fileName.size() - 4 - prefix.size());
  // At most nine digits are accepted, so std::stoll cannot overflow.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoll(digits);
}

}  // namespace

InstanceListing LoadInstances(const std::string& runFolder, const std::string& runName, int spillway) {
  InstanceListing listing;
  const std::string prefix = runName + std::to_string(spillway) + "_";
  std::vector<std::pair<long long, fs::path>> found;
  std::error_code ec;
  fs::directory_iterator it(runFolder, ec);
  if (ec) return listing;  // no run folder: no instances
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    const long long i = InstanceNumber(path.filename().string(), prefix);
    if (i >= 0) found.emplace_back(i, path);
  }
  // Sorting by number puts instance 2 before instance 10, which sorting by name would not; equal
  // numbers, as in "_1" and "_01", are ordered by path.
  std::sort(found.begin(), found.end());
  for (const auto& [number, path] : found) {
    std::ifstream in(OpenablePath(path.string()), std::ios::binary);
    std::stringstream buf;
    if (in) buf << in.rdbuf();
    // Streaming an empty file sets the fail bit on buf, not on in, so an empty file is not a read
    // error. On a real error the entries read so far stay in the listing.
    if (!in || in.bad()) {
      listing.ok = false;
      listing.error = "cannot read " + path.string();
      break;
    }
    SummaryEntry e;
    const std::string file = path.filename().string();
    e.name = file.substr(0, file.size() - 4);
    e.lines.spillway = SplitLines(buf.str());
    if (e.lines.spillway.size() > static_cast<std::size_t>(kInstanceLinesKept))
      e.lines.spillway.resize(kInstanceLinesKept);
    listing.entries.push_back(std::move(e));
  }
  return listing;
}

}  // namespace quelda
