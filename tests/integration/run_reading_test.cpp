// A run reads a deck as the engines read it: what the run driver reads
// beyond the dam engine's input (the refinement's adjustment flag and
// tolerances), what it takes for a spillway job (the split) and the link of
// a job to the dam run are read by one rule, and what a save would change
// in them is named by the open. The run of a deck and of its save go side
// by side.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/linked_job.h"
#include "common/text.h"
#include "engines/common/record_word.h"
#include "project/deck.h"
#include "project/engine_reading.h"
#include "project/fields.h"
#include "project/project.h"
#include "project/run_reading.h"
#include "tests/integration/deck_save_check.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;
using quelda::testsupport::readFile;
using quelda::testsupport::TempDir;
using quelda::testsupport::writeFile;

namespace {

using Lines = std::vector<std::string>;

const fs::path kSource = QUELDA_SOURCE_DIR;
const fs::path kExampleFolder = kSource / "examples" / "Example";
const fs::path kRunTool = fs::path(QUELDA_BIN_DIR).parent_path() / "tools" / "quelda_run";

std::vector<fs::path> StoredDecks() {
  std::vector<fs::path> decks;
  for (const fs::path& root : {kSource / "tests" / "data", kSource / "examples"})
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file() && ToUpperAscii(e.path().extension().string()) == ".QLC") decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

std::string Joined(const DeckNotes& notes) {
  std::string s;
  for (const auto& n : notes) s += "\n  " + n;
  return s;
}

bool Names(const DeckNotes& notes, const std::string& record) {
  return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.rfind(record, 0) == 0; });
}

// The HYD record the dam engine reads: the last of the dam part.
std::size_t HydLine(const Lines& deck) {
  std::size_t hyd = deck.size();
  for (std::size_t k = 0; k < deck.size(); ++k) {
    const std::string word = engine::DamRecordWord(deck[k]);
    if (word == "ENDRUN") break;
    if (word == "HYD") hyd = k;
  }
  return hyd;
}

// The example's lines with its HYD record's columns 41 on replaced.
Lines ExampleWithHydTail(const std::string& tail) {
  Lines deck = SplitLines(readFile(kExampleFolder / "EXAMPLE.QLC"));
  std::string& hyd = deck[HydLine(deck)];
  hyd = hyd.substr(0, 40) + tail;
  return deck;
}

// The example with its hydrograph thinned to every 20th flow at a 5-hour
// step (ten refinement passes stay small), constant-step or as time and
// flow pairs, under a record ending `tail` from column 41.
Lines ThinExample(const std::string& tail, bool variable) {
  Lines deck = SplitLines(readFile(kExampleFolder / "EXAMPLE.QLC"));
  const std::size_t hyd = HydLine(deck);
  std::size_t end = hyd + 1;
  while (KeywordOf(deck[end]) != "ENDTABLE") ++end;
  std::vector<std::string> flows;
  for (std::size_t row = hyd + 1; row < end; ++row)
    for (std::size_t c = 20; c + 1 < deck[row].size(); c += 10)
      if (!TrimBlanks(deck[row].substr(c, 10)).empty()) flows.push_back(PadField(TrimBlanks(deck[row].substr(c, 10))));
  Lines table = {std::string("HYD       100-YR    5.0       ") + (variable ? "          " : "0.0       ") + tail};
  for (std::size_t k = 0, n = 0; k < flows.size(); k += 20, ++n) {
    if (variable) {
      table.push_back(std::string(10, ' ') + PadField(std::to_string(5 * n)) + flows[k]);
    } else {
      if (n % 5 == 0) table.push_back(std::string(20, ' '));
      table.back() += flows[k];
    }
  }
  deck.erase(deck.begin() + static_cast<long>(hyd), deck.begin() + static_cast<long>(end));
  deck.insert(deck.begin() + static_cast<long>(hyd), table.begin(), table.end());
  return deck;
}

