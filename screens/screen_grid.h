// The grid of an input screen: a DataGrid that shows one grid of the
// project's input store and is never edited in place. Every key pressed on
// it is read in an event filter:
// - a character key goes through the grid key filter (digits, the point,
//   the minus sign where allowed); an accepted one is appended to the typing
//   buffer and the cell shows the whole buffer; a refused one beeps;
// - Backspace drops the last character (starting from the cell's text);
// - Enter runs the grid's Enter rule (screens/enter_rules.h): its message
//   in a "Data Check" box, the emptied cell, the new current cell, the focus
//   on to Next Screen.
// - Escape does nothing: the grid keeps the focus and the typed value, on
//   every screen (it is not the screen's Previous Screen there).
// A key is refused with a "Data Check" message naming the cell only where
// the save keeps no value (a reach the profile does not have). A record is
// typed field by field in any order, cleared and retyped, opened up in the
// middle: a record incomplete meanwhile (a value before the cell its record
// needs first, a record after an empty one, a cell emptied) is named by the
// save's question (project/dropped_records.h), never refused key by key.
// A click, a change of the current cell and every Enter empty the buffer.
// A press on a heading is a click on the grid: it takes the focus.
// Gaining the focus from the keyboard (Tab, Backtab, a shortcut) makes row
// 1, column 1 current; a click keeps the cell clicked, and a message box or
// another window giving the focus back keeps the cell the user left.
//
// A paste is checked whole before anything changes (a text without a line
// end is one line: its TABs part its cells), and refused with a
// "Data Check" message when it does not fit the grid, or when a value is not
// what typing could put into its cell (a number of at most ten characters,
// negative only where the grid takes a minus sign).
//
// The store is the only copy of the values: typed text and Edit commands
// write to it (which marks the project changed), and the grid refreshes
// itself from it when the store reports a change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/gui/data_grid.h"
#include "screens/enter_rules.h"
#include "screens/entry.h"
#include "screens/grid_commands.h"

namespace quelda {

class InputStore;

class ScreenGrid : public DataGrid {
  Q_OBJECT
 public:
  using EnterRule = quelda::EnterRule;

  // `name`: the store's grid ("frmStructureTable.grdTable"); the grid takes
  // the store's rows and columns with one fixed row and column.
  ScreenGrid(InputStore& inputs, std::string name, EnterRule enter, bool minusAllowed,
             QWidget* parent = nullptr);

  const std::string& Name() const { return name_; }
  // Called when Enter sends the focus on (the screen's Next Screen button).
  void SetFocusNext(std::function<void()> focusNext) { focusNext_ = std::move(focusNext); }
  // Header cells the store does not hold (row and column numbers).
  void SetHeader(int row, int col, const QString& text);

  // Shows the store's cells (the headers the store holds, and every data
  // cell), keeping the current cell.
  void Refresh();
  // The fixed columns' cells below the header row are the store's whole
  // (the constant hydrograph's time column): one the store holds empty is
  // shown empty, not left to numbers set by the screen.
  void SetFixedColumnsStored(bool stored) { fixedColumnsStored_ = stored; }
  // What a message calls the grid's columns where its points run along
  // them ("Point"; the conditions grid's are reaches).
  void SetColumnItem(const QString& item) { columnItem_ = item; }
  // How a message names a data cell: "Row 3, Elevation, ft" in a table of
  // rows, "Point 20, Elev (ft)" where the points run along the columns.
  QString CellName(int row, int col) const;

  // ---- Edit menu commands; each writes the changed cells to the store in
  // one batch.
  void Copy();
  void Cut();
  void Delete();
  void Paste();
  void SelectAll();
  void Shift(GridTable table, GridCommand command);

  // When the engineer last pressed the grid (a cell or a heading) or gave
  // it the focus, in the order of all grids' touches; 0 when never. The
  // Edit commands act on the grid in view touched last.
  std::uint64_t LastTouched() const { return touched_; }
  // Of `grids`, the one on view touched last, else the first on view; null
  // when none is on view.
  static ScreenGrid* InViewTouchedLast(const std::vector<ScreenGrid*>& grids);

  const CellTypingBuffer& Typing() const { return typing_; }
  // Empties the typing buffer (an Enter rule that keeps the current cell).
  void ClearTyping() { typing_.Clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // A pasted value as the cell takes it: `text` trimmed of the blanks
  // around it, or the fault that keeps it out.
  virtual PastedValueFault TakePastedValue(int row, int col, std::string& text) const;
  // Why the save keeps no value in a data cell (empty: it keeps one), in
  // the words of a message after the cell's name.
  virtual QString CellNotKept(int row, int col) const {
    (void)row;
    (void)col;
    return {};
  }
  // A typed key (or a Backspace) leaving `text` in the cell at (row, col)
  // is refused when the save keeps no value in that cell (CellNotKept): the
  // message names the cell.
  bool RefusesTyping(int row, int col, const std::string& text);

 private:
  void TypeKey(KeyVerdict verdict, char c);
  void Enter();
  void WriteCell(int row, int col, const std::string& text);
  // Every data cell of the widget into the store, in one batch.
  void StoreAll();
  void Touch();

  InputStore& inputs_;
  std::string name_;
  EnterRule enter_;
  bool minusAllowed_;
  bool fixedColumnsStored_ = false;
  std::uint64_t touched_ = 0;
  QString columnItem_ = "Point";
  CellTypingBuffer typing_;
  std::function<void()> focusNext_;
};

}  // namespace quelda
