// Grid layouts of the summary tables: both orders, the width rules, the
// statistics labels and the endings of an empty project.
#include <gtest/gtest.h>

#include "summaries/grid_layout.h"

namespace quelda {
namespace {

// The tests leave `spillway` out for an entry that has no spillway summary of its own, which a
// layout of list 1 shows as "N/A".
SummaryEntry Entry(const std::string& name, std::vector<std::string> dam, std::vector<std::string> spillway = {}) {
  SummaryEntry e;
  e.name = name;
  e.lines.dam = std::move(dam);
  e.lines.spillway = std::move(spillway);
  return e;
}

// `numbers` index into the three fixed names, so only 0 to 2 make sense here, and their order is
// the order of the laid-out fields. `list` picks where values come from: with 0 the expected cells
// are the entries' dam lines, with 1 their spillway lines.
FieldList Fields(int list, std::vector<int> numbers) {
  FieldList f;
  f.list = list;
  f.numbers = std::move(numbers);
  f.names = {"Title", "Crest", "A very long field name indeed"};
  return f;
}

// Widths: 100 twips a character.
LayoutOptions Options(bool byColumn, bool widen = true) {
  LayoutOptions o;
  o.byColumn = byColumn;
  o.widen = widen;
  // Both measures grow linearly with the text length, so every expected width can be worked out by
  // hand: "LAKE" is 400 twips, "A_VERY_LONG_RUN" 1500.
  o.nameWidth = [](const std::string& t) { return static_cast<int>(t.size()) * 100; };
  o.headerWidth = [](const std::string& t) { return static_cast<int>(t.size()) * 100; };
  return o;
}

class SummaryGridLayout : public ::testing::Test {
 protected:
  // One name is below and one above the By Row widening limit. Each entry has two dam lines, for
  // fields 0 and 1, so field 2 has no line to show.
  std::vector<SummaryEntry> entries_ = {Entry("LAKE", {"Lake dam", "101.5"}),
                                        Entry("A_VERY_LONG_RUN", {"Long", "99"})};
  // The source only points at `entries_`, so it must not outlive the fixture. `lines` holds
  // indices into that vector, one for each entry line of the grid, in display order.
  GridSource OneRun() const {
    GridSource s;
    s.entries = &entries_;
    s.lines = {0, 1};
    return s;
  }
};

TEST_F(SummaryGridLayout, ByRowNamesDownTheFirstColumn) {
  // The fields are chosen as 1, 0, so the "Crest" row must come before "Title": rows follow the
  // choice, not the field numbers.
  const GridLayout g = LayoutSummaryGrid(OneRun(), Fields(0, {1, 0}), Options(false));
  EXPECT_EQ(g.rows, 3);
  EXPECT_EQ(g.cols, 3);
  EXPECT_EQ(g.fixedRows, 1);
  EXPECT_EQ(g.fixedCols, 1);
  const std::vector<std::vector<std::string>> cells = {
      {"", "LAKE", "A_VERY_LONG_RUN"}, {"Crest", "101.5", "99"}, {"Title", "Lake dam", "Long"}};
  EXPECT_EQ(g.cells, cells);
  // 15 characters = 1500 twips > 1350: 1.05 times as wide; 4 characters keep 1425.
  EXPECT_EQ(g.colWidths, (std::vector<int>{3300, 1425, 1575}));
  EXPECT_EQ(g.rowHeights[0], 300);
  EXPECT_EQ(g.colAlign[1], CellAlign::RightCenter);
  EXPECT_EQ(g.entryCount, 2);
  // The auxiliary table never widens.
  EXPECT_EQ(LayoutSummaryGrid(OneRun(), Fields(0, {1}), Options(false, false)).colWidths[2], 1425);
}

TEST_F(SummaryGridLayout, ByColumnNamesAcrossTheFirstRow) {
  // Field 2 lies past the two dam lines of both entries. Its cells stay blank rather than "N/A",
  // which marks a missing spillway summary.
  const GridLayout g = LayoutSummaryGrid(OneRun(), Fields(0, {2, 1}), Options(true));
  EXPECT_EQ(g.rows, 3);
  EXPECT_EQ(g.cols, 3);
  const std::vector<std::vector<std::string>> cells = {
      {"", "A very long field name indeed", "Crest"}, {"LAKE", "", "101.5"}, {"A_VERY_LONG_RUN", "", "99"}};
  EXPECT_EQ(g.cells, cells);
  // 29 characters = 2900 twips: exactly that wide; "Crest" keeps 1300.
  EXPECT_EQ(g.colWidths, (std::vector<int>{1500, 2900, 1300}));
  EXPECT_EQ(g.rowHeights[0], 650);
  EXPECT_EQ(g.headerAlign[1], CellAlign::CenterCenter);
  EXPECT_TRUE(g.wrapHeaders);
  // The same 2900 twip header falls back to the standard 1300 once widening is off.
  EXPECT_EQ(LayoutSummaryGrid(OneRun(), Fields(0, {2}), Options(true, false)).colWidths[1], 1300);
}

TEST_F(SummaryGridLayout, StatisticsGridLabelsEachGroup) {
  // Groups of two around a lone "B" whose spillway lines are empty, so all its values must read
  // "N/A".
  std::vector<SummaryEntry> entries = {Entry("A1_0", {}, {"1"}), Entry("A1_1", {}, {"2"}), Entry("B", {}),
                                       Entry("C1_0", {}, {"3"}), Entry("C1_1", {}, {"4"})};
  GridSource s;
  s.entries = &entries;
  s.statistics = true;
  // `lines` and `kinds` run in parallel: `kinds[k]` labels the entry `lines[k]`. An entry may
  // stand in several lines, as entry 0 does for both mean and minimum of the first group. That
  // group therefore shows 2, 1, 1, and the last one 4, 3, 3.
  s.lines = {1, 0, 0, 2, 4, 3, 3};
  s.kinds = {RowKind::Max, RowKind::Mean, RowKind::Min, RowKind::Single, RowKind::Max, RowKind::Mean, RowKind::Min};
  const GridLayout row = LayoutSummaryGrid(s, Fields(1, {0}), Options(false));
  // The names and the Type labels each take a fixed row, so the field values start at `cells[2]`.
  EXPECT_EQ(row.fixedRows, 2);
  EXPECT_EQ(row.cells[1], (std::vector<std::string>{"Type", "Max.", "Mean", "Min.", "Single Instance", "Max.",
                                                    "Mean", "Min."}));
  EXPECT_EQ(row.cells[2], (std::vector<std::string>{"Title", "2", "1", "1", "N/A", "4", "3", "3"}));
  const GridLayout col = LayoutSummaryGrid(s, Fields(1, {0}), Options(true));
  EXPECT_EQ(col.fixedCols, 2);
  EXPECT_EQ(col.cells[0], (std::vector<std::string>{"", "Type", "Title"}));
  EXPECT_EQ(col.cells[4], (std::vector<std::string>{"B", "Single Instance", "N/A"}));
}

TEST_F(SummaryGridLayout, AProjectWithoutRunsShowsOnlyTheFieldNames) {
  std::vector<SummaryEntry> none;
  GridSource s;
  s.entries = &none;
  LayoutOptions o = Options(false);
  // This flag separates a project without runs from one whose runs merely give no entry to show;
  // the next test covers the latter.
  o.projectHasRuns = false;
  const GridLayout row = LayoutSummaryGrid(s, Fields(0, {0, 1}), o);
  EXPECT_TRUE(row.noRuns);
  EXPECT_EQ(row.cols, 2);
  EXPECT_EQ(row.rows, 3);
  // Beside the label column stands a data column only 1 twip wide, so a second column exists but
  // practically nothing of it shows. By Column, a row of height 1 plays the same part.
  EXPECT_EQ(row.colWidths, (std::vector<int>{3320, 1}));
  EXPECT_EQ(row.cells[2][0], "Crest");
  o.byColumn = true;
  const GridLayout col = LayoutSummaryGrid(s, Fields(0, {0, 1}), o);
  EXPECT_TRUE(col.noRuns);
  EXPECT_EQ(col.rows, 2);
  EXPECT_EQ(col.rowHeights, (std::vector<int>{650, 1}));
  EXPECT_EQ(col.colWidths[0], 1200);
  EXPECT_EQ(col.cells[0], (std::vector<std::string>{"", "Title", "Crest"}));
}

TEST_F(SummaryGridLayout, RunsButNoEntryAndNoFields) {
  GridSource s = OneRun();
  // Entries exist but none is listed. That sets `noEntries`, and the grid shrinks to its fixed
  // column or row without the thin extra one of an empty project.
  s.lines.clear();
  const GridLayout row = LayoutSummaryGrid(s, Fields(0, {0}), Options(false));
  EXPECT_TRUE(row.noEntries);
  EXPECT_EQ(row.cols, 1);
  const GridLayout col = LayoutSummaryGrid(s, Fields(0, {0}), Options(true));
  EXPECT_TRUE(col.noEntries);
  EXPECT_EQ(col.rows, 1);
  // No field chosen: the one-run grid keeps one blank data line.
  EXPECT_EQ(LayoutSummaryGrid(OneRun(), Fields(0, {}), Options(false)).rows, 2);
  // By Column the blank line is a column beside the names, so the count is again 2.
  EXPECT_EQ(LayoutSummaryGrid(OneRun(), Fields(0, {}), Options(true)).cols, 2);
}

TEST_F(SummaryGridLayout, GridPositionsToEntryLines) {
  const GridLayout row = LayoutSummaryGrid(OneRun(), Fields(0, {0}), Options(false));
  EXPECT_EQ(EntryLineAt(row, false, 0, 2), 1);
  EXPECT_EQ(EntryLineAt(row, false, 1, 1), 0);
  EXPECT_EQ(EntryLineAt(row, false, 1, 0), -1);
  const GridLayout col = LayoutSummaryGrid(OneRun(), Fields(0, {0}), Options(true));
  EXPECT_EQ(EntryLineAt(col, true, 2, 0), 1);
  EXPECT_EQ(EntryLineAt(col, true, 0, 1), -1);
  // Row 9 is past the three rows of this grid and gives -1 like a header position, so a caller
  // must check for -1 before using the result as an index.
  EXPECT_EQ(EntryLineAt(col, true, 9, 0), -1);
}

TEST(SummaryFieldList, NumbersBeyondTheNamesAreLeftOut) {
  Project p;
  // Two names make 0 and 1 the valid numbers. Of the selection 1, 40, 0 the middle one is dropped
  // and the others keep their order, so the resulting list can be shorter than the project's
  // selected count.
  p.summaryFieldCount[1] = 2;
  p.summaryFieldNames(1, 0) = "Label";
  p.summaryFieldNames(1, 1) = "Peak";
  p.summarySelectedCount[1] = 3;
  p.summarySelectedFields(1, 0) = 1;
  p.summarySelectedFields(1, 1) = 40;
  p.summarySelectedFields(1, 2) = 0;
  const FieldList f = SelectedFields(p, 1);
  EXPECT_EQ(f.numbers, (std::vector<int>{1, 0}));
  EXPECT_EQ(f.names, (std::vector<std::string>{"Label", "Peak"}));
}

}  // namespace
}  // namespace quelda
