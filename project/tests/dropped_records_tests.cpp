// The records a save leaves out of the deck, named for the save's question.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "project/deck.h"
#include "project/dropped_records.h"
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
       {"Structure Table, row 2: values with no elevation; the save leaves this row out."}, 1},
      {"structure empty row inserted",
       kStructure,
       {{1, 1, "900"}, {1, 2, "0"}, {3, 1, "902"}, {4, 1, "903"}},
       {"Structure Table, row 2: an empty row before filled ones; the save ends the table here and leaves out "
        "rows 3 to 4."}, 1},
      {"structure row without discharge is kept", kStructure, {{1, 1, "900"}, {2, 1, "901"}, {2, 3, "4"}}, {}, 2},
      {"rating halves",
       kRating,
       {{1, 1, "900"}, {1, 2, "0"}, {2, 1, "901"}, {3, 2, "7"}, {4, 1, "903"}, {4, 2, "9"}},
       {"Auxiliary Spillway 2 Rating Table, row 2: an elevation with no discharge; the save leaves this row out.",
        "Auxiliary Spillway 2 Rating Table, row 3: a discharge with no elevation; the save leaves this row out."}, 2},
      // The save closes rating rows up: an empty row loses nothing.
      {"rating empty row inserted", kRating, {{1, 1, "900"}, {1, 2, "0"}, {3, 1, "902"}, {3, 2, "4"}}, {}, 2},
      // Spillway 1 is given by its profile: its rating grid is not saved.
      {"rating of a profile spillway", "frmAuxRatingTable.grdTable(0)", {{1, 1, "900"}}, {}, -1},
      // Every tailwater row is written as the grid shows it.
      {"tailwater half row", kTailwater, {{1, 1, "900"}, {3, 2, "4"}}, {}, 3},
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
