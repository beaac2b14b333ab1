// The Hydrograph Data screen through its widgets: keys, increments and
// their re-sampling, the layout rules, Enter in both grids, the Edit
// commands' bounds, every import and export through the File menu with
// scripted file names, and the changed-data flag after each.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <sys/mount.h>

#include "project/deck.h"
#include "screens/hydrograph_screen.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/test_files.h"

namespace quelda::test {
namespace {

class HydrographScreen : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    SetFileChooser([this](QWidget*, const FileRequest& r) {
      requests.push_back(r);
      if (nextPath.isEmpty()) return QStringList();
      return QStringList{nextPath};
    });
    HydrographDataScreen::SetChooser([this](const std::vector<std::string>& lines, int) -> std::optional<int> {
      chooserLines = lines;
      return chooserAnswer;
    });
  }
  void TearDown() override {
    SetFileChooser(nullptr);
    HydrographDataScreen::SetChooser(nullptr);
    ScreenFixture::TearDown();
  }
  HydrographDataScreen* Screen() { return Show<HydrographDataScreen>(5); }
  std::string Cell(const char* grid, int r, int c) {
    return inputs().Cell(std::string("frmHydrographData.") + grid, r, c);
  }
  void SetCell(const char* grid, int r, int c, const std::string& v) {
    inputs().SetCell(std::string("frmHydrographData.") + grid, r, c, v);
  }
  std::string Text(const char* control) { return inputs().Text(std::string("frmHydrographData.") + control); }
  // Every cell of a grid, row by row.
  std::vector<std::string> GridTexts(const char* grid) {
    const std::string name = std::string("frmHydrographData.") + grid;
    std::vector<std::string> texts;
    for (int r = 0; r < inputs().Rows(name); ++r)
      for (int c = 0; c < inputs().Cols(name); ++c) texts.push_back(inputs().Cell(name, r, c));
    return texts;
  }
  void SetText(const char* control, const std::string& v) {
    inputs().SetText(std::string("frmHydrographData.") + control, v);
  }
  // Runs a File menu item by object name.
  void Menu(HydrographDataScreen* s, const char* name) {
    QAction* a = s->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  QString Write(const char* name, const std::string& text) {
    const QString path = dir.filePath(name);
    testsupport::writeFile(path.toStdString(), text);
    return path;
  }
  QString Fixture(const char* name) { return QString(QUELDA_TEST_DATA) + "/hydrograph/" + name; }
  void Clean() {
    project().dataChanged = 0;
    messages.clear();
  }

  QTemporaryDir dir;
  QString nextPath;
  std::vector<FileRequest> requests;
  std::vector<std::string> chooserLines;
  std::optional<int> chooserAnswer = 0;
};

TEST_F(HydrographScreen, KeysOfTheGridsAndBoxes) {
  HydrographDataScreen* s = Screen();
  EXPECT_EQ(s->windowTitle(), "Hydrograph Data Table");
  ScreenGrid* g = s->grdTable;
  SetCell("grdTable", 3, 1, "12");
  g->SetCurrentCell(3, 1);
  QTest::keyClicks(g, "5");
  EXPECT_EQ(Cell("grdTable", 3, 1), "5");
  QTest::keyClicks(g, "0");
  EXPECT_EQ(Cell("grdTable", 3, 1), "50");
  QTest::keyClick(g, Qt::Key_Backspace);
  EXPECT_EQ(Cell("grdTable", 3, 1), "5");
  QTest::keyClicks(g, "-a ");
  EXPECT_EQ(Cell("grdTable", 3, 1), "5");
  // The increment boxes take digits and the point only.
  QTest::keyClicks(s->txtConst, "-a 1.5");
  EXPECT_EQ(Text("txtConst"), "1.5");
  // The variable table's first time stays.
  s->optVariable->click();
  EXPECT_TRUE(s->varTable->isVisible());
  EXPECT_FALSE(s->grdTable->isVisible());
  s->varTable->SetCurrentCell(1, 0);
  QTest::keyClick(s->varTable, Qt::Key_Backspace);
  EXPECT_EQ(Cell("varTable", 1, 0), "0");
  s->varTable->SetCurrentCell(2, 0);
  QTest::keyClicks(s->varTable, "2.5");
  EXPECT_EQ(Cell("varTable", 2, 0), "2.5");
  // The title takes no eleventh character; a longer text set by the program
  // shows its first ten.
  s->txtTitle->clear();
  QTest::keyClicks(s->txtTitle, "Mill Creek Flood");
  EXPECT_EQ(Text("txtTitle"), "Mill Creek");
  SetText("txtTitle", std::string(40, 'x'));
  EXPECT_EQ(s->txtTitle->text(), QString(10, 'x'));
}

TEST_F(HydrographScreen, IncrementChecksAndResampling) {
  SetText("txtConst", "0.5");
  project().dataChanged = 0;
  HydrographDataScreen* s = Screen();
  // Activation numbers the time column and remembers the increment; it is
  // no edit.
  EXPECT_EQ(Cell("grdTable", 3, 0), "1");
  EXPECT_EQ(s->grdTable->CellText(5000, 0), "2499.5");
  EXPECT_EQ(s->LastConstIncrement(), "0.5");
  EXPECT_EQ(project().dataChanged, 0);

  // 0 and a lone point are refused; the box is emptied and keeps the focus.
  for (const char* typed : {"0", "."}) {
    s->txtConst->setFocus();
    s->txtConst->selectAll();
    QTest::keyClicks(s->txtConst, typed);
    messages.clear();
    QTest::keyClick(s->txtConst, Qt::Key_Return);
    EXPECT_EQ(LastText(), "Constant time increment must be greater than 0.");
    EXPECT_EQ(messages.back().title, "Data Check");
    EXPECT_EQ(Text("txtConst"), "");
    QTRY_VERIFY(s->txtConst->hasFocus());
  }

  // 1 with 0, 10, 20, 0: 0.5 re-samples, 1 gives the table back.
  s->txtConst->setFocus();
  QTest::keyClicks(s->txtConst, "1");
  QTest::keyClick(s->txtConst, Qt::Key_Return);
  EXPECT_EQ(s->LastConstIncrement(), "1");
  EXPECT_EQ(Cell("grdTable", 2, 0), "1");
  QTRY_VERIFY(s->grdTable->hasFocus());
  const char* flows[] = {"0", "10", "20", "0"};
  for (int r = 0; r < 4; ++r) SetCell("grdTable", r + 1, 1, flows[r]);
  s->txtConst->setFocus();
  s->txtConst->selectAll();
  QTest::keyClicks(s->txtConst, "0.5");
  QTest::keyClick(s->txtConst, Qt::Key_Return);
  std::vector<std::string> half;
  for (int r = 1; r <= 8; ++r) half.push_back(Cell("grdTable", r, 1));
  EXPECT_EQ(half, (std::vector<std::string>{"0", "5", "10", "15", "20", "10", "0", ""}));
  s->txtConst->setFocus();
  s->txtConst->selectAll();
  QTest::keyClicks(s->txtConst, "1");
  s->txtTitle->setFocus(Qt::TabFocusReason);  // leaving the box re-samples too
  std::vector<std::string> whole;
  for (int r = 1; r <= 5; ++r) whole.push_back(Cell("grdTable", r, 1));
  EXPECT_EQ(whole, (std::vector<std::string>{"0", "10", "20", "0", ""}));
  EXPECT_EQ(project().dataChanged, -1);

  // Enter on the constant option goes to its increment.
  s->optConst->setFocus();
  QTest::keyClick(s->optConst, Qt::Key_Return);
  EXPECT_TRUE(s->txtConst->hasFocus());
  // The final increment's check.
  s->optVariable->click();
  QTRY_VERIFY(s->txtDesired->hasFocus());
  QTest::keyClicks(s->txtDesired, "0");
  messages.clear();
  QTest::keyClick(s->txtDesired, Qt::Key_Return);
  EXPECT_EQ(LastText(), "Time increment must be greater than 0.");
  EXPECT_EQ(Text("txtDesired"), "");
}

TEST_F(HydrographScreen, DrawdownAndToleranceRows) {
  inputs().SelectOption("frmProjectInformation.optOvertoppingBreachAnalysis");
  inputs().SetCheck("frmHydrographData.chk10daydrawdown", 1);
  HydrographDataScreen* s = Screen();
  EXPECT_FALSE(s->Frame3->isVisible());
  EXPECT_EQ(inputs().Check("frmHydrographData.chk10daydrawdown"), 0);
  s->HomeScreen();

  inputs().SelectOption("frmProjectInformation.optNoBreachAnalysis");
  s = Screen();
  EXPECT_TRUE(s->Frame3->isVisible());
  EXPECT_FALSE(Child<QLineEdit>(s, "txtDrawdownTime")->isEnabled());
  s->chk10daydrawdown->click();
  EXPECT_TRUE(Child<QLineEdit>(s, "txtDrawdownTime")->isEnabled());
  EXPECT_FALSE(s->adjustText[0]->isVisible());
  s->chkAdjustTimeIncrement->click();
  EXPECT_TRUE(s->adjustText[0]->isVisible());
  EXPECT_TRUE(s->adjustText[1]->isVisible());
  EXPECT_TRUE(s->adjustText[2]->isVisible());
  // An empty reference time hides the third tolerance on activation; typing
  // one shows it.
  SetText("txtDrawdownTime", "");
  EXPECT_FALSE(s->adjustText[2]->isVisible());
  s->HomeScreen();
  s = Screen();
  EXPECT_FALSE(s->adjustText[2]->isVisible());
  QTest::keyClicks(Child<QLineEdit>(s, "txtDrawdownTime"), "240");
  EXPECT_TRUE(s->adjustText[2]->isVisible());
  s->chkAdjustTimeIncrement->click();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->adjustText[static_cast<size_t>(i)]->isVisible()) << i;
}

