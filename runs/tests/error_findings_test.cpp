// The check message catalogues and the error table's loaders: findings
// files written here line by line, in the checkers' fixed columns.
#include <gtest/gtest.h>

#include <filesystem>

#include "project/project.h"
#include "engines/deckcheck/deckcheck.h"
#include "outside/intcheck/intcheck.h"
#include "runs/check_messages.h"
#include "runs/error_findings.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

// Right-aligns n in five columns, so 13 becomes three blanks and "13". The number, sign included,
// must fit in five characters: the blank count is unsigned, and a longer one would wrap round to a
// huge length.
std::string I5(int n) {
  std::string s = std::to_string(n);
  return std::string(5 - s.size(), ' ') + s;
}
// Pads on the left to ten columns, under the same limit as I5. The loaders strip the blanks again:
// "1.00" and "2.00" come back as "1.00, 2.00" in the values cell.
std::string F10(const std::string& v) { return std::string(10 - v.size(), ' ') + v; }

// A deck finding: flag, screen, tab, field position, record field, code, values.
std::string DeckLine(char flag, int screen, int tab, int code, std::vector<std::string> values = {},
                     int recordField = 0) {
  // The flag takes column 1 and the numbers five columns each, which puts the code in columns
  // 22-26 and the first value in 27-36. The position field is fixed at 0.
  std::string line = flag + I5(screen) + I5(tab) + I5(0) + I5(recordField) + I5(code);
  for (const auto& v : values) line += F10(v);
  return line;
}
// A spillway finding: flag, screen, tab, field position, 0, job line, code, values.
std::string JobLine(char flag, int screen, int tab, int code, std::vector<std::string> values = {}) {
  // One number more than a deck finding, so the code sits in columns 27-31 and values start at 32.
  // The fixed 1 and 17 are there to be recognised in the loaded row as fieldIndex and spareNumber.
  std::string line = flag + I5(screen) + I5(tab) + I5(1) + I5(0) + I5(17) + I5(code);
  for (const auto& v : values) line += F10(v);
  return line;
}

// Fixture for the loader tests. Each test gets its own directory and project. No DAM.QLC is ever
// written: the deck path serves to derive the names of the findings files beside it.
struct Loaders : ::testing::Test {
  TempDir dir;
  Project project;
  std::string deck;
  void SetUp() override {
    // Fills in the screens whose names appear in the screen column of a row; a finding on a screen
    // without a name makes its whole file fail.
    InitScreenList(project);
    deck = (dir.path / "DAM.QLC").string();
  }
  // Writes DAM.<ending>, replacing an earlier file of that name. The ending is given without its
  // dot, and the lines must begin with the header of error and warning counts.
  void Write(const std::string& ending, std::vector<std::string> lines) {
    writeFile(dir.path / ("DAM." + ending), joinCrLf(lines));
  }
};