// A deck opened as Open File opens it and saved as Save As saves it, in a
// folder of its own.
struct Saved {
  bool refused = false;
  DeckNotes notes;
  std::string text;  // the saved deck (its jobs included)
};
Saved OpenAndSave(const Lines& deck, const fs::path& dir) {
  fs::create_directories(dir / "original");
  fs::create_directories(dir / "saved");
  const fs::path original = dir / "original" / "DECK.QLC", saved = dir / "saved" / "DECK.QLC";
  writeFile(original, testsupport::joinCrLf(deck));
  Saved s;
  try {
    Project p;
    s.notes = testsupport::OpenDeck(p, original);
    std::string message;
    EXPECT_TRUE(SaveDeck(p, saved.string(), &message)) << message;
  } catch (const std::exception&) {
    s.refused = true;
    return s;
  }
  s.text = readFile(saved);
  return s;
}

// The values a run goes by, as one text to compare.
std::string RunValues(const DamRunReading& r) {
  std::string s = "step " + GeneralNumber(r.step, 10) + ", variable " + std::to_string(r.variable) + ", adjust " +
                  std::to_string(r.adjust) + ", test " + std::to_string(static_cast<int>(r.test)) +
                  ", routing table " + std::to_string(r.routingTable) + ", adds OUTPUT " +
                  std::to_string(r.AddsRoutingOutput());
  if (r.adjust) s += ", T0 " + GeneralNumber(r.t0, 10) + ", T1 " + GeneralNumber(r.t1, 10);
  if (r.adjust && r.test == ConvergenceTest::Drawdown) s += ", T2 " + GeneralNumber(r.t2, 10);
  return s;
}

// Every fixture deck with its HYD record ending otherwise from column 41:
// the run's reading of the deck and of its save side by side. They agree,
// or the open names the record; the tolerances a record ends before are
// kept blank by the save, as the run reads them.
TEST(RunReading, EveryFixtureDeckAndItsSaveAreReadAlikeByARunOrTheOpenNamesTheRecord) {
  struct Variant {
    const char* what;
    std::string tail;  // from column 41; "=" keeps the record; the form letter replaces "?"
    bool kept;         // the classes: the save keeps what the run reads
  };
  const Variant variants[] = {
      {"the record as it stands", "=", false},
      {"the adjustment flag alone", "1", true},
      {"the adjustment flag and the form, no tolerances", "1?", true},
      {"the first tolerance only", "1?        5", true},
      {"two tolerances", "1?        5         0.05", true},
      {"three tolerances", "1?        5         0.05      0.1", false},
      {"the adjustment off, tolerances given", "0?        5         0.05", false},
  };
  TempDir dir("quelda-runreading-");
  int compared = 0, adjusted = 0;
  for (const fs::path& fixture : StoredDecks()) {
    const Lines plain = SplitLines(readFile(fixture));
    const std::size_t hyd = HydLine(plain);
    if (hyd == plain.size()) continue;
    const char form = plain[hyd].size() >= 42 && plain[hyd][41] == 'V' ? 'V' : 'C';
    for (const Variant& v : variants) {
      SCOPED_TRACE(fixture.string() + ": " + v.what);
      Lines deck = plain;
      if (std::string(v.tail) != "=") {
        std::string tail = v.tail;
        std::replace(tail.begin(), tail.end(), '?', form);
        deck[hyd] = PadField(deck[hyd].substr(0, 40), 40) + tail;
      }
      const DamRunReading before = ReadDamRun(testsupport::joinCrLf(deck));
      if (before.code != 0) continue;  // the engine stops: nothing is refined
      const Saved saved = OpenAndSave(deck, dir.path / std::to_string(++compared));
      if (saved.refused) continue;
      const DamRunReading after = ReadDamRun(saved.text);
      if (before.adjust) ++adjusted;
      if (v.kept) {
        EXPECT_EQ(RunValues(after), RunValues(before)) << Joined(saved.notes);
      }
      if (RunValues(after) != RunValues(before)) {
        EXPECT_TRUE(Names(saved.notes, "HYD") || Names(saved.notes, "OPTION") || Names(saved.notes, "OUTPUT"))
            << RunValues(before) << "\n" << RunValues(after) << Joined(saved.notes);
      }
    }
  }
  EXPECT_GE(compared, 150);
  EXPECT_GE(adjusted, 100);
}

