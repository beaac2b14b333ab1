/*
 * Builds the hydrograph input screen and runs it: a constant-step table and a variable-step table
 * share one place in the window, and the mode held in the input store decides which one shows.
 * Controls write to the store, and StoreChanged brings the tables, check boxes and visible rows
 * back in line with it. The increment last used for the constant table is remembered, so that
 * leaving its box converts the flows only when the value differs. Imports read and parse a whole
 * file before the store is touched, and exports build the whole text before a file is written.
 */
#include "screens/hydrograph_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <exception>

#include "common/gui/messages.h"
#include "common/gui/send_keys.h"
#include "common/gui/settings_store.h"
#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "common/text.h"
#include "project/change_tracker.h"
#include "project/input_store.h"
#include "project/project.h"
#include "project/save_file.h"
#include "screens/entry.h"
#include "screens/hydro_convert.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Position is relative to the widget's parent, in the layout units that Px turns into pixels; the
// coordinates in this code are not pixels.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// The grids' Enter is their own (HydroGrid); the base's rule never runs.
EnterOutcome NoEnterRule(const CellReader&, int row, int col) { return {nullptr, false, row, col, false}; }
// What the checks of typing and pasting ask of the variable table: a row
// is a point by its time (a save writes a row without one as time 0, as
// the dam engine reads it).
EnterOutcome VariableTimeRule(const CellReader& cells, int row, int col) {
  // Row 0 is the header and is not checked. A refusal points at the time cell of the same row: a
  // discharge in row 7 without a time gives the message and the cell (7, 0).
  if (row >= 1 && cells(row, 0).empty()) return {kCellMustContainData, false, row, 0, false};
  return {nullptr, false, row, col, false};
}

// Each caption names what a click will do, so the one shown is the opposite of the current mode.
const char* kCaptionToVariable = "Convert from Constant Time to Variable Time";
const char* kCaptionToConstant = "Convert from Variable Time to Constant Time";

// "Select Hydrograph": which of a file's hydrographs to import.
class HydrographSelectDialog : public QDialog {
 public:
  // There is no cancel button: closing the window is the way out without a choice. The list keeps
  // the order of `lines`, so a row number is also an index into them.
  HydrographSelectDialog(QWidget* parent, const std::vector<std::string>& lines, int selected)
      : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint) {
    setObjectName("frmHydrographSelect");
    setWindowTitle("Select Hydrograph");
    setFixedSize(Px(7140), Px(3750));
    auto* frame = new QGroupBox(this);
    Place(frame, 120, 60, 6780, 3120);
    auto* label = new QLabel("Please select which hydrograph should be imported:", frame);
    Place(label, 240, 240, 6300, 255);
    list_ = new QListWidget(frame);
    list_->setObjectName("List1");
    Place(list_, 240, 600, 6300, 1800);
    for (const auto& l : lines) list_->addItem(Q(l));
    if (selected >= 0) list_->setCurrentRow(selected);
    auto* ok = new QPushButton("&OK", frame);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    Place(ok, 2760, 2580, 1215, 375);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
  // In a list widget a row can be current without being selected, for instance when the keyboard
  // focus enters the list. The selection is therefore asked first, and -1 is answered when it is
  // empty.
  int Selected() const { return list_->selectedItems().isEmpty() ? -1 : list_->currentRow(); }

 private:
  QListWidget* list_ = nullptr;
};

// One chooser serves the whole process. It starts empty, which means that the real dialog is
// shown.
HydroChooser& Chooser() {
  static HydroChooser chooser;
  return chooser;
}

// Two negative answers are kept apart: nothing means that the dialog was closed, -1 means OK with
// no line selected. An installed chooser must keep to the same meaning, since its answer is passed
// on as it is.
std::optional<int> Choose(QWidget* parent, const std::vector<std::string>& lines, int selected) {
  if (Chooser()) return Chooser()(lines, selected);
  HydrographSelectDialog d(parent, lines, selected);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.Selected();
}

}  // namespace

// Hands back the chooser that was in place so that the caller can restore it afterwards; an empty
// one brings the dialog back.
HydroChooser HydrographDataScreen::SetChooser(HydroChooser chooser) {
  HydroChooser previous = std::move(Chooser());
  Chooser() = std::move(chooser);
  return previous;
}

// ---------------------------------------------------------------- grids