TEST_F(HydrographScreen, EnterMovesDownBothGrids) {
  HydrographDataScreen* s = Screen();
  HydroGrid* g = s->grdTable;
  g->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(g->hasFocus());
  QApplication::processEvents();
  g->SetCurrentCell(1, 1);
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_TRUE(s->EnterPressed());
  QTRY_COMPARE(g->Row(), 2);
  // The last but one row sends "{DOWN}"; the last row stays.
  g->SetCurrentCell(4999, 1);
  QTest::keyClick(g, Qt::Key_Return);
  QTRY_COMPARE(g->Row(), 5000);
  QTest::keyClick(g, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g->Row(), 5000);
  QTest::keyClicks(g, "7");
  EXPECT_FALSE(s->EnterPressed());  // any key clears it
  QTest::keyClick(g, Qt::Key_Return);
  QTest::keyClicks(g, "8");  // Enter emptied the typing buffer
  EXPECT_EQ(Cell("grdTable", 5000, 1), "8");

  s->optVariable->click();
  HydroGrid* v = s->varTable;
  v->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(v->hasFocus());
  QApplication::processEvents();
  v->SetCurrentCell(3, 0);
  QTest::keyClick(v, Qt::Key_Return);
  EXPECT_EQ(v->Row(), 3);
  EXPECT_EQ(v->Col(), 1);
  QTest::keyClick(v, Qt::Key_Return);
  QTRY_COMPARE(v->Row(), 4);
  EXPECT_EQ(v->Col(), 0);
  v->SetCurrentCell(5000, 1);
  QTest::keyClick(v, Qt::Key_Return);
  EXPECT_EQ(v->Row(), 1);
  EXPECT_EQ(v->Col(), 0);
}

