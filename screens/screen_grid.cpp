#include "screens/screen_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

#include "common/gui/grid_clipboard.h"
#include "common/gui/messages.h"
#include "project/input_store.h"

namespace quelda {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One cell a paste writes, as the grid will hold it.
struct PasteCell {
  int row = 0, col = 0;
  std::string text;
};

}  // namespace

ScreenGrid::ScreenGrid(InputStore& inputs, std::string name, EnterRule enter, bool minusAllowed,
                       QWidget* parent)
    : DataGrid(inputs.Rows(name), inputs.Cols(name), 1, 1, parent),
      inputs_(inputs),
      name_(std::move(name)),
      enter_(enter),
      minusAllowed_(minusAllowed) {
  setObjectName(Q(name_.substr(name_.find('.') + 1)));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  installEventFilter(this);
  connect(this, &QTableWidget::currentCellChanged, this, [this] { typing_.Clear(); });
  connect(this, &QTableWidget::cellPressed, this, [this] {
    typing_.Clear();
    Touch();
  });
  connect(this, &DataGrid::FixedCellPressed, this, [this] {
    typing_.Clear();
    Touch();
    setFocus(Qt::MouseFocusReason);
  });
  Refresh();
}

void ScreenGrid::Touch() {
  static std::uint64_t touches = 0;
  touched_ = ++touches;
}

ScreenGrid* ScreenGrid::InViewTouchedLast(const std::vector<ScreenGrid*>& grids) {
  ScreenGrid* found = nullptr;
  for (ScreenGrid* g : grids)
    if (g && g->isVisible() && (!found || g->LastTouched() > found->LastTouched())) found = g;
  return found;
}

void ScreenGrid::SetHeader(int row, int col, const QString& text) { SetCellText(row, col, text); }

void ScreenGrid::Refresh() {
  const int rows = Rows(), cols = Cols();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const QString text = Q(inputs_.Cell(name_, r, c));
      const bool header = r < FixedRows() || (c < FixedCols() && !fixedColumnsStored_);
      if (header && text.isEmpty()) continue;  // numbers set by the screen
      if (CellText(r, c) != text) SetCellText(r, c, text);
    }
}

void ScreenGrid::focusInEvent(QFocusEvent* event) {
  DataGrid::focusInEvent(event);
  Touch();
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      SetCurrentCell(1, 1);
      break;
    default:
      // A click: the focus comes before the press, and making row 1,
      // column 1 current would scroll the grid back under the mouse; the
      // press makes the cell clicked current. A message box or another
      // window giving the focus back: the current cell stays where the user
      // left it.
      break;
  }
}

bool ScreenGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != this || event->type() != QEvent::KeyPress) return DataGrid::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  char32_t ch = text.isEmpty() ? 0 : text.toUcs4().value(0);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) ch = 13;
  // Escape stays in the grid, whatever the screen's Escape does elsewhere.
  if (key->key() == Qt::Key_Escape) return true;
  const KeyVerdict verdict = GridCellKey(ch, minusAllowed_);
  if (verdict == KeyVerdict::Pass) return false;
  TypeKey(verdict, static_cast<char>(ch));
  return true;
}

void ScreenGrid::TypeKey(KeyVerdict verdict, char c) {
  const int r = Row(), k = Col();
  const bool dataCell = r >= FixedRows() && k >= FixedCols();
  switch (verdict) {
    case KeyVerdict::Refuse:
      QApplication::beep();
      return;
    case KeyVerdict::Accept:
      if (!dataCell) return;
      if (auto t = typing_.Type(c)) {
        if (RefusesTyping(r, k, *t)) return;
        WriteCell(r, k, *t);
      } else {
        QApplication::beep();  // the cell holds a whole field
      }
      return;
    case KeyVerdict::Backspace:
      if (!dataCell) return;
      if (auto t = typing_.Backspace(CellText(r, k).toStdString())) {
        if (RefusesTyping(r, k, *t)) return;
        WriteCell(r, k, *t);
      }
      return;
    case KeyVerdict::Enter:
      Enter();
      return;
    case KeyVerdict::Pass:
      return;
  }
}

void ScreenGrid::Enter() {
  const CellReader cells = [this](int row, int col) { return CellText(row, col).toStdString(); };
  const int r = Row(), c = Col();
  const EnterOutcome o = enter_(cells, r, c);
  if (o.emptyCell) WriteCell(r, c, "");
  SetCurrentCell(o.row, o.col);
  if (o.message) ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle, o.message);
  if (o.focusNext && focusNext_) focusNext_();
  typing_.Clear();
}

void ScreenGrid::WriteCell(int row, int col, const std::string& text) {
  SetCellText(row, col, Q(text));
  inputs_.SetCell(name_, row, col, text);
}

void ScreenGrid::StoreAll() {
  std::vector<InputStore::CellValue> cells;
  for (int r = FixedRows(); r < Rows(); ++r)
    for (int c = FixedCols(); c < Cols(); ++c) cells.push_back({r, c, CellText(r, c).toStdString()});
  inputs_.SetCells(name_, cells);
}

void ScreenGrid::Copy() { CopyGridSelection(*this); }

