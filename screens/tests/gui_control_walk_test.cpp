// Every control of every registered input screen, found on the screens
// themselves (the screen registry, then findChildren): what each shows
// before a save is what it shows once the deck is read back, after the
// example is opened, after entries typed the way the screen tests type
// them, and after each command of each screen's menus. A control whose value
// the save drops fails the walk unless the save's question named its grid.
// Beside it, the one key rule of every number box: the minus sign where the
// deck field takes negatives, the editing shortcuts, a power of ten.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <map>

#include "project/deck.h"
#include "project/dropped_records.h"
#include "project/fields.h"
#include "screens/aux_screens.h"
#include "screens/chain.h"
#include "screens/hydrograph_screen.h"
#include "screens/entry.h"
#include "screens/tests/screen_fixture.h"

namespace quelda::test {
namespace {

using Shown = std::map<std::string, std::string>;

class ControlWalk : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    // The file commands' dialogs answer `answer` (no file when empty); the
    // hydrograph chooser the first hydrograph.
    SetFileChooser([this](QWidget*, const FileRequest&) {
      return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    HydrographDataScreen::SetChooser([](const std::vector<std::string>&, int) -> std::optional<int> { return 0; });
    InitializeDataModel(project(), {});
    RegisterAuxScreenCommands();
    Read(std::string(QUELDA_TEST_DATA) + "/../../examples/Example/EXAMPLE.QLC");
  }
  void TearDown() override {
    SetFileChooser(nullptr);
    HydrographDataScreen::SetChooser(nullptr);
    RegisterCommand("screens.auxSpillways", {});
    for (int n : {9, kAuxPropertiesScreen, kAuxRatingScreen, kHeadcutScreen}) RegisterInputScreen(n, nullptr);
    ScreenFixture::TearDown();
  }

  // The deck read into unloaded screens, as Open File reads it.
  void Read(const std::string& path) {
    UnloadInputScreens(project());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ChangeTracker::Suspend quiet(shell->changes());
    ResetProjectData(project());
    ReadInputFile(project(), path);
    project().dataChanged = 0;
  }

  // The numbers of every registered screen.
  static std::vector<int> Registered() {
    std::vector<int> found;
    for (int n = 1; n <= kHeadcutScreen; ++n)
      if (HasInputScreen(n)) found.push_back(n);
    return found;
  }

  // The registered screens the chain reaches under the input's options
  // (Model Properties only with a breach analysis, the conduit only with a
  // principal spillway), then the screens past the wizard's eight.
  std::vector<int> Reachable() {
    std::vector<int> found;
    for (int n = 1; n >= kFirstInputScreen && n <= kLastInputScreen; n = NextScreen(project(), n))
      if (HasInputScreen(n)) found.push_back(n);
    // Of the first auxiliary spillway's screens, the one its kind of
    // description opens: the rating table or the properties.
    const bool rating = inputs().IsSet("frmAuxSpillways.optRating(0)");
    for (int n : Registered())
      if (n > kLastInputScreen && n != (rating ? kAuxPropertiesScreen : kAuxRatingScreen)) found.push_back(n);
    return found;
  }

  InputScreen* Open(int n) {
    project().activeSpillwayIndex = 0;
    return Show(n);
  }

  // A control's own name, or nothing for the parts Qt makes itself.
  static std::string NameOf(const QObject* o) {
    const std::string name = o->objectName().toStdString();
    return name.empty() || name.rfind("qt_", 0) == 0 ? std::string() : name;
  }

  // Whether the engineer can see `w` on screen `s`: every widget between
  // them shown, but for the pages of a tab widget (each tab is brought
  // forward in turn). The table of the other hydrograph mode, the fields of
  // another spillway type are not on view.
  static bool OnView(const QWidget* w, const QWidget* s) {
    for (const QWidget* p = w; p && p != s; p = p->parentWidget())
      if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget())) return false;
    return true;
  }