TEST(CheckMessages, CataloguesCoverTheirNumbersAndNoMore) {
  EXPECT_EQ(DamCheckMessage(1), "Invalid control word.");
  EXPECT_EQ(DamCheckMessage(65), "QUELDA must be the first record.");
  EXPECT_EQ(DamCheckMessage(70), "WARNING: OPTION: Drawdown elevation within 0.01 feet of low crest.");
  EXPECT_EQ(DamCheckMessage(71), "Diameter of Surface Material must be greater than 0.");
  EXPECT_EQ(DamCheckMessage(72), "End of Constructed Exit Channel must be greater than 0.");
  EXPECT_EQ(SpillwayCheckMessage(67), "Hydrograph Time Increment must be entered.");
  // Two numbers may share one text, so a text does not identify its code. Two missing texts would
  // also compare equal here; the loop over the whole catalogue below rules that out.
  EXPECT_EQ(SpillwayCheckMessage(11), SpillwayCheckMessage(14));
  // Numbering starts at 1, and a number outside the catalogue yields no text instead of an empty
  // one.
  for (int n : {0, -1, kDamCheckMessageCount + 1}) EXPECT_FALSE(DamCheckMessage(n)) << n;
  // Every code the deck checker writes has its text, and the catalogue ends
  // at the checker's last code.
  for (int n : quelda::deckcheck::kFindingCodes) {
    // ASSERT and not EXPECT, because the next line dereferences the result and must not run when
    // there is no text.
    ASSERT_TRUE(DamCheckMessage(n)) << n;
    EXPECT_FALSE(DamCheckMessage(n)->empty()) << n;
  }
  // Compares against the last listed code, so the checker's list has to end with its highest code.
  EXPECT_EQ(kDamCheckMessageCount, quelda::deckcheck::kFindingCodes.back());
  EXPECT_EQ(SpillwayCheckMessage(71), "Last surface point does not reach Valley Floor.");
  for (int n : {0, kSpillwayCheckMessageCount + 1}) EXPECT_FALSE(SpillwayCheckMessage(n)) << n;
  // Every message the job checker's set-up checks write has its text.
  using namespace quelda::intcheck;
  for (int n : std::initializer_list<int>{kJobTooLarge, kMaterialOrder, kValleyFloorAbove, kLastPointAbove,
                                         kTieInOutside, kAdverseExitSlope, kCiDefault, kMaintenanceDefault,
                                         kPointIgnored, kCrestNotAboveFloor, kCoordOrder, kNoGoRecord,
                                         kVoskRepeated, kHydRepeated, kPoolDataRepeated, kBtmWidthRepeated,
                                         kAsDataRepeated, kOrlecRepeated, kProfileRepeated, kSurfaceRepeated,
                                         kMaterialTableRepeated, kMaterialLineRepeated, kReachOrder, kLastReachOpen})
    EXPECT_TRUE(SpillwayCheckMessage(n)) << n;
  // The catalogue ends at the checker's last number, and every number has a
  // text of its own (an array entry left out would be a null text).
  EXPECT_EQ(kSpillwayCheckMessageCount, kLastMessage);
  for (int n = 1; n <= kSpillwayCheckMessageCount; ++n) {
    ASSERT_TRUE(SpillwayCheckMessage(n)) << n;
    EXPECT_FALSE(SpillwayCheckMessage(n)->empty()) << n;
  }
  EXPECT_EQ(SpillwayCheckMessage(kBtmWidthRepeated), "BTMWIDTH record is given twice; the last one overrides.");
  // Only 60, 61 and 70 re-mark a finding as a warning; no spillway text would.
  for (int n = 1; n <= kDamCheckMessageCount; ++n)
    EXPECT_EQ(DamCheckMessage(n)->starts_with("WARNING"), n == 60 || n == 61 || n == 70) << n;
  for (int n = 1; n <= kSpillwayCheckMessageCount; ++n)
    EXPECT_FALSE(SpillwayCheckMessage(n)->starts_with("WARNING")) << n;
}

