// The input deck: golden decks written from a filled store, read back and
// written again; the writer's and the reader's edge cases and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "project/deck.h"
#include "tests/support/test_files.h"
#include "project/fields.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::TempDir;

// Both golden tests read their expected decks from here. The tests use this folder for reading
// alone; the decks they write go to a TempDir, so a failing writer cannot overwrite the text it is
// compared with.
const fs::path kData = fs::path(QUELDA_TEST_DATA) / "project";

using quelda::testsupport::readFile;

// Writes the project as a deck; returns the deck's bytes.
std::string Save(Project& p, const std::string& deckPath) {
  // Saving takes two steps in this order. WriteInputRecords builds the deck text from the store
  // and leaves it in the project (damJobText and spillwayJobTexts); WriteInputFile then puts those
  // texts on disk. Without the first step the second would write whatever text the project held
  // before. EXPECT is used, not ASSERT, because gtest's ASSERT macros need a function returning
  // void.
  std::string message;
  EXPECT_TRUE(WriteInputRecords(p, deckPath, deckPath, {}, &message)) << message;
  EXPECT_TRUE(WriteInputFile(p, deckPath, &message)) << message;
  return readFile(deckPath);
}

// The dam part's lines (the deck text as the writer builds it).
std::vector<std::string> DamLines(Project& p) {
  // The build marks the dam report beside the deck: the deck lies in a
  // folder of the test's own.
  TempDir dir{"quelda-deck-"};
  const std::string deck = dir.file("x.QLC");
  std::string message;
  // The deck itself is not written: the lines come from p.damJobText, which this call fills. Tests
  // of single records can therefore check the writer's text without going through a file.
  EXPECT_TRUE(WriteInputRecords(p, deck, deck, {}, &message)) << message;
  std::vector<std::string> out;
  // Wholly empty lines are dropped, so the indexes the tests use (lines[1], lines[2]) count
  // records. A line made of blanks is not empty and stays, which the tailwater and comment tests
  // depend on.
  for (auto& l : SplitLines(p.damJobText))
    if (!l.empty()) out.push_back(l);
  return out;
}

// Returns the first line that begins with the keyword at column 1; rfind with position 0 looks
// nowhere else. A short keyword such as "PSp" therefore matches PSpDATA, PSpHOOD and PSpINLET
// alike. A record that is not there gives "(none)", which cannot be mistaken for a blank line in a
// failed comparison.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& keyword) {
  for (const auto& l : lines)
    if (l.rfind(keyword, 0) == 0) return l;
  return "(none)";
}

// ------------------------------------------------------------ fixtures

void FillMinimal(Project& p) {
  // Two choices and nothing else: all other boxes keep what a new Project holds, so minimal.QLC
  // also pins those defaults. The reader and job tests build on this deck; a change here changes
  // their base text as well.
  p.inputs.SelectOption("frmProjectInformation.optNoBreachAnalysis");
  p.inputs.SelectOption("frmPSType.optNone");
}

