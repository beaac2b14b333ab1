// Screens 6 (Principal Spillway Type) and 7 (Principal Spillway Conduit).
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "common/gui/messages.h"
#include "common/gui/twips.h"
#include "project/project.h"
#include "screens/chain.h"
#include "screens/conduit_fields.h"
#include "screens/enter_rules.h"
#include "screens/entry.h"
#include "screens/input_screens.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

// Paired by index with the captions in the constructor below, and in the same order as
// ConduitLayout's types 1-5; keep the three in step.
const char* const kTypeOptions[] = {"optSingleCir", "optSingleRec", "optTwoCir", "optTwoRec", "optHood"};

}  // namespace

// ---------------------------------------------------------------- screen 6

PrincipalSpillwayTypeScreen::PrincipalSpillwayTypeScreen(ScreenSet& screens)
    : InputScreen(screens, 6, false) {
  auto* frame = new QGroupBox("Principal Spillway Type", this);
  frame->setObjectName("Frame1");
  frame->setGeometry(Px(1200), Px(720), Px(6000), Px(3360));
  const QString captions[] = {"Single Stage Inlet, Circular Conduit", "Single Stage Inlet, Rectangular Conduit",
                              "Two Stage Inlet, Circular Conduit", "Two Stage Inlet, Rectangular Conduit",
                              "Hood Inlet, Circular Conduit"};
  int top = 400;
  for (int i = 0; i < 5; ++i, top += 480) {
    QRadioButton* o = AddOption(frame, kTypeOptions[i], captions[i], 480, top, 5200, 285);
    o->installEventFilter(this);
  }
  // After the loop top is 400 + 5 * 480 = 2800, the row below the last type. This option gets no
  // event filter, so the Enter handling in eventFilter does not apply to it.
  AddOption(frame, "optNone", "No Principal Spillway", 480, top, 5200, 285);
}

void PrincipalSpillwayTypeScreen::NextScreen() {
  // The qualifier is needed: inside the class the plain name finds this member function, not the
  // chain's function.
  const int to = quelda::NextScreen(project(), Number());
  if (to == 7) {
    // The conduit screen is laid out for the chosen type before it shows.
    if (auto* conduit = dynamic_cast<PrincipalSpillwayConduitScreen*>(Screens().Screen(7)))
      conduit->Initialize(PrincipalSpillwayType(inputs()));
  }
  Screens().Move(this, to);
}

// Watches the five type options. Enter only moves the focus to Next Screen, and returning true
// keeps the key from the option itself.
bool PrincipalSpillwayTypeScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // A second Enter then goes on to the next screen.
      cmdNext->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return InputScreen::eventFilter(watched, event);
}

void PrincipalSpillwayTypeScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Going through the button rather than calling PreviousScreen means a disabled button also
    // blocks the key.
    cmdPrev->click();
    return;
  }
  // Enter on Next Screen (which has the focus after Enter on a type).
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cmdNext->hasFocus()) {
    cmdNext->click();
    return;
  }
  InputScreen::keyPressEvent(event);
}

// ---------------------------------------------------------------- screen 7

