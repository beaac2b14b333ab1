// Every grid of every input screen, found on the screens themselves: a
// click into the grid scrolled to its far end edits the cell clicked; a
// paste of a value typing could not give is refused whole, naming the cell
// and the value; a paste larger than the grid is refused whole; a paste
// that would leave a record the save cannot write is refused as Enter
// refuses it. A refused paste changes nothing and does not mark the
// project changed.
//
// Each Edit menu's Paste (the screens' own and the auxiliary properties
// screen's) runs the grid's Paste, which the walk calls directly.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <map>

#include <limits>
#include <set>
#include <sstream>

#include "project/deck.h"
#include "project/dropped_records.h"

#include "screens/aux_screens.h"
#include "screens/hydrograph_screen.h"
#include "screens/tests/screen_fixture.h"

namespace quelda::test {
namespace {

struct FoundGrid {
  int screen;
  ScreenGrid* grid;
};

class GridWalk : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    InitializeDataModel(project(), {});
    RegisterAuxScreenCommands();
    // Spillway A given by its rating table, B by its surface profile and
    // analysed for integrity: the properties screen has all three grids.
    auto* s = Show<AuxSpillwaysScreen>(9);
    s->cmbAuxSpillways->setCurrentIndex(2);
    emit s->cmbAuxSpillways->activated(2);
    for (int i = 0; i < 2; ++i) {
      const QString label = i == 0 ? "A" : "B";
      s->txtsway[static_cast<size_t>(i)]->setText(label);
      inputs().SetText("frmAuxSpillways.txtsway(" + std::to_string(i) + ")", label.toStdString());
    }
    for (const char* option : {"optRating(0)", "optNone(0)", "optProfile(1)", "optVosk(1)"})
      Child<QRadioButton>(s, option)->click();
    GiveProfile();
  }
  // Spillway B's profile, 21 points: every reach of the conditions grid
  // exists, and the save keeps its conditions.
  void GiveProfile() {
    Open(kAuxPropertiesScreen);
    for (int k = 1; k <= 21; ++k) {
      inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 1, k, std::to_string(k * 100));
      inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 2, k, "1000");
    }
  }
  void TearDown() override {
    RegisterCommand("screens.auxSpillways", {});
    for (int n : {9, kAuxPropertiesScreen, kAuxRatingScreen, kHeadcutScreen}) RegisterInputScreen(n, nullptr);
    ScreenFixture::TearDown();
  }

  // Shows screen n (the properties screen for spillway B, the rating
  // screen for A).
  InputScreen* Open(int n) {
    project().activeSpillwayIndex = n == kAuxPropertiesScreen ? 1 : 0;
    return Show(n);
  }

  // The grids of every screen there is, each screen created.
  std::vector<FoundGrid> AllGrids() {
    std::vector<FoundGrid> found;
    for (int n = 1; n <= kHeadcutScreen; ++n) {
      if (!HasInputScreen(n)) continue;
      InputScreen* s = Open(n);
      if (!s) continue;
      for (ScreenGrid* g : s->findChildren<ScreenGrid*>()) found.push_back({n, g});
    }
    return found;
  }

  // Screen n on view with grid g shown: its tab current, and a grid the
  // screen keeps hidden for now (the other hydrograph table, another
  // spillway's rating) shown over its place.
  void Reveal(int n, ScreenGrid* g) {
    InputScreen* s = Open(n);
    for (QWidget* w = g; w && w != s; w = w->parentWidget())
      if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
          const int tab = tabs->indexOf(w);
          tabs->setTabVisible(tab, true);
          tabs->setTabEnabled(tab, true);
          tabs->setCurrentIndex(tab);
        }
    for (QWidget* w = g; w && w != s; w = w->parentWidget())
      if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget())) {
        w->show();
        w->raise();
      }
  }

  // The grid of that object name on screen n, revealed.
  ScreenGrid* Revealed(int n, const char* name) {
    auto* g = Open(n)->findChild<ScreenGrid*>(name);
    if (g) Reveal(n, g);
    return g;
  }

  // Every data cell of the grid in the store.
  std::vector<std::string> Cells(const ScreenGrid* g) {
    std::vector<std::string> cells;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      for (int c = g->FixedCols(); c < g->Cols(); ++c) cells.push_back(inputs().Cell(g->Name(), r, c));
    return cells;
  }

  // Paste `text` at (row, col), as Edit > Paste does.
  void Paste(ScreenGrid* g, int row, int col, const QString& text) {
    g->SetCurrentCell(row, col);
    QApplication::clipboard()->setText(text);
    g->Paste();
  }

  // A paste of `text` at (row, col) is refused with one "Data Check"
  // message and changes nothing.
  void ExpectRefused(ScreenGrid* g, int row, int col, const QString& text) {
    const std::vector<std::string> before = Cells(g);
    project().dataChanged = 0;
    messages.clear();
    Paste(g, row, col, text);
    ASSERT_EQ(messages.size(), 1u) << text.toStdString();
    EXPECT_EQ(messages[0].title, "Data Check");
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(Cells(g) == before) << text.toStdString();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      for (int c = g->FixedCols(); c < g->Cols(); ++c)
        if (g->CellText(r, c).toStdString() != inputs().Cell(g->Name(), r, c)) {
          ADD_FAILURE() << "the grid shows another text than the store at " << r << ", " << c;
          return;
        }
    EXPECT_EQ(project().dataChanged, 0);
  }

  // The store's name of a grid less a spillway's index: one name for the
  // three rating grids.
  static std::string Table(const ScreenGrid* g) {
    std::string name = g->Name();
    if (const auto open = name.find('('); open != std::string::npos) name.erase(open);
    return name;
  }
};