// Fills as much of the store as one deck can show, including values the writer must leave out or
// cut. The index order differs between grids: the hydrograph and structure tables take (row,
// column) with one entry per row, while the dam surface grid takes one point per column, with its
// elevation in row 2.
void FillFull(Project& p) {
  auto& in = p.inputs;
  in.SetText("frmProjectInformation.txtWatershedID", "Full Example Dam Project");
  in.SelectOption("frmProjectInformation.optUser");
  in.SelectOption("frmProjectInformation.optRipRap");
  in.SelectOption("frmProjectInformation.optInternalErosionBreachAnalysis");
  // As a Qt text box holds it: LF line ends.
  std::string words;
  // Fourteen times "Word " is 70 characters, and with "end" the line has 73. Comment records hold
  // 60, so it is cut after the twelfth word, leaving "Word Word end". The digit line before it has
  // 70 characters and is cut into 60 and 10.
  for (int i = 0; i < 14; ++i) words += "Word ";
  in.SetText("frmProjectInformation.txtComments",
             "First line of comments\n0123456789012345678901234567890123456789012345678901234567890123456789\n" +
                 words + "end");
  in.SelectOption("Properties.optHcModel(1)");
  in.SetText("Properties.txtKd", "0.5");
  in.SetText("Properties.txtCriticalShearStress", "0.1");
  in.SetText("Properties.txtHeadcutIndex", "2.0");
  in.SetText("Properties.txtBulkDensity", "ignored");  // not part of model 1
  in.SetText("frmHydrographData.txtTitle", "Inflow");
  in.SetText("frmHydrographData.txtConst", "0.5");
  in.SetText("frmHydrographData.txtStartTime", "0");
  // Plain, over-long and blank-padded values stand side by side. They need not come back as typed:
  // the third, 1234567.89, is read from the golden deck as 1234567, which
  // ReaderFillsTheStoreAndRecords checks.
  const char* flows[] = {"0", "100.5", "1234567.89", "123456789", "12.3456789012", " 50 ", "0"};
  for (int r = 0; r < 7; ++r) in.SetCell("frmHydrographData.grdTable", r + 1, 1, flows[r]);
  const char* crest[][2] = {{"0", "100.5"}, {"50", "100"}, {"100", "100.6"}};
  // Points run along the columns here: k = 1 puts 50 in cell (1, 2) and its elevation 100 in cell
  // (2, 2). Swapping the indexes would turn three points of two values into two points of three.
  for (int k = 0; k < 3; ++k) {
    in.SetCell("frmDamSurface.grdTable", 1, k + 1, crest[k][0]);
    in.SetCell("frmDamSurface.grdTable", 2, k + 1, crest[k][1]);
  }
  in.SetText("frmStructureTable.txtStartRouting", "95");
  in.SetText("frmStructureTable.txtValleyFloor", "80");
  in.SelectOption("frmStructureTable.optCFS");
  in.SetText("frmStructureTable.txtStructureID", "Dam1");
  // The second column stays blank on purpose of the layout: a discharge there replaces the
  // principal spillway, and the writer then leaves out the NOPS word and the PSp records that the
  // conduit values below are meant to produce.
  const char* rows[][4] = {{"80", "", "0", "0"}, {"90", "", "50", "10"}, {"100", "", "200", "25"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) in.SetCell("frmStructureTable.grdTable", r + 1, c + 1, rows[r][c]);
  in.SetText("frmDamSurface.txtUpSlope", "3");
  in.SetText("frmDamSurface.txtUpRCI", "5");
  in.SetText("frmDamSurface.txtCrestWidth", "12");
  in.SetText("frmDamSurface.txtCrestRCI", "5");
  in.SetText("frmDamSurface.txtCoeff", "3.0");
  in.SetText("frmDamSurface.txtDownSlope", "2");
  in.SetText("frmDamSurface.txtRiprapU", "1.5");
  in.SetText("frmDamSurface.txtRiprapD50", "0.5");
  in.SetText("frmDamSurface.txtRiprapT", "1.0");
  in.SetText("frmDamSurface.txtRiprapP", "0.4");
  in.SetText("frmDamSurface.txtRiprapAoR", "40");
  in.SetText("frmDamSurface.textConduitWidth", "0.5");
  in.SetText("frmDamSurface.textConduitHeight", "0.5");
  in.SetText("frmDamSurface.textConduitBaseElevation", "85");
  in.SetText("frmDamSurface.textConduitProfileStation", "50");
  in.SelectOption("frmPSType.optTwoCir");
  const std::string c = "frmPSConduit.";
  in.SetText(c + "txtEntranceLossCoefficient", "0.5");
  in.SetText(c + "txtWeirLength", "10");
  in.SetText(c + "txtHighStageCrest", "95");
  in.SetText(c + "txtLowStageCrest", "90");
  in.SetText(c + "txtOrificeHeight", "1");
  in.SetText(c + "txtOrificeWidth", "2");
  in.SetText(c + "txtNumOfConduit", "1");
  in.SetText(c + "txtLengthOfConduit", "200");
  in.SetText(c + "txtDiameterOfConduit", "36");
  in.SetText(c + "txtManning", "0.013");
  in.SetText(c + "txtInvertElevAtRiser", "85");
  in.SetText(c + "txtInvertElevAtOutlet", "80");
  in.SetText(c + "txtConduitOrificeDischargeCoefficient", "0.61");
  in.SetText(c + "txtConduitOrificeArea", "3.14");
  in.SetText(c + "txtOrificeLowStageWeirFlow", "3.1");
  in.SetText(c + "txtOrificeLowStageFullFlow", "0.6");
  in.SetText(c + "txtHighStageWeirCoefficient", "3.2");
  in.SetText(c + "txtHoodWeirInletCoefficient", "9.9");  // not a hood inlet
  in.SetText(c + "txtFilletSize", "6");
  // These rows come out as the deck's TAILWATER table, whatever the grid is called;
  // TablesStopAtTheFirstBlankRow shows the same link between this grid and that record.
  in.SetCell("frmPSRatingTable.grdTable", 1, 1, "80");
  in.SetCell("frmPSRatingTable.grdTable", 1, 2, "0");
  in.SetCell("frmPSRatingTable.grdTable", 2, 1, "82");
  in.SetCell("frmPSRatingTable.grdTable", 2, 2, "500");
  // The combo index is the number of auxiliary spillways, so 2 brings in spillways 0 and 1.
  // Control names and auxSpillwayRecords count from 0 while the deck's own records count from 1:
  // txtsway(0) belongs to spillway 1 in the file.
  in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
  in.SetText("frmAuxSpillways.txtsway(0)", "Left");
  in.SelectOption("frmAuxSpillways.optRating(0)");
  // An empty row between filled rows is skipped.
  in.SetCell("frmAuxRatingTable.grdTable(0)", 1, 1, "100");
  in.SetCell("frmAuxRatingTable.grdTable(0)", 1, 2, "0");
  // Row 2 was never set. The gap is not kept in the deck: after a read, 101 stands in row 2 of the
  // grid and not in row 3.
  in.SetCell("frmAuxRatingTable.grdTable(0)", 3, 1, "101");
  in.SetCell("frmAuxRatingTable.grdTable(0)", 3, 2, "50");
  in.SetText("frmAuxSpillways.txtsway(1)", "Right");
  auto& r = p.auxSpillwayRecords[1];
  r.sideSlope = "3";
  r.bottomWidth = "20";
  r.topsoilDepth = "1.0";
  r.exitChannelEnd = "300";
  // Point 2 has no station: skipped, point 3 still written.
  const char* pts[][6] = {{"0", "100", "5", "0.9", "1", "2"}, {"", "99.5", "", "", "", ""},
                          {"100", "99", "5", "0.9", "1", "2"}};
  // Point k goes to column k + 1, with station and elevation in profile rows 1 and 2. The
  // conditions use rows 2 to 5, the same numbers as the columns of pts, so pts[k][5] is conditions
  // row 5. Because the second point is skipped, the third is read back in column 2.
  for (int k = 0; k < 3; ++k) {
    r.profile(1, k + 1) = pts[k][0];
    r.profile(2, k + 1) = pts[k][1];
    for (int row = 2; row <= 5; ++row) r.conditions(row, k + 1) = pts[k][row];
  }
}

// The hood inlet case, with sparse tables: one crest point, one structure row and a hydrograph of
// three values. No breach analysis is chosen, so the golden deck also fixes what the writer puts
// down for an unselected group.
void FillHood(Project& p) {
  auto& in = p.inputs;
  in.SetText("frmProjectInformation.txtWatershedID", "Hood");
  in.SelectOption("frmProjectInformation.optRipRap");
  in.SetText("Properties.txtBulkDensity", "120");
  in.SetText("Properties.txtKd", "1.0");
  in.SetText("Properties.txtUndrainedShear", "500");
  in.SetText("Properties.txtCriticalShearStress", "0.2");
  in.SetText("frmHydrographData.txtTitle", "H");
  in.SetText("frmHydrographData.txtConst", "1");
  in.SetText("frmHydrographData.txtStartTime", "2");
  in.SetCell("frmHydrographData.grdTable", 1, 1, "10");
  in.SetCell("frmHydrographData.grdTable", 2, 1, "20");
  in.SetCell("frmHydrographData.grdTable", 3, 1, "5");
  in.SetCell("frmDamSurface.grdTable", 1, 1, "0");
  in.SetCell("frmDamSurface.grdTable", 2, 1, "101");
  in.SetText("frmStructureTable.txtStartRouting", "90");
  in.SetText("frmStructureTable.txtValleyFloor", "78");
  in.SetCell("frmStructureTable.grdTable", 1, 1, "78");
  in.SetCell("frmStructureTable.grdTable", 1, 3, "0");
  in.SetCell("frmStructureTable.grdTable", 1, 4, "0");
  in.SetText("frmDamSurface.txtUpSlope", "3");
  in.SetText("frmDamSurface.txtCrestWidth", "10");
  in.SetText("frmDamSurface.txtCoeff", "3.1");
  in.SetText("frmDamSurface.txtDownSlope", "2.5");
  in.SetText("frmDamSurface.txtRiprapD50", "0.5");
  in.SetText("frmDamSurface.txtRiprapT", "1.0");
  in.SelectOption("frmPSType.optHood");
  const std::string c = "frmPSConduit.";
  in.SetText(c + "txtEntranceLossCoefficient", "0.7");
  in.SetText(c + "txtWeirLength", "12");
  in.SetText(c + "txtHighStageCrest", "96");
  in.SetText(c + "txtNumOfConduit", "1");
  in.SetText(c + "txtDiameterOfConduit", "30");
  in.SetText(c + "txtManning", "0.012");
  in.SetText(c + "txtInvertElevAtRiser", "85");
  in.SetText(c + "txtInvertElevAtOutlet", "80");
  in.SelectOption(c + "optStraightPipe");
  in.SetText(c + "txtHorizInToBen", "150");
  in.SetText(c + "txtHorizBenToOut", "60");  // not written for a straight pipe
  in.SetText(c + "txtElevationAtOutlet", "79");
  in.SetText(c + "txtWeirInletCoefficient", "3.1");  // not the hood's coefficient
  // This value and the weir coefficient above differ clearly (0.65 against 3.1), so a writer that
  // took the wrong box would change hood.QLC and not pass by coincidence.
  in.SetText(c + "txtHoodWeirInletCoefficient", "0.65");
  in.SetText(c + "txtConduitOrificeDischargeCoefficient", "0.61");
  in.SetText(c + "txtFilletSize", "6");
}

// Covers what the other fills do not: drawdown, a hydrograph of time and discharge pairs, and a
// bare downstream face. The conduit boxes stay untouched because the principal spillway type is
// None.
void FillDrawdown(Project& p) {
  auto& in = p.inputs;
  const std::string h = "frmHydrographData.";
  in.SetText("frmProjectInformation.txtWatershedID", "Drawdown");
  in.SelectOption("frmProjectInformation.optBare");
  in.SelectOption("frmProjectInformation.optNoBreachAnalysis");
  in.SelectOption("frmPSType.optNone");
  in.SetCheck(h + "chk10daydrawdown", 1);
  in.SetText(h + "txtDrawdownElevation", "50");
  in.SelectOption(h + "optFeet");
  in.SetText(h + "txtDrawdownTime", "120");
  in.SetText(h + "txtTitle", "Var");
  in.SelectOption(h + "optVariable");
  in.SetText(h + "txtDesired", "0.1");
  in.SetText(h + "txtStartTime", "7");  // not written in the variable form
  in.SetCheck(h + "chkAdjustTimeIncrement", 1);
  // One of the adjustment boxes is set; the others keep what a new Project holds, for instance 10
  // in adjustText(0), so the golden deck shows set and default values together.
  in.SetText(h + "adjustText(2)", "0.05");
  const char* pts[][2] = {{"0", "0"}, {"1.5", "100"}, {"3", "250"}, {"10", "0"}};
  for (int r = 0; r < 4; ++r) {
    // Unlike the constant-step grid, varTable counts its columns from 0: time in column 0 and
    // discharge in column 1. Rows still start at 1, so the pair 1.5 and 100 goes to cells (2, 0)
    // and (2, 1).
    in.SetCell(h + "varTable", r + 1, 0, pts[r][0]);
    in.SetCell(h + "varTable", r + 1, 1, pts[r][1]);
  }
  in.SetText("frmStructureTable.txtStartRouting", "85");
  in.SetText("frmStructureTable.txtValleyFloor", "80");
  in.SetText("frmStructureTable.txtStructureID", "Pond");
  const char* rows[][4] = {{"80", "", "0", "0"}, {"90", "", "100", "20"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) in.SetCell("frmStructureTable.grdTable", r + 1, c + 1, rows[r][c]);
  in.SetText("frmDamSurface.txtUpSlope", "2.5");
  in.SetText("frmDamSurface.txtUpRCI", "4");
  in.SetText("frmDamSurface.txtCrestWidth", "10");
  in.SetText("frmDamSurface.txtCrestRCI", "4");
  in.SetText("frmDamSurface.txtCoeff", "3.0");
  in.SetText("frmDamSurface.txtDownSlope", "3");
  in.SetText("frmDamSurface.txtDownRCI", "0.035");
  in.SetText("frmDamSurface.txtCSS", "0.1");
  in.SetCell("frmPSRatingTable.grdTable", 1, 1, "80");
  in.SetCell("frmPSRatingTable.grdTable", 1, 2, "0");
}

// Pairs a deck under the test data folder with the fill that must produce it byte for byte. A new
// case needs both halves, since the two golden tests loop over the same list.
struct GoldenCase {
  const char* file;
  std::function<void(Project&)> fill;
};

// None of these fills selects optVosk or optStability, so no deck here holds a spillway job. A job
// carries a time stamp and the name of the deck's report, and could not be compared whole with a
// stored file.
const GoldenCase kGolden[] = {
    {"minimal.QLC", FillMinimal},
    {"full.QLC", FillFull},
    {"hood.QLC", FillHood},
    {"drawdown.QLC", FillDrawdown},
};

}  // namespace

// ------------------------------------------------------------ golden decks

TEST(DeckGolden, WriterProducesTheGoldenDeck) {
  // Each case starts from a new Project, so no value from an earlier fill can leak into the next
  // deck and hide a field that the writer dropped.
  for (const auto& g : kGolden) {
    TempDir dir{"quelda-deck-"};
    Project p;
    g.fill(p);
    EXPECT_EQ(Save(p, dir.file("out.QLC")), readFile(kData / g.file)) << g.file;
  }
}

// Starts from the file and not from the fill, so it checks that whatever the reader stores is
// enough to rebuild the same bytes. A field that the reader lost would vanish from the second
// deck, even where the writer is right.
TEST(DeckGolden, ReadThenWriteGivesTheSameDeck) {
  for (const auto& g : kGolden) {
    TempDir dir{"quelda-deck-"};
    Project p;
    // ASSERT leaves the test at the first deck that throws: saving a project whose read failed
    // would only add a second, misleading failure.
    ASSERT_NO_THROW(ReadInputFile(p, (kData / g.file).string())) << g.file;
    EXPECT_EQ(Save(p, dir.file("again.QLC")), readFile(kData / g.file)) << g.file;
  }
}

TEST(DeckGolden, ReaderFillsTheStoreAndRecords) {
  Project p;
  ReadInputFile(p, (kData / "full.QLC").string());
  const auto& in = p.inputs;
  EXPECT_EQ(in.Text("frmProjectInformation.txtWatershedID"), "Full Example Dam Project");
  // The comment box does not get its old line ends back. Each record becomes a line ending in CR
  // LF, so a line cut at 60 characters stays cut: the 70 digits return as 60 and 10, and the Word
  // line as twelve words and "Word Word end".
  EXPECT_EQ(in.Text("frmProjectInformation.txtComments"),
            "First line of comments\r\n" + std::string("0123456789012345678901234567890123456789012345678901234567890123456789").substr(0, 60) +
                "\r\n0123456789\r\nWord Word Word Word Word Word Word Word Word Word Word Word \r\nWord Word end\r\n");
  // Options read -1 when selected and 0 when not, so a comparison with 1 or true would fail for a
  // selected option.
  EXPECT_EQ(in.Option("Properties.optHcModel(1)"), -1);
  EXPECT_EQ(in.Option("frmProjectInformation.optInternalErosionBreachAnalysis"), -1);
  EXPECT_EQ(in.Option("frmPSType.optTwoCir"), -1);
  EXPECT_EQ(in.Text("frmPSConduit.txtHighStageWeirCoefficient"), "3.2");
  EXPECT_EQ(in.Cell("frmHydrographData.grdTable", 3, 1), "1234567");
  EXPECT_EQ(in.Cell("frmHydrographData.grdTable", 7, 1), "0");
  // Seven values were filled in. Row 8 must stay blank and not become 0, or the hydrograph would
  // grow by the unused fields of its last record.
  EXPECT_EQ(in.Cell("frmHydrographData.grdTable", 8, 1), "");
  EXPECT_EQ(p.auxSpillwayCount, 2);
  EXPECT_EQ(in.ComboIndex("frmAuxSpillways.cmbAuxSpillways"), 2);
  EXPECT_EQ(in.Option("frmAuxSpillways.optRating(0)"), -1);
  EXPECT_EQ(in.Cell("frmAuxRatingTable.grdTable(0)", 2, 1), "101");
  EXPECT_EQ(in.Text("frmAuxSpillways.txtsway(1)"), "Right");
  EXPECT_EQ(p.auxSpillwayRecords[1].bottomWidth, "20");
  // The fill had station 100 in point 3, after a point without a station. The skipped point leaves
  // no gap, so station 100 and its conditions are now in column 2.
  EXPECT_EQ(p.auxSpillwayRecords[1].profile(1, 2), "100");
  EXPECT_EQ(p.auxSpillwayRecords[1].conditions(5, 2), "2");
  // The final eight characters are the six of ENDRUN and its CR LF, so the dam part keeps its
  // closing record and nothing of a later part follows it.
  EXPECT_EQ(p.damJobText.substr(p.damJobText.size() - 8), "ENDRUN\r\n");
}

TEST(DeckGolden, HoodWeirCoefficientReachesTheHoodRecord) {
  // The engine rates a hood inlet with PSpHOOD columns 51-60: the hood's own
  // coefficient must be written there and read back into the same box.
  Project p;
  ReadInputFile(p, (kData / "hood.QLC").string());
  EXPECT_EQ(p.inputs.Text("frmPSConduit.txtHoodWeirInletCoefficient"), "0.65");
  EXPECT_EQ(p.inputs.Option("frmPSConduit.optStraightPipe"), -1);
  EXPECT_EQ(p.inputs.Option("frmPSType.optHood"), -1);
}

// ------------------------------------------------------------ writer

TEST(DeckWriter, CommentRecords) {
  std::string sixty(60, 'x'), seventy(70, 'y');
  // Twelve groups of four letters and a blank fill exactly 60 columns, and ten m's follow. The cut
  // thus falls right after a blank, and the expected first record keeps that blank: records are
  // cut by column, not wrapped at words.
  std::string blanks = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmmmmmmmm";  // 70
  ASSERT_EQ(blanks.size(), 70u);
  struct Case {
    std::string text;
    std::vector<std::string> records;
  };
  // Together these fix the rules: CR LF, LF and CR each end a line; an empty line in the middle
  // gives an empty record; a line end after the last text gives none. Cutting adds no empty
  // remainder either: 120 characters give two records of 60, and 61 give one of 60 and one of 1.
  const Case cases[] = {
      {"", {}},
      {seventy, {seventy.substr(0, 60), seventy.substr(60)}},
      {blanks, {blanks.substr(0, 60), blanks.substr(60)}},
      {"one\r\n\r\ntwo", {"one", "", "two"}},
      {"one\n\ntwo\n", {"one", "", "two"}},  // LF-only: nothing lost at the line ends
      {"one\rtwo", {"one", "two"}},
      {"ab\nc", {"ab", "c"}},
      // A line of exactly 60 characters is one record, blanks or not.
      {sixty + "\r\nmore", {sixty, "more"}},
      {sixty + "\nmore", {sixty, "more"}},
      {blanks.substr(0, 60) + "\r\nmore", {blanks.substr(0, 60), "more"}},
      {blanks.substr(0, 58) + "mm\r\nmore", {blanks.substr(0, 58) + "mm", "more"}},
      {std::string(120, 'w') + "\r\nx", {std::string(60, 'w'), std::string(60, 'w'), "x"}},
      {std::string(61, 'w') + "\r\nx", {std::string(60, 'w'), "w", "x"}},
      {std::string(59, 'z') + "\r\nmore", {std::string(59, 'z'), "more"}},
      {std::string(59, 'z') + "\r\n", {std::string(59, 'z')}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommentRecords(c.text), c.records) << c.text;
}

TEST(DeckWriter, EmptyCommentLineGivesATenCharacterRecord) {
  Project p;
  p.inputs.SetText("frmProjectInformation.txtComments", "a\n\nb");
  auto lines = DamLines(p);
  // Comments start at index 2, after the heading and the OPTION record. Each record is an
  // asterisk, nine blanks and then the text, so an empty comment line still gives ten characters
  // and is not lost among the empty lines that DamLines drops.
  EXPECT_EQ(lines[2], "*         a");
  EXPECT_EQ(lines[3], "*         ");
  EXPECT_EQ(lines[4], "*         b");
}

TEST(DeckWriter, RiprapLayoutFollowsTheSlope) {
  struct Case {
    const char* slope;
    bool shortLayout;
  };
  // The border is a slope of 2.5, which itself takes the short layout. The number is read from the
  // front of the text, so blanks around 3 do not matter and "2.6ft" counts as 2.6; text without a
  // number falls on the long side, like 2.49.
  for (const Case& c : std::initializer_list<Case>{
           {"2.5", true}, {" 3 ", true}, {"2.6ft", true}, {"2.49", false}, {"abc", false}, {"", false}}) {
    Project p;
    p.inputs.SelectOption("frmProjectInformation.optRipRap");
    p.inputs.SetText("frmDamSurface.txtDownSlope", c.slope);
    p.inputs.SetText("frmDamSurface.txtRiprapU", "U");
    p.inputs.SetText("frmDamSurface.txtRiprapAoR", "A");
    std::string line = LineStarting(DamLines(p), "DWNSTREAM");
    // Both layouts keep their fields in place. The short one leaves the U field blank and ends
    // after D50 and T, 50 columns in all. The long one writes U, leaves D50, T and P blank here
    // because they were not filled, and ends with AoR at columns 61-70.
    std::string expected = "DWNSTREAM " + PadField(c.slope) +
                           (c.shortLayout ? std::string(10, ' ') + std::string(20, ' ')
                                          : PadField("U") + std::string(30, ' ') + PadField("A"));
    EXPECT_EQ(line, expected) << c.slope;
  }
}

// The dam engine takes a bare face's critical shear stress from DWNSTREAM in
// every analysis: the record carries it in each.
TEST(DeckWriter, BareSoilLayoutKeepsTheCriticalShearStressInEveryAnalysis) {
  Project p;
  p.inputs.SelectOption("frmProjectInformation.optBare");
  p.inputs.SetText("frmDamSurface.txtDownSlope", "3");
  p.inputs.SetText("frmDamSurface.txtDownRCI", "0.03");
  p.inputs.SetText("frmDamSurface.txtCSS", "0.2");
  for (const char* analysis : {"optOvertoppingBreachAnalysis", "optInternalErosionBreachAnalysis", "optNoBreachAnalysis"}) {
    p.inputs.SelectOption(std::string("frmProjectInformation.") + analysis);
    // The last field is open, so the expected line stops right after 0.2 and has no filling
    // blanks. The loop changes the analysis on one project, which also shows that nothing from the
    // previous choice stays behind in the record.
    EXPECT_EQ(LineStarting(DamLines(p), "DWNSTREAM"), "DWNSTREAM 3         0.03      0.2") << analysis;
  }
}

// The structure and crest tables stop at their first row without a key
// field; the tailwater table runs to its last row that holds a value, each
// row as it stands (the dam engine keeps the place of a row without an
// elevation and takes a blank outflow for 0).
TEST(DeckWriter, TablesStopAtTheFirstBlankRow) {
  Project p;
  auto& in = p.inputs;
  for (int r = 1; r <= 8; ++r) {
    // Row 5 gets no first column although its third is filled, and rows 6 to 8 are complete. The
    // table must still end after row 4: the count below is 4, not 7.
    if (r != 5) in.SetCell("frmStructureTable.grdTable", r, 1, std::to_string(80 + r));
    in.SetCell("frmStructureTable.grdTable", r, 3, "1");
  }
  in.SetCell("frmDamSurface.grdTable", 1, 1, "0");
  in.SetCell("frmDamSurface.grdTable", 2, 1, "100");
  in.SetCell("frmDamSurface.grdTable", 1, 2, "10");
  in.SetCell("frmDamSurface.grdTable", 2, 2, "100");
  in.SetCell("frmDamSurface.grdTable", 1, 3, "20");  // no elevation
  in.SetCell("frmDamSurface.grdTable", 1, 4, "30");
  in.SetCell("frmDamSurface.grdTable", 2, 4, "100");
  in.SetCell("frmPSRatingTable.grdTable", 1, 1, "80");
  in.SetCell("frmPSRatingTable.grdTable", 1, 2, "");
  in.SetCell("frmPSRatingTable.grdTable", 2, 1, "81");
  in.SetCell("frmPSRatingTable.grdTable", 2, 2, "5");
  // Row 3 stays wholly blank and row 4 has a discharge but no elevation. All four rows must come
  // out, because dropping row 3 or 4 would move or lose a place that the dam engine counts.
  in.SetCell("frmPSRatingTable.grdTable", 4, 2, "9");
  auto lines = DamLines(p);
  // Counts the lines between a table's head and its ENDTABLE. The head must be the whole line or
  // be followed by a blank, so a longer word with the same beginning does not match. If the head
  // is not found, k ends past the last line and the count is 0.
  auto count = [&](const std::string& head) {
    size_t k = 0;
    while (k < lines.size() && lines[k] != head && lines[k].rfind(head + " ", 0) != 0) ++k;
    size_t n = 0;
    for (++k; k < lines.size() && lines[k] != "ENDTABLE"; ++k) ++n;
    return n;
  };
  EXPECT_EQ(count("STRUCTURE"), 4u);
  EXPECT_EQ(count("CRESTPRFL"), 2u);
  const auto tailwater = std::find(lines.begin(), lines.end(), "TAILWATER");
  ASSERT_NE(tailwater, lines.end());
  // Five lines are compared: the four rows and ENDTABLE. The blank row is still 30 blanks, ten in
  // front and two empty fields, and the row without an elevation has its 9 at column 21 like the
  // others.
  EXPECT_EQ(std::vector<std::string>(tailwater + 1, tailwater + 6),
            (std::vector<std::string>{std::string(10, ' ') + PadField("80") + PadField(""),
                                      std::string(10, ' ') + PadField("81") + PadField("5"), std::string(30, ' '),
                                      std::string(20, ' ') + PadField("9"), "ENDTABLE"}));
}

TEST(DeckWriter, PrincipalSpillwayRecordsFollowTheStructureTableAndType) {
  {
    // Discharges in the structure table: neither NOPS nor PSp records.
    Project p;
    p.inputs.SelectOption("frmPSType.optNone");
    p.inputs.SetCell("frmStructureTable.grdTable", 3, 2, "12");
    auto lines = DamLines(p);
    // Columns 31-40 of the OPTION record are where NOPS would stand. They must be blank here
    // although the type is None, because the discharges come from the structure table.
    EXPECT_EQ(lines[1].substr(30, 10), std::string(10, ' '));
    EXPECT_EQ(LineStarting(lines, "PSp"), "(none)");
  }
  {
    // No type chosen: PSpDATA says "SC", the type the reader takes for a
    // deck without one, so the deck reads back as it was written; there is
    // no PSpHOOD record.
    Project p;
    p.inputs.SetText("frmPSConduit.txtLengthOfConduit", "123.456");
    auto lines = DamLines(p);
    std::string data = LineStarting(lines, "PSpDATA");
    EXPECT_EQ(data.substr(70), "SC");
    // The conduit length has five columns, 16 to 20, so 123.456 is cut to 123.4; it is not rounded
    // to 123.5. The type starts at column 71 and ends the record.
    EXPECT_EQ(data.substr(15, 5), "123.4");
    EXPECT_EQ(LineStarting(lines, "PSpHOOD"), "(none)");
    EXPECT_EQ(LineStarting(lines, "PSpINLET").size(), 40u);
  }
}

// An open last field ends the line without filling, and keeps the ten
// columns every reader takes of it: what went past them would be lost on the
// next open, and the deck would change from save to save.
TEST(DeckWriter, OpenFieldsEndTheLineWithinTheirTenColumns) {
  Project p;
  p.inputs.SetCheck("frmHydrographData.chk10daydrawdown", 1);
  p.inputs.SetText("frmHydrographData.txtDrawdownTime", "123456789012");
  p.inputs.SetText("frmDamSurface.txtUpRCI", "5.12345678901");
  auto lines = DamLines(p);
  // From column 41 on stand the drawdown word, an empty elevation, the unit and the time, ten
  // columns each. The twelve digits of the time are cut to ten. PERCENT appears without being
  // chosen, so it is the unit a new Project writes.
  EXPECT_EQ(lines[1].substr(40), "DRAWDOWN            PERCENT   1234567890");
  EXPECT_EQ(LineStarting(lines, "UPSTREAM"), "UPSTREAM            5.12345678");
  p.inputs.SetText("frmDamSurface.txtUpRCI", "");
  p.inputs.SetText("frmHydrographData.txtDrawdownTime", "24");
  lines = DamLines(p);
  EXPECT_EQ(lines[1].substr(40), "DRAWDOWN            PERCENT   24");
  // With an empty last field the line is still 20 characters: the keyword and the blank slope
  // field before it keep their full width. Only the open field itself adds nothing.
  EXPECT_EQ(LineStarting(lines, "UPSTREAM"), "UPSTREAM            ");
}

TEST(DeckWriter, SurfaceHeadFieldsAreCutToTheirWidths) {
  Project p;
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 1);
  p.inputs.SetText("frmAuxSpillways.txtsway(0)", "LabelTooLong");
  p.auxSpillwayRecords[0].bottomWidth = "1234567890";
  p.auxSpillwayRecords[0].profile(1, 1) = "0";
  p.auxSpillwayRecords[0].profile(2, 1) = "10";
  p.auxSpillwayRecords[0].conditions(5, 1) = "9";
  auto lines = DamLines(p);
  // The spillway number takes column 11 and leaves nine columns for the label, so "LabelTooLong"
  // becomes "LabelTooL". One character more would push the side slope and the fields after it out
  // of their columns.
  EXPECT_EQ(LineStarting(lines, "ASSURFACE"), "ASSURFACE 1LabelTooL" + std::string(10, ' ') + "123456789" + "0" + std::string(10, ' '));
  // Analysis None: the row keeps its root depth.
  size_t k = 0;
  while (lines[k].rfind("ASSURFACE", 0) != 0) ++k;
  // The three unset conditions still take 30 blanks, so the root depth keeps its place in the last
  // field. StabilitySurfaceRowsHaveNoRootDepth shows the analysis in which that field is blank
  // instead.
  EXPECT_EQ(lines[k + 1], std::string(10, ' ') + PadField("0") + PadField("10") + std::string(30, ' ') + PadField("9"));
}

TEST(DeckWriter, FailureOfAnyPartWritesNothing) {
  TempDir dir{"quelda-deck-"};
  Project p;
  const std::string deck = dir.write("keep.QLC", "OLD DECK\r\n");
  p.auxSpillwayCount = 5;  // outside 0-3
  // A recognisable earlier text: if the writer stored its parts one by one before it met the bad
  // count, this would already have been replaced when the call returned false.
  p.damJobText = "previous";
  std::string message;
  EXPECT_FALSE(WriteInputRecords(p, deck, deck, {}, &message));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(p.damJobText, "previous");  // the texts are left as they were
  EXPECT_EQ(readFile(deck), "OLD DECK\r\n");
}

TEST(DeckWriter, JobsBeyondTheSpillwayCountAreNeitherAppendedNorWritten) {
  TempDir dir{"quelda-deck-"};
  Project p;
  FillMinimal(p);
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 0);
  p.inputs.SelectOption("frmAuxSpillways.optStability(1)");
  // Spillway 2 has both an analysis and a leftover job text, yet the count of 0 puts it outside
  // the deck. Neither is enough to have a job written.
  p.spillwayJobTexts[1] = "VOSK      10/06/2022 old job\r\nENDRUN\r\n";
  const std::string deck = dir.file("p.QLC");
  // Stale job files of all three spillways lie beside the deck. A save must remove those it does
  // not write, or a run could pick up a job that the deck no longer contains.
  for (int n = 1; n <= 3; ++n) dir.write("p.AS" + std::to_string(n), "stale");
  EXPECT_EQ(Save(p, deck), readFile(kData / "minimal.QLC"));
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(fs::exists(dir.path / ("p.AS" + std::to_string(n)))) << n;
  EXPECT_FALSE(SpillwayJobWritten(p, 1));
  // The same project with a count of 2 now reaches index 1, so its job counts as written. Index 0
  // is inside the count too, but has neither an analysis nor a job text.
  p.auxSpillwayCount = 2;
  EXPECT_TRUE(SpillwayJobWritten(p, 1));
  EXPECT_FALSE(SpillwayJobWritten(p, 0));
}

