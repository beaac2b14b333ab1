// The open compares the engines' own reading of a deck with their reading of
// what a save writes. Decks the engines read otherwise than a list of fields
// shows (a record or a table given twice, a record read by the options read
// before it, a value filling its field, job records a run reads) are either
// kept by the save, so the saved deck computes what the original computes,
// or named by the open in its Data Check message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/text.h"
#include "project/deck.h"
#include "project/engine_reading.h"
#include "project/fields.h"
#include "project/project.h"
#include "runs/spillway_job.h"
#include "tests/integration/deck_save_check.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

const fs::path kExample = fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example" / "EXAMPLE.QLC";

using Lines = std::vector<std::string>;
using Edit = std::function<void(Lines&)>;

std::size_t Find(const Lines& deck, const std::string& start, std::size_t from = 0) {
  for (std::size_t k = from; k < deck.size(); ++k)
    if (deck[k].rfind(start, 0) == 0) return k;
  ADD_FAILURE() << "no line starts with \"" << start << "\"";
  return deck.size();
}

// Lines put before the first line that starts with `anchor`.
Edit Before(const std::string& anchor, Lines lines) {
  return [=](Lines& deck) { deck.insert(deck.begin() + static_cast<long>(Find(deck, anchor)), lines.begin(), lines.end()); };
}
// The first line that starts with `start` replaced.
Edit Replace(const std::string& start, const std::string& line) {
  return [=](Lines& deck) { deck[Find(deck, start)] = line; };
}
// The first line that starts with `start` moved before the first line that
// starts with `anchor` (after it was taken out).
Edit Move(const std::string& start, const std::string& anchor) {
  return [=](Lines& deck) {
    const std::string line = deck[Find(deck, start)];
    deck.erase(deck.begin() + static_cast<long>(Find(deck, start)));
    deck.insert(deck.begin() + static_cast<long>(Find(deck, anchor)), line);
  };
}

Lines Deck(const fs::path& path, const std::vector<Edit>& edits) {
  Lines deck = SplitLines(testsupport::readFile(path));
  for (const auto& e : edits) e(deck);
  return deck;
}

bool Names(const DeckNotes& notes, const std::string& record) {
  return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.rfind(record, 0) == 0; });
}

std::string Joined(const DeckNotes& notes) {
  std::string s;
  for (const auto& n : notes) s += "\n  " + n;
  return s;
}

using testsupport::OpenWithSeam;

// A writer that writes a value otherwise: the open names it, with the value
// the engines read today and the one the saved deck would give them. With
// the writer as it is the example opens without a note.
TEST(EngineReading, AValueTheSaveWouldWriteOtherwiseIsNamedOnTheOpen) {
  testsupport::TempDir dir{"quelda-enginereading-"};
  const fs::path deck = dir.path / "EXAMPLE.QLC";
  fs::copy_file(kExample, deck);
  EXPECT_EQ(OpenWithSeam(deck, {}), DeckNotes{});

  const DeckNotes dam = OpenWithSeam(deck, [](Project& saved) {
    std::string& t = saved.damJobText;
    t.replace(t.find("1040.0    \r\nPSpDATA"), 6, "1041.0");
  });
  EXPECT_EQ(dam, DeckNotes{"PSpINLET: the dam engine reads hscrest as 1040 today; the saved deck would give it "
                           "1041."});

  const DeckNotes job = OpenWithSeam(deck, [](Project& saved) {
    std::string& t = saved.spillwayJobTexts[0];
    const auto at = t.find("BTMWIDTH");
    t.replace(t.find("100", at), 3, "120");
  });
  EXPECT_EQ(job, DeckNotes{"BTMWIDTH of the job of auxiliary spillway 1: the spillway engine reads bwdth(1) as 100 "
                           "today; the saved job would give it 120."});
}

enum class Fate { Kept, Noted };

struct Kind {
  const char* what;
  fs::path deck;
  std::vector<Edit> edits;
  const char* record;  // the record the note names
  Fate fate;
};