TEST_F(HydrographScreen, GridFocusBringsTheCurrentCellIntoTheData) {
  SetText("txtConst", "1");
  HydrographDataScreen* s = Screen();
  HydroGrid* g = s->grdTable;
  // The numbering left the time of the last row current; the focus moves it
  // to row 1, column 1, which is in view.
  EXPECT_EQ(g->Row(), 5000);
  EXPECT_EQ(g->Col(), 0);
  g->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(g->hasFocus());
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Col(), 1);
  QApplication::processEvents();
  EXPECT_EQ(g->Row(), 1);
  // A data row out of view is scrolled to by an arrow key string, which
  // moves it one row as the key does: down in the lower half.
  s->txtTitle->setFocus();
  QTRY_VERIFY(s->txtTitle->hasFocus());
  g->SetCurrentCell(4000, 1);
  g->scrollToTop();
  g->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(g->Row(), 4001);
  QTRY_VERIFY(g->IsRowVisible(4001));
}

TEST_F(HydrographScreen, EditCommandsFollowTheModeAndKeepTheLastRow) {
  HydrographDataScreen* s = Screen();
  s->optVariable->click();
  // Row 4999, the last one a shift moves, is free: an insert on a table
  // full to it is refused (the grid walk's case).
  std::vector<InputStore::CellValue> points;
  for (int r = 1; r <= 5000; ++r) {
    if (r == 4999) continue;
    points.push_back({r, 0, std::to_string(r)});
    points.push_back({r, 1, std::to_string(10 * r)});
  }
  inputs().SetCells("frmHydrographData.varTable", points);
  SetCell("grdTable", 2, 1, "2002");
  SetCell("grdTable", 3, 1, "3003");
  project().dataChanged = 0;
  int notes = 0;
  const int id = inputs().AddListener([&](const std::string& n) { notes += n == "frmHydrographData.varTable"; });
  s->varTable->SetCurrentCell(2, 1);
  Menu(s, "mnuInsertRow");
  inputs().RemoveListener(id);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(Cell("varTable", 2, 0), "");
  EXPECT_EQ(Cell("varTable", 2, 1), "");
  EXPECT_EQ(Cell("varTable", 3, 0), "2");
  EXPECT_EQ(Cell("varTable", 4999, 1), "49980");  // row 4998's point, moved down
  EXPECT_EQ(Cell("varTable", 5000, 1), "50000");  // row 5000 keeps its own
  EXPECT_EQ(s->varTable->Row(), 2);
  EXPECT_EQ(s->varTable->Col(), 1);
  EXPECT_EQ(project().dataChanged, -1);
  // Insert Cell shifts the current column only.
  s->varTable->SetCurrentCell(3, 0);
  Menu(s, "mnuDeleteCell");
  EXPECT_EQ(Cell("varTable", 3, 0), "3");
  EXPECT_EQ(Cell("varTable", 3, 1), "20");
  EXPECT_EQ(Cell("varTable", 4999, 0), "");
  // Nothing moves with the last row current.
  s->varTable->SetCurrentCell(5000, 1);
  Menu(s, "mnuDeleteRow");
  EXPECT_EQ(Cell("varTable", 5000, 1), "50000");
  EXPECT_EQ(Cell("grdTable", 2, 1), "2002");

  // The same command on the constant table: its discharges only.
  s->optConst->click();
  s->grdTable->SetCurrentCell(2, 1);
  Menu(s, "mnuDeleteRow");
  EXPECT_EQ(Cell("grdTable", 2, 1), "3003");
  EXPECT_EQ(Cell("varTable", 4, 0), "4");  // the hidden table stays
  // Copy and paste through the clipboard, on the constant table.
  s->grdTable->SetCurrentCell(2, 1);
  Menu(s, "mnuCopy");
  s->grdTable->SetCurrentCell(7, 1);
  Menu(s, "mnuPaste");
  EXPECT_EQ(Cell("grdTable", 7, 1), "3003");
  // File > Exit is Previous Screen.
  Menu(s, "mnuExit");
  EXPECT_TRUE(OnView(4));
  EXPECT_FALSE(OnView(5));
}

