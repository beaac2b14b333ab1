#include "common/linked_job.h"

#include <cmath>

#include "common/text.h"
#include "engines/common/record_word.h"

namespace quelda {

JobLink ReadJobLink(const std::vector<std::string>& job) {
  JobLink link;
  for (const std::string& line : job) {
    if (engine::JobRecordWord(line) != "QUELDA" || line.size() <= 20) continue;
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
  std::string modified;
  std::optional<std::size_t> hyd;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string word = engine::JobRecordWord(job[i]);
    if (word == "MODIFIED" && job[i].size() > 10) {
      modified = TrimBlanks(job[i].substr(10));
    } else if (word == "HYD") {
      hyd = i;
    }
  }
  out.refreshed = !modified.empty() && hyd.has_value();
  if (out.refreshed && out.link.spillway > 0) out.hyd = hyd;
  return out;
}

}  // namespace quelda