// Each kind on a deck the dam engine runs to its end: a save keeps what the
// engines compute, or the open names the record.
TEST(EngineReading, EveryKindIsKeptOrNamed) {
  const fs::path hood = fs::path(QUELDA_SOURCE_DIR) / "tests" / "data" / "dam" / "HOOD.QLC";
  const fs::path energy = fs::path(QUELDA_SOURCE_DIR) / "tests" / "data" / "dam" / "BREACH_ENERGY.QLC";
  const Kind kinds[] = {
      {"PSpINLET twice, the second shorter", kExample, {Before("PSpDATA", {"PSpINLET  0.7"})}, "PSpINLET", Fate::Kept},
      {"DWNSTREAM twice, the second shorter", kExample, {Before("PSpINLET", {"DWNSTREAM 3.0       4.0"})}, "DWNSTREAM",
       Fate::Kept},
      {"UPSTREAM twice, the second shorter", kExample, {Before("PSpINLET", {"UPSTREAM  2.5"})}, "UPSTREAM", Fate::Kept},
      {"DAMCREST twice, the second shorter", kExample, {Before("PSpINLET", {"DAMCREST  12.0      4.0"})}, "DAMCREST",
       Fate::Kept},
      {"PSpCOEFFS twice with blank fields", kExample, {Before("TAILWATER", {"PSpCOEFFS 0.7                 3.0"})},
       "PSpCOEFFS", Fate::Kept},
      {"PSpHOOD twice, the second shorter", hood, {Before("PSpCOEFFS", {"PSpHOOD   140.0"})}, "PSpHOOD", Fate::Kept},
      {"OPTION twice, the second ending before column 41", kExample, {Before("HYD", {"OPTION    SIMPLE    EARTH"})},
       "OPTION", Fate::Kept},
      {"TAILWATER twice, the second shorter", kExample,
       {Before("ASSURFACE", {"TAILWATER", "          1020.0    0", "          1030.0    3000", "ENDTABLE"})},
       "TAILWATER", Fate::Kept},
      {"STRUCTURE twice, the second shorter", kExample,
       {Before("UPSTREAM", {"STRUCTURE SITE3", "                    1020.0              0         0",
                            "                    1040.0              500       60",
                            "                    1060.0              2400      140", "ENDTABLE"})},
       "STRUCTURE", Fate::Kept},
      {"CRESTPRFL twice, the second shorter", kExample,
       {Before("STROUTE", {"CRESTPRFL", "          0         1058.0", "          450       1056.5",
                           "          900       1058.5", "ENDTABLE"})},
       "CRESTPRFL", Fate::Noted},
      {"OPTION after the face records", kExample, {Move("OPTION", "PSpINLET")}, "DWNSTREAM", Fate::Noted},
      {"constant flows filling their field", kExample, {Replace("                    2467.4", "                    +002467.4 2529.5    2572.7    2597.9    2606.0")},
       "HYD", Fate::Kept},
      {"HCMODEL of the energy law with the stress law's fields", energy,
       {Replace("HCMODEL", "HCMODEL   1         120       0.5       20        0.3       1.0")}, "HCMODEL",
       Fate::Noted},
      {"an HYD adjust flag without tolerances", kExample,
       {Replace("HYD       100-YR", "HYD       100-YR    0.25      0.0       1C")}, "HYD", Fate::Kept},
      {"a job with its own hydrograph and no link", kExample,
       {[](Lines& d) { d.erase(d.begin() + static_cast<long>(Find(d, "QUELDA", 2))); },
        Replace("          1         1", "                    50        100       150       100       50")},
       "HYD", Fate::Noted},
      {"a link naming another spillway", kExample, {Replace("QUELDA    1 ", "QUELDA    2         EXAMPLE.OUT")}, "HYD",
       Fate::Noted},
      {"ENDJOB given twice in a job", kExample, {Before("ENDJOB", {"ENDJOB"})}, "job of auxiliary spillway 1",
       Fate::Noted},
      {"a job without ENDJOB", kExample, {Replace("ENDJOB", "*")}, "job of auxiliary spillway 1", Fate::Noted},
      {"a job without its ENDRUN", kExample, {[](Lines& d) { *std::find(d.rbegin(), d.rend(), "ENDRUN") = ""; }}, "job of auxiliary spillway 1",
       Fate::Noted},
      {"a stability spillway whose particle diameter differs in the deck (ASSURFACE) and the job (ASSPRFL)", kExample,
       {Replace("ASSURFACE 1", "ASSURFACE 1RIGHT AUX3.0       100      20.7       600")},
       "ASSURFACE: the dam engine reads aux.partdia(1) as 0.7 today", Fate::Noted},
      {"an integrity spillway whose particle diameter differs in the deck (ASSURFACE) and the job (ASSPRFL)", kExample,
       {Replace("ASSURFACE 1", "ASSURFACE 1RIGHT AUX3.0       100      10.7       600")},
       "ASSURFACE: the dam engine reads aux.partdia(1) as 0.7 today", Fate::Noted},
      {"the profile's last point in the job only", kExample,
       {[](Lines& d) { d.erase(d.begin() + static_cast<long>(Find(d, "          700       1024.0    5.0"))); }},
       "ASSURFACE: the dam engine reads aux.psta (entries) as 6x1 today", Fate::Noted},
      {"a bottom width written 1E2 in the job", kExample, {Replace("BTMWIDTH", "BTMWIDTH  FEET      1E2")},
       "ASSURFACE: the dam engine reads aux.botwidth(1) as 100 today", Fate::Noted},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    const SaveCheck check = CheckDamSave(Deck(k.deck, k.edits));
    ASSERT_FALSE(check.refused) << check.reason;
    ASSERT_FALSE(check.saveFailed) << check.reason;
    EXPECT_TRUE(check.originalRuns);
    if (k.fate == Fate::Kept) {
      EXPECT_EQ(check.difference, "") << Joined(check.notes);
      EXPECT_FALSE(Names(check.notes, k.record)) << Joined(check.notes);
    } else {
      EXPECT_TRUE(Names(check.notes, k.record)) << check.difference << Joined(check.notes);
    }
    if (!check.difference.empty()) {
      EXPECT_TRUE(Names(check.notes, k.record)) << check.difference << Joined(check.notes);
    }
  }
}