// Pasted lines go one to a row from the cell pasted at; an empty line
// empties its cell like any empty field.
TEST_F(HydrographScreen, PastedBlankLineEmptiesItsCell) {
  SetText("txtStartTime", "0");
  SetText("txtConst", "0.5");
  HydrographDataScreen* s = Screen();
  auto rowAt = [this](double hours) {
    for (int r = 1; r <= 5000; ++r)
      if (!Cell("grdTable", r, 0).empty() && std::stod(Cell("grdTable", r, 0)) == hours) return r;
    return 0;
  };
  const int r = rowAt(7.5);
  ASSERT_GT(r, 0);
  ASSERT_EQ(rowAt(8.0), r + 1);
  for (int k = r - 3; k <= r + 5; ++k) SetCell("grdTable", k, 1, std::to_string(300 + 20 * (k - r - 1)));
  ASSERT_EQ(Cell("grdTable", r + 1, 1), "300");
  QApplication::clipboard()->setText("777\r\n\r\n999\r\n");
  s->grdTable->SetCurrentCell(r, 1);
  Menu(s, "mnuPaste");
  EXPECT_EQ(Cell("grdTable", r - 1, 1), "260");
  EXPECT_EQ(Cell("grdTable", r, 1), "777");
  EXPECT_EQ(Cell("grdTable", r + 1, 1), "");
  EXPECT_EQ(Cell("grdTable", r + 2, 1), "999");
  EXPECT_EQ(Cell("grdTable", r + 3, 1), "340");
  EXPECT_EQ(s->grdTable->CellText(r + 1, 1).toStdString(), "");
  EXPECT_EQ(project().dataChanged, -1);
}

TEST_F(HydrographScreen, ConversionButtonAndPlot) {
  HydrographDataScreen* s = Screen();
  EXPECT_EQ(s->cmdConvert->text(), "Convert from Constant Time to Variable Time");
  SetText("txtConst", "1");
  const char* flows[] = {"0", "10", "20", "0"};
  for (int r = 0; r < 4; ++r) SetCell("grdTable", r + 1, 1, flows[r]);
  Clean();
  s->cmdConvert->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(s->optVariable->isChecked());
  EXPECT_TRUE(s->varTable->isVisible());
  EXPECT_EQ(s->cmdConvert->text(), "Convert from Variable Time to Constant Time");
  EXPECT_EQ(s->txtDesired->text(), "1");
  EXPECT_EQ(s->varTable->CellText(3, 0), "2");
  EXPECT_EQ(project().dataChanged, -1);
  // An empty final increment refuses.
  SetText("txtDesired", "");
  Clean();
  s->cmdConvert->click();
  EXPECT_EQ(LastText(), "Time increment must be greater than 0.");
  EXPECT_TRUE(s->optVariable->isChecked());
  EXPECT_EQ(project().dataChanged, 0);
  SetText("txtDesired", "0.5");
  Clean();
  s->cmdConvert->click();
  EXPECT_TRUE(s->optConst->isChecked());
  EXPECT_EQ(s->grdTable->CellText(4, 1), "15");
  EXPECT_EQ(s->grdTable->CellText(4, 0), "1.5");
  EXPECT_EQ(s->txtConst->text(), "0.5");
  EXPECT_EQ(project().dataChanged, -1);
  // Plot waits for the graph window.
  Clean();
  s->cmdPlot->click();
  EXPECT_EQ(LastText(), "The hydrograph graph is not available yet in this version of Quelda C.");
  EXPECT_TRUE(OnView(5));
}

// Values at the ends of the number range: Convert shows what cannot be
// written and leaves both tables and the mode as they were.
TEST_F(HydrographScreen, ConvertRefusesWhatItCannotWriteAndKeepsBothTables) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rows;  // variable table: time, discharge
    const char* desired;
    const char* message;
  } cases[] = {
      {"neighbouring discharges at the ends of the range", {{"0", "0"}, {"1", "-1.7e308"}, {"2", "1.7e308"}, {"3", "0"}},
       "0.5", "its discharge of row 4, Inf, does not fit a table cell"},
      {"a discharge wider than a cell", {{"0", "0"}, {"1", "1e308"}, {"2", "0"}}, "1",
       "its discharge of row 2, 1E+308, does not fit a table cell"},
      {"times at the ends of the range", {{"-1.7e308", "10"}, {"1.7e308", "20"}}, "1",
       "its time increment, Inf, does not fit a table cell"},
  };
  HydrographDataScreen* s = Screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetText("txtConst", "0.5");
    SetCell("grdTable", 1, 1, "kept");
    inputs().SelectOption("frmHydrographData.optVariable");
    ASSERT_TRUE(s->optVariable->isChecked());
    for (int r = 1; r <= 5; ++r) {
      const bool filled = r <= static_cast<int>(c.rows.size());
      SetCell("varTable", r, 0, filled ? c.rows[static_cast<size_t>(r - 1)].first : "");
      SetCell("varTable", r, 1, filled ? c.rows[static_cast<size_t>(r - 1)].second : "");
    }
    SetText("txtDesired", c.desired);
    const auto before = std::make_pair(GridTexts("grdTable"), GridTexts("varTable"));
    Clean();
    s->cmdConvert->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Hydrograph Error");
    EXPECT_EQ(LastText(), QString::fromStdString("The converted hydrograph cannot be written: ") + c.message +
                              ". The tables are left as they were.");
    EXPECT_EQ(GridTexts("grdTable"), before.first);
    EXPECT_EQ(GridTexts("varTable"), before.second);
    EXPECT_TRUE(s->optVariable->isChecked());
    EXPECT_EQ(Text("txtConst"), "0.5");
    EXPECT_EQ(project().dataChanged, 0);
  }
}