HydroGrid::HydroGrid(HydrographDataScreen& screen, InputStore& inputs, std::string name, bool variable,
                     QWidget* parent)
    : ScreenGrid(inputs, std::move(name), variable ? VariableTimeRule : NoEnterRule, false, parent),
      screen_(screen),
      variable_(variable) {
  // Times are typed into the variable table; the constant table's are
  // numbered from the increment or imported, and kept in the store.
  if (variable_) SetFixedCols(0);
  SetFixedColumnsStored(true);
  verticalHeader()->setDefaultSectionSize(Px(240));
  setRowHeight(0, Px(300));
  setColumnWidth(0, Px(1040));
  setColumnWidth(1, Px(1260));
  Refresh();
  // The first cell that can be typed in: the time in the variable table, the discharge in the
  // constant one, whose time column is fixed.
  SetCurrentCell(1, variable_ ? 0 : 1);
}

// A row counts as visible only when it fits whole. In a viewport 200 pixels high, a row 16 high
// that starts at 190 would end at 206, so it does not count.
bool HydroGrid::IsRowVisible(int row) const {
  const int y = rowViewportPosition(row);
  return y >= 0 && y + rowHeight(row) <= viewport()->height();
}

bool HydroGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != this || event->type() != QEvent::KeyPress) return ScreenGrid::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Any key in the constant table first takes back the Enter mark; Enter() sets it again when the
  // key was Enter.
  if (!variable_) screen_.SetEnterPressed(false);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Enter();
      return true;
    case Qt::Key_Backspace:
      // The key is swallowed as well as answered with a beep, so the base class never gets to
      // clear the cell.
      if (variable_ && Row() == 1 && Col() == 0) {
        QApplication::beep();  // the first time stays
        return true;
      }
      break;
    case Qt::Key_Up:
      // The header row is never current: the first row only scrolls into view.
      if (Row() <= 1) {
        scrollToTop();
        return true;
      }
      break;
    default:
      break;
  }
  return ScreenGrid::eventFilter(watched, event);
}

// Goes one row down and stops at the last. With 10 rows (0 to 9), row 7 looks ahead to row 9, row
// 8 sends the key that leads to row 9, and row 9 stays.
void HydroGrid::MoveDown(int col) {
  const int row = Row(), rows = Rows();
  if (row + 2 < rows) {
    // The current cell is set directly only while the row after the target is in view too;
    // otherwise a Down key is sent and the grid's own key handling scrolls. The key ignores `col`
    // and keeps the current column, so callers must already be in the column they want.
    if (IsRowVisible(row + 2))
      SetCurrentCell(row + 1, col);
    else
      SendKeyString("{DOWN}");
  } else if (row + 2 == rows) {
    SendKeyString("{DOWN}");
  }
}

// In the constant table Enter goes down within the column. In the variable table it goes from the
// time to the discharge, then to the time of the next row, and from the last discharge back to the
// first time.
void HydroGrid::Enter() {
  ClearTyping();
  if (!variable_) {
    screen_.SetEnterPressed(true);
    MoveDown(Col());
    return;
  }
  if (Col() == 0) {
    SetCurrentCell(Row(), 1);
  } else if (Row() < Rows() - 1) {
    // Column 0 is made current before the move because MoveDown may send a key, which would
    // otherwise go down the discharge column.
    SetCurrentCell(Row(), 0);
    MoveDown(0);
  } else {
    SetCurrentCell(1, 0);
  }
}

void HydroGrid::focusInEvent(QFocusEvent* event) {
  // Not ScreenGrid's rule: here only a current cell outside the data moves.
  DataGrid::focusInEvent(event);
  // A click chooses its own cell: the focus comes before the press, and
  // moving the current cell now would scroll the grid under the mouse.
  if (event->reason() == Qt::MouseFocusReason) return;
  const int r = Row(), c = Col();
  // The window's activation (a click into it while another was active, whose
  // press came first) or a closed menu gives the focus back to a cell the
  // user chose: a cell of the data, the variable table's times among them,
  // stays current.
  const bool returned = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
  // Uses FixedCols(), which is 0 for the variable table, so its time cells count as data here.
  const bool dataCell = r >= 1 && r <= Rows() - 1 && c >= FixedCols() && c <= Cols() - 1;
  if (returned && dataCell) return;
  // This test is stricter than the one above: column 0 is outside it. Tabbing into the variable
  // table at (3, 0) therefore lands on (1, 1), while coming back from another window stays at (3,
  // 0).
  if (r < 1 || r > Rows() - 1 || c < 1 || c > Cols() - 1) SetCurrentCell(1, 1);
  if (IsRowVisible(Row())) return;
  // The cell is valid but scrolled out of sight, and a cursor key makes the view follow it. The
  // key points to the nearer end: with 11 rows, rows up to 5 get Up and later ones Down. On row 1,
  // Up only scrolls to the top, by the rule in eventFilter.
  SendKeyString(Row() <= Rows() / 2 ? "{UP}" : "{DOWN}");
}

