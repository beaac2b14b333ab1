// The records a save leaves out of the deck, named for the save's question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/deck.h"
#include "project/dropped_records.h"
#include "project/project.h"

namespace quelda {
namespace {

struct Cell {
  int row, col;
  const char* text;
};

struct DropCase {
  const char* name;
  std::string grid;
  std::vector<Cell> cells;
  std::vector<std::string> sentences;
};

const std::string kCrest = "frmDamSurface.grdTable";
const std::string kStructure = "frmStructureTable.grdTable";
const std::string kRating = "frmAuxRatingTable.grdTable(1)";
const std::string kTailwater = "frmPSRatingTable.grdTable";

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
      {"crest complete", kCrest, {{1, 1, "0"}, {2, 1, "100"}, {1, 2, "10"}, {2, 2, "101"}}, {}},
      {"crest station without elevation last",
       kCrest,
       {{1, 1, "0"}, {2, 1, "100"}, {1, 2, "10"}},
       {"Crest Profile, point 2: a station with no elevation; the save leaves this point out."}},
      {"crest elevation without station before filled",
       kCrest,
       {{1, 1, "0"}, {2, 1, "100"}, {2, 2, "101"}, {1, 3, "20"}, {2, 3, "102"}, {1, 4, "30"}, {2, 4, "103"}},
       {"Crest Profile, point 2: an elevation with no station; the save ends the table here and leaves out "
        "points 2 to 4."}},
      {"crest empty point inserted",
       kCrest,
       {{1, 1, "0"}, {2, 1, "100"}, {1, 3, "20"}, {2, 3, "102"}},
       {"Crest Profile, point 2: an empty point before filled ones; the save ends the table here and leaves out "
        "point 3."}},
      {"structure row without elevation last",
       kStructure,
       {{1, 1, "900"}, {1, 2, "0"}, {2, 2, "5"}},
       {"Structure Table, row 2: values with no elevation; the save leaves this row out."}},
      {"structure empty row inserted",
       kStructure,
       {{1, 1, "900"}, {1, 2, "0"}, {3, 1, "902"}, {4, 1, "903"}},
       {"Structure Table, row 2: an empty row before filled ones; the save ends the table here and leaves out "
        "rows 3 to 4."}},
      {"structure row without discharge is kept", kStructure, {{1, 1, "900"}, {2, 1, "901"}, {2, 3, "4"}}, {}},
      {"rating halves",
       kRating,
       {{1, 1, "900"}, {1, 2, "0"}, {2, 1, "901"}, {3, 2, "7"}, {4, 1, "903"}, {4, 2, "9"}},
       {"Auxiliary Spillway 2 Rating Table, row 2: an elevation with no discharge; the save leaves this row out.",
        "Auxiliary Spillway 2 Rating Table, row 3: a discharge with no elevation; the save leaves this row out."}},
      // The save closes rating rows up: an empty row loses nothing.
      {"rating empty row inserted", kRating, {{1, 1, "900"}, {1, 2, "0"}, {3, 1, "902"}, {3, 2, "4"}}, {}},
      // Spillway 1 is given by its profile: its rating grid is not saved.
      {"rating of a profile spillway", "frmAuxRatingTable.grdTable(0)", {{1, 1, "900"}}, {}},
      // Every tailwater row is written as the grid shows it.
      {"tailwater half row", kTailwater, {{1, 1, "900"}, {3, 2, "4"}}, {}},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Project p = WithCells(c.grid, c.cells);
    std::vector<std::string> got;
    for (const DroppedRecord& d : RecordsTheSaveDrops(p)) got.push_back(d.Sentence());
    EXPECT_EQ(got, c.sentences);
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