TEST_F(GridWalk, AClickIntoAGridScrolledToItsEndEditsTheCellClicked) {
  const std::vector<FoundGrid> grids = AllGrids();
  EXPECT_EQ(grids.size(), 11u);  // crest, structure, 2 hydrograph, tailwater, 3 properties, 3 ratings
  for (const FoundGrid& f : grids) {
    ScreenGrid* g = f.grid;
    SCOPED_TRACE(g->Name());
    Reveal(f.screen, g);
    QTRY_VERIFY(g->isVisible());
    // The cell current before the click: the one clicked (edited before,
    // the focus gone elsewhere since), or the first of its row (a header
    // cell where the grid has row headers, as the hydrograph's numbering
    // leaves it).
    const int row = g->Rows() - 1, col = g->Cols() - 1;
    // Every other cell holds a value: the last cell completes the table.
    std::vector<InputStore::CellValue> full;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      for (int c = g->FixedCols(); c < g->Cols(); ++c)
        if (r != row || c != col) full.push_back({r, c, std::to_string(r * 100 + c)});
    inputs().SetCells(g->Name(), full);
    for (const int before : {col, 0}) {
      SCOPED_TRACE("current before: column " + std::to_string(before));
      g->SetCurrentCell(row, before);
      InputScreen* s = screens().Screen(f.screen);
      s->cmdHelp->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(s->cmdHelp->hasFocus());
      g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
      g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
      const QModelIndex cell = g->model()->index(row, col);
      const QPoint at = g->visualRect(cell).center();
      ASSERT_TRUE(g->viewport()->rect().contains(at));
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
      QTRY_VERIFY(g->hasFocus());
      EXPECT_EQ(g->indexAt(at), cell) << "the grid scrolled under the mouse";
      EXPECT_EQ(std::make_pair(g->Row(), g->Col()), std::make_pair(row, col));
      const std::string typed = before == col ? "7" : "8";
      QTest::keyClick(g, typed[0]);
      EXPECT_EQ(inputs().Cell(g->Name(), row, col), typed);
      EXPECT_EQ(g->CellText(row, col).toStdString(), typed);
    }
  }
}

// A click into a window that is not active: the press makes the cell clicked
// current, and the window's activation gives the grid the focus only after
// it. The cell clicked stays current, in every grid, the time column of the
// variable hydrograph among them, and takes what is typed next.
TEST_F(GridWalk, AClickIntoAnInactiveWindowEditsTheCellClicked) {
  for (const FoundGrid& f : AllGrids()) {
    ScreenGrid* g = f.grid;
    SCOPED_TRACE(g->Name());
    Reveal(f.screen, g);
    QTRY_VERIFY(g->isVisible());
    InputScreen* s = screens().Screen(f.screen);
    s->cmdHelp->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(s->cmdHelp->hasFocus());
    const int row = g->FixedRows(), col = g->FixedCols();
    g->SetCurrentCell(row, col);   // the press
    g->setFocus(Qt::ActiveWindowFocusReason);
    QTRY_VERIFY(g->hasFocus());
    EXPECT_EQ(std::make_pair(g->Row(), g->Col()), std::make_pair(row, col));
    QTest::keyClick(g, '4');
    EXPECT_EQ(inputs().Cell(g->Name(), row, col), "4");
  }
}

// Values typing could not put into a cell: letters, two points, a lone
// minus sign or point, more characters than the deck field, and a negative
// number where the grid takes no minus sign. Each goes second into a paste
// of two values, the first a good one: nothing is pasted.
TEST_F(GridWalk, APastedValueTypingWouldRefuseIsRefusedWhole) {
  const char* bad[] = {"abc", "12x", "x1", "1..2", "-5.5.5", "-", ".", "..", "-.", "1-2", "1,000", "1e3",
                       "12345678901", "F"};
  for (const FoundGrid& f : AllGrids()) {
    ScreenGrid* g = f.grid;
    SCOPED_TRACE(g->Name());
    Reveal(f.screen, g);
    // A record per column where the points run along the columns, else a
    // record per row; the fields are the other way.
    const bool points = g->Cols() > g->Rows();
    const int firstField = points ? g->FixedRows() : g->FixedCols();
    const int lastField = points ? g->Rows() - 1 : g->Cols() - 1;
    for (int field = firstField; field <= lastField; ++field) {
      SCOPED_TRACE("field " + std::to_string(field));
      const int r1 = points ? field : g->FixedRows(), c1 = points ? g->FixedCols() : field;
      const int r2 = points ? r1 : r1 + 1, c2 = points ? c1 + 1 : c1;
      const QString next = points ? "\t" : "\r\n";
      // Whether typing takes a minus sign in the grid (into its first
      // cell, which no other cell of a record comes before).
      const int r0 = g->FixedRows(), c0 = g->FixedCols();
      const std::string first = inputs().Cell(g->Name(), r0, c0);
      g->SetCurrentCell(r0, c0);
      g->ClearTyping();
      QTest::keyClick(g, '-');
      const bool minus = inputs().Cell(g->Name(), r0, c0) == "-";
      inputs().SetCell(g->Name(), r0, c0, first);
      std::vector<QString> values(std::begin(bad), std::end(bad));
      if (!minus) values.push_back("-5");
      for (const QString& value : values) {
        ExpectRefused(g, r1, c1, "5" + next + value + "\r\n");
        const QString named = g->CellName(r2, c2) + ": \"" + value + "\" ";
        EXPECT_TRUE(LastText().startsWith(named) && LastText().endsWith(". Nothing was pasted."))
            << LastText().toStdString();
      }
    }
  }
}

