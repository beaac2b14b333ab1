/*
 * Turns fixed-column decks into engine input, working on lists of text lines and keeping no state
 * between calls. A job can pass through PerSampleJob, which cuts it at the sampling block, then
 * PrepareForEngine, which may swap the HYD block for flows that ExtractRoutedHydrograph reads from
 * a dam report, and then AlternativeJobs, which expands several widths or crests into one job
 * each. PerSampleJob has to run before PrepareForEngine, because the latter removes the link and
 * MODIFIED records and PerSampleJob may need the link record as its starting point. Fields are cut
 * by 1-based columns, and failures come back as empty or sentinel values.
 */
#include "tests/integration/run_steps.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

#include "common/text.h"
#include "project/fields.h"

namespace fs = std::filesystem;

namespace quelda::integration {

namespace {

std::string TrimmedLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The number a field holds (blanks around it allowed); nullopt otherwise.
std::optional<double> Number(const std::string& field) { return ParseDouble(TrimBlanks(field)); }

// Cuts as well as fills, so the text that follows starts exactly `width` characters later even
// when `s` is too long.
std::string Pad(const std::string& s, std::size_t width) {
  std::string out = s.substr(0, std::min(s.size(), width));
  out.resize(width, ' ');
  return out;
}

// A rounded number in its shortest decimal form: "0.250" -> "0.25", "1.000" -> "1".
std::string Shortest(std::string text) {
  // Without a decimal point the trailing zeros carry value: "10" must not become "1".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The zero loop stops at the point, so "0.000" arrives here as "0." and leaves as "0".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The routing table of a dam report: its rows (lines after the "(hrs)"
// header up to the first line whose columns 1-10 are blank). nullopt when
// the report has no such table.
std::optional<std::vector<std::string>> RoutingRows(const std::vector<std::string>& report) {
  // The title has to be the whole trimmed text of a line's first 80 characters; a line that merely
  // mentions it does not start the table.
  std::size_t i = 0;
  while (i < report.size() && TrimBlanks(report[i].substr(0, std::min<std::size_t>(80, report[i].size()))) !=
                                  "Hydrograph Routing")
    ++i;
  if (i == report.size()) return std::nullopt;
  ++i;
  while (i < report.size() && !StartsWith(TrimmedLeft(report[i]), "(hrs)")) ++i;
  if (i == report.size()) return std::nullopt;
  std::vector<std::string> rows;
  // The first increment steps over the "(hrs)" line itself. A table that runs to the end of the
  // report is accepted too.
  for (++i; i < report.size(); ++i) {
    if (TrimBlanks(Columns(report[i], 1, 10)).empty()) break;
    rows.push_back(report[i]);
  }
  return rows;
}

}  // namespace

// A file that cannot be opened gives an empty list, just as an empty file does, so callers cannot
// tell the two apart.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << "\r\n";
  // Closing before the test flushes the buffer, so a write that fails only at that point still
  // makes the result false.
  out.close();
  return static_cast<bool>(out);
}

std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  std::string out;
  // `first` must be at least 1, since c - 1 is the index read.
  for (std::size_t c = first; c <= last; ++c) out += c <= line.size() ? line[c - 1] : ' ';
  return out;
}

std::string RecordWord(const std::string& line) { return KeywordOf(line); }

std::vector<std::string> PerSampleJob(const std::vector<std::string>& job) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < job.size() && RecordWord(job[i]) != "HYD" && RecordWord(job[i]) != "QUELDA")
    out.push_back(job[i++]);
  if (i == job.size()) return {};
  out.push_back(job[i]);
  // When the link record comes first there is no block to copy; the loop below takes over right
  // after it.
  if (RecordWord(job[i]) == "HYD") {
    // Both fixed values empty: the template block is copied as it stands.
    ++i;
    while (i < job.size() && job[i] != "ENDTABLE") out.push_back(job[i++]);
    if (i == job.size()) return {};
    out.push_back("ENDTABLE");
  }
  // Starts past the ENDTABLE or link record already copied. Without an LHS line the rest of the
  // job, its own end records included, is copied unchanged.
  for (++i; i < job.size(); ++i) {
    if (StartsWith(job[i], "LHS")) {
      out.push_back("ENDJOB");
      out.push_back("ENDRUN");
      break;
    }
    out.push_back(job[i]);
  }
  return out;
}

