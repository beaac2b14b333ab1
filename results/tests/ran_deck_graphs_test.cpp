// The result graphs draw what the dam engine read in the deck that ran: a
// table or record given twice is the engine's last one, a number is what
// the engine's number rule makes of its field. Each case edits the breach
// fixture, runs the built dam engine on it in a temporary folder and
// compares what a graph plots with the values the engine uses.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "results/dam_graphs.h"
#include "results/dam_run_files.h"
#include "results/graph_primitives.h"
#include "results/run_deck.h"
#include "results/spill_run_files.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

std::string Fixture() {
  return testsupport::readFile(std::string(QUELDA_TEST_DATA) + "/dam/BREACH_STRESS.QLC");
}

// The text with `from` (its first occurrence) replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Runs the dam engine on `text` as <dir>/<name>.QLC; gives the deck's path.
fs::path RunDeck(const TempDir& dir, const std::string& name, const std::string& text) {
  const fs::path deck = dir.write(name + ".QLC", text);
  const std::string arg = deck.string();
  const auto run = testsupport::runProgram(std::string(QUELDA_BIN_DIR) + "/QueldaSim", dir.path, &arg);
  EXPECT_EQ(run.status, 0) << name << ": " << run.stdoutText;
  return deck;
}

std::vector<double> Xs(const DamPlot& p) {
  if (p.state != DamPlot::Draw || p.series.empty()) return {};
  return {p.series[0].x.begin(), p.series[0].x.end()};
}
std::vector<double> Ys(const DamPlot& p) {
  if (p.state != DamPlot::Draw || p.series.empty()) return {};
  return {p.series[0].y.begin(), p.series[0].y.end()};
}

DamReport Report(const fs::path& deck) {
  auto r = DamReport::Open(Q(deck));
  EXPECT_TRUE(r) << deck;
  return r ? *r : DamReport({});
}

// What graph 3 plots, then the crest line of graph 2 and the crest of the
// dam outline of graph 5.
std::vector<double> CrestGraphs(const fs::path& deck) {
  std::vector<double> out = Ys(CrestProfileData(Report(deck)).plot);
  out.push_back(WaterSurfaceData(Q(deck), 10, false).crest);
  const auto outline = readDamData(Report(deck));
  out.push_back(outline && outline->points.size() == 4 ? outline->points[1].y : -1);
  return out;
}
// Graph 7's volumes.
std::vector<double> StorageVolumes(const fs::path& deck) { return Xs(StructurePlot(Report(deck), 3, false)); }
// Graph 21's discharges, then its elevations.
std::vector<double> TailwaterRating(const fs::path& deck) {
  const DamPlot p = RatingPlot(Report(deck), 21);
  std::vector<double> out = Xs(p);
  for (double y : Ys(p)) out.push_back(y);
  return out;
}
// The start of the spillway window's hydrograph (from the dam report).
std::vector<double> HydrographStart(const fs::path& deck) {
  fs::path report = deck;
  report.replace_extension(".OUT");
  return {HydrographStartTime(Q(report))};
}
// Graph 5's dam base, then its outline's lowest point.
std::vector<double> OutlineBase(const fs::path& deck) {
  const auto outline = readDamData(Report(deck));
  if (!outline || outline->points.empty()) return {};
  double least = outline->points[0].y;
  for (const XY& p : outline->points) least = std::min<double>(least, p.y);
  return {outline->base, least};
}

const std::string kCrestTable =
    "CRESTPRFL\r\n"
    "          0         1051.1    \r\n"
    "          150       1048.9    \r\n"
    "          400       1048.5    \r\n"
    "          650       1048.7    \r\n"
    "          820       1050.0    \r\n"
    "          900       1051.5    \r\n"
    "ENDTABLE\r\n";
// The same stations, 7.5 ft higher: a first table the engine reads over.
const std::string kHigherCrestTable =
    "CRESTPRFL\r\n"
    "          0         1058.6    \r\n"
    "          150       1056.4    \r\n"
    "          400       1056.0    \r\n"
    "          650       1056.2    \r\n"
    "          820       1057.5    \r\n"
    "          900       1059.0    \r\n"
    "ENDTABLE\r\n";
const std::string kStructureHead = "STRUCTURE SITE3\r\n";
const std::string kDoubledStructure =
    "STRUCTURE FIRST\r\n"
    "                    1020.0              0         0         \r\n"
    "                    1025.0              40        16        \r\n"
    "                    1030.0              180       40        \r\n"
    "                    1035.0              460       72        \r\n"
    "                    1040.0              900       104       \r\n"
    "                    1045.0              1520      144       \r\n"
    "                    1050.0              2340      184       \r\n"
    "                    1055.0              3360      224       \r\n"
    "                    1060.0              4580      264       \r\n"
    "ENDTABLE\r\n";