// A writer that writes a tolerance otherwise: the open names it, with the
// value a run reads today and the one the saved deck would give it.
TEST(RunReading, AToleranceTheSaveWouldWriteOtherwiseIsNamedOnTheOpen) {
  TempDir dir("quelda-runreading-");
  const fs::path deck = dir.path / "EXAMPLE.QLC";
  writeFile(deck, testsupport::joinCrLf(ExampleWithHydTail("1C        10        0.02")));
  const auto open = [&](std::function<void(Project&)> seam) { return testsupport::OpenWithSeam(deck, std::move(seam)); };
  EXPECT_EQ(open({}), DeckNotes{});
  const DeckNotes notes = open([](Project& saved) {
    std::string& t = saved.damJobText;
    t.replace(t.find("1C        10        0.02"), 24, "1C        5         0.02");
  });
  EXPECT_EQ(notes, DeckNotes{"HYD: a run reads the peak discharge tolerance (columns 51-60) as 10 today; the saved "
                             "deck would give it 5."});
  const DeckNotes off = open([](Project& saved) {
    std::string& t = saved.damJobText;
    t.replace(t.find("1C        10        0.02"), 2, "0C");
  });
  EXPECT_EQ(off, DeckNotes{"HYD: a run reads the automatic time step adjustment (column 41) as on today; the saved "
                           "deck would give it off."});
}

// What a run of quelda_run leaves: its status, its messages (the folder's
// path masked) and every file of its results.
struct RunOutcome {
  int status = -1;
  std::string err;
  std::map<std::string, std::vector<std::string>> results;
};
// `relink`: as quelda_run --relink; without it, as the program's Run
// Simulation, which runs the deck's jobs as they stand.
RunOutcome RunTool(const fs::path& deck, bool relink = true) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(deck.parent_path().string()));
  QStringList args = {QString::fromStdString(deck.string())};
  if (relink) args.prepend("--relink");
  p.start(QString::fromStdString(kRunTool.string()), args);
  RunOutcome r;
  if (!p.waitForFinished(900000) || p.exitStatus() != QProcess::NormalExit) return r;
  r.status = p.exitCode();
  r.err = p.readAllStandardError().toStdString();
  for (std::size_t at; (at = r.err.find(deck.parent_path().string())) != std::string::npos;)
    r.err.replace(at, deck.parent_path().string().size(), "<folder>");
  r.results = RunResults(deck.parent_path());
  return r;
}

// The example project with `deck` for its deck, in `folder`.
fs::path ExampleProject(const Lines& deck, const fs::path& folder) {
  fs::create_directories(folder.parent_path());
  fs::copy(kExampleFolder, folder, fs::copy_options::recursive);
  writeFile(folder / "EXAMPLE.QLC", testsupport::joinCrLf(deck));
  return folder / "EXAMPLE.QLC";
}

// A copy of the deck's project with the deck opened and saved over itself.
fs::path SavedProject(const fs::path& deck, const fs::path& folder) {
  fs::create_directories(folder.parent_path());
  fs::copy(deck.parent_path(), folder, fs::copy_options::recursive);
  const fs::path saved = folder / deck.filename();
  Project p;
  testsupport::OpenDeck(p, saved);
  std::string message;
  EXPECT_TRUE(SaveDeck(p, saved.string(), &message)) << message;
  return saved;
}