PrincipalSpillwayConduitScreen::PrincipalSpillwayConduitScreen(ScreenSet& screens)
    : InputScreen(screens, 7, false) {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  SSTab1->setGeometry(Px(120), Px(120), Px(8100), Px(5880));
  auto page = [this](const QString& title) {
    // Created without a parent because addTab hands the page to the tab widget, which then owns
    // it.
    auto* w = new QWidget;
    SSTab1->addTab(w, title);
    return w;
  };
  // The order of these calls fixes the tab indexes that OnActivated and Leave pass to
  // setCurrentIndex.
  QWidget* inlet = page("Inlet");
  QWidget* conduit = page("Conduit");
  QWidget* coeff = page("Coefficients");

  // Builds one labelled number box. "txtWeirLength" gets the label "lblWeirLength", the name under
  // which layouts find it. The label must be added before the box, since AddText takes the label
  // just added as its buddy. With the default places the label is 5400 - 960 - 120 = 4320 twips
  // wide.
  auto field = [this](QWidget* parent, const std::string& name, const QString& label, int top,
                      int labelLeft = 960, int fieldLeft = 5400) {
    AddLabel(parent, QString::fromStdString("lbl" + name.substr(3)), label, labelLeft, top,
             fieldLeft - labelLeft - 120, 285);
    QLineEdit* e = AddText(parent, name, fieldLeft, top, 1215);
    // Qt calls the filter installed last first, so this screen sees Enter before the filter that
    // AddText set up.
    if (IsConduitKeyField(name)) e->installEventFilter(this);
  };
  field(inlet, "txtHighStageCrest", "High Stage Crest Elevation, Feet:", 720);
  field(inlet, "txtWeirLength", "Weir Length, Feet:", 1200);
  field(inlet, "txtLowStageCrest", "Low Stage Orifice Crest Elevation, Feet:", 1680);
  field(inlet, "txtOrificeHeight", "Low Stage Orifice Height, Feet:", 2160);
  field(inlet, "txtOrificeWidth", "Low Stage Orifice Width, Feet:", 2640);

  field(conduit, "txtNumOfConduit", "Number of Conduits:", 720);
  field(conduit, "txtDiameterOfConduit", "Conduit Diameter, Inches:", 1200);
  field(conduit, "txtHeight", "Conduit Height, Feet:", 1680);
  field(conduit, "txtLengthOfConduit", "Length of Conduits, Feet:", 2160);
  field(conduit, "txtInvertElevAtRiser", "Conduit Invert Elevation at Riser, Feet:", 2640);
  field(conduit, "txtInvertElevAtOutlet", "Conduit Invert Elevation at Outlet, Feet:", 3120);
  auto* pipe = new QGroupBox(conduit);
  pipe->setObjectName("framePipe");
  pipe->setGeometry(Px(960), Px(1040), Px(4200), Px(960));
  // Radio buttons with the same parent exclude each other, so the group box is what makes these
  // two a pair.
  AddOption(pipe, "optBendInPipe", "Bend in Pipe", 240, 200, 3000);
  AddOption(pipe, "optStraightPipe", "Straight Pipe", 240, 560, 3000);
  // The hood's fields share rows with the riser fields above, which is harmless because no type
  // shows both. These tops are only starting values; ConduitLayout supplies the final ones.
  field(conduit, "txtHorizInToBen", "Horiz. Distance, Inlet to Bend, Feet:", 2160);
  field(conduit, "txtHorizBenToOut", "Horiz. Distance, Bend to Outlet, Feet:", 2640);
  field(conduit, "txtElevationAtBend", "Elevation at Bend, Feet: ", 3120);
  field(conduit, "txtElevationAtOutlet", "Elevation at Outlet, Feet:", 3600);
  field(conduit, "txtManning", "Conduit Manning's \"n\" Value:", 3120);

  field(coeff, "txtEntranceLossCoefficient", "Entrance Loss Coefficient, Ke:", 240);
  field(coeff, "txtHoodWeirInletCoefficient", "Weir Coefficient:", 840);
  // The names given here are keys of the layout, which moves, hides and retitles whole frames.
  // Fields inside have tops relative to their frame and are not moved by the layout.
  auto frame = [coeff](const char* name, const QString& title, int top, int height) {
    auto* f = new QGroupBox(title, coeff);
    f->setObjectName(name);
    f->setGeometry(Px(600), Px(top), Px(6600), Px(height));
    return f;
  };
  QGroupBox* fInlet = frame("frameCoeffInlet", "Inlet", 600, 720);
  field(fInlet, "txtHighStageWeirCoefficient", "Weir Coefficient:", 300, 360, 4560);
  QGroupBox* fLow = frame("frameCoeffLowStage", "Low Stage Orifice", 1440, 1140);
  field(fLow, "txtOrificeLowStageWeirFlow", "Weir Coefficient:", 300, 360, 4560);
  field(fLow, "txtOrificeLowStageFullFlow", "Orifice Discharge Coefficient:", 720, 360, 4560);
  QGroupBox* fConduit = frame("frameCoeffConduit", "Conduit", 2760, 1560);
  field(fConduit, "txtConduitOrificeDischargeCoefficient", "Entrance Orifice Discharge Coefficient:", 300,
        360, 4560);
  field(fConduit, "txtConduitOrificeArea", "Entrance (Orifice) Area (sq. ft.):", 720, 360, 4560);
  field(fConduit, "txtFilletSize", "Rectangular Conduit Fillet (inches):", 1140, 360, 4560);

  // Must come last, since ApplyLayout finds the controls by object name and they have to exist by
  // then.
  Initialize(PrincipalSpillwayType(inputs()));
}