const std::string kHigherTailwater =
    "TAILWATER\r\n"
    "          1020.0    0         \r\n"
    "          1021.0    150       \r\n"
    "          1023.0    500       \r\n"
    "          1025.0    1000      \r\n"
    "          1026.5    2000      \r\n"
    "          1028.0    3000      \r\n"
    "ENDTABLE\r\n";
const std::string kHydRecord = "HYD       100-YR    0.25      0.0       0C        \r\n";

// The fixture's hydrograph block (HYD up to its ENDTABLE) with its record
// replaced by `record`.
std::string HydBlock(const std::string& text, const std::string& record) {
  const size_t from = text.find(kHydRecord);
  const size_t to = text.find("ENDTABLE\r\n", from) + 10;
  return record + text.substr(from + kHydRecord.size(), to - from - kHydRecord.size());
}

// The fixture's hydrograph as a variable-step table (time, flow) at its
// 0.25 h step, under `record`.
std::string VariableHydrograph(const std::string& record) {
  const double flows[] = {6.0, 7.1, 16.7, 44.4, 96.8, 177.4, 286.4, 421.7, 579.3, 754.3,
                          941.2, 1134.4, 1328.5, 1518.6, 1700.4, 1870.5, 2025.9, 2164.5, 2284.7,
                          2385.8, 2467.4, 2529.5, 2572.7, 2597.9, 2606.0, 2598.3, 2576.2, 2541.1,
                          2494.6, 2437.9, 2372.7, 2300.3, 2222.1, 2139.1, 2052.7, 1963.9, 1873.6,
                          1782.6, 1691.7, 1601.7, 1512.9, 1426.0, 1341.3, 1259.2, 1179.9, 1103.6,
                          1030.5, 960.7, 894.3, 831.2, 771.5, 715.1, 662.0, 612.0, 565.2, 521.4,
                          480.4, 442.3, 406.7, 373.7, 343.1, 314.7, 288.4, 264.2, 241.8, 221.1,
                          202.1, 184.7, 168.7, 154.0, 140.5, 128.2, 116.9, 106.6, 97.2, 88.6};
  std::string block = record;
  double t = 0;
  for (double q : flows) {
    block += testsupport::fields10({"", "", std::to_string(t).substr(0, 6), std::to_string(q).substr(0, 6)}) +
             "\r\n";
    t += 0.25;
  }
  return block + "ENDTABLE\r\n";
}

struct EngineReadingCase {
  const char* name;
  std::function<std::string(const std::string&)> edit;  // the fixture's text edited
  std::function<std::vector<double>(const fs::path&)> drawn;
  std::vector<double> engine;  // what the engine uses
};

const std::vector<double> kCrest = {1051.1, 1048.9, 1048.5, 1048.7, 1050.0, 1051.5, 1048.5, 1048.5};
const std::vector<double> kVolumes = {0, 20, 90, 230, 450, 760, 1170, 1680, 2290};
const std::vector<double> kTailwater = {0, 100, 400, 900, 1500, 2500,
                                        1020.0, 1021.0, 1023.0, 1025.0, 1026.5, 1028.0};

const std::vector<EngineReadingCase> kCases = {
    // Tables and records given twice: the engine keeps the last.
    {"CrestProfileTwice",
     [](const std::string& t) { return Replaced(t, kCrestTable, kHigherCrestTable + kCrestTable); },
     CrestGraphs, kCrest},
    {"StructureTwice",
     [](const std::string& t) { return Replaced(t, kStructureHead, kDoubledStructure + kStructureHead); },
     StorageVolumes, kVolumes},
    {"TailwaterTwice", [](const std::string& t) { return Replaced(t, "TAILWATER\r\n", kHigherTailwater + "TAILWATER\r\n"); },
     TailwaterRating, kTailwater},
    {"HydrographTwice",
     [](const std::string& t) {
       const std::string first = HydBlock(t, "HYD       FIRST     0.25      5.0       0C        \r\n");
       return Replaced(t, kHydRecord, first + kHydRecord);
     },
     HydrographStart, {0.5}},
    // A variable-step table's start field (columns 31-40) is not read.
    {"VariableStartField",
     [](const std::string& t) {
       return Replaced(t, HydBlock(t, kHydRecord), VariableHydrograph("HYD       100-YR    0.25      3.0        V\r\n"));
     },
     HydrographStart, {0.5}},
    // Numbers as the engine's number rule reads them.
    {"StrouteCommas",
     [](const std::string& t) {
       return Replaced(t, "STROUTE   1040.0    1020.0    ELEV", "STROUTE   1,040.0   1,020.0   ELEV");
     },
     OutlineBase, {1020, 1020}},
    {"CrestProfileComma",
     [](const std::string& t) {
       return Replaced(t, "          820       1050.0    ", "          820       1,056.0   ");
     },
     CrestGraphs, {1051.1, 1048.9, 1048.5, 1048.7, 1056.0, 1051.5, 1048.5, 1048.5}},
    {"StructureComma",
     [](const std::string& t) { return Replaced(t, "1680      112", "1,680     112"); }, StorageVolumes,
     kVolumes},
    {"TailwaterComma", [](const std::string& t) { return Replaced(t, "1028.0    2500", "1028.0    2,500"); },
     TailwaterRating, kTailwater},
    // The engine reads "1.e1" as it reads any field: 1.1 h.
    {"HydrographStartExponent",
     [](const std::string& t) {
       return Replaced(t, kHydRecord, "HYD       100-YR    0.25      1.e1      0C        \r\n");
     },
     HydrographStart, {0.25 * 2 + 1.1}},
};

