// Records a grid shows that the save leaves out of the deck: a record typed
// only in part (a crest point with a station and no elevation, a rating row
// with an elevation and no discharge, a structure row without its
// elevation) or an empty record before filled ones where the save ends its
// table. Typing cannot refuse these (a record is typed field by field), so
// the save names them before it writes. No widget: the file commands ask.
#pragma once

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
// "Save anyway?". Empty when there is nothing to ask.
std::string SaveDropsQuestion(const std::vector<DroppedRecord>& dropped);

}  // namespace quelda
