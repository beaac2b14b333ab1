// Open and save, twice: for every deck the reader accepts, the second save
// gives the bytes of the first (a deck must never drift from save to save).
// Covers every deck of the test data, the example, and decks that used to
// drift; a deck the engines run opens, with a note for each record a save
// will rewrite; what the engines cannot run either is refused with a reason
// that names the record.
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
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::readFile;
using quelda::testsupport::TempDir;

namespace {

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example" / "EXAMPLE.QLC";

DeckNotes Open(Project& p, const fs::path& deck) { return quelda::testsupport::OpenDeck(p, deck); }
using quelda::testsupport::SavedBytes;

// Opens the deck at `path` and saves it over itself; its bytes afterwards.
std::string OpenAndSave(const fs::path& path) {
  quelda::testsupport::OpenAndSaveDeck(path);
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

// The first line of `lines` that begins with `keyword`, or the end.
std::vector<std::string>::iterator LineOf(std::vector<std::string>& lines, const std::string& keyword) {
  return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(keyword, 0) == 0; });
}

// The example deck with the line `offset` after its first `keyword` line
// edited, written as `name` in `dir`; empty when the example has no such line.
fs::path EditedExample(const TempDir& dir, const char* name, const std::string& keyword, int offset,
                       const std::function<std::string(const std::string&)>& edit) {
  auto lines = ExampleLines();
  const auto at = LineOf(lines, keyword);
  if (at == lines.end()) return {};
  *(at + offset) = edit(*(at + offset));
  const fs::path deck = dir.path / name;
  quelda::testsupport::writeFile(deck, Joined(lines));
  return deck;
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

// What the engines cannot run either stays refused, naming the record.
TEST(DeckRoundTrip, ALineTheEnginesCannotRunIsRefusedNamingItsRecord) {
  // Edits of the line `offset` lines after the first line starting with `keyword`.
  const struct {
    const char* what;
    const char* keyword;
    int offset;  // the line edited, counted from the keyword's
    std::function<std::string(const std::string&)> edit;
    const char* reason;
  } cases[] = {
      {"structure table whose ENDTABLE is shifted", "UPSTREAM", -1,
       [](const std::string& l) { return "      " + l; },
       "The STRUCTURE table holds the line \"ENDTABLE\", a record in a table (is its ENDTABLE missing or "
       "moved?)"},
      // Row 1 without an elevation is at 0 to the dam engine; a later one
      // makes the elevations decrease, and the engine stops.
      {"structure row without its elevation", "STRUCTURE", 2, [](const std::string& l) { return l.substr(9); },
       "Row 2 of the STRUCTURE table has no elevation (\"1025.0              20        8\"): a save would end the "
       "table there"},
      {"blank crest row before others", "CRESTPRFL", 2, [](const std::string&) { return std::string(30, ' '); },
       "Row 2 of the CRESTPRFL table has no elevation (\"\"): a save would end the table there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = EditedExample(dir, "SHIFTED.QLC", c.keyword, c.offset, c.edit);
    ASSERT_FALSE(deck.empty());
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

// The lines of a deck that a save changed: "-" and the old line, "+" and the
// new one, in the deck's order around the lines both keep.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
  // The save's own marks are no input: the time it marked the dam report,
  // and the report's path, which names the deck's folder.
  auto comparable = [](const std::string& text) {
    auto lines = SplitLines(text);
    for (auto& l : lines) {
      if (l.rfind("MODIFIED", 0) == 0) l = "MODIFIED";
      if (l.rfind("QUELDA    ", 0) == 0 && l.size() > 20 && l[10] >= '1' && l[10] <= '3') l = l.substr(0, 20);
    }
    return lines;
  };
  const auto a = comparable(before), b = comparable(after);
  // Longest common subsequence, small decks only.
  std::vector<std::vector<int>> l(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      l[i][j] = a[i] == b[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
  std::vector<std::string> out;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
    } else if (j == b.size() || (i < a.size() && l[i + 1][j] >= l[i][j + 1])) {
      out.push_back("-" + a[i++]);
    } else {
      out.push_back("+" + b[j++]);
    }
  }
  return out;
}

// Decks the engines run that the reader cannot keep as stored, and a deck the
// program saved with an elevation longer than its field: each opens, reads
// as the engines read it, says once what a save will rewrite, and saves the
// same bytes twice.
TEST(DeckRoundTrip, DecksTheEnginesRunOpenWithTheirNotesAndSaveStable) {
  const fs::path data = fs::path(QUELDA_TEST_DATA) / "project";
  const std::string point3 = "ASSPRFL table of auxiliary spillway 1: point 3 has the elevation \"1048.123456\", "
                             "longer than its columns 61-70; it is read as the spillway engine reads it, "
                             "\"1048.12345\", and a save writes that.";
  const struct {
    const char* deck;
    DeckNotes notes;
    std::vector<std::string> changed;  // by the first save, deck and job lines
  } cases[] = {
      // Saved by the program with 1048.123456 typed for point 3: the job kept
      // it as typed, the deck's surface table its first ten characters.
      {"longelev.QLC",
       {point3},
       {"-          -300      1046.0    -100      1047.5    0         1048.123456",
        "+          -300      1046.0    -100      1047.5    0         1048.12345"}},
      // A surveyor's note in columns 71-74 of a surface row.
      {"surfnote.QLC",
       {"ASSURFACE table of auxiliary spillway 1: row 2 holds \"BM-1\" past column 70, which no program reads; a "
        "save leaves it out."},
       {"-          -100      1047.5    5.0       0.9       1         1.5       BM-1",
        "+          -100      1047.5    5.0       0.9       1         1.5       "}},
      // Point 2 has an elevation and no station, in the surface table and in
      // the job: both engines read station 0 there, and the save writes it.
      // The job's reaches are made from the profile's points.
      {"nostation.QLC",
       {"ASSPRFL table of auxiliary spillway 1: point 2 has the elevation \"1047.5\" but no station; it is read "
        "as the spillway engine reads it, station 0, and a save writes \"0\".",
        "ASSURFACE table of auxiliary spillway 1: row 2 (\"1047.5    5.0       0.9       1         1.5\") has no "
        "station; it is read as the engines read it, station 0, and a save writes \"0\".",
        // The job's own reaches end and begin at -100, which the profile does not hold.
        "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads xsx1(2) as -100 today; the saved job "
        "would give it 0.",
        "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads xsx2(1) as -100 today; the saved job "
        "would give it 0."},
       {"-                    1047.5    5.0       0.9       1         1.5       ",
        "+          0         1047.5    5.0       0.9       1         1.5       ",
        "-          -300      1046.0              1047.5    0         1048.0",
        "+          -300      1046.0    0         1047.5    0         1048.0",
        "-          -300      -100      5.0       0.9       1         1.5",
        "-          -100      0         5.0       0.9       1         1.5",
        "+          -300      0         5.0       0.9       1         1.5",
        "+          0         0         5.0       0.9       1         1.5"}},
      // An analysis word of the engines' own reading: N, no breach.
      {"optword.QLC",
       {"OPTION: the analysis \"NONE\" (columns 41-50) is read as the engines read column 41, no breach analysis; "
        "a save writes \"NOBREACH\"."},
       {"-OPTION    SIMPLE    EARTH               NONE      ", "+OPTION    SIMPLE    EARTH               NOBREACH  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = dir.path / c.deck;
    fs::copy_file(data / c.deck, deck);
    const std::string stored = readFile(deck);
    Project p;
    EXPECT_EQ(Open(p, deck), c.notes);
    // What the grid shows is what the deck's own surface table holds.
    const auto lines = SplitLines(readFile(deck));
    auto surface = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("ASSURFACE 1", 0) == 0; });
    ASSERT_NE(surface, lines.end());
    EXPECT_EQ(p.auxSpillwayRecords[0].profile(2, 3), TrimBlanks((surface + 3)->substr(20, 10)));
    std::string message;
    ASSERT_TRUE(SaveDeck(p, deck.string(), &message)) << message;
    const std::string first = SavedBytes(deck);
    EXPECT_EQ(ChangedLines(stored, readFile(deck)), c.changed);
    EXPECT_EQ(OpenAndSave(deck), first);
    // The saved deck opens without a note.
    Project again;
    EXPECT_EQ(Open(again, deck), DeckNotes{});
  }
}

// A breach deck's headcut record: a stress-law record without values (the
// dam engine stops on it) is noted and left out by the save, as a deck
// without one gets none; one with values is kept.
TEST(DeckRoundTrip, AHeadcutRecordWithoutValuesIsLeftOut) {
  const struct {
    const char* record;
    DeckNotes notes;
    bool kept;
  } cases[] = {
      {"HCMODEL   2",
       {"HCMODEL: the stress law model has no values (columns 21-60); the dam engine stops on such a record "
        "(\"Stress Law needs a total unit weight above 0\"), and a save leaves the record out."},
       false},
      {"HCMODEL   2         120       1.5       100       0.3", {}, true},
      {"HCMODEL   1", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    TempDir dir{"quelda-roundtrip-"};
    auto lines = ExampleLines();
    LineOf(lines, "OPTION")->replace(40, 10, "BREACH    ");
    lines.insert(LineOf(lines, "HYD"), c.record);
    const fs::path deck = dir.path / "HEADCUT.QLC";
    quelda::testsupport::writeFile(deck, Joined(lines));
    Project p;
    EXPECT_EQ(Open(p, deck), c.notes);
    std::string message;
    ASSERT_TRUE(SaveDeck(p, deck.string(), &message)) << message;
    auto saved = SplitLines(readFile(deck));
    const auto headcut = LineOf(saved, "HCMODEL");
    EXPECT_EQ(headcut != saved.end(), c.kept);
    if (c.kept && headcut != saved.end()) {
      EXPECT_EQ(TrimBlanks(*headcut), TrimBlanks(c.record));
    }
  }
}

// A profile spillway's points come from its job, read after the deck's own
// surface table: a surface row that the job gives another point, or none,
// is noted with what the save writes.
TEST(DeckRoundTrip, SurfaceRowsTheJobRewritesAreNoted) {
  const struct {
    const char* what;
    const char* keyword;
    int offset;
    std::function<std::string(const std::string&)> edit;
    DeckNotes notes;
    std::vector<std::string> savedRows;  // the first two rows of the saved surface table
  } cases[] = {
      {"surface row without its station", "ASSURFACE 1", 1,
       [](const std::string& l) { return std::string(20, ' ') + l.substr(20); },
       {"ASSURFACE table of auxiliary spillway 1: row 1 (\"1046.0    5.0       0.9       1         1.5\") differs "
        "from point 1 of the spillway's job (ASSPRFL table); a save writes the job's station \"-300\" and elevation "
        "\"1046.0\"."},
       {"          -300      1046.0    5.0       0.9       1         1.5       ",
        "          -100      1047.5    5.0       0.9       1         1.5       "}},
      {"job point without station or elevation", "ASSPRFL", 1,
       [](const std::string& l) { return l.substr(0, 30) + std::string(20, ' ') + l.substr(50); },
       {"ASSURFACE table of auxiliary spillway 1: row 2 (\"-100      1047.5    5.0       0.9       1         1.5\") "
        "has no station in the spillway's job (ASSPRFL table); a save leaves the point out, as it leaves out every "
        "point without a station.",
        // The job's profile and reaches, read by the spillway engine with the
        // blank point, move up a place.
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads nspi as 7 today; the saved job "
        "would give it 6.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads ibg as 3 today; the saved job "
        "would give it 2.",
        "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads nsrch as 6 today; the saved "
        "job would give it 5.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads xsi(3) as 0 today; the saved "
        "job would give it 100.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads xsi(4) as 100 today; the saved "
        "job would give it 250.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads xsi(5) as 250 today; the saved "
        "job would give it 450.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads xsi (2 other entries) as others "
        "today; the saved job would give it others.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads ysi(2) as 0 today; the saved "
        "job would give it 1048.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads ysi(3) as 1048 today; the saved "
        "job would give it 1047.6.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads ysi(4) as 1047.6 today; the "
        "saved job would give it 1044.",
        "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads ysi (3 other entries) as others "
        "today; the saved job would give it others.",
        "The job of auxiliary spillway 1: 20 more values the spillway engine reads differ in the saved job."},
       {"          -300      1046.0    5.0       0.9       1         1.5       ",
        "          0         1048.0    5.0       0.9       1         1.5       "}}
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = EditedExample(dir, "EDITED.QLC", c.keyword, c.offset, c.edit);
    ASSERT_FALSE(deck.empty());
    Project p;
    EXPECT_EQ(Open(p, deck), c.notes);
    std::string message;
    ASSERT_TRUE(SaveDeck(p, deck.string(), &message)) << message;
    const auto saved = SplitLines(readFile(deck));
    auto surface = std::find_if(saved.begin(), saved.end(),
                                [](const std::string& l) { return l.rfind("ASSURFACE 1", 0) == 0; });
    ASSERT_NE(surface, saved.end());
    ASSERT_GT(saved.end() - surface, 2);
    EXPECT_EQ(std::vector<std::string>(surface + 1, surface + 3), c.savedRows);
    const std::string first = SavedBytes(deck);
    EXPECT_EQ(OpenAndSave(deck), first);
  }
}

// The last field of a record holds ten columns, in the grid, the writer and
// every reader: a deck saved by an earlier version with a longer value there
// (it wrote such fields as typed) opens, reads the value as the engines do,
// names the record, and its first save writes the value cut to its columns.
TEST(DeckRoundTrip, LastFieldsStoredLongerThanTheirColumnsAreReadAsTheEnginesReadThem) {
  const fs::path data = fs::path(QUELDA_TEST_DATA) / "project";
  const struct {
    const char* source;
    const char* keyword;
    const char* stored;  // the record as the earlier version wrote it
    const char* note;
    const char* saved;
  } cases[] = {
      {"optword.QLC", "UPSTREAM", "UPSTREAM  3.0       5.00000000001",
       "UPSTREAM: the retardance curve index \"5.00000000001\", longer than its columns 21-30; it is read as the "
       "engines read it, \"5.00000000\", and a save writes that.",
       "UPSTREAM  3.0       5.00000000"},
      {"optword.QLC", "DWNSTREAM", "DWNSTREAM 2.5       5.0       0.8       1         15        0.02000000001",
       "DWNSTREAM: the particle diameter \"0.02000000001\", longer than its columns 61-70; it is read as the "
       "engines read it, \"0.02000000\", and a save writes that.",
       "DWNSTREAM 2.5       5.0       0.8       1         15        0.02000000"},
      {"drawdown.QLC", "OPTION", "OPTION    SIMPLE    BARESOIL  NOPS      DRAWDOWN  50        FEET      120.0000001",
       "OPTION: the drawdown reference time \"120.0000001\", longer than its columns 71-80; it is read as the "
       "engines read it, \"120.000000\", and a save writes that.",
       "OPTION    SIMPLE    BARESOIL  NOPS      DRAWDOWN  50        FEET      120.000000"},
      {"hood.QLC", "HCMODEL", "HCMODEL   2         120       1.0       500       0.20000000001",
       "HCMODEL: the critical shear stress \"0.20000000001\", longer than its columns 51-60; it is read as the "
       "engines read it, \"0.20000000\", and a save writes that.",
       "HCMODEL   2         120       1.0       500       0.20000000"},
      {"full.QLC", "CONDUIT", "CONDUIT   0.5       0.5       85        50        BM-1",
       "CONDUIT: the line \"CONDUIT   0.5       0.5       85        50\" holds \"BM-1\" past column 50, which no "
       "program reads; a save leaves it out.",
       "CONDUIT   0.5       0.5       85        50"},
      // Its job gives the spillway the same value, within the job's field.
      {"optword.QLC", "ASSURFACE 1", "ASSURFACE 1RIGHT AUX3.0       100      10.5       600.0000000001",
       "ASSURFACE record of auxiliary spillway 1: the end of the constructed exit channel \"600.0000000001\" "
       "(columns 51 on) is read as \"600\"; a save writes \"600\".",
       "ASSURFACE 1RIGHT AUX3.0       100      10.5       600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    auto lines = SplitLines(readFile(data / c.source));
    auto at = LineOf(lines, c.keyword);
    ASSERT_NE(at, lines.end());
    *at = c.stored;
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = dir.path / "LONG.QLC";
    quelda::testsupport::writeFile(deck, Joined(lines));
    Project p;
    DeckNotes expected{c.note};
    if (std::string(c.source) == "optword.QLC")
      expected.insert(expected.begin(), "OPTION: the analysis \"NONE\" (columns 41-50) is read as the engines read "
                                        "column 41, no breach analysis; a save writes \"NOBREACH\".");
    EXPECT_EQ(Open(p, deck), expected);
    std::string message;
    ASSERT_TRUE(SaveDeck(p, deck.string(), &message)) << message;
    const auto saved = SplitLines(readFile(deck));
    EXPECT_EQ(saved[at - lines.begin()], c.saved);
    const std::string first = SavedBytes(deck);
    EXPECT_EQ(OpenAndSave(deck), first);
  }
}

// Every spelling of the analysis that the dam engine and the checker take
// (column 41, upper-cased): the deck opens with the analysis they read,
// noted when the save writes another word, and saves stable.
TEST(DeckRoundTrip, EveryAnalysisSpellingTheEnginesTakeOpensWithTheirAnalysis) {
  const fs::path data = fs::path(QUELDA_TEST_DATA) / "project";
  const std::string pi = "frmProjectInformation.";
  const struct {
    const char* source;  // the stored deck whose OPTION record is edited
    const char* fields;  // columns 41 on of the edited record
    const char* option;  // the analysis read
    int drawdown;
    const char* saved;  // columns 41 on of the saved record
    const char* note;   // "" when the save writes the same word
  } cases[] = {
      {"optword.QLC", "NONE      ", "optNoBreachAnalysis", 0, "NOBREACH  ",
       "OPTION: the analysis \"NONE\" (columns 41-50) is read as the engines read column 41, no breach analysis; a "
       "save writes \"NOBREACH\"."},
      {"optword.QLC", "nobreach  ", "optNoBreachAnalysis", 0, "NOBREACH  ",
       "OPTION: the analysis \"nobreach\" (columns 41-50) is read as the engines read column 41, no breach "
       "analysis; a save writes \"NOBREACH\"."},
      {"optword.QLC", "N", "optNoBreachAnalysis", 0, "NOBREACH  ",
       "OPTION: the analysis \"N\" (columns 41-50) is read as the engines read column 41, no breach analysis; a "
       "save writes \"NOBREACH\"."},
      {"optword.QLC", "NOBREACH  ", "optNoBreachAnalysis", 0, "NOBREACH  ", ""},
      {"optword.QLC", "NOBA      ", "optNoBreachAnalysis", 0, "NOBREACH  ", ""},
      {"hood.QLC", "BREACH    ", "optOvertoppingBreachAnalysis", 0, "BREACH    ", ""},
      {"hood.QLC", "b", "optOvertoppingBreachAnalysis", 0, "BREACH    ",
       "OPTION: the analysis \"b\" (columns 41-50) is read as the engines read column 41, overtopping breach "
       "analysis; a save writes \"BREACH\"."},
      {"hood.QLC", "OVERTOP   ", "optOvertoppingBreachAnalysis", 0, "BREACH    ",
       "OPTION: the analysis \"OVERTOP\" (columns 41-50) is read as the engines read column 41, overtopping "
       "breach analysis; a save writes \"BREACH\"."},
      // A word that does not start in column 41: the engines read a blank.
      {"optword.QLC", " NOBREACH ", "optOvertoppingBreachAnalysis", 0, "BREACH    ",
       "OPTION: the analysis \"NOBREACH\" (columns 41-50) is read as the engines read column 41, overtopping "
       "breach analysis; a save writes \"BREACH\"."},
      {"full.QLC", "INTERNAL  ", "optInternalErosionBreachAnalysis", 0, "INTERNAL  ", ""},
      {"full.QLC", "internal  ", "optInternalErosionBreachAnalysis", 0, "INTERNAL  ",
       "OPTION: the analysis \"internal\" (columns 41-50) is read as the engines read column 41, internal "
       "erosion breach analysis; a save writes \"INTERNAL\"."},
      {"full.QLC", "I", "optInternalErosionBreachAnalysis", 0, "INTERNAL  ",
       "OPTION: the analysis \"I\" (columns 41-50) is read as the engines read column 41, internal erosion "
       "breach analysis; a save writes \"INTERNAL\"."},
      {"drawdown.QLC", "DRAWDOWN  50        FEET      120", "optNoBreachAnalysis", 1,
       "DRAWDOWN  50        FEET      120", ""},
      {"drawdown.QLC", "drawdown  50        FEET      120", "optNoBreachAnalysis", 1,
       "DRAWDOWN  50        FEET      120",
       "OPTION: the analysis \"drawdown\" (columns 41-50) is read as the engines read column 41, drawdown; a save "
       "writes \"DRAWDOWN\"."},
      {"drawdown.QLC", "D         50        FEET      120", "optNoBreachAnalysis", 1,
       "DRAWDOWN  50        FEET      120",
       "OPTION: the analysis \"D\" (columns 41-50) is read as the engines read column 41, drawdown; a save writes "
       "\"DRAWDOWN\"."},
      // The reference unit as the dam engine reads it: FEET in any case, else
      // a percentage.
      {"drawdown.QLC", "DRAWDOWN  50        feet      120", "optNoBreachAnalysis", 1,
       "DRAWDOWN  50        FEET      120",
       "OPTION: the drawdown reference unit \"feet\" (columns 61-70) is read as the dam engine reads it, feet; a "
       "save writes \"FEET\"."},
      {"drawdown.QLC", "DRAWDOWN  50                  120", "optNoBreachAnalysis", 1,
       "DRAWDOWN  50        PERCENT   120",
       "OPTION: the drawdown reference unit \"\" (columns 61-70) is read as the dam engine reads it, percent; a "
       "save writes \"PERCENT\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " \"" + c.fields + "\"");
    auto lines = SplitLines(readFile(data / c.source));
    auto option = LineOf(lines, "OPTION");
    ASSERT_NE(option, lines.end());
    const std::string head = option->substr(0, 40);
    *option = head + c.fields;
    TempDir dir{"quelda-roundtrip-"};
    const fs::path deck = dir.path / "ANALYSIS.QLC";
    quelda::testsupport::writeFile(deck, Joined(lines));
    Project p;
    EXPECT_EQ(Open(p, deck), std::string(c.note).empty() ? DeckNotes{} : DeckNotes{c.note});
    EXPECT_EQ(p.inputs.Option(pi + c.option), -1);
    EXPECT_EQ(p.inputs.Check("frmHydrographData.chk10daydrawdown"), c.drawdown);
    std::string message;
    ASSERT_TRUE(SaveDeck(p, deck.string(), &message)) << message;
    const std::string first = SavedBytes(deck);
    EXPECT_EQ(SplitLines(readFile(deck))[1], head + c.saved);
    EXPECT_EQ(OpenAndSave(deck), first);
  }
}

}  // namespace
