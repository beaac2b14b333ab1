#include "screens/input_screen.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include "common/gui/messages.h"
#include "common/gui/twips.h"
#include "common/gui/window_helpers.h"
#include "project/change_tracker.h"
#include "project/deck.h"
#include "project/project.h"
#include "screens/chain.h"
#include "screens/enter_rules.h"
#include "screens/entry.h"
#include "screens/layouts.h"
#include "screens/screen_set.h"

namespace quelda {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Button(QWidget* parent, const QString& caption, const char* name, int left) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setGeometry(Px(left), Px(6200), Px(1335), Px(375));
  return b;
}

void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// The store keeps the comments with CR LF line ends, as a deck gives them.
std::string ToStoreText(const QString& plain) {
  std::string s = plain.toStdString(), out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

QString FromStoreText(const std::string& text) {
  QString s = Q(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

// The comment text as the deck's comment records keep it: each line
// longer than a record broken where the save breaks it (CommentRecords).
QString WrappedAsRecords(const QString& plain) {
  QStringList lines = plain.split('\n');
  bool changed = false;
  for (QString& line : lines) {
    const std::string text = line.toStdString();
    const std::vector<std::string> records = CommentRecords(text);
    if (records.size() <= 1) continue;
    QStringList parts;
    for (const std::string& r : records) parts << Q(r);
    line = parts.join('\n');
    changed = true;
  }
  return changed ? lines.join('\n') : plain;
}

// The key filter of a number box: what NumberBoxKey refuses beeps, as a
// grid cell's refused key does, and is swallowed. A screen's own filter of
// the box, installed later, runs first.
class NumberBoxFilter : public QObject {
 public:
  NumberBoxFilter(QLineEdit* box, BoxKind kind, std::size_t width)
      : QObject(box), box_(box), kind_(kind), width_(width) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::KeyPress) return false;
    auto* press = static_cast<QKeyEvent*>(event);
    // The editing shortcuts are the box's own; a paste is checked whole.
    for (const auto keys : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                            QKeySequence::Undo, QKeySequence::Redo})
      if (press->matches(keys)) return false;
    const QString text = press->text();
    const char32_t key = text.isEmpty() ? 0 : text.toUcs4().value(0);
    const bool selected = box_->hasSelectedText();
    const int start = selected ? box_->selectionStart() : box_->cursorPosition();
    const int length = selected ? box_->selectionLength() : 0;
    if (NumberBoxKey(key, kind_, box_->text().toStdU32String(), start, length, width_) != KeyVerdict::Refuse)
      return false;
    QApplication::beep();
    return true;
  }

 private:
  QLineEdit* box_;
  BoxKind kind_;
  std::size_t width_;
};

}  // namespace

QString InputScreen::FieldName(const QLineEdit* box) const {
  QString name = box->property("fieldName").toString();
  if (name.isEmpty())
    for (const QLabel* l : findChildren<QLabel*>())
      if (l->buddy() == box) name = l->text();
  if (name.isEmpty()) name = box->objectName();
  name.remove('&');
  name = name.simplified();
  while (name.endsWith(':')) name.chop(1);
  name = name.trimmed();
  // Boxes captioned alike in several frames carry the part they belong to.
  const QString part = box->property("fieldPart").toString();
  return part.isEmpty() ? name : part + " " + name;
}

