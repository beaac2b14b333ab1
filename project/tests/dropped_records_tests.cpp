// The records a save leaves out of the deck, named for the save's question.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/dropped_records.h"
#include "project/hydrograph.h"
#include "project/project.h"

namespace quelda {
namespace {

const std::string kCrest = "frmDamSurface.grdTable";
const std::string kStructure = "frmStructureTable.grdTable";
const std::string kRating = "frmAuxRatingTable.grdTable(1)";
const std::string kTailwater = "frmPSRatingTable.grdTable";

struct Cell {
  int row, col;
  const char* text;
};

struct DropCase {
  const char* name;
  std::string grid;
  std::vector<Cell> cells;
  std::vector<std::string> sentences;
  int kept;  // lines the deck's table then holds; -1: the save writes no such table
};

// The lines of the table the deck writer puts after the record starting
// with `head`, up to its ENDTABLE.
int TableLines(const std::string& deck, const std::string& head) {
  std::istringstream in(deck);
  std::string line;
  int n = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n < 0 && line.rfind(head, 0) == 0) {
      n = 0;
    } else if (n >= 0) {
      if (line == "ENDTABLE") return n;
      ++n;
    }
  }
  return -1;
}

std::string TableHead(const std::string& grid) {
  if (grid == kCrest) return "CRESTPRFL";
  if (grid == kStructure) return "STRUCTURE ";
  if (grid == kTailwater) return "TAILWATER";
  return "ASRATING  " + std::to_string(grid.back() == ')' ? grid[grid.size() - 2] - '0' + 1 : 0);
}

// Spillway 2 of two is given by its rating table.
Project WithCells(const std::string& grid, const std::vector<Cell>& cells) {
  Project p;
  p.auxSpillwayCount = 2;
  p.inputs.SelectOption("frmAuxSpillways.optRating(1)");
  for (const Cell& c : cells) p.inputs.SetCell(grid, c.row, c.col, c.text);
  return p;
}

// The table saved ends with row 1, whose discharge 0 the dam engine takes
// for a table that gives none.
const char* const kLastRowZero =
    "Structure Table, row 1: the last row's discharge is not above 0; the dam engine then takes no principal "
    "spillway discharges from the table.";