TEST_F(HydrographScreen, ImportsThroughTheFileMenu) {
  HydrographDataScreen* s = Screen();
  QMenu* file = s->Menus().value(0);
  ASSERT_NE(file, nullptr);
  QStringList items;
  for (QAction* a : file->actions()) items << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(items, (QStringList{"Import Zephyra", "Import Ulmoran", "Import Marlo", "Import HX-75",
                                "Import Tab-delimited Text", "-", "Export Marlo", "Export Tab-delimited Text",
                                "-", "Exit"}));
  SetCell("grdTable", 1, 1, "keep");

  // A cancel says so and changes nothing.
  Clean();
  Menu(s, "mnuImportZephyra");
  EXPECT_EQ(LastText(), "No filename provided.");
  EXPECT_EQ(messages.back().title, "Open File");
  EXPECT_EQ(requests.back().title, "Open File");
  EXPECT_EQ(project().dataChanged, 0);

  // Zephyra with LF line ends.
  std::string lf = testsupport::readFile(Fixture("zephyra_rollover.txt").toStdString());
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  nextPath = Write("flow.txt", lf);
  Clean();
  Menu(s, "mnuImportZephyra");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(s->optVariable->isChecked());
  EXPECT_EQ(s->varTable->CellText(2, 0), "1");
  EXPECT_EQ(s->varTable->CellText(3, 1), "160");
  EXPECT_EQ(s->txtTitle->text(), "Zephyra");
  EXPECT_EQ(s->txtStartTime->text(), "0.0");
  EXPECT_TRUE(s->txtDesired->hasFocus());
  EXPECT_EQ(Cell("grdTable", 1, 1), "keep");
  EXPECT_EQ(project().dataChanged, -1);

  // A file with one data line: its message, nothing changed.
  nextPath = Write("one.txt", "Date\tFlow\r\n01Jan2020, 23:00\t150\r\n");
  Clean();
  Menu(s, "mnuImportZephyra");
  EXPECT_EQ(LastText(), "Import Zephyra File Error");
  EXPECT_EQ(s->varTable->CellText(2, 0), "1");
  EXPECT_EQ(project().dataChanged, 0);

  // Ulmoran, CR line ends.
  std::string cr = testsupport::readFile(Fixture("ulmoran.txt").toStdString());
  cr.erase(std::remove(cr.begin(), cr.end(), '\n'), cr.end());
  nextPath = Write("u.txt", cr);
  Clean();
  Menu(s, "mnuImportUlmoran");
  EXPECT_EQ(s->varTable->CellText(2, 0), "0.25");
  EXPECT_EQ(s->txtTitle->text(), "Ulmoran");
  EXPECT_EQ(project().dataChanged, -1);

  // TAB text: the file names no title, the hydrograph keeps its own.
  nextPath = Fixture("flows.txt");
  Clean();
  Menu(s, "mnuImportTab");
  EXPECT_EQ(s->varTable->CellText(3, 1), "250.5");
  EXPECT_EQ(s->varTable->CellText(5, 0), "");
  EXPECT_EQ(s->varTable->Row(), 1);
  EXPECT_EQ(s->varTable->Col(), 0);
  EXPECT_EQ(s->txtTitle->text(), "Ulmoran");
  EXPECT_EQ(project().dataChanged, -1);

  // Marlo card file: the dialog's choice.
  nextPath = Fixture("marlo_cards.txt");
  chooserAnswer = 0;
  Clean();
  Menu(s, "mnuImportMarlo");
  EXPECT_EQ(chooserLines, (std::vector<std::string>{"PSH Inflow Hydrograph", "Single Event Hydrograph"}));
  EXPECT_TRUE(s->optConst->isChecked());
  EXPECT_TRUE(s->grdTable->isVisible());
  EXPECT_EQ(s->grdTable->CellText(2, 0), "0.5");
  EXPECT_EQ(s->grdTable->CellText(3, 1), "0");
  EXPECT_EQ(s->grdTable->CellText(4, 1), "");
  EXPECT_EQ(s->txtConst->text(), "0.5");
  EXPECT_EQ(s->txtStartTime->text(), "10.00");
  EXPECT_EQ(project().dataChanged, -1);

  // HX75: the second block.
  nextPath = Fixture("hx75.out");
  chooserAnswer = 1;
  Clean();
  Menu(s, "mnuImportHX75");
  EXPECT_EQ(s->grdTable->CellText(6, 1), "6");
  EXPECT_EQ(s->grdTable->CellText(2, 0), "0.25");
  EXPECT_EQ(s->txtTitle->text(), "SECOND");
  EXPECT_EQ(project().dataChanged, -1);

  // A failing Marlo file changes nothing.
  nextPath = Write("bad.XHY", "HYD       x\r\n                    1\r\n                    5\r\n");
  Clean();
  Menu(s, "mnuImportMarlo");
  EXPECT_EQ(LastText(), "Open Marlo Hydrograph File Error");
  EXPECT_EQ(messages.back().title, "Error Message");
  EXPECT_EQ(s->grdTable->CellText(6, 1), "6");
  EXPECT_EQ(project().dataChanged, 0);
}

