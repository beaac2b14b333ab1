/*
 * Finds a job's first sampling block in one pass over its lines, using the record word rules to
 * recognise its start and end. LinesBeforeSamplingBlock gives the index of the start as a count of
 * lines, or all lines when there is no block.
 */
#include "engines/common/sampling_block.h"

#include "engines/common/record_word.h"

namespace quelda::engine {

bool StartsSamplingBlock(std::string_view line) { return JobRecordWord(line) == "LHS"; }

bool EndsSamplingBlock(std::string_view line) { return SpillwayRecordWord(line) == "ENDTABLE"; }

bool IsBlankSamplingRow(std::string_view line) {
  for (const char c : line)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

std::optional<SamplingBlockPlace> FindSamplingBlock(const std::vector<std::string>& lines) {
  bool goHydBefore = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!StartsSamplingBlock(lines[i])) {
      goHydBefore = goHydBefore || SpillwayRecordWord(lines[i]) == "GO,HYD";
      continue;
    }
    SamplingBlockPlace place;
    place.record = i;
    place.end = i + 1;
    while (place.end < lines.size() && !EndsSamplingBlock(lines[place.end])) ++place.end;
    place.closed = place.end < lines.size();
    if (!goHydBefore)
      for (std::size_t k = i + 1; k < lines.size(); ++k)
        if (SpillwayRecordWord(lines[k]) == "GO,HYD") {
          place.cutGoHyd = k;
          break;
        }
    return place;
  }
  return std::nullopt;
}

std::size_t LinesBeforeSamplingBlock(const std::vector<std::string>& lines) {
  const auto place = FindSamplingBlock(lines);
  return place ? place->record : lines.size();
}

}  // namespace quelda::engine
