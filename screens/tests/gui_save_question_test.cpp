// Commands and entries on the screens that replace or remove records, as the
// engineer gives them on the example deck: a discharge typed into the
// Structure Table (the principal spillway's records go), a principal
// spillway with no type chosen (the conduit screen shows a hood), Convert on
// the hydrograph screen, and Insert on a full table. Each either changes
// nothing and says why, or is named by the save's question; the deck is then
// saved, opened again, and every control compared with what it showed.
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <set>

#include "common/text.h"
#include "project/deck.h"
#include "project/dropped_records.h"
#include "screens/chain.h"
#include "screens/hydrograph_screen.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/test_files.h"

namespace quelda::test {
namespace {

// Every value the input screens 1-8 show, by control (a grid by data cell),
// as the deck keeps it: texts and cells trimmed. Values the store keeps for
// no widget (a deck's own, set aside) or for one the screen's layout hides
// are not shown; of
// the hydrograph the table of the mode chosen, without the constant
// table's time column, which its increment numbers.
using Shown = std::map<std::string, std::string>;

Shown ValuesOf(ScreenSet& screens, const InputStore& in) {
  Shown shown;
  for (int n = 1; n <= 8; ++n) {
    const std::string form = ScreenInfo(n).form;
    InputScreen* screen = screens.Screen(n);
    // Laid out as its activation lays it out.
    if (auto* conduit = dynamic_cast<PrincipalSpillwayConduitScreen*>(screen))
      conduit->Initialize(PrincipalSpillwayType(in));
    for (const std::string& c : in.ControlsOf(form)) {
      const QWidget* widget = screen->findChild<QWidget*>(QString::fromStdString(c.substr(form.size() + 1)));
      if (!widget || widget->isHidden()) continue;
      const bool constant = in.IsSet("frmHydrographData.optConst");
      if (c == (constant ? "frmHydrographData.varTable" : "frmHydrographData.grdTable")) continue;
      switch (in.KindOf(c)) {
        case ControlKind::Text: shown[c] = TrimBlanks(in.Text(c)); break;
        case ControlKind::Option: shown[c] = std::to_string(in.Option(c)); break;
        case ControlKind::Check: shown[c] = std::to_string(in.Check(c)); break;
        case ControlKind::Combo: shown[c] = std::to_string(in.ComboIndex(c)); break;
        case ControlKind::Grid:
          for (int r = 1; r < in.Rows(c); ++r)
            for (int k = c == "frmHydrographData.grdTable" ? 1 : 0; k < in.Cols(c); ++k)
              shown[c + "[" + std::to_string(r) + "," + std::to_string(k) + "]"] = in.CellTrimmed(c, r, k);
          break;
      }
    }
  }
  return shown;
}

// The controls whose values differ.
std::set<std::string> Differing(const Shown& a, const Shown& b) {
  std::set<std::string> out;
  for (const auto& [name, value] : a)
    if (b.count(name) == 0 || b.at(name) != value) out.insert(name);
  return out;
}

// Every control of a form among `names`.
std::set<std::string> Of(const std::set<std::string>& names, const std::string& form) {
  std::set<std::string> out;
  for (const std::string& n : names)
    if (n.rfind(form + ".", 0) == 0) out.insert(n);
  return out;
}

class SaveQuestion : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    example = dir.filePath("EXAMPLE.QLC").toStdString();
    testsupport::writeFile(example, testsupport::readFile(std::string(QUELDA_TEST_DATA) +
                                                          "/../../examples/Example/EXAMPLE.QLC"));
  }
  // Opens a deck as the Open File command does.
  void Open(const std::string& path) {
    UnloadInputScreens(project());
    ResetProjectData(project());
    EXPECT_EQ(ReadInputFile(project(), path), DeckNotes{});
    project().currentInputFile = path;
  }
  // Saves as `name` in the test folder and opens that deck; its path.
  std::string SaveAndReopen(const char* name) {
    const std::string path = dir.filePath(name).toStdString();
    std::string message;
    EXPECT_TRUE(SaveDeck(project(), path, &message)) << message;
    Open(path);
    return path;
  }
  std::string Question() { return SaveDropsQuestion(RecordsTheSaveDrops(project())); }
  // A click on the cell and the keys typed, as the engineer enters a value.
  void Type(ScreenGrid* g, int row, int col, const char* keys) {
    g->setFocus(Qt::MouseFocusReason);
    g->SetCurrentCell(row, col);
    QTest::keyClicks(g, keys);
  }
  void Menu(InputScreen* s, const char* action) {
    auto* a = s->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  QTemporaryDir dir;
  std::string example;
};

// One discharge typed into the Structure Table: the table's discharges stand
// for the principal spillway, so the save leaves out its records; the
// question says so, and names the rows without a discharge (0 to the dam
// engine, which then takes none from the table).
TEST_F(SaveQuestion, ADischargeInTheStructureTableNamesThePrincipalSpillwayRecordsThatGo) {
  Open(example);
  auto* s = Show<StructureTableScreen>(4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Question(), "");
  Type(s->grdTable, 1, 2, "0");
  ASSERT_EQ(inputs().Cell("frmStructureTable.grdTable", 1, 2), "0");
  EXPECT_EQ(Question(),
            "Principal Spillway, records PSpINLET, PSpDATA, PSpCOEFFS: the Structure Table's discharge column holds "
            "values; the save leaves these records out, with the values of the type and conduit screens: the "
            "table's discharges stand for the principal spillway.\n"
            "Structure Table, rows 2 to 9: an elevation with no discharge; the dam engine reads a discharge of 0.\n"
            "Structure Table, row 9: the last row's discharge is not above 0; the dam engine then takes no "
            "principal spillway discharges from the table.\n"
            "\n"
            "Save anyway?");
  // Saved and opened again: what differs is what the question named, the
  // principal spillway's screens; every other control shows what it showed.
  const Shown before = ValuesOf(screens(), inputs());
  const std::string saved = SaveAndReopen("TABLE.QLC");
  const std::set<std::string> changed = Differing(before, ValuesOf(screens(), inputs()));
  std::set<std::string> named = Of(changed, "frmPSType");
  const std::set<std::string> conduit = Of(changed, "frmPSConduit");
  named.insert(conduit.begin(), conduit.end());
  EXPECT_EQ(changed, named);
  EXPECT_TRUE(conduit.count("frmPSConduit.txtHighStageCrest")) << "the riser crest went with the records";
  const std::string deck = testsupport::readFile(saved);
  EXPECT_EQ(deck.find("PSp"), std::string::npos);
  // The engineer now reaches no principal spillway screen from the chain.
  EXPECT_EQ(quelda::NextScreen(project(), 5), 8);
}

// The table's discharge cleared again on the deck saved above: the type
// screen shows no choice and the conduit screen a hood inlet, whose values
// the save (type "SC", no PSpHOOD) would leave out: the question names them.
TEST_F(SaveQuestion, HoodValuesWithNoTypeChosenAreNamedBeforeTheSave) {
  Open(example);
  inputs().SetCell("frmStructureTable.grdTable", 1, 2, "0");
  SaveAndReopen("TABLE.QLC");
  auto* table = Show<StructureTableScreen>(4);
  table->grdTable->setFocus(Qt::MouseFocusReason);
  table->grdTable->SetCurrentCell(1, 2);
  Menu(table, "mnuDelete");
  ASSERT_EQ(inputs().Cell("frmStructureTable.grdTable", 1, 2), "");
  Show(5)->cmdNext->click();
  QTRY_VERIFY(OnView(6));
  InputScreen* type = screens().Screen(6, false);
  for (QRadioButton* o : type->findChildren<QRadioButton*>()) EXPECT_FALSE(o->isChecked()) << o->objectName().toStdString();
  type->cmdNext->click();
  QTRY_VERIFY(OnView(7));
  auto* conduit = dynamic_cast<PrincipalSpillwayConduitScreen*>(screens().Screen(7, false));
  ASSERT_NE(conduit, nullptr);
  EXPECT_EQ(conduit->SubWindow()->windowTitle(), "Principal Spillway: Hood Inlet");
  const std::vector<std::pair<const char*, const char*>> typed = {
      {"txtHorizInToBen", "50"},     {"txtHorizBenToOut", "130"},          {"txtElevationAtBend", "1021"},
      {"txtElevationAtOutlet", "1019"}, {"txtHoodWeirInletCoefficient", "3.1"}};
  for (const auto& [field, text] : typed) {
    auto* e = Child<QLineEdit>(conduit, field);
    ASSERT_FALSE(e->isHidden()) << field;
    for (QWidget* w = e; w; w = w->parentWidget())
      if (conduit->SSTab1->indexOf(w) >= 0) conduit->SSTab1->setCurrentWidget(w);
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    EXPECT_EQ(inputs().Text(std::string("frmPSConduit.") + field), text) << field;
  }
  EXPECT_EQ(Question(),
            "Principal Spillway Type, no type chosen: the conduit screen shows a hood inlet; the save writes the "
            "type \"SC\" and leaves out the hood's values (Horiz. Distance, Inlet to Bend 50; Horiz. Distance, Bend "
            "to Outlet 130; Elevation at Bend 1021; Elevation at Outlet 1019; Weir Coefficient 3.1).\n"
            "\n"
            "Save anyway?");
  // Saved all the same and opened again: the type the save wrote and the
  // hood's values are what differs, as named.
  const Shown before = ValuesOf(screens(), inputs());
  SaveAndReopen("HOODLESS.QLC");
  std::set<std::string> changed = Differing(before, ValuesOf(screens(), inputs()));
  const std::set<std::string> types = Of(changed, "frmPSType");
  for (const std::string& t : types) changed.erase(t);
  EXPECT_EQ(types, (std::set<std::string>{"frmPSType.optSingleCir"}));
  EXPECT_EQ(changed, (std::set<std::string>{"frmPSConduit.txtElevationAtBend", "frmPSConduit.txtElevationAtOutlet",
                                            "frmPSConduit.txtHoodWeirInletCoefficient",
                                            "frmPSConduit.txtHorizBenToOut", "frmPSConduit.txtHorizInToBen"}));
  // With the hood chosen the same values reach the deck and come back.
  inputs().SelectOption("frmPSType.optHood");
  for (const auto& [field, text] : typed) inputs().SetText(std::string("frmPSConduit.") + field, text);
  EXPECT_EQ(Question(), "");
  const Shown hood = ValuesOf(screens(), inputs());
  SaveAndReopen("HOOD.QLC");
  EXPECT_EQ(Differing(hood, ValuesOf(screens(), inputs())), std::set<std::string>{});
}

// Convert from Constant to Variable on the example's 100 points: the
// variable table ends with the last discharge, so the save writes the 100
// points and asks nothing; saved and opened again, both tables show what
// they showed.
TEST_F(SaveQuestion, ConvertToVariableEndsTheTableWithTheLastDischarge) {
  Open(example);
  auto* s = Show<HydrographDataScreen>(5);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(inputs().IsSet("frmHydrographData.optConst"));
  s->cmdConvert->click();
  QTRY_VERIFY(inputs().IsSet("frmHydrographData.optVariable"));
  const std::string g = "frmHydrographData.varTable";
  EXPECT_EQ(inputs().Cell(g, 100, 0), "24.75");
  EXPECT_EQ(inputs().Cell(g, 100, 1), "12.6");
  for (int r : {101, 102, 5000}) {
    EXPECT_EQ(inputs().Cell(g, r, 0), "") << r;
    EXPECT_EQ(inputs().Cell(g, r, 1), "") << r;
  }
  EXPECT_EQ(Question(), "");
  const Shown before = ValuesOf(screens(), inputs());
  const std::string saved = SaveAndReopen("VARIABLE.QLC");
  EXPECT_EQ(Differing(before, ValuesOf(screens(), inputs())), std::set<std::string>{});
  EXPECT_LT(testsupport::readFile(saved).size(), 8000u);
}

// Insert Row (Column on the Dam Surface) and Insert Cell on a grid full to
// the last record a shift moves: refused with a message naming that record,
// every cell as it was. Every grid of screens 1-8 with an Edit menu.
TEST_F(SaveQuestion, InsertOnAFullTableIsRefusedNamingTheLastRecord) {
  int grids = 0;
  for (int n = 1; n <= 8; ++n) {
    InputScreen* s = Show(n);
    if (!s) continue;
    for (ScreenGrid* g : s->findChildren<ScreenGrid*>()) {
      SCOPED_TRACE(g->Name());
      const std::string name = g->Name();
      if (name == "frmHydrographData.varTable") inputs().SelectOption("frmHydrographData.optVariable");
      if (name == "frmHydrographData.grdTable") inputs().SelectOption("frmHydrographData.optConst");
      QTRY_VERIFY(g->isVisible());
      ++grids;
      std::vector<InputStore::CellValue> cells;
      for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int c = g->FixedCols(); c < g->Cols(); ++c) cells.push_back({r, c, std::to_string(r * 10 + c)});
      inputs().SetCells(name, cells);
      const Shown before = ValuesOf(screens(), inputs());
      for (const char* action : {"mnuInsertRow", "mnuInsertColumn", "mnuInsertCell"}) {
        auto* a = s->findChild<QAction*>(action);
        if (!a) continue;
        SCOPED_TRACE(action);
        g->setFocus(Qt::MouseFocusReason);
        g->SetCurrentCell(g->FixedRows(), std::max(g->FixedCols(), 1));
        messages.clear();
        a->trigger();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "Data Check");
        EXPECT_EQ(messages[0].text.left(19), "The table is full: ");
        EXPECT_EQ(Differing(before, ValuesOf(screens(), inputs())), std::set<std::string>{});
      }
      inputs().ClearGridData(name, g->FixedRows(), g->FixedCols());
    }
  }
  EXPECT_EQ(grids, 5);
}

