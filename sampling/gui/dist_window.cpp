/*
 * Builds the distribution dialog and moves its contents between the controls and DistEditorState,
 * leaving loading, checking and storing to the functions that work on that state. Open remembers
 * the target and the calling screen, Load fills the controls, and choosing a kind resets the
 * parameter fields. Ok validates and stores before Finish hides the frame and hands control back;
 * Cancel goes straight to Finish. Open must run before Ok, because it sets the record that Ok
 * writes to. An event filter limits what can be typed in the text boxes.
 */
#include "sampling/gui/dist_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "common/gui/twips.h"
#include "project/project.h"

namespace quelda {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The characters a box lets through besides digits and Backspace.
QString ExtraKeys(const QString& box) {
  // Keyed by object name, so renaming a box changes what it accepts. Only the first two parameters
  // can be typed with a minus sign; the seed and instances boxes take digits only.
  if (box == "txtOne" || box == "txtTwo") return ".-";
  if (box == "txtThree" || box == "txtFour") return ".";
  return {};
}

}  // namespace

DistWindow::DistWindow(Project& project, QWidget* parent) : QWidget(parent), project_(project) {
  setObjectName("frmDist");
  setWindowTitle("Material Property Distributions");
  setFixedSize(Px(8450), Px(7200));

  auto* global = new QGroupBox("Global Values", this);
  txtInstance = new QLineEdit(global);
  txtInstance->setObjectName("txtInstance");
  txtSeed = new QLineEdit(global);
  txtSeed->setObjectName("txtSeed");
  txtSeed->setMaxLength(7);
  optRandomSample = new QRadioButton("Random", global);
  optRandomSample->setObjectName("optRandomSample");
  optLatinHypercube = new QRadioButton("Latin Hypercube", global);
  optLatinHypercube->setObjectName("optLatinHypercube");
  optLatinHypercube->setChecked(true);
  auto* globalGrid = new QGridLayout(global);
  globalGrid->addWidget(new QLabel("Number of Instances:", global), 0, 0);
  globalGrid->addWidget(txtInstance, 0, 1);
  globalGrid->addWidget(new QLabel("Seed Value:", global), 1, 0);
  globalGrid->addWidget(txtSeed, 1, 1);
  globalGrid->addWidget(new QLabel("Sampling Method:", global), 2, 0);
  auto* methods = new QHBoxLayout;
  methods->addWidget(optRandomSample);
  methods->addWidget(optLatinHypercube);
  methods->addStretch();
  globalGrid->addLayout(methods, 2, 1);

  auto* params = new QGroupBox("Distribution Parameters", this);
  Combo1 = new QComboBox(params);
  Combo1->setObjectName("Combo1");
  for (const char* text : PropertyListTexts()) Combo1->addItem(text);
  cmbDist = new QComboBox(params);
  cmbDist->setObjectName("cmbDist");
  cmbDist->setEditable(true);
  // Pressing Enter on a typed text must not add an entry: the list index is used as the kind
  // number, so the list has to hold exactly the known kinds in order.
  cmbDist->setInsertPolicy(QComboBox::NoInsert);
  for (int k = 0; k < kDistributionKindCount; ++k) cmbDist->addItem(DistributionKind(k).name);
  auto* paramGrid = new QGridLayout(params);
  paramGrid->addWidget(new QLabel("Material Property", params), 0, 0);
  paramGrid->addWidget(Combo1, 0, 1);
  paramGrid->addWidget(new QLabel("Distribution", params), 1, 0);
  paramGrid->addWidget(cmbDist, 1, 1);
  const char* labels[] = {"lblOne", "lblTwo", "lblThree", "lblFour"};
  const char* boxes[] = {"txtOne", "txtTwo", "txtThree", "txtFour"};
  for (int i = 0; i < 4; ++i) {
    lblParam[i] = new QLabel(params);
    lblParam[i]->setObjectName(labels[i]);
    txtParam[i] = new QLineEdit(params);
    txtParam[i]->setObjectName(boxes[i]);
    paramGrid->addWidget(lblParam[i], 2 + i, 0);
    paramGrid->addWidget(txtParam[i], 2 + i, 1);
  }
  txtParam[0]->setMaxLength(10);

  auto* explain = new QGroupBox("Distribution", this);
  lblDist = new QLabel(explain);
  lblDist->setObjectName("lblDist");
  lblDist->setWordWrap(true);
  lblDist->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* explainLayout = new QVBoxLayout(explain);
  explainLayout->addWidget(lblDist);

  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(global);
  layout->addWidget(params);
  layout->addWidget(explain, 1);
  layout->addLayout(buttons);

  for (QLineEdit* box : {txtInstance, txtSeed, txtParam[0], txtParam[1], txtParam[2], txtParam[3]})
    box->installEventFilter(this);
  // This signal fires for the user's choices only, so the setCurrentIndex calls in Show do not
  // start another load.
  connect(Combo1, &QComboBox::activated, this, &DistWindow::OnPropertyChosen);
  connect(cmbDist, &QComboBox::activated, this, &DistWindow::OnKindChosen);
  connect(cmdOK, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cmdCancel, &QPushButton::clicked, this, &DistWindow::Cancel);

  DistEditorState state;
  DescribeDistribution(state, 0);
  Show(state);
}

