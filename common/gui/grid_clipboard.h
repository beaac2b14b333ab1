// Editing commands of the data grids and the graphs' copy command. Grids
// exchange plain text with the clipboard: TAB between the cells of a row, CR
// LF after every row, as spreadsheets do. Pasted text may end its rows with
// CR LF, LF or CR.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

class QWidget;

namespace quelda {

class DataGrid;

// The picture onto the clipboard as an image.
void CopyPictureToClipboard(const QImage& picture);
// The widget's image, less a 2-pixel border on each side, onto the clipboard.
void CopyPictureToClipboard(QWidget& picture);

// Text of the selected block: cells joined by TAB, every row ended by CR LF.
QString GridSelectionText(const DataGrid& grid);
void CopyGridSelection(DataGrid& grid);
void CutGridSelection(DataGrid& grid);
void ClearGridSelection(DataGrid& grid);
void SelectAllGridCells(DataGrid& grid);
// Pastes the clipboard's text at the selection's top left cell. With
// `maxLength` above 0 a cell takes at most that many characters of its field,
// as many as typing lets it hold.
void PasteIntoGrid(DataGrid& grid, int maxLength = 0);
// Pastes `text` as PasteIntoGrid pastes the clipboard's text.
void PasteTextIntoGrid(DataGrid& grid, const QString& text, int maxLength = 0);

// One cell a paste writes.
struct PastedCell {
  int row = 0, col = 0;
  QString text;
  bool operator==(const PastedCell&) const = default;
};
// The cells pasting `text` at (top, left) writes into a grid of `rows` x
// `cols`, in order. A text without a line end goes whole (TABs included)
// into (top, left). Otherwise line i goes into row top + i and its field j
// (split at TAB) into column left + j; an empty field, or an empty line (one
// empty field), empties its cell. The text after the last line end, lines
// past the last row and fields past the last column are dropped; cells to
// the right of a short line are not written. An empty text writes nothing.
std::vector<PastedCell> PastedCells(const QString& text, int top, int left, int rows, int cols);

// The table a paste of `text` carries, by the cells that hold more than
// blanks: the lines to the last such one and the fields of the widest line
// to its last such one (a text without a line end is one cell). Blank
// lines and fields after them write only empty cells, and a grid may drop
// them at its end without losing a value.
struct PastedTableSize {
  int lines = 0, fields = 0;
};
PastedTableSize PastedTableSizeOf(const QString& text);

void InsertCellInRow(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
void DeleteCellInRow(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
void InsertCellInColumn(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
void DeleteCellInColumn(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
// Insert or delete at the current cell along the table's longer side.
void InsertGridCell(DataGrid& grid);
void DeleteGridCell(DataGrid& grid);

}  // namespace quelda