// A HYD record cut after its adjustment flag, or after its first
// tolerance, constant or variable step: the run of the saved deck refines
// as the run of the deck itself, with the same result or the same failure.
TEST(RunReading, TheRunOfASavedDeckRefinesAsTheRunOfTheDeck) {
  const std::pair<const char*, Lines> cases[] = {
      {"constant step, no tolerances", ThinExample("1C", false)},
      {"constant step, the second tolerance missing", ThinExample("1C        5", false)},
      {"variable step, no tolerances", ThinExample("1V", true)},
  };
  TempDir dir("quelda-runreading-");
  int n = 0;
  for (const auto& [what, deck] : cases) {
    SCOPED_TRACE(what);
    const fs::path at = dir.path / std::to_string(++n);
    const fs::path original = ExampleProject(deck, at / "original" / "Example");
    const fs::path saved = SavedProject(original, at / "saved" / "Example");
    const RunOutcome a = RunTool(original);
    const RunOutcome b = RunTool(saved);
    EXPECT_EQ(b.status, a.status) << a.err << "\n---\n" << b.err;
    EXPECT_EQ(b.err, a.err);
    EXPECT_EQ(FirstDifference(a.results, b.results), "");
  }
}

// Lines an editor leaves after a deck's last ENDRUN: the run goes through,
// as for the deck without them (and for its save, which drops them), with
// the same results, on a deck with a spillway job and on one without.
TEST(RunReading, WhatAnEditorLeavesAfterTheLastEndrunFailsNoRun) {
  const std::pair<const char*, const char*> trailers[] = {
      {"one empty line", "\r\n"},
      {"three blanks with no line end", "   "},
      {"a Ctrl-Z byte", "\x1A"},
  };
  TempDir dir("quelda-runreading-");
  struct Fixture {
    fs::path deck;
    fs::path folder;  // copied whole
  };
  const Fixture fixtures[] = {{kExampleFolder / "EXAMPLE.QLC", kExampleFolder},
                              {kSource / "tests" / "data" / "dam" / "DRAWDOWN.QLC", {}}};
  int n = 0;
  for (const Fixture& f : fixtures) {
    const auto place = [&](const std::string& trailer) {
      const fs::path folder = dir.path / std::to_string(++n) / "Project";
      fs::create_directories(folder.parent_path());
      if (f.folder.empty()) fs::create_directories(folder);
      else fs::copy(f.folder, folder, fs::copy_options::recursive);
      const fs::path deck = folder / f.deck.filename();
      writeFile(deck, readFile(f.deck) + trailer);
      return deck;
    };
    const RunOutcome plain = RunTool(place(""));
    ASSERT_EQ(plain.status, 0) << f.deck << plain.err;
    for (const auto& [what, trailer] : trailers) {
      SCOPED_TRACE(f.deck.filename().string() + ": " + what);
      const RunOutcome got = RunTool(place(trailer));
      EXPECT_EQ(got.status, 0) << got.err;
      EXPECT_EQ(FirstDifference(plain.results, got.results), "");
    }
  }
}

// A link record naming a spillway whose routed outflow no dam run reports:
// the open names it (its comparison builds no stand-in of it), and a run
// stops on the job rather than take another column for its inflow.
TEST(RunReading, ALinkNoRunCanFollowIsNamedOnTheOpenAndStopsTheRunsJob) {
  Lines deck = SplitLines(readFile(kExampleFolder / "EXAMPLE.QLC"));
  const auto link = std::find_if(deck.begin() + static_cast<long>(HydLine(deck)), deck.end(),
                                 [](const std::string& l) { return KeywordOf(l) == "QUELDA"; });
  ASSERT_NE(link, deck.end());
  *link = "QUELDA    1000000000EXAMPLE.OUT";
  TempDir dir("quelda-runreading-");
  const fs::path original = ExampleProject(deck, dir.path / "Example");
  Project p;
  const DeckNotes notes = testsupport::OpenDeck(p, original);
  EXPECT_TRUE(std::find(notes.begin(), notes.end(),
                        "QUELDA of the job of auxiliary spillway 1: the link record names spillway 1000000000; a dam "
                        "run reports the routed outflow of auxiliary spillways 1 to 3 only, so no run takes the "
                        "job's inflow from it; a save links the job to spillway 1.") != notes.end())
      << Joined(notes);
  for (const auto& note : notes) EXPECT_EQ(note.find("qkeep"), std::string::npos) << note;

  const RunOutcome run = RunTool(original);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the link record names spillway 1000000000; a dam run reports the routed outflow of "
                         "auxiliary spillways 1 to 3 only"),
            std::string::npos)
      << run.err;
}