TEST(DeckWriter, AnUnwritableDeckIsReportedAndTheOldDeckKept) {
  TempDir dir{"quelda-deck-"};
  Project p;
  FillMinimal(p);
  std::string message;
  // Builds the texts with no deck path, which is enough to fill the project. What is checked below
  // is then the file step alone, with a valid text waiting to be written.
  ASSERT_TRUE(WriteInputRecords(p, "", "", {}, &message));
  // The folder does not exist, so the file cannot be created. The message must name the full deck
  // path and give the system's reason.
  EXPECT_FALSE(WriteInputFile(p, (dir.path / "missing" / "x.QLC").string(), &message));
  EXPECT_EQ(message, "Unable to generate spillway analysis input file: " + (dir.path / "missing" / "x.QLC").string() +
                         ": No such file or directory");
  // A deck replaced by a complete write only: the write goes through a
  // temporary file, so the old deck stays whole until the rename.
  const std::string deck = dir.write("x.QLC", "OLD\r\n");
  ASSERT_TRUE(WriteInputFile(p, deck, &message));
  EXPECT_EQ(readFile(deck), readFile(kData / "minimal.QLC"));
  for (const auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename(), "x.QLC");  // no temporary left behind
}

// ------------------------------------------------------------ reader

namespace {

std::string MinimalText() { return readFile(kData / "minimal.QLC"); }

// The minimal deck with `extra` put before "OUTPUT    ALL" and `after`
// appended after its ENDRUN.
std::string Deck(const std::string& extra, const std::string& after = "") {
  std::string d = MinimalText();
  // minimal.QLC must contain this exact record. If it did not, find would return npos and insert
  // would throw std::out_of_range, and the tests built on this helper would fail before they
  // reached the reader.
  auto at = d.find("OUTPUT    ALL");
  d.insert(at, extra);
  return d + after;
}

// Repeats one row n times with CR LF ends, so a table can be made just as long as its limit or one
// row longer.
std::string Rows(int n, const std::string& row) {
  std::string s;
  for (int i = 0; i < n; ++i) s += row + "\r\n";
  return s;
}

}  // namespace

