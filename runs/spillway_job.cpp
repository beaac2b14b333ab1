/*
 * Turns a sample's spillway job and the dam listing into the lines the spillway engine is given.
 * The caller first points the job's links at its own deck's report, then prepares the job, which
 * pulls one spillway's routed flows out of the listing and splices them in as a hydrograph block.
 * The header options and the alternatives are read from the prepared lines, not from the original
 * job. The functions share no state: each works on its arguments, and the listing is the only file
 * read.
 */
#include "runs/spillway_job.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/linked_job.h"
#include "common/text.h"
#include "engines/common/record_word.h"
#include "project/fields.h"
#include "project/jobtext.h"
#include "runs/text_lines.h"

namespace quelda {

namespace {

constexpr std::size_t kMaxRoutedFlows = 5000;
// Alternatives are lettered by adding their index to 'a', so 25 of them run from a to y and stay
// single lower-case letters.
constexpr std::size_t kMaxAlternatives = 25;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string LeftTrimmed(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// Cuts as well as fills, so the result is exactly `width` characters and the fields after it keep
// their columns.
std::string Pad(const std::string& s, std::size_t width) {
  std::string out = s.substr(0, std::min(s.size(), width));
  out.resize(width, ' ');
  return out;
}

// "0.250" -> "0.25", "1.000" -> "1".
std::string Shortest(std::string text) {
  // Without this return a whole number would lose its own zeros: "100" would become "1".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool TimeBlank(const std::string& row) { return TrimBlanks(PaddedColumns(row, 1, 10)).empty(); }

}  // namespace

std::string LinkedListingPath(const std::string& projectFolder, const std::string& linkPath) {
  return (std::filesystem::path(projectFolder) / ListingNameOf(linkPath)).string();
}

RoutedHydrograph ExtractRoutedHydrograph(const std::string& listingPath, int spillway) {
  RoutedHydrograph result;
  const auto listing = ReadTextLines(listingPath);
  if (!listing) {
    result.unreadable = true;
    return result;
  }
  const auto& lines = *listing;
  std::size_t i = 0;
  while (i < lines.size() && TrimBlanks(lines[i].substr(0, std::min<std::size_t>(80, lines[i].size()))) !=
                                 "Hydrograph Routing")
    ++i;
  // No routing table leaves the block empty but `unreadable` false, which tells this case from a
  // listing that cannot be read.
  if (i == lines.size()) return result;
  for (++i; i < lines.size() && !StartsWith(LeftTrimmed(lines[i]), "(hrs)"); ++i) {
  }
  if (i == lines.size()) return result;
  std::vector<double> times;
  std::vector<std::string> flowFields;
  // Spillway 1 gives columns 31-40, spillway 2 gives 41-50 and spillway 3 gives 51-60.
  const std::size_t first = 10 * static_cast<std::size_t>(spillway) + 21;
  for (++i; i < lines.size() && !TimeBlank(lines[i]); ++i) {
    const auto t = ParseDouble(TrimBlanks(PaddedColumns(lines[i], 1, 10)));
    if (!t) {
      // The block is filled only after this loop, so a bad time returns no block rather than a
      // partial one.
      result.unreadable = true;
      return result;
    }
    times.push_back(*t);
    flowFields.push_back(PaddedColumns(lines[i], first, first + 9));
  }
  double step = 0;
  for (std::size_t k = 1; k < times.size(); ++k) step = std::max(step, times[k] - times[k - 1]);

  std::vector<std::string> flows;
  if (!times.empty()) {
    flows.push_back(flowFields[0]);
    double last = times[0];
    for (std::size_t k = 1; k < times.size() && flows.size() < kMaxRoutedFlows; ++k) {
      // Thins uneven rows to a nearly even step. Times 0, 0.1, 0.25, 0.5 give a step of 0.25 and a
      // threshold of 0.2475: 0.1 is dropped, the rest stay. The 1% slack keeps rows whose interval
      // falls just short through rounding.
      if (times[k] - last < 0.99 * step) continue;
      flows.push_back(flowFields[k]);
      last = times[k];
    }
  }
  auto& block = result.block;
  block.push_back(Pad("HYD", 10) + Pad("9", 10) + std::string(10, ' ') + Pad("C", 10) + "Aux Hyd");
  block.push_back(std::string(20, ' ') + Pad(Shortest(FormatRounded(step, 3)), 10) +
                  FormatRounded(times.empty() ? 0.0 : times[0], 3));
  for (std::size_t k = 0; k < flows.size(); k += 5) {
    std::string line(20, ' ');
    for (std::size_t j = k; j < std::min(flows.size(), k + 5); ++j) line += flows[j];
    block.push_back(line);
  }
  block.push_back("ENDTABLE");
  return result;
}

std::vector<std::string> LinkedToReport(std::vector<std::string> job, const std::string& report) {
  for (std::string& line : job)
    if (IsLinkRecord(line)) line = RelinkedRecord(line, report);
  return job;
}

PreparedJob PrepareSpillwayJob(const std::vector<std::string>& job, const std::string& projectFolder,
                               const RoutedSource& routedSource) {
  PreparedJob out;
  const LinkedHydrograph found = FindLinkedHydrograph(job);
  const JobLink& link = found.link;
  if (link.present && !link.number) {
    out.error = "Type mismatch: the spillway number \"" + link.field + "\" of the link record is not a number";
    return out;
  }
  // A link to a spillway the dam run reports no outflow of: the job would
  // take another column of the routing table, or none, for its inflow.
  if (found.refreshed && link.spillway < 0) {
    out.error = UnfollowableLinkText(link);
    return out;
  }
  RoutedHydrograph routed;
  if (found.hyd) {
    const std::string path = LinkedListingPath(projectFolder, link.report);
    out.listingPath = path;
    // An empty `routedSource` must be tested before the call, since calling an empty std::function
    // throws.
    routed = routedSource ? routedSource(path, link.spillway) : ExtractRoutedHydrograph(path, link.spillway);
    // The lines are still built below when this is set, so the caller has to check it before
    // starting the engine.
    out.routedMissing = routed.block.empty();
    out.routedUnreadable = routed.unreadable;
  }
  out.lines = JobWithRoutedInflow(job, found, routed.block);
  return out;
}

OlderJobOptions OlderJobOptionsOf(const std::vector<std::string>& job) {
  OlderJobOptions options;
  for (const auto& l : job) {
    const auto flags = JobHeaderRunFlags(l);
    // Each later header overwrites both options, so the last one decides alone.
    if (!flags) continue;
    options.trimListing = (*flags)[0] == 'L';
    options.blankFields = (*flags)[0] == 'F' || (*flags)[1] == '8';
  }
  return options;
}

std::vector<AlternativeJob> AlternativeJobs(const std::vector<std::string>& job) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < job.size(); ++i) {
    // Thirteen characters take in a whole "SAVMOV    101" and keep "SAVMOV    310" from passing
    // for 31.
    const std::string head = TrimBlanks(job[i].substr(0, std::min<std::size_t>(13, job[i].size())));
    if (head == "SAVMOV    31" || head == "SAVMOV    101") from = i + 1;
  }
  std::vector<std::string> widths, crests;
  std::string widthUnit, crestUnit;
  std::optional<std::size_t> lastWidth, lastCrest;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string word = engine::JobRecordWord(job[i]);
    if (word != "BTMWIDTH" && word != "ASCREST") continue;
    const bool width = word == "BTMWIDTH";
    (width ? lastWidth : lastCrest) = i;
    (width ? widthUnit : crestUnit) = TrimBlanks(PaddedColumns(job[i], 11, 20));
    // Placed after the index and unit are noted: those come from the last record anywhere in the
    // job, the values only from records past the last SAVMOV.
    if (i < from) continue;
    auto& list = width ? widths : crests;
    for (std::size_t c = 21; c <= 61; c += 10) {
      if (job[i].size() < c) break;
      const std::string v = TrimBlanks(PaddedColumns(job[i], c, c + 9));
      if (!v.empty()) list.push_back(v);
    }
  }
  // A list with no values counts as one, so the other list still gets its pass through the loops.
  const std::size_t nW = std::max<std::size_t>(widths.size(), 1);
  const std::size_t nC = std::max<std::size_t>(crests.size(), 1);
  std::vector<AlternativeJob> out;
  if (nW == 1 && nC == 1) return out;
  for (std::size_t i = 0; i < nC; ++i)
    for (std::size_t j = 0; j < nW; ++j) {
      // Widths vary fastest: with 3 widths, the second crest and first width give k = 3, letter d.
      const std::size_t k = i * nW + j;
      if (k >= kMaxAlternatives) return out;
      AlternativeJob a{static_cast<char>('a' + k), {}};
      for (std::size_t l = 0; l < job.size(); ++l) {
        // Only the last record of a kind is replaced, and only when that kind has several values;
        // earlier ones are copied unchanged.
        if (nW > 1 && lastWidth && l == *lastWidth)
          a.lines.push_back(Pad("BTMWIDTH", 10) + Pad(widthUnit, 10) + widths[j]);
        else if (nC > 1 && lastCrest && l == *lastCrest)
          a.lines.push_back(Pad("ASCREST", 10) + Pad(crestUnit, 10) + crests[i]);
        else
          a.lines.push_back(job[l]);
      }
      out.push_back(std::move(a));
    }
  return out;
}

}  // namespace quelda
