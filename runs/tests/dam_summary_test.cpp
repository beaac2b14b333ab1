// The dam listing scan and the dam run summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/process.h"
#include "runs/dam_summary.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

// An echoed input record: one blank, then the record.
std::string Echo(std::initializer_list<std::string> fields) { return " " + fields10(fields); }

// A line with `text` starting at column `column` (1-based).
std::string At(std::size_t column, const std::string& text) { return std::string(column - 1, ' ') + text; }
// A line of texts, each starting at its column.
std::string Line(std::initializer_list<std::pair<std::size_t, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    line.resize(column - 1, ' ');
    line += text;
  }
  return line;
}

std::vector<std::string> SummaryLines(const fs::path& dis) { return readLines(dis); }

// Every golden listing of the engine tests, beside the deck it was run from,
// against its hand-checked summary.
class GoldenSummary : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenSummary, MatchesTheHandCheckedFile) {
  TempDir dir;
  const std::string name = GetParam();
  fs::copy_file(QUELDA_TEST_DATA "/dam/golden/" + name + ".OUT", dir.path / (name + ".OUT"));
  fs::copy_file(QUELDA_TEST_DATA "/dam/" + name + ".QLC", dir.path / (name + ".QLC"));
  const DamSummary s = BuildDamSummary(dir.file(name + ".QLC"));
  EXPECT_TRUE(s.written);
  EXPECT_EQ(readFile(dir.path / (name + ".DIS")),
            readFile(QUELDA_TEST_DATA "/runs/golden/" + name + ".DIS"));
}

INSTANTIATE_TEST_SUITE_P(Engine, GoldenSummary,
                         ::testing::Values("BREACH_ENERGY", "BREACH_STRESS", "INTERNAL", "RIPRAP", "PRISM",
                                           "DRAWDOWN"));

TEST(DamSummary, EnergyBreachSlopeItemsComeFromTheSummaryAndTheStressTable) {
  TempDir dir;
  fs::copy_file(QUELDA_TEST_DATA "/dam/golden/BREACH_ENERGY.OUT", dir.path / "B.OUT");
  const DamSummary s = BuildDamSummary(dir.file("B.QLC"));
  // Item 28 keeps the summary's unit discharge; 33-35 are the stress
  // table's maxima (the effective-stress percentage of the end-of-stress row).
  EXPECT_EQ(s.items[28], "62.63");
  EXPECT_EQ(s.items[33], "7.96");
  EXPECT_EQ(s.items[34], "59");
  EXPECT_EQ(s.items[35], "146.5");
}

struct ListingCase {
  std::string name;
  std::vector<std::string> listing;
  std::vector<std::pair<int, std::string>> lines;  // summary line k and its text
};

