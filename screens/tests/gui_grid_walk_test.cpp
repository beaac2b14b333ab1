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
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>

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
      // Whether typing takes a minus sign here.
      g->SetCurrentCell(r2, c2);
      QTest::keyClick(g, '-');
      const bool minus = inputs().Cell(g->Name(), r2, c2) == "-";
      inputs().SetCell(g->Name(), r2, c2, "");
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    InputScreen* s = Open(c.screen);
    auto* g = s->findChild<ScreenGrid*>(c.grid);
    ASSERT_NE(g, nullptr);
    Reveal(c.screen, g);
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
// A paste that would leave one is refused with Enter's message and the
// cell it asks data of current; completed, the same paste goes in. The
// tables whose save writes every row the grid shows take such a paste.
TEST_F(GridWalk, APasteLeavingARecordTheSaveCannotWriteIsRefused) {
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
      {"frmHydrographData.varTable", {{3, 1, "5\r\n", 0, 0, "5\r\n"}}},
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
    for (const Case& c : it->second) {
      SCOPED_TRACE(c.text);
      inputs().ClearGridData(g->Name(), g->FixedRows(), g->FixedCols());
      if (c.keyRow > 0) {
        ExpectRefused(g, c.row, c.col, QString::fromStdString(c.text));
        EXPECT_EQ(LastText(), "This cell must contain data.");
        EXPECT_EQ(std::make_pair(g->Row(), g->Col()), std::make_pair(c.keyRow, c.keyCol));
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