// Inside the MDI area the sub-window must be hidden rather than this widget, or its empty frame
// would remain.
QWidget* DistWindow::Frame() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

DistEditorState DistWindow::State() const {
  DistEditorState s;
  s.instances = S(txtInstance->text());
  s.seed = S(txtSeed->text());
  s.latinHypercube = !optRandomSample->isChecked();
  s.propertyIndex = Combo1->currentIndex();
  s.kindText = S(cmbDist->currentText());
  // The current index can keep pointing at the last choice while the user edits the text, so index
  // and text are compared.
  const int index = cmbDist->currentIndex();
  // A text typed over the list selects nothing.
  s.kindIndex = index >= 0 && cmbDist->itemText(index) == cmbDist->currentText() ? index : -1;
  for (std::size_t i = 0; i < 4; ++i) {
    s.parameters[i] = S(txtParam[i]->text());
    s.captions[i] = S(lblParam[i]->text());
    // isHidden tells the field's own setting; isVisible would also be false whenever the whole
    // window is hidden, as it can be when Open loads.
    s.shown[i] = !txtParam[i]->isHidden();
  }
  s.explanation = S(lblDist->text());
  return s;
}

void DistWindow::Show(const DistEditorState& s) {
  txtInstance->setText(Q(s.instances));
  txtSeed->setText(Q(s.seed));
  optRandomSample->setChecked(!s.latinHypercube);
  optLatinHypercube->setChecked(s.latinHypercube);
  Combo1->setCurrentIndex(s.propertyIndex);
  // Setting the index overwrites the edit text, so the text is set after it. With index -1 the
  // list keeps its old selection and only the text changes.
  if (s.kindIndex >= 0) cmbDist->setCurrentIndex(s.kindIndex);
  cmbDist->setEditText(Q(s.kindText));
  for (std::size_t i = 0; i < 4; ++i) {
    lblParam[i]->setText(Q(s.captions[i]));
    txtParam[i]->setText(Q(s.parameters[i]));
    for (QWidget* w : {static_cast<QWidget*>(lblParam[i]), static_cast<QWidget*>(txtParam[i])}) {
      w->setVisible(s.shown[i]);
      w->setEnabled(s.shown[i]);
    }
  }
  lblDist->setText(Q(s.explanation));
}

// Replaces the shown values by what the project holds, sampling values included, so edits not
// confirmed with OK are dropped when the user picks another property.
void DistWindow::Load(int property) {
  property_ = property;
  project_.distPropertyCode = static_cast<std::int16_t>(property);
  DistEditorState s = State();
  s.propertyIndex = ListIndexOfProperty(property);
  if (LoadDistributionIntoEditor(project_, spillway_, material_, property, s))
    ShowMessage(this, MsgIcon::Information, "warning", sampling_messages::kUnknownKind);
  Show(s);
}