class EngineReadingGraphs : public ::testing::TestWithParam<EngineReadingCase> {};

TEST_P(EngineReadingGraphs, DrawWhatTheEngineRead) {
  const EngineReadingCase& c = GetParam();
  TempDir dir("quelda-randeck-");
  const fs::path deck = RunDeck(dir, "CASE", c.edit(Fixture()));
  ASSERT_TRUE(DeckThatRan(Q(deck))) << "the deck run is the deck that ran";
  const std::vector<double> drawn = c.drawn(deck);
  ASSERT_EQ(drawn.size(), c.engine.size());
  for (size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k], c.engine[k], 1e-3) << "value " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineReadingGraphs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EngineReadingCase>& i) { return i.param.name; });

// The deck that ran is the one whose records the report echoes: the deck
// itself, the derived deck <base>.P2D a run made, or the refinement pass
// whose report the run copied; a deck changed since the run is none of
// them, and the graphs then read the echo, its last table as the engine.
TEST(DeckThatRan, IsTheDeckTheReportEchoes) {
  TempDir dir("quelda-randeck-");
  const std::string twice = Replaced(Fixture(), kCrestTable, kHigherCrestTable + kCrestTable);
  const fs::path deck = RunDeck(dir, "RAN", twice);
  EXPECT_EQ(DeckThatRan(Q(deck)), Q(deck));
  fs::path report = deck;
  report.replace_extension(".OUT");
  EXPECT_EQ(DeckThatRan(Q(report)), Q(deck)) << "found from the report too";

  // The deck changed after its run: the report's echo is all there is.
  testsupport::writeFile(deck, Replaced(Fixture(), kCrestTable, kHigherCrestTable));
  EXPECT_FALSE(DeckThatRan(Q(deck)));
  const std::vector<double> echoed = Ys(CrestProfileData(Report(deck)).plot);
  ASSERT_EQ(echoed.size(), 6u);
  for (size_t k = 0; k < echoed.size(); ++k) EXPECT_NEAR(echoed[k], kCrest[k], 1e-3) << "row " << k;

  // A derived deck beside it, run in its place.
  const fs::path derived = dir.path / "RAN.P2D";
  testsupport::writeFile(derived, twice);
  const std::string arg = derived.string();
  testsupport::runProgram(std::string(QUELDA_BIN_DIR) + "/QueldaSim", dir.path, &arg);
  EXPECT_EQ(DeckThatRan(Q(deck)), Q(derived));

  // A refinement pass whose report the run copied to RAN.OUT.
  fs::create_directory(dir.path / "RAN");
  const fs::path pass = dir.path / "RAN" / "RAN100.P2D";
  testsupport::writeFile(pass, Replaced(twice, kHydRecord, "HYD       100-YR    0.25      0.5       0C        \r\n"));
  const std::string passArg = pass.string();
  testsupport::runProgram(std::string(QUELDA_BIN_DIR) + "/QueldaSim", dir.path / "RAN", &passArg);
  fs::copy_file(dir.path / "RAN" / "RAN100.OUT", report, fs::copy_options::overwrite_existing);
  EXPECT_EQ(DeckThatRan(Q(deck)), Q(pass));
  EXPECT_NEAR(HydrographStartTime(Q(report)), 1.0, 1e-9);
}

}  // namespace

namespace {

// The footer's identifier is the title the engine read: the last QUELDA
// record's, like every record given twice.
TEST(RanDeckFooter, NamesTheTitleTheEngineRead) {
  TempDir dir("quelda-randeck-");
  const std::string quelda = "QUELDA    10/06/2022Example Creek Floodwater Retarding Dam No. 3\r\n";
  const fs::path deck = RunDeck(
      dir, "TITLED", Replaced(Fixture(), quelda, "QUELDA    10/06/2022First Title\r\n" + quelda));
  const auto footer = ReadFooter(Q(deck));
  ASSERT_TRUE(footer);
  EXPECT_EQ(footer->Line(),
            QStringLiteral("FILE = TITLED.QLC,  PROJECT ID = Example Creek Floodwater Retarding Dam No. 3"));
}

}  // namespace
