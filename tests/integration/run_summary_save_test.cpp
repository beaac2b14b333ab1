// The dam run summary of a deck and of the deck a save writes: its items
// that give the deck's own values are the ones the dam engine runs with, so
// the two summaries agree wherever the engine reads the two decks alike, and
// otherwise the open names the difference. The enumeration over every stored
// deck is saved_fixtures_test (the summary is one of the results compared);
// here the decks where the summary used to read the report's echo of records
// the engine passes over or reads otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text.h"
#include "tests/integration/deck_save_check.h"
#include "tests/integration/outputs.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;
using quelda::testsupport::fields10;

namespace {

using Lines = std::vector<std::string>;

const fs::path kSource = QUELDA_SOURCE_DIR;

// The deck's lines with the first line of each word given replaced and
// lines added before its first ENDRUN.
Lines Edited(const fs::path& deck, const std::vector<std::pair<std::string, std::string>>& replaced,
             const Lines& added) {
  Lines lines = ReadLines(deck);
  for (const auto& [word, line] : replaced)
    for (auto& l : lines)
      if (RecordWord(l) == word) {
        l = line;
        break;
      }
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (RecordWord(lines[k]) == "ENDRUN") {
      lines.insert(lines.begin() + static_cast<long>(k), added.begin(), added.end());
      break;
    }
  return lines;
}

bool Holds(const DeckNotes& notes, const std::string& text) {
  for (const auto& n : notes)
    if (n.find(text) != std::string::npos) return true;
  return false;
}

TEST(RunSummarySave, TheSummaryOfADeckAndOfItsSaveAgreeOrTheOpenSaysWhy) {
  struct Case {
    std::string name;
    Lines deck;
    std::vector<std::pair<int, std::string>> lines;  // summary line k of the deck's run
    std::string note;                                // a note the open gives ("" for none asked)
    // The engine reads the deck and its save alike: every result, the
    // summary with them, is the same.
    bool readAlike;
  };
  const std::vector<Case> cases = {
      {"a conduit in a run without internal erosion",
       Edited(kSource / "examples" / "Example" / "EXAMPLE.QLC", {},
              {fields10({"CONDUIT", "2.0", "2.0", "1025.0", "400"})}),
       {{19, "N/A"}, {20, "N/A"}, {21, "N/A"}, {22, "N/A"}, {23, "N/A"}, {49, "1"}},
       // The warning the engine gives for the record (line 49) is gone from
       // the saved deck's run: the open says the save leaves the record out.
       "is passed over by the dam engine in a run without internal erosion, with a warning in its report", false},
      {"IEMODEL and then HCMODEL in an internal-erosion run",
       Edited(kSource / "tests" / "data" / "dam" / "INTERNAL.QLC", {},
              {fields10({"HCMODEL", "1", "", "0.7", "", "0.4", "2.5"})}),
       {{19, "2.0"}, {38, "Energy Law"}, {39, "N/A"}, {40, "0.7"}, {41, "N/A"}, {42, "0.4"}, {43, "2.5"}},
       "", false},
      {"a bare-soil face with columns 41-50 filled",
       Edited(kSource / "examples" / "Example" / "EXAMPLE.QLC",
              {{"OPTION", fields10({"OPTION", "SIMPLE", "BARESOIL", "", "NOBREACH"})},
               {"DWNSTREAM", fields10({"DWNSTREAM", "2.5", "0.035", "0.5", "1"})}},
              {}),
       {{29, "0.035"}, {30, "N/A"}, {31, "N/A"}},
       "holds \"1\" past column 40, which no program reads", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveCheck check = CheckDamSave(c.deck);
    ASSERT_FALSE(check.refused) << check.reason;
    ASSERT_FALSE(check.saveFailed) << check.reason;
    ASSERT_TRUE(check.originalRuns);
    ASSERT_EQ(check.summary.size(), 49u);
    for (const auto& [k, text] : c.lines)
      EXPECT_EQ(check.summary[static_cast<std::size_t>(k - 1)], text) << "line " << k;
    if (!c.note.empty()) {
      EXPECT_TRUE(Holds(check.notes, c.note)) << "no note holds: " << c.note;
    }
    // The summary is one of the results compared: the saved deck's agrees,
    // or a note of the open tells what the save changes.
    if (c.readAlike || check.notes.empty()) {
      EXPECT_EQ(check.difference, "") << check.savedDeck;
    }
    if (!check.difference.empty()) {
      EXPECT_FALSE(check.notes.empty()) << check.difference;
    }
  }
}

}  // namespace