std::vector<std::string> ExtractRoutedHydrograph(const fs::path& listing, int n) {
  const auto report = ReadLines(listing);
  const auto rows = RoutingRows(report);
  if (!rows) return {};
  std::vector<double> times;
  for (const auto& row : *rows) {
    auto t = Number(Columns(row, 1, 10));
    // One unreadable time discards the whole table, because the spacing of the rows could no
    // longer be relied on.
    if (!t) return {};
    times.push_back(*t);
  }
  double step = 0;
  // The largest gap is taken as the step, since rows that split an interval only make gaps
  // smaller: times 0, 0.5, 0.625, 0.75 give 0.5.
  for (std::size_t k = 1; k < times.size(); ++k) step = std::max(step, times[k] - times[k - 1]);

  std::vector<std::string> flows;
  // Time, inflow and the principal spillway fill columns 1-30, so n = 1 starts at column 31 and n
  // = 3 at column 51.
  const std::size_t first = 10 * static_cast<std::size_t>(n) + 21;
  if (!rows->empty()) {
    flows.push_back(Columns((*rows)[0], first, first + 9));
    double last = times[0];
    for (std::size_t k = 1; k < rows->size() && flows.size() < 5000; ++k) {
      // Measured from the last row kept, not the previous row. With a step of 0.5 the limit is
      // 0.495: after 0.5, the row at 0.625 is dropped and the one at 1.0 kept. The factor
      // tolerates gaps that fall slightly short through rounding.
      if (times[k] - last < 0.99 * step) continue;
      flows.push_back(Columns((*rows)[k], first, first + 9));
      last = times[k];
    }
  }
  std::vector<std::string> block;
  block.push_back(Pad("HYD", 10) + Pad("9", 10) + std::string(10, ' ') + Pad("C", 10) + "Aux Hyd");
  block.push_back(std::string(20, ' ') + Pad(Shortest(FormatRounded(step, 3)), 10) +
                  FormatRounded(times.empty() ? 0.0 : times[0], 3));
  // Flows stay the report's own ten-character text, so five of them fill columns 21-70 without
  // being rounded again.
  for (std::size_t k = 0; k < flows.size(); k += 5) {
    std::string line(20, ' ');
    for (std::size_t j = k; j < std::min(flows.size(), k + 5); ++j) line += flows[j];
    block.push_back(line);
  }
  block.push_back("ENDTABLE");
  return block;
}

std::vector<std::string> PrepareForEngine(const std::vector<std::string>& job,
                                          const fs::path& projectFolder) {
  int linkSpillway = 0;
  std::string listing, modified;
  std::optional<std::size_t> hyd;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string word = RecordWord(job[i]);
    if (word == "QUELDA" && job[i].size() > 20) {
      // An unreadable number counts as 0, which leaves the hydrograph block alone.
      linkSpillway = static_cast<int>(std::lround(Number(Columns(job[i], 11, 20)).value_or(0)));
      listing = TrimBlanks(job[i].substr(20));
    } else if (word == "MODIFIED" && job[i].size() > 10) {
      modified = TrimBlanks(job[i].substr(10));
    } else if (word == "HYD") {
      // With several HYD records the last one is the block replaced.
      hyd = i;
    }
  }
  std::vector<std::string> work = job;
  if (!modified.empty() && hyd && linkSpillway > 0) {
    const auto block =
        ExtractRoutedHydrograph(projectFolder / ListingNameOf(listing), linkSpillway);
    std::vector<std::string> refreshed(job.begin(), job.begin() + static_cast<long>(*hyd));
    for (const auto& l : block)
      if (!l.empty()) refreshed.push_back(l);
    std::size_t i = *hyd + 1;
    while (i < job.size() && RecordWord(job[i]) != "ENDTABLE") ++i;
    for (++i; i < job.size(); ++i) refreshed.push_back(job[i]);
    work = std::move(refreshed);
  }
  std::vector<std::string> out;
  // Runs whether or not the block was replaced, so the engine's job never holds these two records.
  for (const auto& l : work) {
    const std::string word = RecordWord(l);
    if (word == "QUELDA" || word == "MODIFIED") continue;
    out.push_back(l);
  }
  return out;
}

