// What the spillway erosion engine reads of a spillway job: every field of
// every record it takes, as the value it computes with. Two jobs with the
// same view are the same job to the engine, whatever their layout (a flag
// right-aligned in its field, "100" or "100.0", a word indented or written
// with blanks inside it).
//
// The view follows the engine's job reader: a record is known by the first
// five characters of columns 1-10 with every blank removed (case matters);
// a table's rows are the lines up to the next ENDTABLE record; a blank
// number field is 0. The HYD block is left out: a run replaces it by the
// hydrograph routed through the spillway in the dam run. The program's own
// records (the link to the dam run, its time stamp, the sampling block) are
// not the engine's either.
#pragma once

#include <string>
#include <vector>

namespace quelda {

// One value the engine reads: `field` names it within its record
// ("columns 31-40", "row 2, columns 51-60", "point 4 station"), `value` is
// what the engine computes with (a number in its shortest form, a flag's
// meaning, a text blank-padded to its columns) and `text` what stands there.
struct JobEngineValue {
  std::string field;
  std::string value;
  std::string text;
};

// One record the engine reads, with its table: `word` as the engine knows it
// ("ASDATA", "ASCOORD", ...), `occurrence` counts the records of that word
// from 1.
struct JobEngineRecord {
  std::string word;
  int occurrence = 1;
  std::vector<JobEngineValue> values;
};

std::vector<JobEngineRecord> JobEngineView(const std::string& jobText);

// The record word the spillway engine takes a line for, from columns 1-10
// with every blank removed and its first five characters ("ASSPRFL" for
// "AS SPRFL" or "ASSPROFILE"); empty for a line whose columns 1-10 are blank
// and for a word the engine does not know.
std::string JobEngineWord(const std::string& line);

// For each record of `saved` whose view differs from that of `original`: a
// note naming the record, the fields that differ, what stands in the
// original and what the save writes. `subject` names the job ("the job of
// auxiliary spillway 1").
std::vector<std::string> JobEngineViewNotes(const std::string& original, const std::string& saved,
                                            const std::string& subject);

}  // namespace quelda
