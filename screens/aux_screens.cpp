// The auxiliary-spillway screens (see aux_screens.h).
#include "screens/aux_screens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "common/gui/grid_clipboard.h"
#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "project/change_tracker.h"
#include "project/fields.h"
#include "project/project.h"
#include "screens/aux_logic.h"
#include "screens/entry.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

// The heading of the row names of the grids whose columns are profile points.
const QString kPointsHeading = QStringLiteral("  Point");


QString Q(const std::string& s) { return QString::fromStdString(s); }
// Added to both the conditions grid's height and its frame's height in SetTableValues, so the two
// grow together: a grid of 1180 twips becomes 1480, a frame of 1800 becomes 2100.
constexpr int kScrollBarTwips = 300;
// Builds the name of one member of a control array: El("txtsway", 1) gives "txtsway(1)". The
// result serves as widget name and, through Full, as store key, so the two spellings must stay
// identical.
std::string El(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

// Takes position and size in twips, relative to the parent of the widget; Px turns them into
// pixels.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// The parent given owns the frame, so callers keep plain pointers and delete nothing. The contents
// are placed relative to the frame, not to the page.
QGroupBox* Frame(QWidget* parent, const char* name, const QString& title, int left, int top, int width,
                 int height) {
  auto* f = new QGroupBox(title, parent);
  f->setObjectName(name);
  Place(f, left, top, width, height);
  return f;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height = 330) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // In a dialog Qt would otherwise let Enter press a button; here Enter belongs to the boxes and
  // grids.
  b->setAutoDefault(false);
  Place(b, left, top, width, height);
  return b;
}

// Writes every data cell of a grid widget to the store in one batch.
void StoreGrid(InputStore& in, const std::string& name, const DataGrid& g) {
  std::vector<InputStore::CellValue> cells;
  // Starts after the fixed rows and columns, so that headings do not become data in the store.
  // Empty cells are written too, which clears what a deletion has emptied.
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    for (int c = g.FixedCols(); c < g.Cols(); ++c) cells.push_back({r, c, g.CellText(r, c).toStdString()});
  in.SetCells(name, cells);
}

// Carries out one step of the chain from `from`.
void ApplyAuxStep(InputScreen& from, const AuxStep& step) {
  Project& p = from.project();
  ScreenSet& set = from.Screens();
  // The index is set before a screen is shown, because the screens read it when they are activated
  // to choose the spillway they display.
  p.activeSpillwayIndex = static_cast<std::int16_t>(step.index);
  // The target is shown first and the starting window hidden only if that worked; otherwise no
  // window of the walk might be left on view. When the step stays on the same screen, as from one
  // spillway's properties to the next one's, the window is not hidden.
  auto showThenHideFrom = [&](int n) {
    if (!set.Show(n)) return;
    if (from.Number() != n) from.SubWindow()->hide();
  };
  switch (step.target) {
    case AuxTarget::Run:
      // The starting window is gone before the run begins, so the command gets the main window as
      // its parent and not this screen.
      from.SubWindow()->hide();
      from.shell().ShowHome();
      RunCommand("home.mnuBuildFileFromOtherScreen", from.shell().MainWindow(), "Run Simulation");
      return;
    case AuxTarget::PSRating:
      set.Move(&from, 8);
      return;
    case AuxTarget::Spillways:
      showThenHideFrom(9);
      return;
    case AuxTarget::Properties:
      // Enter comes before the window is shown: the tab and the request for material 1 must be in
      // place when the activation runs SetTableValues.
      if (auto* prop = dynamic_cast<AuxPropertiesScreen*>(set.Screen(kAuxPropertiesScreen)))
        prop->Enter(step);
      showThenHideFrom(kAuxPropertiesScreen);
      return;
    case AuxTarget::Rating:
      showThenHideFrom(kAuxRatingScreen);
      return;
    case AuxTarget::Headcut:
      showThenHideFrom(kHeadcutScreen);
      return;
    case AuxTarget::EndOfWalk:
      // The wizard starts again at its first screen; nothing runs.
      for (int n : {3, 4, 5, 9, kAuxPropertiesScreen, kAuxRatingScreen}) set.Hide(n);
      // The headcut screen is not in the list above; it is hidden here when the walk ends on it.
      if (from.Number() == kHeadcutScreen) from.SubWindow()->hide();
      set.Show(1);
      return;
  }
}

// Reads the kinds from the store again at each move, so a change made on screen 9 counts from the
// next step on. The caller must have stored its own values first, since the step may change
// activeSpillwayIndex.
void Step(InputScreen& from, AuxScreen screen, AuxButton button) {
  Project& p = from.project();
  ApplyAuxStep(from, AuxChainStep(AuxKindsOf(p.inputs), p.auxSpillwayCount, screen, button,
                                  p.activeSpillwayIndex));
}

}  // namespace

// ================================================================ screen 9

AuxSpillwaysScreen::AuxSpillwaysScreen(ScreenSet& screens)
    : InputScreen(screens, 9, false, "frmAuxSpillways", "Auxiliary Spillways") {
  AddLabel(this, "Label1", "Number of Auxiliary Spillways", 600, 480, 2600);
  cmbAuxSpillways = new QComboBox(this);
  cmbAuxSpillways->setObjectName("cmbAuxSpillways");
  cmbAuxSpillways->setEditable(true);
  // Typed text is not added to the list. The list stays "0" to "3", so that an item's index is
  // also the number of spillways.
  cmbAuxSpillways->setInsertPolicy(QComboBox::NoInsert);
  cmbAuxSpillways->addItems({"0", "1", "2", "3"});
  Place(cmbAuxSpillways, 3300, 440, 1000, 315);
  // An editable combo box gives its keys to the inner line edit, so both objects are watched;
  // eventFilter treats them alike.
  cmbAuxSpillways->installEventFilter(this);
  cmbAuxSpillways->lineEdit()->installEventFilter(this);
  connect(cmbAuxSpillways, &QComboBox::activated, this, [this](int index) {
    inputs().SetComboIndex(Full("cmbAuxSpillways"), index);
    ShowCount();
  });
  connect(cmbAuxSpillways, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!cmbAuxSpillways->lineEdit()->hasFocus()) return;  // the program's own change
    // A typed "2" is stored as index 2. Text that is no count leaves the store as it was until
    // Next judges the text itself. An index that is already stored is not written again.
    if (auto count = AuxCountFor(text.toStdString()))
      if (inputs().ComboIndex(Full("cmbAuxSpillways")) != count->count)
        inputs().SetComboIndex(Full("cmbAuxSpillways"), count->count);
    ShowCount();
  });

  AddLabel(this, "lblLabelHead", "User Label", 1300, 1300, 1400);
  AddLabel(this, "lblInputHead", "Input Type", 3000, 1300, 1800);
  AddLabel(this, "lblAnalysisHead", "Analysis Type", 5200, 1300, 2400);
  for (int i = 0; i < 3; ++i) {
    const int top = 1750 + i * 1000;
    AddLabel(this, QString("lblsway(%1)").arg(i), QString("AS %1").arg(i + 1), 600, top, 600);
    txtsway[static_cast<size_t>(i)] = AddText(this, El("txtsway", i), 1300, top - 30, 1400, 315, 9);
    txtsway[static_cast<size_t>(i)]->installEventFilter(this);
    // Radio buttons exclude one another within one parent. The input type and the analysis type of
    // a spillway therefore get a container each; in a shared one, choosing Integrity would clear
    // Rating Table.
    auto* input = new QWidget(this);
    input->setObjectName(QString("fraInput(%1)").arg(i));
    Place(input, 3000, top - 120, 2000, 700);
    AddOption(input, El("optProfile", i), "Surface Profile", 0, 0, 2000);
    AddOption(input, El("optRating", i), "Rating Table", 0, 330, 2000);
    auto* analysis = new QWidget(this);
    analysis->setObjectName(QString("fraAnalysis(%1)").arg(i));
    Place(analysis, 5200, top - 120, 2600, 1000);
    AddOption(analysis, El("optNone", i), "None", 0, 0, 2400);
    AddOption(analysis, El("optStability", i), "Stability", 0, 280, 2400);
    AddOption(analysis, El("optVosk", i), "Integrity", 0, 560, 2400);
  }
  // Brings the new widgets to the state the store already holds, by the same path as a later
  // change of the whole store.
  StoreChanged("*");
}

