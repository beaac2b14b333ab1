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

struct Case {
  const char* what;
  Cells cells;
  int row, col;
  const char* message;  // null: none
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
          auto it = cells.find({r, k});
          return it == cells.end() ? std::string() : it->second;
        },
        c.row, c.col);
    if (c.message) {
      ASSERT_NE(o.message, nullptr);
      EXPECT_STREQ(o.message, c.message);
    } else {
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

// The cell a paste may not empty: one Enter asks data of, holding data
// before the paste, left with none (or only blanks) by it.
TEST(PasteGuard, KeyCellEmptiedByPaste) {
  struct PasteCase {
    const char* what;
    EnterRule rule;
    Cells before;
    std::vector<PasteCell> pasted;
    std::optional<std::pair<int, int>> refused;
  };
  const Cells crest = {{{1, 1}, "0"}, {{2, 1}, "1058"}, {{1, 2}, "150"}, {{2, 2}, "1056"}};
  const Cells structure = {{{1, 1}, "1020"}, {{1, 3}, "0"}, {{2, 1}, "1025"}, {{2, 3}, "20"}};
  const Cells tailwater = {{{1, 1}, "1020"}, {{1, 2}, "0"}, {{2, 1}, "1021"}, {{2, 2}, "100"}};
  const std::vector<PasteCase> cases = {
      {"a station emptied", DamSurfaceEnter, crest, {{1, 2, ""}}, std::pair{1, 2}},
      {"an elevation left blanks", DamSurfaceEnter, crest, {{2, 2, "   "}}, std::pair{2, 2}},
      {"a station left a tab (a one-line paste keeps its tabs)", DamSurfaceEnter, crest, {{1, 1, "\t"}},
       std::pair{1, 1}},
      {"a whole point emptied: its station first", DamSurfaceEnter, crest, {{1, 2, ""}, {2, 2, ""}},
       std::pair{1, 2}},
      {"a point past the profile stays empty", DamSurfaceEnter, crest, {{1, 3, ""}, {2, 3, ""}}, std::nullopt},
      {"a station replaced", DamSurfaceEnter, crest, {{1, 2, "160"}}, std::nullopt},
      {"a structure elevation emptied", StructureTableEnter, structure, {{2, 1, ""}}, std::pair{2, 1}},
      {"a structure discharge emptied", StructureTableEnter, structure, {{2, 3, ""}}, std::nullopt},
      {"a tailwater discharge emptied", TailwaterEnter, tailwater, {{2, 1, "1022"}, {2, 2, ""}}, std::pair{2, 2}},
      {"a grid without an Enter rule", nullptr, crest, {{1, 2, ""}}, std::nullopt},
  };
  for (const PasteCase& c : cases) {
    const Cells before = c.before;
    const CellReader cells = [&before](int r, int k) {
      auto it = before.find({r, k});
      return it == before.end() ? std::string() : it->second;
    };
    EXPECT_EQ(KeyCellEmptiedByPaste(c.rule, cells, c.pasted), c.refused) << c.what;
  }
}

// A paste may not leave a record the save leaves out: one that holds data
// but lacks a cell Enter asks data of, or, where the save ends its table at
// the first record without data, one after such a gap. What was so before
// the paste is left to the engineer.
TEST(PasteGuard, RecordLeftIncompleteByPaste) {
  struct RecordCase {
    const char* what;
    EnterRule rule;
    Cells before;
    std::vector<PasteCell> pasted;
    std::optional<std::pair<int, int>> refused;
  };
  const GridRecords crestGrid{1, 2, 1, 101, true, true};
  const GridRecords structureGrid{1, 50, 1, 4, false, true};
  const GridRecords tailwaterGrid{1, 50, 1, 2, false, false};
  const Cells crest = {{{1, 1}, "0"}, {{2, 1}, "1058"}};
  const Cells structure = {{{1, 1}, "1020"}, {{1, 3}, "0"}};
  const std::vector<std::tuple<RecordCase, GridRecords>> cases = {
      {{"a crest station without its elevation", DamSurfaceEnter, crest, {{1, 2, "150"}}, std::pair{2, 2}},
       crestGrid},
      {{"a crest elevation without its station", DamSurfaceEnter, crest, {{2, 2, "1050"}}, std::pair{1, 2}},
       crestGrid},
      {{"a whole crest point", DamSurfaceEnter, crest, {{1, 2, "150"}, {2, 2, "1050"}}, std::nullopt}, crestGrid},
      {{"a crest point after a gap", DamSurfaceEnter, crest, {{1, 3, "150"}, {2, 3, "1050"}}, std::pair{1, 2}},
       crestGrid},
      {{"the last crest point without its elevation", DamSurfaceEnter, {}, {{1, 101, "9"}}, std::pair{2, 101}},
       crestGrid},
      {{"structure storage without an elevation", StructureTableEnter, structure, {{2, 3, "5"}, {2, 4, "6"}},
        std::pair{2, 1}},
       structureGrid},
      {{"a structure row after a gap", StructureTableEnter, structure, {{3, 1, "1030"}}, std::pair{2, 1}},
       structureGrid},
      {{"a structure row with its elevation", StructureTableEnter, structure, {{2, 1, "1025"}, {2, 3, "9"}},
        std::nullopt},
       structureGrid},
      {{"a blank elevation is none", StructureTableEnter, structure, {{2, 1, " "}, {2, 2, "4"}}, std::pair{2, 1}},
       structureGrid},
      {{"row 50 without the area of row 49's", StructureTableEnter, {{{49, 1}, "1"}, {{49, 4}, "7"}},
        {{50, 1, "2"}}, std::nullopt},
       structureGrid},
      {{"a tailwater elevation without its outflow", TailwaterEnter, {}, {{1, 1, "100"}}, std::pair{1, 2}},
       tailwaterGrid},
      {{"tailwater rows after a gap are written", TailwaterEnter, {}, {{3, 1, "100"}, {3, 2, "5"}}, std::nullopt},
       tailwaterGrid},
      {{"a record incomplete before the paste", StructureTableEnter, {{{4, 2}, "3"}}, {{4, 3, "8"}}, std::nullopt},
       GridRecords{1, 50, 1, 4, false, false}},
      {{"a gap the paste found", StructureTableEnter, {{{3, 1}, "1"}}, {{3, 2, "8"}}, std::nullopt}, structureGrid},
      {{"a grid without an Enter rule", nullptr, {}, {{1, 3, "5"}}, std::nullopt}, structureGrid},
  };
  for (const auto& [c, grid] : cases) {
    const Cells before = c.before;
    const CellReader cells = [&before](int r, int k) {
      auto it = before.find({r, k});
      return it == before.end() ? std::string() : it->second;
    };
    EXPECT_EQ(RecordLeftIncompleteByPaste(c.rule, cells, c.pasted, grid), c.refused) << c.what;
  }
}

// One typed key (or a Backspace that empties its cell) follows the rules a
// paste follows, in the order Enter walks a record: a key may not go past
// an empty cell the record needs, nor give data to a record after a gap the
// save would not keep; a Backspace may not leave a record without a cell it
// needs. A station typed into a new point is work in progress, as after
// Enter on it.
TEST(PasteGuard, CheckTypedCell) {
  struct TypedCase {
    const char* what;
    EnterRule rule;
    GridRecords grid;
    Cells before;
    PasteCell typed;
    RecordFault fault;
    int row = 0, col = 0, record = 0;
  };
  const GridRecords crestGrid{1, 2, 1, 101, true, true};
  const GridRecords structureGrid{1, 50, 1, 4, false, true};
  const GridRecords tailwaterGrid{1, 50, 1, 2, false, false};
  const GridRecords ratingGrid{1, 50, 1, 2, false, true};
  const Cells crest = {{{1, 1}, "0"}, {{2, 1}, "1058"}, {{1, 2}, "50"}, {{2, 2}, "1059"}};
  const Cells structure = {{{1, 1}, "1020"}, {{1, 3}, "0"}};
  const std::vector<TypedCase> cases = {
      {"a station of the next point", DamSurfaceEnter, crestGrid, crest, {1, 3, "7"}, RecordFault::None},
      {"an elevation before its station", DamSurfaceEnter, crestGrid, crest, {2, 3, "7"}, RecordFault::KeyCellFirst,
       1, 3},
      {"a crest point after a gap", DamSurfaceEnter, crestGrid, crest, {1, 9, "7"}, RecordFault::GapBefore, 1, 3, 3},
      {"the last crest point after a gap", DamSurfaceEnter, crestGrid, crest, {1, 101, "7"}, RecordFault::GapBefore,
       1, 3, 3},
      {"a station retyped", DamSurfaceEnter, crestGrid, crest, {1, 2, "6"}, RecordFault::None},
      {"a station emptied by Backspace", DamSurfaceEnter, crestGrid, crest, {1, 2, ""}, RecordFault::KeyCellEmptied,
       1, 2},
      {"an elevation emptied by Backspace", DamSurfaceEnter, crestGrid, crest, {2, 2, ""},
       RecordFault::KeyCellEmptied, 2, 2},
      {"a new station emptied again", DamSurfaceEnter, crestGrid,
       {{{1, 1}, "0"}, {{2, 1}, "1058"}, {{1, 2}, "50"}, {{2, 2}, "1059"}, {{1, 3}, "7"}}, {1, 3, ""},
       RecordFault::None},
      {"a discharge before its elevation", StructureTableEnter, structureGrid, structure, {2, 2, "5"},
       RecordFault::KeyCellFirst, 2, 1},
      {"a structure row after a gap", StructureTableEnter, structureGrid, structure, {12, 1, "1040"},
       RecordFault::GapBefore, 2, 1, 2},
      {"a storage beside its elevation", StructureTableEnter, structureGrid, structure, {1, 4, "3"},
       RecordFault::None},
      {"a tailwater row after a gap is written", TailwaterEnter, tailwaterGrid, {}, {3, 1, "100"}, RecordFault::None},
      {"a rating row after a gap", TailwaterEnter, ratingGrid, {{{1, 1}, "1"}, {{1, 2}, "2"}}, {4, 1, "9"},
       RecordFault::GapBefore, 2, 1, 2},
      {"a rating discharge before its elevation", TailwaterEnter, ratingGrid, {}, {1, 2, "9"},
       RecordFault::KeyCellFirst, 1, 1},
      {"a gap the key found", StructureTableEnter, structureGrid, {{{5, 1}, "1"}}, {5, 2, "8"}, RecordFault::None},
      {"a grid without an Enter rule, after a gap", nullptr, GridRecords{1, 5000, 0, 1, false, true},
       {{{1, 0}, "0"}}, {4, 1, "8"}, RecordFault::GapBefore, 2, 0, 2},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Cells before = c.before;
    const CellReader cells = [&before](int r, int k) {
      auto it = before.find({r, k});
      return it == before.end() ? std::string() : it->second;
    };
    const TypedCellCheck got = CheckTypedCell(c.rule, cells, c.typed, c.grid);
    EXPECT_EQ(got.fault, c.fault);
    if (c.fault == RecordFault::None) continue;
    EXPECT_EQ(std::make_pair(got.row, got.col), std::make_pair(c.row, c.col));
    if (c.fault == RecordFault::GapBefore) {
      EXPECT_EQ(got.record, c.record);
    }
  }
}
