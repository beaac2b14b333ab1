// Open and save, twice: for every deck the reader accepts, the second save
// gives the bytes of the first (a deck must never drift from save to save).
// Covers every deck of the test data, the example, and decks that used to
// drift; a deck the reader cannot take whole is refused with a reason that
// names the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "project/deck.h"
#include "common/text.h"
#include "project/fields.h"
#include "project/project.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::readFile;
using quelda::testsupport::TempDir;

namespace {

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example" / "EXAMPLE.QLC";

// Opens `deck` as the Open File command does (a fresh input, then the read).
void Open(Project& p, const fs::path& deck) {
  InitializeDataModel(p, fs::path(QUELDA_TEST_DATA) / "no-install");
  UnloadInputScreens(p);
  ResetProjectData(p);
  ReadInputFile(p, deck.string());
  p.currentInputFile = deck.string();
}

// The deck and its job files as one text. A MODIFIED record carries the time
// the save marked the dam report, not input: its value is left out.
std::string SavedBytes(const fs::path& deck) {
  std::string all = readFile(deck);
  for (int n = 1; n <= 3; ++n) {
    const fs::path job = JobFilePath(deck.string(), n);
    all += "\n--- job " + std::to_string(n) + (fs::exists(job) ? "\n" + readFile(job) : " absent\n");
  }
  std::string out;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\n', at);
    end = end == std::string::npos ? all.size() : end + 1;
    const std::string line = all.substr(at, end - at);
    out += line.rfind("MODIFIED", 0) == 0 ? std::string("MODIFIED\n") : line;
    at = end;
  }
  return out;
}

// Opens the deck at `path` and saves it over itself; its bytes afterwards.
std::string OpenAndSave(const fs::path& path) {
  Project p;
  Open(p, path);
  std::string message;
  EXPECT_TRUE(SaveDeck(p, path.string(), &message)) << message;
  return SavedBytes(path);
}

// Whether the reader takes the deck at all.
bool Readable(const fs::path& path) {
  Project p;
  try {
    Open(p, path);
  } catch (const DeckReadError&) {
    return false;
  }
  return true;
}

std::vector<fs::path> FixtureDecks() {
  std::vector<fs::path> decks{kExample};
  for (const auto& e : fs::recursive_directory_iterator(QUELDA_TEST_DATA))
    if (e.is_regular_file() && ToUpperAscii(e.path().extension().string()) == ".QLC") decks.push_back(e.path());
  return decks;
}

