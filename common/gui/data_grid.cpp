/*
 * Draws a table with header cells and keeps those headers in view through three overlay views that
 * share the grid's model and selection model. Changes of section size, geometry or scroll range
 * lead to PlaceFrozenViews, which sizes the overlays and then calls FollowScrolling to line up
 * their scroll bars. The grid alone holds the scroll position, the current cell and the selection;
 * the overlays copy or forward. StyleCell marks cells as header or data whenever the fixed counts
 * or the table size change.
 */
#include "common/gui/data_grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace quelda {

namespace {

// Part of the grid's own model shown in place over the grid. A press on one
// of its cells is the grid's press on that header cell; a wheel turned over
// it scrolls the grid; it never takes the focus.
class FrozenTableView : public QTableView {
 public:
  // setModel gives the view a selection model of its own, so the grid's is set after it. With auto
  // scroll on, the view would scroll itself to the shared current cell and drift away from the
  // grid.
  explicit FrozenTableView(DataGrid* grid) : QTableView(grid), grid_(grid) {
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoScroll(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    hide();
  }

 protected:
  // The model is the grid's, so the index already has the grid's numbering. A press beyond the
  // last cell is accepted too, so it does not pass on to the parent grid.
  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit grid_->FixedCellPressed(index.row(), index.column());
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(grid_->viewport(), event); }

 private:
  DataGrid* grid_;
};

// A new default or least size resizes every section of a header: the
// grid's sizes are copied over again after one.
void FollowSizes(QHeaderView* to, const QHeaderView& from) {
  bool changed = false;
  if (to->minimumSectionSize() != from.minimumSectionSize()) {
    to->setMinimumSectionSize(from.minimumSectionSize());
    changed = true;
  }
  if (to->defaultSectionSize() != from.defaultSectionSize()) {
    to->setDefaultSectionSize(from.defaultSectionSize());
    changed = true;
  }
  // Ordinary resizes arrive through sectionResized, so the copying below is left for a changed
  // default or least size.
  if (!changed) return;
  for (int i = 0; i < from.count() && i < to->count(); ++i) to->resizeSection(i, from.sectionSize(i));
}

}  // namespace

DataGrid::DataGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QTableWidget(rows, cols, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  BuildFrozenViews();
  SetFixedRows(fixedRows);
  SetFixedCols(fixedCols);
  if (rows > fixedRows && cols > fixedCols) SetCurrentCell(fixedRows, fixedCols);
}

DataGrid::~DataGrid() {
  // Before the model they show goes.
  for (QTableView*& v : frozen_) {
    delete v;
    v = nullptr;
  }
}

void DataGrid::BuildFrozenViews() {
  for (QTableView*& v : frozen_) v = new FrozenTableView(this);
  // Sizes set on the grid's rows and columns are the frozen views' too.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    // Only the grid's own headers are connected here, so resizing a view's column does not call
    // back into this handler.
    for (QTableView* v : frozen_) v->setColumnWidth(column, size);
    PlaceFrozenViews();
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
    for (QTableView* v : frozen_) v->setRowHeight(row, size);
    PlaceFrozenViews();
  });
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, &DataGrid::FollowScrolling);
    connect(bar, &QScrollBar::rangeChanged, this, &DataGrid::FollowScrolling);
  }
  // A view works out its own scroll ranges when it is laid out, and these must give way to the
  // grid's. FollowScrolling changes the same bars and so calls itself again; this ends because a
  // bar emits nothing when its range and value stay the same.
  for (QTableView* v : frozen_) {
    for (QScrollBar* bar : {v->horizontalScrollBar(), v->verticalScrollBar()})
      connect(bar, &QScrollBar::rangeChanged, this, &DataGrid::FollowScrolling);
  }
}

