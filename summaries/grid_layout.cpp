/*
 * Turns a list of summary entries and the chosen fields into a table of texts, sizes and
 * alignments. SelectedFields reads the choice from the project; LayoutSummaryGrid places it with
 * fields down the side or across the top, sharing small lambdas that hide which way round the grid
 * lies. Resize grows the grid as lines are added and must run before a new cell is written.
 * EntryLineAt goes the other way, from a grid position to the entry line.
 */
#include "summaries/grid_layout.h"

#include <cmath>

namespace quelda {

FieldList SelectedFields(const Project& project, int list) {
  FieldList f;
  f.list = list;
  // Clamped to the range 0 to the limit, so a bad count in the project cannot lead to reads
  // outside the field tables.
  const int count = std::max(0, std::min<int>(project.summaryFieldCount[list], Project::kSummaryFieldLimit));
  for (int k = 0; k < count; ++k) f.names.push_back(project.summaryFieldNames(list, k));
  const int selected = std::max(0, std::min<int>(project.summarySelectedCount[list], Project::kSummaryFieldLimit));
  for (int i = 0; i < selected; ++i) {
    const int number = project.summarySelectedFields(list, i);
    // A field number the catalogue has no name for is not shown.
    if (number >= 0 && number < count) f.numbers.push_back(number);
  }
  return f;
}

namespace {

// Cells and sizes that remain keep their contents; new columns start with width 0 and left
// alignment, new rows with height 0.
void Resize(GridLayout& g, int rows, int cols) {
  g.rows = rows;
  g.cols = cols;
  g.cells.resize(static_cast<std::size_t>(rows));
  for (auto& r : g.cells) r.resize(static_cast<std::size_t>(cols));
  g.colWidths.resize(static_cast<std::size_t>(cols), 0);
  g.colAlign.resize(static_cast<std::size_t>(cols), CellAlign::LeftCenter);
  g.headerAlign.resize(static_cast<std::size_t>(cols), CellAlign::LeftCenter);
  g.rowHeights.resize(static_cast<std::size_t>(rows), 0);
}

std::string& At(GridLayout& g, int r, int c) {
  return g.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

int Twips(double w) { return static_cast<int>(std::lround(w)); }

}  // namespace

GridLayout LayoutSummaryGrid(const GridSource& src, const FieldList& fields, const LayoutOptions& opt) {
  GridLayout g;
  const int fieldCount = static_cast<int>(fields.numbers.size());
  const int n = fieldCount + (src.statistics ? 1 : 0);  // field lines
  auto lineText = [&](int i) -> std::string {
    if (src.statistics && i == 1) return "Type";
    const int pos = i - (src.statistics ? 2 : 1);
    return fields.names[static_cast<std::size_t>(fields.numbers[static_cast<std::size_t>(pos)])];
  };
  const int entries = static_cast<int>(src.lines.size());
  auto cellOf = [&](int e, int i) -> std::string {  // entry e, field line i (1-based)
    if (src.statistics && i == 1) return RowKindLabel(src.kinds[static_cast<std::size_t>(e)]);
    const int pos = i - (src.statistics ? 2 : 1);
    // Two steps: the grid line gives an entry index through lines, and that index gives the entry.
    const auto& entry = (*src.entries)[static_cast<std::size_t>(src.lines[static_cast<std::size_t>(e)])];
    return FieldValue(entry, fields.list, fields.numbers[static_cast<std::size_t>(pos)]);
  };
  auto nameOf = [&](int e) -> const std::string& {
    return (*src.entries)[static_cast<std::size_t>(src.lines[static_cast<std::size_t>(e)])].name;
  };

  if (!opt.byColumn) {
    Resize(g, src.statistics ? 3 : 2, 2);
    g.fixedRows = src.statistics ? 2 : 1;
    g.fixedCols = 1;
    g.colWidths[0] = 3320;
    g.colAlign[0] = g.headerAlign[0] = CellAlign::LeftCenter;
    g.rowHeights[0] = 300;
    for (int i = 1; i <= n; ++i) {
      // Grows only past the starting size, so a grid without fields keeps its first rows.
      if (g.rows < i + 1) Resize(g, i + 1, g.cols);
      At(g, i, 0) = lineText(i);
    }
    // The field names are in place by now. The one data column is squeezed to 1 twip, and
    // entryCount stays 0, so EntryLineAt finds no entry in it.
    if (!opt.projectHasRuns) {
      g.colWidths[1] = 1;
      g.noRuns = true;
      return g;
    }
    Resize(g, g.rows, entries + 1);
    for (int e = 0; e < entries; ++e) {
      const int c = e + 1;
      g.colWidths[static_cast<std::size_t>(c)] = 1425;
      g.colAlign[static_cast<std::size_t>(c)] = g.headerAlign[static_cast<std::size_t>(c)] = CellAlign::RightCenter;
      At(g, 0, c) = nameOf(e);
      if (opt.widen && opt.nameWidth) {
        const int w = opt.nameWidth(nameOf(e));
        // Adds 5 % to a wide name: a text of 2000 twips gets a column of 2100.
        if (w > 1350) g.colWidths[static_cast<std::size_t>(c)] = Twips(1.05 * w);
      }
      for (int i = 1; i <= n; ++i) At(g, i, c) = cellOf(e, i);
    }
    g.colWidths[0] = 3300;
  } else {
    Resize(g, 2, src.statistics ? 3 : 2);
    g.fixedRows = 1;
    g.fixedCols = src.statistics ? 2 : 1;
    g.rowHeights[0] = 650;
    g.colAlign[0] = g.headerAlign[0] = CellAlign::LeftCenter;
    g.wrapHeaders = true;
    for (int i = 1; i <= n; ++i) {
      if (g.cols < i + 1) Resize(g, g.rows, i + 1);
      const std::string text = lineText(i);
      At(g, 0, i) = text;
      int width = 1300;
      // A header wider than 1300 twips sets the column width as it is, without the extra room
      // names get By Row.
      if (opt.widen && opt.headerWidth) {
        const int w = opt.headerWidth(text);
        if (w > 1300) width = w;
      }
      g.colWidths[static_cast<std::size_t>(i)] = width;
      g.colAlign[static_cast<std::size_t>(i)] = CellAlign::RightCenter;
      g.headerAlign[static_cast<std::size_t>(i)] = CellAlign::CenterCenter;
    }
    if (!opt.projectHasRuns) {
      // The By Column counterpart of the squeezed column: the empty data row is 1 twip high.
      g.rowHeights[1] = 1;
      g.colWidths[0] = 1200;
      g.noRuns = true;
      return g;
    }
    Resize(g, entries + 1, g.cols);
    for (int e = 0; e < entries; ++e) {
      const int r = e + 1;
      At(g, r, 0) = nameOf(e);
      for (int i = 1; i <= n; ++i) At(g, r, i) = cellOf(e, i);
    }
    if (entries == 0) Resize(g, 1, g.cols);
    g.colWidths[0] = 1500;
  }
  // Differs from noRuns: the project has runs, but this grid's source lists none.
  if (entries == 0) {
    g.noEntries = true;
    if (!opt.byColumn) Resize(g, g.rows, 1);
  }
  g.entryCount = entries;
  return g;
}

int EntryLineAt(const GridLayout& g, bool byColumn, int row, int col) {
  if (row < 0 || col < 0 || row >= g.rows || col >= g.cols) return -1;
  const int line = byColumn ? row - 1 : col - 1;
  if ((byColumn ? row : col) < 1 || line >= g.entryCount) return -1;
  return line;
}

}  // namespace quelda