// Text that is no count, such as "Select", leaves the button's caption as it was.
void AuxSpillwaysScreen::ShowCount() {
  if (auto count = AuxCountFor(cmbAuxSpillways->currentText().toStdString()))
    cmdNext->setText(count->nextCaption);
}

void AuxSpillwaysScreen::StoreChanged(const std::string& name) {
  const std::string combo = Full("cmbAuxSpillways");
  // A notice names one control, the whole store ("*") or one form ("form.*"); the last two mean
  // that the combo box must be read again as well.
  if (name == combo || name == "*" || name == Form() + ".*") {
    const int index = inputs().ComboIndex(combo);
    // Without the blocker, setting the box from the store would raise the signals that write to
    // the store.
    const QSignalBlocker quiet(cmbAuxSpillways);
    if (index >= 0) {
      // Compares the text as well as the index, because the text of an editable box can differ
      // from its current item. When both agree the box is left alone, and the cursor of someone
      // typing does not jump.
      if (cmbAuxSpillways->currentIndex() != index || cmbAuxSpillways->currentText() != Q(inputs().ComboText(combo)))
        cmbAuxSpillways->setCurrentIndex(index);
    } else if (!cmbAuxSpillways->lineEdit()->hasFocus()) {
      // With no choice stored the box shows "Select", but not while it has the focus: a text just
      // being typed or cleared would be overwritten.
      cmbAuxSpillways->setCurrentIndex(-1);
      cmbAuxSpillways->setEditText("Select");
    }
    ShowCount();
  }
  // The enabled states are read again on every notice, whatever its name, so that the label boxes
  // follow the count without a name of their own being tested.
  for (int i = 0; i < 3; ++i) {
    const bool on = inputs().Enabled(Full(El("txtsway", i)));
    txtsway[static_cast<size_t>(i)]->setEnabled(on);
    if (auto* l = findChild<QLabel*>(QString("lblsway(%1)").arg(i))) l->setEnabled(on);
  }
}

bool AuxSpillwaysScreen::eventFilter(QObject* watched, QEvent* event) {
  const bool combo = watched == cmbAuxSpillways || watched == cmbAuxSpillways->lineEdit();
  if (combo && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter goes on to the first label box if the count has enabled it, else straight to the
      // Next button.
      if (txtsway[0]->isEnabled())
        txtsway[0]->setFocus(Qt::OtherFocusReason);
      else
        cmdNext->setFocus(Qt::OtherFocusReason);
    }
  }
  // The selection waits for the event loop, since the mouse press that brings the focus is handled
  // after it and would undo the selection. With the box as context, the call is dropped if the box
  // is destroyed first.
  if (event->type() == QEvent::FocusIn)
    for (QLineEdit* box : txtsway)
      if (watched == box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
  return InputScreen::eventFilter(watched, event);
}

// Checks the text on view, not the stored index, since the box may hold text that never reached
// the store.
void AuxSpillwaysScreen::NextScreen() {
  std::array<std::string, 3> labels;
  for (int i = 0; i < 3; ++i) labels[static_cast<size_t>(i)] = inputs().Text(Full(El("txtsway", i)));
  const std::string text = cmbAuxSpillways->currentText().toStdString();
  if (auto refusal = AuxNextRefusal(text, labels)) {
    ShowMessage(this, MsgIcon::Exclamation, refusal->title, refusal->text);
    return;
  }
  // The count can be taken without a test here: a text other than "0" to "3" has been refused
  // above.
  const int count = AuxCountFor(text)->count;
  if (inputs().ComboIndex(Full("cmbAuxSpillways")) != count)
    inputs().SetComboIndex(Full("cmbAuxSpillways"), count);
  // Must come before Step, which hands this count to the chain.
  project().auxSpillwayCount = count;
  Step(*this, AuxScreen::Spillways, AuxButton::Next);
}

// Going back checks nothing and leaves auxSpillwayCount as the last accepted Next set it.
void AuxSpillwaysScreen::PreviousScreen() { Step(*this, AuxScreen::Spillways, AuxButton::Previous); }

// ================================================================ conditions grid

// The conditions grid's own editor: class letters in the retardance row
// become curve indices; no minus sign or blank; Enter walks down the reach
// and on to the next one.
class ConditionsGrid : public ScreenGrid {
 public:
  ConditionsGrid(InputStore& inputs, const std::string& name, QWidget* parent)
      : ScreenGrid(inputs, name, nullptr, false, parent), inputs_(inputs) {
    // Rows 0 and 1 carry the reach stations and are not edited, so data begins at row 2, the
    // retardance row. The tests below for r >= 2 and the cell chosen on focus rely on this.
    SetFixedRows(2);
    SetColumnItem("Reach");
    // Another cell starts with an empty typing buffer; the text typed in the last one must not run
    // on into it.
    connect(this, &QTableWidget::currentCellChanged, this, [this] { typed_.clear(); });
    // Pressing the cell that is already current raises no cell change, so the press needs its own
    // connection to start the typing afresh.
    connect(this, &QTableWidget::cellPressed, this, [this] { typed_.clear(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Takes over only key presses on the grid itself. The rest goes to the base class.
    if (watched != this || event->type() != QEvent::KeyPress) return ScreenGrid::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int r = Row(), c = Col();
    const bool data = r >= 2 && c >= 1;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // CondEnter decides both the conversion and the next cell. A "b" in the retardance row is
      // written as "7.6" before the cursor moves, so the store gets the number and not the letter.
      const CondEnterResult e = CondEnter(CellText(r, c).toStdString(), r, c, Rows() - 1, Cols() - 1);
      if (e.cell && data) Write(r, c, *e.cell);
      SetCurrentCell(e.row, e.col);
      typed_.clear();
      return true;
    }
    const QString text = key->text();
    // Keys without text, such as the arrows, give 0 and count as navigation below.
    const char32_t ch = text.isEmpty() ? 0 : text.toUcs4().value(0);
    if (ch == 27) return ScreenGrid::eventFilter(watched, event);  // Escape stays, as in every grid
    // Returning false passes the key on to the table widget, which moves the cursor itself; the
    // base class filter is left out.
    if (ch == 0 || ch == 9 || ch == 127) return false;  // navigation
    if (ch == 8) {
      if (!data) return true;
      const std::string cell = CellText(r, c).toStdString();
      // Backspace works on the cell's end, not just on what was typed since entering it: with
      // "7.6" in the cell, the buffer and the cell both become "7.". With cell and buffer both
      // empty nothing is written.
      if (!cell.empty()) typed_ = cell;
      if (!typed_.empty()) {
        typed_.pop_back();
        Write(r, c, typed_);
      }
      return true;
    }
    const CondKeyResult k = CondKey(ch, r, typed_);
    // A refused character beeps. One that would be accepted but falls on a heading cell is
    // swallowed without a sound.
    if (!k.accepted || !data) {
      if (!k.accepted) QApplication::beep();
      return true;
    }
    // Asked before the buffer and the cell change, so a refusal leaves the cell as it was. The
    // buffer is emptied, and the next key does not continue the refused text.
    if (k.cell && RefusesTyping(r, c, *k.cell)) {
      typed_.clear();
      return true;
    }
    typed_ = k.typed;
    if (k.cell) Write(r, c, *k.cell);
    return true;
  }
  // The deck and the job keep the conditions of the profile's reaches only:
  // reach k runs from point k to point k + 1, both with a station.
  QString CellNotKept(int row, int col) const override {
    // An empty answer means that the cell is kept; heading cells are not judged.
    if (row < FixedRows() || col < FixedCols()) return {};
    // Swaps the grid's part of the name for the profile's on the same form: "form.grdCond" becomes
    // "form.grdProfile".
    const std::string profile = Name().substr(0, Name().find('.')) + ".grdProfile";
    const auto station = [&](int k) {
      // A point beyond the profile's columns counts as one without a station. Column 3 needs
      // points 3 and 4; column 21 would need point 22, which a profile of 22 columns, 0 to 21,
      // does not have.
      return k < inputs_.Cols(profile) && !inputs_.CellTrimmed(profile, 1, k).empty();
    };
    if (station(col) && station(col + 1)) return {};
    return QString("the surface profile has no reach %1 (points %1 and %2 with their stations), and the save "
                   "keeps the conditions of its reaches only")
        .arg(col)
        .arg(col + 1);
  }
  // The base class goes first, so that the cell chosen here, the first reach's retardance index,
  // is the one that stays current.
  void focusInEvent(QFocusEvent* event) override {
    ScreenGrid::focusInEvent(event);
    // From the keyboard only: a click keeps the cell clicked.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
      SetCurrentCell(2, 1);
  }
  // A class letter pasted into the retardance row goes in as its curve
  // index, as Enter makes it: the deck holds the number.
  PastedValueFault TakePastedValue(int row, int col, std::string& text) const override {
    // The base class judges the text first, and its verdict stands except for a class letter in
    // row 2. There "b" is replaced by "7.6" and accepted even if the base had refused it as no
    // number.
    const PastedValueFault fault = ScreenGrid::TakePastedValue(row, col, text);
    if (row == 2)
      if (auto index = RetardanceIndex(text)) {
        text = *index;
        return PastedValueFault::None;
      }
    return fault;
  }

 private:
  // Changes the widget and the store together; a later refresh from the store then shows the same
  // text.
  void Write(int r, int c, const std::string& text) {
    SetCellText(r, c, Q(text));
    inputs_.SetCell(Name(), r, c, text);
  }
  InputStore& inputs_;
  // What has been typed in the current cell so far, or its text after a Backspace. Empty means
  // that the next character starts a new value.
  std::string typed_;
};

// ================================================================ screen 10

AuxPropertiesScreen::AuxPropertiesScreen(ScreenSet& screens)
    : InputScreen(screens, kAuxPropertiesScreen, true, "frmAuxSpillwayProfile",
                  "Auxiliary Spillway Properties: ") {
  cmdPrev->setObjectName("cmdPrevious");
  BuildTabs();
  BuildEditMenu();
  QMenu* help = AddMenu("&Help", "mnuHelp");
  connect(help->addAction("&Help"), &QAction::triggered, this, [this] { Help(); });

  // Another window becoming active: what is on view goes into the records.
  connect(shell().MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub && sub != SubWindow() && shown_ >= 0) StoreInto(project());
  });
  // The hook is held by the project and may outlive this screen; the QPointer turns null when the
  // screen is destroyed, and the call then does nothing. It stores into the project it is given,
  // which need not be the screen's own.
  project().windows.storeShown = [guard = QPointer<AuxPropertiesScreen>(this)](Project& target) {
    if (guard) guard->StoreInto(target);
  };
  SetCaption(Q("Auxiliary Spillway Properties: " + inputs().Text("frmAuxSpillways.txtsway(0)")));
}