// The first job of a deck: its lines after the deck's ENDRUN, up to its
// ENDJOB.
std::string JobOf(const Lines& deck) {
  std::string job;
  for (std::size_t k = Find(deck, "ENDRUN") + 1; k < deck.size(); ++k) {
    job += deck[k] + "\r\n";
    if (KeywordOf(deck[k]) == "ENDJOB") break;
  }
  return job;
}

// A saved job the spillway engine stops reading is named by the record it
// stops at, first; the job's own values after it by the job alone.
TEST(EngineReading, ASavedJobTheEngineStopsReadingIsNamedByTheRecordItStopsAt) {
  const std::string job = JobOf(Deck(kExample, {}));
  std::string saved = job;
  const std::string row = "          4         8         0.002     20        95        0.01";
  ASSERT_NE(saved.find(row), std::string::npos);
  saved.replace(saved.find(row), row.size(), "          4");
  const DeckNotes notes = JobReadingNotes(job, saved, "the job of auxiliary spillway 1");
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[0], "ASMATERIAL of the job of auxiliary spillway 1: the spillway engine computes the job today; it "
                      "would stop reading the saved job at this record, and the job would not be computed.");
  EXPECT_EQ(notes[1], "the job of auxiliary spillway 1: the spillway engine reads how the reading ended as 0 today; "
                      "the saved job would give it 1.");
}

// The header flags of an older job (column 71 "L" or "F", column 72 "8")
// are read by a run, not by an engine: a save keeps them, so the run of the
// saved job trims its listing and blanks its fields as the original's does.
TEST(EngineReading, AJobHeaderFlagARunReadsIsKeptByASave) {
  struct Case {
    const char* flags;
    bool trim, blank;
  };
  for (const Case& c : {Case{"L", true, false}, Case{"F", false, true}, Case{" 8", false, true},
                        Case{"L8", true, true}}) {
    SCOPED_TRACE(c.flags);
    Lines deck = Deck(kExample, {});
    std::string& header = deck[Find(deck, "VOSK")];
    header.resize(70, ' ');
    header += c.flags;
    const SaveCheck check = CheckDamSave(deck);
    ASSERT_FALSE(check.refused) << check.reason;
    ASSERT_FALSE(check.saveFailed) << check.reason;
    const OlderJobOptions before = OlderJobOptionsOf(SplitLines(JobOf(deck)));
    ASSERT_EQ(before.trimListing, c.trim);
    ASSERT_EQ(before.blankFields, c.blank);
    const Lines saved = SplitLines(check.savedDeck);
    const OlderJobOptions after = OlderJobOptionsOf(SplitLines(JobOf(saved)));
    EXPECT_EQ(after.trimListing, c.trim);
    EXPECT_EQ(after.blankFields, c.blank);
    EXPECT_EQ(saved[Find(saved, "VOSK")], "VOSK      10/06/20221         RIGHT AUX" + std::string(31, ' ') + c.flags);
    EXPECT_FALSE(Names(check.notes, "VOSK")) << Joined(check.notes);
  }
}