// Keeps the type for StoreChanged and the layout for OnActivated and Leave, so that focus moves
// match what is on view. A type outside 1-5 makes ConduitLayout throw std::out_of_range.
void PrincipalSpillwayConduitScreen::Initialize(int spillwayType) {
  type_ = spillwayType;
  layout_ = ConduitLayout(spillwayType, inputs().IsSet(Full("optStraightPipe")));
  ApplyLayout(layout_);
}

QString PrincipalSpillwayConduitScreen::HelpTopic() {
  return ConduitHelpTopic(PrincipalSpillwayType(inputs()));
}

void PrincipalSpillwayConduitScreen::OnActivated() {
  // The screen outlives a visit, so the type may have been changed on screen 6 since it was last
  // laid out.
  Initialize(PrincipalSpillwayType(inputs()));
  SSTab1->setCurrentIndex(static_cast<int>(ConduitTab::Inlet));
  // The order matters: every type shows txtHighStageCrest, so the low stage crest has to be tried
  // first. Types 3 and 4 start there, types 1, 2 and 5 in the high stage crest.
  for (const char* first : {"txtLowStageCrest", "txtHighStageCrest", "txtDiameterOfConduit"}) {
    if (!layout_.Shown(first)) continue;
    if (auto* e = findChild<QLineEdit*>(first)) e->setFocus(Qt::OtherFocusReason);
    break;
  }
}

void PrincipalSpillwayConduitScreen::StoreChanged(const std::string& name) {
  // The pipe option relays the hood's bend fields; values stay.
  if (name == Full("optStraightPipe") || name == Full("optBendInPipe") || name.back() == '*')
    Initialize(type_);
}

bool PrincipalSpillwayConduitScreen::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field) return InputScreen::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // After the click that gave the focus has placed the cursor.
      QTimer::singleShot(0, field, [field] { field->selectAll(); });
      break;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A message box or another window taking the focus is no leaving.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Leave(field);
      break;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Keys without text, such as the arrows, give 0. Both Enter keys are set to 13 so that they
      // get the same verdict whatever text they carry.
      char32_t ch = text.isEmpty() ? 0 : text.toUcs4().value(0);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) ch = 13;
      // Enter is this screen's; every other key goes to the number box's
      // own filter (AddText), the one rule of every number box: the minus
      // sign where the field takes negatives, the editing shortcuts.
      if (NumericFieldKey(ch) == KeyVerdict::Enter) {
        // Set before Leave, which reads it to tell Enter from a plain loss of focus: both check
        // the field, but normally only Enter moves on to the successor.
        enterPressed_ = true;
        Leave(field);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return InputScreen::eventFilter(watched, event);
}

void PrincipalSpillwayConduitScreen::Leave(QLineEdit* field) {
  // Moving the focus further down sends FocusOut to this same field at once, which calls Leave
  // again. The flag makes that inner call return, so both exits below must clear it.
  if (leaving_) return;
  leaving_ = true;
  const std::string name = field->objectName().toStdString();
  const std::string text = inputs().Text(Full(name));
  // The text comes from the store, which receives each edit. An empty field passes unchecked, so a
  // user can leave it blank; after a rejected value has been cleared, a second Enter passes and
  // moves on.
  if (const char* message = text.empty() ? nullptr : ConduitFieldCheck(name, text)) {
    ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle, message);
    inputs().SetText(Full(name), "");
    // The Enter flag stays: the next leaving of a field moves on.
    leaving_ = false;
    return;
  }
  if (enterPressed_) {
    enterPressed_ = false;
    const ConduitMove move = ConduitSuccessor(name, layout_);
    // The tab is switched before the focus is set, so that the target is on view when it receives
    // it. A negative tab means staying on the current one.
    if (move.tab >= 0) SSTab1->setCurrentIndex(move.tab);
    if (move.target == kNextButton) {
      cmdNext->setFocus(Qt::OtherFocusReason);
    } else if (!move.target.empty()) {
      if (auto* next = findChild<QLineEdit*>(QString::fromStdString(move.target)))
        next->setFocus(Qt::OtherFocusReason);
    }
  }
  leaving_ = false;
}

}  // namespace quelda
