/*
 * Keeps the input screens' values in one map from full control name to record, each record
 * carrying its current value beside its initial one. The constructor fills the map through
 * DefineAll, and later Define calls can add to it. The typed readers and writers go through Find,
 * which checks both name and kind. Writers then change the record and call Notify only when
 * something differed, so a listener reads the new value from the store. Resets and whole-store
 * assignment report once with a wildcard name instead. No call removes a single control, which
 * lets the code follow names from the order and group lists without testing the lookup.
 */
#include "project/input_store.h"

#include <algorithm>

namespace quelda {

// One record shape serves the five kinds, and only the fields of its own kind mean anything.
// `value` is shared: -1 or 0 for an option, 1 or 0 for a check box, the selected index for a
// combo.
struct InputStore::Control {
  ControlKind kind = ControlKind::Text;
  // The part of the full name before the first dot; ResetScreen and ControlsOf match it exactly,
  // case included.
  std::string form;
  // Text
  std::string text, initialText;
  // Option (group) / Check
  int value = 0, initialValue = 0;
  // Key into Values::groups. DefineAll prefixes it with the form name, so frames on different
  // screens cannot share a group.
  std::string group;
  // Combo
  std::vector<std::string> items;
  // Grid
  int rows = 0, cols = 0;
  // Row-major: cell (row, col) sits at row * cols + col. In a grid 5 columns wide, (2, 3) is
  // element 2 * 5 + 3 = 13. Both vectors keep the same length, rows * cols.
  std::vector<std::string> cells, initialCells;
  bool enabled = true, initialEnabled = true;

