#include "common/gui/data_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace quelda {

DataGrid::DataGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(rows, cols, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  SetFixedRows(fixedRows);
  SetFixedCols(fixedCols);
  if (rows > fixedRows && cols > fixedCols) SetCurrentCell(fixedRows, fixedCols);
}

void DataGrid::StyleCell(int row, int col) {
  QTableWidgetItem* it = item(row, col);
  if (IsFixed(row, col)) {
    if (!it) {
      it = new QTableWidgetItem;
      setItem(row, col, it);
    }
    it->setFlags(Qt::ItemIsEnabled);
    it->setBackground(palette().button());
  } else if (it) {
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    it->setBackground(QBrush());
  }
}

void DataGrid::SetRows(int rows) {
  const int old = rowCount();
  setRowCount(rows);
  for (int r = old; r < rows; ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(r, c);
}

void DataGrid::SetCols(int cols) {
  const int old = columnCount();
  setColumnCount(cols);
  for (int c = old; c < cols; ++c)
    for (int r = 0; r < rowCount(); ++r) StyleCell(r, c);
}

void DataGrid::SetFixedRows(int n) {
  fixedRows_ = std::max(0, n);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(r, c);
}

void DataGrid::SetFixedCols(int n) {
  fixedCols_ = std::max(0, n);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(r, c);
}

QString DataGrid::CellText(int row, int col) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void DataGrid::SetCellText(int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    if (text.isEmpty()) return;
    it = new QTableWidgetItem;
    setItem(row, col, it);
    StyleCell(row, col);
  }
  it->setText(text);
}

int DataGrid::Row() const { return std::max(0, currentRow()); }
int DataGrid::Col() const { return std::max(0, currentColumn()); }

void DataGrid::SetCurrentCell(int row, int col) {
  setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
  if (currentRow() != row || currentColumn() != col) {
    // Header cells cannot be selected; they can still be the current cell.
    clearSelection();
    setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
  }
}

void DataGrid::SetRow(int row) { SetCurrentCell(row, Col()); }
void DataGrid::SetCol(int col) { SetCurrentCell(Row(), col); }

int DataGrid::RowSel() const {
  const int r = Row(), c = Col();
  for (const auto& rg : selectedRanges()) {
    if (rg.topRow() <= r && r <= rg.bottomRow() && rg.leftColumn() <= c && c <= rg.rightColumn())
      return rg.topRow() == r ? rg.bottomRow() : rg.topRow();
  }
  return r;
}

int DataGrid::ColSel() const {
  const int r = Row(), c = Col();
  for (const auto& rg : selectedRanges()) {
    if (rg.topRow() <= r && r <= rg.bottomRow() && rg.leftColumn() <= c && c <= rg.rightColumn())
      return rg.leftColumn() == c ? rg.rightColumn() : rg.leftColumn();
  }
  return c;
}

void DataGrid::ApplySelection(int rowSel, int colSel) {
  const int r = Row(), c = Col();
  clearSelection();
  setRangeSelected(QTableWidgetSelectionRange(std::min(r, rowSel), std::min(c, colSel),
                                              std::max(r, rowSel), std::max(c, colSel)),
                   true);
}

void DataGrid::SetRowSel(int row) { ApplySelection(row, ColSel()); }
void DataGrid::SetColSel(int col) { ApplySelection(RowSel(), col); }

GridRect DataGrid::Selection() const {
  const int r = Row(), c = Col(), rs = RowSel(), cs = ColSel();
  return GridRect{std::min(r, rs), std::min(c, cs), std::max(r, rs), std::max(c, cs)};
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && IsFixed(index.row(), index.column())) {
    event->accept();
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void DataGrid::SetTopRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  scrollTo(model()->index(row, std::max(0, Col())), QAbstractItemView::PositionAtTop);
}

}  // namespace quelda