TEST(DeckReader, FailuresLeaveTheProjectAsItWas) {
  struct Case {
    const char* what;
    std::string deck;
  };
  const std::string B10(10, ' ');
  // The table cases go one past each limit: 102 crest rows for 101, 51 for 50, 101 surface rows
  // for 100. A hydrograph record holds five values, so 1000 full rows and one more value make
  // 5001. In the job header, the character at column 21, right after the date, should be the
  // spillway digit.
  const Case cases[] = {
      {"job header without a digit", Deck("", "VOSK      10/06/2022x header\r\nENDRUN\r\n")},
      {"ASSURFACE number not a digit", Deck("ASSURFACE x\r\nENDTABLE\r\n")},
      {"ASSURFACE without number", Deck("ASSURFACE\r\nENDTABLE\r\n")},
      {"ASRATING number 7", Deck("ASRATING  7\r\nENDTABLE\r\n")},
      {"ASRATING number 0", Deck("ASRATING  0\r\nENDTABLE\r\n")},
      {"headcut model 3", Deck("HCMODEL   3\r\n")},
      {"headcut model text", Deck("HCMODEL   abc\r\n")},
      {"102 crest rows", Deck("CRESTPRFL\r\n" + Rows(102, B10 + "1         2") + "ENDTABLE\r\n")},
      {"51 structure rows", Deck("STRUCTURE\r\n" + Rows(51, std::string(20, ' ') + "1") + "ENDTABLE\r\n")},
      {"51 tailwater rows", Deck("TAILWATER\r\n" + Rows(51, B10 + "1         2") + "ENDTABLE\r\n")},
      {"51 rating rows", Deck("ASRATING  1\r\n" + Rows(51, B10 + "1         2") + "ENDTABLE\r\n")},
      {"101 surface rows", Deck("ASSURFACE 1\r\n" + Rows(101, B10 + "1         2") + "ENDTABLE\r\n")},
      {"5001 hydrograph values",
       Deck("HYD                          0C\r\n" + Rows(1000, std::string(20, ' ') + "1         1         1         1         1") +
            std::string(20, ' ') + "1\r\nENDTABLE\r\n")},
      {"5001 variable points",
       Deck("HYD                          0V\r\n" + Rows(5001, B10 + "1         2") + "ENDTABLE\r\n")},
  };
  for (const auto& c : cases) {
    TempDir dir{"quelda-deck-"};
    const std::string path = dir.write("bad.QLC", c.deck);
    Project p;
    // Markers are set before the read, one for each kind of state it could change: both text
    // parts, the store and the spillway count. A reader that applied records as it went would have
    // overwritten some of them by the time it met the bad one.
    p.damJobText = "before";
    p.spillwayJobTexts[0] = "job before";
    p.inputs.SetText("frmProjectInformation.txtComments", "kept");
    p.inputs.SetText("frmDamSurface.txtUpSlope", "kept");
    p.auxSpillwayCount = 1;
    EXPECT_THROW(ReadInputFile(p, path), DeckReadError) << c.what;
    EXPECT_EQ(p.damJobText, "before") << c.what;
    EXPECT_EQ(p.spillwayJobTexts[0], "job before") << c.what;
    EXPECT_EQ(p.inputs.Text("frmProjectInformation.txtComments"), "kept") << c.what;
    // The minimal deck selects optNone before or after the bad record is met. A value of 0 shows
    // that even the valid records of a refused deck were not applied.
    EXPECT_EQ(p.inputs.Option("frmPSType.optNone"), 0) << c.what;
    EXPECT_EQ(p.auxSpillwayCount, 1) << c.what;
  }
  Project p;
  // A file that cannot be opened is reported by the same exception type as a bad record, so a
  // caller needs one handler for both.
  EXPECT_THROW(ReadInputFile(p, "/nonexistent/deck.QLC"), DeckReadError);
}

