// Paste through the Edit menu of every screen grid that takes one: the
// fields of a line go into the columns from the cell pasted at, the lines
// into the rows; an empty field or an empty line empties its cell, the
// cells beyond a short line keep their texts. A paste that would empty a cell Enter asks
// data of is refused as Enter is, naming the cell ("Row 3, Elevation, ft must contain
// data. Nothing was pasted.").
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "project/dropped_records.h"
#include "screens/aux_screens.h"
#include "screens/hydrograph_screen.h"
#include "screens/tests/screen_fixture.h"

namespace quelda::test {
namespace {

class GridPaste : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    InitializeDataModel(project(), {});
    RegisterAuxScreenCommands();
  }
  void TearDown() override {
    RegisterCommand("screens.auxSpillways", {});
    for (int n : {9, kAuxPropertiesScreen, kAuxRatingScreen, kHeadcutScreen}) RegisterInputScreen(n, nullptr);
    ScreenFixture::TearDown();
  }

  // Screen 9 with spillway A given by its rating table and B by its surface
  // profile, analysed for integrity.
  void TwoSpillways() {
    auto* s = Show<AuxSpillwaysScreen>(9);
    s->cmbAuxSpillways->setCurrentIndex(2);
    emit s->cmbAuxSpillways->activated(2);
    for (int i = 0; i < 2; ++i) {
      s->txtsway[static_cast<size_t>(i)]->setText(i == 0 ? "A" : "B");
      inputs().SetText("frmAuxSpillways.txtsway(" + std::to_string(i) + ")", i == 0 ? "A" : "B");
    }
    for (const char* option : {"optRating(0)", "optNone(0)", "optProfile(1)", "optVosk(1)"})
      Child<QRadioButton>(s, option)->click();
  }
  // Spillway B's properties screen on `tab`; the grid `name` made the one
  // its Edit menu acts on, as a press on one of its cells does.
  ScreenGrid* Properties(int tab, const char* name) {
    TwoSpillways();
    screens().Screen(9)->cmdNext->click();  // A's rating table
    screens().Screen(kAuxRatingScreen)->cmdNext->click();
    auto* p = dynamic_cast<AuxPropertiesScreen*>(screens().Screen(kAuxPropertiesScreen, false));
    EXPECT_TRUE(p && OnView(kAuxPropertiesScreen));
    if (!p) return nullptr;
    p->SSTab1->setCurrentIndex(tab);
    auto* g = p->findChild<ScreenGrid*>(name);
    if (g) emit g->cellPressed(1, 1);
    return g;
  }

  ScreenGrid* Structure() { return Show<StructureTableScreen>(4)->grdTable; }
  ScreenGrid* Tailwater() { return Show<TailwaterRatingScreen>(8)->grdTable; }
  ScreenGrid* Crest() { return Show<DamSurfaceScreen>(3)->grdTable; }
  // Spillway A's rating grid.
  ScreenGrid* AuxRating() {
    TwoSpillways();
    screens().Screen(9)->cmdNext->click();
    return dynamic_cast<AuxRatingScreen*>(screens().Screen(kAuxRatingScreen, false))->Grid();
  }

