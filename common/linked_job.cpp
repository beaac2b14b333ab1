/*
 * Reads the link record of a job held as text lines and builds a copy of the job with routed
 * records in place of its own hydrograph table. FindLinkedHydrograph parses the link and notes the
 * line index of the table; JobWithRoutedInflow cuts at that index, so it must get the same,
 * unchanged lines.
 */
#include "common/linked_job.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "engines/common/record_word.h"

namespace quelda {

bool IsLinkRecord(std::string_view line) { return engine::JobRecordWord(line) == "QUELDA"; }

bool IsModifiedRecord(std::string_view line) { return engine::JobRecordWord(line) == "MODIFIED"; }

std::string RelinkedRecord(std::string_view line, const std::string& report) {
  // The first 20 columns are kept, padded with blanks if the line is shorter; the old report name
  // after them is dropped.
  std::string head(line.substr(0, std::min<std::size_t>(20, line.size())));
  head.resize(20, ' ');
  return head + report;
}

JobLink ReadJobLink(const std::vector<std::string>& job) {
  JobLink link;
  for (const std::string& written : job) {
    if (!IsLinkRecord(written)) continue;
    // Columns past the line's end read as blanks: a record that ends at
    // column 20 (or before) links the job as one that names a report.
    std::string line = written;
    if (line.size() < 20) line.resize(20, ' ');
    // Starting afresh lets the last link record win whole, with nothing left over from an earlier
    // one.
    link = JobLink{};
    link.present = true;
    link.field = TrimBlanks(line.substr(10, 10));
    link.report = TrimBlanks(line.substr(20));
    const auto v = ParseDouble(link.field);
    link.number = v.has_value();
    // Rounded as a whole number only within the range of spillway numbers:
    // a larger number (or one that is no number) names no spillway.
    if (!v || std::isnan(*v) || *v >= kLinkedSpillways + 1) {
      link.spillway = -1;
    } else if (*v <= 0) {
      link.spillway = 0;
    } else {
      // Rounding can still pass the limit: kLinkedSpillways + 0.3 gives the last spillway, + 0.7
      // gives -1. A value such as 0.4 rounds to 0.
      const double r = std::nearbyint(*v);
      link.spillway = r > kLinkedSpillways ? -1 : static_cast<int>(r);
    }
  }
  return link;
}

std::string UnfollowableLinkText(const JobLink& link) {
  return "the link record names spillway " + link.field + "; a dam run reports the routed outflow of auxiliary "
         "spillways 1 to " + std::to_string(kLinkedSpillways) + " only";
}

LinkedHydrograph FindLinkedHydrograph(const std::vector<std::string>& job) {
  LinkedHydrograph out;
  out.link = ReadJobLink(job);
  std::optional<std::size_t> hyd;
  for (std::size_t i = 0; i < job.size(); ++i)
    if (engine::JobRecordWord(job[i]) == "HYD") hyd = i;
  // A job with a link and a HYD record counts as refreshed even for spillway 0 or -1, but only a
  // positive number sets the index to replace. With several HYD records the last one is used.
  out.refreshed = out.link.present && hyd.has_value();
  if (out.refreshed && out.link.spillway > 0) out.hyd = hyd;
  return out;
}

std::vector<std::string> JobWithRoutedInflow(const std::vector<std::string>& job, const LinkedHydrograph& found,
                                             const std::vector<std::string>& routed) {
  std::vector<std::string> work;
  std::size_t i = 0;
  for (; i < job.size(); ++i) {
    if (found.hyd && i == *found.hyd) break;
    work.push_back(job[i]);
  }
  if (found.hyd && i < job.size()) {
    for (const auto& l : routed)
      if (!l.empty()) work.push_back(l);
    // The HYD line and everything through ENDTABLE is left out, so `routed` has to bring those
    // records itself.
    ++i;
    while (i < job.size() && engine::JobRecordWord(job[i]) != "ENDTABLE") ++i;
    for (++i; i < job.size(); ++i) work.push_back(job[i]);
  }
  // Link and MODIFIED records are dropped even when no table was replaced.
  std::vector<std::string> out;
  for (auto& l : work)
    if (!IsLinkRecord(l) && !IsModifiedRecord(l)) out.push_back(std::move(l));
  return out;
}

}  // namespace quelda
