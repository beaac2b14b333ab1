// What the spillway engine reads of a deck's spillway job, field by field,
// against what an open and a save of the deck make of it. Every field is
// kept (the store holds it and the save writes it so that the engine reads
// the same value), noted (the open names it in the Data Check message, as
// the save writes it otherwise), or replaced by the run (the hydrograph).
// The inventory below is checked against the engine's own reader source,
// and each field is tried on the example deck: both engines run the
// original and the saved deck, and compute the same, or the open named it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/text.h"
#include "engines/common/record_word.h"
#include "project/deck.h"
#include "project/engine_reading.h"
#include "project/fields.h"
#include "project/job_import.h"
#include "project/project.h"
#include "runs/spillway_job.h"
#include "tests/integration/deck_save_check.h"
#include "tests/integration/outputs.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

const fs::path kBin = QUELDA_BIN_DIR;
const fs::path kSource = QUELDA_SOURCE_DIR;
const fs::path kExample = kSource / "examples" / "Example" / "EXAMPLE.QLC";

enum class Kept { Kept, Noted, Run, Listed };

const char* Name(Kept k) {
  switch (k) {
    case Kept::Kept: return "kept";
    case Kept::Noted: return "noted";
    case Kept::Run: return "replaced by the run";
    case Kept::Listed: return "listed only";
  }
  return "";
}

// A change of the example deck: columns first..last of a line of the job
// (job = true) or of the dam part, found as the occurrence-th record of
// `word` (the job's records as the spillway engine knows them) and `row`
// lines after it (0: the record itself). An empty `word` with `insert`
// puts the line `value` before the job's GRAPHICS record.
struct Change {
  bool job = true;
  const char* word;
  int row;
  int first, last;
  std::string value;  // written into the columns as it stands, blank-padded
  int occurrence = 1;
  bool insert = false;
};

// One field the spillway engine reads: its record, its columns, the engine
// function that reads it and the read as written there (checked against
// the source), what a save makes of it, the changes that give it a value
// other than the example's, and for a noted field what its note names.
struct Field {
  const char* word;
  const char* columns;
  const char* reader;
  const char* read;
  Kept kept;
  std::vector<Change> changes;
  const char* named = "";
};

const Change kOrlecRecord{true, "", 0, 0, 0, "ORLEC     2.0       1.5       -1.0      5.0       0.5       0", 1, true};