// Zephyra and Ulmoran files are read whole or not at all: blank lines may
// end a file, but a blank line with data after it fails the import, as do a
// single data line and none; every line end gives the same result, and a
// failure leaves the screen as it was.
TEST_F(HydrographScreen, TimeSeriesImportsReadTheWholeFileOrChangeNothing) {
  using Rows = std::vector<std::pair<std::string, std::string>>;
  const Rows imported = {{"0", "5"}, {"0.5", "6"}, {"1", "7"}};
  const std::vector<std::string> zephyra = {"01Jan2020, 12:00\t5", "01Jan2020, 12:30\t6", "01Jan2020, 13:00\t7"};
  const std::vector<std::string> ulmoran = {"1\t01JAN2020 1200\t\t5", "2\t01JAN2020 1230\t\t6",
                                            "3\t01JAN2020 1300\t\t7"};
  struct Format {
    const char* menu;
    std::vector<std::string> head;
    const std::vector<std::string>& data;
    const char* failure;
    const char* noData;
  };
  const Format formats[] = {
      {"mnuImportZephyra", {"Date/Time\tFLOW", "Units\tCFS"}, zephyra, "Import Zephyra File Error",
       "Invalid tab-delimited Zephyra File"},
      {"mnuImportUlmoran", {"River\tReach", "Ordinal\tDate\tStage\tFlow"}, ulmoran, "Import Ulmoran File Error",
       "Invalid tab-delimited Ulmoran File"},
  };
  enum class Expect { Rows, Failure, NoData };
  struct Case {
    const char* what;
    std::vector<int> lines;  // data line k, or -1 for an empty line, -2 for one of blanks and TABs
    Expect expect;
  };
  const Case cases[] = {
      {"three data lines", {0, 1, 2}, Expect::Rows},
      {"a blank line mid-data", {0, 1, -1, 2}, Expect::Failure},
      {"a line of blanks and TABs mid-data", {0, 1, -2, 2}, Expect::Failure},
      {"trailing blank lines", {0, 1, 2, -1, -2, -1}, Expect::Rows},
      {"one data line", {0}, Expect::Failure},
      {"one data line and a trailing blank line", {0, -1}, Expect::Failure},
      {"no data line", {}, Expect::NoData},
      {"blank lines only", {-1, -1}, Expect::NoData},
  };
  HydrographDataScreen* s = Screen();
  for (const Format& f : formats)
    for (const Case& c : cases)
      for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(std::string(f.menu) + ", " + c.what + ", " + (end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR"));
        // A screen that an import would change everywhere.
        inputs().SelectOption("frmHydrographData.optConst");
        SetCell("grdTable", 1, 1, "kept");
        SetCell("varTable", 1, 0, "0");
        SetCell("varTable", 1, 1, "old");
        for (int r = 2; r <= 4; ++r) {
          SetCell("varTable", r, 0, std::to_string(r));
          SetCell("varTable", r, 1, "old");
        }
        SetText("txtTitle", "Before");
        SetText("txtStartTime", "5");
        SetText("txtDesired", "2");
        const auto before = std::make_pair(GridTexts("grdTable"), GridTexts("varTable"));

        std::string text;
        for (const auto& l : f.head) text += l + end;
        for (int k : c.lines)
          text += (k == -1 ? std::string() : k == -2 ? std::string(" \t ") : f.data[static_cast<size_t>(k)]) + end;
        nextPath = Write("series.txt", text);
        Clean();
        Menu(s, f.menu);
        if (c.expect == Expect::Rows) {
          EXPECT_TRUE(messages.empty()) << LastText().toStdString();
          EXPECT_TRUE(s->optVariable->isChecked());
          Rows rows;
          for (int r = 1; r <= 4; ++r) rows.push_back({Cell("varTable", r, 0), Cell("varTable", r, 1)});
          EXPECT_EQ(rows, (Rows{imported[0], imported[1], imported[2], {"", ""}}));
          EXPECT_EQ(Text("txtStartTime"), "0.0");
          EXPECT_EQ(project().dataChanged, -1);
          continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, c.expect == Expect::NoData ? "File Import Error" : "Open File");
        // A blank line with data after it is named by its number.
        const bool midData = std::string(c.what).find("mid-data") != std::string::npos;
        const std::string line = std::to_string(f.head.size() + 3);
        EXPECT_EQ(LastText().toStdString(),
                  c.expect == Expect::NoData ? f.noData
                  : midData ? std::string(f.failure) + "\n\nLine " + line +
                                  " is empty and lines after it hold data: the hydrograph would end there. Nothing "
                                  "was imported."
                            : f.failure);
        EXPECT_EQ(GridTexts("grdTable"), before.first);
        EXPECT_EQ(GridTexts("varTable"), before.second);
        EXPECT_TRUE(s->optConst->isChecked());
        EXPECT_EQ(Text("txtTitle"), "Before");
        EXPECT_EQ(Text("txtStartTime"), "5");
        EXPECT_EQ(Text("txtDesired"), "2");
        EXPECT_EQ(project().dataChanged, 0);
      }
}

// Import Tab-delimited Text of a file with an empty line inside: refused
// with the line named, the hydrograph as it was (title, both tables, the
// mode).
TEST_F(HydrographScreen, ATabFileWithAnEmptyLineInsideChangesNothing) {
  HydrographDataScreen* s = Screen();
  inputs().SelectOption("frmHydrographData.optConst");
  SetCell("grdTable", 1, 1, "kept");
  SetText("txtTitle", "Mill Creek");
  const auto before = std::make_pair(GridTexts("grdTable"), GridTexts("varTable"));
  nextPath = Write("gap.txt", "0\t1\r\n1\t2\r\n2\t2.5\r\n\r\n3\t2\r\n4\t1\r\n");
  Clean();
  Menu(s, "mnuImportTab");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Open File");
  EXPECT_EQ(LastText(), "Import Tab-delimited Text File Error\n\nLine 4 is empty and lines after it hold data: the "
                        "hydrograph would end there. Nothing was imported.");
  EXPECT_EQ(GridTexts("grdTable"), before.first);
  EXPECT_EQ(GridTexts("varTable"), before.second);
  EXPECT_TRUE(s->optConst->isChecked());
  EXPECT_EQ(Text("txtTitle"), "Mill Creek");
  EXPECT_EQ(project().dataChanged, 0);

  // The file without the empty line: every row, the title kept.
  nextPath = Write("whole.txt", "0\t1\r\n1\t2\r\n2\t2.5\r\n3\t2\r\n4\t1\r\n\r\n");
  Clean();
  Menu(s, "mnuImportTab");
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_TRUE(s->optVariable->isChecked());
  EXPECT_EQ(Cell("varTable", 5, 0), "4");
  EXPECT_EQ(Cell("varTable", 6, 0), "");
  EXPECT_EQ(Text("txtTitle"), "Mill Creek");
}

// A card file over a table numbered at another increment: the imported
// rows carry the card times, and every row past them is blank in both
// tables at once, not only after the screen is activated again.
TEST_F(HydrographScreen, CardImportBlanksTheRowsPastItInBothTables) {
  SetText("txtConst", "1");
  HydrographDataScreen* s = Screen();
  ASSERT_EQ(Cell("grdTable", 6, 0), "5");
  for (int r = 1; r <= 8; ++r) {
    SetCell("grdTable", r, 1, "7");
    SetCell("varTable", r, 0, std::to_string(r - 1));
    SetCell("varTable", r, 1, "7");
  }
  nextPath = Fixture("marlo_cards.txt");
  chooserAnswer = 0;  // PSH
  Clean();
  Menu(s, "mnuImportMarlo");
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  for (const char* grid : {"grdTable", "varTable"}) {
    SCOPED_TRACE(grid);
    std::vector<std::string> times, flows;
    for (int r = 1; r <= 6; ++r) {
      times.push_back(Cell(grid, r, 0));
      flows.push_back(Cell(grid, r, 1));
    }
    EXPECT_EQ(times, (std::vector<std::string>{"0", "0.5", "1", "", "", ""}));
    EXPECT_EQ(flows, (std::vector<std::string>{"5", "10", "0", "", "", ""}));
    EXPECT_EQ(Cell(grid, 5000, 0), "");
    // The widget shows it too.
    EXPECT_EQ((std::string(grid) == "grdTable" ? s->grdTable : s->varTable)->CellText(4, 0), "");
  }
  EXPECT_EQ(s->txtConst->text(), "0.5");
}

TEST_F(HydrographScreen, ExportsWriteCrLfFiles) {
  HydrographDataScreen* s = Screen();
  SetText("txtTitle", "Spring");
  SetText("txtConst", "0.5");
  SetText("txtStartTime", "2");
  const char* flows[] = {"10", "20", "30", "40"};
  for (int r = 0; r < 4; ++r) SetCell("grdTable", r + 1, 1, flows[r]);
  s->HomeScreen();
  s = Screen();  // activation numbers the times
  Clean();
  Menu(s, "mnuExport");  // cancelled: silent
  EXPECT_TRUE(messages.empty());
  Menu(s, "mnuExportTab");
  EXPECT_EQ(LastText(), "No filename is provided");
  EXPECT_EQ(messages.back().title, "Select a File");

  nextPath = dir.filePath("out.txt");
  Menu(s, "mnuExportTab");
  EXPECT_EQ(requests.back().title, "Select a file");
  EXPECT_TRUE(requests.back().confirmOverwrite);
  EXPECT_EQ(testsupport::readFile(nextPath.toStdString()), "0\t10\r\n0.5\t20\r\n1\t30\r\n1.5\t40\r\n");
  nextPath = dir.filePath("out.XHY");
  Menu(s, "mnuExport");
  EXPECT_EQ(testsupport::readFile(nextPath.toStdString()),
            "HYD" + std::string(27, ' ') + "Spring\r\n" + std::string(20, ' ') + "0.5\r\n" + std::string(20, ' ') +
                "10        20        30        40        \r\nENDTABLE\r\n");
  // A value too long for its field: nothing written.
  SetCell("grdTable", 2, 1, "20.000000001");
  nextPath = dir.filePath("long.XHY");
  Clean();
  Menu(s, "mnuExport");
  EXPECT_EQ(LastText(), "20.000000001 in row 2 does not fit the 10-column field.");
  EXPECT_EQ(messages.back().title, "Save File");
  EXPECT_FALSE(QFile::exists(nextPath));
  EXPECT_EQ(project().dataChanged, 0);
  // Written back through the import: title, increment and flows.
  SetCell("grdTable", 2, 1, "20");
  nextPath = dir.filePath("out.XHY");
  SetText("txtTitle", "");
  SetText("txtConst", "");
  for (int r = 1; r <= 4; ++r) SetCell("grdTable", r, 1, "");
  Menu(s, "mnuImportMarlo");
  EXPECT_EQ(Text("txtTitle"), "Spring");
  EXPECT_EQ(Text("txtConst"), "0.5");
  EXPECT_EQ(Cell("grdTable", 4, 1), "40");
  EXPECT_EQ(Cell("grdTable", 4, 0), "1.5");
}

// Export Tab-delimited Text asks before replacing a file (its dialog does,
// as Export Marlo's), and writes whole or not at all: on a full disk the
// file it was to replace is kept byte for byte, and the failure names it.
TEST_F(HydrographScreen, ExportTabAsksBeforeReplacingAndKeepsTheOldFileOnAFailedWrite) {
  HydrographDataScreen* s = Screen();
  SetText("txtConst", "0.5");
  // A table larger than the small disk's room.
  std::vector<InputStore::CellValue> rows;
  for (int r = 1; r <= 5000; ++r) {
    rows.push_back({r, 0, std::to_string(r)});
    rows.push_back({r, 1, "1234567.89"});
  }
  inputs().SetCells("frmHydrographData.grdTable", rows);
  const QString disk = dir.filePath("small");
  ASSERT_TRUE(QDir().mkpath(disk));
  if (mount("tmpfs", disk.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  struct Unmount {
    QString at;
    ~Unmount() { umount(at.toLocal8Bit().constData()); }
  } unmount{disk};
  nextPath = disk + "/EXAMPLE.QLC";
  const std::string deck = "STRUCTURE SITE1\r\nENDRUN\r\n";
  testsupport::writeFile(nextPath.toStdString(), deck);
  Clean();
  requests.clear();
  Menu(s, "mnuExportTab");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].confirmOverwrite);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Export File Error");
  EXPECT_TRUE(messages[1].text.startsWith(nextPath + ": ")) << messages[1].text.toStdString();
  EXPECT_EQ(testsupport::readFile(nextPath.toStdString()), deck);
  EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList{"EXAMPLE.QLC"});
}

