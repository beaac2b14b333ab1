// The stored decks that the deck reader opens with a note (rows a save will
// rewrite) are decks the engines run: the deck checker finds no error in
// them, the dam engine runs them to the end, and the spillway engine reads
// their jobs. The reader takes them as these programs do, so none may be
// refused, and deck_resave finds them stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text.h"
#include "project/deck.h"
#include "project/project.h"
#include "tests/integration/deck_save_check.h"
#include "tests/integration/outputs.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

const fs::path kBin = QUELDA_BIN_DIR;

void RunOn(const std::string& program, const fs::path& input) {
  const fs::path exe = kBin / program;
  ASSERT_TRUE(fs::exists(exe)) << exe << " is not built";
  EXPECT_EQ(ExecCmd(exe.string(), {input.string()}, input.parent_path().string()), 0) << program;
}

// The deck's job as a run hands it to the spillway engine, written at
// `jobPath`: after the dam part, without the link and time records.
fs::path WriteFirstJob(const fs::path& deck, const fs::path& jobPath) {
  std::vector<std::string> job;
  bool afterDam = false;
  for (const auto& line : ReadLines(deck)) {
    if (afterDam && RecordWord(line) != "QUELDA" && RecordWord(line) != "MODIFIED") job.push_back(line);
    if (RecordWord(line) == "ENDRUN") afterDam = true;
  }
  EXPECT_TRUE(WriteLines(jobPath, job));
  return jobPath;
}

TEST(NotedDecks, TheEnginesRunWhatTheReaderOpensWithANote) {
  for (const std::string name : {"longelev", "surfnote", "nostation", "optword"}) {
    SCOPED_TRACE(name);
    testsupport::TempDir dir{"quelda-noted-"};
    const fs::path deck = dir.path / (name + ".QLC");
    fs::copy_file(fs::path(QUELDA_TEST_DATA) / "project" / (name + ".QLC"), deck);

    Project p;
    InitializeDataModel(p, fs::path(QUELDA_TEST_DATA) / "no-install");
    const DeckNotes notes = ReadInputFile(p, deck.string());
    EXPECT_FALSE(notes.empty());

    RunOn("QueldaIntCheck", deck);
    EXPECT_EQ(FindingCounts(dir.path / (name + ".ERR"))[0], 0) << "errors";

    RunOn("QueldaSim", deck);
    const auto report = ReadLines(dir.path / (name + ".OUT"));
    for (const auto& line : report) EXPECT_FALSE(IsDamErrorLine(line)) << line;
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), "End of Run");

    // The job as a run hands it to the spillway engine. Its placeholder
    // hydrograph stops the computation; every record before it was read
    // without an error.
    RunOn("MarloSim", WriteFirstJob(deck, dir.path / (name + "1.AS1")));
    std::vector<std::string> errors;
    for (const auto& line : ReadLines(dir.path / (name + "1.OUT")))
      if (IsSpillwayErrorLine(line)) errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{" ***** Error - Hydrograph does not contain values greater than"});

    // Open and save twice: the notes do not change deck_resave's word; it
    // shows each after it, a line each.
    const std::string arg = deck.string();
    const auto resave = testsupport::runProgram((kBin.parent_path() / "tools" / "deck_resave").string(), dir.path, &arg);
    std::string expected = "stable\n";
    for (const std::string& note : notes) expected += "note " + note + "\n";
    EXPECT_EQ(resave.stdoutText, expected);
    EXPECT_EQ(resave.status, 0);
  }
}

}  // namespace

namespace {

// Runs the dam engine on the deck and the spillway engine on its first job
// (as a run hands it over: after the dam part, without the link and time
// records), in the deck's folder.
void RunEngines(const fs::path& deck) {
  RunOn("QueldaSim", deck);
  // The dam engine runs the deck to its end.
  fs::path report = deck;
  const auto lines = ReadLines(report.replace_extension(".OUT"));
  for (const auto& line : lines) EXPECT_FALSE(IsDamErrorLine(line)) << line;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "End of Run");
  RunOn("MarloSim", WriteFirstJob(deck, deck.parent_path() / "job1.AS1"));
}

}  // namespace