// A deck of the example's dam with no spillway analysed (no job), its HYD
// block replaced by `block`.
Lines DamWithHydrograph(const Lines& block) {
  Lines deck = SplitLines(readFile(kSource / "tests" / "data" / "dam" / "PROFILE.QLC"));
  const std::size_t hyd = HydLine(deck);
  std::size_t end = hyd + 1;
  while (KeywordOf(deck[end]) != "ENDTABLE") ++end;
  std::size_t endrun = end;
  while (engine::DamRecordWord(deck[endrun]) != "ENDRUN") ++endrun;
  deck.erase(deck.begin() + static_cast<long>(endrun) + 1, deck.end());
  deck.erase(deck.begin() + static_cast<long>(hyd), deck.begin() + static_cast<long>(end) + 1);
  deck.insert(deck.begin() + static_cast<long>(hyd), block.begin(), block.end());
  return deck;
}

// A variable-step row: time and flow from column 11.
std::string Row(const std::string& time, const std::string& flow) {
  return std::string(10, ' ') + PadField(time) + PadField(flow);
}

// The report's lines that begin with `label` (leading blanks aside).
Lines ReportLines(const fs::path& report, const std::string& label) {
  Lines found;
  for (const std::string& l : SplitLines(readFile(report)))
    if (TrimBlanks(l).rfind(label, 0) == 0) found.push_back(TrimBlanks(l));
  return found;
}

// A variable-step hydrograph whose first row is at time 0: a run routes the
// flows the dam engine reads in the deck, the first included, so its peak
// inflow and outflow are the engine's on the deck itself; a table of one
// row runs too.
TEST(RunReading, ARunRoutesTheFirstFlowOfAHydrographStartingAtTime0) {
  Lines falling = {"HYD       100-YR    0.25                0V"};
  const char* flows[] = {"2606.0", "2501.8", "2385.8", "2164.5", "1870.5", "1518.6", "1134.4",
                         "754.3",  "421.7",  "177.4",  "44.4",   "16.7",   "7.1",    "6.0"};
  for (int k = 0; k < 14; ++k) falling.push_back(Row(FormatRounded(0.25 * k, 2), flows[k]));
  falling.push_back("ENDTABLE");
  const std::pair<const char*, Lines> cases[] = {
      {"falling from time 0", falling},
      {"one row at time 0", {"HYD       100-YR    0.25                0V", Row("0", "2606"), "ENDTABLE"}},
  };
  TempDir dir;
  int n = 0;
  for (const auto& [what, block] : cases) {
    SCOPED_TRACE(what);
    const Lines deck = DamWithHydrograph(block);
    const fs::path run = dir.path / std::to_string(++n) / "run" / "DECK.QLC";
    const fs::path engine = dir.path / std::to_string(n) / "engine" / "DECK.QLC";
    for (const fs::path& at : {run, engine}) {
      fs::create_directories(at.parent_path());
      writeFile(at, testsupport::joinCrLf(deck));
    }
    const RunOutcome got = RunTool(run, false);
    EXPECT_EQ(got.status, 0) << got.err;
    QProcess sim;
    sim.setWorkingDirectory(QString::fromStdString(engine.parent_path().string()));
    sim.start(QString::fromStdString((fs::path(QUELDA_BIN_DIR) / "QueldaSim").string()), {"DECK.QLC"});
    ASSERT_TRUE(sim.waitForFinished(600000));
    const Lines want = ReportLines(engine.parent_path() / "DECK.OUT", "Peak");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(ReportLines(run.parent_path() / "DECK.OUT", "Peak"), want);
  }
}

// The deck `original` runs well (as Run Simulation runs it, without
// relinking), and its save, made in `savedFolder`, runs the same whole:
// status, messages, every result file.
void ExpectTheSaveRunsAsTheDeck(const fs::path& original, const fs::path& savedFolder) {
  const fs::path saved = SavedProject(original, savedFolder);
  const RunOutcome a = RunTool(original, false);
  const RunOutcome b = RunTool(saved, false);
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, a.status) << b.err;
  EXPECT_EQ(b.err, a.err);
  EXPECT_EQ(FirstDifference(a.results, b.results), "");
}