TEST_F(HydrographScreen, ZephyraImportSavedAsAHydBlock) {
  HydrographDataScreen* s = Screen();
  nextPath = Fixture("zephyra_rollover.txt");
  Menu(s, "mnuImportZephyra");
  QTest::keyClicks(s->txtDesired, "0.5");
  const std::string path = dir.filePath("ZEPHYRA.QLC").toStdString();
  std::string message;
  ASSERT_TRUE(SaveDeck(project(), path, &message)) << message;
  auto block = [](const std::vector<std::string>& lines) {
    std::vector<std::string> b;
    bool in = false;
    for (const auto& l : lines) {
      if (l.rfind("HYD ", 0) == 0) in = true;
      if (in) b.push_back(l);
      if (in && l == "ENDTABLE") break;
    }
    return b;
  };
  const auto written = testsupport::readLines(path);
  EXPECT_EQ(block(written), (std::vector<std::string>{
                                "HYD       Zephyra   0.5                 0V        ",
                                "          0         150       ",
                                "          1         175.5     ",
                                "          2         160       ",
                                "ENDTABLE"}));
  // Read back into unloaded screens and saved again: the same block.
  UnloadInputScreens(project());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  {
    ChangeTracker::Suspend quiet(shell->changes());
    ReadInputFile(project(), path);
  }
  s = Screen();
  EXPECT_TRUE(s->optVariable->isChecked());
  EXPECT_EQ(s->varTable->CellText(2, 1), "175.5");
  EXPECT_EQ(s->txtDesired->text(), "0.5");
  const std::string again = dir.filePath("AGAIN.QLC").toStdString();
  ASSERT_TRUE(SaveDeck(project(), again, &message)) << message;
  EXPECT_EQ(block(testsupport::readLines(again)), block(written));
}

}  // namespace
}  // namespace quelda::test
