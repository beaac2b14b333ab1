#include "common/linked_job.h"

#include <cmath>

#include "common/text.h"
#include "engines/common/record_word.h"

namespace quelda {

LinkedHydrograph FindLinkedHydrograph(const std::vector<std::string>& job) {
  LinkedHydrograph out;
  std::string modified;
  std::optional<std::size_t> hyd;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string word = engine::JobRecordWord(job[i]);
    if (word == "QUELDA" && job[i].size() > 20) {
      const std::string field = TrimBlanks(job[i].substr(10, 10));
      const auto number = ParseDouble(field);
      if (!number) {
        out.badNumber = field;
        return out;
      }
      out.spillway = static_cast<int>(std::nearbyint(*number));
      out.listing = TrimBlanks(job[i].substr(20));
    } else if (word == "MODIFIED" && job[i].size() > 10) {
      modified = TrimBlanks(job[i].substr(10));
    } else if (word == "HYD") {
      hyd = i;
    }
  }
  if (!modified.empty() && hyd && out.spillway > 0) out.hyd = hyd;
  return out;
}

}  // namespace quelda