// An empty row in a variable table: a run reads it as the dam engine does
// (a point of time 0 and flow 0), as the save writes it ("0"): the deck and
// its save run alike.
TEST(RunReading, AnEmptyRowOfAVariableTableRunsAsItsSave) {
  Lines block = {"HYD       100-YR    0.1                 0V"};
  const char* flows[] = {"16.7", "421.7", "1328.5", "2164.5", "2606.0", "2385.8", "1700.4", "941.2", "286.4", "44.4"};
  for (int k = 0; k < 10; ++k) block.push_back(Row(std::to_string(k) + ".0", flows[k]));
  Lines beforeEnd = block, midTable = block;
  beforeEnd.push_back("");
  midTable.insert(midTable.begin() + 6, "");
  beforeEnd.push_back("ENDTABLE");
  midTable.push_back("ENDTABLE");
  const std::pair<const char*, Lines> cases[] = {{"before ENDTABLE", beforeEnd}, {"mid-table", midTable}};
  TempDir dir;
  int n = 0;
  for (const auto& [what, hyd] : cases) {
    SCOPED_TRACE(what);
    const fs::path at = dir.path / std::to_string(++n);
    fs::create_directories(at / "original");
    const fs::path original = at / "original" / "DECK.QLC";
    writeFile(original, testsupport::joinCrLf(DamWithHydrograph(hyd)));
    ExpectTheSaveRunsAsTheDeck(original, at / "saved");
  }
}

// The example's job with its link, MODIFIED or hydrograph records written
// otherwise, each of which the spillway engine's word rule reads alike: the
// open notes nothing of them (no stand-in flows, nothing "computes nothing"),
// and the run of the deck as it stands (as Run Simulation runs it, without
// relinking) is the run of its save, whose job is refreshed from the dam
// run.
TEST(RunReading, TheLinkModifiedAndTheJobsHydrographReadAlikeByTheRunTheSaveAndTheOpen) {
  struct Case {
    const char* what;
    const char* word;   // the job record edited (the first after the dam part)
    std::string text;   // its new text; empty: the record is left out
  };
  const Case cases[] = {
      {"the link word spaced, naming another report", "QUELDA", "QUEL DA   1         OTHER.OUT"},
      {"a link record of exactly 20 characters", "QUELDA", "QUELDA    1         "},
      {"no MODIFIED record", "MODIFIED", ""},
      {"MODIFIED alone", "MODIFIED", "MODIFIED"},
      {"MODIFIED spaced", "MODIFIED", "MODI FIED 2026-12-16 21:50:52"},
      {"the hydrograph word spaced", "HYD", "H Y D     9         1         C"},
      {"the job's hydrograph block ended by ENDTA", "ENDTABLE", "ENDTA"},
  };
  TempDir dir;
  Project plainProject;
  const DeckNotes plain = testsupport::OpenDeck(plainProject, kExampleFolder / "EXAMPLE.QLC");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines deck = SplitLines(readFile(kExampleFolder / "EXAMPLE.QLC"));
    std::size_t k = HydLine(deck);
    while (engine::DamRecordWord(deck[k]) != "ENDRUN") ++k;
    while (KeywordOf(deck[k]) != c.word) ++k;
    if (c.text.empty()) deck.erase(deck.begin() + static_cast<long>(k));
    else deck[k] = c.text;
    const fs::path at = dir.path / std::to_string(++n);
    const fs::path original = ExampleProject(deck, at / "original" / "Example");
    Project p;
    const DeckNotes notes = testsupport::OpenDeck(p, original);
    EXPECT_EQ(notes, plain) << Joined(notes);
    ExpectTheSaveRunsAsTheDeck(original, at / "saved" / "Example");
  }
}