TEST_F(GridWalk, TheMessageNamesTheCellTheValueAndTheFault) {
  struct Case {
    int screen;
    const char* grid;
    int row, col;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {4, "grdTable", 3, 1, "1..2\r\n", "Row 3, Elevation, ft: \"1..2\" is not a number. Nothing was pasted."},
      {3, "grdTable", 2, 20, "abc\r\n", "Point 20, Elev (ft): \"abc\" is not a number. Nothing was pasted."},
      {5, "grdTable", 7, 1, "-5\r\n",
       "Row 7, Discharge, cfs: \"-5\" is negative, and the cell takes no minus sign. Nothing was pasted."},
      {8, "grdTable", 2, 2, "12345678901\r\n",
       "Row 2, Reservoir Outflow, cfs: \"12345678901\" has more than the 10 characters a cell holds. Nothing "
       "was pasted."},
      {kAuxPropertiesScreen, "grdCond", 3, 4, "x1\r\n",
       "Reach 4, Veg Cov Factor: \"x1\" is not a number. Nothing was pasted."},
      // A paste too large names the cell pasted at the same way, by its row
      // or point and its column's heading.
      {5, "grdTable", 5000, 1, "5\r\n6\r\n",
       "The pasted table has 2 rows and 1 column; from Row 5000, Discharge, cfs on, the grid holds 1 row and 1 "
       "column. Nothing was pasted."},
      {5, "varTable", 1, 1, "5\t6\r\n",
       "The pasted table has 1 row and 2 columns; from Row 1, Discharge, cfs on, the grid holds 5000 rows and 1 "
       "column. Nothing was pasted."},
      {3, "grdTable", 1, 101, "5\t6\r\n",
       "The pasted table has 1 row and 2 columns; from Point 101, Station (ft) on, the grid holds 2 rows and 1 "
       "column. Nothing was pasted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScreenGrid* g = Revealed(c.screen, c.grid);
    ASSERT_NE(g, nullptr);
    ExpectRefused(g, c.row, c.col, c.text);
    EXPECT_EQ(LastText().toStdString(), c.message);
  }
  // A class letter pasted into the retardance row goes in as its curve
  // index; in another row a letter is refused.
  auto* cond = Open(kAuxPropertiesScreen)->findChild<ScreenGrid*>("grdCond");
  ASSERT_NE(cond, nullptr);
  messages.clear();
  Paste(cond, 2, 1, "d\tB\r\n");
  EXPECT_TRUE(messages.empty()) << LastText().toStdString();
  EXPECT_EQ(inputs().Cell(cond->Name(), 2, 1), "4.4");
  EXPECT_EQ(inputs().Cell(cond->Name(), 2, 2), "7.6");
  ExpectRefused(cond, 3, 1, "d\r\n");
}

// A typed key leaving a record incomplete is taken, without a word: a
// record after an empty one, a value before the cell its record needs
// first, a Backspace taking the last character of a cell its record needs.
// The save's question names such a record.
TEST_F(GridWalk, ATypedKeyLeavingARecordIncompleteIsTaken) {
  struct Case {
    int screen;
    const char* grid;
    std::vector<InputStore::CellValue> cells;  // before the key
    int row, col;
    Qt::Key key;
    const char* message;  // what the question was before
    int toRow, toCol;
  };
  std::vector<InputStore::CellValue> nineRows, sixPoints;
  for (int r = 1; r <= 9; ++r) nineRows.push_back({r, 1, std::to_string(1040 + r)});
  for (int c = 1; c <= 6; ++c) {
    sixPoints.push_back({1, c, std::to_string(c * 50)});
    sixPoints.push_back({2, c, "1060"});
  }
  const Case cases[] = {
      {4, "grdTable", nineRows, 12, 1, Qt::Key_1,
       "Row 12, Elevation, ft: row 10 before it holds no data, and the save keeps no empty row before a filled "
       "one. Fill row 10 first.",
       10, 1},
      {3, "grdTable", sixPoints, 1, 9, Qt::Key_1,
       "Point 9, Station (ft): point 7 before it holds no data, and the save keeps no empty point before a filled "
       "one. Fill point 7 first.",
       1, 7},
      {8, "grdTable", {{1, 1, "1020"}, {1, 2, "0"}}, 2, 2, Qt::Key_5,
       "Row 2, Tailwater Elevation, ft must contain data before Row 2, Reservoir Outflow, cfs.", 2, 1},
      {3, "grdTable", {{1, 1, "0"}, {2, 1, "5"}}, 2, 1, Qt::Key_Backspace, "Point 1, Elev (ft) must contain data.",
       2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScreenGrid* g = Revealed(c.screen, c.grid);
    ASSERT_NE(g, nullptr);
    inputs().ClearGridData(g->Name(), g->FixedRows(), g->FixedCols());
    inputs().SetCells(g->Name(), c.cells);
    const std::vector<std::string> before = Cells(g);
    g->SetCurrentCell(c.row, c.col);
    g->ClearTyping();
    messages.clear();
    QTest::keyClick(g, c.key);
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
    const std::string typed = c.key == Qt::Key_Backspace ? "" : std::string(1, static_cast<char>(c.key));
    EXPECT_EQ(inputs().Cell(g->Name(), c.row, c.col), typed);
    EXPECT_EQ(g->CellText(c.row, c.col).toStdString(), typed);
    EXPECT_FALSE(Cells(g) == before);
    EXPECT_EQ(std::make_pair(g->Row(), g->Col()), std::make_pair(c.row, c.col));
    EXPECT_FALSE(RecordsTheSaveDrops(project()).empty()) << "the save's question names the record";
  }
}

// A paste larger than the room from the cell pasted at to the grid's end
// is refused whole; one that just fits goes in.
TEST_F(GridWalk, APasteLargerThanTheGridIsRefusedWhole) {
  for (const FoundGrid& f : AllGrids()) {
    ScreenGrid* g = f.grid;
    SCOPED_TRACE(g->Name());
    Reveal(f.screen, g);
    const int r = g->FixedRows(), c = g->FixedCols();
    const int rows = g->Rows() - r, cols = g->Cols() - c;
    const int width = std::min(2, cols);
    QString line = "5";
    for (int k = 1; k < width; ++k) line += "\t5";
    const QString fits = (line + "\r\n").repeated(rows);
    ExpectRefused(g, r, c, fits + "5\r\n");
    EXPECT_TRUE(LastText().endsWith("Nothing was pasted.")) << LastText().toStdString();
    QString wide = "5";
    for (int k = 1; k <= cols; ++k) wide += "\t5";
    ExpectRefused(g, r, c, wide + "\r\n" + (g->Cols() > g->Rows() ? wide + "\r\n" : QString()));
    // Blank lines and fields past the end write nothing and are no reason
    // to refuse.
    messages.clear();
    Paste(g, r, c, fits + "\t \r\n");
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
    EXPECT_EQ(inputs().Cell(g->Name(), g->Rows() - 1, c + width - 1), "5");
  }
}

// The records the save leaves out of its table: a crest point or an
// auxiliary profile point without its station or elevation, a structure
// row without its elevation or after a row without one, a rating pair
// without one of its values, a material layer point without its elevation.
// A paste that leaves one goes in as typing would (the save's question
// names the record); completed, the same paste goes in too.
TEST_F(GridWalk, APasteLeavingARecordIncompleteGoesIn) {
  struct Case {
    int row, col;
    std::string text;
    int keyRow, keyCol;   // 0: the paste goes in
    std::string complete;  // the paste with its record whole ("": none)
  };
  std::string forty;
  for (int k = 0; k < 40; ++k) forty += "\t5\t6\r\n";
  const std::map<std::string, std::vector<Case>> cases = {
      {"frmDamSurface.grdTable",
       {{1, 1, "1000\r\n", 2, 1, "1000\r\n1050\r\n"}, {1, 3, "1000\r\n1050\r\n", 1, 1, ""}}},
      {"frmStructureTable.grdTable",
       {{1, 3, "5\t6\r\n", 1, 1, ""},
        {3, 1, "100\t1\t2\t3\r\n", 1, 1, ""},
        {1, 2, forty, 1, 1, ""},
        {1, 1, "100\t1\t2\t3\r\n", 0, 0, "100\t1\t2\t3\r\n"}}},
      {"frmPSRatingTable.grdTable", {{1, 1, "100\r\n", 1, 2, "100\t20\r\n"}}},
      {"frmAuxRatingTable.grdTable", {{1, 1, "1054\t", 1, 2, "1054\t300\r\n"}, {1, 1, "1054\t\r\n", 1, 2, ""}}},
      {"frmAuxSpillwayProfile.grdProfile", {{2, 1, "1000\r\n", 1, 1, ""}, {1, 1, "0\r\n", 2, 1, "0\r\n1000\r\n"}}},
      {"frmAuxSpillwayProfile.grdTable", {{1, 1, "10\r\n", 2, 1, "10\r\n990\r\n"}}},
      // Every row they show is written.
      {"frmHydrographData.grdTable", {{3, 1, "5\r\n", 0, 0, "5\r\n"}}},
      // A row of the variable table is a point by its time, written as 0
      // without one, and a blank row would be one such point.
      {"frmHydrographData.varTable",
       {{3, 1, "5\r\n", 3, 0, ""}, {3, 0, "2\t5\r\n", 1, 0, ""}, {1, 0, "0\t5\r\n", 0, 0, "0\t5\r\n"}}},
      {"frmAuxSpillwayProfile.grdCond", {{3, 2, "5\r\n", 0, 0, "5\r\n"}}},
  };
  for (const FoundGrid& f : AllGrids()) {
    ScreenGrid* g = f.grid;
    SCOPED_TRACE(g->Name());
    const auto it = cases.find(Table(g));
    if (it == cases.end()) {
      ADD_FAILURE() << "no case for this grid";
      continue;
    }
    Reveal(f.screen, g);
    if (Table(g) == "frmAuxSpillwayProfile.grdCond") GiveProfile();
    for (const Case& c : it->second) {
      SCOPED_TRACE(c.text);
      inputs().ClearGridData(g->Name(), g->FixedRows(), g->FixedCols());
      if (c.keyRow > 0) {
        messages.clear();
        Paste(g, c.row, c.col, QString::fromStdString(c.text));
        EXPECT_TRUE(messages.empty()) << LastText().toStdString();
        EXPECT_FALSE(Cells(g) == std::vector<std::string>(Cells(g).size())) << "nothing was pasted";
        inputs().ClearGridData(g->Name(), g->FixedRows(), g->FixedCols());
      }
      if (c.complete.empty()) continue;
      messages.clear();
      Paste(g, c.row, c.col, QString::fromStdString(c.complete));
      EXPECT_TRUE(messages.empty()) << LastText().toStdString();
      EXPECT_FALSE(inputs().Cell(g->Name(), c.row, c.col).empty());
    }
    inputs().ClearGridData(g->Name(), g->FixedRows(), g->FixedCols());
  }
}

}  // namespace
}  // namespace quelda::test