// ---------------------------------------------------------------- screen

HydrographDataScreen::HydrographDataScreen(ScreenSet& screens) : InputScreen(screens, 5, true) {
  // ShowMode and ShowDrawdown look up several of these widgets by name and use the result
  // directly, so a name changed here must be changed there too.
  AddLabel(this, "lblTitle", "Title:", 240, 270, 600);
  txtTitle = AddText(this, "txtTitle", 900, 240, 1800, 285, 10);
  AddLabel(this, "Label1", "Start Time (hrs):", 240, 690, 1500);
  txtStartTime = AddText(this, "txtStartTime", 1800, 660, 900, 285, 40);
  optConst = AddOption(this, "optConst", "Constant Time Increment (hrs):", 240, 1080, 2760);
  txtConst = AddText(this, "txtConst", 3060, 1065, 780);
  txtConst->setProperty("fieldName", "Constant Time Increment (hrs)");
  optVariable = AddOption(this, "optVariable", "Variable Time Increment:", 240, 1440, 2600);
  AddLabel(this, "Label3", "Final Time Increment (hrs):", 480, 1830, 2300);
  txtDesired = AddText(this, "txtDesired", 3060, 1800, 780);

  grdTable = new HydroGrid(*this, inputs(), Full("grdTable"), false, this);
  varTable = new HydroGrid(*this, inputs(), Full("varTable"), true, this);
  // Both tables get the same rectangle; ShowMode shows one and hides the other.
  for (HydroGrid* g : {grdTable, varTable}) {
    Place(g, 240, 2280, 2760, 3720);
    g->SetFocusNext([this] { cmdNext->setFocus(Qt::OtherFocusReason); });
  }

  auto* conversion = new QGroupBox("Hydrograph Data Conversion", this);
  conversion->setObjectName("Frame1");
  Place(conversion, 3960, 180, 4200, 900);
  cmdConvert = new QPushButton(kCaptionToVariable, conversion);
  cmdConvert->setObjectName("cmdConvert");
  cmdConvert->setAutoDefault(false);
  Place(cmdConvert, 120, 330, 3960, 420);
  connect(cmdConvert, &QPushButton::clicked, this, [this] { Convert(); });

  auto* adjust = new QGroupBox("Adjust Computational Time Increment", this);
  adjust->setObjectName("Frame2");
  Place(adjust, 3960, 1260, 4200, 2040);
  chkAdjustTimeIncrement =
      AddCheck(adjust, "chkAdjustTimeIncrement", "Automatically adjust time increment during run", 120, 330, 3960);
  const char* captions[] = {"Peak Discharge Max. Percent Change (%)", "Water Surface Elevation Max. Change (ft)",
                            "WS Elevation Max. Difference at Ref. Time (ft)"};
  // The index carries meaning in ShowTolerances: rows 0 and 1 depend on the automatic adjustment
  // alone, row 2 also on the drawdown. The boxes sit 420 units apart, at 750, 1170 and 1590.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "adjustText(" + std::to_string(i) + ")";
    adjustLabel[static_cast<size_t>(i)] =
        AddLabel(adjust, Q("adjustLabel(" + std::to_string(i) + ")"), captions[i], 120, 780 + 420 * i, 3000);
    adjustText[static_cast<size_t>(i)] = AddText(adjust, name, 3180, 750 + 420 * i, 900);
  }

  Frame3 = new QGroupBox(this);
  Frame3->setObjectName("Frame3");
  Place(Frame3, 3960, 3480, 4200, 1560);
  chk10daydrawdown = AddCheck(Frame3, "chk10daydrawdown", "Compute drawdown:", 120, 240, 2400);
  AddLabel(Frame3, "lblDrawdownTime", "Reference Time (hrs):", 120, 690, 2000);
  AddText(Frame3, "txtDrawdownTime", 2160, 660, 900);
  AddLabel(Frame3, "lblDrawdownElevation", "Reference Elevation:", 120, 1110, 2000);
  AddText(Frame3, "txtDrawdownElevation", 2160, 1080, 900);
  AddOption(Frame3, "optPercent", "%", 3180, 1080, 450);
  AddOption(Frame3, "optFeet", "ft", 3660, 1080, 450);

  // Puts these boxes under the screen's own filter, where losing the focus and pressing Enter end
  // in LeaveField. A box without it would skip the checks made there.
  for (QLineEdit* e : {txtTitle, txtConst, txtDesired, txtStartTime}) e->installEventFilter(this);
  optConst->installEventFilter(this);

  QMenu* file = AddMenu("&File", "mnuFile");
  // One menu entry; an entry without a caption stands for a separator.
  struct Item {
    const char* caption;
    const char* name;
    void (HydrographDataScreen::*run)();
  };
  const Item items[] = {{"Import Zephyra", "mnuImportZephyra", &HydrographDataScreen::ImportZephyra},
                        {"Import Ulmoran", "mnuImportUlmoran", &HydrographDataScreen::ImportUlmoran},
                        {"Import Marlo", "mnuImportMarlo", &HydrographDataScreen::ImportMarlo},
                        {"Import HX-75", "mnuImportHX75", &HydrographDataScreen::ImportHx75},
                        {"Import Tab-delimited Text", "mnuImportTab", &HydrographDataScreen::ImportTab},
                        {nullptr, nullptr, nullptr},
                        {"Export Marlo", "mnuExport", &HydrographDataScreen::ExportMarlo},
                        {"Export Tab-delimited Text", "mnuExportTab", &HydrographDataScreen::ExportTab},
                        {nullptr, nullptr, nullptr}};
  for (const Item& it : items) {
    if (!it.caption) {
      file->addSeparator();
      continue;
    }
    QAction* a = file->addAction(it.caption);
    a->setObjectName(it.name);
    // The member pointer is copied into the lambda because `items` is local to the constructor and
    // is gone when the menu is used.
    connect(a, &QAction::triggered, this, [this, run = it.run] { (this->*run)(); });
  }
  // The menus receive functions instead of a grid, so each command can ask for the table of the
  // mode in force at that moment.
  AddGridMenus([this] { return ShownGrid(); },
               [this] { return ConstantMode() ? GridTable::HydrographConstant : GridTable::HydrographVariable; },
               "Exit",
               {"Copy", "Cut", "Delete", "Paste", "Select All", "Insert Row", "Insert Cell", "Delete Row",
                "Delete Cell"},
               file);

  // Load: the mode's controls, the drawdown by screen 1's breach choice.
  ShowMode(false);
  if (!inputs().IsSet("frmProjectInformation.optNoBreachAnalysis")) {
    // Clearing the box follows from a choice on another screen, so it is not counted as an edit.
    // The suspension ends with this block.
    const ChangeTracker::Suspend loading(changes());
    inputs().SetCheck(Full("chk10daydrawdown"), 0);
    chk10daydrawdown->hide();
  }
  ShowDrawdown();
  // "*" is no control's name, so this takes the branch that settles all three rows at once.
  ShowTolerances("*");
}