void AuxPropertiesScreen::BuildTabs() {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  Place(SSTab1, 120, 120, 8175, 5205);
  // Every caption on view at once, shortened where the row is too narrow.
  SSTab1->setUsesScrollButtons(false);
  SSTab1->setElideMode(Qt::ElideRight);
  const char* captions[] = {"Profile Properties", "Profile Parameters", "Material Properties",
                            "Fill Options", "Topsoil Material Properties", "Fill Material Properties"};
  // The order of the captions fixes the tab numbers used from here on: 0 profile, 2 materials, 4
  // topsoil fill, 5 general fill.
  std::array<QWidget*, 6> page{};
  for (int t = 0; t < 6; ++t) {
    page[static_cast<size_t>(t)] = new QWidget;
    page[static_cast<size_t>(t)]->setObjectName(QString("tab%1").arg(t));
    SSTab1->addTab(page[static_cast<size_t>(t)], captions[t]);
  }

  // Tab 0: the profile and the conditions of its reaches.
  auto* profileFrame = Frame(page[0], "fraProfile", "Surface Profile", 60, 60, 7935, 1620);
  grdProfile = AddGrid(profileFrame, "grdProfile", ProfileEnter, 240, 300, 7335, 1180);
  // The column of the row names heads the point numbers, so that the grid
  // scrolled to any point still says what its numbered columns are.
  grdProfile->SetHeader(0, 0, kPointsHeading);
  condFrame_ = Frame(page[0], "fraConditions", "Surface Conditions", 60, 1740, 7935, 2480);
  grdCond = new ConditionsGrid(inputs(), Full("grdCond"), condFrame_);
  Place(grdCond, 240, 360, 7335, 1180);
  // Both grids get the same column widths, so that reach k stands under profile point k as long as
  // neither is scrolled.
  for (ScreenGrid* g : {grdProfile, grdCond}) {
    for (int r = 0; r < g->Rows(); ++r) g->setRowHeight(r, Px(300));
    g->setColumnWidth(0, Px(1300));
    for (int c = 1; c < g->Cols(); ++c) g->setColumnWidth(c, Px(1000));
    // The filter fills in the reach stations again when the profile loses the focus.
    g->installEventFilter(this);
  }
  grdProfile->SetFocusNext([this] { cmdNext->setFocus(Qt::OtherFocusReason); });

  // Tab 1: cross-section and exit channel, crest barrier and barrier.
  struct Box {
    const char* name;
    const char* label;
    int top;
  };
  const Box boxes[] = {{"txtSide", "Side Slope Ratio:", 300},
                       {"txtBottom", "Bottom Width, Feet:", 700},
                       {"txtElevation", "Elevation of Valley Floor, Feet:", 1100},
                       {"txtTopsoil", "Topsoil Fill Depth, Feet:", 1500},
                       {"txtEnd", "End of Constructed Exit Channel, Feet:", 1900}};
  for (const Box& b : boxes) {
    const std::string n = b.name;
    // Labels take the box's name with "lbl" for "txt": "txtEnd" gives "lblEnd". The topsoil label
    // is the exception, and SetTableValues looks the labels up by these names.
    QLabel* l = AddLabel(page[1], n == "txtTopsoil" ? "Label9" : Q("lbl" + n.substr(3)), b.label, 240, b.top, 3100);
    if (n == "txtTopsoil") Label9 = l;
    QLineEdit* e = AddText(page[1], n, 3400, b.top - 30, 1200, 315);
    if (n == "txtSide") txtSide = e;
    if (n == "txtBottom") txtBottom = e;
  }
  for (QLineEdit* e : {txtSide, txtBottom}) e->installEventFilter(this);
  crestFrame_ = Frame(page[1], "fraCrest", "", 4900, 240, 3000, 1100);
  barrierFrame_ = Frame(page[1], "fraBarrier", "", 4900, 1500, 3000, 1100);
  const struct {
    QGroupBox* frame;
    const char *check, *caption, *box, *label;
  } barriers[] = {{crestFrame_, "chkCrest", "Crest Barrier", "txtBreachDepth", "Breach Depth, Feet:"},
                  {barrierFrame_, "chkBarrier", "Barrier", "txtBarrier", "Station, Feet:"}};
  for (size_t k = 0; k < 2; ++k) {
    auto* check = new QCheckBox(barriers[k].caption, barriers[k].frame);
    check->setObjectName(barriers[k].check);
    Place(check, 120, 240, 2600, 285);
    const std::string full = Full(barriers[k].check);
    check->setChecked(inputs().Check(full) == 1);
    // Listens to clicked, which setChecked does not raise, so showing a stored value in
    // StoreChanged is not written back as if the user had chosen it.
    connect(check, &QCheckBox::clicked, this, [this, full](bool on) { inputs().SetCheck(full, on ? 1 : 0); });
    checks_[k] = check;
    AddLabel(barriers[k].frame, "", barriers[k].label, 120, 640, 1500);
    AddText(barriers[k].frame, barriers[k].box, 1650, 610, 1200, 315);
  }

  // Tab 2: the materials list.
  materialPage_ = page[2];
  BuildMaterialTab(page[2]);

  // Tab 3: the fill options.
  const char* fills[] = {"Topsoil Fill", "General Fill"};
  for (int f = 0; f < 2; ++f) {
    // A frame for each fill keeps their radio buttons apart. Index 0 is the topsoil fill with tab
    // 4, index 1 the general fill with tab 5; UpdateFillTabs counts on this order.
    auto* frame = Frame(page[3], f == 0 ? "Frame3(0)" : "Frame3(1)", fills[f], 240 + f * 3900, 300, 3600, 2000);
    AddOption(frame, El("optNone", f), "None", 240, 360, 3000);
    AddOption(frame, El("optIn", f), "In - Place Material", 240, 720, 3000);
    AddOption(frame, El("optExternal", f), "External Material", 240, 1080, 3000);
    AddLabel(frame, "", "Material No.:", 240, 1500, 1300);
    AddText(frame, El("materNum", f), 1600, 1470, 900, 315);
  }

  // Connected after the pages are filled: the first addTab already makes a tab current and raises
  // this signal, and EnterTab uses widgets that did not exist then.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
    // Enter changes the tab itself and calls EnterTab afterwards, so this handler stays out of it.
    if (entering_) return;
    // A tab change keeps what was typed on the tab left.
    if (shown_ >= 0) StoreInto(project());
    EnterTab(tab);
  });
}