TEST(DeckReader, TablesAtTheirLimitsAreRead) {
  const std::string B10(10, ' ');
  TempDir dir{"quelda-deck-"};
  Project p;
  ReadInputFile(p, dir.write("ok.QLC", Deck("CRESTPRFL\r\n" + Rows(101, B10 + "1         2") + "ENDTABLE\r\n" +
                                            "ASSURFACE 1\r\n" + Rows(100, B10 + "5         6") + "ENDTABLE\r\n")));
  // The counterpart of the limit cases above: the last allowed crest point and surface point are
  // stored, in columns 101 and 100, so the checks refuse nothing that still fits.
  EXPECT_EQ(p.inputs.Cell("frmDamSurface.grdTable", 2, 101), "2");
  EXPECT_EQ(p.auxSpillwayRecords[0].profile(2, 100), "6");
}

TEST(DeckReader, SplittingIntoDamPartAndJobs) {
  Project p;
  // No ENDRUN: all dam part.
  SplitDeckText(p, "QUELDA\nOPTION\n");
  // Line ends are brought to CR LF while splitting, whatever the deck used, so the stored texts
  // have one form and can be compared and written directly.
  EXPECT_EQ(p.damJobText, "QUELDA\r\nOPTION\r\n");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.spillwayJobTexts[i], "");

  // A record word in any case, as the dam engine reads it.
  SplitDeckText(p, "A\nendrun\nVOSK      10/06/20221 first\nENDRUN\n");
  EXPECT_EQ(p.damJobText, "A\r\nendrun\r\n");
  // The digit at column 21, right behind the date, chooses the element: digit 1 goes to element 0.
  // The job keeps its own ENDRUN.
  EXPECT_EQ(p.spillwayJobTexts[0], "VOSK      10/06/20221 first\r\nENDRUN\r\n");

  // CR-only line ends; "  ENDRUN  " ends a part, "END RUN x" and "ENDR x" do
  // not: the dam engine knows a record by the first five characters of its
  // word.
  SplitDeckText(p, std::string("A\rEND RUN x\rENDR x\r  ENDRUN  \r") +
                       "VOSK      10/06/20223 third\rmore\rENDRUN\r" +  // digit 3 first
                       "short\rVOSK      10/06/20221 first\rENDRUN\r" +      // short line dropped
                       "VOSK      10/06/20223 again\rENDRUN\r" +           // appended to element 2
                       "after the fourth\r");
  // "END RUN x" has the word END and "ENDR x" a word of four letters, so neither reaches the five
  // characters ENDRU. "  ENDRUN  " does, in spite of its leading blanks, and is kept with them in
  // the text.
  EXPECT_EQ(p.damJobText, "A\r\nEND RUN x\r\nENDR x\r\n  ENDRUN  \r\n");
  EXPECT_EQ(p.spillwayJobTexts[0], "VOSK      10/06/20221 first\r\nENDRUN\r\n");
  EXPECT_EQ(p.spillwayJobTexts[1], "");
  // Two blocks carry digit 3, and the second is added behind the first and does not replace it.
  // Their place in the deck does not matter: digit 3 came before digit 1. The text after the last
  // ENDRUN appears in no element.
  EXPECT_EQ(p.spillwayJobTexts[2],
            "VOSK      10/06/20223 third\r\nmore\r\nENDRUN\r\nVOSK      10/06/20223 again\r\nENDRUN\r\n");
  SplitDeckText(p, "A\nendrun x\nVOSK      10/06/20221 first\nENDRUN\n");
  EXPECT_EQ(p.damJobText, "A\r\nendrun x\r\n");

  // Digits 0 and 4-9 leave the number unknown: the block is dropped.
  SplitDeckText(p, "ENDRUN\nVOSK      10/06/20220 x\nVOSK      10/06/20227 y\nENDRUN\n");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.spillwayJobTexts[i], "");
}