TEST(DamSummary, ItemsOfSmallListings) {
  const std::vector<std::string> crestHead = {" QUELDA    10/06/2022A title longer than ten"};
  auto crest = [](std::vector<std::pair<std::string, std::string>> rows) {
    std::vector<std::string> l = {Echo({"CRESTPRFL"})};
    for (const auto& [station, elevation] : rows) l.push_back(Echo({"", station, elevation}));
    l.push_back(" ENDTABLE");
    return l;
  };
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const std::vector<std::string> flowSummary = {
      "********** Flow Summary 2 *****",
      Line({{1, "Peak Inflow:"}, {46, "100.00 cfs"}}),
      Line({{1, "Peak Outflow:"}, {46, "80.00"}}),
      Line({{1, "Max Flow Principal Spwy:"}, {46, "40.00"}}),
      Line({{1, "Max Flow Aux Spwy # 1:"}, {51, "none"}}),
      Line({{1, "Max Flow Aux Spwy # 2:"}, {51, "none"}}),
      Line({{1, "Max Flow Aux Spwy # 3:"}, {51, "none"}})};
  const std::vector<ListingCase> cases = {
      {"crest profile 975", join({crestHead, crest({{"0", "980"}, {"100", "975"}})}),
       {{1, "A title lo"}, {6, "975.0"}, {7, "100"}}},
      {"crest profile 975.125 rounds half to even", join({crest({{"10", "975.125"}, {"30", "990"}})}),
       {{6, "975.12"}, {7, "20"}}},
      {"crest profile 975.5", join({crest({{"0", "975.5"}})}), {{6, "975.5"}, {7, "0"}}},
      // The echo of a record alone gives none of the deck's own values:
      // they are the engine's reading of the deck (DeckValuesAsTheEngineRunsThem).
      {"crest profile without rows", join({crest({}), {Echo({"STROUTE", "123.456789", "", "D"})}}),
       {{6, "N/A"}, {7, "0"}, {10, "N/A"}}},
      {"rating rows 0, 0, 15",
       {Echo({"ASRATING", "2RATED"}), Echo({"", "100.5", "0"}), Echo({"", "101.5", "0"}), Echo({"", "102.5", "15"}),
        " ENDTABLE"},
       {{4, "101.5"}, {3, "N/A"}}},
      {"surface of spillway 2, Flow Summary 2 none",
       join({crest({{"0", "1000"}}),
             {Echo({"ASSURFACE", "2", "", ""}), Echo({"", "0", "1010.25"}), Echo({"", "10", "1012"}), " ENDTABLE",
              Line({{1, "Maximum Pool Elevation:"}, {40, "1005.50 feet"}})},
             flowSummary}),
       {{4, "1012"}, {11, "1005.50"}, {26, "5.5"}, {13, "40.00"}, {14, "N/A"}, {15, "0"}, {16, "N/A"}}},
      {"pool below the crest", join({crest({{"0", "1000"}}), {Line({{1, "Maximum Pool Elevation:"}, {30, "998.25 feet"}})}}),
       {{26, "-1.75"}}},
      {"error and warning lines",
       {"***** Error one", " ERROR two", "an Error and a Warning", "error in lower case", " * Warning in a comment",
        "WARNING"},
       {{48, "3"}, {49, "3"}}},
      {"the single line Error", {"Error"}, {{48, "1"}, {49, "0"}, {1, "N/A"}}},
      {"an error line inside an echoed table is not counted",
       {Echo({"STRUCTURE", "SITE"}), "***** Error inside", " ENDTABLE", "***** Error after"}, {{48, "1"}}},
      {"listing cut inside Flow Summary 2",
       {flowSummary[0], flowSummary[1], flowSummary[2], flowSummary[3], "Error"},
       {{12, "80.00"}, {13, "40.00"}, {14, "N/A"}, {48, "0"}}},
      {"routing table with internal-erosion flow",
       {At(54, "Hydrograph Routing"), At(7, "(hrs)     (cfs)"), Line({{7, "0.00"}, {71, "      0.00"}}),
        Line({{7, "1.25"}, {71, "      3.50"}}), ""},
       {{24, "1.25"}}},
      {"routing table without internal-erosion flow",
       {At(54, "Hydrograph Routing"), At(7, "(hrs)"), Line({{7, "0.00"}, {71, "      0.00"}}), ""}, {{24, "N/A"}}},
      {"hydrograph without values", {Echo({"HYD", "100-YR", "0.25"}), " ENDTABLE"}, {{8, "100-YR"}, {9, "0"}}},
      {"thousands separators in the hydrograph, crest profile and surface",
       join({{Echo({"HYD", "100-YR", "0.25"}), Echo({"", "", "1,200.0", "2,606.0", "950"}), " ENDTABLE"},
             crest({{"0", "1,040.5"}, {"1,200", "1,041"}}),
             {Echo({"ASSURFACE", "1", "", ""}), Echo({"", "0", "1,010.25"}), " ENDTABLE"}, flowSummary}),
       {{9, "2606"}, {6, "1040.5"}, {7, "1200"}, {3, "1010.25"}, {12, "80.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("R.OUT", joinCrLf(c.listing));
    const DamSummary s = BuildDamSummary(dir.file("R.QLC"));
    const auto lines = SummaryLines(dir.path / "R.DIS");
    ASSERT_EQ(lines.size(), 49u);
    for (const auto& [k, text] : c.lines) EXPECT_EQ(lines[static_cast<std::size_t>(k - 1)], text) << "line " << k;
  }
}

// Echoed input fields are read as the dam engine read them when it ran, so
// every value of a deck it ran reads, and the summary holds the number the
// engine used.
TEST(DamSummary, EchoedFieldsReadAsTheEngineReadThem) {
  struct Case {
    std::string field, peak;
  };
  const Case cases[] = {
      {"2,606.0", "2606"},    // a thousands separator
      {"2 606", "2606"},      // a blank inside the field
      {"1,234.5", "1234.5"},
      {"+12.5", "12.5"},
      {"1.5E3", "1.5"},       // the engine has no exponent: 1.53
      {"1e5", "15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TempDir dir;
    dir.write("R.OUT", joinCrLf({Echo({"HYD", "100-YR", "0.25"}), Echo({"", "", "1", c.field, "0.5"}), " ENDTABLE",
                                 Line({{1, "Maximum Pool Elevation:"}, {40, "1005.50 feet"}})}));
    const DamSummary s = BuildDamSummary(dir.file("R.QLC"));
    EXPECT_EQ(s.scanStoppedAt, "");
    EXPECT_EQ(s.items[9], c.peak);
    EXPECT_EQ(s.items[11], "1005.50");  // the scan went on
  }
}

// The dam part of the example deck (up to its ENDRUN), with records put in
// place of the first one of their word and records added before ENDRUN.
std::vector<std::string> ExampleDamPart(const std::map<std::string, std::string>& replaced,
                                        const std::vector<std::string>& added) {
  std::vector<std::string> deck;
  std::map<std::string, bool> done;
  for (const auto& line : readLines(QUELDA_SOURCE_DIR "/examples/Example/EXAMPLE.QLC")) {
    const std::string word = line.substr(0, line.find(' '));
    if (word == "ENDRUN") {
      deck.insert(deck.end(), added.begin(), added.end());
      deck.push_back(line);
      break;
    }
    if (replaced.count(word) && !done[word]) {
      done[word] = true;
      deck.push_back(replaced.at(word));
    } else {
      deck.push_back(line);
    }
  }
  return deck;
}

// The deck's own values in the summary are the ones the dam engine runs
// with: a record the run passes over gives nothing, a field the engine reads
// otherwise than it looks gives the value the engine reads, and of two
// records that set the same values the engine's reading stands. The real
// engine runs each deck and writes the listing whose echo the summary used
// to read.
TEST(DamSummary, DeckValuesAsTheEngineRunsThem) {
  const std::string option = fields10({"OPTION", "SIMPLE", "EARTH", "", "NOBREACH"});
  const std::string internal = fields10({"OPTION", "SIMPLE", "EARTH", "", "INTERNAL"});
  const std::string breach = fields10({"OPTION", "SIMPLE", "EARTH", "", "BREACH"});
  const std::string conduit = fields10({"CONDUIT", "2.0", "2.0", "1025.0", "400"});
  const std::string stressModel = fields10({"IEMODEL", "2", "120", "0.5", "200", "0.3"});
  const std::string energyModel = fields10({"HCMODEL", "1", "", "0.7", "", "0.4", "2.5"});
  struct Case {
    std::string name;
    std::map<std::string, std::string> replaced;
    std::vector<std::string> added;
    std::vector<std::pair<int, std::string>> lines;
  };
  const std::vector<Case> cases = {
      {"the example as it stands", {}, {},
       {{2, "1040.00"}, {10, "1040.0 ft"}, {19, "N/A"}, {23, "N/A"}, {29, "5.0"}, {30, "0.8"}, {31, "1"},
        {32, "N/A"}, {38, "N/A"}, {43, "N/A"}}},
      {"a conduit in a run without internal erosion is passed over", {{"OPTION", option}}, {conduit},
       {{19, "N/A"}, {20, "N/A"}, {21, "N/A"}, {22, "N/A"}, {23, "N/A"}}},
      {"the conduit of an internal-erosion run", {{"OPTION", internal}}, {stressModel, conduit},
       {{19, "2.0"}, {20, "2.0"}, {21, "1025.0"}, {22, "400"}, {23, "184.5"}, {38, "Stress Law"}, {39, "120"},
        {40, "0.5"}, {41, "200"}, {42, "0.3"}, {43, "N/A"}}},
      {"a field read otherwise than it looks", {{"OPTION", internal}, {"STROUTE", fields10({"STROUTE", "1,040.0", "1020.0", "ELEV"})}},
       {stressModel, fields10({"CONDUIT", "2.0", "2.0", "1,025.0", "1.5E3"})},
       {{10, "1040 ft"}, {21, "1025"}, {22, "1.53"}}},
      {"IEMODEL then HCMODEL: the values of the model the engine runs", {{"OPTION", internal}},
       {stressModel, energyModel, conduit},
       {{38, "Energy Law"}, {39, "N/A"}, {40, "0.7"}, {41, "N/A"}, {42, "0.4"}, {43, "2.5"}}},
      {"an erosion model in a run without breach is passed over", {{"OPTION", option}}, {stressModel},
       {{38, "N/A"}, {39, "N/A"}, {40, "N/A"}, {41, "N/A"}, {42, "N/A"}, {43, "N/A"}}},
      {"a breach run's energy-law model", {{"OPTION", breach}}, {energyModel},
       {{38, "Energy Law"}, {39, "N/A"}, {40, "0.7"}, {41, "N/A"}, {42, "0.4"}, {43, "2.5"}}},
      {"a bare-soil face: its n, and nothing of columns 31-50",
       {{"OPTION", fields10({"OPTION", "SIMPLE", "BARESOIL", "", "NOBREACH"})},
        {"DWNSTREAM", fields10({"DWNSTREAM", "2.5", "0.02", "0.5", "1"})}},
       {},
       {{29, "0.02"}, {30, "N/A"}, {31, "N/A"}, {32, "N/A"}}},
      {"a bare-soil face's critical shear stress is the model's in a breach run",
       {{"OPTION", fields10({"OPTION", "SIMPLE", "BARESOIL", "", "BREACH"})},
        {"DWNSTREAM", fields10({"DWNSTREAM", "2.5", "0.02", "0.25", "1"})}},
       {energyModel},
       {{29, "0.02"}, {31, "N/A"}, {38, "Energy Law"}, {42, "0.25"}}},
      {"a riprapped face: its D50 only",
       {{"OPTION", fields10({"OPTION", "SIMPLE", "RIPRAP", "", "NOBREACH"})},
        {"DWNSTREAM", fields10({"DWNSTREAM", "2.5", "1.7", "0.5", "1.5"})}},
       {},
       {{29, "N/A"}, {30, "N/A"}, {31, "N/A"}, {32, "0.5"}}},
      {"routing from a discharge", {{"STROUTE", fields10({"STROUTE", "123.456789", "1020.0", "D"})}}, {},
       {{10, "123.456789"}}},
      {"routing from an elevation when column 31 is left blank", {{"STROUTE", "STROUTE   1040.0    1020.0"}}, {},
       {{10, "1040.0 ft"}}},
      {"the inlet of a run without a principal spillway",
       {{"OPTION", fields10({"OPTION", "SIMPLE", "EARTH", "NOPS", "NOBREACH"})}}, {}, {{2, "N/A"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("R.QLC", joinCrLf(ExampleDamPart(c.replaced, c.added)));
    ExecCmd(QUELDA_BIN_DIR "/QueldaSim", {"R.QLC"}, dir.path.string());
    ASSERT_TRUE(fs::exists(dir.path / "R.OUT"));
    BuildDamSummary(dir.file("R.QLC"));
    const auto lines = SummaryLines(dir.path / "R.DIS");
    ASSERT_EQ(lines.size(), 49u);
    for (const auto& [k, text] : c.lines) EXPECT_EQ(lines[static_cast<std::size_t>(k - 1)], text) << "line " << k;
  }
}

// A refinement pass's listing is summed up with the deck of that pass.
TEST(DamSummary, APassReadsTheDeckItRan) {
  TempDir dir;
  const auto deck = ExampleDamPart({{"STROUTE", fields10({"STROUTE", "1039.5", "1020.0", "ELEV"})}}, {});
  dir.write("R4.P2D", joinCrLf(deck));
  dir.write("R4.OUT", "");
  EXPECT_EQ(BuildDamSummary(dir.file("R4.OUT"), dir.file("R4.P2D")).items[10], "1039.5 ft");
  // Without its deck a listing gives none of the deck's values.
  EXPECT_EQ(BuildDamSummary(dir.file("R4.OUT"), dir.file("none.P2D")).items[10], "");
}

TEST(DamSummary, TitleIsCutOnlyInTheFile) {
  TempDir dir;
  dir.write("R.OUT", joinCrLf({" QUELDA    10/06/2022A title longer than ten"}));
  const DamSummary s = BuildDamSummary(dir.file("R.QLC"));
  EXPECT_EQ(s.items[1], "A title longer than ten");
  EXPECT_EQ(SummaryLines(dir.path / "R.DIS")[0], "A title lo");
}

TEST(DamSummary, FileLinesNeverCutANumberIntoAnother) {
  struct Case {
    std::string item, line;
  };
  const Case cases[] = {
      {"1040.123456789", "1040.12345"},        // decimals are cut
      {"-123456789.25", "-123456789"},        // the whole part just fits
      {"12345678901", "N/A"},                 // one digit too wide
      {"1" + std::string(308, '0'), "N/A"},   // 1e308 as the scan writes it
      {"-12345678901.5", "N/A"},
      {"Inf", "N/A"},
      {"NaN", "N/A"},
      {"-inf", "N/A"},
      {"1040.0 ft", "1040.0 ft"},             // a text, not a number
      {"A title longer than ten", "A title lo"},
      {"   ", "N/A"},
  };
  for (const Case& c : cases) {
    DamSummary s;
    s.items[5] = c.item;
    EXPECT_EQ(SummaryFileLines(s)[4], c.line) << c.item.substr(0, 20);
  }
}

TEST(DamSummary, TextItemsAreCutAsTextsWhatTheyHold) {
  // A title that reads as a number stays a title; the same text in a
  // numeric item is a number too wide for the field.
  struct Case {
    std::string item, textLine, numberLine;
  };
  const Case cases[] = {
      {"070102060101", "0701020601", "N/A"},  // a 12-digit watershed code
      {"-12345678901.5", "-123456789", "N/A"},
      {"Inf", "Inf", "N/A"},
      {"NaN", "NaN", "N/A"},
      {"12", "12", "12"},
      {"  ", "N/A", "N/A"},
  };
  for (const int k : {1, 8, 10, 38}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("item " + std::to_string(k) + " \"" + c.item + "\"");
      EXPECT_TRUE(IsTextSummaryItem(k));
      DamSummary text;
      text.items[static_cast<std::size_t>(k)] = c.item;
      EXPECT_EQ(SummaryFileLines(text)[static_cast<std::size_t>(k - 1)], c.textLine);
      // The numeric item next to it.
      DamSummary number;
      number.items[static_cast<std::size_t>(k + 1)] = c.item;
      EXPECT_FALSE(IsTextSummaryItem(k + 1));
      EXPECT_EQ(SummaryFileLines(number)[static_cast<std::size_t>(k)], c.numberLine);
    }
  }
  // From the listing: the project title and the hydrograph title of a run.
  TempDir dir;
  dir.write("R.OUT", joinCrLf({" QUELDA    10/06/2022070102060101", Echo({"HYD", "NaN", "0.25"}),
                               Echo({"", "", "100", "250"}), " ENDTABLE"}));
  const DamSummary s = BuildDamSummary(dir.file("R.QLC"));
  EXPECT_EQ(s.items[1], "070102060101");
  const auto lines = SummaryLines(dir.path / "R.DIS");
  EXPECT_EQ(lines[0], "0701020601");
  EXPECT_EQ(lines[7], "NaN");
}

TEST(DamSummary, UnopenableListingStillGivesTheFile) {
  TempDir dir;
  const DamSummary s = BuildDamSummary(dir.file("R.QLC"));
  ASSERT_TRUE(s.written);
  const auto lines = SummaryLines(dir.path / "R.DIS");
  ASSERT_EQ(lines.size(), 49u);
  for (std::size_t k = 0; k < 47; ++k) EXPECT_EQ(lines[k], "N/A") << "line " << k + 1;
  EXPECT_EQ(lines[47], "0");
  EXPECT_EQ(lines[48], "0");
  EXPECT_EQ(readFile(dir.path / "R.DIS").substr(0, 5), "N/A\r\n");
}

TEST(DamSummary, EmptyPathWritesNothing) {
  const DamSummary s = BuildDamSummary("");
  EXPECT_FALSE(s.written);
  for (const auto& item : s.items) EXPECT_TRUE(item.empty());
}

std::string BriRow(const std::string& time, const std::string& x6, const std::string& x8) {
  std::string row = fields10({time, "", "", "", "", "", x6, "", x8, "", "y"});
  return row;
}

TEST(DamSummary, BreachTimeFromTheSectionFileAndItsOverride) {
  TempDir dir;
  dir.write("R.BRI", joinCrLf({"h1", "h2", "h3", "h4", "h5", "", BriRow("1.00", "5.0", "6.0"),
                               BriRow("2.50", "7.0", "7.0"), BriRow("3.00", "8.0", "8.0")}));
  EXPECT_EQ(ReadBreachTime(dir.file("R.OUT")), "2.50");
  EXPECT_EQ(ReadBreachTime(dir.file("R.QLC")), "2.50");
  EXPECT_EQ(ReadBreachTime("  "), "");
  EXPECT_EQ(ReadBreachTime(dir.file("none.OUT")), "N/A");
  // Rows of 80 characters or fewer are never taken.
  dir.write("S.BRI", joinCrLf({"h1", "h2", "h3", "h4", "h5", BriRow("2.50", "7.0", "7.0").substr(0, 80)}));
  EXPECT_EQ(ReadBreachTime(dir.file("S.OUT")), "N/A");

  dir.write("R.OUT", "");
  EXPECT_EQ(BuildDamSummary(dir.file("R.QLC")).items[47], "2.50");
  // An override without "4" in columns 11-20 leaves the time missing.
  dir.write("R.sof.tmp", joinCrLf({"header", fields10({"9.75", "3"})}));
  EXPECT_EQ(SummaryLines(dir.path / "R.DIS").size(), 49u);
  BuildDamSummary(dir.file("R.QLC"));
  EXPECT_EQ(SummaryLines(dir.path / "R.DIS")[46], "N/A");
  dir.write("R.sof.tmp", joinCrLf({fields10({"1.00", "4"}), fields10({"9.75", "3"}), fields10({"12.5", " 4"}),
                                   fields10({"13.5", "4"})}));
  BuildDamSummary(dir.file("R.QLC"));
  EXPECT_EQ(SummaryLines(dir.path / "R.DIS")[46], "12.5");
}

}  // namespace