void AuxPropertiesScreen::BuildMaterialTab(QWidget* page) {
  AddLabel(page, "lblMaterialNumber", "Material Number:", 240, 240, 1800);
  lblNo = AddLabel(page, "lblNo", "1", 2160, 210, 600, 300);
  lblNo->setFrameShape(QFrame::Box);
  lblNo->setAlignment(Qt::AlignCenter);
  AddLabel(page, "lblDescript", "Description:", 3100, 240, 1200);
  AddText(page, "txtDescript", 4300, 210, 1800, 315, 10);

  // There is one set of these three frames and of lblNo for the three material tabs; EnterTab
  // moves them to the page on view. Their positions here are those of tab 2 and must match the
  // ones given there.
  Frame5 = Frame(page, "Frame5", "", 120, 720, 3420, 1500);
  Frame4 = Frame(page, "Frame4", "", 3600, 720, 4300, 1100);
  Frame6 = Frame(page, "Frame6", "", 3600, 1900, 4300, 560);
  struct Property {
    QWidget* frame;
    const char* label;  // null: an option captions the box
    const char* box;
    const char* range;
    int code, top;
  };
  const Property props[] = {
      {Frame5, "Plasticity Index:", "txtPlastic", "cmdPlastic", kPlasticityIndex, 200},
      {Frame5, "Dry Density     (lb/ft^3):", "txtDry", "cmdDry", kDryDensity, 620},
      {Frame5, "Head Cut Index:", "txtHead", "cmdHeadCut", kHeadcutIndex, 1040},
      {Frame4, nullptr, "txtPercent", "cmdPercent", kPercentClay, 200},
      {Frame4, nullptr, "txtDetach", "cmdDetach", kDetachmentRate, 620},
      {Frame6, "Representative Dia (in):", "txtRepresent", "cmdRep", kRepresentativeDiameter, 150},
  };
  for (const Property& p : props) {
    const int labelWidth = p.frame == Frame5 ? 1800 : 2500;
    if (p.label) AddLabel(p.frame, "", p.label, 100, p.top + 30, labelWidth);
    const int boxWidth = p.frame == Frame5 ? 800 : 900;
    // Label, box and button follow from the label's width. In Frame5 the box starts at 1900 and
    // the button at 160 + 1800 + 800 = 2760, ending at 3410 inside the frame's 3420.
    QLineEdit* box = AddText(p.frame, p.box, 100 + labelWidth, p.top, boxWidth, 315);
    if (!p.label) box->setProperty("fieldName", p.code == kPercentClay ? "Percent Clay" : "Detachment Rate");
    QPushButton* range = Button(p.frame, p.range, "Range", 160 + labelWidth + boxWidth, p.top - 10, 650);
    // A copy for the lambda, which outlives both the loop and the property table.
    const int code = p.code;
    connect(range, &QPushButton::clicked, this, [this, code] { Range(code); });
  }
  // Both options sit in Frame4 and so exclude each other: the material is described by its clay
  // percentage or by its detachment rate.
  AddOption(Frame4, "optPercent", "Percent Clay:", 100, 230, 2500);
  AddOption(Frame4, "optDetach", "Detach. Rate (ft/hr)/(lb/ft^2):", 100, 650, 2500);

  grdTable = AddGrid(page, "grdTable", LayerTableEnter, 240, 3020 - 500, 7575, 1430);
  grdTable->setRowHeight(0, Px(300));
  grdTable->setRowHeight(1, Px(425));
  grdTable->setRowHeight(2, Px(425));
  grdTable->SetHeader(0, 0, kPointsHeading);
  grdTable->SetHeader(1, 0, "  Station, Ft.   ");
  grdTable->SetHeader(2, 0, "  Elev., Ft.   ");
  for (int c = 1; c < grdTable->Cols(); ++c) grdTable->SetHeader(0, c, QString::number(c));
  grdTable->setColumnWidth(0, Px(1300));
  // Hidden until the materials tab is entered and the layout asks for the table.
  grdTable->hide();

  const struct {
    QPushButton** button;
    const char *name, *caption;
  } buttons[] = {{&cmdPreMaterial, "cmdPreMaterial", "Previous Material"},
                 {&cmdNextMaterial, "cmdNextMaterial", "Next Material"},
                 {&cmdAddMaterial, "cmdAddMaterial", "Add Material"},
                 {&cmdInsertMaterial, "cmdInsertMaterial", "Insert Material"},
                 {&cmdDeleteMaterial, "cmdDeleteMaterial", "Delete Material"}};
  for (int k = 0; k < 5; ++k)
    *buttons[k].button = Button(page, buttons[k].name, buttons[k].caption, 240 + k * 1530, 4040, 1450);
  connect(cmdNextMaterial, &QPushButton::clicked, this, [this] { MaterialNext(); });
  connect(cmdPreMaterial, &QPushButton::clicked, this, [this] { MaterialPrevious(); });
  connect(cmdAddMaterial, &QPushButton::clicked, this, [this] { MaterialAdd(); });
  connect(cmdInsertMaterial, &QPushButton::clicked, this, [this] { MaterialInsert(); });
  connect(cmdDeleteMaterial, &QPushButton::clicked, this, [this] { MaterialDelete(); });
}