  // The mark a data cell holds before the paste.
  static std::string Mark(int r, int c) { return QString("m%1_%2").arg(r).arg(c).toStdString(); }
  // Every data cell of `g` holds its mark.
  void MarkAll(ScreenGrid* g) {
    std::vector<InputStore::CellValue> marks;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      for (int k = g->FixedCols(); k < g->Cols(); ++k) marks.push_back({r, k, Mark(r, k)});
    inputs().SetCells(g->Name(), marks);
  }
  // Edit > Paste of `screen` with `text` on the clipboard at (row, col).
  void Paste(int screen, ScreenGrid* g, int row, int col, const QString& text) {
    g->SetCurrentCell(row, col);
    QApplication::clipboard()->setText(text);
    auto* paste = screens().Screen(screen)->findChild<QAction*>("mnuPaste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
  }
  // The next case starts from a project of its own.
  void Reset() {
    UnloadInputScreens(project());
    ResetProjectData(project());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

struct PasteCase {
  const char* grid;        // what the engineer calls it
  int screen;              // whose Edit menu pastes
  std::string store;       // the grid in the store
  int row, col;            // the cell pasted at
  std::function<ScreenGrid*()> open;
};

// A grid with a key cell: the cell a paste at (row, col) would empty.
struct KeyCase {
  PasteCase grid;
  int keyRow, keyCol;  // the key cell the refused paste would empty
  bool down = false;   // the key cell is below the cell pasted at, not beside it
};

class GridKeyCells : public GridPaste {
 protected:
  std::vector<KeyCase> KeyCases() {
    return {
        {{"crest", 3, "frmDamSurface.grdTable", 1, 4, [this] { return Crest(); }}, 1, 5},
        {{"structure", 4, "frmStructureTable.grdTable", 2, 1, [this] { return Structure(); }}, 3, 1, true},
        {{"tailwater", 8, "frmPSRatingTable.grdTable", 3, 1, [this] { return Tailwater(); }}, 3, 2},
        {{"auxiliary rating", kAuxRatingScreen, "frmAuxRatingTable.grdTable(0)", 5, 1, [this] { return AuxRating(); }},
         5, 2},
        {{"profile", kAuxPropertiesScreen, "frmAuxSpillwayProfile.grdProfile", 1, 3,
          [this] { return Properties(0, "grdProfile"); }},
         1, 4},
        {{"material layers", kAuxPropertiesScreen, "frmAuxSpillwayProfile.grdTable", 1, 6,
          [this] { return Properties(2, "grdTable"); }},
         1, 7},
    };
  }
};

TEST_F(GridPaste, BlankFieldsAndLinesEmptyTheirCellsInEveryGrid) {
  const PasteCase cases[] = {
      {"hydrograph, constant time", 5, "frmHydrographData.grdTable", 16, 1,
       [this]() -> ScreenGrid* { return Show<HydrographDataScreen>(5)->grdTable; }},
      {"hydrograph, variable time", 5, "frmHydrographData.varTable", 4, 1,
       [this]() -> ScreenGrid* {
         auto* s = Show<HydrographDataScreen>(5);
         s->optVariable->click();
         return s->varTable;
       }},
      // Pasted where its empty fields fall on cells Enter asks no data of
      // (the rating grids hold none: both cells of a pair are asked for).
      {"structure", 4, "frmStructureTable.grdTable", 2, 2, [this] { return Structure(); }},
      // With a profile of 21 points: each reach's conditions are saved.
      {"surface conditions", kAuxPropertiesScreen, "frmAuxSpillwayProfile.grdCond", 2, 2,
       [this] {
         ScreenGrid* g = Properties(0, "grdCond");
         for (int k = 1; k <= 21; ++k) inputs().SetCell("frmAuxSpillwayProfile.grdProfile", 1, k, std::to_string(k));
         return g;
       }},
  };
  // Line 0: three fields, the middle one empty; line 1 empty; line 2 one
  // field of the ten columns a cell's deck field holds.
  const QString text = "777\t\t999\r\n\r\n1048.12345\r\n";
  // Where the grid has no room for three fields from the cell pasted at,
  // the first field of each line only: a paste wider than the grid is
  // refused.
  const QString oneColumn = "777\r\n\r\n1048.12345\r\n";
  struct Expected {
    int dr, dc;
    const char* text;  // nullptr: the cell keeps its mark
  };
  const Expected expected[] = {{0, 0, "777"}, {0, 1, ""},      {0, 2, "999"},      {0, 3, nullptr},
                               {1, 0, ""},    {1, 1, nullptr}, {2, 0, "1048.12345"},      {2, 1, nullptr},
                               {-1, 0, nullptr}, {3, 0, nullptr}};
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.grid);
    ScreenGrid* g = c.open();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Name(), c.store);
    MarkAll(g);
    ASSERT_EQ(g->CellText(c.row, c.col).toStdString(), Mark(c.row, c.col));
    project().dataChanged = 0;
    Paste(c.screen, g, c.row, c.col, g->Cols() - c.col >= 3 ? text : oneColumn);
    EXPECT_TRUE(messages.empty()) << LastText().toStdString();
    int checked = 0;
    for (const Expected& e : expected) {
      const int r = c.row + e.dr, k = c.col + e.dc;
      if (r < g->FixedRows() || r >= g->Rows() || k >= g->Cols()) continue;  // beyond the grid
      const bool pasted = e.text && (g->Cols() - c.col >= 3 || e.dc == 0);
      const std::string want = pasted ? e.text : Mark(r, k);
      EXPECT_EQ(inputs().Cell(c.store, r, k), want) << "row " << r << ", column " << k;
      EXPECT_EQ(g->CellText(r, k).toStdString(), want) << "row " << r << ", column " << k;
      ++checked;
    }
    EXPECT_GE(checked, 5);
    EXPECT_EQ(project().dataChanged, -1);
    Reset();
  }
}

