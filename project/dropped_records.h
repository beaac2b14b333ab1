// Records a grid shows that the save leaves out of the deck, or that the
// engines will read otherwise than the grid shows them: a record typed only
// in part (a crest point with a station and no elevation, a rating row with
// an elevation and no discharge, a structure row without its elevation, a
// spillway profile or material layer point without its elevation), an empty
// record before filled ones where the save ends its table, a tailwater row
// the dam engine reads as the point (0, 0), a reach without the retardance
// the spillway engine then takes a default roughness for; beside them the
// principal spillway's records a discharge in the Structure Table replaces
// (and that table's rows without a discharge), and the hood values a save
// with no type chosen leaves out. The screens take
// a record field by field in any order (a record is incomplete while it is
// being typed), so the save names these before it writes. No widget: the
// file commands ask.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quelda {

class Project;

struct DroppedRecord {
  std::string caption;  // the grid as its screen names it ("Crest Profile")
  std::string record;   // "point 7", "row 12"
  std::string missing;  // "a station with no elevation"
  std::string action;   // "the save leaves this point out"
  // "Crest Profile, point 7: a station with no elevation; the save leaves
  // this point out."
  std::string Sentence() const;
};

// Every such record of every grid of the store the save writes, in the
// order of the store's screens; none for a grid the save keeps whole.
std::vector<DroppedRecord> RecordsTheSaveDrops(const Project& project);

// The question a save asks before writing: one line per record, then
// "Save anyway?". Empty when there is nothing to ask. A list longer than
// kQuestionListsAtMost lines keeps to the screen: its first lines, then
// "and N more." for the rest.
inline constexpr size_t kQuestionListsAtMost = 12;
std::string SaveDropsQuestion(const std::vector<DroppedRecord>& dropped);

}  // namespace quelda