void AuxPropertiesScreen::BuildEditMenu() {
  QMenu* file = AddMenu("File", "mnuFile");
  QAction* exit = file->addAction("Exit");
  exit->setObjectName("mnuExit");
  // Exit goes through PreviousScreen, so the controls are stored as with the button.
  connect(exit, &QAction::triggered, this, [this] { PreviousScreen(); });

  QMenu* edit = AddMenu("Edit", "mnuEdit");
  // The grid on view that the engineer clicked last (the conditions grid
  // before any click); none on view, no command. A grid on another tab is
  // never edited.
  auto grid = [this]() -> ScreenGrid* { return ScreenGrid::InViewTouchedLast({grdCond, grdProfile, grdTable}); };
  // Insert and delete along a row of the profile or the layer table; the
  // conditions grid has no such commands.
  auto shift = [this, grid](bool column, bool insert) {
    ScreenGrid* g = grid();
    if (!g || g == grdCond) return;
    const int r = g->Row(), c = g->Col();
    // Column 0 holds the row names and cannot be shifted.
    if (c < 1) return;
    const int last = g->Cols() - 1;
    if (column) {
      // A column command shifts the stations and the elevations alike, so each point keeps its
      // pair. The cell commands below shift one row alone.
      for (int row = 1; row <= 2; ++row)
        insert ? InsertCellInRow(*g, row, c, 2, last) : DeleteCellInRow(*g, row, c, 2, last);
      g->SetCurrentCell(r, c);
    } else {
      insert ? InsertGridCell(*g) : DeleteGridCell(*g);
    }
    // The shift worked on the widget, so the whole grid is written to the store afterwards.
    StoreGrid(inputs(), g->Name(), *g);
    // Shifted profile points change where the reaches begin and end, so the stations in the
    // conditions grid are worked out anew.
    if (g == grdProfile) ColNum();
  };
  auto on = [grid](void (ScreenGrid::*command)()) {
    // The grid is looked up when the command runs, not when the menu is built, so it is the one on
    // view at that moment.
    return [grid, command] {
      if (ScreenGrid* g = grid()) (g->*command)();
    };
  };
  struct Item {
    const char *name, *caption, *keys;
    std::function<void()> run;
  };
  const Item items[] = {
      {"mnuCopy", "Copy", "Ctrl+C", on(&ScreenGrid::Copy)},
      {"mnuCut", "Cut", "Ctrl+X", on(&ScreenGrid::Cut)},
      {"mnuDelete", "Delete", "Shift+Del", on(&ScreenGrid::Delete)},
      {"mnuPaste", "Paste", "Ctrl+V", on(&ScreenGrid::Paste)},
      {"mnuSelectAll", "Select All", "Ctrl+A", on(&ScreenGrid::SelectAll)},
      {"mnuInsertColumn", "Insert Column", "Ctrl+I", [shift] { shift(true, true); }},
      {"mnuInsertCell", "Insert Cell", "Ctrl+N", [shift] { shift(false, true); }},
      {"mnuDeleteColumn", "Delete Column", "Ctrl+D", [shift] { shift(true, false); }},
      {"mnuDeleteCell", "Delete Cell", "Ctrl+E", [shift] { shift(false, false); }},
  };
  int k = 0;
  for (const Item& item : items) {
    // The separator goes before the sixth entry, between the clipboard commands and the insert and
    // delete commands.
    if (k++ == 5) edit->addSeparator();
    QAction* a = edit->addAction(item.caption);
    a->setObjectName(item.name);
    a->setShortcut(QKeySequence(item.keys));
    // With this context the shortcut works only while the focus is inside this screen, which
    // leaves the same keys to other windows. It also requires the action to be added to the screen
    // itself, as the next line does.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, item.run);
  }
}

void AuxPropertiesScreen::Enter(const AuxStep& step) {
  if (step.materialOne) material_ = -1;  // material 1 at the activation
  if (step.tab0 && SSTab1->currentIndex() != 0) {
    // Going to tab 0 by program must not store the controls as a user's tab change does; the flag
    // holds the handler back, and EnterTab is then called directly.
    entering_ = true;
    SSTab1->setCurrentIndex(0);
    entering_ = false;
    EnterTab(0);
  }
}

// SetTableValues comes first because it may load another spillway's profile, from which ColNum
// takes the reach stations.
void AuxPropertiesScreen::OnActivated() {
  cmdNext->setText("&Next Screen");
  SetTableValues();
  ColNum();
}

void AuxPropertiesScreen::SetTableValues() {
  Project& p = project();
  const int s = p.activeSpillwayIndex;
  std::array<bool, 2> external{};
  // Without a spillway nothing is loaded or laid out.
  if (p.auxSpillwayCount < 1) return;
  {
    // Moving records to and from the controls is no edit by the user, so change tracking rests for
    // this block.
    ChangeTracker::Suspend quiet(changes());
    // The controls may still hold another spillway; it is stored before the new record overwrites
    // them. When the spillway is the same, the record is not read again and text typed in the
    // controls stays.
    if (shown_ >= 0 && shown_ != s) StoreInto(p);
    if (shown_ != s) {
      // The controls hold another spillway, or none: this one's record.
      ShowSpillwayRecord(p, s);
      shown_ = s;
      material_ = -1;
    }
  }
  // Read after the record has been shown, since that sets the fill options which decide on tabs 4
  // and 5.
  for (int f = 0; f < 2; ++f) external[static_cast<size_t>(f)] = inputs().IsSet(Full(El("optExternal", f)));
  const PropertiesLayout l = PropertiesLayoutFor(inputs(), p.auxSpillwayCount, s, external);
  SetCaption(Q("Auxiliary Spillway Properties: " + inputs().Text(El("frmAuxSpillways.txtsway", s))));
  if (!l.label9.empty()) Label9->setText(Q(l.label9));
  // Kept for StoreInto, which writes only the rows that the conditions grid has in this layout.
  condRows_ = l.condRows;
  // The rows are rebuilt only when their number changes. New rows have neither height nor text,
  // hence the heights and the refresh.
  if (grdCond->Rows() != l.condRows) {
    grdCond->SetRows(l.condRows);
    for (int r = 0; r < grdCond->Rows(); ++r) grdCond->setRowHeight(r, Px(300));
    grdCond->Refresh();
  }
  // The heights leave room for the horizontal scroll bar of the reaches.
  grdCond->setFixedHeight(Px(l.condHeight + kScrollBarTwips));
  condFrame_->setFixedHeight(Px(l.condFrameHeight + kScrollBarTwips));
  for (int t = 0; t < 6; ++t) {
    SSTab1->setTabEnabled(t, l.tabEnabled[static_cast<size_t>(t)]);
    SSTab1->setTabVisible(t, l.tabVisible[static_cast<size_t>(t)]);
  }
  for (const char* name : {"txtElevation", "txtTopsoil", "txtEnd"}) {
    if (auto* w = findChild<QWidget*>(name)) w->setVisible(l.valleyFields);
  }
  for (const char* name : {"lblElevation", "Label9", "lblEnd"})
    if (auto* w = findChild<QWidget*>(name)) w->setVisible(l.valleyFields);
  crestFrame_->setVisible(l.barrierFrames);
  barrierFrame_->setVisible(l.barrierFrames);
  // Row 3 exists only when the layout has more than the three basic rows, numbered 0 to 2.
  if (l.condRows > 3) grdCond->SetCurrentCell(3, 1);

  // The material on view: material 1 when the spillway or the step asks
  // for it (none with an empty list), else the one shown, read again (a
  // distribution given meanwhile shows "PDF").
  const int count = p.materialCount[s];
  const int tab = SSTab1->currentIndex();
  // The controls are stored into the material they show, and only when
  // they show one: after a spillway change or a deck read they hold
  // nothing of the records, and storing them would wipe a material.
  if (material_ > 0) StoreMaterial();
  // material_ is -1 while none has been chosen yet, 0 when none is on view, and otherwise a
  // position in the list. With 3 materials, 4 is the topsoil fill and 5 the general fill.
  if (material_ < 0) material_ = count > 0 ? 1 : 0;
  // The fill tabs have a fixed material each, whatever was on view before.
  if (tab == 4) material_ = count + 1;
  if (tab == 5) material_ = count + 2;
  ShowMaterialAt(material_);
  grdTable->setVisible(tab == 2 && l.layerTable);
}

void AuxPropertiesScreen::StoreInto(Project& target) {
  if (shown_ < 0) return;
  // SaveMaterial is given no spillway, so the active index is set to the one the controls hold and
  // put back afterwards. The two can differ: a chain step changes the active index before the
  // controls are exchanged.
  const std::int16_t active = target.activeSpillwayIndex;
  target.activeSpillwayIndex = static_cast<std::int16_t>(shown_);
  const int count = target.materialCount[shown_];
  // The upper limit takes in the two fills behind the list. A position past them is not written.
  if (material_ > 0 && material_ <= count + 2) SaveMaterial(target, material_);
  target.activeSpillwayIndex = active;
  StoreSpillwayRecord(target, shown_, condRows_);
}

// Stores just the material on view into the screen's own project, leaving the rest of the spillway
// record alone. The moves through the list call it before the boxes are filled with another
// material.
void AuxPropertiesScreen::StoreMaterial() {
  if (shown_ < 0 || material_ <= 0) return;
  Project& p = project();
  if (material_ > p.materialCount[shown_] + 2) return;
  const std::int16_t active = p.activeSpillwayIndex;
  p.activeSpillwayIndex = static_cast<std::int16_t>(shown_);
  SaveMaterial(p, material_);
  p.activeSpillwayIndex = active;
}