TEST(DroppedRecords, NamesEachRecordTheSaveLeavesOut) {
  const std::vector<DropCase> cases = {
      {"crest complete", kCrest, {{1, 1, "0"}, {2, 1, "100"}, {1, 2, "10"}, {2, 2, "101"}}, {}, 2},
      {"crest station without elevation last",
       kCrest,
       {{1, 1, "0"}, {2, 1, "100"}, {1, 2, "10"}},
       {"Crest Profile, point 2: a station with no elevation; the save leaves this point out."}, 1},
      {"crest elevation without station before filled",
       kCrest,
       {{1, 1, "0"}, {2, 1, "100"}, {2, 2, "101"}, {1, 3, "20"}, {2, 3, "102"}, {1, 4, "30"}, {2, 4, "103"}},
       {"Crest Profile, point 2: an elevation with no station; the save ends the table here and leaves out "
        "points 2 to 4."}, 1},
      {"crest empty point inserted",
       kCrest,
       {{1, 1, "0"}, {2, 1, "100"}, {1, 3, "20"}, {2, 3, "102"}},
       {"Crest Profile, point 2: an empty point before filled ones; the save ends the table here and leaves out "
        "point 3."}, 1},
      {"structure row without elevation last",
       kStructure,
       {{1, 1, "900"}, {1, 2, "0"}, {2, 2, "5"}},
       {"Structure Table, row 2: values with no elevation; the save leaves this row out.", kLastRowZero}, 1},
      {"structure empty row inserted",
       kStructure,
       {{1, 1, "900"}, {1, 2, "0"}, {3, 1, "902"}, {4, 1, "903"}},
       {"Structure Table, row 2: an empty row before filled ones; the save ends the table here and leaves out "
        "rows 3 to 4.",
        kLastRowZero},
       1},
      {"structure row without discharge is kept", kStructure, {{1, 1, "900"}, {2, 1, "901"}, {2, 3, "4"}}, {}, 2},
      {"rating halves",
       kRating,
       {{1, 1, "900"}, {1, 2, "0"}, {2, 1, "901"}, {3, 2, "7"}, {4, 1, "903"}, {4, 2, "9"}},
       {"Auxiliary Spillway 2 Rating Table, row 2: an elevation with no discharge; the save leaves this row out.",
        "Auxiliary Spillway 2 Rating Table, row 3: a discharge with no elevation; the save leaves this row out."}, 2},
      // The save closes rating rows up: the next open shows them moved.
      {"rating empty row inserted",
       kRating,
       {{1, 1, "900"}, {1, 2, "0"}, {3, 1, "902"}, {3, 2, "4"}},
       {"Auxiliary Spillway 2 Rating Table, row 2: an empty row before filled ones; the save closes the rows up."},
       2},
      // Spillway 1 is given by its profile: its rating grid is not saved.
      {"rating of a profile spillway", "frmAuxRatingTable.grdTable(0)", {{1, 1, "900"}}, {}, -1},
      // Every tailwater row is written as the grid shows it, which the dam
      // engine reads otherwise than it is shown.
      {"tailwater halves and an empty row",
       kTailwater,
       {{1, 1, "900"}, {3, 2, "4"}, {4, 1, "902"}, {4, 2, "5"}},
       {"Tailwater Rating Table, row 1: an elevation with no outflow; the dam engine reads the outflow as 0.",
        "Tailwater Rating Table, row 2: an empty row before filled ones; the dam engine reads it as the point "
        "(0, 0).",
        "Tailwater Rating Table, row 3: an outflow with no elevation; the dam engine reads this row as the point "
        "(0, 0)."},
       4},
      {"tailwater complete", kTailwater, {{1, 1, "900"}, {1, 2, "0"}, {2, 1, "901"}, {2, 2, "4"}}, {}, 2},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Project p = WithCells(c.grid, c.cells);
    std::vector<std::string> got;
    for (const DroppedRecord& d : RecordsTheSaveDrops(p)) got.push_back(d.Sentence());
    EXPECT_EQ(got, c.sentences);
    // What the deck writer then keeps: the findings speak of its tables.
    Project written = p;
    std::string message;
    ASSERT_TRUE(WriteInputRecords(written, "", "", {true}, &message)) << message;
    EXPECT_EQ(TableLines(written.damJobText, TableHead(c.grid)), c.kept);
  }
}

// The hydrograph table of the mode chosen is written to its last value, a
// blank field being 0 to the engines: each such row is named.
TEST(DroppedRecords, HydrographRowsTheEnginesReadOtherwiseAreNamed) {
  const auto sentences = [](const Project& p) {
    std::vector<std::string> got;
    for (const DroppedRecord& d : RecordsTheSaveDrops(p)) got.push_back(d.Sentence());
    return got;
  };
  Project p;
  p.inputs.SelectOption("frmHydrographData.optVariable");
  EXPECT_EQ(sentences(p), std::vector<std::string>{}) << "the preset first time alone";
  const std::string v = "frmHydrographData.varTable";
  for (const Cell& c : std::vector<Cell>{{1, 1, "5"}, {3, 1, "7"}, {4, 0, "3"}, {5, 0, "4"}, {5, 1, "9"}})
    p.inputs.SetCell(v, c.row, c.col, c.text);
  EXPECT_EQ(sentences(p),
            (std::vector<std::string>{
                "Hydrograph Data Table, row 2: an empty row before filled ones; the save writes it as the point (0, 0).",
                "Hydrograph Data Table, row 3: a discharge with no time; the save writes this row at time 0.",
                "Hydrograph Data Table, row 4: a time with no discharge; the engines read the discharge as 0."}));
  // Rows alike in a run are one record: thousands of times without their
  // discharges are one line of the question.
  {
    Project runs = p;
    for (int r = 6; r <= 5000; ++r) runs.inputs.SetCell(v, r, 0, std::to_string(r));
    runs.inputs.SetCell(v, 5000, 1, "1");
    EXPECT_EQ(sentences(runs).back(),
              "Hydrograph Data Table, rows 6 to 4999: a time with no discharge; the engines read the discharge as 0.");
    EXPECT_EQ(sentences(runs).size(), 4u);
  }
  // A blank time is written as the 0 the engines read: a first row blank
  // in columns 11-20 would make them read every row from column 21.
  p.inputs.SetCell(v, 1, 0, "");
  const std::string block = BuildHydrographBlock(p);
  std::istringstream lines(block);
  std::string head, row1, row2, row3;
  std::getline(lines, head);
  std::getline(lines, row1);
  std::getline(lines, row2);
  std::getline(lines, row3);
  EXPECT_EQ(row1, "          0         5         \r");
  EXPECT_EQ(row2, "          0                   \r");
  EXPECT_EQ(row3, "          0         7         \r");
  p.inputs.SelectOption("frmHydrographData.optConst");
  p.inputs.SetCell("frmHydrographData.grdTable", 1, 1, "5");
  p.inputs.SetCell("frmHydrographData.grdTable", 4, 1, "6");
  EXPECT_EQ(sentences(p), std::vector<std::string>{
                              "Hydrograph Data Table, rows 2 to 3: no discharge; the engines read a discharge of 0."});
}