std::vector<Alternative> AlternativeJobs(const std::vector<std::string>& job) {
  // Values are collected after the last SAVMOV line only.
  std::size_t from = 0;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string head = TrimBlanks(job[i].substr(0, std::min<std::size_t>(13, job[i].size())));
    if (head == "SAVMOV    31" || head == "SAVMOV    101") from = i + 1;
  }
  std::vector<std::string> widths, crests;
  std::string widthUnit, crestUnit;
  std::optional<std::size_t> lastWidth, lastCrest;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string word = RecordWord(job[i]);
    if (word != "BTMWIDTH" && word != "ASCREST") continue;
    const bool width = word == "BTMWIDTH";
    (width ? lastWidth : lastCrest) = i;
    // The position was noted above even for a record before the SAVMOV line; only its values are
    // left out.
    if (i < from) continue;
    auto& list = width ? widths : crests;
    (width ? widthUnit : crestUnit) = TrimBlanks(Columns(job[i], 11, 20));
    for (std::size_t c = 21; c <= 61; c += 10) {
      // A line that ends early stops the scan, while a blank field between filled ones is merely
      // skipped.
      if (job[i].size() < c) break;
      const std::string v = TrimBlanks(Columns(job[i], c, c + 9));
      if (!v.empty()) list.push_back(v);
    }
  }
  // An empty list counts as one, so three widths and no crest still give three jobs.
  const std::size_t nW = std::max<std::size_t>(widths.size(), 1);
  const std::size_t nC = std::max<std::size_t>(crests.size(), 1);
  std::vector<Alternative> out;
  if (nW == 1 && nC == 1) return out;
  for (std::size_t i = 0; i < nC; ++i)
    for (std::size_t j = 0; j < nW; ++j) {
      // With three widths, the second crest and first width give 1 * 3 + 0 = 3, letter d.
      const std::size_t k = i * nW + j;
      if (k >= 25) return out;
      Alternative a{static_cast<char>('a' + k), {}};
      for (std::size_t l = 0; l < job.size(); ++l) {
        // The nW > 1 test keeps a single width's record as written and avoids indexing an empty
        // list.
        if (nW > 1 && lastWidth && l == *lastWidth)
          a.job.push_back(Pad("BTMWIDTH", 10) + Pad(widthUnit, 10) + widths[j]);
        else if (nC > 1 && lastCrest && l == *lastCrest)
          a.job.push_back(Pad("ASCREST", 10) + Pad(crestUnit, 10) + crests[i]);
        else
          a.job.push_back(job[l]);
      }
      out.push_back(std::move(a));
    }
  return out;
}

bool IsDamErrorLine(const std::string& line) {
  const std::string t = TrimmedLeft(line);
  // The size test comes first so that a line of exactly five asterisks is accepted without reading
  // a sixth character.
  return (StartsWith(t, "*****") && (t.size() == 5 || t[5] != '*')) || StartsWith(t, "Fatal Error") ||
         StartsWith(t, "Reason--");
}

bool IsSpillwayErrorLine(const std::string& line) {
  const std::string t = TrimmedLeft(line);
  // The word after the asterisks is part of the prefix, because warnings and messages carry the
  // same five asterisks.
  return StartsWith(t, "***** Error") || StartsWith(t, "Error ") || StartsWith(t, "The date given,");
}

std::array<int, 2> FindingCounts(const fs::path& findings) {
  const auto lines = ReadLines(findings);
  if (lines.empty()) return {-1, -1};
  auto errors = Number(Columns(lines[0], 1, 5));
  auto warnings = Number(Columns(lines[0], 6, 10));
  if (!errors || !warnings) return {-1, -1};
  return {static_cast<int>(*errors), static_cast<int>(*warnings)};
}

}  // namespace quelda::integration
