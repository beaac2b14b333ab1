// The fields of the dam part of a deck, as the dam engine reads them: every
// record word and column range its reader takes, with what this program does
// with the value. Kept: the reader stores it, the writer writes it back, and
// the saved deck computes what the original did. Noted: the program has no
// place for it, the open names the record in its Data Check message, and a
// save leaves the value out (or writes what the note says).
//
// For each field a stored deck is given a value there that differs from its
// own, then opened and saved, and the dam engine runs the original and the
// saved deck: the same results, or a note that names the record. The engine
// reader's own column ranges are compared with the table, so that a field
// the engine starts to read is named here until the table has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "tests/integration/deck_save_check.h"
#include "tests/integration/outputs.h"

namespace fs = std::filesystem;
using namespace quelda;
using namespace quelda::integration;

namespace {

enum class Fate { Kept, Noted };

// A value put in columns first..last (left-justified, blank-filled) of the
// `row`-th line after the first record whose line starts with `record`
// (row 0: the record itself).
struct Put {
  std::string record;
  int row = 0;
  int first = 0, last = 0;
  std::string value;
};

struct Field {
  const char* record;  // the record word as the engine knows it
  int row;             // 0: the record; 1: a row of its table
  int first, last;
  const char* meaning;
  Fate fate;
  const char* deck;   // the stored deck the case starts from
  std::string value;  // the value put in the field
  std::vector<Put> before = {};  // other edits the field needs to be read
};

// The stored decks the cases start from (each runs in the dam engine to its
// end): an overtopping breach of a bare-soil face with a rated spillway, one
// of an earth face with a principal spillway and a surface profile, and the
// other faces, inlets and analyses.
const std::map<std::string, std::string> kDecks = {
    {"breach", "dam/breach/BREACH.QLC"},   {"earth", "dam/BREACH_ENERGY.QLC"},
    {"stress", "dam/BREACH_STRESS.QLC"},   {"riprap", "dam/RIPRAP.QLC"},
    {"hood", "dam/HOOD.QLC"},              {"internal", "dam/INTERNAL.QLC"},
    {"drawdown", "dam/DRAWDOWN.QLC"},      {"template", "dam/graphs/TEMPLATE.QLC"},
    {"variable", "dam/breach/BREACH.QLC"}, {"nobreach", "dam/PROFILE.QLC"},
};

const Put kCoeffOption{"OPTION", 0, 11, 20, "COEFF"};

// clang-format off
const std::vector<Field> kInventory = {
    {"QUELDA", 0, 11, 20, "program date of the deck", Fate::Noted, "breach", "01/01/2009"},
    {"QUELDA", 0, 21, 70, "project title", Fate::Kept, "breach", "Another dam"},
    {"OPTION", 0, 11, 20, "upstream option (COEFF, SIMPL, DETAI within)", Fate::Kept, "breach", "COEFFICIEN"},
    {"OPTION", 0, 21, 30, "downstream face (EARTH, RIPRA, BARES within)", Fate::Kept, "earth", "BARES"},
    {"OPTION", 0, 31, 40, "NOPS, in any case", Fate::Kept, "earth", "nops"},
    {"OPTION", 0, 41, 41, "analysis letter, in any case", Fate::Kept, "earth", "nobreach"},
    {"OPTION", 0, 51, 60, "drawdown reference", Fate::Kept, "drawdown", "20"},
    {"OPTION", 0, 61, 70, "drawdown reference unit (FEET within, any case)", Fate::Kept, "drawdown", "percentage"},
    {"OPTION", 0, 71, 80, "drawdown reference time", Fate::Kept, "drawdown", "120"},
    {"OUTPUT", 0, 11, 80, "report sections (ALL, VOL, ARE, AUX, PS, HYD, HOOD within)", Fate::Noted, "breach", "vol"},
    {"HYD", 0, 11, 20, "hydrograph title", Fate::Kept, "breach", "OTHER"},
    {"HYD", 0, 21, 30, "time increment", Fate::Kept, "breach", "0.4"},
    {"HYD", 0, 31, 40, "start time", Fate::Kept, "breach", "1.0"},
    {"HYD", 0, 42, 42, "V: time and flow pairs, else constant steps", Fate::Kept, "variable", "C"},
    {"HYD", 0, 71, 80, "flow cutoff", Fate::Noted, "breach", "50"},
    {"HYD", 1, 21, 70, "flows at constant steps", Fate::Kept, "breach", "100.0     200.0     300.0     400.0     500.0"},
    {"HYD", 1, 11, 30, "time and flow of a pair", Fate::Kept, "variable", "0.1       300"},
    {"STROUTE", 0, 11, 20, "start of routing", Fate::Kept, "breach", "111.0"},
    {"STROUTE", 0, 21, 30, "base of the dam", Fate::Kept, "breach", "99.0"},
    {"STROUTE", 0, 31, 31, "start by elevation (blank or E, any case)", Fate::Kept, "breach", "e"},
    {"STRUCTURE", 1, 21, 30, "elevation", Fate::Kept, "breach", "101.0"},
    {"STRUCTURE", 1, 31, 40, "principal spillway discharge", Fate::Kept, "nobreach", "0"},
    {"STRUCTURE", 1, 41, 50, "storage", Fate::Kept, "breach", "1"},
    {"STRUCTURE", 1, 51, 60, "surface area", Fate::Kept, "breach", "45"},
    {"INTERNAL", 0, 11, 20, "storage table step", Fate::Noted, "breach", "0.5"},
    {"UPSTREAM", 0, 11, 20, "upstream slope", Fate::Kept, "breach", "2.5"},
    {"UPSTREAM", 0, 21, 30, "upstream retardance index", Fate::Kept, "breach", "4.0"},
    {"DAMCREST", 0, 11, 20, "crest width", Fate::Kept, "breach", "10.0"},
    {"DAMCREST", 0, 21, 30, "crest retardance index", Fate::Kept, "breach", "4.0"},
    {"DAMCREST", 0, 31, 40, "weir coefficient (COEFF)", Fate::Kept, "breach", "2.9", {kCoeffOption}},
    {"DWNSTREAM", 0, 11, 20, "downstream slope", Fate::Kept, "breach", "2.5"},
    {"DWNSTREAM", 0, 21, 30, "earth: retardance index", Fate::Kept, "earth", "4.0"},
    {"DWNSTREAM", 0, 31, 40, "earth: vegetal cover factor", Fate::Kept, "earth", "0.7"},
    {"DWNSTREAM", 0, 41, 50, "earth: maintenance code", Fate::Kept, "earth", "2"},
    {"DWNSTREAM", 0, 51, 60, "earth: plasticity index", Fate::Kept, "earth", "10"},
    {"DWNSTREAM", 0, 61, 70, "earth: particle diameter", Fate::Kept, "earth", "0.05"},
    {"DWNSTREAM", 0, 21, 30, "riprap: uniformity", Fate::Kept, "riprap", "1.5"},
    {"DWNSTREAM", 0, 31, 40, "riprap: median size", Fate::Kept, "riprap", "0.6"},
    {"DWNSTREAM", 0, 41, 50, "riprap: thickness", Fate::Kept, "riprap", "2.0"},
    {"DWNSTREAM", 0, 51, 60, "riprap: porosity", Fate::Kept, "riprap", "0.45"},
    {"DWNSTREAM", 0, 61, 70, "riprap: angle of repose", Fate::Kept, "riprap", "38"},
    {"DWNSTREAM", 0, 21, 30, "bare soil: retardance index", Fate::Kept, "breach", "0.04"},
    {"DWNSTREAM", 0, 31, 40, "bare soil: critical shear stress", Fate::Kept, "breach", "0.3"},
    {"CRESTPRFL", 1, 11, 20, "station", Fate::Kept, "breach", "-10"},
    {"CRESTPRFL", 1, 21, 30, "elevation", Fate::Kept, "breach", "121.0"},
    {"TEMPLATE", 0, 11, 20, "station of the downstream slope", Fate::Noted, "template", "84"},
    {"TEMPLATE", 1, 11, 20, "template station", Fate::Noted, "template", "-5", {{"TEMPLATE", 0, 11, 20, "-5"}}},
    {"TEMPLATE", 1, 21, 30, "template elevation", Fate::Noted, "template", "1019.0"},
    {"TEMPLATE", 1, 31, 40, "template retardance index", Fate::Noted, "template", "4.0"},
    {"HCMODEL", 0, 11, 20, "model: 1 energy law, 2 stress law", Fate::Kept, "breach", "2", {{"HCMODEL", 0, 21, 60, "120       1.0       200       0.1"}}},
    {"HCMODEL", 0, 21, 30, "total unit weight", Fate::Kept, "breach", "110"},
    {"HCMODEL", 0, 31, 40, "erodibility", Fate::Kept, "breach", "2.0"},
    {"HCMODEL", 0, 41, 50, "undrained shear strength", Fate::Kept, "breach", "150"},
    {"HCMODEL", 0, 51, 60, "critical shear stress", Fate::Kept, "breach", "0.2"},
    {"HCMODEL", 0, 61, 70, "headcut advance rate coefficient (energy law)", Fate::Kept, "breach", "2.0"},
    {"HCMODEL", 0, 21, 30, "stress law: total unit weight", Fate::Kept, "stress", "110"},
    {"HCMODEL", 0, 41, 50, "stress law: undrained shear strength", Fate::Kept, "stress", "150"},
    {"IEMODEL", 0, 21, 30, "total unit weight", Fate::Kept, "internal", "110"},
    {"IEMODEL", 0, 31, 40, "erodibility", Fate::Kept, "internal", "0.7"},
    {"IEMODEL", 0, 41, 50, "undrained shear strength", Fate::Kept, "internal", "150"},
    {"IEMODEL", 0, 51, 60, "critical shear stress", Fate::Kept, "internal", "0.2"},
    {"CONDUIT", 0, 11, 20, "conduit width", Fate::Kept, "internal", "1.5"},
    {"CONDUIT", 0, 21, 30, "conduit height", Fate::Kept, "internal", "1.5"},
    {"CONDUIT", 0, 31, 40, "conduit base elevation", Fate::Kept, "internal", "1026.0"},
    {"CONDUIT", 0, 41, 50, "conduit station", Fate::Kept, "internal", "350"},
    {"PSpINLET", 0, 11, 20, "entrance loss coefficient", Fate::Kept, "earth", "0.4"},
    {"PSpINLET", 0, 21, 30, "weir length", Fate::Kept, "earth", "10.0"},
    {"PSpINLET", 0, 31, 40, "high stage crest", Fate::Kept, "earth", "1041.0"},
    {"PSpINLET", 0, 41, 70, "low stage crest, orifice height and width", Fate::Kept, "earth", "1030.0    1.0       2.0"},
    {"PSpDATA", 0, 11, 15, "number of conduits", Fate::Kept, "earth", "2"},
    {"PSpDATA", 0, 16, 20, "conduit length", Fate::Kept, "earth", "200"},
    {"PSpDATA", 0, 21, 30, "conduit diameter (width of a box)", Fate::Kept, "earth", "24"},
    {"PSpDATA", 0, 31, 40, "box conduit height", Fate::Kept, "earth", "3.0"},
    {"PSpDATA", 0, 41, 50, "Manning's n", Fate::Kept, "earth", "0.012"},
    {"PSpDATA", 0, 51, 60, "invert at the riser", Fate::Kept, "earth", "1021.0"},
    {"PSpDATA", 0, 61, 70, "invert at the outlet", Fate::Kept, "earth", "1018.0"},
    {"PSpCOEFFS", 0, 11, 20, "conduit orifice discharge coefficient", Fate::Kept, "earth", "0.5"},
    {"PSpCOEFFS", 0, 21, 30, "conduit orifice area", Fate::Kept, "earth", "4.0"},
    {"PSpCOEFFS", 0, 31, 40, "low stage weir coefficient", Fate::Kept, "earth", "3.0"},
    {"PSpCOEFFS", 0, 41, 50, "low stage full flow coefficient", Fate::Kept, "earth", "0.55"},
    {"PSpCOEFFS", 0, 51, 60, "high stage weir coefficient", Fate::Kept, "earth", "3.3"},
    {"PSpCOEFFS", 0, 61, 70, "fillet size", Fate::Kept, "earth", "4"},
    {"PSpCOEFFS", 0, 51, 60, "high stage weir coefficient beside a hood", Fate::Kept, "hood", "3.3"},
    {"PSpHOOD", 0, 11, 20, "length inlet to bend", Fate::Kept, "hood", "140.0"},
    {"PSpHOOD", 0, 21, 30, "length bend to outlet", Fate::Kept, "hood", "40.0"},
    {"PSpHOOD", 0, 31, 40, "elevation at the bend", Fate::Kept, "hood", "1020.0"},
    {"PSpHOOD", 0, 41, 50, "elevation at the outlet", Fate::Kept, "hood", "1018.5"},
    {"PSpHOOD", 0, 51, 60, "hood weir coefficient", Fate::Kept, "hood", "0.7"},
    {"PSpHOOD", 0, 61, 70, "pipe entrance loss coefficient", Fate::Kept, "hood", "0.8"},
    {"TAILWATER", 1, 11, 20, "tailwater elevation", Fate::Kept, "earth", "1019.5"},
    {"TAILWATER", 1, 21, 30, "tailwater discharge", Fate::Kept, "earth", "10"},
    {"ASSURFACE", 0, 11, 11, "spillway number", Fate::Kept, "earth", "1"},
    {"ASSURFACE", 0, 12, 20, "spillway name", Fate::Kept, "earth", "LEFT AUX"},
    {"ASSURFACE", 0, 21, 30, "side slope", Fate::Kept, "earth", "2.5"},
    {"ASSURFACE", 0, 31, 39, "bottom width", Fate::Kept, "earth", "90"},
    {"ASSURFACE", 0, 40, 40, "analysis type", Fate::Kept, "earth", "0"},
    {"ASSURFACE", 0, 41, 50, "topsoil particle diameter", Fate::Kept, "earth", "12"},
    {"ASSURFACE", 0, 51, 60, "end of the exit channel", Fate::Kept, "earth", "500"},
    {"ASSURFACE", 1, 11, 20, "station", Fate::Kept, "earth", "-310"},
    {"ASSURFACE", 1, 21, 30, "elevation", Fate::Kept, "earth", "1046.5"},
    {"ASSURFACE", 1, 31, 40, "retardance index", Fate::Kept, "earth", "4.0"},
    {"ASSURFACE", 1, 41, 50, "vegetal cover factor", Fate::Kept, "earth", "0.8"},
    {"ASSURFACE", 1, 51, 60, "maintenance code", Fate::Kept, "earth", "2"},
    {"ASRATING", 0, 11, 11, "spillway number", Fate::Kept, "breach", "1"},
    {"ASRATING", 0, 12, 20, "spillway name", Fate::Kept, "breach", "OTHER"},
    {"ASRATING", 0, 21, 30, "analysis type digit, or the crest", Fate::Noted, "breach", "109.5"},
    {"ASRATING", 1, 11, 20, "elevation", Fate::Kept, "breach", "109.8"},
    {"ASRATING", 1, 21, 30, "discharge", Fate::Kept, "breach", "5"},
};
// clang-format on

// The engine's record words (the reading function of each) as this table
// names them.
const std::map<std::string, std::vector<std::string>> kReaders = {
    {"quelda", {"QUELDA"}},       {"output", {"OUTPUT"}},       {"hyd", {"HYD"}},
    {"structure", {"STRUCTURE"}}, {"stroute", {"STROUTE"}},     {"internal", {"INTERNAL"}},
    {"option", {"OPTION"}},       {"upstream", {"UPSTREAM"}},   {"damcrest", {"DAMCREST"}},
    {"dwnstream", {"DWNSTREAM"}}, {"crestprfl", {"CRESTPRFL"}}, {"templ", {"TEMPLATE"}},
    {"model", {"HCMODEL", "IEMODEL"}}, {"pspinlet", {"PSpINLET"}}, {"pspdata", {"PSpDATA"}},
    {"pspcoeffs", {"PSpCOEFFS"}}, {"psphood", {"PSpHOOD"}},     {"tailwater", {"TAILWATER"}},
    {"conduit", {"CONDUIT"}},     {"spillway", {"ASSURFACE", "ASRATING"}},
    // The option words, found by the helpers both passes share.
    {"upOptionOf", {"OPTION"}},   {"downOptionOf", {"OPTION"}}, {"runTypeOf", {"OPTION"}},
    // The pre-scan: the hydrograph's kind and where its pairs begin.
    {"Set_Max", {"HYD"}},
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string PutValue(std::string line, int first, int last, const std::string& value) {
  if (static_cast<int>(line.size()) < last) line.resize(static_cast<std::size_t>(last), ' ');
  std::string field = value;
  field.resize(static_cast<std::size_t>(last - first + 1), ' ');
  line.replace(static_cast<std::size_t>(first - 1), field.size(), field);
  return line;
}

std::vector<std::string> Apply(std::vector<std::string> lines, const Put& put) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].rfind(put.record, 0) == 0) {
      std::string& line = lines.at(k + static_cast<std::size_t>(put.row));
      line = PutValue(line, put.first, put.last, put.value);
      return lines;
    }
  // A record the deck does not have goes in before OUTPUT.
  const auto output = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return RecordWord(l) == "OUTPUT"; });
  if (put.row != 0 || output == lines.end()) {
    ADD_FAILURE() << "no record " << put.record;
    return lines;
  }
  lines.insert(output, PutValue(put.record, put.first, put.last, put.value));
  return lines;
}

