// Enter in the three grids: the checks, the moves and the way out to Next
// Screen, with a small table of cells per case.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>

#include "screens/enter_rules.h"

using namespace quelda;

namespace {

using Cells = std::map<std::pair<int, int>, std::string>;

// One press of Enter: `cells` is the grid before it and `row`, `col` the current cell, both
// counted from 1. The remaining fields are the expected outcome; when nothing moves, `toRow` and
// `toCol` repeat the start.
struct Case {
  const char* what;
  Cells cells;
  int row, col;
  const char* message;  // null: none
  // The rule can only read cells, so it reports through this flag that the rejected entry is to be
  // emptied.
  bool emptyCell;
  int toRow, toCol;
  bool focusNext;
};

using Rule = EnterOutcome (*)(const CellReader&, int, int);

void Check(Rule rule, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Cells cells = c.cells;
    const EnterOutcome o = rule(
        [&cells](int r, int k) {
          // A cell missing from the map reads as an empty string, so a case lists only its filled
          // cells. A single blank is a different value and has its own cases.
          auto it = cells.find({r, k});
          return it == cells.end() ? std::string() : it->second;
        },
        c.row, c.col);
    if (c.message) {
      ASSERT_NE(o.message, nullptr);
      EXPECT_STREQ(o.message, c.message);
    } else {
      // The message is streamed only if the expectation fails, and then it is not null.
      EXPECT_EQ(o.message, nullptr) << o.message;
    }
    EXPECT_EQ(o.emptyCell, c.emptyCell);
    EXPECT_EQ(o.row, c.toRow);
    EXPECT_EQ(o.col, c.toCol);
    EXPECT_EQ(o.focusNext, c.focusNext);
  }
}

const char* const kData = kCellMustContainData;
const char* const kIncr = kValuesMustIncrease;

}  // namespace

// Row 1 holds stations, row 2 elevations, and each column up to 101 is a point. Enter goes down
// from station to elevation, then up to the next column's station. A station is compared with the
// one on its left: 100 after 120 is emptied, 120 after 120 passes. An empty elevation under an
// empty station sends the user back to the station, except in column 101, where focus leaves the
// grid.
TEST(EnterRules, DamSurfaceCrestProfile) {
  Check(DamSurfaceEnter,
        {
            {"empty station", {}, 1, 4, kData, false, 1, 4, false},
            {"station to its elevation", {{{1, 4}, "100"}}, 1, 4, nullptr, false, 2, 4, false},
            {"decreasing station emptied", {{{1, 3}, "120"}, {{1, 4}, "100"}}, 1, 4, kIncr, true, 1, 4, false},
            {"equal station accepted", {{{1, 3}, "120"}, {{1, 4}, "120"}}, 1, 4, nullptr, false, 2, 4, false},
            {"first station never compared", {{{1, 1}, "-5"}}, 1, 1, nullptr, false, 2, 1, false},
            {"one blank: nothing moves", {{{1, 3}, "120"}, {{1, 4}, " "}}, 1, 4, nullptr, false, 1, 4, false},
            {"filled elevation to the next station", {{{1, 4}, "1"}, {{2, 4}, "9"}}, 2, 4, nullptr, false, 1, 5, false},
            {"empty elevation of a point", {{{1, 4}, "1"}}, 2, 4, kData, false, 2, 4, false},
            {"empty elevation, empty station", {}, 2, 4, kData, false, 1, 4, false},
            {"last elevation of a complete point", {{{1, 101}, "1"}, {{2, 101}, "9"}}, 2, 101, nullptr, false, 1, 101, true},
            {"last elevation without station", {}, 2, 101, nullptr, false, 1, 101, true},
            {"last elevation missing", {{{1, 101}, "1"}}, 2, 101, kData, false, 2, 101, false},
        });
}

// Enter walks columns 1 to 4, then starts the next row. Only the elevation must be filled; a
// single blank in the discharge cuts the row short. Leaving from the last cell, 50,4, reports row
// 49, but an empty 50,4 is refused when 49,4 has a value.
TEST(EnterRules, StructureTable) {
  Check(StructureTableEnter,
        {
            {"empty elevation", {}, 3, 1, kData, false, 3, 1, false},
            {"elevation to discharge", {{{3, 1}, "100"}}, 3, 1, nullptr, false, 3, 2, false},
            {"empty discharge moves on", {}, 3, 2, nullptr, false, 3, 3, false},
            {"area to the next row", {}, 3, 4, nullptr, false, 4, 1, false},
            {"one blank goes to the next row", {{{3, 2}, " "}}, 3, 2, nullptr, false, 4, 1, false},
            {"last cell after typing", {{{50, 4}, "7"}}, 50, 4, nullptr, false, 49, 4, true},
            {"last cell empty under a value", {{{49, 4}, "7"}}, 50, 4, kData, false, 50, 4, false},
            {"last cell empty, none above", {}, 50, 4, nullptr, false, 49, 4, true},
            {"row 50 one blank keeps the cell", {{{50, 1}, "9"}, {{50, 2}, " "}}, 50, 2, nullptr, false, 50, 2, true},
            {"row 50 elevation moves right", {{{50, 1}, "9"}}, 50, 1, nullptr, false, 50, 2, false},
        });
}

// From row 2 on, an elevation is compared with the one above: 79 under 80 is emptied, 80 under 80
// passes. An empty outflow is refused, and if its elevation is empty too, the move is back to
// column 1.
TEST(EnterRules, TailwaterRating) {
  Check(TailwaterEnter,
        {
            {"empty elevation", {}, 1, 1, kData, false, 1, 1, false},
            {"row 1 never compared", {{{1, 1}, "-3"}}, 1, 1, nullptr, false, 1, 2, false},
            {"smaller elevation emptied", {{{1, 1}, "80"}, {{2, 1}, "79"}}, 2, 1, kIncr, true, 2, 1, false},
            {"equal elevation passes", {{{1, 1}, "80"}, {{2, 1}, "80"}}, 2, 1, nullptr, false, 2, 2, false},
            {"empty cell above counts as 0", {{{3, 1}, "5"}}, 3, 1, nullptr, false, 3, 2, false},
            {"empty outflow, elevation filled", {{{2, 1}, "80"}}, 2, 2, kData, false, 2, 2, false},
            {"empty outflow, empty elevation", {}, 2, 2, kData, false, 2, 1, false},
            {"outflow to the next row", {{{2, 1}, "80"}, {{2, 2}, "5"}}, 2, 2, nullptr, false, 3, 1, false},
            {"row 50 outflow keeps the cell", {{{50, 1}, "80"}, {{50, 2}, "5"}}, 50, 2, nullptr, false, 50, 2, true},
            {"row 50 outflow missing", {{{50, 1}, "80"}}, 50, 2, kData, false, 50, 2, false},
            {"no column past the outflow", {}, 4, 3, nullptr, false, 4, 3, false},
        });
}