// The principal spillway as the save writes it: by the Structure Table's
// discharges once the column holds one (the type and conduit screens'
// records go, named with the rows the dam engine reads as 0), else by the
// type screen, where no type chosen writes "SC" and no hood.
TEST(DroppedRecords, PrincipalSpillwayRecordsTheSaveLeavesOutAreNamed) {
  struct Case {
    const char* name;
    std::function<void(InputStore&)> edit;
    std::vector<std::string> sentences;
    bool psRecords;  // the deck holds PSpINLET
  };
  const std::string t = "frmStructureTable.grdTable", c = "frmPSConduit.";
  const std::string records =
      "Principal Spillway, records PSpINLET, PSpDATA, PSpCOEFFS: the Structure Table's discharge column holds "
      "values; the save leaves these records out, with the values of the type and conduit screens: the table's "
      "discharges stand for the principal spillway.";
  const auto discharges = [t](InputStore& in, std::vector<const char*> q) {
    for (size_t r = 0; r < q.size(); ++r) in.SetCell(t, static_cast<int>(r) + 1, 2, q[r]);
  };
  const std::vector<Case> cases = {
      {"records only", [](InputStore&) {}, {}, true},
      {"one discharge",
       [&](InputStore& in) { discharges(in, {"0"}); },
       {records, "Structure Table, rows 2 to 4: an elevation with no discharge; the dam engine reads a discharge of 0.",
        "Structure Table, row 4: the last row's discharge is not above 0; the dam engine then takes no principal "
        "spillway discharges from the table."},
       false},
      {"every discharge", [&](InputStore& in) { discharges(in, {"0", "5", "", "9"}); },
       {records, "Structure Table, row 3: an elevation with no discharge; the dam engine reads a discharge of 0."},
       false},
      {"hood",
       [&](InputStore& in) {
         in.SelectOption("frmPSType.optHood");
         discharges(in, {"0", "5", "7", "9"});
       },
       {"Principal Spillway, records PSpINLET, PSpDATA, PSpHOOD, PSpCOEFFS: the Structure Table's discharge column "
        "holds values; the save leaves these records out, with the values of the type and conduit screens: the "
        "table's discharges stand for the principal spillway."},
       false},
      // A deck that gives both keeps both; "No Principal Spillway" has no
      // records; a new input's coefficients alone are no spillway entered.
      {"beside the table",
       [&](InputStore& in) {
         discharges(in, {"0", "5", "7", "9"});
         in.SetCheck("frmPSType.chkBesideTable", 1);
       },
       {}, true},
      {"none", [&](InputStore& in) {
         in.SelectOption("frmPSType.optNone");
         discharges(in, {"0", "5", "7", "9"});
       }, {}, false},
      {"coefficients only",
       [&](InputStore& in) {
         for (const char* f : {"txtHighStageCrest", "txtWeirLength", "txtNumOfConduit", "txtLengthOfConduit",
                               "txtDiameterOfConduit", "txtManning", "txtInvertElevAtRiser", "txtInvertElevAtOutlet"})
           in.SetText(c + f, "");
         discharges(in, {"0", "5", "7", "9"});
       },
       {}, false},
      {"no type, hood values",
       [&](InputStore& in) {
         in.ClearOption("frmPSType.optSingleCir");
         for (const auto& [f, v] : std::vector<std::pair<const char*, const char*>>{
                  {"txtHorizInToBen", "50"}, {"txtHorizBenToOut", "130"}, {"txtElevationAtBend", "1021"},
                  {"txtElevationAtOutlet", "1019"}, {"txtHoodWeirInletCoefficient", "3.1"}})
           in.SetText(c + f, v);
       },
       {"Principal Spillway Type, no type chosen: the conduit screen shows a hood inlet; the save writes the type "
        "\"SC\" and leaves out the hood's values (Horiz. Distance, Inlet to Bend 50; Horiz. Distance, Bend to Outlet "
        "130; Elevation at Bend 1021; Elevation at Outlet 1019; Weir Coefficient 3.1)."},
       true},
      {"no type, straight hood pipe",
       [&](InputStore& in) {
         in.ClearOption("frmPSType.optSingleCir");
         in.SelectOption(c + "optStraightPipe");
         in.SetText(c + "txtHorizInToBen", "180");
         in.SetText(c + "txtElevationAtBend", "1021");
       },
       {"Principal Spillway Type, no type chosen: the conduit screen shows a hood inlet; the save writes the type "
        "\"SC\" and leaves out the hood's values (Horiz. Distance, Inlet to Outlet 180)."},
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Project p;
    InputStore& in = p.inputs;
    for (int r = 1; r <= 4; ++r) in.SetCell(t, r, 1, std::to_string(1020 + 5 * r));
    in.SelectOption("frmPSType.optSingleCir");
    for (const auto& [f, v] : std::vector<std::pair<const char*, const char*>>{
             {"txtHighStageCrest", "1040"}, {"txtWeirLength", "12"}, {"txtNumOfConduit", "1"},
             {"txtLengthOfConduit", "180"}, {"txtDiameterOfConduit", "30"}, {"txtManning", "0.013"},
             {"txtInvertElevAtRiser", "1022"}, {"txtInvertElevAtOutlet", "1019"},
             {"txtEntranceLossCoefficient", "0.5"}, {"txtHighStageWeirCoefficient", "3.1"}})
      in.SetText(c + f, v);
    k.edit(in);
    std::vector<std::string> got;
    for (const DroppedRecord& d : RecordsTheSaveDrops(p)) got.push_back(d.Sentence());
    EXPECT_EQ(got, k.sentences);
    std::string message;
    ASSERT_TRUE(WriteInputRecords(p, "", "", {true}, &message)) << message;
    EXPECT_EQ(p.damJobText.find("PSpINLET") != std::string::npos, k.psRecords);
  }
}

// A long list keeps the question to the screen: the first lines, then the
// count of the rest.
TEST(DroppedRecords, ALongQuestionIsCutWithTheCountOfTheRest) {
  std::vector<DroppedRecord> dropped;
  for (int n = 1; n <= 40; ++n) dropped.push_back({"Crest Profile", "point " + std::to_string(n), "a station with no elevation", "the save leaves this point out"});
  std::string expected;
  for (size_t n = 1; n < kQuestionListsAtMost; ++n)
    expected += "Crest Profile, point " + std::to_string(n) + ": a station with no elevation; the save leaves this point out.\n";
  expected += "and " + std::to_string(40 - kQuestionListsAtMost + 1) + " more.\n\nSave anyway?";
  EXPECT_EQ(SaveDropsQuestion(dropped), expected);
  // A list that fits is whole.
  dropped.resize(kQuestionListsAtMost);
  const std::string whole = SaveDropsQuestion(dropped);
  EXPECT_EQ(whole.find(" more."), std::string::npos);
  EXPECT_NE(whole.find("point " + std::to_string(kQuestionListsAtMost) + ":"), std::string::npos);
}

TEST(DroppedRecords, QuestionListsEveryRecordThenAsks) {
  Project p = WithCells(kCrest, {{1, 1, "0"}});
  p.inputs.SetCell(kRating, 1, 2, "3");
  EXPECT_EQ(SaveDropsQuestion(RecordsTheSaveDrops(p)),
            "Crest Profile, point 1: a station with no elevation; the save leaves this point out.\n"
            "Auxiliary Spillway 2 Rating Table, row 1: a discharge with no elevation; the save leaves this row "
            "out.\n\nSave anyway?");
  EXPECT_EQ(SaveDropsQuestion({}), "");
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// The lines of every table of a text that starts with `head`.
std::vector<std::string> TableOf(const std::string& text, const std::string& head) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> rows;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside && line.rfind(head, 0) == 0) {
      inside = true;
    } else if (inside) {
      if (line.rfind("ENDTABLE", 0) == 0) return rows;
      rows.push_back(line);
    }
  }
  return rows;
}