  // Puts the values and the enabled state back without telling anyone; the caller notifies once
  // afterwards. Items, rows and cols are part of the definition and stay as they are.
  void Reset() {
    text = initialText;
    value = initialValue;
    cells = initialCells;
    enabled = initialEnabled;
  }
};

// Holds plain values and no pointers between entries, so the default copy gives an independent
// store. Each name in `order` and `groups` must also be a key of `controls`, because those names
// are looked up unchecked. std::less<> allows searching by string_view without building a string.
struct InputStore::Values {
  std::map<std::string, Control, std::less<>> controls;
  std::vector<std::string> order;  // definition order
  std::map<std::string, std::vector<std::string>, std::less<>> groups;
};

namespace {

// "frmAuxSpillways.txtsway(2)" gives "frmAuxSpillways". In a name without a dot, find returns npos
// and substr then yields the whole name as the form.
std::string FormOf(std::string_view name) {
  auto dot = name.find('.');
  return std::string(name.substr(0, dot));
}

const char* KindName(ControlKind k) {
  switch (k) {
    case ControlKind::Text: return "text";
    case ControlKind::Option: return "option";
    case ControlKind::Check: return "check box";
    case ControlKind::Combo: return "combo box";
    case ControlKind::Grid: return "grid";
  }
  return "control";
}

// Strips only spaces and tabs, and only at the ends; a CR or LF stays. For a text of blanks alone
// b reaches e, and the result is empty.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

// values_ must exist before DefineAll runs, since the Define calls write straight into it.
InputStore::InputStore() : values_(std::make_unique<Values>()) { DefineAll(); }

// Only the values are named here, so the listeners, the next id and the combo handler take their
// defaults: none, 1 and none.
InputStore::InputStore(const InputStore& other)
    : values_(std::make_unique<Values>(*other.values_)) {}

// The source's definitions come along with its values: a control defined only in the target is
// gone afterwards. The combo handler does not run, so whatever it keeps in step must be refreshed
// from the "*" call. Self-assignment reports nothing.
InputStore& InputStore::operator=(const InputStore& other) {
  if (this != &other) {
    *values_ = *other.values_;
    Notify("*");
  }
  return *this;
}

// Defined here because the unique_ptr can destroy Values only where that type is complete.
InputStore::~InputStore() = default;

// Casting const away is sound because this overload runs on a non-const store; the lookup rules
// then live in the const version alone.
InputStore::Control& InputStore::Find(std::string_view name, ControlKind kind) {
  return const_cast<Control&>(static_cast<const InputStore*>(this)->Find(name, kind));
}

const InputStore::Control& InputStore::Find(std::string_view name, ControlKind kind) const {
  auto it = values_->controls.find(name);
  if (it == values_->controls.end())
    throw StoreError("no control named " + std::string(name));
  // The message names the kind asked for, not the kind found: Check() on a text box reports that
  // it "is not a check box".
  if (it->second.kind != kind)
    throw StoreError(std::string(name) + " is not a " + KindName(kind));
  return it->second;
}

void InputStore::Notify(const std::string& name) {
  // Copy: a listener may add or remove listeners.
  auto copy = listeners_;
  // Runs in ascending id order over the copy. A listener added during the round waits for the next
  // change, and one removed during it is still called this time. An exception from a listener
  // leaves through the setter, with the value already written.
  for (auto& [id, fn] : copy) fn(name);
}

// ---- texts
const std::string& InputStore::Text(std::string_view name) const {
  return Find(name, ControlKind::Text).text;
}

void InputStore::SetText(std::string_view name, std::string_view value) {
  auto& c = Find(name, ControlKind::Text);
  // Stopping on an equal text also ends the loop that would arise when a listener writes the same
  // text back from its widget.
  if (c.text == value) return;
  c.text = std::string(value);
  Notify(std::string(name));
}

// ---- options
int InputStore::Option(std::string_view name) const { return Find(name, ControlKind::Option).value; }

// Writes the whole group before the first notification, so a listener never sees two options set
// or none. With optEarth set, selecting optBare changes optEarth to 0 and optBare to -1, then
// reports those two in definition order; optRipRap is left out. Selecting the option already set
// reports nothing.
void InputStore::SelectOption(std::string_view name) {
  auto& c = Find(name, ControlKind::Option);
  std::vector<std::string> changed;
  for (const auto& other : values_->groups.at(c.group)) {
    auto& o = values_->controls.find(other)->second;
    int want = (other == name) ? -1 : 0;
    if (o.value != want) {
      o.value = want;
      changed.push_back(other);
    }
  }
  for (const auto& n : changed) Notify(n);
}

// Leaves the rest of the group alone, so unlike SelectOption it can end with no option set.
void InputStore::ClearOption(std::string_view name) {
  auto& c = Find(name, ControlKind::Option);
  if (c.value == 0) return;
  c.value = 0;
  Notify(std::string(name));
}

// `name` only picks the group, so any of its options gives the same answer.
std::string InputStore::SelectedOf(std::string_view name) const {
  const auto& c = Find(name, ControlKind::Option);
  for (const auto& other : values_->groups.at(c.group))
    if (values_->controls.find(other)->second.value == -1) return other;
  return {};
}

// ---- checks
int InputStore::Check(std::string_view name) const { return Find(name, ControlKind::Check).value; }

void InputStore::SetCheck(std::string_view name, int value) {
  auto& c = Find(name, ControlKind::Check);
  // Any non-zero value counts as ticked, so even the option buttons' -1 is stored as 1.
  int v = value ? 1 : 0;
  if (c.value == v) return;
  c.value = v;
  Notify(std::string(name));
}

// ---- combos
int InputStore::ComboIndex(std::string_view name) const { return Find(name, ControlKind::Combo).value; }

std::string InputStore::ComboText(std::string_view name) const {
  const auto& c = Find(name, ControlKind::Combo);
  if (c.value < 0) return {};
  return c.items[static_cast<size_t>(c.value)];
}

const std::vector<std::string>& InputStore::ComboItems(std::string_view name) const {
  return Find(name, ControlKind::Combo).items;
}

// The order is fixed: range check, value, listeners, enabled boxes, handler. A bad index throws
// before anything changes.
void InputStore::SetComboIndex(std::string_view name, int index) {
  auto& c = Find(name, ControlKind::Combo);
  // The cast keeps the comparison signed. Against the unsigned size, -1 would turn into a huge
  // number and be refused, although it is the valid "nothing chosen".
  if (index < -1 || index >= static_cast<int>(c.items.size()))
    throw StoreError("item " + std::to_string(index) + " outside the list of " + std::string(name));
  bool changed = c.value != index;
  c.value = index;
  if (changed) Notify(std::string(name));
  // The handler runs as a click would, also when the selection is unchanged.
  if (name == "frmAuxSpillways.cmbAuxSpillways" && index >= 0) {
    // The items are "0" to "3", so the index equals the count: index 2 enables txtsway(0) and
    // txtsway(1) and disables txtsway(2). An index of -1 skips this and leaves the boxes as they
    // were.
    for (int i = 0; i < 3; ++i) {
      SetEnabled("frmAuxSpillways.txtsway(" + std::to_string(i) + ")", i < index);
    }
  }
  // Comes last, so the handler finds the new index and the enabled boxes already in place. It also
  // runs for -1.
  if (comboHandler_) comboHandler_(std::string(name), index);
}

// ---- grids
int InputStore::Rows(std::string_view grid) const { return Find(grid, ControlKind::Grid).rows; }
int InputStore::Cols(std::string_view grid) const { return Find(grid, ControlKind::Grid).cols; }

const std::string& InputStore::Cell(std::string_view grid, int row, int col) const {
  const auto& c = Find(grid, ControlKind::Grid);
  // Each index is checked by itself, because a column too large could still land inside the
  // vector: in a 5-column grid (1, 5) would be element 10, which is cell (2, 0).
  if (row < 0 || row >= c.rows || col < 0 || col >= c.cols)
    throw StoreError("cell (" + std::to_string(row) + ", " + std::to_string(col) + ") outside " +
                     std::string(grid));
  return c.cells[static_cast<size_t>(row) * c.cols + col];
}

std::string InputStore::CellTrimmed(std::string_view grid, int row, int col) const {
  return Trim(Cell(grid, row, col));
}

// Heading cells can be written like any other. The notification carries the grid's name only, so a
// listener cannot tell which cell changed.
void InputStore::SetCell(std::string_view grid, int row, int col, std::string_view value) {
  auto& c = Find(grid, ControlKind::Grid);
  if (row < 0 || row >= c.rows || col < 0 || col >= c.cols)
    throw StoreError("cell (" + std::to_string(row) + ", " + std::to_string(col) + ") outside " +
                     std::string(grid));
  auto& cell = c.cells[static_cast<size_t>(row) * c.cols + col];
  if (cell == value) return;
  cell = std::string(value);
  Notify(std::string(grid));
}

void InputStore::SetCells(std::string_view grid, const std::vector<CellValue>& cells) {
  auto& c = Find(grid, ControlKind::Grid);
  // A separate pass before the writing, so a throw leaves the grid as it was.
  for (const auto& v : cells)
    if (v.row < 0 || v.row >= c.rows || v.col < 0 || v.col >= c.cols)
      throw StoreError("cell (" + std::to_string(v.row) + ", " + std::to_string(v.col) +
                       ") outside " + std::string(grid));
  bool changed = false;
  // Cells are written in the order given, so when one is listed twice the last text stands. An
  // empty list changes and reports nothing.
  for (const auto& v : cells) {
    auto& cell = c.cells[static_cast<size_t>(v.row) * c.cols + v.col];
    if (cell == v.text) continue;
    cell = v.text;
    changed = true;
  }
  if (changed) Notify(std::string(grid));
}

// Empties cells rather than restoring initial texts; only a reset brings presets back. Both bounds
// are used directly as start indices and must not be negative. The defaults spare column 0, so a
// grid with data there, such as the hydrograph tables, needs fixedCols 0.
void InputStore::ClearGridData(std::string_view grid, int fixedRows, int fixedCols) {
  auto& c = Find(grid, ControlKind::Grid);
  bool changed = false;
  for (int r = fixedRows; r < c.rows; ++r)
    for (int k = fixedCols; k < c.cols; ++k) {
      auto& cell = c.cells[static_cast<size_t>(r) * c.cols + k];
      if (!cell.empty()) {
        cell.clear();
        changed = true;
      }
    }
  if (changed) Notify(std::string(grid));
}

// ---- any control
bool InputStore::Has(std::string_view name) const {
  return values_->controls.find(name) != values_->controls.end();
}

ControlKind InputStore::KindOf(std::string_view name) const {
  auto it = values_->controls.find(name);
  if (it == values_->controls.end()) throw StoreError("no control named " + std::string(name));
  return it->second.kind;
}

bool InputStore::Enabled(std::string_view name) const {
  auto it = values_->controls.find(name);
  if (it == values_->controls.end()) throw StoreError("no control named " + std::string(name));
  return it->second.enabled;
}

// Works for every kind and reports the same name as a value change, so a listener has to reread
// both the value and the enabled state.
void InputStore::SetEnabled(std::string_view name, bool enabled) {
  auto it = values_->controls.find(name);
  if (it == values_->controls.end()) throw StoreError("no control named " + std::string(name));
  if (it->second.enabled == enabled) return;
  it->second.enabled = enabled;
  Notify(std::string(name));
}

// ---- screens
void InputStore::ResetScreen(std::string_view form) {
  bool any = false;
  for (auto& [name, c] : values_->controls)
    if (c.form == form) {
      c.Reset();
      any = true;
    }
  // No control matched the form, so nothing has been reset when this throws.
  if (!any) throw StoreError("no screen named " + std::string(form));
  // Sent even when every value already stood at its initial one. A reset combo goes back without
  // its handler running, so a listener must bring dependent state up to date.
  Notify(std::string(form) + ".*");
}

void InputStore::ResetAll() {
  for (auto& [name, c] : values_->controls) c.Reset();
  Notify("*");
}

// Walks `order` because the map itself is sorted by name. An unknown form gives an empty list
// here, where ResetScreen throws.
std::vector<std::string> InputStore::ControlsOf(std::string_view form) const {
  std::vector<std::string> out;
  for (const auto& n : values_->order)
    if (values_->controls.find(n)->second.form == form) out.push_back(n);
  return out;
}

std::vector<std::string> InputStore::Forms() const {
  std::vector<std::string> out;
  for (const auto& n : values_->order) {
    const auto& f = values_->controls.find(n)->second.form;
    // Keeps the first appearance of each form, so the result follows the order of definition.
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
  return out;
}

// ---- definitions
void InputStore::DefineText(const std::string& name, const std::string& initial) {
  Control c;
  c.kind = ControlKind::Text;
  c.form = FormOf(name);
  c.text = c.initialText = initial;
  // emplace does nothing when the name exists: the first definition and its current value stand,
  // and `order` gets no duplicate. The other Define calls for whole controls follow the same rule.
  if (values_->controls.emplace(name, std::move(c)).second) values_->order.push_back(name);
}

void InputStore::DefineOption(const std::string& name, const std::string& group, bool initial) {
  Control c;
  c.kind = ControlKind::Option;
  c.form = FormOf(name);
  c.group = group;
  c.value = c.initialValue = initial ? -1 : 0;
  // The group list grows only for a new name, so SelectOption meets each button once. The first
  // option of a group creates its list.
  if (values_->controls.emplace(name, std::move(c)).second) {
    values_->order.push_back(name);
    values_->groups[group].push_back(name);
  }
}

void InputStore::DefineCheck(const std::string& name, int initial) {
  Control c;
  c.kind = ControlKind::Check;
  c.form = FormOf(name);
  c.value = c.initialValue = initial ? 1 : 0;
  if (values_->controls.emplace(name, std::move(c)).second) values_->order.push_back(name);
}

// `initial` is taken unchecked and must be -1 or an index within `items`, since ComboText indexes
// the list with it.
void InputStore::DefineCombo(const std::string& name, std::vector<std::string> items, int initial) {
  Control c;
  c.kind = ControlKind::Combo;
  c.form = FormOf(name);
  c.items = std::move(items);
  c.value = c.initialValue = initial;
  if (values_->controls.emplace(name, std::move(c)).second) values_->order.push_back(name);
}

// The counts include headings: 51 rows mean row 0 plus data rows 1 to 50.
void InputStore::DefineGrid(const std::string& name, int rows, int cols) {
  Control c;
  c.kind = ControlKind::Grid;
  c.form = FormOf(name);
  c.rows = rows;
  c.cols = cols;
  c.cells.assign(static_cast<size_t>(rows) * cols, std::string());
  c.initialCells = c.cells;
  if (values_->controls.emplace(name, std::move(c)).second) values_->order.push_back(name);
}

// Needs the grid defined first. Unlike the calls that define a control, a repeat replaces the
// text, current as well as initial, and no listener is told.
void InputStore::DefineCell(const std::string& grid, int row, int col, const std::string& initial) {
  auto& c = Find(grid, ControlKind::Grid);
  if (row < 0 || row >= c.rows || col < 0 || col >= c.cols)
    throw StoreError("cell outside " + grid);
  c.initialCells[static_cast<size_t>(row) * c.cols + col] = initial;
  c.cells[static_cast<size_t>(row) * c.cols + col] = initial;
}

// ---- listeners
int InputStore::AddListener(Listener listener) {
  // Ids count upward and are not reused, so an outdated id cannot remove a newer listener.
  int id = nextListenerId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void InputStore::RemoveListener(int id) { listeners_.erase(id); }

// An empty handler switches the call off, as SetComboIndex tests it before use.
void InputStore::SetComboHandler(ComboHandler handler) { comboHandler_ = std::move(handler); }

// ---- the controls of the input screens with their load-time values
void InputStore::DefineAll() {
  auto texts = [&](const std::string& form, std::initializer_list<const char*> names) {
    for (const char* n : names) DefineText(form + "." + n);
  };
  // Builds the name of an array element: base "frmAuxSpillways.txtsway" and 2 give
  // "frmAuxSpillways.txtsway(2)". Also used for group keys, which keeps the buttons of each index
  // apart.
  auto el = [](const std::string& base, int i) { return base + "(" + std::to_string(i) + ")"; };

  // Project information (screen 1)
  {
    const std::string f = "frmProjectInformation";
    DefineText(f + ".txtWatershedID");
    // The second argument is the group key. Rating, protection and breach are separate groups, so
    // each keeps its own selection.
    DefineOption(f + ".optUser", f + ".rating", false);
    DefineOption(f + ".optSimple", f + ".rating", true);
    DefineOption(f + ".optEarth", f + ".protection", true);
    DefineOption(f + ".optRipRap", f + ".protection", false);
    DefineOption(f + ".optBare", f + ".protection", false);
    DefineOption(f + ".optNoBreachAnalysis", f + ".breach", false);
    DefineOption(f + ".optOvertoppingBreachAnalysis", f + ".breach", true);
    DefineOption(f + ".optInternalErosionBreachAnalysis", f + ".breach", false);
    DefineText(f + ".txtComments");
  }
  // Model properties (screen 2)
  {
    const std::string f = "Properties";
    DefineOption(el(f + ".optHcModel", 1), f + ".optHcModel", false);
    DefineOption(el(f + ".optHcModel", 2), f + ".optHcModel", true);
    texts(f, {"txtKd", "txtCriticalShearStress", "txtHeadcutIndex", "txtBulkDensity",
              "txtUndrainedShear"});
  }
  // Dam surface (screen 3)
  {
    const std::string f = "frmDamSurface";
    // Lies on its side: column 0 labels the rows, and the points run across columns 1 to 101.
    DefineGrid(f + ".grdTable", 3, 102);
    DefineCell(f + ".grdTable", 1, 0, "  Station (ft)");
    DefineCell(f + ".grdTable", 2, 0, "  Elev (ft)");
    texts(f, {"txtUpSlope", "txtUpRCI", "txtCrestWidth", "txtCrestRCI", "txtCoeff", "txtDownSlope",
              "txtDownRCI", "txtDownVCF", "txtDownCode", "txtDownPI", "txtDownDiameter",
              "txtRiprapU", "txtRiprapD50", "txtRiprapT", "txtRiprapP", "txtRiprapAoR", "txtCSS",
              "textConduitWidth", "textConduitHeight", "textConduitBaseElevation",
              "textConduitProfileStation"});
  }
  // Structure table (screen 4)
  {
    const std::string f = "frmStructureTable";
    texts(f, {"txtStartRouting", "txtValleyFloor"});
    DefineOption(f + ".optFEET", f + ".units", true);
    DefineOption(f + ".optCFS", f + ".units", false);
    DefineText(f + ".txtStructureID");
    DefineGrid(f + ".grdTable", 51, 5);
    DefineCell(f + ".grdTable", 0, 1, "Elevation, ft");
    DefineCell(f + ".grdTable", 0, 2, "Principal Spillway Discharge, cfs ");
    DefineCell(f + ".grdTable", 0, 3, "Reservoir Storage Volume, acre-ft");
    DefineCell(f + ".grdTable", 0, 4, "Reservoir Surface Area, acres");
  }
  // Hydrograph data (screen 5)
  {
    const std::string f = "frmHydrographData";
    DefineCheck(f + ".chk10daydrawdown", 0);
    DefineText(f + ".txtDrawdownElevation");
    DefineOption(f + ".optPercent", f + ".drawdownUnit", true);
    DefineOption(f + ".optFeet", f + ".drawdownUnit", false);
    DefineText(f + ".txtDrawdownTime", "240");
    DefineText(f + ".txtTitle");
    DefineOption(f + ".optConst", f + ".increment", true);
    DefineOption(f + ".optVariable", f + ".increment", false);
    texts(f, {"txtConst", "txtDesired", "txtStartTime"});
    DefineCheck(f + ".chkAdjustTimeIncrement", 0);
    DefineText(el(f + ".adjustText", 0), "10");
    DefineText(el(f + ".adjustText", 1), "0.02");
    DefineText(el(f + ".adjustText", 2), "0.02");
    for (const char* g : {".grdTable", ".varTable"}) {
      // Row 0 is the heading, leaving rows 1 to 5000 for points, in line with the 5000 in
      // HydArray. Column 0 holds times, not labels.
      DefineGrid(f + g, 5001, 2);
      DefineCell(f + g, 0, 0, " Time, hrs");
      DefineCell(f + g, 0, 1, " Discharge, cfs");
    }
    // Must follow the loop that defines the grid. As part of the initial cells, this first time of
    // 0 returns with each reset of the screen.
    DefineCell(f + ".varTable", 1, 0, "0");
  }
  // Principal spillway type (screen 6)
  {
    const std::string f = "frmPSType";
    // None starts set, so SelectedOf returns an empty string for this group until an option is
    // selected.
    for (const char* n : {"optNone", "optSingleCir", "optSingleRec", "optTwoCir", "optTwoRec", "optHood"})
      DefineOption(f + "." + n, f + ".type", false);
    // Kept from a deck, shown on no screen: the deck's OPTION record says
    // NOPS, and its principal spillway records stand beside a structure
    // table that gives the spillway's discharges (the screens of the
    // principal spillway are passed over then, but the dam engine reads
    // both).
    DefineCheck(f + ".chkNops", 0);
    DefineCheck(f + ".chkBesideTable", 0);
  }
  // Principal spillway conduit (screen 7)
  {
    const std::string f = "frmPSConduit";
    texts(f, {"txtEntranceLossCoefficient", "txtWeirLength", "txtHighStageCrest",
              "txtLowStageCrest", "txtOrificeHeight", "txtOrificeWidth", "txtNumOfConduit",
              "txtLengthOfConduit", "txtDiameterOfConduit", "txtHeight", "txtManning",
              "txtInvertElevAtRiser", "txtInvertElevAtOutlet"});
    DefineOption(f + ".optBendInPipe", f + ".pipe", true);
    DefineOption(f + ".optStraightPipe", f + ".pipe", false);
    texts(f, {"txtHorizInToBen", "txtHorizBenToOut", "txtElevationAtBend", "txtElevationAtOutlet",
              "txtWeirInletCoefficient", "txtHoodWeirInletCoefficient",
              "txtHighStageWeirCoefficient", "txtConduitOrificeDischargeCoefficient",
              "txtConduitOrificeArea", "txtOrificeLowStageWeirFlow", "txtOrificeLowStageFullFlow",
              "txtFilletSize"});
    // Kept from a deck, shown on no screen: the PSpINLET record's entrance
    // loss coefficient and the PSpCOEFFS record's weir coefficient beside a
    // hood inlet, whose screen shows the hood's own (PSpHOOD).
    DefineText(f + ".txtInletEntranceLoss");
    DefineText(f + ".txtRiserWeirBesideHood");
  }
  // Tailwater rating (screen 8)
  {
    const std::string f = "frmPSRatingTable";
    // The pairs the deck keeps, and no column more: a value typed into a
    // column the save never writes would be lost without a word.
    DefineGrid(f + ".grdTable", 51, 3);
    DefineCell(f + ".grdTable", 0, 1, "Tailwater Elevation, ft");
    DefineCell(f + ".grdTable", 0, 2, "Reservoir Outflow, cfs");
  }
  // Auxiliary spillways (screen 9)
  {
    const std::string f = "frmAuxSpillways";
    // Starting at -1 keeps "nothing chosen yet" distinct from a chosen "0", which is index 0.
    DefineCombo(f + ".cmbAuxSpillways", {"0", "1", "2", "3"}, -1);
    for (int i = 0; i < 3; ++i) {
      DefineText(el(f + ".txtsway", i));
      // Written into the record directly, because SetEnabled would change only the current state.
      // Without the initial flag as well, a reset would enable the boxes while the combo is back
      // at -1.
      values_->controls.find(el(f + ".txtsway", i))->second.enabled = false;
      values_->controls.find(el(f + ".txtsway", i))->second.initialEnabled = false;
      // The key holds the index, as in "frmAuxSpillways.input(1)", so the three spillways choose
      // independently.
      DefineOption(el(f + ".optProfile", i), el(f + ".input", i), true);
      DefineOption(el(f + ".optRating", i), el(f + ".input", i), false);
      DefineOption(el(f + ".optNone", i), el(f + ".analysis", i), true);
      DefineOption(el(f + ".optVosk", i), el(f + ".analysis", i), false);
      DefineOption(el(f + ".optStability", i), el(f + ".analysis", i), false);
    }
  }
  // Auxiliary spillway properties (screen 10)
  {
    const std::string f = "frmAuxSpillwayProfile";
    DefineGrid(f + ".grdCond", 6, 21);
    const char* condRows[] = {"Reach Stn Beg", "Reach Stn End", "Retrd Curve Indx",
                              "Veg Cov Factor", "Maint Code", "Pot Root Depth"};
    // Labels start in row 0, so this grid has no heading row, and clearing its data takes
    // fixedRows 0. condRows must keep one entry for each of the six rows.
    for (int r = 0; r < 6; ++r) DefineCell(f + ".grdCond", r, 0, condRows[r]);
    DefineText(f + ".lblNo", "1");
    texts(f, {"txtDescript", "txtPlastic", "txtRepresent", "txtPercent", "txtDetach", "txtDry",
              "txtHead"});
    DefineOption(f + ".optPercent", f + ".describedBy", true);
    DefineOption(f + ".optDetach", f + ".describedBy", false);
    DefineGrid(f + ".grdProfile", 3, 22);
    DefineCell(f + ".grdProfile", 1, 0, "  Station, Ft   ");
    DefineCell(f + ".grdProfile", 2, 0, "  Elev. Ft   ");
    // Numbers the 21 data columns in the heading row; with the label column they make up the
    // grid's 22.
    for (int k = 1; k <= 21; ++k) DefineCell(f + ".grdProfile", 0, k, std::to_string(k));
    texts(f, {"txtSide", "txtBottom", "txtElevation", "txtTopsoil", "txtEnd"});
    DefineCheck(f + ".chkCrest", 0);
    DefineText(f + ".txtBreachDepth");
    DefineCheck(f + ".chkBarrier", 0);
    DefineText(f + ".txtBarrier");
    for (int i = 0; i < 2; ++i) {
      DefineOption(el(f + ".optNone", i), el(f + ".fill", i), true);
      DefineOption(el(f + ".optIn", i), el(f + ".fill", i), false);
      DefineOption(el(f + ".optExternal", i), el(f + ".fill", i), false);
      DefineText(el(f + ".materNum", i));
    }
    DefineGrid(f + ".grdTable", 3, 101);
  }
  // Auxiliary spillway rating tables (screen 11)
  {
    const std::string f = "frmAuxRatingTable";
    for (int i = 0; i < 3; ++i) {
      // One table for each of the three spillways, with data in rows 1 to 50 and columns 1 and 2.
      DefineGrid(el(f + ".grdTable", i), 51, 3);  // the pairs the deck keeps
      DefineCell(el(f + ".grdTable", i), 0, 1, "Elevation, ft");
      DefineCell(el(f + ".grdTable", i), 0, 2, "Discharge, cfs ");
    }
  }
  // Headcut model
  {
    const std::string f = "frmHeadcut";
    DefineOption(f + ".optBrix", f + ".model", true);
    DefineOption(f + ".optOrlec", f + ".model", false);
    texts(f, {"txta1", "txtb1", "txta2", "txtb2", "txtc2"});
    DefineOption(f + ".optSemiLog", f + ".rate", true);
    DefineOption(f + ".optLogLog", f + ".rate", false);
  }
}

}  // namespace quelda
