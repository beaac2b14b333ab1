// The printout of a summary grid, without a printer: the pages, and on each
// page the rules (with their pen widths) and the texts at their positions,
// in page units. A page's coordinate system puts x = -10 at the left edge of
// the printable area and x = W + 10 at its right edge, y = -10 at the top and
// y = (W + 20) x paper height / paper width - 10 at the bottom, W being the
// table width (15 x (columns + 3) By Row, 15 x columns + 10 By Column); the
// table's origin lies 10 units inside the top-left corner.
//
// The grid is split into column blocks (the label column and the header row
// repeated on every page) and, where its rows do not fit above the bottom
// margin of 10 units, into row blocks within each column block. Data columns
// are 15 units wide, body rows 1.95 high; texts are printed from the top-left
// corner of their cell plus (0.5, 0.125), neither cut nor wrapped; header
// texts are broken into at most two lines, centred in their column.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "summaries/grid_layout.h"
#include "summaries/run_list.h"

namespace quelda {

// What is printed, in the grid's order: By Row one data column per entry and
// one row per field (the statistics grid's "Type" row first); By Column one
// row per entry and one data column per field (the statistics grid's "Type"
// column first, repeated on every page).
struct PrintTable {
  bool byColumn = false;
  bool statistics = false;
  // The project has runs (the auxiliary table: instances). Without them By
  // Row prints the field labels alone, By Column the header row alone.
  bool hasRuns = true;
  std::vector<std::string> entryNames;
  std::vector<RowKind> kinds;                   // statistics: one per entry
  std::vector<std::string> fieldLabels;         // in display order
  std::vector<std::vector<std::string>> values;  // [entry][field position]
};

// The table of a grid source and its fields, as the grid shows it.
PrintTable MakePrintTable(const GridSource& source, const FieldList& fields, bool byColumn, bool hasRuns);

struct PrintRule {
  double x1, y1, x2, y2;
  int pen;  // 1 thin, 2 thick
  bool operator==(const PrintRule&) const = default;
};
struct PrintText {
  double x, y;  // top-left corner
  std::string text;
  bool operator==(const PrintText&) const = default;
};
struct PrintPage {
  std::vector<PrintRule> rules;
  std::vector<PrintText> texts;
  int firstColumn = 0;  // first data column of the table on this page (Type not counted)
  int columns = 0;      // data columns on the page, Type included
  int firstRow = 0;     // first body row of the table on this page
  int rows = 0;
};

struct PrintSheet {
  // The paper in twips, in the orientation chosen.
  int paperWidth = 12240;
  int paperHeight = 15840;
};

// Data columns on a full page: (paper width - 1200) / 1500, less 3.
int PrintColumnsPerPage(int paperWidthTwips);
// W, the table width in page units.
double PrintTableWidth(bool byColumn, int columnsPerPage);
// The y of the printable area's bottom edge in page units.
double PrintPageBottom(bool byColumn, const PrintSheet& sheet);

// The two lines of a header text in a column 15 units wide: the dam table's
// rule, and the auxiliary table's (no cut at 14 characters; the second line
// keeps the blanks after the break).
struct HeaderLines {
  std::string first, second;
  bool operator==(const HeaderLines&) const = default;
};
using PrintTextWidth = std::function<double(const std::string&)>;
HeaderLines BreakHeaderText(const std::string& text, TableKind kind, const PrintTextWidth& width);

// The pages of the table; none when the paper is too narrow (fewer than one
// data column a page, two By Column with the Type column) or when there is
// no data column to print. `width` measures a text in page units.
std::vector<PrintPage> LayoutSummaryPrint(const PrintTable& table, TableKind kind, const PrintSheet& sheet,
                                          const PrintTextWidth& width);

}  // namespace quelda