// One deck finding line in, its row's cells out.
TEST_F(Loaders, DeckFindingsAsRows) {
  struct Case {
    const char* what;
    std::string line;
    // Shifted by one against the row's own cells: cells[0] here is the row's cells[1], since
    // column 0 holds the running row number and is checked apart.
    std::array<std::string, 6> cells;  // columns 1-6
    // In twips, 225 for each text line of 26 characters, plus one. Message 13 has 43 characters:
    // 43 / 26 = 1, so 450. Message 71 has exactly 52: 52 / 26 = 2, so 675, although two lines
    // would hold it.
    int height;
    // Follows the flag in the file, -1 for F and 0 for W, and not the word shown. Message 60
    // flagged F therefore reads "Warning" and still has -1.
    std::int16_t isFatal;
  };
  const std::string t60 = *DamCheckMessage(60);
  // A third value is joined with "to", as in "1.00, 2.00 to 3.00". Code 0 shows as "0" with an
  // empty text, while a line that ends before the code leaves that cell blank. Findings on screen
  // 7, tab 4 are moved by their record field: field 3 to tab 2, field 5 to tab 3.
  const Case cases[] = {
      {"an error", DeckLine('F', 3, 0, 13, {"1.00", "2.00"}),
       {"Error", "13", "Riprap Thick. must be at least 2 times d50.", "Dam Surface Description", "0", "1.00, 2.00"},
       450, -1},
      {"a warning", DeckLine('W', 4, 0, 23, {"5.50"}),
       {"Warning", "23", "Values must increase.", "Structure Table", "0", "5.50"}, 225, 0},
      {"60 flagged F is a warning", DeckLine('F', 7, 2, 60, {"1.00", "2.00", "3.00"}),
       {"Warning", "60", t60, "Principal Spillway Conduit", "2", "1.00, 2.00 to 3.00"},
       static_cast<int>(t60.size() / 26) * 225 + 225, -1},
      {"61 flagged F", DeckLine('F', 7, 2, 61), {"Warning", "61", *DamCheckMessage(61), "Principal Spillway Conduit", "2", ""},
       static_cast<int>(DamCheckMessage(61)->size() / 26) * 225 + 225, -1},
      {"70 flagged F", DeckLine('F', 2, 0, 70), {"Warning", "70", *DamCheckMessage(70), "Project Properties", "0", ""},
       static_cast<int>(DamCheckMessage(70)->size() / 26) * 225 + 225, -1},
      {"message 0", DeckLine('F', 1, 0, 0), {"Error", "0", "", "Project Information", "0", ""}, 225, -1},
      {"too short for a message", "F    5    0", {"Error", "", "", "Hydrograph Data Table", "0", ""}, 225, -1},
      {"code 71", DeckLine('F', 9, 0, 71), {"Error", "71", *DamCheckMessage(71), "Auxiliary Spillways", "0", ""}, 675, -1},
      {"code 72", DeckLine('F', 9, 0, 72), {"Error", "72", *DamCheckMessage(72), "Auxiliary Spillways", "0", ""}, 675, -1},
      {"hood field 3 shows on the Conduit tab", DeckLine('F', 7, 4, 49, {"1.00", "2.00"}, 3),
       {"Error", "49", *DamCheckMessage(49), "Principal Spillway Conduit", "2", "1.00, 2.00"}, 450, -1},
      {"hood field 5 shows on the Coefficients tab", DeckLine('W', 7, 4, 21, {"1.5", "0.5", "1.4"}, 5),
       {"Warning", "21", *DamCheckMessage(21), "Principal Spillway Conduit", "3", "1.5, 0.5 to 1.4"}, 450, 0},
  };
  for (const Case& c : cases) {
    Write("ERR0", {"    1    0", c.line});
    // Dropping three characters removes "QLC" and keeps the dot. The 0 is the number of rows
    // already in the table, so this row becomes number 1.
    const ErrorFileLoad load = LoadDamErrorFile(deck.substr(0, deck.size() - 3) + "ERR0", 0, project);
    ASSERT_TRUE(load.loaded) << c.what;
    ASSERT_EQ(load.rows.size(), 1u) << c.what;
    const ErrorTableLine& row = load.rows[0];
    EXPECT_EQ(row.cells[0], "1") << c.what;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(row.cells[k + 1], c.cells[k]) << c.what << " column " << k + 1;
    EXPECT_EQ(row.heightTwips, c.height) << c.what;
    EXPECT_EQ(row.finding.isFatal, c.isFatal) << c.what;
    EXPECT_EQ(row.finding.spillwayNumber, 0) << c.what;
    // The count comes from the header and not from the flags: the cases flagged W expect 1 as
    // well.
    EXPECT_EQ(load.errorCount, 1) << c.what;
  }
}

TEST_F(Loaders, SpillwayFindingsAsRows) {
  // The header announces two findings and three follow. All three load, so the counts do not limit
  // the rows.
  Write("ERR2", {"    1    1", JobLine('F', 8, 3, 7, {"70.00", "75.00"}), JobLine('W', 9, 0, 1),
                 JobLine('F', 5, 0, 33)});
  // With four rows already present, numbering starts at 5 and the third finding is row 7. The
  // spillway number 2 comes from the ending ERR2.
  const ErrorFileLoad load = LoadSpillwayErrorFile((dir.path / "DAM.ERR2").string(), 4, project);
  ASSERT_TRUE(load.loaded);
  ASSERT_EQ(load.rows.size(), 3u);
  const auto& r = load.rows[0];
  EXPECT_EQ(r.cells, (std::array<std::string, 7>{"5", "Error", "7", "Dry Density appears to be too small.",
                                                 "Auxiliary Spillway Properties", "3", "70.00, 75.00"}));
  // Screen 8 in a spillway file means the project's screen 10, whereas 9 and 5 name the same
  // screens as in a deck file.
  EXPECT_EQ(r.finding.screenNumber, 10);
  EXPECT_EQ(r.finding.spillwayNumber, 2);
  EXPECT_EQ(r.finding.spareNumber, 17);
  EXPECT_EQ(r.finding.fieldIndex, 1);
  EXPECT_EQ(load.rows[1].cells[4], "Auxiliary Spillways");
  EXPECT_EQ(load.rows[1].cells[1], "Warning");
  EXPECT_EQ(load.rows[2].cells[0], "7");
  EXPECT_EQ(load.rows[2].cells[4], "Hydrograph Data Table");
}