TEST(DeckReader, RecordAndFieldRules) {
  const std::string B10(10, ' ');
  TempDir dir{"quelda-deck-"};
  Project p;
  // Values put in beforehand tell apart three outcomes of a read: a box that is overwritten, one
  // cleared by a blank field, and one left alone because its record ends before the field.
  p.inputs.SetText("frmDamSurface.txtRiprapP", "keep P");
  p.inputs.SetText("frmDamSurface.txtRiprapAoR", "keep A");
  p.inputs.SetCell("frmDamSurface.grdTable", 1, 1, "kept");
  std::string d = "QUELDA    10/06/2022Padded ID" + std::string(41, ' ') + "\r\n" +
                  "OPTION    SIMPLE    RIPRAP              DRAWDOWN  12        PERCENT\r\n" +
                  "*\r\n" + "*         kept  blanks  \r\n" +
                  "  HYD                        0C\r\n" + std::string(20, ' ') + "1" + std::string(19, ' ') + "3\r\nENDTABLE\r\n" +
                  "damcrest  7\r\n" +
                  "DWNSTREAM 2                   d50       t\r\n" +
                  "STROUTE   1         2         disch\r\n" +
                  "CRESTPRFL\r\n" + B10 + "5         99\r\n" + B10 + "10        100\r\nENDTABLE\r\n" +
                  "ASSURFACE 7Seven\r\n" + B10 + "0         1\r\nENDTABLE\r\n" +
                  "ASRATING  3Three    2\r\nENDTABLE\r\n" + "ENDRUN\r\n";
  ReadInputFile(p, dir.write("rules.QLC", d));
  const auto& in = p.inputs;
  // The identifier field is 50 columns wide: 9 characters and 41 blanks. Its trailing blanks are
  // kept, not trimmed.
  EXPECT_EQ(in.Text("frmProjectInformation.txtWatershedID"), "Padded ID" + std::string(41, ' '));
  // The bare asterisk record has no text columns and adds no line, while the blanks inside and
  // after "kept  blanks" are preserved.
  EXPECT_EQ(in.Text("frmProjectInformation.txtComments"), "kept  blanks  \r\n");
  EXPECT_EQ(in.Check("frmHydrographData.chk10daydrawdown"), 1);
  // DRAWDOWN stands in the columns of the breach word, so it also means that no breach analysis is
  // made.
  EXPECT_EQ(in.Option("frmProjectInformation.optNoBreachAnalysis"), -1);
  EXPECT_EQ(in.Text("frmHydrographData.txtDrawdownElevation"), "12");
  EXPECT_EQ(in.Option("frmHydrographData.optPercent"), -1);
  EXPECT_EQ(in.Text("frmHydrographData.txtDrawdownTime"), "240");  // record ends at column 67
  // Each field at its own time step: the blank second field is a blank cell.
  EXPECT_EQ(in.Cell("frmHydrographData.grdTable", 1, 1), "1");
  EXPECT_EQ(in.Cell("frmHydrographData.grdTable", 2, 1), "");
  EXPECT_EQ(in.Cell("frmHydrographData.grdTable", 3, 1), "3");
  EXPECT_EQ(in.Text("frmDamSurface.txtCrestWidth"), "7");  // lower-case "damcrest"
  // The record reaches T at column 41 and ends there. The U field lies inside it and is blank, so
  // U is cleared; P and AoR lie beyond its end, so their boxes keep what they held.
  EXPECT_EQ(in.Text("frmDamSurface.txtRiprapU"), "");
  EXPECT_EQ(in.Text("frmDamSurface.txtRiprapD50"), "d50");
  EXPECT_EQ(in.Text("frmDamSurface.txtRiprapT"), "t");
  EXPECT_EQ(in.Text("frmDamSurface.txtRiprapP"), "keep P");
  EXPECT_EQ(in.Text("frmDamSurface.txtRiprapAoR"), "keep A");
  EXPECT_EQ(in.Option("frmStructureTable.optCFS"), -1);  // lower case "disch", upper-cased as the engine does
  EXPECT_EQ(in.Cell("frmDamSurface.grdTable", 1, 1), "5");
  EXPECT_EQ(in.Cell("frmDamSurface.grdTable", 1, 2), "10");
  // The 7 in the ASSURFACE record is not used as an index: this first surface table goes to
  // element 0.
  EXPECT_EQ(in.Text("frmAuxSpillways.txtsway(0)"), "Seven");
  EXPECT_EQ(in.Option("frmAuxSpillways.optProfile(0)"), -1);
  EXPECT_EQ(p.auxSpillwayRecords[0].profile(2, 1), "1");
  EXPECT_EQ(in.Option("frmAuxSpillways.optRating(2)"), -1);
  // After the number 3 and nine label columns, the 2 at column 21 selects Stability. Here the
  // number does choose the element, 3 - 1 = 2.
  EXPECT_EQ(in.Option("frmAuxSpillways.optStability(2)"), -1);
  EXPECT_EQ(in.Option("frmAuxSpillways.optNone(1)"), -1);
  // The highest element filled is 2, so the count becomes 3. Element 1 has no record of its own
  // and is set to analysis None.
  EXPECT_EQ(p.auxSpillwayCount, 3);
  EXPECT_EQ(in.ComboIndex("frmAuxSpillways.cmbAuxSpillways"), 3);
}


