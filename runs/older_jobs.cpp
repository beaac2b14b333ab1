/*
 * Edits a job's listing and summary in place after its run. The listing goes through a small state
 * machine: a marker line moves it to the next state, and the state decides whether lines are kept
 * or dropped. Warnings lost with the dropped lines are counted and then taken off a count in the
 * summary, so the listing has to be handled first. Both files are changed in memory and written
 * back whole.
 */
#include "runs/older_jobs.h"

#include <cmath>
#include <optional>
#include <vector>

#include "common/text.h"
#include "runs/text_lines.h"

namespace quelda {


namespace {

struct Paths {
  std::string listing, summary;
};

// "run/A1.INP" gives "run/A1.OUT" and "run/A1.DIS". A trimmed path under three characters gives
// nullopt, on which both edits do nothing.
std::optional<Paths> PathsOf(const std::string& jobPath) {
  const std::string p = TrimBlanks(jobPath);
  if (p.size() < 3) return std::nullopt;
  const std::string base = p.substr(0, p.size() - 3);
  return Paths{base + "OUT", base + "DIS"};
}

bool Has(const std::string& line, const char* marker) { return line.find(marker) != std::string::npos; }

// Replaces `target` whole with `lines`; with no line read the target
// stays. The failure, "cannot write <target>: <reason>", or empty.
std::string ReplaceWhole(const std::string& target, const std::vector<std::string>& lines) {
  std::string why;
  if (lines.empty() || WriteTextLines(target, lines, &why)) return {};
  return "cannot write " + target + ": " + why;
}

}  // namespace

std::string TrimSpillwayListing(const std::string& jobPath) {
  const auto p = PathsOf(jobPath);
  if (!p) return {};
  const auto listing = ReadTextLines(p->listing);
  if (!listing) return {};

  int state = 0, errors = 0, removedWarnings = 0;
  bool structure = false, skipNext = false;
  std::vector<std::string> out;
  const auto drop = [&](const std::string& l) {
    if (Has(l, "***** WARNING")) ++removedWarnings;
  };
  for (const std::string& l : *listing) {
    if (errors > 0) break;
    // Tested before the skip below, so an error on a skipped line counts too. The loop ends at the
    // next line, and the partial `out` is then not written.
    if (Has(l, "***** ERROR")) ++errors;
    if (skipNext) {
      skipNext = false;
      continue;
    }
    bool stop = false;
    switch (state) {
      case 0:
        out.push_back(l);
        if (Has(l, "80-80 LIST OF INPUT")) state = 1;
        break;
      case 1:
        out.push_back(l);
        if (Has(l, "STRUCTURE FALSE     ZERO")) structure = true;
        if (Has(l, "ENDJOB")) {
          state = 2;
          // With no structure line in the echo there is nothing to cut: reading ends with no
          // warning counted, and only the summary is edited.
          stop = !structure;
        }
        break;
      case 2:
        if (Has(l, "NING - A STRUCTURE TABLE E")) {
          // The line after this warning goes with it. The warning is counted here because it does
          // not pass through `drop`.
          skipNext = true;
          ++removedWarnings;
        } else if (Has(l, "BASIC DATA")) {
          for (const char* r : {"  USER ENTERED AUXILIARY SPILLWAY OUTFLOW", "  AUXILIARY SPILLWAY ANALYSIS ONLY",
                                " ", "  FALSE STRUCTURE RELATED DATA REMOVED", " "})
            out.push_back(r);
          state = 3;
        } else {
          out.push_back(l);
        }
        break;
      case 3:
        if (Has(l, "SUMMARY OF AUXIL")) {
          out.push_back(l);
          state = 4;
        } else {
          drop(l);
        }
        break;
      case 4:
        out.push_back(l);
        if (Has(l, "***********")) state = 5;
        break;
      case 5:
        drop(l);
        // The state changes after the drop, so this marker line goes too and keeping starts with
        // the line below it.
        if (Has(l, "SPILLWAY --")) state = 6;
        break;
      case 6:
        out.push_back(l);
        if (Has(l, "1MARLO....JOB")) state = 7;
        break;
      case 7:
        drop(l);
        if (Has(l, "***********************")) state = 8;
        break;
      default:
        out.push_back(l);
        break;
    }
    if (stop) break;
  }
  if (errors > 0) {
    // Clearing both leaves the listing and the summary's warning count as they were; the " N/A"
    // lines are still written.
    structure = false;
    removedWarnings = 0;
  }
  if (structure)
    if (std::string failed = ReplaceWhole(p->listing, out); !failed.empty()) return failed;

  const auto summary = ReadTextLines(p->summary);
  if (!summary) return {};
  std::vector<std::string> values = *summary;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k == 45 && removedWarnings > 0) {
      const auto v = ParseDouble(TrimBlanks(values[k]));
      if (!v) return {};
      // Index 45 is the 46th line: 7 with 3 warnings removed becomes 4, and 2 becomes 0.
      values[k] = std::to_string(std::max(0L, std::lround(*v) - removedWarnings));
    } else if (k == 1 || (k >= 3 && k <= 29)) {
      values[k] = " N/A";
    }
  }
  return ReplaceWhole(p->summary, values);
}

std::string BlankDisFields(const std::string& jobPath) {
  const auto p = PathsOf(jobPath);
  if (!p) return {};
  const auto summary = ReadTextLines(p->summary);
  if (!summary) return {};
  std::vector<std::string> values = *summary;
  for (std::size_t k = 14; k <= 15 && k < values.size(); ++k) values[k] = " N/A";
  return ReplaceWhole(p->summary, values);
}

}  // namespace quelda