TEST_F(Loaders, AFileThatFailsAddsNoRowsAndTheNextStillLoad) {
  struct Case {
    const char* what;
    std::vector<std::string> err0, err1, err2, err3;  // empty: no such file
    std::vector<std::string> failures;
    std::vector<std::string> rowNumbers, codes;
    // Sums the header error counts of the files that loaded. When ERR0 announces 2 but fails and
    // ERR2 announces 1, the total is 1.
    int totalErrors;
  };
  const std::vector<std::string> fiveDeck = {"    5    0", DeckLine('F', 3, 0, 11), DeckLine('F', 3, 0, 12),
                                             DeckLine('F', 3, 0, 13), DeckLine('F', 4, 0, 38),
                                             DeckLine('F', 4, 0, 40)};
  // A failure discards the rows already read from that file: in the case of a deck code past the
  // catalogue, the valid first finding vanishes and the ERR2 finding becomes row 1. A missing
  // spillway file is no failure, but a missing deck findings file is.
  const Case cases[] = {
      {"row numbers run on across files", fiveDeck, {"    1    0", JobLine('F', 8, 1, 2)}, {}, {},
       {}, {"1", "2", "3", "4", "5", "6"}, {"11", "12", "13", "38", "40", "2"}, 6},
      {"a spillway message past the catalogue fails that file only", {"    1    0", DeckLine('F', 1, 0, 5)},
       {"    1    0", JobLine('F', 8, 1, kSpillwayCheckMessageCount + 1)}, {}, {"    0    1", JobLine('W', 8, 2, 3)},
       {kUnableToLoadSpillwayFindings}, {"1", "2"}, {"5", "3"}, 1},
      {"spillway message 0 has no entry", {"    0    0"}, {"    1    0", "F    8    1"}, {}, {},
       {kUnableToLoadSpillwayFindings}, {}, {}, 0},
      {"header 0 0 loads no findings", {"    0    0"}, {"    0    0", JobLine('F', 8, 1, 2)}, {}, {},
       {}, {}, {}, 0},
      {"a short spillway header counts nothing", {"    0    0"}, {"   12", JobLine('F', 8, 1, 2)}, {}, {},
       {}, {}, {}, 0},
      {"a deck code past the catalogue fails the deck file",
       {"    2    0", DeckLine('F', 1, 0, 5), DeckLine('F', 1, 0, kDamCheckMessageCount + 1)},
       {}, {"    1    0", JobLine('F', 9, 0, 1)}, {}, {kUnableToLoadDeckFindings}, {"1"}, {"1"}, 1},
      {"a screen without a name fails the file", {"    1    0", DeckLine('F', 13, 0, 5)}, {}, {}, {},
       {kUnableToLoadDeckFindings}, {}, {}, 0},
      {"a number field that is not a number", {"    1    0", "F    3    x    0    0    5"}, {}, {}, {},
       {kUnableToLoadDeckFindings}, {}, {}, 0},
      {"no deck findings file", {}, {"    1    0", JobLine('F', 8, 1, 2)}, {}, {},
       {kUnableToLoadDeckFindings}, {"1"}, {"2"}, 1},
      {"only warnings count no errors", {"    0    1", DeckLine('W', 3, 0, 20)}, {}, {}, {}, {}, {"1"}, {"20"}, 0},
  };
  for (const Case& c : cases) {
    // The cases share one directory, so files left by the case before would be loaded too.
    // Removing a file that does not exist is harmless.
    for (const char* e : {"ERR0", "ERR1", "ERR2", "ERR3"}) fs::remove(dir.path / (std::string("DAM.") + e));
    if (!c.err0.empty()) Write("ERR0", c.err0);
    if (!c.err1.empty()) Write("ERR1", c.err1);
    if (!c.err2.empty()) Write("ERR2", c.err2);
    if (!c.err3.empty()) Write("ERR3", c.err3);
    const ErrorTableLoad t = LoadErrorTable(deck, project);
    EXPECT_EQ(t.failures, c.failures) << c.what;
    std::vector<std::string> numbers, codes;
    for (const auto& r : t.rows) {
      numbers.push_back(r.cells[0]);
      codes.push_back(r.cells[2]);
    }
    EXPECT_EQ(numbers, c.rowNumbers) << c.what;
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(t.totalErrors, c.totalErrors) << c.what;
  }
}