// Every fixture deck (found by the glob) and its whitespace variants, each
// alone in a folder: the run of the deck, as Run Simulation runs it, and the
// run of its save are the same whole (status, messages, every result file),
// or the open named what the save rewrites.
TEST(RunReading, EveryFixtureDeckAndItsWhitespaceVariantsRunAsTheirSaves) {
  struct Variant {
    const char* what;
    std::function<std::string(const Lines&)> text;
  };
  const Variant variants[] = {
      {"as stored", [](const Lines& l) { return testsupport::joinCrLf(l); }},
      {"LF line ends",
       [](const Lines& l) {
         std::string t;
         for (const auto& line : l) t += line + "\n";
         return t;
       }},
      {"trailing blanks removed",
       [](const Lines& l) {
         Lines trimmed = l;
         for (auto& line : trimmed) line.erase(line.find_last_not_of(' ') + 1);
         return testsupport::joinCrLf(trimmed);
       }},
  };
  TempDir dir("quelda-runreading-");
  int n = 0, compared = 0;
  for (const fs::path& fixture : StoredDecks()) {
    const Lines lines = SplitLines(readFile(fixture));
    for (const Variant& v : variants) {
      SCOPED_TRACE(fixture.string() + ": " + v.what);
      const fs::path at = dir.path / std::to_string(++n);
      fs::create_directories(at / "original");
      const fs::path original = at / "original" / fixture.filename();
      writeFile(original, v.text(lines));
      DeckNotes notes;
      try {
        Project p;
        notes = testsupport::OpenDeck(p, original);
      } catch (const std::exception&) {
        continue;  // the open refuses it: there is no save to run
      }
      if (!notes.empty()) continue;  // what the save rewrites is named
      const fs::path saved = SavedProject(original, at / "saved");
      const RunOutcome a = RunTool(original, false);
      const RunOutcome b = RunTool(saved, false);
      ++compared;
      EXPECT_EQ(b.status, a.status) << a.err << "\n---\n" << b.err;
      EXPECT_EQ(b.err, a.err);
      EXPECT_EQ(FirstDifference(a.results, b.results), "");
    }
  }
  EXPECT_GE(compared, 30);
}

// Text past the last column read, on any record or row of the example (its
// dam part and its job; not the job's records a run replaces or removes,
// which a save writes anew): the save keeps it, or the open names it.
TEST(RunReading, TextASaveDropsPastTheLastColumnReadIsNamed) {
  const Lines example = SplitLines(readFile(kExampleFolder / "EXAMPLE.QLC"));
  std::size_t jobStart = HydLine(example);
  while (engine::DamRecordWord(example[jobStart]) != "ENDRUN") ++jobStart;
  ++jobStart;
  const Lines job(example.begin() + static_cast<long>(jobStart), example.end());
  const LinkedHydrograph linked = FindLinkedHydrograph(job);
  ASSERT_TRUE(linked.hyd);
  std::size_t blockEnd = *linked.hyd;
  while (engine::JobRecordWord(job[blockEnd]) != "ENDTABLE") ++blockEnd;
  TempDir dir("quelda-runreading-");
  int dropped = 0;
  for (std::size_t k = 0; k < example.size(); ++k) {
    if (TrimBlanks(example[k]).empty() || KeywordOf(example[k]) == "*") continue;
    if (k >= jobStart && (IsLinkRecord(example[k]) || IsModifiedRecord(example[k]) ||
                          (k - jobStart >= *linked.hyd && k - jobStart <= blockEnd)))
      continue;
    SCOPED_TRACE("line " + std::to_string(k + 1) + ": " + example[k]);
    Lines deck = example;
    deck[k] = PadField(deck[k], 78) + "ZZ";
    const Saved saved = OpenAndSave(deck, dir.path / std::to_string(k));
    if (saved.refused || saved.text.find("ZZ") != std::string::npos) continue;
    ++dropped;
    EXPECT_TRUE(std::any_of(saved.notes.begin(), saved.notes.end(),
                            [](const std::string& n) { return n.find("ZZ") != std::string::npos; }))
        << Joined(saved.notes);
  }
  EXPECT_GE(dropped, 80);
}

}  // namespace