// A spillway given by its profile and analysed for integrity: a profile
// point and a layer point typed without their elevations are named and
// saved neither in the deck nor in the job, where the spillway engine
// would read them at elevation 0; a reach without its retardance is named.
TEST(DroppedRecords, SpillwayPointsTypedInPartAreNamedAndNeverWritten) {
  Project p;
  p.auxSpillwayCount = 1;
  p.inputs.SetText("frmAuxSpillways.txtsway(0)", "A");
  p.inputs.SelectOption("frmAuxSpillways.optProfile(0)");
  p.inputs.SelectOption("frmAuxSpillways.optVosk(0)");
  auto& r = p.auxSpillwayRecords[0];
  const char* profile[][2] = {{"0", "1000"}, {"100", "999"}, {"700", ""}, {"800", "990"}, {"", "980"}};
  for (int k = 1; k <= 5; ++k) {
    r.profile(1, k) = profile[k - 1][0];
    r.profile(2, k) = profile[k - 1][1];
  }
  r.conditions(2, 1) = "5";
  r.conditions(2, 3) = "4";  // the reach of the point left out goes with it
  for (int k = 1; k <= 4; ++k) r.conditions(3, k) = "0.9";
  r.sideSlope = "3";
  r.bottomWidth = "60";
  p.materialCount[0] = 1;
  auto& m = p.materialRecords(0, p.materialOrder(0, 1));
  m.description = "CLAY";
  const char* layer[][2] = {{"0", "995"}, {"300", ""}, {"800", "985"}};
  for (int k = 1; k <= 3; ++k) {
    m.points(1, k) = layer[k - 1][0];
    m.points(2, k) = layer[k - 1][1];
  }
  std::vector<std::string> got;
  for (const DroppedRecord& d : RecordsTheSaveDrops(p)) got.push_back(d.Sentence());
  const std::vector<std::string> expected = {
      "Auxiliary Spillway 1 Surface Profile, point 3: a station with no elevation; the save leaves this point out.",
      "Auxiliary Spillway 1 Surface Profile, point 5: an elevation with no station; the save leaves this point out.",
      "Auxiliary Spillway 1 Surface Conditions, reach 2: no retardance curve index; the spillway engine takes a "
      "roughness of 0.04 for it.",
      "Auxiliary Spillway 1 Material 1 Layer, point 2: a station with no elevation; the save leaves this point out.",
  };
  EXPECT_EQ(got, expected);

  std::string message;
  // Built for comparison only: nothing on disk is touched.
  ASSERT_TRUE(WriteInputRecords(p, "", "WALK.QLC", {true}, &message)) << message;
  // Six ten-column fields from column 11: the root depth written blank.
  const auto row = [](std::string line) {
    line.resize(70, ' ');
    return line;
  };
  const std::vector<std::string> deckRows = {
      row("          0         1000      5         0.9"),
      row("          100       999                 0.9"),
      row("          800       990                 0.9"),
  };
  EXPECT_EQ(TableOf(p.damJobText, "ASSURFACE 1"), deckRows);
  const std::string& job = p.spillwayJobTexts[0];
  EXPECT_EQ(TableOf(job, "ASSPRFL"),
            std::vector<std::string>{"          0         1000      100       999       800       990"});
  const std::vector<std::string> reaches = TableOf(job, "ASSURFACE");
  ASSERT_EQ(reaches.size(), 2u);
  EXPECT_EQ(reaches[0].substr(0, 30), "          0         100       ");
  EXPECT_EQ(reaches[1].substr(0, 30), "          100       800       ");
  const std::vector<std::string> points = TableOf(job, "ASCOORD   1");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].substr(0, 50), "          0         995       800       985       ");
}

}  // namespace
}  // namespace quelda