std::vector<std::string> ExampleLines() { return SplitLines(readFile(kExample)); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The two saves of a copy of `deck` in a folder of its own.
void ExpectStableSaves(const fs::path& deck, const std::string& name) {
  SCOPED_TRACE(deck.string());
  TempDir dir{"quelda-roundtrip-"};
  const fs::path copy = dir.path / name;
  fs::copy_file(deck, copy);
  const std::string first = OpenAndSave(copy);
  const std::string second = OpenAndSave(copy);
  EXPECT_EQ(second, first);
}

TEST(DeckRoundTrip, EveryFixtureDeckSavesTheSameBytesTwice) {
  const auto decks = FixtureDecks();
  ASSERT_GT(decks.size(), 20u);
  std::vector<std::string> refused;
  for (const fs::path& deck : decks) {
    if (!Readable(deck)) {
      refused.push_back(fs::relative(deck, QUELDA_TEST_DATA).generic_string());
      continue;
    }
    ExpectStableSaves(deck, deck.filename().string());
  }
  // The one fixture that is no deck at all.
  EXPECT_EQ(refused, std::vector<std::string>{"import/empty.QLC"});
}

TEST(DeckRoundTrip, DecksThatUsedToDriftSaveTheSameBytesTwice) {
  const fs::path drawdown = fs::path(QUELDA_TEST_DATA) / "project" / "drawdown.QLC";
  const struct {
    const char* name;
    fs::path source;
    std::function<void(std::vector<std::string>&)> edit;
  } cases[] = {
      // No principal-spillway records and no NOPS: the first save adds them
      // with the type the reader takes for a deck that names none.
      {"NOPSP.QLC", kExample,
       [](std::vector<std::string>& lines) {
         std::erase_if(lines, [](const std::string& l) { return l.rfind("PSp", 0) == 0; });
       }},
      // The same with "HD" written for no type, as earlier versions did.
      {"OLDHD.QLC", kExample,
       [](std::vector<std::string>& lines) {
         for (auto& l : lines)
           if (l.rfind("PSpDATA", 0) == 0) l.replace(70, 2, "HD");
       }},
      // A drawdown run whose third tolerance is blank.
      {"BLANKTOL.QLC", drawdown,
       [](std::vector<std::string>& lines) {
         for (auto& l : lines)
           if (l.rfind("HYD", 0) == 0) l.replace(70, 10, std::string(10, ' '));
       }},
      // A job profile with a point left blank between two others: the save
      // keeps the points that have stations, in the deck and in the job alike.
      {"GAP.QLC", kExample,
       [](std::vector<std::string>& lines) {
         auto at = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("ASSPRFL", 0) == 0; });
         (at + 1)->replace(30, 20, std::string(20, ' '));
       }},
      // An OPTION record with a blank analysis word.
      {"BLANKWORD.QLC", kExample,
       [](std::vector<std::string>& lines) {
         for (auto& l : lines)
           if (l.rfind("OPTION", 0) == 0) l.replace(40, 10, std::string(10, ' '));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = dir.path / "source.QLC";
    auto lines = SplitLines(readFile(c.source));
    c.edit(lines);
    quelda::testsupport::writeFile(deck, Joined(lines));
    ExpectStableSaves(deck, c.name);
  }
}

// What the next save could not write back as it was read.
TEST(DeckRoundTrip, ALineThatCannotBeTakenWholeIsRefusedNamingItsRecord) {
  // Edits of the line after the first line starting with `keyword`.
  const struct {
    const char* what;
    const char* keyword;
    int offset;  // the line edited, counted from the keyword's
    std::function<std::string(const std::string&)> edit;
    const char* reason;
  } cases[] = {
      {"job profile line shifted right by 10 columns", "ASSPRFL", 1,
       [](const std::string& l) { return "          " + l; },
       "the ASSPRFL profile table holds text past column 70: \"-300      1046.0    -100      1047.5    0         "
       "1048.0\""},
      {"job profile point without its station", "ASSPRFL", 1,
       [](const std::string& l) { return l.substr(0, 30) + std::string(10, ' ') + l.substr(40); },
       "point 2 of the ASSPRFL profile table has the elevation \"1047.5\" but no station"},
      {"deck surface row without its station", "ASSURFACE 1", 1,
       [](const std::string& l) { return std::string(20, ' ') + l.substr(20); },
       "row 1 of the ASSURFACE table of spillway 1 has no station: \"1046.0    5.0       0.9       1         "
       "1.5\""},
      {"structure table whose ENDTABLE is shifted", "UPSTREAM", -1,
       [](const std::string& l) { return "      " + l; },
       "The STRUCTURE table holds the line \"ENDTABLE\", a record in a table (is its ENDTABLE missing or "
       "moved?)"},
      {"structure row without its elevation", "STRUCTURE", 1, [](const std::string& l) { return l.substr(9); },
       "Row 1 of the STRUCTURE table has no elevation (\"1020.0              0         0\"): a save would end the "
       "table there"},
      {"blank crest row before others", "CRESTPRFL", 2, [](const std::string&) { return std::string(30, ' '); },
       "Row 2 of the CRESTPRFL table has no station or elevation (\"\"): a save would end the table there"},
      {"analysis word cut by a shifted OPTION record", "OPTION", 0, [](const std::string& l) { return "   " + l; },
       "The OPTION record's analysis word \"NOBREAC\" (columns 41-50) is none of NOBREACH, NOBA, DRAWDOWN, "
       "BREACH and INTERNAL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = ExampleLines();
    auto at = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(c.keyword, 0) == 0; });
    ASSERT_NE(at, lines.end());
    *(at + c.offset) = c.edit(*(at + c.offset));
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = dir.path / "SHIFTED.QLC";
    quelda::testsupport::writeFile(deck, Joined(lines));
    Project p;
    try {
      Open(p, deck);
      ADD_FAILURE() << "the deck was read";
    } catch (const DeckReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // Nothing was written beside the deck.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
  }
}

}  // namespace