// ---------------------------------------------------------------- the deck walk
//
// Each grid as the engineer reaches it, edited with every command a grid
// has, then saved, opened again and shown: the grid shows what it showed
// before the save, and every entry either changed the grid or was refused
// with a message.

namespace quelda::test {
namespace {

class DeckWalk : public GridWalk {
 protected:
  // The grid of that name on its screen (made again after an open), shown
  // as the screen shows it: its tab current, the hydrograph mode that shows
  // it chosen, the spillway whose rating it is active.
  ScreenGrid* ShowAsTheScreenDoes(int n, const std::string& name) {
    if (name == "frmHydrographData.varTable") inputs().SelectOption("frmHydrographData.optVariable");
    if (name == "frmHydrographData.grdTable") inputs().SelectOption("frmHydrographData.optConst");
    screens().Hide(n);
    project().activeSpillwayIndex = n == kAuxPropertiesScreen ? 1 : static_cast<std::int16_t>(Index(name));
    InputScreen* s = Show(n);
    if (!s) return nullptr;
    ScreenGrid* g = nullptr;
    for (ScreenGrid* found : s->findChildren<ScreenGrid*>())
      if (found->Name() == name) g = found;
    if (!g) return nullptr;
    for (QWidget* w = g; w && w != s; w = w->parentWidget())
      if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentIndex(tabs->indexOf(w));
    return g;
  }
  // The grid found, shown as the screen shows it, its data cells emptied
  // (the conditions grid with a profile whose every reach exists).
  ScreenGrid* EmptyOnView(const FoundGrid& f) {
    const std::string name = f.grid->Name();
    ScreenGrid* g = ShowAsTheScreenDoes(f.screen, name);
    if (!g) return nullptr;
    if (!QTest::qWaitFor([g] { return g->isVisible(); })) return nullptr;
    inputs().ClearGridData(name, g->FixedRows(), g->FixedCols());
    if (name == "frmAuxSpillwayProfile.grdCond") GiveProfile();
    return g;
  }
  static int Index(const std::string& name) {
    const auto open = name.find('(');
    return open == std::string::npos ? 0 : std::stoi(name.substr(open + 1));
  }

