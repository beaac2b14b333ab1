/*
 * Moves pictures and blocks of cells to the clipboard, pastes text into a grid and shifts cells
 * within a row or column. Copying turns the selection into text; pasting first turns text into a
 * list of target cells clipped to the grid, then writes them. That list and the size of a pasted
 * table are worked out from the text and plain numbers, without touching a grid. Selection,
 * current cell and cell texts stay in the grid.
 */
#include "common/gui/grid_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "common/gui/data_grid.h"

namespace quelda {

void CopyPictureToClipboard(const QImage& picture) {
  if (picture.isNull()) return;
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setImage(picture);
}

void CopyPictureToClipboard(QWidget& picture) {
  // The picture box's outer size less its border (60 twips = 4 pixels).
  const int w = picture.width() - 4;
  const int h = picture.height() - 4;
  if (w <= 0 || h <= 0) return;
  const QPixmap pm = picture.grab(QRect(0, 0, w, h));
  CopyPictureToClipboard(pm.toImage());
}

QString GridSelectionText(const DataGrid& grid) {
  const GridRect s = grid.Selection();
  QString text;
  for (int r = s.top; r <= s.bottom; ++r) {
    for (int c = s.left; c <= s.right; ++c) {
      text += grid.CellText(r, c);
      // The last column gets CR LF even in the last row. PastedCells drops what follows the last
      // line end, so without it a copied block would lose its last row on pasting.
      text += (c < s.right) ? QStringLiteral("\t") : QStringLiteral("\r\n");
    }
  }
  return text;
}

void CopyGridSelection(DataGrid& grid) {
  const QString text = GridSelectionText(grid);
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setText(text);
}

void ClearGridSelection(DataGrid& grid) {
  const GridRect s = grid.Selection();
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) grid.SetCellText(r, c, QString());
}

void CutGridSelection(DataGrid& grid) {
  // Copying comes first, since clearing empties the cells the text is read from.
  CopyGridSelection(grid);
  ClearGridSelection(grid);
}

void SelectAllGridCells(DataGrid& grid) {
  grid.SetCurrentCell(grid.FixedRows(), grid.FixedCols());
  grid.SetRowSel(grid.Rows() - 1);
  grid.SetColSel(grid.Cols() - 1);
  grid.SetTopRow(grid.FixedRows());
}

std::vector<PastedCell> PastedCells(const QString& clip, int top, int left, int rows, int cols) {
  std::vector<PastedCell> cells;
  if (clip.isEmpty()) return cells;
  // Rows may end with CR LF (spreadsheets, this program), LF or CR.
  QString text = clip;
  // CR LF is reduced first; the next replacement alone would turn each pair into two line ends and
  // add an empty row after every row.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  int n = static_cast<int>(text.count(QLatin1Char('\n')));
  if (n == 0) {
    cells.push_back({top, left, clip});
    return cells;
  }
  // With 10 rows, top 8 and 5 lines, 13 >= 10 cuts n to 2, so rows 8 and 9 are written.
  if (top + n >= rows) n = rows - top;
  // Text after the last line end is not pasted.
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < n; ++i) {
    const QStringList fields = lines[i].split(QLatin1Char('\t'));
    int used = static_cast<int>(fields.size());
    // Four fields from column 3 of 5 reach 6 >= 5, so used becomes 2, for columns 3 and 4.
    if (left + used - 1 >= cols) used = cols - left;
    for (int j = 0; j < used; ++j) cells.push_back({top + i, left + j, fields[j]});
  }
  return cells;
}

PastedTableSize PastedTableSizeOf(const QString& clip) {
  PastedTableSize size;
  QString text = clip;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const auto n = text.count(QLatin1Char('\n'));
  if (n == 0) {
    if (!clip.trimmed().isEmpty()) size = {1, 1};
    return size;
  }
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < n; ++i) {
    const QStringList fields = lines[i].split(QLatin1Char('\t'));
    // Scans from the right, so the first field that isn't blank gives the line's width. A line "a
    // TAB TAB b TAB" followed by a blank one gives 1 line and 3 fields.
    for (qsizetype j = fields.size() - 1; j >= 0; --j) {
      if (fields[j].trimmed().isEmpty()) continue;
      size.lines = static_cast<int>(i) + 1;
      size.fields = std::max(size.fields, static_cast<int>(j) + 1);
      break;
    }
  }
  return size;
}