// The "variable" deck is the breach deck with its hydrograph given as time
// and flow pairs.
std::vector<std::string> StoredDeck(const std::string& name) {
  auto lines = ReadLines(fs::path(QUELDA_TEST_DATA) / kDecks.at(name));
  if (name != "variable") return lines;
  std::vector<std::string> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (RecordWord(lines[k]) != "HYD") {
      out.push_back(lines[k]);
      continue;
    }
    out.push_back(PutValue(lines[k], 41, 42, "0V"));
    int point = 0;
    for (++k; k < lines.size() && RecordWord(lines[k]).empty(); ++k)
      for (int field = 0; field < 5; ++field) {
        const std::string flow = TrimBlanks(Columns(lines[k], 21 + 10 * field, 30 + 10 * field));
        if (flow.empty()) continue;
        out.push_back(PutValue(PutValue("", 11, 20, std::to_string(point * 0.5).substr(0, 4)), 21, 30, flow));
        ++point;
      }
    --k;
  }
  return out;
}

// Whether a note of the open names the record.
bool Named(const DeckNotes& notes, const std::string& record) {
  for (const auto& note : notes)
    if (ToUpperAscii(note).find(ToUpperAscii(record)) != std::string::npos) return true;
  return false;
}

// A deck's save: the same results, or, for a field the program does not
// keep, a note naming the record.
void ExpectSaveKeeps(const std::vector<std::string>& deck, const std::string& record, Fate fate) {
  const SaveCheck check = CheckDamSave(deck);
  ASSERT_TRUE(check.originalRuns) << "the case's deck does not run in the dam engine";
  ASSERT_FALSE(check.refused) << check.reason;
  ASSERT_FALSE(check.saveFailed) << check.reason;
  if (fate == Fate::Noted) {
    if (!check.difference.empty()) {
      EXPECT_TRUE(Named(check.notes, record)) << check.difference;
    }
    return;
  }
  EXPECT_EQ(check.difference, "") << "saved deck:\n" << check.savedDeck;
}