// The cells Enter asks data of: the crest stations and elevations, the
// structure elevations, the tailwater and auxiliary rating pairs, the
// profile and layer points. A paste that leaves one of them that holds
// data without any (an empty field, an empty line, a field of blanks) goes
// in as typing would: a table is cleared and retyped in any order, and the
// save's question names the record left incomplete.
TEST_F(GridKeyCells, APasteThatEmptiesAKeyCellGoesInAndTheSaveNamesTheRecord) {
  for (const KeyCase& k : KeyCases()) {
    const PasteCase& c = k.grid;
    SCOPED_TRACE(c.grid);
    ScreenGrid* g = c.open();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Name(), c.store);
    const QString next = k.down ? "\r\n" : "\t";
    for (const QString& text : {"777" + next + "\r\n", "777" + next + "   \r\n", "777" + next + " \t\r\n"}) {
      MarkAll(g);
      project().dataChanged = 0;
      messages.clear();
      Paste(c.screen, g, c.row, c.col, text);
      EXPECT_TRUE(messages.empty()) << LastText().toStdString();
      EXPECT_EQ(inputs().Cell(c.store, c.row, c.col), "777");
      EXPECT_EQ(inputs().Cell(c.store, k.keyRow, k.keyCol), "");
      EXPECT_EQ(project().dataChanged, -1);
      StoreShownInput(project());
      EXPECT_FALSE(RecordsTheSaveDrops(project()).empty()) << text.toStdString();
    }
    Reset();
  }
}

// Cut and Delete empty the cells they act on, a key cell too: a table is
// cleared for retyping; the save's question names the record left
// incomplete.
TEST_F(GridKeyCells, ACutOrDeleteThatEmptiesAKeyCellGoesIn) {
  for (const KeyCase& k : KeyCases()) {
    const PasteCase& c = k.grid;
    SCOPED_TRACE(c.grid);
    for (const char* command : {"mnuCut", "mnuDelete"}) {
      SCOPED_TRACE(command);
      ScreenGrid* g = c.open();
      ASSERT_NE(g, nullptr);
      MarkAll(g);
      project().dataChanged = 0;
      messages.clear();
      g->SetCurrentCell(k.keyRow, k.keyCol);
      auto* action = screens().Screen(c.screen)->findChild<QAction*>(command);
      ASSERT_NE(action, nullptr);
      action->trigger();
      EXPECT_TRUE(messages.empty()) << LastText().toStdString();
      EXPECT_EQ(g->CellText(k.keyRow, k.keyCol).toStdString(), "");
      EXPECT_EQ(inputs().Cell(c.store, k.keyRow, k.keyCol), "");
      EXPECT_EQ(project().dataChanged, -1);
      StoreShownInput(project());
      EXPECT_FALSE(RecordsTheSaveDrops(project()).empty());
      Reset();
    }
  }
}

}  // namespace
}  // namespace quelda::test