// Decks the engines run that a save rewrites, or that earlier saves turned
// into decks the engines stop on: each opens with a note for every record a
// save rewrites, saves the same bytes twice, and the engines compute from
// the saved deck what they compute from the original.
TEST(NotedDecks, SavedDecksRunAsTheOriginalsAndSaveStable) {
  const struct {
    const char* deck;
    DeckNotes notes;
    // The spillway engine's results change with the save, as the open
    // says: the job's own reach table holds a station that its profile
    // does not (the writer makes the reaches from the profile's points).
    bool reachesFromTheJob = false;
  } cases[] = {
      {"lowerword.QLC",
       {"OPTION: the record word \"option\" (columns 1-10) is read as the dam engine reads it, in capitals; a save "
        "writes \"OPTION\".",
        "STROUTE: the record word \"stroute\" (columns 1-10) is read as the dam engine reads it, in capitals; a "
        "save writes \"STROUTE\".",
        "UPSTREAM: the record word \"upstream\" (columns 1-10) is read as the dam engine reads it, in capitals; a "
        "save writes \"UPSTREAM\".",
        "TAILWATER: the record word \"Tailwater\" (columns 1-10) is read as the dam engine reads it, in capitals; "
        "a save writes \"TAILWATER\".",
        "ENDTABLE: the record word \"endtable\" (columns 1-10) is read as the dam engine reads it, in capitals; a "
        "save writes \"ENDTABLE\"."}},
      // Record words the dam engine knows by their first five characters.
      {"fivechars.QLC",
       {"CRESTPRFL: the record word \"CRESTPROF\" (columns 1-10) is read as the dam engine reads it, by its first "
        "five characters; a save writes \"CRESTPRFL\".",
        "STRUCTURE: the record word \"STRUCTURES\" (columns 1-10) is read as the dam engine reads it, by its first "
        "five characters; a save writes \"STRUCTURE\".",
        "TAILWATER: the record word \"TAILW\" (columns 1-10) is read as the dam engine reads it, by its first five "
        "characters; a save writes \"TAILWATER\"."}},
      // Overtopping breach without a headcut model: the save adds none.
      {"nohcmodel.QLC", {}},
      // The 0.75 h flow left blank: 0 to the dam engine, at its own time.
      {"blankhyd.QLC", {}},
      // The HYD record ends at column 41: its increment is kept.
      {"shorthyd.QLC", {}},
      {"blankdraw.QLC",
       {"OPTION: the drawdown reference time (columns 71-80) is blank; it is read as the dam engine reads it, 240 "
        "hours, and a save writes \"240\"."}},
      // Tailwater rows without an elevation, or without an outflow: kept as
      // they stand, as the dam engine reads them.
      {"twnoelev.QLC", {}},
      {"twnoflow.QLC", {}},
      // Refusals of the last round that the engines run: a first structure
      // row without an elevation, a crest row without a station, a table
      // ended by the next record, a comment line among a table's rows.
      {"structelev.QLC",
       {"STRUCTURE table: row 1 (\"0         0\") has no elevation; it is read as the dam engine reads it, 0, and a "
        "save writes \"0\"."}},
      {"crestnosta.QLC",
       {"CRESTPRFL table: row 1 (\"1058.6\") has no station; it is read as the dam engine reads it, 0, and a save "
        "writes \"0\"."}},
      {"noendtable.QLC",
       {"TAILWATER table: the rows end at the record \"ASSURFACE 1RIGHT AUX3.0       100      10.5       600\", "
        "without an ENDTABLE, as the dam engine reads them; a save writes the ENDTABLE."}},
      {"starintable.QLC",
       {"STRUCTURE table: the rows end at the record \"*         last row measured again in 2019\", without an "
        "ENDTABLE, as the dam engine reads them; a save writes the ENDTABLE.",
        "The line \"1060.0              2290      132\" is a table row outside any table this program reads; a save "
        "leaves it out."}},
      {"longelev.QLC",
       {"ASSPRFL table of auxiliary spillway 1: point 3 has the elevation \"1048.123456\", longer than its columns "
        "61-70; it is read as the spillway engine reads it, \"1048.12345\", and a save writes that."}},
      {"surfnote.QLC",
       {"ASSURFACE table of auxiliary spillway 1: row 2 holds \"BM-1\" past column 70, which no program reads; a "
        "save leaves it out."}},
      {"nostation.QLC",
       {"ASSPRFL table of auxiliary spillway 1: point 2 has the elevation \"1047.5\" but no station; it is read as "
        "the spillway engine reads it, station 0, and a save writes \"0\".",
        "ASSURFACE table of auxiliary spillway 1: row 2 (\"1047.5    5.0       0.9       1         1.5\") has no "
        "station; it is read as the engines read it, station 0, and a save writes \"0\".",
        "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads xsx1(2) as -100 today; the saved job "
        "would give it 0.",
        "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads xsx2(1) as -100 today; the saved job "
        "would give it 0."},
       true},
      {"optword.QLC",
       {"OPTION: the analysis \"NONE\" (columns 41-50) is read as the engines read column 41, no breach analysis; "
        "a save writes \"NOBREACH\"."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    testsupport::TempDir dir{"quelda-saved-"};
    const fs::path original = dir.path / "original" / c.deck, saved = dir.path / "saved" / c.deck;
    fs::create_directories(original.parent_path());
    fs::create_directories(saved.parent_path());
    fs::copy_file(fs::path(QUELDA_TEST_DATA) / "project" / c.deck, original);
    fs::copy_file(original, saved);

    EXPECT_EQ(testsupport::OpenAndSaveDeck(saved), c.notes);
    const std::string first = testsupport::SavedBytes(saved);
    EXPECT_EQ(testsupport::OpenAndSaveDeck(saved), DeckNotes{});
    EXPECT_EQ(testsupport::SavedBytes(saved), first);

    RunEngines(original);
    RunEngines(saved);
    const auto before = RunResults(original.parent_path()), after = RunResults(saved.parent_path());
    EXPECT_GE(before.size(), 2u);
    for (const auto& [name, lines] : before) {
      SCOPED_TRACE(name);
      if (c.reachesFromTheJob && name.rfind("job1.", 0) == 0) continue;
      ASSERT_TRUE(after.count(name));
      const auto& saved = after.at(name);
      EXPECT_EQ(saved.size(), lines.size());
      const auto differ = std::mismatch(lines.begin(), lines.end(), saved.begin(), saved.end());
      if (differ.first != lines.end() || differ.second != saved.end())
        ADD_FAILURE() << "line " << (differ.first - lines.begin() + 1) << ": \""
                      << (differ.first != lines.end() ? *differ.first : "") << "\" became \""
                      << (differ.second != saved.end() ? *differ.second : "") << "\"";
    }
    EXPECT_EQ(after.size(), before.size());
  }
}

// The engine's INTERNAL and TEMPLATE records have no field in the program:
// the deck opens, and the engineer is told that a save leaves them out
// (with the template's rows) rather than finding them gone.
TEST(NotedDecks, RecordsTheProgramDoesNotKeepAreNamedBeforeASaveLeavesThemOut) {
  testsupport::TempDir dir{"quelda-notkept-"};
  const fs::path deck = dir.path / "KEPT.QLC";
  auto lines = testsupport::readLines(fs::path(QUELDA_TEST_DATA) / "project" / "minimal.QLC");
  lines.insert(lines.end() - 1, {"internal  0.5", "TEMPLATE  1.0", "          1.0       2.0", "          3.0       4.0"});
  testsupport::writeFile(deck.string(), testsupport::joinCrLf(lines));

  EXPECT_EQ(testsupport::OpenAndSaveDeck(deck),
            (DeckNotes{"INTERNAL: the record \"internal  0.5\" is read by the dam engine, but this program does not "
                       "keep it; a save leaves it out.",
                       "TEMPLATE: the record \"TEMPLATE  1.0\" is read by the dam engine, but this program does not "
                       "keep it; a save leaves it out."}));
  const std::string saved = testsupport::SavedBytes(deck);
  EXPECT_EQ(saved.find("INTERNAL"), std::string::npos);
  EXPECT_EQ(saved.find("TEMPLATE"), std::string::npos);
  EXPECT_EQ(saved.find("3.0       4.0"), std::string::npos);
  EXPECT_EQ(testsupport::OpenAndSaveDeck(deck), DeckNotes{});
}