// Fills the boxes and does not store what they held, so callers that want to keep it must call
// StoreMaterial first. Change tracking rests, since showing a material is no edit.
void AuxPropertiesScreen::ShowMaterialAt(int n) {
  Project& p = project();
  ChangeTracker::Suspend quiet(changes());
  material_ = n;
  if (n <= 0 || shown_ < 0) {
    ClearMaterialFields(p);
  } else {
    // Every field comes from material n alone: nothing of the material
    // shown before stays on view, so nothing of it can be stored into n.
    const std::int16_t active = p.activeSpillwayIndex;
    p.activeSpillwayIndex = static_cast<std::int16_t>(shown_);
    ShowMaterial(p, n);
    p.activeSpillwayIndex = active;
  }
  // A property given as a distribution has its box disabled, so the boxes' states must follow the
  // material just shown.
  RefreshMaterialBoxes();
  // The moves lead exactly where a material is (a fill's material, past
  // the count, has no neighbours to move to).
  const int count = shown_ < 0 ? 0 : p.materialCount[shown_];
  // With 3 materials, position 1 allows Next, 2 allows both, 3 allows Previous, and the fills at 4
  // and 5 allow neither.
  cmdPreMaterial->setEnabled(n > 1 && n <= count);
  cmdNextMaterial->setEnabled(n >= 1 && n < count);
}

void AuxPropertiesScreen::RefreshMaterialBoxes() {
  for (const char* box : {"txtPlastic", "txtRepresent", "txtPercent", "txtDetach", "txtDry", "txtHead"})
    if (auto* e = findChild<QLineEdit*>(box)) e->setEnabled(inputs().Enabled(Full(box)));
}

// Called by Next, Previous and Home before they move. With shown_ at -1 the next activation finds
// a different spillway and loads its record afresh, even if it is the same one.
void AuxPropertiesScreen::Leave() {
  ChangeTracker::Suspend quiet(changes());
  StoreInto(project());
  // From here the controls hold no spillway. Emptying them chooses no fill,
  // which hides the fill tabs: the tab change that follows when one of them
  // is current must store nothing of the emptied controls.
  shown_ = -1;
  ClearSpillwayControls(project());
}

void AuxPropertiesScreen::EnterTab(int tab) {
  tab_ = tab;
  grdTable->hide();
  if (shown_ < 0) return;
  const int count = project().materialCount[shown_];
  QWidget* page = SSTab1->widget(tab);
  // Changing a widget's parent hides it and loses its place, so the frames are placed and shown
  // again after the move.
  if (tab == 2) {
    Frame5->setParent(page);
    Frame4->setParent(page);
    Frame6->setParent(page);
    lblNo->setParent(page);
    Place(Frame5, 120, 720, 3420, 1500);
    Place(Frame4, 3600, 720, 4300, 1100);
    Place(Frame6, 3600, 1900, 4300, 560);
    Place(lblNo, 2160, 210, 600, 300);
    for (QWidget* w : {static_cast<QWidget*>(Frame5), static_cast<QWidget*>(Frame4),
                       static_cast<QWidget*>(Frame6), static_cast<QWidget*>(lblNo)})
      w->show();
    grdTable->show();
    // Entering the tab starts at material 1, or at none with an empty list. The material of the
    // tab left has been stored by the caller where there was one to keep.
    ShowMaterialAt(count > 0 ? 1 : 0);
    if (count == 0)
      cmdAddMaterial->setFocus(Qt::OtherFocusReason);
    else if (auto* d = findChild<QLineEdit*>("txtDescript"))
      d->setFocus(Qt::OtherFocusReason);
  } else if (tab == 4 || tab == 5) {
    for (QWidget* w : {static_cast<QWidget*>(Frame5), static_cast<QWidget*>(Frame4),
                       static_cast<QWidget*>(Frame6), static_cast<QWidget*>(lblNo)})
      w->setParent(page);
    // On the fill tabs the frames sit 480 twips lower than on tab 2 (1200 for 720), except for
    // Frame6, which moves down by 440.
    Place(Frame5, 120, 1200, 3420, 1500);
    Place(Frame4, 3600, 1200, 4300, 1100);
    Place(Frame6, 3600, 2340, 4300, 560);
    Place(lblNo, 2160, 840, 600, 300);
    for (QWidget* w : {static_cast<QWidget*>(Frame5), static_cast<QWidget*>(Frame4),
                       static_cast<QWidget*>(Frame6), static_cast<QWidget*>(lblNo)}) {
      w->show();
      w->raise();
    }
    // With 3 materials, tab 4 shows position 4 and tab 5 position 5.
    ShowMaterialAt(count + (tab == 4 ? 1 : 2));
  }
}

void AuxPropertiesScreen::UpdateFillTabs() {
  for (int f = 0; f < 2; ++f) SSTab1->setTabVisible(4 + f, inputs().IsSet(Full(El("optExternal", f))));
}

void AuxPropertiesScreen::StoreChanged(const std::string& name) {
  const std::string prefix = Form() + ".";
  // The store reset or replaced (a deck opened, the screens unloaded): the
  // controls hold no spillway any more, and nothing may be stored from them.
  if (name == "*" || name == Form() + ".*") {
    shown_ = -1;
    material_ = -1;
  }
  if (name == prefix + "grdCond" || name == "*" || name == Form() + ".*") {
    grdCond->Refresh();
    ShowReachStations();
  }
  // The prefix matches every option of this form, so a change of either fill choice shows or hides
  // its tab at once.
  if (name.rfind(prefix + "opt", 0) == 0 || name == "*" || name == Form() + ".*") UpdateFillTabs();
  for (size_t k = 0; k < 2; ++k) {
    const std::string full = Full(k == 0 ? "chkCrest" : "chkBarrier");
    if (name == full || name == "*" || name == Form() + ".*") checks_[k]->setChecked(inputs().Check(full) == 1);
  }
  if (name == prefix + "lblNo" || name == "*" || name == Form() + ".*") lblNo->setText(Q(inputs().Text(Full("lblNo"))));
  // The distribution editor's OK shows "PDF" in a disabled box, or the
  // constant in an enabled one, through the store.
  for (const char* box : {"txtPlastic", "txtRepresent", "txtPercent", "txtDetach", "txtDry", "txtHead"})
    if (name == prefix + box) RefreshMaterialBoxes();
}

void AuxPropertiesScreen::ShowReachStations() {
  // The reach stations live in the grid's fixed rows, which a refresh
  // leaves alone where the store holds nothing (they carry headings
  // elsewhere). Here an empty station is a reach that no longer exists:
  // the rows show exactly what the store holds, or stations of another
  // spillway, or of points since deleted, would stay on view.
  const std::string name = Full("grdCond");
  // The grid may have fewer rows than two headings would need, hence the second test. Cells that
  // already agree are left alone.
  for (int r = 0; r <= 1 && r < grdCond->Rows(); ++r)
    for (int c = 1; c < grdCond->Cols(); ++c) {
      const QString text = Q(inputs().Cell(name, r, c));
      if (grdCond->CellText(r, c) != text) grdCond->SetCellText(r, c, text);
    }
}

// The point numbers and reach stations are derived from the profile, so writing them does not
// count as a change by the user.
void AuxPropertiesScreen::ColNum() {
  ChangeTracker::Suspend quiet(changes());
  SetColNum(inputs());
}

// ---- materials

void AuxPropertiesScreen::MaterialNext() {
  StoreMaterial();
  changes().MarkChanged();
  // With no spillway on view shown_ is -1, which cannot index the counts; 0 stands in for it.
  const int count = project().materialCount[std::max(shown_, 0)];
  const int n = material_;
  // Stops at the last material, and also for a fill, whose position lies beyond the count.
  if (n >= count) return;
  ShowMaterialAt(n + 1);
  if (auto* d = findChild<QLineEdit*>("txtDescript")) d->setFocus(Qt::OtherFocusReason);
}

void AuxPropertiesScreen::MaterialPrevious() {
  StoreMaterial();
  changes().MarkChanged();
  const int n = material_;
  if (n <= 1) return;
  ShowMaterialAt(n - 1);
  if (auto* d = findChild<QLineEdit*>("txtDescript")) d->setFocus(Qt::OtherFocusReason);
}

