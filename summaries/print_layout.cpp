/*
 * Splits a summary table into printed pages of ruled lines and placed texts, without drawing
 * anything. MakePrintTable first copies labels, names and values out of the entries;
 * LayoutSummaryPrint then cuts the table into blocks of columns and rows, one page for each pair.
 * The paper width fixes the columns per page, and from these follow the table width and the usable
 * height. Text widths come from the caller's function and must use the same unit as the column
 * width of 15.
 */
#include "summaries/print_layout.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"

namespace quelda {

namespace {

constexpr double kColumnWidth = 15;
constexpr double kRowHeight = 1.95;
constexpr double kTextX = 0.5;
constexpr double kTextY = 0.125;
constexpr double kHeaderLimit = kColumnWidth - 1;  // a header line is narrower than this
constexpr double kMargin = 10;

// The first `n` characters of a UTF-8 text (never half a character).
std::string FirstChars(const std::string& text, std::size_t n) {
  // UTF-8 continuation bytes have the form 10xxxxxx; they are taken along with their lead byte and
  // not counted.
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < n; ++chars) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

const char* TypeLabel(RowKind kind, bool byColumn) {
  switch (kind) {
    case RowKind::Max: return "Max.";
    case RowKind::Mean: return byColumn ? "Mean " : "Mean";
    case RowKind::Min: return byColumn ? "Min. " : "Min.";
    case RowKind::Single: break;
  }
  return "Single Instance";
}

}  // namespace

PrintTable MakePrintTable(const GridSource& source, const FieldList& fields, bool byColumn, bool hasRuns) {
  PrintTable t;
  t.byColumn = byColumn;
  t.statistics = source.statistics;
  t.hasRuns = hasRuns;
  // Filled before the return for a project without runs, because a By Row print then still shows
  // the field labels.
  for (int n : fields.numbers) t.fieldLabels.push_back(fields.names[static_cast<std::size_t>(n)]);
  if (!hasRuns) return t;
  for (std::size_t k = 0; k < source.lines.size(); ++k) {
    const SummaryEntry& entry = (*source.entries)[static_cast<std::size_t>(source.lines[k])];
    t.entryNames.push_back(entry.name);
    if (source.statistics) t.kinds.push_back(source.kinds[k]);
    std::vector<std::string> row;
    for (int n : fields.numbers) row.push_back(FieldValue(entry, fields.list, n));
    t.values.push_back(std::move(row));
  }
  return t;
}

// Whole columns of 1500 twips after 1200 are set aside, less three: paper 12240 twips wide gives 7
// - 3 = 4. Narrow paper gives zero or less, which LayoutSummaryPrint must reject.
int PrintColumnsPerPage(int paperWidthTwips) { return (paperWidthTwips - 1200) / 1500 - 3; }

double PrintTableWidth(bool byColumn, int columnsPerPage) {
  return byColumn ? kColumnWidth * columnsPerPage + 10 : kColumnWidth * (columnsPerPage + 3);
}

double PrintPageBottom(bool byColumn, const PrintSheet& sheet) {
  const double w = PrintTableWidth(byColumn, PrintColumnsPerPage(sheet.paperWidth));
  // The sheet is taken to be the table width plus 20 units wide, and its height follows from the
  // paper's proportions. By Column with 4 columns the table is 70 wide, so 12240 by 15840 twips
  // gives 90 * 15840 / 12240 - 10, about 106.5.
  return (w + 20) * sheet.paperHeight / sheet.paperWidth - kMargin;
}

// Splits a header into at most two lines. If each character were 1 wide, "Peak Outflow Rate" would
// break into "Peak Outflow" and "Rate" for a kind other than Dam.
HeaderLines BreakHeaderText(const std::string& text, TableKind kind, const PrintTextWidth& width) {
  // The longest run of whole words narrower than the limit, looking at the
  // blanks from left to right; the search stops at the first that is not.
  std::string kept;
  // Stays false when each part ending at a blank fits; then either the whole text fits or only its
  // last word is too much. In that last case a Dam header is cut after 14 characters, the other
  // kinds at the last blank.
  bool stopped = false;
  for (std::size_t p = text.find(' '); p != std::string::npos; p = text.find(' ', p + 1)) {
    std::string candidate = text.substr(0, p);
    if (width(candidate) >= kHeaderLimit) {
      stopped = true;
      break;
    }
    kept = std::move(candidate);
  }
  HeaderLines lines;
  if (stopped)
    lines.first = kept;
  else if (width(text) < kHeaderLimit)
    lines.first = text;
  else
    lines.first = kind == TableKind::Dam ? FirstChars(text, static_cast<std::size_t>(kHeaderLimit)) : kept;
  if (lines.first.size() >= text.size()) return lines;
  // An empty first line means that not even the first word fits; for kinds other than Dam the
  // whole text then goes on the second line.
  if (kind == TableKind::Dam || lines.first.empty()) {
    lines.second = kind == TableKind::Dam ? TrimBlanks(text.substr(lines.first.size())) : text;
  } else {
    // Without the one blank at the break; further blanks stay.
    lines.second = text.substr(lines.first.size() + 1);
  }
  return lines;
}

std::vector<PrintPage> LayoutSummaryPrint(const PrintTable& t, TableKind kind, const PrintSheet& sheet,
                                          const PrintTextWidth& width) {
  std::vector<PrintPage> pages;
  const int perPage = PrintColumnsPerPage(sheet.paperWidth);
  const bool typeColumn = t.byColumn && t.statistics;
  // The Type column takes one place on each page, so it needs a second beside it; otherwise
  // columnsPerBlock would be 0 and the division below would fail.
  if (perPage < (typeColumn ? 2 : 1)) return pages;
  const double labelWidth = t.byColumn ? 12 : 36;
  const double header = t.byColumn ? 5 : (kind == TableKind::Dam ? 6 : 3);
  const int entries = static_cast<int>(t.entryNames.size());
  const int fields = static_cast<int>(t.fieldLabels.size());

  // Data columns of the table (Type not counted) and per page; the rows.
  const int total = t.byColumn ? fields : entries;
  const int columnsPerBlock = typeColumn ? perPage - 1 : perPage;
  const int rowCount = t.byColumn ? entries : fields + (t.statistics ? 1 : 0);
  const bool labelsOnly = !t.byColumn && !t.hasRuns;  // By Row without runs: the field labels alone
  if (total == 0 && !labelsOnly) return pages;
  // Rounds up: 9 data columns at 4 per block make 3 blocks.
  const int blocks = labelsOnly ? 1 : (total + columnsPerBlock - 1) / columnsPerBlock;

  // PrintPageBottom has already taken off one margin; this takes off the second, since y counts
  // from the table's top edge.
  const double limit = PrintPageBottom(t.byColumn, sheet) - kMargin;
  // The 1e-9 keeps a quotient that rounding left just under a whole number from losing a row. At
  // least one row per page avoids a division by zero below. A limit of 96.5 with header 5 gives 46
  // rows.
  const int rowsPerPage = std::max(1, static_cast<int>(std::floor((limit - header) / kRowHeight + 1e-9)));
  // Without rows there is still one block, so the header is printed.
  const int rowBlocks = rowCount == 0 ? 1 : (rowCount + rowsPerPage - 1) / rowsPerPage;

  // The texts of one table column (Type as column -1) and row.
  auto headerOf = [&](int column) -> std::string {
    if (column < 0) return "Type";
    return t.byColumn ? t.fieldLabels[static_cast<std::size_t>(column)] : t.entryNames[static_cast<std::size_t>(column)];
  };
  auto rowLabelOf = [&](int row) -> std::string {
    if (t.byColumn) return t.entryNames[static_cast<std::size_t>(row)];
    if (t.statistics) return row == 0 ? "Type" : t.fieldLabels[static_cast<std::size_t>(row - 1)];
    return t.fieldLabels[static_cast<std::size_t>(row)];
  };
  // Entry and field swap places with the orientation. By Row with statistics, row 0 is the type,
  // so field f stands in row f + 1.
  auto cellOf = [&](int column, int row) -> std::string {
    const int entry = t.byColumn ? row : column;
    if (column < 0 || (!t.byColumn && t.statistics && row == 0))
      return TypeLabel(t.kinds[static_cast<std::size_t>(entry)], t.byColumn);
    const int field = t.byColumn ? column : row - (t.statistics ? 1 : 0);
    return t.values[static_cast<std::size_t>(entry)][static_cast<std::size_t>(field)];
  };

  // All row blocks of one column block come before the next column block, so the pages run down
  // the table first, then across.
  for (int b = 0; b < blocks; ++b) {
    std::vector<int> columns;  // table columns of the block, -1 the Type column
    // Repeated in each block, so every page of a By Column statistics print shows the types.
    if (typeColumn) columns.push_back(-1);
    if (!labelsOnly)
      for (int c = b * columnsPerBlock; c < std::min(total, (b + 1) * columnsPerBlock); ++c) columns.push_back(c);
    for (int rb = 0; rb < rowBlocks; ++rb) {
      PrintPage page;
      // Counts data columns only, whereas columns below includes the Type column.
      page.firstColumn = labelsOnly ? 0 : b * columnsPerBlock;
      page.columns = static_cast<int>(columns.size());
      page.firstRow = rb * rowsPerPage;
      page.rows = std::max(0, std::min(rowsPerPage, rowCount - page.firstRow));
      const int a = page.columns;
      const int n = page.rows;
      const double right = labelWidth + kColumnWidth * a;
      const double bottom = header + kRowHeight * n;
      auto rule = [&](double x1, double y1, double x2, double y2, int pen) {
        page.rules.push_back({x1, y1, x2, y2, pen});
      };
      auto rowY = [&](int i) { return header + kRowHeight * i; };
      auto colX = [&](int j) { return labelWidth + kColumnWidth * j; };
      rule(0, 0, right, 0, 2);
      rule(0, header, right, header, 2);
      if (t.byColumn ? t.hasRuns : n > 0) rule(0, bottom, right, bottom, 2);
      // Pen 2 rules the frame, the header and the label column; pen 1 rules the lines between data
      // cells.
      for (int i = 1; i < n; ++i) rule(0, rowY(i), labelWidth, rowY(i), 2);
      for (int i = 1; i < n; ++i) rule(labelWidth, rowY(i), right, rowY(i), 1);
      rule(0, 0, 0, bottom, 2);
      rule(labelWidth, 0, labelWidth, bottom, 2);
      rule(right, 0, right, bottom, 2);
      for (int j = 1; j < a; ++j) rule(colX(j), 0, colX(j), header, 2);
      for (int j = 1; j < a; ++j) rule(colX(j), header, colX(j), bottom, 1);

      auto text = [&](double x, double y, const std::string& s) {
        // Empty texts are left out, such as the second line of a header that fits on one.
        if (!s.empty()) page.texts.push_back({x, y, s});
      };
      for (int j = 0; j < a; ++j) {
        const HeaderLines lines = BreakHeaderText(headerOf(columns[static_cast<std::size_t>(j)]), kind, width);
        // Centres the line in its column: a text 9 wide starts 3 to the right of the column's left
        // edge.
        text(colX(j) + (kColumnWidth - width(lines.first)) / 2, 0.8, lines.first);
        text(colX(j) + (kColumnWidth - width(lines.second)) / 2, 2.5, lines.second);
      }
      if (t.hasRuns || !t.byColumn) {
        for (int i = 0; i < n; ++i) {
          const int row = page.firstRow + i;
          text(kTextX, rowY(i) + kTextY, rowLabelOf(row));
          for (int j = 0; j < a; ++j) text(colX(j) + kTextX, rowY(i) + kTextY, cellOf(columns[static_cast<std::size_t>(j)], row));
        }
      }
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

}  // namespace quelda