QCheckBox* HydrographDataScreen::AddCheck(QWidget* parent, const std::string& name, const QString& caption,
                                          int left, int top, int width) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(Q(name));
  Place(c, left, top, width, 255);
  const std::string full = Full(name);
  c->setChecked(inputs().Check(full) == 1);
  // `clicked` is not emitted by setChecked, so when StoreChanged updates the box nothing is
  // written back and no loop arises.
  connect(c, &QCheckBox::clicked, this, [this, full](bool on) { inputs().SetCheck(full, on ? 1 : 0); });
  return c;
}

// Asks the store, not the radio button, so the answer also holds after an import or a conversion
// has changed the mode.
bool HydrographDataScreen::ConstantMode() { return inputs().IsSet(Full("optConst")); }

ScreenGrid* HydrographDataScreen::ShownGrid() { return ConstantMode() ? grdTable : varTable; }

void HydrographDataScreen::ShowMode(bool moveFocus) {
  const bool constant = ConstantMode();
  // Remembered so that StoreChanged can tell a real change of mode from a notice that leaves it as
  // it was.
  shownConstant_ = constant;
  grdTable->setVisible(constant);
  varTable->setVisible(!constant);
  for (const char* n : {"Label3", "txtDesired"}) findChild<QWidget*>(n)->setVisible(!constant);
  for (const char* n : {"Label1", "txtStartTime", "txtConst"}) findChild<QWidget*>(n)->setVisible(constant);
  cmdConvert->setText(constant ? kCaptionToVariable : kCaptionToConstant);
  // Constant mode enables Next; variable mode leaves the button in whatever state it has.
  if (constant) cmdNext->setEnabled(true);
  // The focus moves only on request and only in a visible window, so building the screen or
  // reloading the store does not take it from elsewhere.
  if (moveFocus && SubWindow() && SubWindow()->isVisible()) (constant ? txtConst : txtDesired)->setFocus();
}

