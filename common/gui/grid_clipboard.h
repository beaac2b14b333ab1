// Editing commands of the data grids and the graphs' copy command. Grids
// exchange plain text with the clipboard: TAB between the cells of a row, CR
// LF after every row, as spreadsheets do. Pasted text may end its rows with
// CR LF, LF or CR.
#pragma once

#include <QImage>
#include <QString>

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
void PasteIntoGrid(DataGrid& grid);
// Pastes `text` as PasteIntoGrid pastes the clipboard's text.
void PasteTextIntoGrid(DataGrid& grid, const QString& text);

void InsertCellInRow(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
void DeleteCellInRow(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
void InsertCellInColumn(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
void DeleteCellInColumn(DataGrid& grid, int row, int column, int lastRow, int lastColumn);
// Insert or delete at the current cell along the table's longer side.
void InsertGridCell(DataGrid& grid);
void DeleteGridCell(DataGrid& grid);

}  // namespace quelda