// A crest row too short to hold its point would leave its grid column as
// it was and move the points after it; the save would end the table there:
// the deck is refused.
TEST(DeckReader, ACrestRowWithoutItsPointIsRefused) {
  const std::string B10(10, ' ');
  TempDir dir{"quelda-deck-"};
  Project p;
  p.inputs.SetCell("frmDamSurface.grdTable", 1, 1, "kept");
  const std::string d = "CRESTPRFL\r\n" + B10 + "short\r\n" + B10 + "10        100\r\nENDTABLE\r\nENDRUN\r\n";
  // A try block and not EXPECT_THROW, because the message is checked too: it must name the row,
  // the table and the text found, so that a user can find the row in the deck.
  try {
    ReadInputFile(p, dir.write("short.QLC", d));
    ADD_FAILURE() << "read";
  } catch (const DeckReadError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Row 1 of the CRESTPRFL table has no elevation (\"short\"): a save would end the table there");
  }
  EXPECT_EQ(p.inputs.Cell("frmDamSurface.grdTable", 1, 1), "kept");
}
TEST(DeckReader, OptionRecordBreachWords) {
  struct Case {
    const char* words;
    const char* selected;  // breach option, "" = none
    int drawdown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"NOBA", "optNoBreachAnalysis", 0},
           {"NOBREACH", "optNoBreachAnalysis", 0},
           {"BREACH", "optOvertoppingBreachAnalysis", 0},
           {"INTERNAL", "optInternalErosionBreachAnalysis", 0},
           // A blank word reads as no word: the default analysis, which the
           // writer writes back.
           {"          ", "optOvertoppingBreachAnalysis", 0},
       }) {
    TempDir dir{"quelda-deck-"};
    Project p;
    // Drawdown is switched on first. Each of the words must switch it off again, since a read that
    // only ever set the box would leave an old drawdown in force.
    p.inputs.SetCheck("frmHydrographData.chk10daydrawdown", 1);
    ReadInputFile(p, dir.write("o.QLC", "OPTION    COEFF     BARESOIL  NOPS      " + std::string(c.words) + "\r\n"));
    // SelectedOf is given one option and returns whichever of its group is selected, so the check
    // also catches a wrong neighbour being chosen.
    std::string sel = p.inputs.SelectedOf("frmProjectInformation.optNoBreachAnalysis");
    EXPECT_EQ(sel, c.selected[0] ? "frmProjectInformation." + std::string(c.selected) : "") << c.words;
    EXPECT_EQ(p.inputs.Check("frmHydrographData.chk10daydrawdown"), c.drawdown) << c.words;
    EXPECT_EQ(p.inputs.Option("frmProjectInformation.optUser"), -1);
    EXPECT_EQ(p.inputs.Option("frmProjectInformation.optBare"), -1);
    EXPECT_EQ(p.inputs.Option("frmPSType.optNone"), -1);
  }
  // Any other word is read as the engines read column 41, and noted: the
  // save writes the analysis's own word.
  TempDir dir{"quelda-deck-"};
  Project p;
  const DeckNotes notes =
      ReadInputFile(p, dir.write("o.QLC", "OPTION    COEFF     BARESOIL  NOPS      OTHER\r\n"));
  EXPECT_EQ(p.inputs.Option("frmProjectInformation.optOvertoppingBreachAnalysis"), -1);
  // Compared as a whole list: exactly one note, with the word as found, the analysis taken and the
  // word a save will write.
  EXPECT_EQ(notes, DeckNotes{"OPTION: the analysis \"OTHER\" (columns 41-50) is read as the engines read column 41, "
                             "overtopping breach analysis; a save writes \"BREACH\"."});
}

TEST(DeckReader, LfAndCrLineEndsReadAlike) {
  std::string crlf = readFile(kData / "full.QLC");
  std::string lf, cr;
  for (size_t i = 0; i < crlf.size(); ++i) {
    // The golden deck ends its lines with CR LF. Leaving out each CR gives the LF text, and
    // turning the remaining LF into CR gives the other; all else stays equal.
    if (crlf[i] == '\r') continue;
    lf += crlf[i];
    cr += crlf[i] == '\n' ? '\r' : crlf[i];
  }
  for (const std::string* text : {&lf, &cr}) {
    TempDir dir{"quelda-deck-"};
    Project p;
    ReadInputFile(p, dir.write("x.QLC", *text));
    // A save writes CR LF whatever was read, so both variants must give back the original bytes.
    EXPECT_EQ(Save(p, dir.file("y.QLC")), crlf);
  }
}

// ------------------------------------------------------------ spillway jobs

namespace {

// A project with spillway 1 analysed for Integrity on a surface profile.
void FillWithJob(Project& p, const char* analysis) {
  // Starts from the minimal fill, so the dam part stays short and the job is the part of interest.
  // The analysis argument is the option's name without its index, such as "optVosk"; "(0)" is
  // added for spillway 1.
  FillMinimal(p);
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 1);
  p.inputs.SetText("frmAuxSpillways.txtsway(0)", "Main");
  p.inputs.SelectOption(std::string("frmAuxSpillways.") + analysis + "(0)");
  auto& r = p.auxSpillwayRecords[0];
  r.sideSlope = "3";
  r.bottomWidth = "20";
  r.topsoilDepth = "1";
  r.exitChannelEnd = "200";
  const char* pts[][2] = {{"0", "100"}, {"50", "100"}, {"200", "90"}};
  for (int k = 0; k < 3; ++k) {
    r.profile(1, k + 1) = pts[k][0];
    r.profile(2, k + 1) = pts[k][1];
    // Each condition holds its own row number, 2 to 5, so a field written in the wrong column
    // shows up at once in the expected surface rows.
    for (int row = 2; row <= 5; ++row) r.conditions(row, k + 1) = std::to_string(row);
  }
  p.materialRecords(0, 1).description = "Silt";
  p.materialRecords(0, 1).points(1, 1) = "0";
  p.materialRecords(0, 1).points(2, 1) = "90";
}