void HydrographDataScreen::ShowDrawdown() {
  const bool on = inputs().Check(Full("chk10daydrawdown")) == 1;
  for (const char* n : {"txtDrawdownTime", "txtDrawdownElevation", "optPercent", "optFeet", "lblDrawdownTime",
                        "lblDrawdownElevation"})
    findChild<QWidget*>(n)->setEnabled(on);
}

// The name of the changed control decides how the third row is judged. A check box looks at the
// two check boxes only; the time box hides the row when it is empty and shows it when both boxes
// are ticked; any other name asks for both ticks and a time.
void HydrographDataScreen::ShowTolerances(const std::string& changed) {
  const bool adjust = inputs().Check(Full("chkAdjustTimeIncrement")) == 1;
  const bool drawdown = inputs().Check(Full("chk10daydrawdown")) == 1;
  const bool timeGiven = !inputs().Text(Full("txtDrawdownTime")).empty();
  auto row = [this](int i, bool shown) {
    adjustText[static_cast<size_t>(i)]->setVisible(shown);
    adjustLabel[static_cast<size_t>(i)]->setVisible(shown);
  };
  if (changed == Full("chkAdjustTimeIncrement")) {
    row(0, adjust);
    row(1, adjust);
    row(2, adjust && drawdown);
  } else if (changed == Full("chk10daydrawdown")) {
    row(2, adjust && drawdown);
  } else if (changed == Full("txtDrawdownTime")) {
    if (!timeGiven)
      row(2, false);
    else if (adjust && drawdown)
      row(2, true);
  } else {
    row(0, adjust);
    row(1, adjust);
    row(2, adjust && drawdown && timeGiven);
  }
}

void HydrographDataScreen::OnActivated() {
  SetCaption("Hydrograph Data Table");
  // Emptied first, so that an increment from an earlier visit cannot pass for the current one. If
  // the numbering below does not run, the next valid increment entered only numbers the table and
  // converts no flows.
  lastConstIncrement_.clear();
  const std::string inc = inputs().Text(Full("txtConst"));
  if (ConstantMode() && !inc.empty() && SafeCDbl(inc) > 0) {
    // The program's own numbering is no edit.
    const ChangeTracker::Suspend numbering(changes());
    SetRowNum(inputs(), SafeCDbl(inc));
    // The numbering leaves the last row current (the grid's focus rule brings
    // it back to row 1); the view stays at the top of the table.
    grdTable->SetCurrentCell(grdTable->Rows() - 1, 0);
    grdTable->scrollToTop();
    // Records the increment as already applied: leaving the box unchanged then converts nothing.
    lastConstIncrement_ = Q(inc);
  }
  txtTitle->setFocus(Qt::OtherFocusReason);
  const bool noBreach = inputs().IsSet("frmProjectInformation.optNoBreachAnalysis");
  chk10daydrawdown->setVisible(noBreach);
  Frame3->setVisible(noBreach);
  // With the frame hidden the user could not untick the box, so a leftover tick is removed here,
  // before the two calls below read it.
  if (!noBreach && inputs().Check(Full("chk10daydrawdown")) == 1) {
    const ChangeTracker::Suspend layout(changes());
    inputs().SetCheck(Full("chk10daydrawdown"), 0);
  }
  ShowDrawdown();
  ShowTolerances("*");
}