void PasteTextIntoGrid(DataGrid& grid, const QString& clip, int maxLength) {
  const GridRect s = grid.Selection();
  const int r = s.top, c = s.left;
  grid.SetCurrentCell(r, c);
  // The range is evaluated once, so the cells are clipped to the grid's size before the first
  // write.
  for (const PastedCell& cell : PastedCells(clip, r, c, grid.Rows(), grid.Cols()))
    grid.SetCellText(cell.row, cell.col, maxLength > 0 ? cell.text.left(maxLength) : cell.text);
}

void PasteIntoGrid(DataGrid& grid, int maxLength) {
  PasteTextIntoGrid(grid, QApplication::clipboard()->text(), maxLength);
}

namespace {

bool OutOfRange(int row, int column, int lastRow, int lastColumn) {
  return row < 0 || row > lastRow || column < 0 || column > lastColumn;
}

}  // namespace

void InsertCellInRow(DataGrid& grid, int row, int column, int lastRow, int lastColumn) {
  if (OutOfRange(row, column, lastRow, lastColumn)) return;
  // Runs from the right so that each text is read before it is overwritten: for column 1 and
  // lastColumn 3, 2 goes to 3, then 1 to 2. The old text of lastColumn is lost.
  for (int c = lastColumn - 1; c >= column; --c) grid.SetCellText(row, c + 1, grid.CellText(row, c));
  grid.SetCellText(row, column, QString());
  grid.SetCurrentCell(row, column);
}

void DeleteCellInRow(DataGrid& grid, int row, int column, int lastRow, int lastColumn) {
  if (OutOfRange(row, column, lastRow, lastColumn)) return;
  // Runs left to right, the reverse of inserting, for the same reason. At lastColumn the loop does
  // nothing and the cell is only emptied.
  for (int c = column + 1; c <= lastColumn; ++c) grid.SetCellText(row, c - 1, grid.CellText(row, c));
  grid.SetCellText(row, lastColumn, QString());
  grid.SetCurrentCell(row, column);
}

void InsertCellInColumn(DataGrid& grid, int row, int column, int lastRow, int lastColumn) {
  if (OutOfRange(row, column, lastRow, lastColumn)) return;
  for (int r = lastRow - 1; r >= row; --r) grid.SetCellText(r + 1, column, grid.CellText(r, column));
  grid.SetCellText(row, column, QString());
  grid.SetCurrentCell(row, column);
}

void DeleteCellInColumn(DataGrid& grid, int row, int column, int lastRow, int lastColumn) {
  if (OutOfRange(row, column, lastRow, lastColumn)) return;
  for (int r = row + 1; r <= lastRow; ++r) grid.SetCellText(r - 1, column, grid.CellText(r, column));
  grid.SetCellText(lastRow, column, QString());
  grid.SetCurrentCell(row, column);
}

void InsertGridCell(DataGrid& grid) {
  const int r = grid.Row(), c = grid.Col();
  const int lastRow = grid.Rows() - 1, lastCol = grid.Cols() - 1;
  // A grid of 10 rows and 3 columns shifts within the column, as 9 > 2; a square one takes the row
  // branch.
  if (lastRow > lastCol) {
    if (c >= grid.FixedCols()) InsertCellInColumn(grid, r, c, lastRow, c);
  } else if (r >= grid.FixedRows()) {
    InsertCellInRow(grid, r, c, r, lastCol);
  }
}

void DeleteGridCell(DataGrid& grid) {
  const int r = grid.Row(), c = grid.Col();
  const int lastRow = grid.Rows() - 1, lastCol = grid.Cols() - 1;
  if (lastRow > lastCol) {
    if (c >= grid.FixedCols()) DeleteCellInColumn(grid, r, c, lastRow, lastCol);
  } else if (r >= grid.FixedRows()) {
    DeleteCellInRow(grid, r, c, lastRow, lastCol);
  }
}

}  // namespace quelda