  static bool Points(const ScreenGrid* g) { return g->Cols() > g->Rows(); }
  static int FirstRecord(const ScreenGrid* g) { return Points(g) ? g->FixedCols() : g->FixedRows(); }
  static int LastRecord(const ScreenGrid* g) { return Points(g) ? g->Cols() - 1 : g->Rows() - 1; }
  // The data cells of record i in the order Enter walks them.
  static std::vector<std::pair<int, int>> RecordCells(const ScreenGrid* g, int i) {
    std::vector<std::pair<int, int>> cells;
    if (Points(g))
      for (int r = g->FixedRows(); r < g->Rows(); ++r) cells.push_back({r, i});
    else
      for (int c = g->FixedCols(); c < g->Cols(); ++c) cells.push_back({i, c});
    return cells;
  }
  // A value for a cell that keeps every table rising: stations, elevations
  // and times grow from record to record.
  static QString Value(int record, int field) { return QString::number(10 * record + field); }
  // What the grid shows in its data cells.
  static std::vector<QString> Shown(const ScreenGrid* g) {
    std::vector<QString> cells;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      for (int c = g->FixedCols(); c < g->Cols(); ++c) cells.push_back(g->CellText(r, c));
    return cells;
  }

  // A click on the cell, scrolled into view first as the engineer would.
  void Click(ScreenGrid* g, int row, int col) {
    const QModelIndex cell = g->model()->index(row, col);
    g->scrollTo(cell);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    QTRY_VERIFY(g->hasFocus());
    EXPECT_EQ(std::make_pair(g->Row(), g->Col()), std::make_pair(row, col));
  }
  // A click on the heading of the first data column.
  void ClickHeading(ScreenGrid* g) {
    const QModelIndex heading = g->model()->index(0, g->FixedCols());
    g->scrollTo(g->model()->index(g->FixedRows(), g->FixedCols()));
    QTableView* top = g->FrozenView(DataGrid::Frozen::Top);
    QWidget* on = top->isVisible() ? top->viewport() : g->viewport();
    QTest::mouseClick(on, Qt::LeftButton, {}, g->visualRect(heading).center());
    QTRY_VERIFY(g->hasFocus());
  }