std::vector<Field> Inventory() {
  return {
      // The header: the date must be one the engine knows; the title stands
      // in the report.
      {"VOSK", "11-20", "LPelt2", "cols(text, 11, 11, 20)", Kept::Kept, {{true, "VOSK", 0, 11, 20, "09/15/2020"}}},
      {"VOSK", "21-70", "LPelt2", "cols(text, 11, 21, 70)", Kept::Noted,
       {{true, "VOSK", 0, 21, 70, "1         RIGHT AUX SPILLWAY"}}, "VOSK of the job of auxiliary spillway 1: the spillway engine reads wstitle"},
      {"VOSK", "21-30", "LPelt2", "cols(text, 11, 21, 30)", Kept::Noted,
       {{true, "VOSK", 0, 21, 30, "1 x"}}, "VOSK of the job of auxiliary spillway 1: the spillway engine reads auxspwlbl"},
      // The hydrograph: a run puts the dam run's routed outflow in its place.
      {"HYD", "31-70", "LHyd", "cols(text, 11, 31, 70)", Kept::Run, {{true, "HYD", 0, 31, 70, "C  design storm"}}},
      {"HYD", "table row 1, 21-30", "LHyd", "f.real(21, 30)", Kept::Run, {{true, "HYD", 1, 21, 30, "0.5"}}},
      {"HYD", "table row 1, 31-40", "LHyd", "f.real(31, 40)", Kept::Run, {{true, "HYD", 1, 31, 40, "2"}}},
      {"HYD", "table rows 2 on, 21-70", "LHyd", "f.real(a, a + 9)", Kept::Run,
       {{true, "HYD", 1, 21, 70, "0.5       0         10        20        10"}}},
      {"POOLDATA", "61-70", "LPool", "FieldReader(st, text, \"POOLDATA\").real(61, 70)", Kept::Kept,
       {{true, "POOLDATA", 0, 61, 70, "1019.5"}}},
      // The bottom widths: the first is the deck's ASSURFACE width too.
      {"BTMWIDTH", "21-30", "LBtmWidth", "f.real(11 + 10 * i, 20 + 10 * i)", Kept::Kept,
       {{true, "BTMWIDTH", 0, 21, 30, "90"}, {false, "ASSURFACE", 0, 31, 39, "90"}}},
      {"BTMWIDTH", "31-70", "LBtmWidth", "f.real(11 + 10 * i, 20 + 10 * i)", Kept::Kept,
       {{true, "BTMWIDTH", 0, 21, 40, "100       120"}}},
      {"GO,HYD", "41-50", "LGoRun", "FieldReader(st, text, \"GO,HYD\").whole(41, 50)", Kept::Noted,
       {{true, "GO,HYD", 0, 41, 50, "0"}}, "GO,HYD of the job of auxiliary spillway 1: the spillway engine reads mcswtch"},
      // The Orlec headcut model (added to the example's job).
      {"ORLEC", "11-20", "LOrlec", "f.real(11, 20)", Kept::Kept, {kOrlecRecord, {true, "ORLEC", 0, 11, 20, "2.5"}}},
      {"ORLEC", "21-30", "LOrlec", "f.real(21, 30)", Kept::Kept, {kOrlecRecord, {true, "ORLEC", 0, 21, 30, "1.4"}}},
      {"ORLEC", "31-40", "LOrlec", "f.real(31, 40)", Kept::Kept, {kOrlecRecord, {true, "ORLEC", 0, 31, 40, "-0.9"}}},
      {"ORLEC", "41-50", "LOrlec", "f.real(41, 50)", Kept::Kept, {kOrlecRecord, {true, "ORLEC", 0, 41, 50, "4.5"}}},
      {"ORLEC", "51-60", "LOrlec", "f.real(51, 60)", Kept::Kept, {kOrlecRecord, {true, "ORLEC", 0, 51, 60, "0.6"}}},
      {"ORLEC", "61-70", "LOrlec", "f.whole(61, 70)", Kept::Kept,
       {kOrlecRecord, {true, "ORLEC", 0, 61, 70, "         1"}}},
      {"ORLEC", "61-70 (0 right-aligned)", "LOrlec", "f.whole(61, 70)", Kept::Kept,
       {kOrlecRecord, {true, "ORLEC", 0, 61, 70, "         0"}}},
      // The spillway's data: the side slope is the deck's too; the rest has
      // no place in the program.
      {"ASDATA", "11-12", "LAsData", "f.whole(11, 12)", Kept::Noted, {{true, "ASDATA", 0, 11, 12, "42"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads nprfl"},
      {"ASDATA", "13", "LAsData", "text[2]", Kept::Noted, {{true, "ASDATA", 0, 13, 13, "C"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads retardClass"},
      // The tie-in station: the engine sets it from the profile at GO,HYD.
      {"ASDATA", "14-20", "LAsData", "f.real(14, 20)", Kept::Kept, {{true, "ASDATA", 0, 14, 20, "-200"}}},
      {"ASDATA", "21-30", "LAsData", "f.whole(21, 30)", Kept::Noted, {{true, "ASDATA", 0, 21, 30, "900"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads lngth"},
      {"ASDATA", "31-40", "LAsData", "f.real(31, 40)", Kept::Noted, {{true, "ASDATA", 0, 31, 40, "0.04"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads rufes"},
      {"ASDATA", "41-50", "LAsData", "f.real(41, 50)", Kept::Kept,
       {{true, "ASDATA", 0, 41, 50, "2.5"}, {false, "ASSURFACE", 0, 21, 30, "2.5"}}},
      {"ASDATA", "41-50 (the job's alone)", "LAsData", "f.real(41, 50)", Kept::Noted,
       {{true, "ASDATA", 0, 41, 50, "2.5"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads zes"},
      {"ASDATA", "51-60", "LAsData", "f.real(51, 60)", Kept::Noted, {{true, "ASDATA", 0, 51, 60, "0.04"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads rufxt"},
      {"ASDATA", "61-70", "LAsData", "f.real(61, 70)", Kept::Noted, {{true, "ASDATA", 0, 61, 70, "0.5"}},
       "ASDATA of the job of auxiliary spillway 1: the spillway engine reads exits"},
      // The surface profile.
      {"ASSPRFL", "11-20", "LAsSprfl", "f.whole(11, 20)", Kept::Noted, {{true, "ASSPRFL", 0, 11, 20, "42"}},
       "ASSPRFL of the job of auxiliary spillway 1: the spillway engine reads nprft"},
      {"ASSPRFL", "21-30", "LAsSprfl", "f.real(21, 30)", Kept::Kept,
       {{true, "ASSPRFL", 0, 21, 30, "0.8"}, {false, "ASSURFACE", 0, 41, 50, "0.8"}}},
      {"ASSPRFL", "table, 11-70", "LAsSprfl", "d.real(a, a + 9)", Kept::Kept,
       {{true, "ASSPRFL", 1, 21, 30, "1046.2"}, {false, "ASSURFACE", 1, 21, 30, "1046.2"}}},
      {"ASSPRFL", "table, 11-70", "LAsSprfl", "d.real(a + 10, a + 19)", Kept::Kept,
       {{true, "ASSPRFL", 1, 51, 60, "  0.0"}, {false, "ASSURFACE", 3, 11, 20, "  0.0"}}},
      // The surface conditions: the deck's own rows carry them for a
      // spillway given by its profile.
      {"ASSURFACE", "11-20", "LAsSurface", "f.whole(11, 20)", Kept::Noted, {{true, "ASSURFACE", 0, 11, 20, "43"}},
       "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads nprfts"},
      {"ASSURFACE", "21-30", "LAsSurface", "f.real(21, 30)", Kept::Kept,
       {{true, "ASSURFACE", 0, 21, 30, "650"}, {false, "ASSURFACE", 0, 51, 60, "650"}}},
      {"ASSURFACE", "table, 11-20", "LAsSurface", "d.real(11, 20)", Kept::Noted,
       {{true, "ASSURFACE", 2, 11, 20, "-150"}},
       "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads xsx1(2)"},
      {"ASSURFACE", "table, 21-30", "LAsSurface", "d.real(21, 30)", Kept::Noted,
       {{true, "ASSURFACE", 1, 21, 30, "-150"}},
       "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads xsx2(1)"},
      {"ASSURFACE", "table, 31-40", "LAsSurface", "d.real(31, 40)", Kept::Kept,
       {{true, "ASSURFACE", 4, 31, 40, "4.0"}, {false, "ASSURFACE", 4, 31, 40, "4.0"}}},
      {"ASSURFACE", "table, 41-50", "LAsSurface", "d.real(41, 50)", Kept::Kept,
       {{true, "ASSURFACE", 4, 41, 50, "0.7"}, {false, "ASSURFACE", 4, 41, 50, "0.7"}}},
      {"ASSURFACE", "table, 51-60", "LAsSurface", "d.real(51, 60)", Kept::Kept,
       {{true, "ASSURFACE", 4, 51, 60, "3"}, {false, "ASSURFACE", 4, 51, 60, "3"}}},
      {"ASSURFACE", "table, 61-70", "LAsSurface", "d.real(61, 70)", Kept::Kept,
       {{true, "ASSURFACE", 4, 61, 70, "2.5"}, {false, "ASSURFACE", 4, 61, 70, "2.5"}}},
      {"ASSURFACE", "table, 31-70 (the job's alone)", "LAsSurface", "d.real(31, 40)", Kept::Noted,
       {{true, "ASSURFACE", 4, 31, 40, "4.0"}},
       "ASSURFACE of the job of auxiliary spillway 1: the spillway engine reads cii(4)"},
      // The materials: fills, load factor and layer title, then a row each.
      {"ASMATERIAL", "11-20", "LAsMaterial", "f.whole(11, 20)", Kept::Kept,
       {{true, "ASMATERIAL", 0, 11, 20, "         4"}}},
      {"ASMATERIAL", "21-30", "LAsMaterial", "f.whole(21, 30)", Kept::Kept, {{true, "ASMATERIAL", 0, 21, 30, "3"}}},
      {"ASMATERIAL", "31-40", "LAsMaterial", "f.real(31, 40)", Kept::Noted,
       {{true, "ASMATERIAL", 0, 11, 40, "4                   2.0"}},
       "ASMATERIAL of the job of auxiliary spillway 1: the spillway engine reads dialf"},
      {"ASMATERIAL", "41-70", "LAsMaterial", "f.text(41, 70)", Kept::Noted,
       {{true, "ASMATERIAL", 0, 11, 70, "4                             Layers of the left bank"}},
       "ASMATERIAL of the job of auxiliary spillway 1: the spillway engine reads layrtb"},
      {"ASMATERIAL", "table, 11-20", "LAsMaterial", "d.whole(11, 20)", Kept::Kept,
       {{true, "ASMATERIAL", 1, 11, 20, "         1"}}},
      {"ASMATERIAL", "table, 21-30", "LAsMaterial", "d.real(21, 30)", Kept::Kept, {{true, "ASMATERIAL", 1, 21, 30, "16"}}},
      {"ASMATERIAL", "table, 31-40", "LAsMaterial", "d.real(31, 40)", Kept::Kept,
       {{true, "ASMATERIAL", 1, 31, 40, "0.004"}}},
      {"ASMATERIAL", "table, 41-50", "LAsMaterial", "d.real(41, 50)", Kept::Kept, {{true, "ASMATERIAL", 1, 41, 50, "31"}}},
      {"ASMATERIAL", "table, 41-50 (a rate, right-aligned)", "LAsMaterial", "d.real(41, 50)", Kept::Kept,
       {{true, "ASMATERIAL", 2, 41, 50, "      -1.3"}}},
      {"ASMATERIAL", "table, 51-60", "LAsMaterial", "d.real(51, 60)", Kept::Kept,
       {{true, "ASMATERIAL", 1, 51, 60, "106"}}},
      {"ASMATERIAL", "table, 61-70", "LAsMaterial", "d.real(61, 70)", Kept::Kept,
       {{true, "ASMATERIAL", 1, 61, 70, "0.6"}}},
      // The materials' boundaries; the barriers from the first record.
      {"ASCOORD", "11-20", "LAsCoord", "f.whole(11, 20)", Kept::Kept, {{true, "ASCOORD", 0, 11, 20, "         2", 2}}},
      {"ASCOORD", "21-30", "LAsCoord", "f.text(21, 30)", Kept::Kept, {{true, "ASCOORD", 0, 21, 30, "Fat clay", 2}}},
      {"ASCOORD", "31-40", "LAsCoord", "f.text(31, 40)", Kept::Noted, {{true, "ASCOORD", 0, 31, 40, "Y"}},
       "ASCOORD of the job of auxiliary spillway 1: the spillway engine reads acsurf"},
      {"ASCOORD", "41-50", "LAsCoord", "f.text(41, 50)", Kept::Kept, {{true, "ASCOORD", 0, 41, 50, "200"}}},
      {"ASCOORD", "41-50", "LAsCoord", "f.real(41, 50)", Kept::Kept, {{true, "ASCOORD", 0, 41, 50, "  150"}}},
      {"ASCOORD", "51-60", "LAsCoord", "f.real(51, 60)", Kept::Kept, {{true, "ASCOORD", 0, 51, 61, "2.0       Y"}}},
      {"ASCOORD", "61-70", "LAsCoord", "f.text(61, 70)", Kept::Kept, {{true, "ASCOORD", 0, 61, 70, "Y"}}},
      {"ASCOORD", "51-70 (the crest flag not in column 61)", "LAsCoord", "f.text(51, 70)", Kept::Noted,
       {{true, "ASCOORD", 0, 61, 70, "   N"}},
       "ASCOORD of the job of auxiliary spillway 1: the spillway engine reads ecordtb(1)"},
      {"ASCOORD", "51-70 of a later record", "LAsCoord", "f.text(51, 70)", Kept::Noted,
       {{true, "ASCOORD", 0, 51, 70, "cut 2019", 2}},
       "ASCOORD of the job of auxiliary spillway 1: the spillway engine reads ecordtb(2)"},
      {"ASCOORD", "table, 11-70", "LAsCoord", "d.real(a, a + 9)", Kept::Kept, {{true, "ASCOORD", 1, 31, 40, "-90"}}},
      {"ASCOORD", "table, 11-70", "LAsCoord", "d.real(a + 10, a + 19)", Kept::Kept,
       {{true, "ASCOORD", 1, 41, 50, "1047.9"}}},
      // Records the engine reads only to report them as ignored.
      {"ASCREST", "1-10", "Load1", "ignoredWord(st)", Kept::Noted, {{true, "", 0, 0, 0, "ASCREST   1050.0", 1, true}},
       "ASCREST of the job of auxiliary spillway 1: the spillway engine reads the ASCREST records"},
      {"ASRATING", "1-10", "Load1", "ignoredWord(st)", Kept::Noted, {{true, "", 0, 0, 0, "ASRATING  1", 1, true}},
       "ASRATING of the job of auxiliary spillway 1: the spillway engine reads the ASRATING records"},
      // Records the engine lists with its input and computes nothing from.
      {"TITLE", "1-10", "Load1", "case 6: case 7: case 10: case 11: case 25: break;", Kept::Listed,
       {{true, "", 0, 0, 0, "TITLE     Right auxiliary spillway", 1, true}}},
      {"*", "1-10", "Load1", "case 6: case 7: case 10: case 11: case 25: break;", Kept::Listed,
       {{true, "", 0, 0, 0, "*         surveyed 2019", 1, true}}},
  };
}

// ----------------------------------------------------------------- the deck

std::vector<std::string> Changed(std::vector<std::string> lines, const std::vector<Change>& changes) {
  std::size_t endrun = 0;
  while (endrun < lines.size() && TrimBlanks(lines[endrun]) != "ENDRUN") ++endrun;
  for (const Change& c : changes) {
    const std::size_t from = c.job ? endrun + 1 : 0, to = c.job ? lines.size() : endrun;
    if (c.insert) {
      std::size_t at = from;
      while (at < to && engine::SpillwayRecordWord(lines[at]) != "GRAPHICS") ++at;
      lines.insert(lines.begin() + static_cast<long>(at), c.value);
      continue;
    }
    int seen = 0;
    std::size_t at = from;
    for (; at < to; ++at) {
      const bool match = c.job ? engine::SpillwayRecordWord(lines[at]) == c.word : KeywordOf(lines[at]) == c.word;
      if (match && ++seen == c.occurrence) break;
    }
    EXPECT_LT(at + c.row, to) << "no record " << c.word;
    if (at + c.row >= to) continue;
    std::string& line = lines[at + c.row];
    line.resize(std::max<std::size_t>(line.size(), c.last), ' ');
    line.replace(c.first - 1, c.last - c.first + 1, PadField(c.value, c.last - c.first + 1));
    line.erase(line.find_last_not_of(' ') + 1);
  }
  return lines;
}

void RunOn(const std::string& program, const fs::path& input) {
  const fs::path exe = kBin / program;
  ASSERT_TRUE(fs::exists(exe)) << exe << " is not built";
  ExecCmd(exe.string(), {input.string()}, input.parent_path().string());
}

// The deck's first job as a run hands it to the spillway engine: the
// hydrograph routed through the spillway in the dam run, without the link
// and time records.
std::vector<std::string> RunnableJob(const fs::path& deck) {
  std::vector<std::string> job;
  bool afterDam = false;
  for (const auto& line : ReadLines(deck)) {
    if (afterDam) job.push_back(line);
    if (!afterDam && TrimBlanks(line) == "ENDRUN") afterDam = true;
    if (afterDam && job.size() > 1 && TrimBlanks(line) == "ENDRUN") break;
  }
  return PrepareSpillwayJob(job, deck.parent_path().string()).lines;
}

// The dam engine on the deck, then the spillway engine on its first job.
std::map<std::string, std::vector<std::string>> EngineResults(const fs::path& deck) {
  RunOn("QueldaSim", deck);
  const auto job = RunnableJob(deck);
  EXPECT_FALSE(job.empty()) << deck;
  EXPECT_TRUE(WriteLines(deck.parent_path() / "JOB1.P2D", job));
  RunOn("MarloSim", deck.parent_path() / "JOB1.P2D");
  return RunResults(deck.parent_path());
}

struct Outcome {
  DeckNotes notes;
  std::string refused;     // the reason of a deck the open refuses
  std::string difference;  // the first result that differs
};

// The deck `lines` opened and saved as the file commands do; both engines
// on the original and on the saved deck, in folders of their own.
Outcome OpenSaveAndRun(const std::vector<std::string>& lines, const std::string& name = "EXAMPLE.QLC") {
  testsupport::TempDir dir{"quelda-jobfields-"};
  const fs::path original = dir.path / "original" / name, saved = dir.path / "saved" / name;
  fs::create_directories(original.parent_path());
  fs::create_directories(saved.parent_path());
  testsupport::writeFile(original, testsupport::joinCrLf(lines));
  fs::copy_file(original, saved);
  Outcome out;
  try {
    out.notes = testsupport::OpenAndSaveDeck(saved);
  } catch (const DeckReadError& e) {
    out.refused = e.what();
    return out;
  }
  out.difference = FirstDifference(EngineResults(original), EngineResults(saved));
  return out;
}

std::string Listed(const DeckNotes& notes) {
  std::string out;
  for (const auto& n : notes) out += "\n  " + n;
  return out.empty() ? " none" : out;
}


// Every job file stored with the tests and the examples.
std::vector<fs::path> JobFixtures() {
  std::vector<fs::path> jobs;
  for (const fs::path& root : {kSource / "tests" / "data", kSource / "examples"})
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const std::string ext = ToUpperAscii(e.path().extension().string());
      if (e.is_regular_file() && (ext == ".AS1" || ext == ".AS2" || ext == ".AS3" || ext == ".P2D" || ext == ".P2C"))
        jobs.push_back(e.path());
    }
  std::sort(jobs.begin(), jobs.end());
  return jobs;
}

// The deck a job file was written beside: the same name with .QLC.
std::optional<fs::path> DeckBeside(const fs::path& job) {
  for (const auto& e : fs::directory_iterator(job.parent_path())) {
    if (ToUpperAscii(e.path().extension().string()) != ".QLC") continue;
    if (ToUpperAscii(e.path().stem().string()) == ToUpperAscii(job.stem().string())) return e.path();
  }
  return std::nullopt;
}

// A job as the spillway engine gets it, with the hydrograph block `hyd`
// in place of its own when given (a run puts the same routed hydrograph in
// both): without the link and time records and the sampling block.
std::vector<std::string> EngineJob(const std::vector<std::string>& job, const std::vector<std::string>* hyd) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < job.size(); ++k) {
    const std::string word = KeywordOf(job[k]);
    if (word == "QUELDA" || word == "MODIFIED") continue;
    if (word == "LHS" || (hyd && engine::SpillwayRecordWord(job[k]) == "HYD")) {
      const bool sampling = word == "LHS";
      while (k < job.size() && !(k > 0 && engine::SpillwayRecordWord(job[k]) == "ENDTABLE")) ++k;
      if (!sampling) out.insert(out.end(), hyd->begin(), hyd->end());
      continue;
    }
    out.push_back(job[k]);
  }
  return out;
}

std::vector<std::string> HydrographBlock(const std::vector<std::string>& job) {
  std::vector<std::string> block;
  for (const auto& line : job) {
    if (block.empty() && engine::SpillwayRecordWord(line) != "HYD") continue;
    block.push_back(line);
    if (engine::SpillwayRecordWord(line) == "ENDTABLE") break;
  }
  return block;
}

std::map<std::string, std::vector<std::string>> SpillwayResults(const fs::path& folder,
                                                                const std::vector<std::string>& job) {
  fs::create_directories(folder);
  EXPECT_TRUE(WriteLines(folder / "JOB.P2D", job));
  RunOn("MarloSim", folder / "JOB.P2D");
  return RunResults(folder);
}

// ----------------------------------------------------------------- the tests

// Every read of a job field in the engine's record handlers stands in the
// inventory, and every read the inventory names is in the handlers: a new
// field in the engine's reader is named here until the inventory says what
// the program makes of it.
TEST(JobFields, TheInventoryHoldsEveryFieldTheSpillwayEngineReads) {
  const std::regex function(R"(^(?:bool|void) (\w+)\(SpillState& st)");
  const std::regex columns(R"((cols\(text, 11, \d+, \d+\))|(text\[\d\]))");
  std::set<std::pair<std::string, std::string>> engine;
  for (const char* file : {"handlers.cpp", "material.cpp"}) {
    std::ifstream in(kSource / "engines" / "spillway" / file);
    ASSERT_TRUE(in) << file;
    std::string line, current;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, function)) current = m[1];
      for (std::sregex_iterator it(line.begin(), line.end(), columns), end; it != end; ++it)
        engine.insert({current, (*it)[0]});
      // A field reader's read: its receiver, the read and its arguments.
      for (const char* kind : {".real(", ".whole(", ".text("}) {
        for (std::size_t at = line.find(kind); at != std::string::npos; at = line.find(kind, at + 1)) {
          std::size_t begin = at;
          if (at > 0 && line[at - 1] == ')') {
            begin = line.rfind("FieldReader(", at);
          } else {
            while (begin > 0 && (std::isalnum(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '_'))
              --begin;
          }
          std::size_t close = at + std::string(kind).size();
          for (int depth = 1; close < line.size() && depth > 0; ++close) {
            if (line[close] == '(') ++depth;
            if (line[close] == ')') --depth;
          }
          if (begin != std::string::npos) engine.insert({current, line.substr(begin, close - begin)});
        }
      }
    }
  }
  ASSERT_GT(engine.size(), 40u);
  std::set<std::pair<std::string, std::string>> listed;
  for (const Field& f : Inventory())
    if (std::string(f.reader) != "Load1") listed.insert({f.reader, f.read});
  for (const auto& r : engine)
    EXPECT_TRUE(listed.count(r)) << "the spillway engine's " << r.first << " reads " << r.second
                                 << ", a field the inventory does not list";
  for (const auto& r : listed)
    EXPECT_TRUE(engine.count(r)) << "the inventory lists " << r.first << " reading " << r.second
                                 << ", which the spillway engine's reader no longer does";

  // Every control word the engine knows (its table of record words) is in
  // the inventory (or a word of the job's structure).
  std::set<std::string> words;
  for (const Field& f : Inventory()) words.insert(f.word);
  for (const char* structure : {"ENDTABLE", "ENDJOB", "ENDRUN", "GRAPHICS"}) words.insert(structure);
  for (const char* ignored : {"ASINC", "ASFIL", "ASEXI", "ASINL", "ASEXS", "ASINS"}) words.insert(ignored);
  int keys = 0;
  for (const auto& [k, word] : engine::kSpillwayRecordWords) {
    if (TrimBlanks(k).empty()) continue;  // a table's data record
    ++keys;
    EXPECT_FALSE(engine::SpillwayRecordWord(k).empty()) << "the control word \"" << k << "\" is not known to the engine's record words";
    EXPECT_TRUE(words.count(engine::SpillwayRecordWord(k))) << "the control word \"" << k << "\" is not in the inventory";
  }
  EXPECT_EQ(keys, 25);
}

// Each field of the inventory, given a value other than the example's in
// the example deck's job: the open and save keep it (no note, and both
// engines compute from the saved deck what they compute from the original),
// the open names it, or the run replaces it.
TEST(JobFields, EveryFieldTheSpillwayEngineReadsIsKeptOrNamedBeforeASave) {
  const auto example = testsupport::readLines(kExample);
  std::size_t kept = 0, noted = 0;
  for (const Field& f : Inventory()) {
    SCOPED_TRACE(std::string(f.word) + " " + f.columns + " (" + Name(f.kept) + ")");
    const auto lines = Changed(example, f.changes);
    ASSERT_TRUE(lines != example) << "the changes change nothing";
    const Outcome out = OpenSaveAndRun(lines);
    ASSERT_EQ(out.refused, "");
    if (f.kept == Kept::Noted) {
      ++noted;
      const bool named = std::any_of(out.notes.begin(), out.notes.end(),
                                     [&](const std::string& n) { return n.find(f.named) != std::string::npos; });
      EXPECT_TRUE(named) << "no note names it (" << f.named << "); the notes:" << Listed(out.notes)
                         << "\nthe results: " << (out.difference.empty() ? "the same" : out.difference);
    } else {
      if (f.kept == Kept::Kept) ++kept;
      EXPECT_EQ(out.notes, DeckNotes{});
      EXPECT_EQ(out.difference, "");
    }
  }
  std::cout << "[ inventory ] " << kept << " fields kept, " << noted << " noted\n";
}

// Samples of what an engineer brings that the field test does not make:
// the deck's bottom width against its job's, a job table without its
// ENDTABLE, lower-case letters in a field (the spillway engine takes them
// as they stand), and the ORLEC record's rate form left blank.
TEST(JobFields, DecksWhoseJobsDisagreeWithTheirDeckAreNamedOrRefused) {
  const auto example = testsupport::readLines(kExample);
  {
    SCOPED_TRACE("the deck's bottom width differs from its job's");
    const Outcome out = OpenSaveAndRun(Changed(example, {{false, "ASSURFACE", 0, 31, 39, "90"}}));
    EXPECT_EQ(out.notes,
              DeckNotes{"ASSURFACE record of auxiliary spillway 1: the bottom width \"90\" (columns 31-39), which the "
                        "dam engine reads, differs from the job's BTMWIDTH \"100\" (columns 21-30), which the "
                        "spillway engine reads; a save writes the job's \"100\" in both."});
    EXPECT_NE(out.difference, "");
  }
  {
    // The spillway engine reads the last BTMWIDTH record, which the program
    // keeps too: its width is the one the deck's differs from.
    SCOPED_TRACE("a second BTMWIDTH record with another width");
    const Outcome out = OpenSaveAndRun(Changed(example, {{true, "", 0, 0, 0, "BTMWIDTH  FEET      90", 1, true}}));
    const DeckNotes notes{
        "ASSURFACE record of auxiliary spillway 1: the bottom width \"100\" (columns 31-39), which the dam engine "
        "reads, differs from the job's BTMWIDTH \"90\" (columns 21-30), which the spillway engine reads; a save "
        "writes the job's \"90\" in both.",
        "BTMWIDTH of the job of auxiliary spillway 1: the spillway engine reads the BTMWIDTH records as 2 today; the "
        "saved job would give it 1."};
    EXPECT_EQ(out.notes, notes);
    EXPECT_NE(out.difference, "");
  }
  {
    SCOPED_TRACE("a job table without its ENDTABLE");
    auto lines = example;
    const auto end = std::find(std::find(lines.begin(), lines.end(), "ASSPRFL   41        0.5                 RIGHT AUX"),
                               lines.end(), "ENDTABLE");
    ASSERT_NE(end, lines.end());
    lines.erase(end);
    const Outcome out = OpenSaveAndRun(lines);
    EXPECT_EQ(out.refused,
              "Auxiliary spillway 1: the ASSPRFL table of auxiliary spillway 1 holds the line \"ASSURFACE 41        "
              "600\", a record in a table (is its ENDTABLE missing or moved?)");
  }
  {
    SCOPED_TRACE("lower-case letters in a field");
    const Outcome out = OpenSaveAndRun(Changed(example, {{true, "ASCOORD", 0, 21, 30, "lean clay"}}));
    EXPECT_EQ(out.notes, DeckNotes{});
    EXPECT_EQ(out.difference, "");
  }
  {
    // A lower-case "n" is no "N" to the engine: a crest barrier, kept, but
    // the flag is written "Y" in the columns the graph-data files show.
    SCOPED_TRACE("a lower-case crest flag");
    const Outcome out = OpenSaveAndRun(Changed(example, {{true, "ASCOORD", 0, 61, 70, "n"}}));
    EXPECT_EQ(out.notes, DeckNotes{"ASCOORD of the job of auxiliary spillway 1: the spillway engine reads ecordtb(1) as "
                                   "\"          n                   \" today; the saved job would give it "
                                   "\"          Y                   \"."});
  }
  {
    // A constructed surface the save does not keep: the engine warns of the
    // job as a whole, which the note names by the job alone.
    SCOPED_TRACE("a value of the whole job");
    const Outcome out = OpenSaveAndRun(Changed(example, {{true, "ASCOORD", 0, 31, 40, "Y"}}));
    EXPECT_NE(std::find(out.notes.begin(), out.notes.end(),
                        "the job of auxiliary spillway 1: the spillway engine reads nwarn as 1 today; the saved job would "
                        "give it 0."),
              out.notes.end())
        << Listed(out.notes);
  }
  {
    SCOPED_TRACE("an ORLEC record without its rate form");
    const Outcome out =
        OpenSaveAndRun(Changed(example, {{true, "", 0, 0, 0, "ORLEC     2.0       1.5       -1.0      5.0       0.5", 1,
                                          true}}));
    EXPECT_EQ(out.notes, DeckNotes{});
    EXPECT_EQ(out.difference, "");
  }
  {
    SCOPED_TRACE("record words as the spillway engine knows them");
    const Outcome out = OpenSaveAndRun(Changed(
        example, {{true, "POOLDATA", 0, 1, 10, "POOL DATA"}, {true, "POOLDATA", 0, 61, 70, "1019.5"},
                  {true, "ASDATA", 0, 1, 10, "ASDAT"}, {true, "ASDATA", 0, 41, 50, "2.5"},
                  {false, "ASSURFACE", 0, 21, 30, "2.5"}}));
    EXPECT_EQ(out.notes, DeckNotes{});
    EXPECT_EQ(out.difference, "");
  }
}


// A job with a sampling block runs as the sampler writes its jobs, which
// end before the block: the engine's reading of such a job is compared as
// that of any other job.
TEST(JobFields, AJobWithASamplingBlockIsComparedAsTheEngineReadsIt) {
  auto job = testsupport::readLines(kExample.parent_path() / "EXAMPLE.AS1");
  const auto end = std::find(job.begin(), job.end(), "ENDJOB");
  ASSERT_NE(end, job.end());
  job.insert(end, {"LHS       10        7         1         1",
                   "3    1    5         1                   10        20", "ENDTABLE"});
  auto changed = job;
  for (auto& line : changed)
    if (engine::SpillwayRecordWord(line) == "ASDATA") line = "ASDATA    41                            2.5";
  const std::string subject = "the job of auxiliary spillway 1";
  EXPECT_EQ(JobReadingNotes(testsupport::joinCrLf(job), testsupport::joinCrLf(job), subject),
            std::vector<std::string>{});
  EXPECT_EQ(JobReadingNotes(testsupport::joinCrLf(job), testsupport::joinCrLf(changed), subject),
            std::vector<std::string>{"ASDATA of the job of auxiliary spillway 1: the spillway engine reads zes as 3 today; "
                                     "the saved job would give it 2.5."});
}

// A job the spillway engine stops on as it stands computes nothing: a save
// that makes it one the engine computes is named, and so is a value read
// before the stop that a save changes (the report shows it).
TEST(JobFields, AJobTheEngineStopsOnThatASaveMakesComputedIsNamed) {
  const auto job = testsupport::readLines(kExample.parent_path() / "EXAMPLE.AS1");
  auto stops = job;
  for (auto& line : stops)
    if (engine::SpillwayRecordWord(line) == "ASSPRFL") line = "ASSPRFL   40        0.5                 RIGHT AUX";
  const std::string subject = "the job of auxiliary spillway 1";
  EXPECT_EQ(JobReadingNotes(testsupport::joinCrLf(stops), testsupport::joinCrLf(job), subject),
            std::vector<std::string>{"the job of auxiliary spillway 1: the spillway engine computes nothing of it today "
                                     "(its reading stops before GO,HYD); the saved job would be computed."});
  EXPECT_EQ(JobReadingNotes(testsupport::joinCrLf(stops), testsupport::joinCrLf(stops), subject),
            std::vector<std::string>{});
  // Both stop: the values read before the stop are compared.
  auto pool = stops;
  for (auto& line : pool)
    if (engine::SpillwayRecordWord(line) == "POOLDATA") line = "POOLDATA  ELEV" + std::string(46, ' ') + "1019.5";
  EXPECT_EQ(JobReadingNotes(testsupport::joinCrLf(stops), testsupport::joinCrLf(pool), subject),
            std::vector<std::string>{"POOLDATA of the job of auxiliary spillway 1: the spillway engine reads evvf as 1020 "
                                     "today; the saved job would give it 1019.5."});
}

// Every job stored with the tests and the examples that the spillway
// engine computes (it has a GO,HYD record), through the program's path for
// it: a job written beside its deck is opened and saved with the deck; a
// job on its own is imported into a project (the open refuses it, naming
// it a job). The spillway engine computes from the saved or imported job
// what it computes from the stored one, or the open said why not.
TEST(JobFields, EveryStoredJobSavesToTheSameResultsOrANote) {
  int jobs = 0;
  for (const fs::path& fixture : JobFixtures()) {
    SCOPED_TRACE(fixture.lexically_relative(kSource).string());
    const auto stored = testsupport::readLines(fixture);
    const auto end = std::find_if(stored.begin(), stored.end(),
                                  [](const std::string& l) { return engine::SpillwayRecordWord(l) == "ENDJOB"; });
    if (std::none_of(stored.begin(), end,
                     [](const std::string& l) { return engine::SpillwayRecordWord(l) == "GO,HYD"; }))
      continue;  // a stand-in of a job, which no engine computes
    ++jobs;
    testsupport::TempDir dir{"quelda-jobfixture-"};
    const auto hyd = HydrographBlock(stored);
    const auto before = SpillwayResults(dir.path / "stored", EngineJob(stored, nullptr));
    // A job file written beside its deck is <deck>.AS<n>.
    const std::string ext = ToUpperAscii(fixture.extension().string());
    const auto deck = ext.rfind(".AS", 0) == 0 ? DeckBeside(fixture) : std::nullopt;
    if (!deck) {
      const fs::path project = dir.path / "project";
      fs::create_directories(project);
      ASSERT_EQ(ImportJobFile(fixture, project, {}), ImportOutcome::Copied);
      const fs::path imported = project / fixture.filename();
      const auto after = SpillwayResults(dir.path / "imported", EngineJob(testsupport::readLines(imported), &hyd));
      EXPECT_EQ(FirstDifference(before, after), "");
      Project p;
      try {
        testsupport::OpenDeck(p, imported);
        ADD_FAILURE() << "a job on its own opens as a deck";
      } catch (const DeckReadError& e) {
        EXPECT_EQ(std::string(e.what()).find("The file is a spillway job"), 0u) << e.what();
      }
      // The job is edited through a deck: the example's, with this job as
      // its spillway's (the header made the example job's, which routes it
      // to spillway 1 and names it as the save does).
      auto job = stored;
      const auto header = std::find_if(job.begin(), job.end(),
                                       [](const std::string& l) { return engine::SpillwayRecordWord(l) == "VOSK"; });
      ASSERT_NE(header, job.end());
      *header = "VOSK      10/06/20221         RIGHT AUX";
      auto lines = testsupport::readLines(kExample);
      lines.erase(std::find(lines.begin(), lines.end(), "ENDRUN") + 1, lines.end());
      lines.insert(lines.end(), job.begin(), job.end());
      const fs::path embedded = dir.path / "embedded" / "EXAMPLE.QLC";
      fs::create_directories(embedded.parent_path());
      testsupport::writeFile(embedded, testsupport::joinCrLf(lines));
      const auto withHeader = SpillwayResults(dir.path / "withheader", EngineJob(job, nullptr));
      DeckNotes notes;
      try {
        notes = testsupport::OpenAndSaveDeck(embedded);
      } catch (const DeckReadError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
        std::cout << "[ fixture ] " << fixture.filename().string() << ": refused: " << e.what() << "\n";
        continue;  // refused, with the reason
      }
      const fs::path savedJob = JobFilePath(embedded.string(), 1);
      if (!fs::exists(savedJob)) {
        EXPECT_FALSE(notes.empty()) << "the save writes no job, and the open said nothing";
        continue;
      }
      const auto saved = SpillwayResults(dir.path / "resaved", EngineJob(testsupport::readLines(savedJob), &hyd));
      const std::string difference = FirstDifference(withHeader, saved);
      const bool named = std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
        return n.find("of the job of auxiliary spillway 1:") != std::string::npos ||
               n.find("which the spillway engine reads") != std::string::npos;
      });
      if (!difference.empty()) {
        EXPECT_TRUE(named) << "the results change and no note names the job: " << difference << "\nthe notes:"
                           << Listed(notes);
      }
      std::cout << "[ fixture ] " << fixture.filename().string() << ": "
                << (difference.empty() ? "the same results" : "other results") << ", " << notes.size()
                << " notes\n";
      continue;
    }
    const fs::path opened = dir.path / "saved" / deck->filename();
    fs::create_directories(opened.parent_path());
    fs::copy_file(*deck, opened);
    Project p;
    DeckNotes notes;
    try {
      notes = testsupport::OpenDeck(p, opened);
    } catch (const DeckReadError& e) {
      ADD_FAILURE() << "the deck of a job the engine runs is refused: " << e.what();
      continue;
    }
    std::string message;
    ASSERT_TRUE(SaveDeck(p, opened.string(), &message)) << message;
    const fs::path savedJob = JobFilePath(opened.string(), fixture.extension().string().back() - '0');
    if (!fs::exists(savedJob)) {
      EXPECT_FALSE(notes.empty()) << "the save writes no job, and the open said nothing";
      continue;
    }
    const auto after = SpillwayResults(dir.path / "resaved", EngineJob(testsupport::readLines(savedJob), &hyd));
    const std::string difference = FirstDifference(before, after);
    if (!difference.empty()) {
      EXPECT_FALSE(notes.empty()) << "the results change with no note: " << difference;
    }
  }
  EXPECT_GE(jobs, 20);
}

}  // namespace