// Only a value the save can never keep in its cell is refused as it is
// typed. A record is typed field by field in any order, and a table is
// cleared, retyped or opened up in the middle: a record incomplete or empty
// meanwhile is named by the save's question, never refused key by key.
bool ScreenGrid::RefusesTyping(int row, int col, const std::string& text) {
  const QString why = CellNotKept(row, col);
  if (why.isEmpty() || text.empty()) return false;
  typing_.Clear();
  SetCurrentCell(row, col);
  ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle, CellName(row, col) + ": " + why + ".");
  return true;
}

void ScreenGrid::Cut() {
  CutGridSelection(*this);
  StoreAll();
}

void ScreenGrid::Delete() {
  ClearGridSelection(*this);
  StoreAll();
}

QString ScreenGrid::CellName(int row, int col) const {
  const auto heading = [](QString text) {
    text = text.simplified();
    while (text.endsWith(':')) text.chop(1);
    return text;
  };
  const bool points = Cols() > Rows();
  const QString item = points ? QString("%1 %2").arg(columnItem_).arg(col) : QString("Row %1").arg(row);
  const QString label = FixedCols() > 0 && points    ? heading(CellText(row, 0))
                        : FixedRows() > 0 && !points ? heading(CellText(0, col))
                                                     : QString();
  return label.isEmpty() ? QString("%1, column %2").arg(item).arg(col) : item + ", " + label;
}

PastedValueFault ScreenGrid::TakePastedValue(int, int, std::string& text) const {
  const auto first = text.find_first_not_of(" \t");
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  return GridValueFault(text, minusAllowed_);
}

// "1 row", "2 rows".
static QString Counted(int n, const char* what) { return QString("%1 %2%3").arg(n).arg(what).arg(n == 1 ? "" : "s"); }

void ScreenGrid::Paste() {
  // A pasted cell holds what a typed one can: a paste with a value typing
  // could not give changes nothing. The records it leaves incomplete are
  // the save question's, as typed ones are.
  QString clip = QApplication::clipboard()->text();
  // One line copied without its line end (a spreadsheet's cells, a line of
  // a text) is that line: its TABs part its cells, as in a line that ends.
  if (!clip.contains('\n') && !clip.contains('\r')) clip += "\r\n";
  const GridRect at = Selection();
  const PastedTableSize size = PastedTableSizeOf(clip);
  const int rowsFree = Rows() - at.top, colsFree = Cols() - at.left;
  if (size.lines > rowsFree || size.fields > colsFree) {
    // The cell pasted at by the names the messages give it ("Row 4,
    // Discharge, cfs"): the grid's own column index would call the
    // hydrograph's discharges "column 1".
    ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle,
                QString("The pasted table has %1 and %2; from %3 on, the grid holds %4 and %5. Nothing was pasted.")
                    .arg(Counted(size.lines, "row"), Counted(size.fields, "column"), CellName(at.top, at.left),
                         Counted(rowsFree, "row"), Counted(colsFree, "column")));
    return;
  }
  std::vector<PasteCell> pasted;
  for (const PastedCell& p : PastedCells(clip, at.top, at.left, Rows(), Cols())) {
    std::string text = p.text.toStdString();
    if (const PastedValueFault fault = TakePastedValue(p.row, p.col, text); fault != PastedValueFault::None) {
      ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle,
                  QString("%1: \"%2\" %3. Nothing was pasted.")
                      .arg(CellName(p.row, p.col), p.text.trimmed(), QString::fromLatin1(PastedValueFaultText(fault))));
      return;
    }
    pasted.push_back({p.row, p.col, text});
  }
  for (const PasteCell& p : pasted)
    if (const QString why = CellNotKept(p.row, p.col); !why.isEmpty() && !p.text.empty()) {
      ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle,
                  CellName(p.row, p.col) + ": " + why + ". Nothing was pasted.");
      return;
    }
  SetCurrentCell(at.top, at.left);
  for (const PasteCell& p : pasted) SetCellText(p.row, p.col, Q(p.text));
  StoreAll();
}

void ScreenGrid::SelectAll() { SelectAllGridCells(*this); }

void ScreenGrid::Shift(GridTable table, GridCommand command) {
  const ShiftPlan plan = PlanShift(table, command, Row(), Col());
  // An insert on a full table would lose its last record: refused, naming
  // it, before anything moves.
  std::vector<std::string> lost;
  int record = 0;
  for (const GridCell& c : CellsPushedOut(plan)) {
    const QString text = CellText(c.row, c.col).trimmed();
    if (text.isEmpty()) continue;
    lost.push_back(text.toStdString());
    record = table == GridTable::DamSurface ? c.col : c.row;
  }
  if (!lost.empty()) {
    ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle,
                QString::fromStdString(PushedOutMessage(table, command, record, lost)));
    return;
  }
  for (const ShiftCall& s : plan.calls) {
    switch (s.op) {
      case ShiftOp::InsertCellInColumn: InsertCellInColumn(*this, s.row, s.col, s.lastRow, s.lastCol); break;
      case ShiftOp::DeleteCellInColumn: DeleteCellInColumn(*this, s.row, s.col, s.lastRow, s.lastCol); break;
      case ShiftOp::InsertCellInRow: InsertCellInRow(*this, s.row, s.col, s.lastRow, s.lastCol); break;
      case ShiftOp::DeleteCellInRow: DeleteCellInRow(*this, s.row, s.col, s.lastRow, s.lastCol); break;
    }
  }
  SetCurrentCell(plan.row, plan.col);
  if (!plan.calls.empty()) StoreAll();
}

}  // namespace quelda