void AuxPropertiesScreen::MaterialAdd() {
  if (shown_ < 0) return;
  // The material on view is stored before the new one takes over the boxes.
  StoreMaterial();
  changes().MarkChanged();
  // With 2 materials the new one gets position 3 and the fills move to 4 and 5. A result of 0
  // means that the list is full, and the view stays where it is.
  if (const int c = AddMaterial(project(), shown_); c > 0) {
    ShowMaterialAt(c);
    cmdDeleteMaterial->setEnabled(true);
  }
  if (auto* d = findChild<QLineEdit*>("txtDescript"); d && d->isVisible()) d->setFocus(Qt::OtherFocusReason);
}

void AuxPropertiesScreen::MaterialInsert() {
  if (shown_ < 0) return;
  StoreMaterial();
  changes().MarkChanged();
  // An empty list has material_ at 0, and the insertion then goes to position 1. Otherwise the new
  // material takes the place on view: inserting at 2 moves the old material 2 to 3.
  const int n = std::max(material_, 1);
  if (InsertMaterial(project(), shown_, n)) {
    ShowMaterialAt(n);
    cmdDeleteMaterial->setEnabled(true);
    if (project().materialCount[shown_] >= kMaxMaterials) {
      cmdAddMaterial->setEnabled(false);
      cmdInsertMaterial->setEnabled(false);
    }
  }
  if (auto* d = findChild<QLineEdit*>("txtDescript")) d->setFocus(Qt::OtherFocusReason);
}

void AuxPropertiesScreen::MaterialDelete() {
  if (shown_ < 0) return;
  changes().MarkChanged();
  // The material deleted is not stored; with the only one gone, no
  // material is on view and nothing is stored until one is added.
  const int n = DeleteMaterial(project(), shown_, material_);
  const int count = project().materialCount[shown_];
  // Deleting material 3 of 3 shows 2; deleting 2 of 3 shows 2 again, which is the former 3.
  // Position 0 empties the boxes.
  ShowMaterialAt(count > 0 ? n : 0);
  if (count == 0) {
    ChangeTracker::Suspend quiet(changes());
    // The number label reads "1" even with an empty list, the number the next material added will
    // have. Change tracking rests, as this is display only.
    inputs().SetText(Full("lblNo"), "1");
  }
  if (count == 1) {
    cmdDeleteMaterial->setEnabled(false);
    cmdAddMaterial->setEnabled(true);
    cmdInsertMaterial->setEnabled(true);
  }
  if (count > 0) {
    if (auto* d = findChild<QLineEdit*>("txtDescript")) d->setFocus(Qt::OtherFocusReason);
  } else {
    cmdAddMaterial->setFocus(Qt::OtherFocusReason);
  }
}

void AuxPropertiesScreen::Range(int property) {
  project().distPropertyCode = static_cast<std::int16_t>(property);
  // The editor opens on the values as typed: they are stored first.
  StoreMaterial();
  // The editor needs a material number of at least 1, so with none on view it is given 1.
  RunCommand("sampling.range", this, "The distribution editor",
             {QString::number(std::max(material_, 1)), QString::number(property)});
}

// ---- moves

void AuxPropertiesScreen::Go(const AuxStep& step) { ApplyAuxStep(*this, step); }

void AuxPropertiesScreen::NextScreen() {
  // Leave must come before the step: the step changes the active spillway, and the controls still
  // hold the old one.
  Leave();
  Step(*this, AuxScreen::Properties, AuxButton::Next);
}

void AuxPropertiesScreen::PreviousScreen() {
  Leave();
  Step(*this, AuxScreen::Properties, AuxButton::Previous);
}

void AuxPropertiesScreen::HomeScreen() {
  Leave();
  Screens().GoHome(this, false);
}

void AuxPropertiesScreen::Plot() {
  const int tab = SSTab1->currentIndex();
  // Only the profile tab and the materials tab have a graph; on the others the command does
  // nothing.
  if (tab != 0 && tab != 2) return;
  // The graph commands are given just the spillway number, so what is on view has to be in the
  // records before they run.
  StoreInto(project());
  const QStringList args{QString::number(project().activeSpillwayIndex)};
  if (tab == 2)
    RunCommand("plot.materialGraph", this, "The material graph", args);
  else
    RunCommand("plot.auxProfile", this, "The auxiliary spillway profile graph", args);
}

void AuxPropertiesScreen::CheckCrossSection(QLineEdit* box) {
  const std::string full = Full(box->objectName().toStdString());
  const std::string text = inputs().Text(full);
  // An empty box passes. "-2" is reported and emptied, while 0 is accepted.
  if (!text.empty() && LeadingNumber(text) < 0) {
    ShowMessage(this, MsgIcon::Exclamation, "Data Check",
                box == txtSide ? "Side Slope Ratio must be greater than or equal to 0."
                               : "Bottom Width must be greater than or equal to 0.");
    inputs().SetText(full, "");
    return;
  }
  // Without Enter the focus is already on its way elsewhere, by Tab or a click, and is left to go
  // there. After Enter it moves from the side slope to the bottom width, then to Next.
  if (!enterPressed_) return;
  enterPressed_ = false;
  if (box == txtSide && txtBottom->isVisible())
    txtBottom->setFocus(Qt::OtherFocusReason);
  else
    cmdNext->setFocus(Qt::OtherFocusReason);
}

bool AuxPropertiesScreen::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && (box == txtSide || box == txtBottom)) {
    // The message box and the focus moves in CheckCrossSection take the focus from the box, which
    // would start the check again from inside itself. The flag is shared by both boxes and stops
    // that.
    static bool checking = false;
    if (event->type() == QEvent::FocusIn) {
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && !checking) {
      checking = true;
      CheckCrossSection(box);
      checking = false;
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      char32_t ch = text.isEmpty() ? 0 : text.toUcs4().value(0);
      // Both Enter keys are given the same code, whatever text they carry.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) ch = 13;
      // Enter is this screen's; every other key goes to the number box's
      // own filter (AddText).
      if (NumericFieldKey(ch) == KeyVerdict::Enter) {
        enterPressed_ = true;
        if (!checking) {
          checking = true;
          CheckCrossSection(box);
          checking = false;
        }
        return true;
      }
    }
  }
  // Leaving the profile is the moment its stations are complete, so the reach stations of the
  // conditions grid are brought up to date then.
  if (event->type() == QEvent::FocusOut && watched == grdProfile) ColNum();
  // A key pressed in one of the grids cancels an Enter still remembered from the boxes, which
  // would otherwise move the focus at the next check.
  if (event->type() == QEvent::KeyPress && (watched == grdProfile || watched == grdCond)) enterPressed_ = false;
  return InputScreen::eventFilter(watched, event);
}

void AuxPropertiesScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Uses the button's click, so Escape takes the same path as Previous and does nothing while
    // the button is disabled.
    cmdPrev->click();
    return;
  }
  InputScreen::keyPressEvent(event);
}

// ================================================================ screen 11

AuxRatingScreen::AuxRatingScreen(ScreenSet& screens)
    : InputScreen(screens, kAuxRatingScreen, true, "frmAuxRatingTable", "Auxiliary Spillway Rating Table") {
  cmdPrev->setObjectName("cmdPrevious");
  auto* frame = Frame(this, "Frame2", "Rating Table", 1680, 240, 4900, 4880);
  // The three grids lie on the same spot, one per spillway, and OnActivated shows one of them. As
  // each has its own name in the store, changing the spillway copies no data.
  for (int i = 0; i < 3; ++i) {
    ScreenGrid* g = AddGrid(frame, El("grdTable", i), AuxRatingEnter, 320, 360, 4290, 4300);
    g->setColumnWidth(0, Px(500));
    for (int c = 1; c < g->Cols(); ++c) g->setColumnWidth(c, Px(1750));
    for (int r = 0; r < g->Rows(); ++r) g->setRowHeight(r, Px(280));
    for (int r = 1; r < g->Rows(); ++r) {
      g->SetHeader(r, 0, QString::number(r));
      g->item(r, 0)->setTextAlignment(Qt::AlignCenter);
    }
    g->hide();
    grdTable[static_cast<size_t>(i)] = g;
  }
  SetCaption(Q("Auxiliary Spillway: " + inputs().Text("frmAuxSpillways.txtsway(0)")));

  // The Edit menu acts on the grid on view only.
  AddGridMenus(
      [this]() -> ScreenGrid* {
        ScreenGrid* g = Grid();
        return g && g->isVisible() ? g : nullptr;
      },
      GridTable::Tailwater, "E&xit",
      {"&Copy", "Cut", "&Delete", "&Paste", "&Select All", "&Insert Row", "Insert Cell", "Delete Row", "Delete Cell"});
}