void DataGrid::PlaceFrozenViews() {
  // The views are missing until BuildFrozenViews has run and again during destruction, while
  // layout calls can still arrive.
  if (!frozen_[0]) return;
  // The fixed counts may exceed the table: one fixed row in an empty grid counts as none here.
  const int rows = std::min(fixedRows_, rowCount()), cols = std::min(fixedCols_, columnCount());
  int height = 0, width = 0;
  for (int r = 0; r < rows; ++r)
    if (!isRowHidden(r)) height += rowHeight(r);
  for (int c = 0; c < cols; ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  const QRect area = viewport()->geometry();
  // Two header rows of 30 pixels need 60, but in a viewport 40 high the view gets 40.
  height = std::min(height, area.height());
  width = std::min(width, area.width());
  auto place = [&](Frozen which, int w, int h) {
    QTableView* v = FrozenView(which);
    FollowSizes(v->horizontalHeader(), *horizontalHeader());
    FollowSizes(v->verticalHeader(), *verticalHeader());
    // A scroll bar value counts sections in one mode and pixels in the other, so copied values
    // only fit when the modes agree.
    v->setHorizontalScrollMode(horizontalScrollMode());
    v->setVerticalScrollMode(verticalScrollMode());
    v->setWordWrap(wordWrap());
    v->setTextElideMode(textElideMode());
    v->setShowGrid(showGrid());
    v->setGridStyle(gridStyle());
    // The views are children of the grid, not of its viewport, so they need the viewport's offset
    // inside the grid.
    v->setGeometry(area.x(), area.y(), w, h);
    v->setVisible(w > 0 && h > 0);
    v->raise();
  };
  // Top and Left overlap where they meet. Corner is placed, and so raised, last to cover both.
  place(Frozen::Top, area.width(), height);
  place(Frozen::Left, width, area.height());
  place(Frozen::Corner, width, height);
  FollowScrolling();
}

void DataGrid::FollowScrolling() {
  if (!frozen_[0]) return;
  auto follow = [](QScrollBar* bar, const QScrollBar* by) {
    // The range goes first because setValue clamps to it: 12 would end as 5 in a bar still running
    // from 0 to 5. Without a bar to follow, the range 0 to 0 pins the view at its start.
    bar->setRange(by ? by->minimum() : 0, by ? by->maximum() : 0);
    bar->setValue(by ? by->value() : 0);
  };
  QTableView* top = FrozenView(Frozen::Top);
  QTableView* left = FrozenView(Frozen::Left);
  QTableView* corner = FrozenView(Frozen::Corner);
  follow(top->horizontalScrollBar(), horizontalScrollBar());
  follow(top->verticalScrollBar(), nullptr);
  follow(left->horizontalScrollBar(), nullptr);
  follow(left->verticalScrollBar(), verticalScrollBar());
  follow(corner->horizontalScrollBar(), nullptr);
  follow(corner->verticalScrollBar(), nullptr);
}

void DataGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  PlaceFrozenViews();
}

void DataGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  // The base call comes first, as it settles the scroll bars and with them the viewport area
  // measured here.
  PlaceFrozenViews();
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableWidget::scrollTo(index, hint);
  if (!index.isValid() || !frozen_[0]) return;
  // A cell beyond the headers is brought out from under them.
  const QTableView* top = FrozenView(Frozen::Top);
  const QTableView* left = FrozenView(Frozen::Left);
  // The base class counts a cell under the header view as visible. With rows of 30 pixels, two of
  // them headers, and row 5 at the top, the bar steps from 5 to 3, where row 5 starts at 60, just
  // below the headers. The minimum ends the loop when there is no more room.
  if (index.row() >= fixedRows_ && top->isVisible()) {
    QScrollBar* bar = verticalScrollBar();
    while (bar->value() > bar->minimum() && visualRect(index).top() < top->height()) bar->setValue(bar->value() - 1);
  }
  if (index.column() >= fixedCols_ && left->isVisible()) {
    QScrollBar* bar = horizontalScrollBar();
    while (bar->value() > bar->minimum() && visualRect(index).left() < left->width()) bar->setValue(bar->value() - 1);
  }
}