TEST(ErrorTableGeometry, ColumnsAndRowHeights) {
  EXPECT_EQ(ErrorColumnWidths(8450), (std::array<int, 7>{800, 800, 1100, 2800, 1600, 1200, 1600}));
  // The message column stays at 2800 for both 8450 and 10840 and has widened by 12000.
  EXPECT_EQ(ErrorColumnWidths(10840)[3], 2800);
  EXPECT_EQ(ErrorColumnWidths(12000)[3], 4060);
  EXPECT_EQ(LoadedRowHeight(0), 225);
  EXPECT_EQ(LoadedRowHeight(25), 225);
  EXPECT_EQ(LoadedRowHeight(26), 450);
  // Counts 100 per character against the column width plus one. The two height rules differ: 27
  // characters give 2700 / 2801 = 0 and one line here, but two lines by the 26-character rule.
  EXPECT_EQ(FittedRowHeight(50, 2800), 450);   // 5000 / 2801 = 1
  EXPECT_EQ(FittedRowHeight(60, 2800), 675);   // 6000 / 2801 = 2
  EXPECT_EQ(FittedRowHeight(27, 2800), 225);
}

TEST(ErrorTableDoubleClick, WhereAFindingLeads) {
  Project p;
  InitScreenList(p);
  auto all = [](int) { return true; };
  struct Case {
    const char* what;
    ErrorTableRow finding;
    std::function<bool(int)> loaded;
    FindingTarget::Action action;
    int screen, tabIndex;
    bool tabMissing;
    int activeSpillway;
  };
  auto f = [](int screen, int tab, int spillway) {
    ErrorTableRow r;
    r.screenNumber = static_cast<std::int16_t>(screen);
    r.tabNumber = static_cast<std::int16_t>(tab);
    r.spillwayNumber = static_cast<std::int16_t>(spillway);
    return r;
  };
  // Spillway jobs count from 1 and the active index from 0, so job 2 gives 1; the deck findings
  // shown give 0. Tab numbers shift likewise, and tab 0 gives -1. The loaded check looks at the
  // finding's own screen before any redirection: a deck finding on screen 10 is NotLoaded without
  // 10, even though it would open 9.
  const Case cases[] = {
      {"job 2, properties screen, tab 3", f(10, 3, 2), all, FindingTarget::Action::Show, 10, 2, false, 1},
      {"job 3 on screen 9 opens the properties", f(9, 0, 3), all, FindingTarget::Action::Show, 10, -1, false, 2},
      {"job 1 on screen 9 without the properties", f(9, 0, 1), [](int n) { return n != 10; },
       FindingTarget::Action::Show, 9, -1, false, 0},
      {"deck finding on screen 10 opens 9", f(10, 0, 0), all, FindingTarget::Action::Show, 9, -1, false, 0},
      {"deck finding on screen 11 opens 9", f(11, 0, 0), all, FindingTarget::Action::Show, 9, -1, false, 0},
      {"hood (shown as tab 2)", f(7, 2, 0), all, FindingTarget::Action::Show, 7, 1, false, 0},
      {"tab on a screen without tabs", f(3, 1, 0), all, FindingTarget::Action::Show, 3, 0, true, 0},
      {"tab beyond the conduit's three", f(7, 4, 0), all, FindingTarget::Action::Show, 7, 3, true, 0},
      {"screen not loaded", f(10, 0, 0), [](int n) { return n != 10; }, FindingTarget::Action::NotLoaded, 0,
       -1, false, 2},
      {"screen 13", f(13, 0, 0), all, FindingTarget::Action::BadScreen, 0, -1, false, 2},
      {"screen 0", f(0, 0, 1), all, FindingTarget::Action::BadScreen, 0, -1, false, 2},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because the call changes it when a finding is shown. Cases that show
    // nothing expect the 2 to survive.
    p.activeSpillwayIndex = 2;
    // A copy, since the call writes the screen it chose back into the finding: job 3 on screen 9
    // comes back as screen 10.
    ErrorTableRow finding = c.finding;
    const FindingTarget t = PlanGoToFinding(finding, p, c.loaded);
    EXPECT_EQ(t.action, c.action) << c.what;
    EXPECT_EQ(t.screen, c.screen) << c.what;
    EXPECT_EQ(t.tabIndex, c.tabIndex) << c.what;
    EXPECT_EQ(t.tabMissing, c.tabMissing) << c.what;
    EXPECT_EQ(p.activeSpillwayIndex, c.activeSpillway) << c.what;
    if (t.action == FindingTarget::Action::Show) {
      EXPECT_EQ(finding.screenNumber, c.screen) << c.what;
    }
  }
}

}  // namespace