class DamField : public testing::TestWithParam<Field> {};

TEST_P(DamField, SaveKeepsTheValueOrTheOpenNamesIt) {
  const Field& f = GetParam();
  auto deck = StoredDeck(f.deck);
  for (const auto& put : f.before) deck = Apply(deck, put);
  deck = Apply(deck, {f.record, f.row, f.first, f.last, f.value});
  ExpectSaveKeeps(deck, f.record, f.fate);
}

INSTANTIATE_TEST_SUITE_P(Inventory, DamField, testing::ValuesIn(kInventory),
                         [](const testing::TestParamInfo<Field>& info) {
                           const Field& f = info.param;
                           std::string name = std::string(f.record) + (f.row ? "_row" : "") + "_" +
                                              std::to_string(f.first) + "_" + std::to_string(f.last) + "_" + f.deck;
                           return name;
                         });

// Every column range the engine's reader takes by number, in the function
// that reads a record, is a field of the table (a range it computes, as the
// five flows of a hydrograph line, is listed by hand).
TEST(DamFieldInventory, CoversEveryColumnRangeTheEngineReads) {
  const std::string source = ReadText(fs::path(QUELDA_SOURCE_DIR) / "engines" / "dam" / "reader.cpp");
  ASSERT_FALSE(source.empty());
  const std::regex function(R"((?:void Reader::(\w+)\([^)]*\)|(?:int|char) (\w+OptionOf|runTypeOf|Set_Max)\([^)]*\)) \{)");
  const std::regex range(R"(\b(?:Xget|cols|blankCols|optionIn)\(\w+, (\d+), (\d+)[,)])");
  const std::regex single(R"(\bcol\(\w+, (\d+)\))");
  std::vector<std::pair<std::string, std::size_t>> starts;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), function); it != std::sregex_iterator(); ++it)
    starts.push_back({(*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), static_cast<std::size_t>(it->position())});
  ASSERT_GT(starts.size(), 20u);
  std::set<std::string> readers;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const auto& [name, at] = starts[k];
    readers.insert(name);
    const std::string body = source.substr(at, source.find("\n}\n", at) - at);
    std::vector<std::pair<int, int>> ranges;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), range); it != std::sregex_iterator(); ++it)
      ranges.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    for (auto it = std::sregex_iterator(body.begin(), body.end(), single); it != std::sregex_iterator(); ++it)
      ranges.push_back({std::stoi((*it)[1]), std::stoi((*it)[1])});
    // Columns 1-10 hold the record word; a range the reader tests for
    // blanks past the fields (11-80: a record without values) is not a
    // field of its own.
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [](const auto& r) { return r.second <= 10 || (r.first == 11 && r.second >= 70); }),
                 ranges.end());
    if (ranges.empty()) continue;
    if (!kReaders.count(name)) {
      ADD_FAILURE() << "the engine reads columns in " << name << ", a record this table does not know";
      continue;
    }
    for (const auto& [first, last] : ranges) {
      bool covered = false;
      for (const auto& record : kReaders.at(name))
        for (const auto& f : kInventory)
          covered = covered || (f.record == record && f.first <= first && last <= f.last) ||
                    (f.record == record && first <= f.first && f.last <= last);
      EXPECT_TRUE(covered) << "the engine reads columns " << first << "-" << last << " in Reader::" << name
                           << " (" << kReaders.at(name).front() << "): a field the table does not have";
    }
  }
  for (const auto& [name, records] : kReaders)
    EXPECT_TRUE(readers.count(name)) << "the engine reader has no function " << name << " any more";
}

