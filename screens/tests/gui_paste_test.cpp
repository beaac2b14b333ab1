// Paste through the Edit menu of every screen grid that takes one: the
// fields of a line go into the columns from the cell pasted at, the lines
// into the rows; an empty field or an empty line empties its cell, the
// cells beyond a short line keep their texts, and a cell takes the ten
// characters of its deck field.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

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

  // The mark a data cell holds before the paste.
  static std::string Mark(int r, int c) { return QString("m%1_%2").arg(r).arg(c).toStdString(); }
};

struct PasteCase {
  const char* grid;        // what the engineer calls it
  int screen;              // whose Edit menu pastes
  std::string store;       // the grid in the store
  int row, col;            // the cell pasted at
  std::function<ScreenGrid*()> open;
};

TEST_F(GridPaste, BlankFieldsAndLinesEmptyTheirCellsInEveryGrid) {
  const PasteCase cases[] = {
      {"hydrograph, constant time", 5, "frmHydrographData.grdTable", 16, 1,
       [this]() -> ScreenGrid* { return Show<HydrographDataScreen>(5)->grdTable; }},
      {"hydrograph, variable time", 5, "frmHydrographData.varTable", 4, 0,
       [this]() -> ScreenGrid* {
         auto* s = Show<HydrographDataScreen>(5);
         s->optVariable->click();
         return s->varTable;
       }},
      {"structure", 4, "frmStructureTable.grdTable", 2, 1,
       [this]() -> ScreenGrid* { return Show<StructureTableScreen>(4)->grdTable; }},
      {"tailwater", 8, "frmPSRatingTable.grdTable", 3, 1,
       [this]() -> ScreenGrid* { return Show<TailwaterRatingScreen>(8)->grdTable; }},
      {"crest", 3, "frmDamSurface.grdTable", 1, 4,
       [this]() -> ScreenGrid* { return Show<DamSurfaceScreen>(3)->grdTable; }},
      {"auxiliary rating", kAuxRatingScreen, "frmAuxRatingTable.grdTable(0)", 5, 2,
       [this]() -> ScreenGrid* {
         TwoSpillways();
         screens().Screen(9)->cmdNext->click();
         return dynamic_cast<AuxRatingScreen*>(screens().Screen(kAuxRatingScreen, false))->Grid();
       }},
      {"profile", kAuxPropertiesScreen, "frmAuxSpillwayProfile.grdProfile", 1, 3,
       [this] { return Properties(0, "grdProfile"); }},
      {"surface conditions", kAuxPropertiesScreen, "frmAuxSpillwayProfile.grdCond", 2, 2,
       [this] { return Properties(0, "grdCond"); }},
      {"material layers", kAuxPropertiesScreen, "frmAuxSpillwayProfile.grdTable", 1, 6,
       [this] { return Properties(2, "grdTable"); }},
  };
  // Line 0: three fields, the middle one empty; line 1 empty; line 2 one
  // field longer than the ten columns a cell's deck field holds, which the
  // cell keeps as typing would.
  const QString text = "777\t\t999\r\n\r\n1048.123456\r\n";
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
    std::vector<InputStore::CellValue> marks;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      for (int k = g->FixedCols(); k < g->Cols(); ++k) marks.push_back({r, k, Mark(r, k)});
    inputs().SetCells(c.store, marks);
    ASSERT_EQ(g->CellText(c.row, c.col).toStdString(), Mark(c.row, c.col));
    project().dataChanged = 0;
    g->SetCurrentCell(c.row, c.col);
    QApplication::clipboard()->setText(text);
    auto* paste = screens().Screen(c.screen)->findChild<QAction*>("mnuPaste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    int checked = 0;
    for (const Expected& e : expected) {
      const int r = c.row + e.dr, k = c.col + e.dc;
      if (r < g->FixedRows() || r >= g->Rows() || k >= g->Cols()) continue;  // beyond the grid
      const std::string want = e.text ? e.text : Mark(r, k);
      EXPECT_EQ(inputs().Cell(c.store, r, k), want) << "row " << r << ", column " << k;
      EXPECT_EQ(g->CellText(r, k).toStdString(), want) << "row " << r << ", column " << k;
      ++checked;
    }
    EXPECT_GE(checked, 5);
    EXPECT_EQ(project().dataChanged, -1);
    // The next case starts from a project of its own.
    UnloadInputScreens(project());
    ResetProjectData(project());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace quelda::test