void DataGrid::StyleCell(int row, int col) {
  QTableWidgetItem* it = item(row, col);
  if (IsFixed(row, col)) {
    // A header cell needs an item to carry its flags and background; a data cell without one is
    // left empty.
    if (!it) {
      it = new QTableWidgetItem;
      setItem(row, col, it);
    }
    it->setFlags(Qt::ItemIsEnabled);
    it->setBackground(palette().button());
  } else if (it) {
    // Needed when a header cell becomes a data cell after a fixed count is lowered. Flags and
    // background set elsewhere on a data cell are overwritten as well.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    it->setBackground(QBrush());
  }
}

void DataGrid::SetRows(int rows) {
  const int old = rowCount();
  setRowCount(rows);
  // Growing from 3 to 5 rows styles rows 3 and 4; shrinking styles nothing.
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
  // A count above rowCount is kept, so rows added later are styled as headers up to it.
  fixedRows_ = std::max(0, n);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(r, c);
  PlaceFrozenViews();
}

void DataGrid::SetFixedCols(int n) {
  fixedCols_ = std::max(0, n);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) StyleCell(r, c);
  PlaceFrozenViews();
}

QString DataGrid::CellText(int row, int col) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void DataGrid::SetCellText(int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    // CellText already gives an empty string for a cell without an item, so none is made.
    if (text.isEmpty()) return;
    it = new QTableWidgetItem;
    setItem(row, col, it);
    StyleCell(row, col);
  }
  it->setText(text);
}

// Without a current cell currentRow is -1, which callers see as row 0.
int DataGrid::Row() const { return std::max(0, currentRow()); }
int DataGrid::Col() const { return std::max(0, currentColumn()); }

void DataGrid::SetCurrentCell(int row, int col) {
  setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
  if (currentRow() != row || currentColumn() != col) {
    // Header cells cannot be selected; they can still be the current cell.
    clearSelection();
    // NoUpdate leaves the selection empty, so RowSel and ColSel then return the current cell's own
    // row and column.
    setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
  }
}

void DataGrid::SetRow(int row) { SetCurrentCell(row, Col()); }
void DataGrid::SetCol(int col) { SetCurrentCell(Row(), col); }

// Gives the far edge of the selected range that holds the current cell. In rows 2 to 6, current
// row 2 gives 6 and current row 6 gives 2. If no range holds the current cell, its own row is
// returned.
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
  // Selecting a range adds to what is selected, so the old selection goes first. The current cell
  // stays put as the fixed corner: from (4, 2), the corner (1, 3) selects rows 1 to 4 and columns
  // 2 to 3.
  clearSelection();
  setRangeSelected(QTableWidgetSelectionRange(std::min(r, rowSel), std::min(c, colSel),
                                              std::max(r, rowSel), std::max(c, colSel)),
                   true);
}

// ColSel is read before ApplySelection clears the selection, so the other side of the rectangle
// survives.
void DataGrid::SetRowSel(int row) { ApplySelection(row, ColSel()); }
void DataGrid::SetColSel(int col) { ApplySelection(RowSel(), col); }

GridRect DataGrid::Selection() const {
  const int r = Row(), c = Col(), rs = RowSel(), cs = ColSel();
  return GridRect{std::min(r, rs), std::min(c, cs), std::max(r, rs), std::max(c, cs)};
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && IsFixed(index.row(), index.column())) {
    emit FixedCellPressed(index.row(), index.column());
    event->accept();
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void DataGrid::SetTopRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  // PositionAtTop alone would put the row under the header view; the scrollTo override then steps
  // back. The current column is passed so that the grid does not scroll sideways to another one.
  scrollTo(model()->index(row, std::max(0, Col())), QAbstractItemView::PositionAtTop);
}

}  // namespace quelda