  // An entry either changes what the grid shows or is refused with a
  // "Data Check" message; the message count before it is `before`.
  void ExpectTakenOrRefused(const ScreenGrid* g, const std::vector<QString>& shown, size_t before,
                            const std::string& what) {
    const bool refused = messages.size() > before;
    if (refused) {
      EXPECT_EQ(messages.back().title, "Data Check") << what;
    } else {
      EXPECT_NE(Shown(g), shown) << what << ": nothing changed and nothing was said";
    }
  }
  // Types `text` into the cell, clicked first: the cell shows it, or the
  // entry is refused with a message.
  void TypeCell(ScreenGrid* g, int r, int c, const QString& text, const std::string& what) {
    Click(g, r, c);
    const size_t before = messages.size();
    // Key by key: the engineer answers a refusal before typing on.
    for (const QChar ch : text) {
      QTest::keyClick(g, ch.toLatin1());
      if (messages.size() > before) break;
    }
    const bool refused = messages.size() > before;
    EXPECT_TRUE(refused || g->CellText(r, c) == text)
        << what << " " << r << "," << c << ": shows \"" << g->CellText(r, c).toStdString() << "\"";
    if (refused) {
      EXPECT_EQ(messages.back().title, "Data Check") << what;
    }
  }
  // Types the cells of record i in the walk's order.
  void TypeRecord(ScreenGrid* g, int i, const std::string& what) {
    int field = 0;
    for (auto [r, c] : RecordCells(g, i)) TypeCell(g, r, c, Value(i, field++), what);
  }
  // The clipboard text of record i whole.
  QString RecordText(const ScreenGrid* g, int i) {
    QString text;
    int field = 0;
    for (size_t k = 0; k < RecordCells(g, i).size(); ++k) {
      if (k > 0) text += Points(g) ? "\r\n" : "\t";
      text += Value(i, field++);
    }
    return text + "\r\n";
  }
  // A key of the Edit menu, as the engineer presses it on the grid.
  void Keys(ScreenGrid* g, QKeyCombination keys, const std::string& what) {
    const std::vector<QString> shown = Shown(g);
    const size_t before = messages.size();
    QTest::keyClick(g, keys.key(), keys.keyboardModifiers());
    ExpectTakenOrRefused(g, shown, before, what);
  }
};

// Every Edit command, from the menu and by its keys, and a typed key act on
// the grid in view that the engineer clicked last (a click on a heading
// is a click on the grid), whichever grid of the screen was clicked before,
// on this tab or on another: never on a grid out of view or clicked before.
TEST_F(DeckWalk, EditCommandsActOnTheGridInViewClickedLast) {
  std::map<int, std::vector<std::string>> byScreen;
  for (const FoundGrid& f : AllGrids()) byScreen[f.screen].push_back(f.grid->Name());
  struct Command {
    const char* action;  // null: the keys
    QKeyCombination keys;
  };
  const Command commands[] = {
      {"mnuPaste", {}},
      {nullptr, QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
      {"mnuDelete", {}},
      {nullptr, QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete)},
      {"mnuCut", {}},
      {nullptr, QKeyCombination(Qt::ControlModifier, Qt::Key_X)},
      {nullptr, QKeyCombination(Qt::NoModifier, Qt::Key_7)},
  };
  for (const auto& [n, names] : byScreen)
    for (const std::string& gName : names)
      for (const std::string& hName : names) {
        SCOPED_TRACE(hName + " clicked, then the heading of " + gName);
        // Both grids hold a first record.
        for (const std::string& name : {hName, gName}) {
          ScreenGrid* grid = ShowAsTheScreenDoes(n, name);
          ASSERT_NE(grid, nullptr);
          inputs().ClearGridData(name, grid->FixedRows(), grid->FixedCols());
          int field = 0;
          for (auto [r, c] : RecordCells(grid, FirstRecord(grid)))
            inputs().SetCell(name, r, c, Value(FirstRecord(grid), field++).toStdString());
        }
        if (n == kAuxPropertiesScreen) GiveProfile();
        ScreenGrid* h = ShowAsTheScreenDoes(n, hName);
        QTRY_VERIFY(h->isVisible());
        const auto hCell = RecordCells(h, FirstRecord(h))[0];
        Click(h, hCell.first, hCell.second);
        ScreenGrid* g = ShowAsTheScreenDoes(n, gName);
        QTRY_VERIFY(g->isVisible());
        const auto gCell = RecordCells(g, FirstRecord(g))[0];
        g->SetCurrentCell(gCell.first, gCell.second);
        ClickHeading(g);
        InputScreen* s = screens().Screen(n);
        QString paste;
        int field = 0;
        for (size_t k = 0; k < RecordCells(g, FirstRecord(g)).size(); ++k)
          paste += (k > 0 ? (Points(g) ? "\r\n" : "\t") : "") + Value(FirstRecord(g) + 5, field++);
        QApplication::clipboard()->setText(paste + "\r\n");
        const auto fillFirstRecord = [&](ScreenGrid* grid) {
          int k = 0;
          for (auto [r, c] : RecordCells(grid, FirstRecord(grid)))
            inputs().SetCell(grid->Name(), r, c, Value(FirstRecord(grid), k++).toStdString());
        };
        for (const Command& command : commands) {
          SCOPED_TRACE(command.action ? command.action : QKeySequence(command.keys).toString().toStdString());
          // Each command finds the first record as it was.
          fillFirstRecord(g);
          g->SetCurrentCell(gCell.first, gCell.second);
          const std::vector<std::string> hBefore = Cells(h);
          const std::vector<QString> gBefore = Shown(g);
          const size_t before = messages.size();
          if (command.action) {
            auto* action = s->findChild<QAction*>(command.action);
            ASSERT_NE(action, nullptr);
            action->trigger();
          } else {
            QTest::keyClick(QApplication::focusWidget(), command.keys.key(), command.keys.keyboardModifiers());
          }
          if (h != g) {
            EXPECT_TRUE(Cells(h) == hBefore) << "the command changed " << hName;
          }
          EXPECT_TRUE(Shown(g) != gBefore || messages.size() > before) << "nothing happened in " << gName;
          EXPECT_TRUE(g->isVisible());
        }
      }
}

// Escape in a grid leaves the typed value in its cell and the focus in the
// grid, on every screen: it is not the screen's Previous Screen there.
TEST_F(DeckWalk, EscapeInAGridStaysInTheGrid) {
  for (const FoundGrid& f : AllGrids()) {
    const std::string name = f.grid->Name();
    SCOPED_TRACE(name);
    ScreenGrid* g = EmptyOnView(f);
    ASSERT_NE(g, nullptr);
    const auto [r, c] = RecordCells(g, FirstRecord(g))[0];
    Click(g, r, c);
    QTest::keyClicks(g, "5");
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_TRUE(OnView(f.screen));
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(g->CellText(r, c), "5");
    EXPECT_EQ(inputs().Cell(name, r, c), "5");
  }
}

// A paste of one line without its line end (cells copied from a line of a
// spreadsheet) is that line: its tabs part its cells. A whole record goes
// in, and so does a line along the points of a grid whose records are its
// columns (their elevations to come), never refused as a value that is no
// number.
TEST_F(DeckWalk, AOneLinePasteWithoutItsLineEndIsOneRow) {
  for (const FoundGrid& f : AllGrids()) {
    const std::string name = f.grid->Name();
    SCOPED_TRACE(name);
    ScreenGrid* g = EmptyOnView(f);
    ASSERT_NE(g, nullptr);
    const int first = FirstRecord(g);
    const auto cells = RecordCells(g, first);
    QString line;
    std::vector<std::pair<int, int>> along;
    if (Points(g)) {
      line = Value(first, 0) + "\t" + Value(first + 1, 0);
      along = {cells[0], {cells[0].first, cells[0].second + 1}};
    } else {
      for (size_t k = 0; k < cells.size(); ++k) line += (k > 0 ? "\t" : "") + Value(first, static_cast<int>(k));
      along = cells;
    }
    messages.clear();
    Paste(g, along[0].first, along[0].second, line);
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
    for (size_t k = 0; k < along.size(); ++k)
      EXPECT_EQ(g->CellText(along[k].first, along[k].second), Points(g) ? Value(first + static_cast<int>(k), 0)
                                                                         : Value(first, static_cast<int>(k)));
  }
}

// The caption the save's question gives a grid's records.
std::string SaveCaption(const std::string& name) {
  if (name == "frmDamSurface.grdTable") return "Crest Profile";
  if (name == "frmStructureTable.grdTable") return "Structure Table";
  if (name == "frmPSRatingTable.grdTable") return "Tailwater Rating Table";
  if (name.rfind("frmHydrographData.", 0) == 0) return "Hydrograph Data Table";
  if (name.rfind("frmAuxRatingTable.grdTable(", 0) == 0)
    return "Auxiliary Spillway " + std::to_string(name[name.size() - 2] - '0' + 1) + " Rating Table";
  // The properties screen shows spillway B (the second).
  if (name == "frmAuxSpillwayProfile.grdProfile") return "Auxiliary Spillway 2 Surface Profile";
  if (name == "frmAuxSpillwayProfile.grdTable") return "Auxiliary Spillway 2 Material 1 Layer";
  if (name == "frmAuxSpillwayProfile.grdCond") return "Auxiliary Spillway 2 Surface Conditions";
  return "";
}

// The records of a grid the save's question names: each one named, and the
// first from which the save ends the table or closes the records up (the
// next open shows the records after it elsewhere).
struct NamedRecords {
  std::set<int> records;
  int movedFrom = std::numeric_limits<int>::max();
};
NamedRecords NamedBySave(Project& p, const std::string& name) {
  StoreShownInput(p);
  NamedRecords named;
  for (const DroppedRecord& d : RecordsTheSaveDrops(p)) {
    if (d.caption != SaveCaption(name)) continue;
    std::istringstream words(d.record);
    std::string word, to;
    int first = 0, last = 0;
    words >> word >> first;
    last = first;
    if (words >> to) words >> last;  // "rows 2 to 3"
    for (int k = first; k <= last; ++k) named.records.insert(k);
    if (d.action.find("ends the table") != std::string::npos || d.action.find("closes") != std::string::npos)
      named.movedFrom = std::min(named.movedFrom, first);
  }
  return named;
}

// Every grid, edited in every order the engineer uses, then saved, opened
// again and shown: each record shows what it showed before the save, or
// the save's question named it. No order is refused: a record is typed
// field by field in either order, right to left, pasted one column at a
// time, cleared whole and retyped, opened up in the middle, left half
// typed, and emptied by Delete, Cut and Backspace.
TEST_F(DeckWalk, EveryEntryOrderIsSavedAsShownOrNamedByTheSave) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<std::pair<int, std::string>> grids;
  for (const FoundGrid& f : AllGrids()) grids.push_back({f.screen, f.grid->Name()});
  EXPECT_EQ(grids.size(), 11u);
  const std::vector<std::string> orders = {"record by record",       "field by field, last field first",
                                           "one column pasted at a time", "cleared whole and retyped",
                                           "opened up in the middle", "records with gaps and every Edit command"};
  int saves = 0;
  for (const auto& [n, name] : grids)
    for (const std::string& order : orders) {
      SCOPED_TRACE(name + ": " + order);
      const int spillway = Index(name);
      const bool rating = name.rfind("frmAuxRatingTable.", 0) == 0;
      if (rating) {
        // The rating screen shows the grid of a spillway given by its rating.
        if (project().auxSpillwayCount <= spillway)
          inputs().SetComboIndex("frmAuxSpillways.cmbAuxSpillways", spillway + 1);
        inputs().SetText("frmAuxSpillways.txtsway(" + std::to_string(spillway) + ")", "R");
        inputs().SelectOption("frmAuxSpillways.optRating(" + std::to_string(spillway) + ")");
      }
      ScreenGrid* g = ShowAsTheScreenDoes(n, name);
      ASSERT_NE(g, nullptr);
      inputs().ClearGridData(name, g->FixedRows(), g->FixedCols());
      if (name == "frmAuxSpillwayProfile.grdCond") {
        // Every reach of the grid: points 1-21 with their stations.
        inputs().ClearGridData("frmAuxSpillwayProfile.grdProfile");
        for (int k = 1; k <= 21; ++k) {
          inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 1, k, std::to_string(k * 100));
          inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 2, k, "1000");
        }
      }
      if (name == "frmAuxSpillwayProfile.grdTable" && project().materialCount[1] == 0) {
        Child<QPushButton>(screens().Screen(n), "cmdAddMaterial")->click();
        g = ShowAsTheScreenDoes(n, name);
      }
      QTRY_VERIFY(g->isVisible());
      messages.clear();

