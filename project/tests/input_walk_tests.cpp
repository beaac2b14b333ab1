// The input walk over a dam job text: record kinds, element texts, the
// project ID of job headers, the end at a blank record, and element numbers
// that name no element.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/input_walk.h"
#include "project/project.h"

using namespace quelda;

namespace {

// Feeds record texts to the input walk and checks what it stores. ClassifyWalkRecord gives the
// kind of a record and WalkElementNumber its element number; both are tested alone before
// WalkInputText. The walk gathers records into an element text until a SAVMOV or ADDMOV record
// stores it in spillwayJobTexts, while a header goes to element 0, sets the run option and may set
// the project ID. The table of walks fills a Project with marker values first, so that a write to
// the wrong place shows.
const char* kProjectId = "frmProjectInformation.txtWatershedID";

// The line end goes behind the last record too, and an empty list gives an empty text.
std::string Join(const std::vector<std::string>& records, const std::string& end = "\r\n") {
  std::string out;
  for (const auto& r : records) out += r + end;
  return out;
}

// Column 21 onwards of a record whose first 20 columns are `head`.
std::string At21(std::string head, const std::string& field) {
  // resize fills a short head with blanks and would cut one longer than 20 characters, so the
  // field starts at column 21 either way.
  head.resize(20, ' ');
  return head + field;
}

TEST(InputWalk, RecordKindsInTheirOrder) {
  // What follows SAVMOV decides its kind: 0 and 07 are element zero, 31 and 101 a reset, 3 a
  // stored element. A header keyword must start in column 1 in capitals, or the record is Other.
  // QUELDA has a kind of its own, so the first record of this system's decks is not stored as a
  // job header.
  const std::vector<std::pair<std::string, WalkRecordKind>> cases = {
      {"MARLO     10/06/2022", WalkRecordKind::Header},
      {"PELT2", WalkRecordKind::Header},
      {"VOSKX", WalkRecordKind::Header},
      {"SAVMOV    0", WalkRecordKind::ElementZero},
      {"SAVMOV    07", WalkRecordKind::ElementZero},
      {"SAVMOV    31", WalkRecordKind::Reset},
      {"SAVMOV    101", WalkRecordKind::Reset},
      {"SAVMOV    3", WalkRecordKind::StoredElement},
      {"QUELDA    10/06/2022", WalkRecordKind::ProductRecord},
      {"STRUCTURE 1", WalkRecordKind::Structure},
      {"WSDATA", WalkRecordKind::WatershedData},
      {"GO,REACH", WalkRecordKind::Reach},
      {"/*/ RCH", WalkRecordKind::Comment},
      {"ADDMOV    4", WalkRecordKind::AddedElement},
      {"OPTION    SIMPLE", WalkRecordKind::Other},
      {" MARLO", WalkRecordKind::Other},
      {"marlo", WalkRecordKind::Other},
  };
  for (const auto& [record, kind] : cases) EXPECT_EQ(ClassifyWalkRecord(record), kind) << record;
}

TEST(InputWalk, ElementNumbers) {
  const auto sav = WalkRecordKind::StoredElement;
  const auto add = WalkRecordKind::AddedElement;
  // A stored element has its number in columns 21-30, an added one in columns 11-20. The number is
  // rounded, text after it is ignored, and values below 0 or above 100 name no element. 1E30 is
  // read with its exponent; taken as a plain 1 it would name an element.
  const std::vector<std::tuple<std::string, WalkRecordKind, std::optional<int>>> cases = {
      {At21("SAVMOV", "5"), sav, 5},
      {At21("SAVMOV", "  100"), sav, 100},
      {At21("SAVMOV", "2.6"), sav, 3},
      {At21("SAVMOV", "2.5"), sav, 2},  // a half goes to the even number
      {At21("SAVMOV", "7abc"), sav, 7},
      {At21("SAVMOV", "101"), sav, std::nullopt},
      {At21("SAVMOV", "-1"), sav, std::nullopt},
      {At21("SAVMOV", "99999"), sav, std::nullopt},
      {At21("SAVMOV", "1E30"), sav, std::nullopt},
      {At21("SAVMOV", "abc"), sav, std::nullopt},
      {At21("SAVMOV", "   "), sav, std::nullopt},
      {"SAVMOV    12", sav, std::nullopt},  // columns 21-30 missing
      {"ADDMOV    42", add, 42},
      {"ADDMOV    ", add, std::nullopt},
      {"ADDMOV    500", add, std::nullopt},
  };
  for (const auto& [record, kind, n] : cases) EXPECT_EQ(WalkElementNumber(record, kind), n) << record;
}

struct WalkCase {
  const char* what;
  std::vector<std::string> records;
  // An element missing from this map must still hold its marker text, so an empty map means that
  // nothing was stored.
  std::map<int, std::string> stored;  // spillwayJobTexts afterwards (others unchanged)
  std::string projectId;              // afterwards
  std::string rest;                   // the text left after the walk
};

TEST(InputWalk, RecordsAndTheirEffects) {
  const std::string crlf = "\r\n";
  const std::string vosk = "VOSK      10/06/2022Upper Creek Dam                          ";
  // Element n belongs to spillway n + 1. Records in an element text end in CR LF, but a header in
  // element 0 has no line end. Skipped SAVMOV records leave the gathered text alone, which is why
  // element 9 gets both WSDATA records. The first record is trimmed and later ones are not, so the
  // same VOSK header gives project IDs that differ in their trailing blanks.
  const std::vector<WalkCase> cases = {
      {"an empty text", {}, {}, "before", ""},
      {"a deck of this system stores nothing",
       {"QUELDA    10/06/2022My dam", "OPTION    SIMPLE", "STRUCTURE 1", "ENDTABLE", "ENDRUN"},
       {},
       "before",
       ""},
      {"structure, reach and an RCH comment stored as element 5",
       {"STRUCTURE", "GO,REACH", "/*/ RCH", At21("SAVMOV", "5")},
       {{5, "STRUCTURE" + crlf + "GO,REACH" + crlf + "/*/ RCH" + crlf}},
       "before",
       ""},
      {"other comments are left out, WSD kept",
       {"/*/ XYZ note", "/*/ WSD", At21("SAVMOV", "4")},
       {{4, "/*/ WSD" + crlf}},
       "before",
       ""},
      {"SAVMOV 2 replaces the job text of spillway 3",
       {"WSDATA 1", At21("SAVMOV", "2")},
       {{2, "WSDATA 1" + crlf}},
       "before",
       ""},
      {"ADDMOV stores by columns 11-20, then the element text starts again",
       {"WSDATA 1", "ADDMOV    7", "WSDATA 2", "ADDMOV    8"},
       {{7, "WSDATA 1" + crlf}, {8, "WSDATA 2" + crlf}},
       "before",
       ""},
      {"reset empties the element text",
       {"WSDATA 1", "SAVMOV    31", "WSDATA 2", At21("SAVMOV", "6")},
       {{6, "WSDATA 2" + crlf}},
       "before",
       ""},
      {"element zero and an empty element field are skipped",
       {"WSDATA 1", "SAVMOV    0", "SAVMOV", "WSDATA 2", At21("SAVMOV", "9")},
       {{9, "WSDATA 1" + crlf + "WSDATA 2" + crlf}},
       "before",
       ""},
      {"a VOSK header (trimmed as the first record) gives the project ID and spillway job 1",
       {"  " + vosk + "  "},
       {{0, "VOSK      10/06/2022Upper Creek Dam"}},
       "Upper Creek Dam",
       ""},
      {"a later header is used as it stands",
       {"WSDATA", vosk},
       {{0, vosk}},
       "Upper Creek Dam                          ",
       ""},
      {"a header of exactly 10 characters keeps the project ID",
       {"MARLO     "},
       {{0, "MARLO"}},
       "before",
       ""},
      {"element numbers outside 0-100 are skipped, the walk goes on",
       {"WSDATA 1", At21("SAVMOV", "101"), At21("SAVMOV", "-1"), At21("SAVMOV", "99999"),
        "ADDMOV    500", At21("SAVMOV", "3")},
       {{3, "WSDATA 1" + crlf}},
       "before",
       ""},
      {"a blank record ends the walk; what follows stays",
       {"WSDATA 1", "   ", "WSDATA 2", At21("SAVMOV", "5")},
       {},
       "before",
       "WSDATA 2" + crlf + At21("SAVMOV", "5") + crlf},
  };
  for (const WalkCase& c : cases) {
    Project p;
    p.inputs.SetText(kProjectId, "before");
    // X differs from the L that a header sets, so both a missing and an unwanted change are seen.
    p.runOptionLetter.assign(1, 'X');
    // A different text for each element, so a store under the wrong number is caught.
    for (int i = 0; i <= 100; ++i) p.spillwayJobTexts[i] = "old " + std::to_string(i);
    // Copied after the markers are in place, to compare with after the walk.
    const Project before(p);
    // The result is the text behind the blank record that ended the walk, or an empty string when
    // the walk reached the end.
    const std::string rest = WalkInputText(p, Join(c.records));
    EXPECT_EQ(rest, c.rest) << c.what;
    EXPECT_EQ(p.inputs.Text(kProjectId), c.projectId) << c.what;
    // The loop covers the full range 0 to 100 and not just the elements named in the case, so
    // stray writes fail too.
    for (int i = 0; i <= 100; ++i) {
      const auto it = c.stored.find(i);
      EXPECT_EQ(p.spillwayJobTexts[i], it == c.stored.end() ? before.spillwayJobTexts[i] : it->second)
          << c.what << ", element " << i;
    }
    // Only a header record sets the run option (and then element 0).
    EXPECT_EQ(p.runOptionLetter, c.stored.count(0) ? "L" : "X") << c.what;
    // Nothing else of the project changes.
    EXPECT_EQ(p.damJobText, before.damJobText) << c.what;
  }
}

TEST(InputWalk, LineEndsOfAnyKind) {
  const std::vector<std::string> records = {"STRUCTURE", "GO,REACH", At21("SAVMOV", "5")};
  // Whatever ends the input records, the stored text has CR LF. On failure the printed code tells
  // a lone CR (13) from the other two (10).
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    Project p;
    WalkInputText(p, Join(records, end));
    EXPECT_EQ(p.spillwayJobTexts[5], "STRUCTURE\r\nGO,REACH\r\n") << int(end.back());
  }
  // No line end after the last record.
  Project p;
  // At21 with an empty field just fills the record up to column 20; the 11 stays in columns 11-20,
  // where ADDMOV has its number. The record must take effect although the text stops right behind
  // it.
  WalkInputText(p, "WSDATA\r\n" + At21("ADDMOV    11", ""));
  EXPECT_EQ(p.spillwayJobTexts[11], "WSDATA\r\n");
}

TEST(InputWalk, DeckReadFromDiskIsWalkedWithoutChange) {
  for (const char* deck : {"minimal.QLC", "full.QLC", "hood.QLC", "drawdown.QLC"}) {
    Project p;
    ReadInputFile(p, std::string(QUELDA_TEST_DATA) + "/project/" + deck);
    // Taken after the read, because ReadInputFile itself fills the project; the comparison then
    // covers the walk alone.
    const Project before(p);
    // The walk gets the job text that the read left in the same project, and must not overwrite
    // the ID, spillway texts or run option found there.
    WalkInputText(p, p.damJobText);
    EXPECT_EQ(p.inputs.Text(kProjectId), before.inputs.Text(kProjectId)) << deck;
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(p.spillwayJobTexts[i], before.spillwayJobTexts[i]) << deck;
    EXPECT_EQ(p.runOptionLetter, before.runOptionLetter) << deck;
  }
}

}  // namespace