void HydrographDataScreen::StoreChanged(const std::string& name) {
  // "*" and the form's own wildcard both mean that anything may have changed, so every part is
  // brought up to date.
  const bool all = name == "*" || name == Form() + ".*";
  if (all || name == Full("grdTable")) grdTable->Refresh();
  if (all || name == Full("varTable")) varTable->Refresh();
  if (all || name == Full("optConst") || name == Full("optVariable")) {
    // Both option buttons can report one switch; the comparison lets only a real change lay out
    // the screen again. A wildcard notice passes false, so reloaded data does not move the focus.
    if (ConstantMode() != shownConstant_) ShowMode(!all);
  }
  if (all || name == Full("chkAdjustTimeIncrement") || name == Full("chk10daydrawdown")) {
    chkAdjustTimeIncrement->setChecked(inputs().Check(Full("chkAdjustTimeIncrement")) == 1);
    chk10daydrawdown->setChecked(inputs().Check(Full("chk10daydrawdown")) == 1);
    ShowDrawdown();
  }
  if (all || name == Full("chkAdjustTimeIncrement") || name == Full("chk10daydrawdown") ||
      name == Full("txtDrawdownTime"))
    ShowTolerances(all ? "*" : name);
}

void HydrographDataScreen::Plot() {
  // The screen is hidden only when the command reports success; otherwise it stays for the user to
  // continue.
  if (RunCommand("plot.inflowHydrograph", this, "The hydrograph graph")) SubWindow()->hide();
}

// ---------------------------------------------------------------- fields

bool HydrographDataScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == optConst && event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    // The increment box is visible only in constant mode. Otherwise Enter falls through to the
    // base class, as the option button is no line edit.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && txtConst->isVisible()) {
      txtConst->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field) return InputScreen::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    // Delayed until the current events are handled: a mouse press that follows the focus would set
    // the cursor and undo the selection. Using the field as context drops the call if the field is
    // destroyed first.
    QTimer::singleShot(0, field, [field] { field->selectAll(); });
  } else if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is no leaving.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) LeaveField(field);
  } else if (event->type() == QEvent::KeyPress && field != txtStartTime) {
    // The start time box is left out, so its Enter goes to the base filter.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Must be set before LeaveField, whose branches read it to decide whether the focus moves
      // on.
      enterPressed_ = true;
      LeaveField(field);
      return true;
    }
    // Every other key is the number box's own filter's (AddText).
  }
  return InputScreen::eventFilter(watched, event);
}

void HydrographDataScreen::LeaveField(QLineEdit* field) {
  // Moving the focus or showing a message below makes the same box lose the focus and leads back
  // here. The guard keeps the checks and the conversion from running a second time inside the
  // first.
  if (leaving_) return;
  leaving_ = true;
  if (field == txtTitle) {
    // Only Enter leads on to the next box; when the title is left by Tab or the mouse, the focus
    // goes where the user sent it.
    if (enterPressed_) {
      enterPressed_ = false;
      grdTable->SetCurrentCell(1, 1);
      if (txtConst->isVisible() && ConstantMode())
        txtConst->setFocus(Qt::OtherFocusReason);
      else if (txtDesired->isVisible())
        txtDesired->setFocus(Qt::OtherFocusReason);
    }
  } else if (field == txtConst) {
    LeaveConst();
  } else if (field == txtDesired) {
    LeaveDesired();
  }
  leaving_ = false;
}

// Checks the increment, then numbers or converts the table if needed. The stored increment is the
// accepted one, and a refused conversion leaves it unchanged.
void HydrographDataScreen::LeaveConst() {
  const std::string text = inputs().Text(Full("txtConst"));
  if (text.empty()) return;
  const double value = SafeCDbl(text);
  // The negated form also catches a NaN, which `value <= 0` would let through.
  if (!(value > 0)) {
    ShowMessage(this, MsgIcon::Exclamation, kDataCheckTitle, kConstIncrementMessage);
    inputs().SetText(Full("txtConst"), "");
    // The focus is still on its way to another widget at this point; asking for it after the event
    // has finished keeps that move from overriding the request.
    QTimer::singleShot(0, txtConst, [this] { txtConst->setFocus(Qt::OtherFocusReason); });
    return;
  }
  // With no increment remembered there is no old step to convert from, so only the times are
  // written. Otherwise the numbers are compared, not the texts: after "0.5", typing "0.50" does
  // nothing, while "0.25" resamples the flows.
  if (lastConstIncrement_.isEmpty()) {
    SetRowNum(inputs(), value);
    lastConstIncrement_ = Q(text);
  } else if (SafeCDbl(lastConstIncrement_.toStdString()) != value) {
    const HydroMessage m = ResampleConstant(project(), value);
    ShowOutcome(m);
    if (m.refused) return;
    // Read from the store again, since `text` dates from before the conversion.
    lastConstIncrement_ = Q(inputs().Text(Full("txtConst")));
  }
  if (enterPressed_) {
    enterPressed_ = false;
    SetRowNum(inputs(), SafeCDbl(inputs().Text(Full("txtConst"))));
    grdTable->setFocus(Qt::OtherFocusReason);
  }
}