void DistWindow::Open(int spillway, int material, int property, QWidget* screen) {
  spillway_ = spillway;
  material_ = material;
  // If another screen opens the editor while it is still showing, the earlier screen would
  // otherwise stay disabled.
  if (screen_ && screen_ != screen) screen_->setEnabled(true);
  screen_ = screen;
  Load(property);
  if (screen_) screen_->setEnabled(false);
  QWidget* frame = Frame();
  frame->show();
  frame->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
    sub->mdiArea()->setActiveSubWindow(sub);
  activateWindow();
}

void DistWindow::OnPropertyChosen(int index) {
  const int code = PropertyCodeOfListIndex(index);
  if (code != 0) Load(code);
}

void DistWindow::OnKindChosen(int index) {
  if (index < 0 || index >= kDistributionKindCount) return;
  // Starting from the current controls keeps the typed seed, instances and sampling method; only
  // the kind's description and parameters change.
  DistEditorState s = State();
  DescribeDistribution(s, index);
  Show(s);
}

bool DistWindow::Ok() {
  const DistEditorState s = State();
  const std::string problem = ValidateDistributionEntry(EntryOf(s));
  if (!problem.empty()) {
    ShowMessage(this, MsgIcon::Information, kDistributionCheckTitle, Q(problem));
    return false;
  }
  StoreDistribution(project_, spillway_, material_, property_, s);
  Finish();
  return true;
}

void DistWindow::Cancel() { Finish(); }

void DistWindow::Finish() {
  // A copy is needed because screen_ is cleared before the screen is used for the last time. The
  // screen is enabled first, since a disabled widget cannot take the focus. The pointer is null if
  // the screen was destroyed, and then nothing is handed back.
  QPointer<QWidget> screen = screen_;
  if (screen) screen->setEnabled(true);
  screen_ = nullptr;
  Frame()->hide();
  if (screen) ReturnTo(*screen);
}

void DistWindow::ReturnTo(QWidget& screen) {
  // The area activates no window when the active one hides: the screen
  // that opened the editor takes the focus and the frame's menus back.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(screen.parentWidget()); sub && sub->mdiArea()) {
    QMdiArea* area = sub->mdiArea();
    // Setting a sub-window that is already active brings no activation change, so the frame's
    // menus are asked for directly.
    if (area->activeSubWindow() == sub) {
      if (Shell* shell = CurrentShell()) shell->ShowMenusOf(&screen);
    } else {
      area->setActiveSubWindow(sub);
    }
  }
  // Focus already inside the screen is left alone. Otherwise it returns to the child that last had
  // it, or to the screen itself if that child is missing or disabled.
  if (!screen.isAncestorOf(QApplication::focusWidget())) {
    QWidget* next = screen.focusWidget();
    (next && next->isEnabled() ? next : &screen)->setFocus(Qt::OtherFocusReason);
  }
}

bool DistWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // After the click that gave the focus has placed the cursor.
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return false;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Typing over the selected text replaces it, as in the screens' boxes.
  if (key->matches(QKeySequence::SelectAll)) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;  // swallowed without a sound
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      break;
  }
  const QString text = key->text();
  if (text.isEmpty()) return false;  // arrows, Home, End: no character typed
  const QChar c = text.at(0);
  // In txtOne a minus gets through, in txtThree it beeps. The test sees one character, not the
  // whole text: "1.2.3" can be typed, but the letter of an exponent cannot.
  if (c.isDigit() || ExtraKeys(watched->objectName()).contains(c)) return false;
  QApplication::beep();
  return true;
}

// While the program closes, the window gives in without checking or storing, so an invalid entry
// cannot hold up the exit.
void DistWindow::closeEvent(QCloseEvent* event) {
  if (project_.programClosing) {
    if (screen_) screen_->setEnabled(true);
    event->accept();
    return;
  }
  // The close box stores like OK, the checks included.
  event->ignore();
  // The ignored event leaves the window alive for reuse. Ok hides it when the checks pass;
  // otherwise it stays open for correction.
  Ok();
}

}  // namespace quelda