// A table's last row swapped with its ENDTABLE, in every table of a job: the
// row then stands after the table, where the spillway engine passes it over.
// A save keeps what the engines compute, or the open names the table's
// record.
TEST(EngineReading, EveryJobTableWithItsLastRowAfterItsEndIsKeptOrNamed) {
  const fs::path blankdraw = fs::path(QUELDA_SOURCE_DIR) / "tests" / "data" / "project" / "blankdraw.QLC";
  for (const fs::path& fixture : {kExample, blankdraw}) {
    const Lines deck = Deck(fixture, {});
    const std::size_t jobStart = Find(deck, "ENDRUN") + 1;
    int tables = 0;
    for (std::size_t k = jobStart; k < deck.size(); ++k) {
      const std::string word = KeywordOf(deck[k]);
      if (word.empty() || word == "ENDTABLE") continue;
      std::size_t end = k + 1;
      while (end < deck.size() && KeywordOf(deck[end]).empty()) ++end;
      if (end == k + 1 || end == deck.size() || KeywordOf(deck[end]) != "ENDTABLE") continue;
      ++tables;
      SCOPED_TRACE(fixture.filename().string() + ": the last row of " + word + " at line " + std::to_string(k + 1));
      Lines mutant = deck;
      std::swap(mutant[end - 1], mutant[end]);
      const SaveCheck check = CheckDamSave(mutant);
      ASSERT_FALSE(check.refused) << check.reason;
      ASSERT_FALSE(check.saveFailed) << check.reason;
      EXPECT_TRUE(check.originalRuns);
      if (check.difference.empty()) continue;
      EXPECT_TRUE(Names(check.notes, word)) << check.difference << Joined(check.notes);
      // The engines' comparison names it by itself, whatever other notes
      // of the open say of the record.
      const DeckNotes compared = JobReadingNotes(JobOf(mutant), JobOf(SplitLines(check.savedDeck)), "the job");
      EXPECT_TRUE(Names(compared, word)) << check.difference << Joined(compared);
    }
    EXPECT_GE(tables, 7) << fixture;
  }
}

// An empty line anywhere between a job's records: the spillway engine passes
// over it and reads the records after it, so the open reads them too and the
// save writes what it writes for the job without the empty line.
TEST(EngineReading, AnEmptyLineBetweenAJobsRecordsLosesNoRecordAfterIt) {
  const Lines deck = Deck(kExample, {});
  const SaveCheck plain = CheckDamSave(deck);
  ASSERT_FALSE(plain.refused) << plain.reason;
  const auto masked = [](const std::string& text) {
    Lines kept;
    for (const auto& line : SplitLines(text))
      if (KeywordOf(line) != "QUELDA" && KeywordOf(line) != "MODIFIED") kept.push_back(line);
    return kept;
  };
  const std::size_t jobStart = Find(deck, "ENDRUN") + 1;
  int places = 0;
  for (std::size_t k = jobStart + 1; k < deck.size() && KeywordOf(deck[k - 1]) != "ENDJOB"; ++k) {
    // Inside a table an empty line is one of its rows: only the places
    // between records are this case.
    if (KeywordOf(deck[k]).empty() || KeywordOf(deck[k - 1]).empty()) continue;
    ++places;
    SCOPED_TRACE("an empty line before line " + std::to_string(k + 1) + ": " + deck[k]);
    Lines mutant = deck;
    mutant.insert(mutant.begin() + static_cast<long>(k), "");
    const SaveCheck check = CheckDamSave(mutant);
    ASSERT_FALSE(check.refused) << check.reason;
    ASSERT_FALSE(check.saveFailed) << check.reason;
    EXPECT_EQ(masked(check.savedDeck), masked(plain.savedDeck));
    EXPECT_EQ(check.difference, "");
  }
  EXPECT_GE(places, 5);
}

// Every row of every table of a job given twice: the spillway engine echoes
// the row and prints its messages twice, even where the state it reads is
// as with one. A save keeps that, or the open names the table's record.
TEST(EngineReading, EveryJobTableRowGivenTwiceIsKeptOrNamed) {
  const Lines deck = Deck(kExample, {});
  const std::size_t jobStart = Find(deck, "ENDRUN") + 1;
  int rows = 0;
  std::string word;
  for (std::size_t k = jobStart; k < deck.size() && KeywordOf(deck[k]) != "ENDJOB"; ++k) {
    if (!KeywordOf(deck[k]).empty()) {
      word = KeywordOf(deck[k]);
      continue;
    }
    if (word == "HYD") continue;  // a run replaces the job's hydrograph by the routed outflow
    ++rows;
    SCOPED_TRACE("line " + std::to_string(k + 1) + " of " + word + " given twice");
    Lines mutant = deck;
    mutant.insert(mutant.begin() + static_cast<long>(k), deck[k]);
    const SaveCheck check = CheckDamSave(mutant);
    ASSERT_FALSE(check.refused) << check.reason;
    ASSERT_FALSE(check.saveFailed) << check.reason;
    if (check.difference.empty()) continue;
    // The job's profile points are the deck's surface rows too (one profile
    // in the screens): a note on either record names them.
    const bool named = Names(check.notes, word) || (word == "ASSPRFL" && Names(check.notes, "ASSURFACE"));
    EXPECT_TRUE(named) << check.difference << Joined(check.notes);
  }
  EXPECT_GE(rows, 10);
}

}  // namespace