// Only checks the final increment; no table is converted here. That waits for the Convert button.
void HydrographDataScreen::LeaveDesired() {
  const std::string text = inputs().Text(Full("txtDesired"));
  if (text.empty()) return;
  if (!(SafeCDbl(text) > 0)) {
    ShowMessage(this, MsgIcon::Exclamation, kDataCheckTitle, kFinalIncrementMessage);
    inputs().SetText(Full("txtDesired"), "");
    QTimer::singleShot(0, txtDesired, [this] { txtDesired->setFocus(Qt::OtherFocusReason); });
    return;
  }
  if (enterPressed_) {
    enterPressed_ = false;
    // The cell is set before the focus, so the grid's focus rule finds a valid data cell and keeps
    // it.
    varTable->SetCurrentCell(1, 1);
    varTable->setFocus(Qt::OtherFocusReason);
  }
}

// A message and a refusal are separate: an outcome may carry text and still have succeeded.
// Callers show it first and then test `refused` themselves.
void HydrographDataScreen::ShowOutcome(const HydroMessage& m) {
  if (!m.Empty()) ShowMessage(this, MsgIcon::Exclamation, Q(m.title), Q(m.text));
}

void HydrographDataScreen::Convert() {
  // Read once, before the conversion, because the steps afterwards go by the mode the data came
  // from.
  const bool constant = ConstantMode();
  HydroMessage m;
  // The conversions change the tables only once they are complete; a failure
  // inside one is shown, never passed out of the click.
  try {
    m = constant ? ConvertToVariable(project()) : ConvertToConstant(project());
  } catch (const std::exception& e) {
    // The last value marks the outcome as refused, so the current cell and the remembered
    // increment stay as they were.
    m = {kHydrographErrorTitle, e.what(), true};
  }
  ShowOutcome(m);
  if (m.refused) return;
  if (constant) {
    varTable->SetCurrentCell(1, 0);
  } else {
    // The table was numbered with the step used; remember it as accepted.
    lastConstIncrement_ = Q(inputs().Text(Full("txtConst")));
    grdTable->SetCurrentCell(1, 1);
  }
}

// ---------------------------------------------------------------- files

QString HydrographDataScreen::ChooseFileName(FileRequest request) {
  // The last chosen path is shared by imports and exports and takes precedence over the project
  // folder, which is used only until a file has been chosen.
  if (!lastPath_.isEmpty()) {
    request.directory = QFileInfo(lastPath_).absolutePath();
    request.fileName = QFileInfo(lastPath_).fileName();
  } else if (!project().projectFolder.empty()) {
    request.directory = Q(project().projectFolder);
  }
  const QString path = ChooseFile(this, request);
  // A cancelled dialog returns an empty path, which must not wipe out the remembered one.
  if (!path.isEmpty()) lastPath_ = path;
  return path;
}