      const int first = FirstRecord(g), last = LastRecord(g);
      const size_t fields = RecordCells(g, first).size();
      const auto typeField = [&](int i, size_t field) {
        const auto [r, c] = RecordCells(g, i)[field];
        TypeCell(g, r, c, Value(i, static_cast<int>(field)), "record " + std::to_string(i));
      };
      if (order == "record by record") {
        for (int i = first; i < first + 3; ++i) TypeRecord(g, i, "record");
        // The last field alone of a record: typed in part.
        typeField(first + 3, fields - 1);
      } else if (order == "field by field, last field first") {
        for (size_t f = fields; f-- > 0;)
          for (int i = first; i < first + 3; ++i) typeField(i, f);
      } else if (order == "one column pasted at a time") {
        for (size_t f = fields; f-- > 0;) {
          QString column;
          for (int i = first; i < first + 3; ++i)
            column += Value(i, static_cast<int>(f)) + (Points(g) ? "\t" : "\r\n");
          if (Points(g)) column += "\r\n";
          const auto [r, c] = RecordCells(g, first)[f];
          Click(g, r, c);
          QApplication::clipboard()->setText(column);
          Keys(g, QKeyCombination(Qt::ControlModifier, Qt::Key_V), "a one-column paste");
        }
      } else if (order == "cleared whole and retyped") {
        for (int i = first; i < first + 3; ++i) TypeRecord(g, i, "record");
        Click(g, RecordCells(g, first)[0].first, RecordCells(g, first)[0].second);
        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
        Keys(g, QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), "Delete of the whole table");
        EXPECT_EQ(messages.size(), 0u) << LastText().toStdString();
        for (int i = first; i < first + 2; ++i) TypeRecord(g, i, "record retyped");
      } else if (order == "opened up in the middle") {
        for (int i = first; i < first + 3; ++i) TypeRecord(g, i, "record");
        Click(g, RecordCells(g, first + 1)[0].first, RecordCells(g, first + 1)[0].second);
        QTest::keyClick(g, Qt::Key_I, Qt::ControlModifier);
        // The record opened up typed from its last field.
        for (size_t f = fields; f-- > 0;) {
          const auto [r, c] = RecordCells(g, first + 1)[f];
          TypeCell(g, r, c, Value(first + 1, static_cast<int>(f)) + "5", "the record inserted");
        }
      } else {
        // Records 1 and 2 typed; record 4 after the gap of record 3; a paste
        // after a gap; the last record, scrolled to.
        TypeRecord(g, first, "record 1");
        TypeRecord(g, first + 1, "record 2");
        TypeRecord(g, first + 3, "a record after a gap");
        Click(g, RecordCells(g, first + 5)[0].first, RecordCells(g, first + 5)[0].second);
        QApplication::clipboard()->setText(RecordText(g, first + 5));
        Keys(g, QKeyCombination(Qt::ControlModifier, Qt::Key_V), "a paste after a gap");
        TypeRecord(g, last, "the last record");
        if (!Points(g))
          for (auto [r, c] : RecordCells(g, first + 7)) TypeCell(g, r, c, Value(r, c), "a column of a row after a gap");
        // Emptying: Delete on record 1's first cell, Cut on record 2's last,
        // Backspace on record 2's first cell to its end.
        const auto one = RecordCells(g, first), two = RecordCells(g, first + 1);
        Click(g, one[0].first, one[0].second);
        Keys(g, QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), "Delete");
        Click(g, two.back().first, two.back().second);
        Keys(g, QKeyCombination(Qt::ControlModifier, Qt::Key_X), "Cut");
        Click(g, two[0].first, two[0].second);
        for (int k = g->CellText(two[0].first, two[0].second).size(); k > 0; --k)
          Keys(g, QKeyCombination(Qt::NoModifier, Qt::Key_Backspace), "Backspace");
      }
      // No order is refused: the conditions grid alone refuses a value for
      // a reach the profile does not have, which no order here types.
      for (const Message& m : messages) ADD_FAILURE() << "refused: " << m.text.toStdString();

      // Saved and opened again, each record shows the same or was named.
      const std::vector<QString> shown = Shown(g);
      const NamedRecords named = NamedBySave(project(), name);
      const std::string path = dir.filePath(QString("WALK%1.QLC").arg(++saves)).toStdString();
      std::string message;
      ASSERT_TRUE(SaveDeck(project(), path, &message)) << message;
      UnloadInputScreens(project());
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      {
        ChangeTracker::Suspend quiet(shell->changes());
        ASSERT_NO_THROW(ReadInputFile(project(), path));
      }
      ScreenGrid* again = ShowAsTheScreenDoes(n, name);
      ASSERT_NE(again, nullptr);
      QTRY_VERIFY(again->isVisible());
      const std::vector<QString> reopened = Shown(again);
      EXPECT_EQ(reopened.size(), shown.size());
      for (size_t k = 0; k < shown.size() && k < reopened.size(); ++k) {
        const int cols = again->Cols() - again->FixedCols();
        const int r = static_cast<int>(k) / cols + again->FixedRows(), c = static_cast<int>(k) % cols + again->FixedCols();
        if (reopened[k].trimmed() == shown[k].trimmed()) continue;
        const int record = Points(again) ? c : r;
        EXPECT_TRUE(named.records.count(record) || record >= named.movedFrom)
            << "cell " << r << ", " << c << " (" << again->CellName(r, c).toStdString() << ") showed \""
            << shown[k].toStdString() << "\", shows \"" << reopened[k].toStdString()
            << "\" and the save's question did not name it";
      }
      if (rating && spillway == 1) {
        inputs().SelectOption("frmAuxSpillways.optProfile(1)");
        inputs().SelectOption("frmAuxSpillways.optVosk(1)");
      }
    }
}

}  // namespace
}  // namespace quelda::test