  // What every named control on view of every screen the chain reaches
  // shows.
  Shown Snapshot() {
    Shown shown;
    for (int n : Reachable()) {
      InputScreen* s = Open(n);
      if (!s) continue;
      const std::string form = s->Form() + ".";
      auto named = [s](const QWidget* w) { return !NameOf(w).empty() && OnView(w, s); };
      for (QLineEdit* e : s->findChildren<QLineEdit*>())
        if (named(e) && !qobject_cast<QComboBox*>(e->parentWidget())) shown[form + NameOf(e)] = e->text().toStdString();
      for (QAbstractButton* b : s->findChildren<QAbstractButton*>())
        if (b->isCheckable() && named(b)) shown[form + NameOf(b)] = b->isChecked() ? "set" : "clear";
      // A comment read back shows each record as a line with its line end:
      // one line end after the last line is no change.
      for (QPlainTextEdit* e : s->findChildren<QPlainTextEdit*>()) {
        QString text = e->toPlainText();
        if (text.endsWith('\n')) text.chop(1);
        if (named(e)) shown[form + NameOf(e)] = text.toStdString();
      }
      for (QComboBox* c : s->findChildren<QComboBox*>())
        if (named(c)) shown[form + NameOf(c)] = c->currentText().toStdString();
      for (ScreenGrid* g : s->findChildren<ScreenGrid*>()) {
        if (!OnView(g, s)) continue;
        std::string cells;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
          for (int c = g->FixedCols(); c < g->Cols(); ++c)
            if (const QString t = g->CellText(r, c); !t.isEmpty())
              cells += std::to_string(r) + "," + std::to_string(c) + "=" + t.toStdString() + " ";
        shown["grid " + g->Name()] = cells;
      }
    }
    return shown;
  }

  // Saves, reads the deck back and compares every control with what it
  // showed before; a grid the save's question named may differ.
  void SaveReopenAndCompare(const std::string& what) {
    SCOPED_TRACE(what);
    const Shown before = Snapshot();
    const std::vector<DroppedRecord> dropped = RecordsTheSaveDrops(project());
    const std::string path = dir.filePath("WALK.QLC").toStdString();
    std::string message;
    ASSERT_TRUE(SaveDeck(project(), path, &message)) << message;
    Read(path);
    const Shown after = Snapshot();
    ASSERT_FALSE(before.empty());
    for (const auto& [control, value] : before) {
      const auto it = after.find(control);
      const std::string again = it == after.end() ? "(no such control)" : it->second;
      if (again == value) continue;
      if (control.rfind("grid ", 0) == 0 && !dropped.empty()) continue;  // named by the question
      ADD_FAILURE() << control << " showed \"" << value << "\" before the save and \"" << again
                    << "\" after the deck was read back";
    }
  }

  QTemporaryDir dir;
  QString answer;
};