// Drops the MODIFIED records, whose time stamps can differ between two saves of the same project.
// All other lines are kept in order, so the comparison stays strict for them.
std::vector<std::string> WithoutModified(const std::string& text) {
  std::vector<std::string> out;
  for (auto& l : SplitLines(text))
    if (l.rfind("MODIFIED", 0) != 0) out.push_back(l);
  return out;
}

}  // namespace

TEST(DeckJobs, AnalysedSpillwayJobIsAppendedAndWrittenAlone) {
  TempDir dir{"quelda-deck-"};
  Project p;
  FillWithJob(p, "optVosk");
  const std::string deck = dir.file("p.QLC");
  std::string text = Save(p, deck);
  auto lines = SplitLines(text);
  size_t endrun = 0;
  while (endrun < lines.size() && lines[endrun] != "ENDRUN") ++endrun;
  ASSERT_LT(endrun, lines.size());
  // All that follows the dam part's ENDRUN is the job. The same bytes must stand alone in p.AS1,
  // so the copy in the deck and the file beside it cannot drift apart.
  std::string job;
  for (size_t k = endrun + 1; k < lines.size(); ++k) job += lines[k] + "\r\n";
  EXPECT_FALSE(job.empty());
  EXPECT_EQ(readFile(dir.path / "p.AS1"), job);
  EXPECT_EQ(lines.back(), "ENDRUN");
  EXPECT_FALSE(fs::exists(dir.path / "p.AS2"));
  // The surface rows of an Integrity spillway carry the root depth.
  EXPECT_EQ(LineStarting(lines, std::string(10, ' ') + PadField("0") + PadField("100")),
            std::string(10, ' ') + PadField("0") + PadField("100") + PadField("2") + PadField("3") +
                PadField("4") + PadField("5"));

  // Read back and saved again: the same deck apart from the time stamps.
  Project q;
  ReadInputFile(q, deck);
  EXPECT_EQ(q.inputs.Option("frmAuxSpillways.optVosk(0)"), -1);
  auto again = WithoutModified(Save(q, deck));  // the job names the deck's report
  auto first = WithoutModified(text);
  // The sizes are asserted first because the loop below indexes both lists by the length of the
  // first one.
  ASSERT_EQ(again.size(), first.size());
  for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(again[k], first[k]) << k;
}

TEST(DeckJobs, StabilitySurfaceRowsHaveNoRootDepth) {
  Project p;
  FillWithJob(p, "optStability");
  auto lines = DamLines(p);
  // The fill gave root depth 5 here as well, but the last field must be ten blanks: for Stability
  // the value stays in the store and is not written.
  EXPECT_EQ(LineStarting(lines, std::string(10, ' ') + PadField("0") + PadField("100")),
            std::string(10, ' ') + PadField("0") + PadField("100") + PadField("2") + PadField("3") +
                PadField("4") + std::string(10, ' '));
}

TEST(DeckJobs, UnsavedCheckLeavesTheDamReportAlone) {
  TempDir dir{"quelda-deck-"};
  Project p;
  FillWithJob(p, "optVosk");
  p.currentInputFile = dir.file("p.QLC");
  Save(p, p.currentInputFile);
  // Written after the save, because saving marks the report itself. From here on, any change to
  // p.OUT can come only from the comparison under test.
  const std::string report = dir.write("p.OUT", "dam report\r\n");
  // The check has to compare the project with the deck on disk, but without the side effect that
  // building the records for a real save has on the report.
  EXPECT_TRUE(MatchesSavedDeck(p));
  EXPECT_EQ(readFile(report), "dam report\r\n");
  p.auxSpillwayRecords[0].bottomWidth = "25";
  EXPECT_FALSE(MatchesSavedDeck(p));
  EXPECT_EQ(readFile(report), "dam report\r\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.AS1", "p.OUT", "p.QLC"}));
}

TEST(DeckReader, VariableHydrographAndShortModelRecord) {
  const std::string B10(10, ' ');
  TempDir dir{"quelda-deck-"};
  Project p;
  // Model 1 is chosen beforehand so that the switch to model 2 is visible; otherwise a reader that
  // ignored the short record could pass.
  p.inputs.SelectOption("Properties.optHcModel(1)");
  p.inputs.SetText("frmHydrographData.txtConst", "kept");
  std::string d = "HCMODEL\r\n"  // no model number: model 2
                  "HYD       V         0.25                0V        5         0.1       0.2\r\n" +
                  B10 + "0         10\r\n" + B10 + "          skipped\r\n" + B10 + "1         20\r\n" +
                  B10 + "1.5\r\n" + "short\r\n" + B10 + "2         30\r\nENDRUN\r\n";
  ReadInputFile(p, dir.write("v.QLC", d));
  const auto& in = p.inputs;
  EXPECT_EQ(in.Option("Properties.optHcModel(2)"), -1);
  EXPECT_EQ(in.Option("frmHydrographData.optVariable"), -1);
  EXPECT_EQ(in.Text("frmHydrographData.txtDesired"), "0.25");
  EXPECT_EQ(in.Text("frmHydrographData.txtConst"), "kept");
  EXPECT_EQ(in.Check("frmHydrographData.chkAdjustTimeIncrement"), 0);
  // The record does hold 5, 0.1 and 0.2 in later fields, but the adjustment box is unchecked, so
  // they are passed over and the 10 of a new Project stays.
  EXPECT_EQ(in.Text("frmHydrographData.adjustText(0)"), "10");  // not read when unchecked
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 1, 1), "10");
  // A row without a time is a point at time 0 to the dam engine: it keeps
  // its place, and a save writes the 0.
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 2, 0), "0");
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 2, 1), "skipped");
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 3, 0), "1");
  // A row with a time and no discharge keeps its place (0 to the engines).
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 4, 0), "1.5");
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 4, 1), "");
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 5, 0), "");
}

TEST(DeckWriter, SaveDeckClearsTheChangeFlagOnlyOnSuccess) {
  TempDir dir{"quelda-deck-"};
  Project p;
  FillMinimal(p);
  p.dataChanged = -1;
  std::string message;
  EXPECT_FALSE(SaveDeck(p, (dir.path / "missing" / "x.QLC").string(), &message));
  // A failed save must leave the project marked as changed. If the flag were cleared first, the
  // unsaved work would look saved.
  EXPECT_EQ(p.dataChanged, -1);
  EXPECT_TRUE(SaveDeck(p, dir.file("x.QLC"), &message)) << message;
  EXPECT_EQ(p.dataChanged, 0);
  EXPECT_EQ(readFile(dir.path / "x.QLC"), readFile(kData / "minimal.QLC"));
}

TEST(DeckReader, AJobThatCannotBeParsedFailsTheReadAndChangesNothing) {
  TempDir dir{"quelda-deck-"};
  std::string job = "VOSK      10/06/20221         Main\r\n";
  // Each ASCOORD table adds one material, and 101 of them go one past the limit. The header before
  // them is valid, so the failure comes from the job's contents and not from finding the job.
  for (int m = 0; m < 101; ++m) job += "ASCOORD   1\r\nENDTABLE\r\n";  // more than 100 materials
  job += "ENDRUN\r\n";
  Project p;
  p.materialCount[0] = 4;
  p.inputs.SetText("frmDamSurface.txtUpSlope", "kept");
  // The dam part in front of the job is the valid minimal deck. The read must still hold it back
  // until the job has been parsed, which the checks below confirm: the store, the texts and the
  // material count are as before.
  EXPECT_THROW(ReadInputFile(p, dir.write("j.QLC", MinimalText() + job)), DeckReadError);
  EXPECT_EQ(p.materialCount[0], 4);
  EXPECT_EQ(p.damJobText, "");
  EXPECT_EQ(p.spillwayJobTexts[0], "");
  EXPECT_EQ(p.inputs.Text("frmDamSurface.txtUpSlope"), "kept");
  EXPECT_EQ(p.inputs.Option("frmProjectInformation.optNoBreachAnalysis"), 0);
}