ScreenGrid* AuxRatingScreen::Grid() {
  // Keeps the index within the three grids even if activeSpillwayIndex lies outside them.
  const int i = std::clamp<int>(project().activeSpillwayIndex, 0, 2);
  return grdTable[static_cast<size_t>(i)];
}

void AuxRatingScreen::OnActivated() {
  // All three are hidden first, so the grid of the spillway shown before does not stay on view.
  // With no spillway none is shown, and the Edit menu has no grid to act on.
  for (ScreenGrid* g : grdTable) g->hide();
  const Project& p = project();
  if (p.auxSpillwayCount < 1) return;
  Grid()->show();
  SetCaption(Q("Auxiliary Spillway Rating Table: " +
               inputs().Text(El("frmAuxSpillways.txtsway", p.activeSpillwayIndex))));
}

void AuxRatingScreen::NextScreen() { Step(*this, AuxScreen::Rating, AuxButton::Next); }
void AuxRatingScreen::PreviousScreen() { Step(*this, AuxScreen::Rating, AuxButton::Previous); }

void AuxRatingScreen::Plot() {
  RunCommand("plot.auxRating", this, "The rating table graph",
             {QString::number(project().activeSpillwayIndex)});
}

void AuxRatingScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cmdPrev->click();
    return;
  }
  InputScreen::keyPressEvent(event);
}

// ================================================================ headcut

HeadcutScreen::HeadcutScreen(ScreenSet& screens)
    : InputScreen(screens, kHeadcutScreen, true, "frmHeadcut",
                  "Auxiliary Spillway Erosion Headcut Model Selection") {
  cmdPrev->setObjectName("cmdPrevious");
  cmdNext->setText("&Run Simulation");
  auto* frame1 = Frame(this, "Frame1", "Auxiliary Spillway Erosion Headcut Model", 360, 240, 7600, 5600);
  QFont bold = font();
  bold.setBold(true);
  AddOption(frame1, "optBrix", "Brix", 480, 420, 1500)->setFont(bold);
  AddOption(frame1, "optOrlec", "Orlec", 2400, 420, 1500)->setFont(bold);
  // Holds everything that belongs to Orlec alone, so that ShowModel can show or hide it as one.
  Frame2 = new QWidget(frame1);
  Frame2->setObjectName("Frame2");
  Place(Frame2, 240, 900, 7200, 4500);
  AddLabel(Frame2, "lblThreshold", "Threshold Equation:", 120, 120, 3000)->setFont(bold);
  AddLabel(Frame2, "lblCoeff1", "Threshold Coefficient ( ft^3 / s )", 360, 520, 3000);
  AddText(Frame2, "txta1", 3480, 490, 1200, 315);
  AddLabel(Frame2, "lblExp1", "Exponent", 360, 920, 3000);
  AddText(Frame2, "txtb1", 3480, 890, 1200, 315);
  AddLabel(Frame2, "lblRate", "Rate Equation:", 120, 1500, 3000)->setFont(bold);
  // The rate equation's two options need a parent of their own, to form a group apart from the
  // other options.
  auto* form = new QWidget(Frame2);
  form->setObjectName("fraRateForm");
  Place(form, 2400, 1440, 4200, 360);
  AddOption(form, "optSemiLog", "Semi-Log", 0, 30, 1700);
  AddOption(form, "optLogLog", "Log-Log", 1900, 30, 1700);
  AddLabel(Frame2, "lblCoeff2", "Rate Coefficient   (ft/h) / (ft^3 / s)^1/3", 360, 1980, 3000);
  AddText(Frame2, "txta2", 3480 + 1400, 1950, 1200, 315);
  // Created without text, because its wording depends on the form of the rate equation; ShowModel
  // fills it in.
  lblExp2 = AddLabel(Frame2, "lblExp2", "", 360, 2400, 4300);
  AddText(Frame2, "txtb2", 3480 + 1400, 2370, 1200, 315);
  AddLabel(Frame2, "lblLimit", "     Rate Limit       (ft/h) / (ft^3 / s)^1/3", 360, 2820, 4300);
  AddText(Frame2, "txtc2", 3480 + 1400, 2790, 1200, 315);
  ShowModel();
}

void HeadcutScreen::ShowModel() {
  const bool orlec = inputs().IsSet(Full("optOrlec"));
  Frame2->setEnabled(orlec);
  Frame2->setVisible(orlec);
  // The same box is an exponent in the log-log form and a constant otherwise, also when neither
  // form is chosen.
  if (inputs().IsSet(Full("optLogLog"))) {
    lblExp2->setText("Exponent");
  } else {
    lblExp2->setText("Rate Constant    (ft/h) / (ft^3 / s)^1/3");
  }
}

void HeadcutScreen::StoreChanged(const std::string& name) {
  // The prefix covers the model options and the rate form options, both of which change what
  // ShowModel displays.
  if (name.rfind(Form() + ".opt", 0) == 0 || name == "*" || name == Form() + ".*") ShowModel();
}

void HeadcutScreen::NextScreen() { Step(*this, AuxScreen::Headcut, AuxButton::Next); }
void HeadcutScreen::PreviousScreen() { Step(*this, AuxScreen::Headcut, AuxButton::Previous); }
// Unlike the other screens' Home, it closes no other window.
void HeadcutScreen::HomeScreen() { Screens().GoHome(this, true); }

void HeadcutScreen::Plot() {
  Project& p = project();
  HideFormRestore(p, "frmHeadcutGraph");
  // The order a1, b1, a2, b2, c2 is the one HeadcutPlot expects; the trimmed texts come back in
  // the same order.
  const char* names[] = {"txta1", "txtb1", "txta2", "txtb2", "txtc2"};
  std::array<std::string, 5> boxes;
  for (size_t k = 0; k < 5; ++k) boxes[k] = inputs().Text(Full(names[k]));
  const HeadcutPlotResult r = HeadcutPlot(p, inputs().IsSet(Full("optOrlec")), boxes);
  // The texts without blanks go back into the boxes even when the plot is refused. Boxes that had
  // none are not written.
  for (size_t k = 0; k < 5; ++k)
    if (r.trimmed[k] != boxes[k]) inputs().SetText(Full(names[k]), r.trimmed[k]);
  if (r.refused) {
    ShowMessage(this, MsgIcon::None, kInsufficientInputTitle, kEnterRequiredValues);
    return;
  }
  RunCommand("plot.headcut", this, "The headcut graph");
}

// ================================================================ registration

void RegisterAuxScreenCommands() {
  // Ties each screen number to a function that builds the screen. The chain's steps name their
  // targets by these numbers, so a screen missing here could not be reached by them.
  RegisterInputScreen(9, [](ScreenSet& s) -> InputScreen* { return new AuxSpillwaysScreen(s); });
  RegisterInputScreen(kAuxPropertiesScreen,
                      [](ScreenSet& s) -> InputScreen* { return new AuxPropertiesScreen(s); });
  RegisterInputScreen(kAuxRatingScreen, [](ScreenSet& s) -> InputScreen* { return new AuxRatingScreen(s); });
  RegisterInputScreen(kHeadcutScreen, [](ScreenSet& s) -> InputScreen* { return new HeadcutScreen(s); });
  RegisterCommand("screens.auxSpillways", [](QWidget*, const QStringList&) {
    // Without a current shell the command does nothing.
    if (Shell* shell = CurrentShell()) ScreenSet::Of(*shell).Show(9);
  });
}

}  // namespace quelda