TEST_F(ControlWalk, TheRegistryHoldsEveryScreen) {
  // Screens 1-8, the auxiliary spillways, their properties and rating, the
  // headcut screen; each with controls to walk.
  const std::vector<int> screensFound = Registered();
  EXPECT_GE(screensFound.size(), 12u);
  for (int n : screensFound) {
    InputScreen* s = Open(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_FALSE(s->findChildren<QWidget*>().isEmpty()) << n;
  }
}

TEST_F(ControlWalk, TheExampleOpenedIsShownAgainAfterASave) { SaveReopenAndCompare("the example as opened"); }

// Each number box on view takes a value typed as the screen tests type:
// the box clicked, its text selected, the keys typed, the focus moved on;
// under each breach analysis and headcut model, which bring their screens
// and fields into view.
TEST_F(ControlWalk, NumbersTypedIntoEveryBoxAreShownAgainAfterASave) {
  const std::vector<std::vector<std::pair<int, const char*>>> options = {
      {},
      {{1, "optOvertoppingBreachAnalysis"}, {2, "optHcModel(1)"}},
      {{1, "optOvertoppingBreachAnalysis"}, {2, "optHcModel(2)"}},
      {{1, "optInternalErosionBreachAnalysis"}, {2, "optHcModel(2)"}},
  };
  for (const auto& chosen : options) {
    std::string what = "numbers typed";
    Read(std::string(QUELDA_TEST_DATA) + "/../../examples/Example/EXAMPLE.QLC");
    for (const auto& [n, option] : chosen) {
      Child<QRadioButton>(Open(n), option)->click();
      what += std::string(", ") + option;
    }
    for (int n : Reachable()) {
      InputScreen* s = Open(n);
      for (QLineEdit* e : s->findChildren<QLineEdit*>()) {
        const std::string full = s->Form() + "." + NameOf(e);
        if (NameOf(e).empty() || !e->isVisibleTo(s) || !e->isEnabled()) continue;
        const BoxKind kind = TextBoxKind(full);
        if (kind == BoxKind::FreeText) continue;
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClicks(e, kind == BoxKind::SignedNumber ? "-2.5e1" : "1.25e1");
        s->cmdHelp->setFocus(Qt::TabFocusReason);
      }
    }
    SaveReopenAndCompare(what);
  }
}

// Every grid on view takes a record after its last one in the two orders of
// the screen tests: typed field by field from the last field to the first,
// then two more pasted as CR LF lines; each value past the one before it in
// its field, so the tables stay in order.
TEST_F(ControlWalk, RecordsTypedAndPastedIntoEveryGridAreShownAgainAfterASave) {
  int grids = 0;
  for (int n : Reachable()) {
    InputScreen* s = Open(n);
    for (ScreenGrid* g : s->findChildren<ScreenGrid*>()) {
      if (!OnView(g, s)) continue;
      SCOPED_TRACE(g->Name());
      ++grids;
      // A record per column where the points run along the columns.
      const bool points = g->Cols() > g->Rows();
      const int firstRecord = points ? g->FixedCols() : g->FixedRows();
      const int records = points ? g->Cols() : g->Rows();
      const int firstField = points ? g->FixedRows() : g->FixedCols();
      const int fields = points ? g->Rows() : g->Cols();
      auto cell = [&](int record, int field) -> std::pair<int, int> {
        return points ? std::make_pair(field, record) : std::make_pair(record, field);
      };
      auto text = [&](int record, int field) {
        const auto [r, c] = cell(record, field);
        return g->CellText(r, c).toStdString();
      };
      // The first record after the last one holding anything.
      int next = firstRecord;
      for (int k = firstRecord; k < records; ++k)
        for (int f = firstField; f < fields; ++f)
          if (!text(k, f).empty()) next = k + 1;
      if (next + 3 > records) continue;
      // A discharge typed into the Structure Table's empty discharge column
      // makes the table's discharges the principal spillway and replaces its
      // records: a change of the deck's form the save question names (its
      // own test), not an entry the walk compares. That column stays empty.
      bool dischargesGiven = false;
      for (int k = firstRecord; k < records; ++k)
        if (!points && !text(k, 2).empty()) dischargesGiven = true;
      const bool formSwitch = g->Name() == "frmStructureTable.grdTable" && !dischargesGiven;
      auto typed = [&](int field) { return !(formSwitch && field == 2); };
      auto value = [&](int record, int field) {
        const double before = record > firstRecord ? LeadingNumber(text(record - 1, field)) : 0;
        return QString::number(before + 1 + field, 'g', 8);
      };
      for (int f = fields - 1; f >= firstField; --f) {
        if (!typed(f)) continue;
        const auto [r, c] = cell(next, f);
        g->SetCurrentCell(r, c);
        g->ClearTyping();
        QTest::keyClicks(g, value(next, f));
      }
      QString pasted;
      for (int k = 1; k <= 2; ++k) {
        QStringList line;
        for (int f = firstField; f < fields; ++f)
          line << (typed(f) ? QString::number(LeadingNumber(text(next, f)) + k * (1 + f), 'g', 8) : QString());
        pasted += (points ? line.join("\r\n") : line.join("\t")) + "\r\n";
        if (points) break;  // a point grid takes one pasted point: its fields run down
      }
      const auto [r, c] = cell(next + 1, firstField);
      g->SetCurrentCell(r, c);
      QApplication::clipboard()->setText(pasted);
      g->Paste();
    }
  }
  EXPECT_GE(grids, 5);
  // Whole records in order: nothing for the save's question, so every grid
  // is compared.
  EXPECT_EQ(SaveDropsQuestion(RecordsTheSaveDrops(project())), "");
  SaveReopenAndCompare("records typed and pasted");
}

// Each command of each screen's menus run on the screen on view, the file
// dialogs answered with no file; then the save. Each import of a File menu
// is run again with a file of its kind (the fixtures of the hydrograph
// imports, by their names), each followed by the save: an import replaces
// the hydrograph, and what it left on the screens must survive the save.
TEST_F(ControlWalk, EveryMenuCommandOfEveryScreenKeepsWhatItShows) {
  const std::map<std::string, const char*> fileOf = {
      {"mnuImportZephyra", "zephyra_rollover.txt"}, {"mnuImportUlmoran", "ulmoran.txt"},
      {"mnuImportMarlo", "marlo_hyd.XHY"},          {"mnuImportHX75", "hx75.out"},
      {"mnuImportTab", "flows.txt"},
  };
  int commands = 0;
  std::vector<std::pair<int, std::string>> imports;
  for (int n : Registered()) {
    InputScreen* s = Open(n);
    for (QMenu* m : s->Menus())
      for (QAction* a : m->actions()) {
        if (a->isSeparator() || NameOf(a).empty() || NameOf(a).find("Exit") != std::string::npos) continue;
        if (NameOf(a).rfind("mnuImport", 0) == 0) imports.push_back({n, NameOf(a)});
        s = Open(n);
        SCOPED_TRACE(s->Form() + " " + NameOf(a));
        a->trigger();
        ++commands;
      }
  }
  EXPECT_GT(commands, 20);
  SaveReopenAndCompare("every menu command");
  // Every import there is has a file to import.
  EXPECT_EQ(imports.size(), fileOf.size());
  for (const auto& [n, name] : imports) {
    ASSERT_TRUE(fileOf.count(name)) << name;
    answer = QString(QUELDA_TEST_DATA) + "/hydrograph/" + fileOf.at(name);
    messages.clear();
    Open(n)->findChild<QAction*>(QString::fromStdString(name))->trigger();
    EXPECT_TRUE(messages.empty()) << name << ": " << LastText().toStdString();
    SaveReopenAndCompare(name);
  }
  answer.clear();
}

// The one rule of every number box, on every screen: the minus sign where
// the deck field takes negatives and nowhere else; Ctrl+A, Ctrl+C, Ctrl+X
// and Ctrl+V as the Dam Surface boxes take them; a power of ten kept as the
// number it writes.
TEST_F(ControlWalk, EveryNumberBoxTakesTheSameKeys) {
  int boxes = 0;
  for (int n : Registered()) {
    InputScreen* s = Open(n);
    for (QLineEdit* e : s->findChildren<QLineEdit*>()) {
      const std::string full = s->Form() + "." + NameOf(e);
      const BoxKind kind = TextBoxKind(full);
      if (NameOf(e).empty() || kind == BoxKind::FreeText || !e->isEnabled()) continue;
      SCOPED_TRACE(full);
      ++boxes;
      e->setFocus(Qt::MouseFocusReason);
      e->clear();
      QTest::keyClicks(e, "-12");
      EXPECT_EQ(inputs().Text(full), kind == BoxKind::SignedNumber ? "-12" : "12");
      QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(e->selectedText(), e->text());
      QApplication::clipboard()->clear();
      QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(QApplication::clipboard()->text(), e->text());
      QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
      EXPECT_EQ(e->text(), "");
      EXPECT_EQ(inputs().Text(full), "");
      QApplication::clipboard()->setText("40");
      QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(inputs().Text(full), "40");
      e->selectAll();
      QTest::keyClicks(e, "1.5e3");
      EXPECT_EQ(inputs().Text(full), "1500");
      s->cmdHelp->setFocus(Qt::TabFocusReason);
    }
  }
  EXPECT_GT(boxes, 60);
}

// A comment line longer than a record: the box breaks it where the save
// does as it is typed, so it shows what the deck keeps and an open shows.
TEST_F(ControlWalk, ACommentLongerThanARecordIsShownAsTheDeckKeepsIt) {
  InputScreen* s = Open(1);
  auto* comments = Child<QPlainTextEdit>(s, "txtComments");
  comments->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(comments->hasFocus());
  comments->moveCursor(QTextCursor::End);
  const std::string longLine =
      "Riser inspected in 2021; the trash rack was replaced and the outlet apron regrouted after the flood.";
  QTest::keyClick(comments, Qt::Key_Return);
  QTest::keyClicks(comments, QString::fromStdString(longLine));
  const QString typed = comments->toPlainText();
  EXPECT_TRUE(typed.endsWith("\nRiser inspected in 2021; the trash rack was replaced and \nthe outlet apron "
                             "regrouted after the flood."))
      << typed.toStdString();
  SaveReopenAndCompare("a long comment line");
}

}  // namespace
}  // namespace quelda::test