// The case of the hydrograph: 5,000 points at 0.25 h; Insert Row on the
// first says which point it would lose. One row free, and it goes in.
TEST_F(SaveQuestion, InsertRowOnAFullHydrographNamesItsLastPoint) {
  auto* s = Show<HydrographDataScreen>(5);
  s->optVariable->click();
  const std::string g = "frmHydrographData.varTable";
  std::vector<InputStore::CellValue> points;
  for (int r = 1; r <= 5000; ++r) {
    points.push_back({r, 0, PlainDecimal((r - 1) * 0.25)});
    points.push_back({r, 1, r == 4999 ? "52" : "60"});
  }
  inputs().SetCells(g, points);
  s->varTable->setFocus(Qt::MouseFocusReason);
  s->varTable->SetCurrentCell(1, 0);
  Menu(s, "mnuInsertRow");
  EXPECT_EQ(LastText(),
            "The table is full: Insert Row would push row 4999 (1249.5, 52) out of it. Nothing was inserted; delete "
            "a row below first to make room.");
  EXPECT_EQ(inputs().Cell(g, 4999, 0), "1249.5");
  EXPECT_EQ(inputs().Cell(g, 1, 0), "0");
  inputs().SetCell(g, 4999, 0, "");
  inputs().SetCell(g, 4999, 1, "");
  messages.clear();
  s->varTable->SetCurrentCell(1, 0);
  Menu(s, "mnuInsertRow");
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(inputs().Cell(g, 1, 0), "");
  EXPECT_EQ(inputs().Cell(g, 4999, 0), "1249.25");
}

