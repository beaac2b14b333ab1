// Layout of the summary grids, without widgets: which cells hold which text,
// the header rows and columns, column widths and row heights in twips and
// the alignments, for the three kinds of grid (the run grid, the one-run grid
// and the statistics grid) in both orders:
//   By Row (summaryOrder other than "1"): field names down column 0, one
//   column per entry; By Column ("1"): field names across row 0, one row per
//   entry. The statistics grid has a "Type" line after the names.
// Text widths come from an injected function (twips), so the width rules are
// tested without fonts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "summaries/run_list.h"

namespace quelda {

enum class CellAlign { LeftCenter, RightCenter, CenterCenter, LeftBottom };

struct GridLayout {
  int rows = 2, cols = 2, fixedRows = 1, fixedCols = 1;
  std::vector<std::vector<std::string>> cells;  // [row][col]
  std::vector<int> colWidths;                   // twips
  std::vector<int> rowHeights;                  // twips; 0 = the grid's own
  std::vector<CellAlign> colAlign;              // data cells of each column
  std::vector<CellAlign> headerAlign;           // header cells of each column
  bool wrapHeaders = false;
  // No runs at all: the grid holds only the field names; the run commands
  // are disabled.
  bool noRuns = false;
  // Runs, but none in this grid's source.
  bool noEntries = false;
  // The grid line (column By Row, row By Column) of each laid-out entry.
  int entryCount = 0;

  const std::string& Cell(int r, int c) const { return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
};

// The selected fields of one list, with their names.
struct FieldList {
  int list = 0;                    // 0 dam fields, 1 spillway fields
  std::vector<int> numbers;        // in display order
  std::vector<std::string> names;  // by field number
};
// The selected fields of list `list` of the project; numbers beyond the
// list's names are left out.
FieldList SelectedFields(const Project& project, int list);

struct GridSource {
  const std::vector<SummaryEntry>* entries = nullptr;
  std::vector<int> lines;  // entry indexes, one per grid line
  // Statistics grid: the kind of each line (same length as `lines`).
  std::vector<RowKind> kinds;
  bool statistics = false;
};

struct LayoutOptions {
  bool byColumn = false;
  // The dam table widens columns for long names; the auxiliary table never.
  bool widen = true;
  bool projectHasRuns = true;
  // Width in twips of an entry name in the grid font (By Row) and of a
  // field name in the window font (By Column).
  std::function<int(const std::string&)> nameWidth;
  std::function<int(const std::string&)> headerWidth;
};

GridLayout LayoutSummaryGrid(const GridSource& source, const FieldList& fields,
                             const LayoutOptions& options);

// The grid line (0-based among the entry lines) that a grid position belongs
// to, -1 for a header position.
int EntryLineAt(const GridLayout& layout, bool byColumn, int row, int col);

}  // namespace quelda
