// The input walk: after a deck is read (and when a new input is started) the
// dam job text is walked record by record. Job files of the kinds that Import
// File accepts (MARLO, PELT2, VOSK headers) carry a project ID in their header
// and element records (SAVMOV, ADDMOV) that store the records gathered before
// them as element texts. A deck written by this system (a QUELDA first record
// and no element records) changes nothing.
//
// Contract:
// - The walk changes only the Project Information screen's project ID
//   ("frmProjectInformation.txtWatershedID"), `runOptionLetter` and
//   `spillwayJobTexts` (elements 0-2 are the job texts of auxiliary
//   spillways 1-3; 3-100 hold element texts nothing else reads).
// - Records end at CR LF, LF or CR. The first record is trimmed of blanks on
//   both sides, later ones are used as they are. The first record that is
//   empty after trimming ends the walk; what follows it is returned.
// - An element number is the leading number of its field, rounded (a half
//   goes to the even number). A number outside 0-100 makes its SAVMOV or
//   ADDMOV record count as one with an empty field (skipped), so a stray
//   element record never stops a deck from opening.
// - Never throws for any text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelda {

class Project;

// What a record is to the walk, tested in this order (first match wins).
enum class WalkRecordKind {
  Header,         // "MARLO", "PELT2" (first 5) or "VOSK" (first 4)
  ElementZero,    // "SAVMOV    0": skipped
  Reset,          // "SAVMOV    31", "SAVMOV    101": element text emptied
  ProductRecord,  // "QUELDA": skipped
  Structure,      // "STRUCTURE": appended
  WatershedData,  // "WSDATA": appended
  Reach,          // "GO,REACH": appended
  Comment,        // "/*/": appended when columns 5-7 are STR, WSD or RCH
  StoredElement,  // "SAVMOV": element number in columns 21-30
  AddedElement,   // "ADDMOV": element number in columns 11-20
  Other,          // appended
};

WalkRecordKind ClassifyWalkRecord(std::string_view record);

// The element number a SAVMOV (columns 21-30) or ADDMOV (columns 11-20)
// record names; nullopt when the field is blank, or its number lies
// outside 0-100.
std::optional<int> WalkElementNumber(std::string_view record, WalkRecordKind kind);

// Walks `text`; returns what followed the first record that is empty after
// trimming (empty when there is none).
std::string WalkInputText(Project& project, std::string_view text);

}  // namespace quelda