InputScreen::InputScreen(ScreenSet& screens, int screen, bool withPlot)
    : screens_(screens), number_(screen) {
  if (screen >= kFirstInputScreen && screen <= kLastInputScreen) {
    const InputScreenInfo& info = ScreenInfo(screen);
    form_ = info.form;
    setWindowTitle(info.caption);
  }
  setObjectName(Q(form_));
  // The screens are laid out in twips for a small dialog font: at the
  // desktop's larger default their labels and captions would be cut.
  QFont small = font();
  small.setPointSizeF(7.5);
  setFont(small);
  const bool later = screen >= 6 && screen <= 8;
  cmdNext = Button(this, "&Next Screen", "cmdNext", 360);
  cmdPrev = Button(this, "&Previous Screen", later ? "cmdPrevious" : "cmdPrev", 1920);
  cmdHome = Button(this, "Ho&me Screen", "cmdHome", 3480);
  cmdHelp = Button(this, "&Help", "cmdHelp", 5040);
  if (withPlot) cmdPlot = Button(this, "P&lot", "cmdPlot", 6600);
  connect(cmdNext, &QPushButton::clicked, this, [this] { NextScreen(); });
  connect(cmdPrev, &QPushButton::clicked, this, [this] { PreviousScreen(); });
  connect(cmdHome, &QPushButton::clicked, this, [this] { HomeScreen(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { Help(); });
  if (cmdPlot) connect(cmdPlot, &QPushButton::clicked, this, [this] { Plot(); });

  listenerShell_ = &shell();
  listener_ = inputs().AddListener([this](const std::string& name) { Refresh(name); });
}

InputScreen::InputScreen(ScreenSet& screens, int screen, bool withPlot, const std::string& form,
                         const QString& caption)
    : InputScreen(screens, screen, withPlot) {
  form_ = form;
  setObjectName(Q(form_));
  setWindowTitle(caption);
}

InputScreen::~InputScreen() {
  // While the frame is torn down the project may be gone already; the
  // shell is uninstalled first, and then there is no store to leave.
  if (listener_ >= 0 && CurrentShell() == listenerShell_) inputs().RemoveListener(listener_);
}

QMdiSubWindow* InputScreen::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

Shell& InputScreen::shell() { return screens_.shell(); }
Project& InputScreen::project() { return shell().project(); }
InputStore& InputScreen::inputs() { return project().inputs; }
ChangeTracker& InputScreen::changes() { return shell().changes(); }

void InputScreen::NextScreen() { screens_.Move(this, quelda::NextScreen(project(), number_)); }
void InputScreen::PreviousScreen() { screens_.Move(this, quelda::PreviousScreen(project(), number_)); }
void InputScreen::HomeScreen() { screens_.GoHome(this, false); }

QString InputScreen::HelpTopic() {
  if (number_ >= kFirstInputScreen && number_ <= kLastInputScreen) return ScreenInfo(number_).helpTopic;
  return {};
}

void InputScreen::Help() { ShowHelpTopic(this, HelpTopic()); }

void InputScreen::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  if (parentWidget()) parentWidget()->setWindowTitle(caption);
}

// ---------------------------------------------------------------- bound controls

QLineEdit* InputScreen::AddText(QWidget* parent, const std::string& name, int left, int top,
                                int width, int height, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(Q(name));
  Place(e, left, top, width, height);
  if (maxLength > 0) e->setMaxLength(maxLength);
  // The label added just before, on the same parent, captions this box.
  if (lastLabel_ && lastLabel_->parentWidget() == parent) lastLabel_->setBuddy(e);
  lastLabel_ = nullptr;
  const std::string full = Full(name);
  e->setText(Q(inputs().Text(full)));
  const BoxKind kind = TextBoxKind(full);
  const std::size_t columns = BoxFieldWidth(full);
  if (kind != BoxKind::FreeText) e->installEventFilter(new NumberBoxFilter(e, kind, columns));
  connect(e, &QLineEdit::textEdited, this, [this, e, full, kind, columns](const QString& edited) {
    // A pasted number keeps no blanks, tabs or line end around it, as a
    // pasted grid cell keeps none.
    QString t = edited;
    if (kind != BoxKind::FreeText && t.trimmed() != t) {
      t = t.trimmed();
      e->setText(t);
    }
    // What the key filter cannot see (a paste, a drop) is refused whole.
    const std::u32string text = t.toStdU32String();
    if (!NumberTextAllowed(text, kind)) {
      e->setText(Q(inputs().Text(full)));
      // A negative number where the box takes none is told as such.
      const bool negative = kind == BoxKind::Number && !text.empty() && text[0] == U'-' &&
                            NumberTextAllowed(text, BoxKind::SignedNumber);
      ShowMessage(window(), MsgIcon::Exclamation, kDataCheckTitle,
                  FieldName(e) + (negative ? " may not be negative." : " must be a number."));
      return;
    }
    // The store (and the deck) keeps the number written out: a power of
    // ten typed stays on view until the box is left.
    const std::string kept = kind == BoxKind::FreeText ? t.toStdString() : BoxNumberText(text);
    if (kind != BoxKind::FreeText && kept.size() > columns) {
      e->setText(Q(inputs().Text(full)));
      QApplication::beep();
      return;
    }
    inputs().SetText(full, kept);
  });
  if (kind != BoxKind::FreeText)
    connect(e, &QLineEdit::editingFinished, this, [this, e, full] {
      const QString t = Q(inputs().Text(full));
      if (e->text() != t) e->setText(t);
    });
  refreshers_[full] = [this, e, full, kind] {
    const QString t = Q(inputs().Text(full));
    // The box showing "1.5e3" while the store keeps "1500" shows that value.
    if (e->text() != t && (kind == BoxKind::FreeText || BoxNumberText(e->text().toStdU32String()) != t.toStdString()))
      e->setText(t);
  };
  return e;
}

QRadioButton* InputScreen::AddOption(QWidget* parent, const std::string& name, const QString& caption,
                                     int left, int top, int width, int height) {
  auto* o = new QRadioButton(caption, parent);
  o->setObjectName(Q(name));
  Place(o, left, top, width, height);
  const std::string full = Full(name);
  auto show = [this, o, full] {
    const bool set = inputs().IsSet(full);
    if (o->isChecked() == set) return;
    // An exclusive button cannot be cleared by itself; a group may have
    // none chosen (the principal spillway type before New).
    o->setAutoExclusive(false);
    o->setChecked(set);
    o->setAutoExclusive(true);
  };
  show();
  connect(o, &QRadioButton::clicked, this, [this, full] { inputs().SelectOption(full); });
  refreshers_[full] = show;
  return o;
}

QPlainTextEdit* InputScreen::AddComments(QWidget* parent, const std::string& name, int left, int top,
                                         int width, int height) {
  auto* e = new QPlainTextEdit(parent);
  e->setObjectName(Q(name));
  Place(e, left, top, width, height);
  const std::string full = Full(name);
  e->setPlainText(FromStoreText(inputs().Text(full)));
  connect(e, &QPlainTextEdit::textChanged, this, [this, e, full] {
    // Only what the user types: the program's own setPlainText is not an edit.
    if (!e->hasFocus()) return;
    // A line longer than a comment record is written as several records,
    // which an open gives back as several lines: the box breaks it where
    // the save does as it is typed, so that it shows what the deck keeps.
    const QString plain = e->toPlainText();
    const QString wrapped = WrappedAsRecords(plain);
    if (wrapped != plain) {
      QTextCursor cursor = e->textCursor();
      const int at = cursor.position();
      // The breaks only add line ends: the cursor moves on by those before it.
      int moved = 0;
      for (int i = 0, j = 0; i < at && j < wrapped.size(); ++j) {
        if (wrapped[j] == plain[i]) {
          ++i;
        } else {
          ++moved;
        }
      }
      const QSignalBlocker quiet(e);
      e->setPlainText(wrapped);
      cursor = e->textCursor();
      cursor.setPosition(std::min(at + moved, static_cast<int>(wrapped.size())));
      e->setTextCursor(cursor);
    }
    inputs().SetText(full, ToStoreText(wrapped));
  });
  refreshers_[full] = [this, e, full] {
    const QString t = FromStoreText(inputs().Text(full));
    if (e->toPlainText() != t) {
      const QSignalBlocker quiet(e);
      e->setPlainText(t);
    }
  };
  return e;
}

ScreenGrid* InputScreen::AddGrid(QWidget* parent, const std::string& name, ScreenGrid::EnterRule enter,
                                 int left, int top, int width, int height, bool minusAllowed) {
  auto* g = new ScreenGrid(inputs(), Full(name), enter, minusAllowed, parent);
  Place(g, left, top, width, height);
  g->SetFocusNext([this] { cmdNext->setFocus(Qt::OtherFocusReason); });
  refreshers_[Full(name)] = [g] { g->Refresh(); };
  return g;
}

QLabel* InputScreen::AddLabel(QWidget* parent, const QString& objectName, const QString& caption,
                              int left, int top, int width, int height) {
  auto* l = new QLabel(caption, parent);
  if (!objectName.isEmpty()) l->setObjectName(objectName);
  Place(l, left, top, width, height);
  lastLabel_ = l;
  return l;
}

void InputScreen::Refresh(const std::string& name) {
  const bool all = name == "*" || name == form_ + ".*";
  if (all) {
    for (auto& [n, fn] : refreshers_) fn();
  } else if (auto it = refreshers_.find(name); it != refreshers_.end()) {
    it->second();
  }
  StoreChanged(name);
}

// ---------------------------------------------------------------- layout

void InputScreen::ApplyLayout(const ScreenLayout& layout) {
  auto label = [this](const std::string& field) -> QWidget* {
    for (const char* prefix : {"txt", "text"}) {
      const std::string p = prefix;
      if (field.rfind(p, 0) == 0)
        if (auto* l = findChild<QLabel*>(Q("lbl" + field.substr(p.size())))) return l;
    }
    return nullptr;
  };
  for (const auto& [name, shown] : layout.visible) {
    if (auto* w = findChild<QWidget*>(Q(name))) w->setVisible(shown);
    if (QWidget* l = label(name)) l->setVisible(shown);
  }
  for (const auto& [name, top] : layout.top) {
    if (auto* w = findChild<QWidget*>(Q(name))) w->move(w->x(), Px(top));
    if (QWidget* l = label(name)) l->move(l->x(), Px(top));
  }
  for (const auto& [name, text] : layout.text) {
    QWidget* w = findChild<QWidget*>(Q(name));
    if (auto* l = qobject_cast<QLabel*>(w))
      l->setText(Q(text));
    else if (w)
      w->setProperty("title", Q(text));  // a frame (QGroupBox) or a tab
  }
  if (!layout.caption.empty()) SetCaption(Q(layout.caption));
}

// ---------------------------------------------------------------- menus

QMenu* InputScreen::AddMenu(const QString& title, const QString& objectName) {
  auto* m = new QMenu(title, this);
  m->setObjectName(objectName);
  menus_ << m;
  return m;
}

void InputScreen::AddGridMenus(GridOfCommand grid, TableOfCommand table, const QString& exitCaption,
                               const QStringList& captions, QMenu* file) {
  // A screen with items of its own before Exit passes its File menu.
  if (!file) file = AddMenu("&File", "mnuFile");
  QAction* exit = file->addAction(exitCaption);
  exit->setObjectName("mnuExit");
  connect(exit, &QAction::triggered, this, [this] { PreviousScreen(); });

  QMenu* edit = AddMenu("&Edit", "mnuEdit");
  const QString line = table() == GridTable::DamSurface ? "Column" : "Row";
  struct Item {
    QString name;
    QKeySequence keys;
    std::function<void()> run;
  };
  // Each command acts on the grid of the moment, and only while it is on
  // view: never on one the engineer cannot see.
  auto on = [grid](std::function<void(ScreenGrid*)> act) {
    return [grid, act] {
      if (ScreenGrid* g = grid(); g && g->isVisible()) act(g);
    };
  };
  auto shift = [on, table](GridCommand c) { return on([table, c](ScreenGrid* g) { g->Shift(table(), c); }); };
  const std::vector<Item> items = {
      {"mnuCopy", QKeySequence("Ctrl+C"), on([](ScreenGrid* g) { g->Copy(); })},
      {"mnuCut", QKeySequence("Ctrl+X"), on([](ScreenGrid* g) { g->Cut(); })},
      {"mnuDelete", QKeySequence("Shift+Del"), on([](ScreenGrid* g) { g->Delete(); })},
      {"mnuPaste", QKeySequence("Ctrl+V"), on([](ScreenGrid* g) { g->Paste(); })},
      {"mnuSelectAll", QKeySequence("Ctrl+A"), on([](ScreenGrid* g) { g->SelectAll(); })},
      {"mnuInsert" + line, QKeySequence("Ctrl+I"), shift(GridCommand::InsertLine)},
      {"mnuInsertCell", QKeySequence("Ctrl+N"), shift(GridCommand::InsertCell)},
      {"mnuDelete" + line, QKeySequence("Ctrl+D"), shift(GridCommand::DeleteLine)},
      {"mnuDeleteCell", QKeySequence("Ctrl+E"), shift(GridCommand::DeleteCell)},
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (i == 5) edit->addSeparator();
    QAction* a = edit->addAction(captions.value(static_cast<int>(i)));
    a->setObjectName(items[i].name);
    a->setShortcut(items[i].keys);
    // Bound to the screen: the same keys serve the next screen's menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, items[i].run);
  }
}

}  // namespace quelda
