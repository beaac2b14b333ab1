// The input store: every value the input screens hold, kept without any
// widget so that the deck writer and reader, the job texts, the runs and the
// tests work on a project with no window open.
//
// API in short
// ------------
// * Controls are addressed by "<screen>.<control>", an element of a control
//   array by "<screen>.<control>(<i>)":  "frmDamSurface.txtUpSlope",
//   "Properties.optHcModel(1)", "frmAuxSpillways.txtsway(2)",
//   "frmAuxRatingTable.grdTable(0)". An unknown name or an element outside
//   its array throws StoreError (never a silent write elsewhere).
// * Text boxes and labels: Text / SetText (texts as typed, never trimmed).
// * Option buttons: Option() reads -1 (set) or 0; IsSet() as a bool.
//   SelectOption sets one option and clears the others of its group (the
//   buttons of one frame; for an option array, the buttons of the same index).
//   ClearOption clears one option (a group may then have none set).
// * Check boxes: Check() reads 1 (ticked) or 0; SetCheck.
// * Combo boxes: ComboIndex() (-1 = nothing chosen) and ComboText();
//   SetComboIndex runs the combo's handler (frmAuxSpillways.cmbAuxSpillways
//   sets the project's auxSpillwayCount, see Project).
// * Grids: Cell / SetCell (row, column as the screen numbers them, row 0 and
//   column 0 being the headings), Rows / Cols. CellTrimmed strips blanks as
//   the deck writer reads grid cells. SetCells writes many cells of one grid
//   and notifies once (an Edit command that shifts a whole table).
// * Enabled state of any control: Enabled / SetEnabled (the material editor
//   disables a property box that shows "PDF").
// * Every control starts with the initial value its screen's load handler
//   gives. ResetScreen(form) puts one screen back to those values (what
//   unloading a screen does); ResetAll does it for every screen.
// * Listeners: AddListener(fn) -> id; fn(name) is called after every change
//   with the control's full name ("frmDamSurface.txtUpSlope",
//   "frmAuxSpillways.optNone(1)", "frmStructureTable.grdTable"), or with "*"
//   when many values changed at once (reset of all screens, assignment of a
//   whole store), or "<form>.*" when one screen was reset. Screens bind their
//   widgets to the store and refresh from it on these calls.
// * Copying a store copies the values only; the copy has no listeners and no
//   handler. Assigning a store replaces the values, keeps the target's
//   listeners and handler, and reports "*".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// A name or index that the store does not hold.
class StoreError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

enum class ControlKind { Text, Option, Check, Combo, Grid };

class InputStore {
 public:
  using Listener = std::function<void(const std::string& name)>;
  // Called after a combo's selection changed through SetComboIndex.
  using ComboHandler = std::function<void(const std::string& name, int index)>;

  InputStore();
  InputStore(const InputStore& other);
  InputStore& operator=(const InputStore& other);
  ~InputStore();

  // --- text boxes and labels
  const std::string& Text(std::string_view name) const;
  void SetText(std::string_view name, std::string_view value);

  // --- option buttons (-1 set, 0 clear)
  int Option(std::string_view name) const;
  bool IsSet(std::string_view name) const { return Option(name) == -1; }
  void SelectOption(std::string_view name);
  void ClearOption(std::string_view name);
  // The option of `name`'s group that is set; empty when none is.
  std::string SelectedOf(std::string_view name) const;

  // --- check boxes (1 ticked, 0 clear)
  int Check(std::string_view name) const;
  void SetCheck(std::string_view name, int value);

  // --- combo boxes
  int ComboIndex(std::string_view name) const;
  std::string ComboText(std::string_view name) const;
  void SetComboIndex(std::string_view name, int index);
  const std::vector<std::string>& ComboItems(std::string_view name) const;

  // --- grids
  int Rows(std::string_view grid) const;
  int Cols(std::string_view grid) const;
  const std::string& Cell(std::string_view grid, int row, int col) const;
  std::string CellTrimmed(std::string_view grid, int row, int col) const;
  void SetCell(std::string_view grid, int row, int col, std::string_view value);
  struct CellValue {
    int row = 0, col = 0;
    std::string text;
  };
  // Writes every cell given (all checked first: one outside the grid throws
  // StoreError and nothing is written); one notification when any changed.
  void SetCells(std::string_view grid, const std::vector<CellValue>& cells);
  // Empties the data cells (rows >= fixedRows, cols >= fixedCols).
  void ClearGridData(std::string_view grid, int fixedRows = 1, int fixedCols = 1);

  // --- any control
  bool Has(std::string_view name) const;
  ControlKind KindOf(std::string_view name) const;
  bool Enabled(std::string_view name) const;
  void SetEnabled(std::string_view name, bool enabled);

  // --- screens
  void ResetScreen(std::string_view form);
  void ResetAll();
  // The controls of a screen (full names), in definition order.
  std::vector<std::string> ControlsOf(std::string_view form) const;
  // Every screen (form) that has controls in the store.
  std::vector<std::string> Forms() const;

  // --- definitions (the store defines the deck's controls itself; screens
  // may add controls of their own with their initial values)
  void DefineText(const std::string& name, const std::string& initial = "");
  void DefineOption(const std::string& name, const std::string& group, bool initial);
  void DefineCheck(const std::string& name, int initial = 0);
  void DefineCombo(const std::string& name, std::vector<std::string> items, int initial = -1);
  void DefineGrid(const std::string& name, int rows, int cols);
  // Initial text of a grid cell (headings, preset values).
  void DefineCell(const std::string& grid, int row, int col, const std::string& initial);

  // --- listeners and the combo handler
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void SetComboHandler(ComboHandler handler);

 private:
  struct Control;
  struct Values;
  Control& Find(std::string_view name, ControlKind kind);
  const Control& Find(std::string_view name, ControlKind kind) const;
  void Notify(const std::string& name);
  void DefineAll();

  std::unique_ptr<Values> values_;
  std::map<int, Listener> listeners_;
  int nextListenerId_ = 1;
  ComboHandler comboHandler_;
};

}  // namespace quelda