// Decks whose layout, rather than one field, the save must keep: lines put
// in or changed; the same results, or a note naming the record.
struct Layout {
  const char* name;
  const char* deck;
  std::vector<Put> puts;                            // fields changed first
  std::vector<std::pair<std::string, int>> blanks;  // an empty line put after the row-th line after the record
  const char* record;
  Fate fate;
};

// clang-format off
const std::vector<Layout> kLayouts = {
    // Time and flow pairs in columns 21-40: the first row's columns 11-20
    // are blank, so the engine reads every row there.
    {"PairsFromColumn21", "variable", {{"HYD", 1, 11, 40, "          0.0       0"}, {"HYD", 2, 11, 40, "          0.5       500"},
                                       {"HYD", 3, 11, 40, "          1.0       1500"}}, {}, "HYD", Fate::Kept},
    {"EmptyLineInConstantHydrograph", "breach", {}, {{"HYD", 2}}, "HYD", Fate::Kept},
    {"EmptyLineInPairs", "variable", {}, {{"HYD", 2}}, "HYD", Fate::Kept},
    {"EmptyFirstStructureRow", "earth", {}, {{"STRUCTURE", 0}}, "STRUCTURE", Fate::Kept},
    {"EmptyLineInSurfaceTable", "earth", {}, {{"ASSURFACE", 2}}, "ASSURFACE", Fate::Noted},
    {"EmptyLineInRatingTable", "breach", {}, {{"ASRATING", 3}}, "ASRATING", Fate::Noted},
    {"EmptyLastTailwaterRow", "earth", {}, {{"TAILWATER", 6}}, "TAILWATER", Fate::Noted},
    {"TwoStageInletWithoutCode", "earth", {{"PSpINLET", 0, 41, 70, "1030.0    1.0       2.0"}, {"PSpDATA", 0, 71, 80, ""}}, {}, "PSpDATA", Fate::Kept},
    {"BoxConduitWithCircularCode", "earth", {{"PSpDATA", 0, 31, 40, "3.0"}}, {}, "PSpDATA", Fate::Kept},
    {"HoodWithoutBendLetter", "hood", {{"PSpHOOD", 0, 71, 71, ""}}, {}, "PSpHOOD", Fate::Kept},
    {"NopsBesidePrincipalRecords", "earth", {{"OPTION", 0, 31, 40, "NOPS"}}, {}, "OPTION", Fate::Kept},
    {"StructureDischargeBesidePrincipalRecords", "earth", {{"STRUCTURE", 1, 31, 40, "0"}}, {}, "PSpINLET", Fate::Kept},
    {"NumberWithAnInnerBlank", "breach", {{"HYD", 1, 21, 30, "2000.0   1"}}, {}, "HYD", Fate::Kept},
    {"NumberWithAnExponent", "breach", {{"DAMCREST", 0, 11, 20, "1.2E1"}}, {}, "DAMCREST", Fate::Kept},
    {"RatingDischargeOfOneCharacter", "breach", {{"ASRATING", 1, 21, 30, "0"}}, {}, "ASRATING", Fate::Kept},
    {"RatingCrestInTheHeader", "breach", {{"ASRATING", 0, 21, 30, "109.5"}}, {}, "ASRATING", Fate::Noted},
};
// clang-format on

class DamLayout : public testing::TestWithParam<Layout> {};

TEST_P(DamLayout, SaveKeepsTheLayoutOrTheOpenNamesIt) {
  const Layout& l = GetParam();
  auto deck = StoredDeck(l.deck);
  for (const auto& put : l.puts) deck = Apply(deck, put);
  for (const auto& [record, row] : l.blanks) {
    const auto at = std::find_if(deck.begin(), deck.end(), [&](const std::string& line) { return line.rfind(record, 0) == 0; });
    ASSERT_NE(at, deck.end()) << record;
    deck.insert(at + 1 + row, "");
  }
  ExpectSaveKeeps(deck, l.record, l.fate);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
