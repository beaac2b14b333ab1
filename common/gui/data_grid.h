// The data grid of the input screens and tables: a table whose first
// `FixedRows` rows and `FixedCols` columns are headers. Rows and columns are
// numbered from 0 with the header rows and columns included, as the grid
// routines expect. The current cell is (Row, Col); the selection is the
// rectangle between it and the corner (RowSel, ColSel).
//
// The header rows and columns stay in view while the grid scrolls: views of
// the grid's own model lie over its top rows and left columns and follow its
// scrolling, so the cells, their numbers and the selection are the grid's
// whatever is scrolled. A press on a header cell, on the grid or on a frozen
// view, is reported by FixedCellPressed with the cell's row and column.
#pragma once

#include <QString>
#include <QTableView>
#include <QTableWidget>

namespace quelda {

struct GridRect {
  int top = 0, left = 0, bottom = 0, right = 0;
};

class DataGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit DataGrid(int rows = 2, int cols = 2, int fixedRows = 1, int fixedCols = 1,
                    QWidget* parent = nullptr);
  ~DataGrid() override;

  int Rows() const { return rowCount(); }
  int Cols() const { return columnCount(); }
  void SetRows(int rows);
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  void SetFixedRows(int n);
  void SetFixedCols(int n);

  QString CellText(int row, int col) const;
  void SetCellText(int row, int col, const QString& text);

  // Current cell; setting either collapses the selection to the current cell.
  int Row() const;
  int Col() const;
  void SetRow(int row);
  void SetCol(int col);
  void SetCurrentCell(int row, int col);
  // The selection corner opposite the current cell.
  int RowSel() const;
  int ColSel() const;
  void SetRowSel(int row);
  void SetColSel(int col);
  // Rows from the smaller to the larger of Row and RowSel, columns likewise.
  GridRect Selection() const;

  QString Text() const { return CellText(Row(), Col()); }
  void SetText(const QString& text) { SetCellText(Row(), Col(), text); }

  // Scrolls so that `row` is the first visible scrollable row.
  void SetTopRow(int row);

  // The views that keep the header rows (Top), the header columns (Left)
  // and the cells where both meet (Corner) in view.
  enum class Frozen { Top, Left, Corner };
  QTableView* FrozenView(Frozen which) const { return frozen_[static_cast<int>(which)]; }

  // Keeps a scrolled-to cell clear of the frozen header rows and columns.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  void FixedCellPressed(int row, int col);

 protected:
  // Header cells cannot be clicked into: they never become current.
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  void ApplySelection(int rowSel, int colSel);
  void StyleCell(int row, int col);
  bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  void BuildFrozenViews();
  void PlaceFrozenViews();
  void FollowScrolling();

  int fixedRows_ = 0;
  int fixedCols_ = 0;
  QTableView* frozen_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace quelda