// A question naming thousands of records keeps to the screen: its list is
// cut with "and N more", and the real box stays within the screen with its
// buttons on it.
TEST_F(SaveQuestion, ALongQuestionKeepsToTheScreen) {
  Open(example);
  inputs().SelectOption("frmHydrographData.optVariable");
  std::vector<InputStore::CellValue> cells;
  for (int r = 1; r <= 5000; ++r) cells.push_back({r, 0, r % 2 ? std::to_string(r) : ""});
  for (int r = 1; r <= 5000; ++r) cells.push_back({r, 1, r % 3 ? "5" : ""});
  inputs().SetCells("frmHydrographData.varTable", cells);
  const std::vector<DroppedRecord> dropped = RecordsTheSaveDrops(project());
  ASSERT_GT(dropped.size(), kQuestionListsAtMost);
  const std::string question = SaveDropsQuestion(dropped);
  const std::string more = "and " + std::to_string(dropped.size() - kQuestionListsAtMost + 1) + " more.\n\nSave anyway?";
  EXPECT_EQ(question.substr(question.size() - more.size()), more);
  EXPECT_EQ(std::count(question.begin(), question.end(), '\n'), static_cast<long>(kQuestionListsAtMost) + 1);

  // The real box, as the save shows it.
  SetMessageHandler(nullptr);
  QRect box, screen;
  bool buttons = false;
  QTimer::singleShot(0, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!shown) return;
    box = shown->frameGeometry();
    screen = shown->screen()->availableGeometry();
    QAbstractButton* no = shown->button(QMessageBox::No);
    buttons = no && screen.contains(no->mapToGlobal(no->rect().bottomRight()));
    shown->done(QMessageBox::No);
  });
  EXPECT_EQ(ShowMessage(&shell->window(), MsgIcon::Exclamation, "Save", QString::fromStdString(question),
                        QMessageBox::Yes | QMessageBox::No),
            QMessageBox::No);
  EXPECT_TRUE(box.isValid());
  EXPECT_LE(box.height(), screen.height());
  EXPECT_TRUE(buttons) << "the buttons are on the screen";
}

}  // namespace
}  // namespace quelda::test