// Common path of the five imports. `readTitle` and `readFailure` serve only a file that cannot be
// opened; a file that opens but does not parse brings its own title and text.
void HydrographDataScreen::Import(const FileRequest& request,
                                  const std::function<HydroImportResult(std::string_view)>& parse,
                                  const char* readTitle, const char* readFailure) {
  const QString path = ChooseFileName(request);
  if (path.isEmpty()) {
    ShowMessage(this, MsgIcon::Exclamation, kOpenFileTitle, kNoFileName);
    return;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(this, MsgIcon::Exclamation, readTitle, readFailure);
    return;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  // The parser gets a view with an explicit length, so a zero byte does not end the data. The view
  // points into `bytes`, which must outlive the call.
  const HydroImportResult r = parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  if (!r.message.empty()) {
    ShowMessage(this, MsgIcon::Exclamation, Q(r.title), Q(r.message));
    return;
  }
  // Neither a message nor data means an import that ends silently, with the store untouched.
  if (r.data) Apply(*r.data);
}

void HydrographDataScreen::Apply(const HydroImport& data) {
  ApplyHydroImport(inputs(), data);
  // The import has set the time column, so the increment that belongs to it counts as applied.
  // Otherwise leaving the box next would resample the flows just imported from the old step.
  if (data.renumber || !data.constTimes.empty()) lastConstIncrement_ = Q(inputs().Text(Full("txtConst")));
  switch (data.focus) {
    case HydroFocus::Desired:
      txtDesired->setFocus(Qt::OtherFocusReason);
      break;
    case HydroFocus::VarFirstTime:
      varTable->SetCurrentCell(1, 0);
      break;
    case HydroFocus::ConstFirstFlow:
      grdTable->SetCurrentCell(1, 1);
      break;
    case HydroFocus::Keep:
      break;
  }
  if (SubWindow()) SubWindow()->raise();
}

namespace {

// The imports' dialog: all files, and the kind named second (preselected
// for the text imports). Filter names carry no leading blank: the dialog
// would not preselect such a name.
FileRequest OpenRequest(const QString& second) {
  FileRequest r;
  r.kind = FileRequest::Kind::Open;
  r.title = "Open File";
  r.filters = {"All Files (*)", second};
  r.selectedFilter = second;
  return r;
}

}  // namespace

void HydrographDataScreen::ImportZephyra() {
  Import(OpenRequest("Text Files (*.txt)"), ParseZephyra, kOpenFileTitle, "Import Zephyra File Error");
}

void HydrographDataScreen::ImportUlmoran() {
  Import(OpenRequest("Text Files (*.txt)"), ParseUlmoran, kOpenFileTitle, "Import Ulmoran File Error");
}

void HydrographDataScreen::ImportTab() {
  Import(OpenRequest("Text Files (*.txt)"), ParseTabText, kOpenFileTitle, "Import Tab-delimited Text File Error");
}

void HydrographDataScreen::ImportMarlo() {
  FileRequest r = OpenRequest("Hydrograph Files (*.DHY)");
  // Overrides the preselection made by OpenRequest: this import starts with all files shown.
  r.selectedFilter = r.filters.front();
  // The parser calls the chooser while Import is still running, so capturing `this` is enough; the
  // screen becomes the parent of the selection dialog.
  Import(r, [this](std::string_view b) { return ParseMarlo(b, [this](const auto& l, int s) { return Choose(this, l, s); }); },
         kErrorMessageTitle, "Open Marlo Hydrograph File Error");
}

void HydrographDataScreen::ImportHx75() {
  FileRequest r = OpenRequest("Hydrograph Files (*.hyd)");
  r.selectedFilter = r.filters.front();
  Import(r, [this](std::string_view b) { return ParseHx75(b, [this](const auto& l, int s) { return Choose(this, l, s); }); },
         kErrorMessageTitle, "Open HX75 Hydrograph File Error");
}

void HydrographDataScreen::ExportMarlo() {
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = "Save File";
  r.filters = {"All Files (*)", "Hydrograph Data Files (*.XHY)"};
  r.selectedFilter = r.filters.back();
  const QString path = ChooseFileName(r);
  if (path.isEmpty()) return;  // a cancel ends the export silently
  // The text is built after a name has been chosen but before the file is touched, so an export
  // that is refused leaves an existing file alone.
  const HydroExport e = ExportXhy(inputs());
  if (!e.message.empty()) {
    ShowMessage(this, MsgIcon::Exclamation, kSaveFileTitle, Q(e.message));
    return;
  }
  // Whole or not at all: a failed write keeps the earlier file.
  if (!SaveWholeFile(path.toStdString(), QByteArray::fromStdString(e.text)))
    ShowMessage(this, MsgIcon::Exclamation, kErrorMessageTitle, "Save File Error");
}

void HydrographDataScreen::ExportTab() {
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = "Select a file";
  r.filters = {"All Files (*)", "Text Files (*.txt)"};
  r.selectedFilter = r.filters.back();
  // The dialog asks before replacing a file, as Export Marlo's does: it
  // proposes the last file imported, and a deck typed by mistake would be
  // lost to three lines of hydrograph.
  const QString path = ChooseFileName(r);
  // Unlike the other export, a cancel here is answered with a message.
  if (path.isEmpty()) {
    ShowMessage(this, MsgIcon::Exclamation, "Select a File", "No filename is provided");
    return;
  }
  // Whole or not at all: a failed write keeps the file that was there.
  std::string why;
  if (!SaveWholeFile(path.toStdString(), QByteArray::fromStdString(ExportTabText(inputs())), &why)) {
    // Two messages follow each other: the general failure first, then the path with the reason
    // reported by the save.
    ShowMessage(this, MsgIcon::Exclamation, kSaveFileTitle, "Export File Error");
    ShowMessage(this, MsgIcon::None, kProgramTitle, path + ": " + Q(why));
  }
}

}  // namespace quelda
