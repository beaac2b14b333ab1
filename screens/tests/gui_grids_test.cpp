// The three grids through their widgets: typing, Enter, and the Edit
// commands with their bounds; and the conduit screen's numeric fields.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "screens/tests/screen_fixture.h"

namespace quelda::test {
namespace {

using ScreenGrids = ScreenFixture;

QString Cell(ScreenGrid* g, int r, int c) { return g->CellText(r, c); }

TEST_F(ScreenGrids, TypingReplacesTheCellAndRefusesLetters) {
  auto* s = Show<StructureTableScreen>(4);
  ScreenGrid* g = s->grdTable;
  const std::string name = "frmStructureTable.grdTable";
  // Rows 1-4 have their elevations: the save keeps what is typed beside
  // them and in the row after them.
  for (int r = 1; r <= 4; ++r) inputs().SetCell(name, r, 1, std::to_string(1000 + r));
  inputs().SetCell(name, 2, 1, "5");
  EXPECT_EQ(Cell(g, 2, 1), "5");
  g->SetCurrentCell(2, 1);
  QTest::keyClicks(g, "12");
  EXPECT_EQ(inputs().Cell(name, 2, 1), "12");
  inputs().SetCell(name, 3, 1, "12.5");
  g->SetCurrentCell(3, 1);
  QTest::keyClick(g, Qt::Key_Backspace);
  EXPECT_EQ(inputs().Cell(name, 3, 1), "12.");
  QTest::keyClicks(g, "ab ,+");
  EXPECT_EQ(inputs().Cell(name, 3, 1), "12.");
  g->SetCurrentCell(4, 2);
  QTest::keyClicks(g, "1-2..3");
  EXPECT_EQ(inputs().Cell(name, 4, 2), "1-2..3");
  // A cell takes the ten characters of its deck field: the eleventh key is
  // refused and the cell shows what a save keeps.
  g->SetCurrentCell(5, 1);
  QTest::keyClicks(g, "1048.123456");
  EXPECT_EQ(inputs().Cell(name, 5, 1), "1048.12345");
  EXPECT_EQ(Cell(g, 5, 1), "1048.12345");
  // The row numbers and headings stay.
  EXPECT_EQ(Cell(g, 7, 0), "7");
  EXPECT_EQ(Cell(g, 0, 3), "Reservoir Storage Volume, acre-ft");
  // Dam surface columns are numbered.
  EXPECT_EQ(Cell(Show<DamSurfaceScreen>(3)->grdTable, 0, 101), "101");
}

TEST_F(ScreenGrids, EnterChecksAndMovesAndLeavesRow50ForNext) {
  auto* s = Show<StructureTableScreen>(4);
  ScreenGrid* g = s->grdTable;
  g->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->Col(), 1);
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_EQ(LastText(), "This cell must contain data.");
  EXPECT_EQ(messages.back().title, "Data Check");
  EXPECT_EQ(g->Col(), 1);
  QTest::keyClicks(g, "100");
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_EQ(g->Col(), 2);
  QTest::keyClicks(g, "5");  // the buffer was emptied: a new value
  EXPECT_EQ(Cell(g, 1, 2), "5");
  // Row 50, column 4 after typing: Next Screen takes the focus.
  std::vector<InputStore::CellValue> elevations;
  for (int r = 2; r <= 50; ++r) elevations.push_back({r, 1, std::to_string(100 + r)});
  inputs().SetCells("frmStructureTable.grdTable", elevations);
  g->SetCurrentCell(50, 4);
  QTest::keyClicks(g, "9");
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_TRUE(s->cmdNext->hasFocus());
  EXPECT_EQ(g->Row(), 49);
  // Tailwater: a smaller elevation is refused and emptied.
  auto* t = Show<TailwaterRatingScreen>(8);
  ScreenGrid* tg = t->grdTable;
  inputs().SetCell("frmPSRatingTable.grdTable", 1, 1, "80");
  tg->SetCurrentCell(2, 1);
  QTest::keyClicks(tg, "79");
  messages.clear();
  QTest::keyClick(tg, Qt::Key_Return);
  EXPECT_EQ(LastText(), "Values must be increasing.");
  EXPECT_EQ(inputs().Cell("frmPSRatingTable.grdTable", 2, 1), "");
  // Row 50's outflow keeps the cell and goes to Next.
  inputs().SetCell("frmPSRatingTable.grdTable", 50, 1, "99");
  tg->SetCurrentCell(50, 2);
  QTest::keyClicks(tg, "5");
  QTest::keyClick(tg, Qt::Key_Return);
  EXPECT_EQ(tg->Row(), 50);
  EXPECT_EQ(tg->Col(), 2);
  EXPECT_TRUE(t->cmdNext->hasFocus());
}

TEST_F(ScreenGrids, StructureTableRowAndCellCommands) {
  auto* s = Show<StructureTableScreen>(4);
  ScreenGrid* g = s->grdTable;
  const std::string name = "frmStructureTable.grdTable";
  // Rows 1-49: an insert on a table full to row 50 is refused (the save
  // question test's case).
  std::vector<InputStore::CellValue> full;
  for (int r = 1; r <= 49; ++r)
    for (int c = 1; c <= 4; ++c) full.push_back({r, c, std::to_string(r * 10 + c)});
  inputs().SetCells(name, full);
  int notices = 0;
  const int id = inputs().AddListener([&](const std::string& n) { notices += n == name; });
  // Insert Row moves the rows below down, row 49 to row 50.
  g->SetCurrentCell(5, 3);
  s->findChild<QAction*>("mnuInsertRow")->trigger();
  EXPECT_EQ(notices, 1);  // one batch
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(inputs().Cell(name, 5, c), "");
    EXPECT_EQ(inputs().Cell(name, 6, c), std::to_string(50 + c));
    EXPECT_EQ(inputs().Cell(name, 50, c), std::to_string(490 + c));
  }
  EXPECT_EQ(g->Row(), 5);
  EXPECT_EQ(g->Col(), 3);
  // Delete Row takes it out again and empties row 50.
  s->findChild<QAction*>("mnuDeleteRow")->trigger();
  EXPECT_EQ(inputs().Cell(name, 5, 2), "52");
  EXPECT_EQ(inputs().Cell(name, 50, 4), "");
  // Delete Cell with column 3 current moves the elevations up only.
  g->SetCurrentCell(7, 3);
  s->findChild<QAction*>("mnuDeleteCell")->trigger();
  EXPECT_EQ(inputs().Cell(name, 7, 1), "81");
  EXPECT_EQ(inputs().Cell(name, 7, 3), "73");
  EXPECT_EQ(g->Col(), 1);
  // Delete Row on row 50 empties row 50 only.
  g->SetCurrentCell(50, 2);
  inputs().SetCell(name, 50, 2, "x");
  s->findChild<QAction*>("mnuDeleteRow")->trigger();
  EXPECT_EQ(inputs().Cell(name, 50, 2), "");
  EXPECT_EQ(inputs().Cell(name, 49, 2), "492");
  inputs().RemoveListener(id);
}

TEST_F(ScreenGrids, TailwaterAndDamSurfaceShiftTheirOwnBounds) {
  auto* t = Show<TailwaterRatingScreen>(8);
  const std::string tw = "frmPSRatingTable.grdTable";
  inputs().SetCells(tw, {{1, 1, "80"}, {2, 1, "81"}, {1, 2, "0"}, {2, 2, "50"}, {3, 2, "90"}});
  t->grdTable->SetCurrentCell(1, 2);
  t->findChild<QAction*>("mnuDeleteCell")->trigger();
  EXPECT_EQ(inputs().Cell(tw, 1, 2), "50");
  EXPECT_EQ(inputs().Cell(tw, 2, 2), "90");
  EXPECT_EQ(inputs().Cell(tw, 1, 1), "80");  // column 1 stays
  t->findChild<QAction*>("mnuExit")->trigger();  // File > Exit = Previous
  EXPECT_FALSE(OnView(8));

  auto* d = Show<DamSurfaceScreen>(3);
  const std::string ds = "frmDamSurface.grdTable";
  std::vector<InputStore::CellValue> points;
  for (int c = 1; c <= 100; ++c) {
    points.push_back({1, c, std::to_string(c * 10)});
    points.push_back({2, c, std::to_string(900 + c)});
  }
  inputs().SetCells(ds, points);
  d->grdTable->SetCurrentCell(2, 10);
  d->findChild<QAction*>("mnuInsertColumn")->trigger();
  EXPECT_EQ(inputs().Cell(ds, 1, 10), "");
  EXPECT_EQ(inputs().Cell(ds, 2, 10), "");
  EXPECT_EQ(inputs().Cell(ds, 1, 101), "1000");  // point 100 moved to the last column
  EXPECT_EQ(inputs().Cell(ds, 2, 101), "1000");
  EXPECT_EQ(inputs().Cell(ds, 0, 101), "");  // headings never shift
  EXPECT_EQ(d->grdTable->Row(), 2);
  EXPECT_EQ(d->grdTable->Col(), 10);
}

TEST_F(ScreenGrids, DamSurfaceFollowsProjectInformationAndTheRiprapSlope) {
  inputs().SelectOption("frmProjectInformation.optInternalErosionBreachAnalysis");
  inputs().SelectOption("frmProjectInformation.optRipRap");
  auto* d = Show<DamSurfaceScreen>(3);
  EXPECT_FALSE(Child<QWidget>(d, "frameConduit")->isHidden());
  EXPECT_EQ(Child<QWidget>(d, "frameCrest")->y(), 960 / 15);
  QLineEdit* slope = Child<QLineEdit>(d, "txtDownSlope");
  QLineEdit* porosity = Child<QLineEdit>(d, "txtRiprapP");
  slope->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(slope, '3');
  EXPECT_TRUE(porosity->isHidden());
  EXPECT_TRUE(Child<QLabel>(d, "lblRiprapP")->isHidden());
  EXPECT_FALSE(Child<QLineEdit>(d, "txtRiprapT")->isHidden());
  slope->selectAll();
  QTest::keyClick(slope, '2');
  EXPECT_FALSE(porosity->isHidden());
  QTest::keyClick(slope, Qt::Key_Backspace);
  EXPECT_FALSE(porosity->isHidden());
  // A whole store set at once (a deck read) counts as a change of the slope.
  Project other(project());
  other.inputs.SetText("frmDamSurface.txtDownSlope", "3");
  project().inputs = other.inputs;
  EXPECT_TRUE(porosity->isHidden());
  // A change on Project Information shows on the next visit.
  d->cmdPrev->click();
  inputs().SelectOption("frmProjectInformation.optBare");
  inputs().SelectOption("frmProjectInformation.optNoBreachAnalysis");
  Show(3);
  EXPECT_TRUE(Child<QWidget>(d, "frameConduit")->isHidden());
  EXPECT_EQ(Child<QLabel>(d, "lblDownRCI")->text(), "     Manning's n");
  EXPECT_FALSE(Child<QLineEdit>(d, "txtCSS")->isHidden());
  EXPECT_TRUE(porosity->isHidden());
}

TEST_F(ScreenGrids, ModelPropertiesShowsTheChosenModel) {
  InputScreen* s = Show(2);
  EXPECT_EQ(Child<QLabel>(s, "labelKh")->text(), "Total Unit Weight (lb/ft^3)");
  QLineEdit* bulk = Child<QLineEdit>(s, "txtBulkDensity");
  QTest::keyClicks(bulk, "120");
  Child<QRadioButton>(s, "optHcModel(1)")->click();
  EXPECT_TRUE(bulk->isHidden());
  EXPECT_FALSE(Child<QLineEdit>(s, "txtHeadcutIndex")->isHidden());
  EXPECT_EQ(Child<QLabel>(s, "labelKh")->text(), "Adv Coef. (ft/h)/(ft/s^1/3)");
  Child<QRadioButton>(s, "optHcModel(2)")->click();
  EXPECT_FALSE(bulk->isHidden());
  EXPECT_EQ(bulk->text(), "120");
}

// ---------------------------------------------------------------- conduit

using ConduitScreen = ScreenFixture;

TEST_F(ConduitScreen, NextFromTheTypeScreenLaysItOut) {
  inputs().SelectOption("frmPSType.optTwoRec");
  Show(6)->cmdNext->click();
  auto* c = dynamic_cast<PrincipalSpillwayConduitScreen*>(screens().Screen(7));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->SubWindow()->windowTitle(), "Principal Spillway: Two Stage Inlet, Rectangular Conduit");
  EXPECT_FALSE(Child<QLineEdit>(c, "txtHeight")->isHidden());
  EXPECT_EQ(Child<QLabel>(c, "lblDiameterOfConduit")->text(), "Conduit Width, Feet:");
  EXPECT_EQ(c->SSTab1->currentIndex(), 0);
  EXPECT_TRUE(Child<QLineEdit>(c, "txtLowStageCrest")->hasFocus());
  // Circular: the height hides and keeps its text.
  inputs().SetText("frmPSConduit.txtHeight", "4");
  c->cmdPrev->click();
  inputs().SelectOption("frmPSType.optSingleCir");
  screens().Screen(6)->cmdNext->click();
  EXPECT_TRUE(Child<QLineEdit>(c, "txtHeight")->isHidden());
  EXPECT_EQ(Child<QLineEdit>(c, "txtHeight")->text(), "4");
  EXPECT_TRUE(Child<QLineEdit>(c, "txtHighStageCrest")->hasFocus());
  // Hood with a straight pipe: relabelled, bend fields hidden.
  inputs().SelectOption("frmPSType.optHood");
  Show(7);
  Child<QRadioButton>(c, "optStraightPipe")->click();
  EXPECT_TRUE(Child<QLineEdit>(c, "txtElevationAtBend")->isHidden());
  EXPECT_EQ(Child<QLabel>(c, "lblHorizInToBen")->text(), "Horiz. Distance, Inlet to Outlet, Feet:");
}

TEST_F(ConduitScreen, ChecksRefuseAndEnterMoves) {
  inputs().SelectOption("frmPSType.optSingleCir");
  auto* c = Show<PrincipalSpillwayConduitScreen>(7);
  QLineEdit* weir = Child<QLineEdit>(c, "txtWeirLength");
  for (const char* text : {"0", ".", "0.0"}) {
    SCOPED_TRACE(text);
    messages.clear();
    weir->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(weir, text);
    QTest::keyClick(weir, Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Weir Length must be greater than 0.");
    EXPECT_EQ(messages[0].title, "Data Check");
    EXPECT_EQ(weir->text(), "");
    EXPECT_TRUE(weir->hasFocus());
    EXPECT_TRUE(c->EnterPressed());
  }
  // The flag kept: the next leaving of a field moves on as Enter would, to
  // the weir length's successor on the Conduit tab.
  Child<QLineEdit>(c, "txtHighStageCrest")->setFocus(Qt::MouseFocusReason);
  QLineEdit* count = Child<QLineEdit>(c, "txtNumOfConduit");
  QTRY_VERIFY_WITH_TIMEOUT(count->hasFocus(), 10000);
  EXPECT_EQ(c->SSTab1->currentIndex(), 1);
  EXPECT_FALSE(c->EnterPressed());
  // Letters and signs are refused; "1.5" conduits pass and Enter moves on.
  QTest::keyClicks(count, "a-1,.5");
  EXPECT_EQ(count->text(), "1.5");
  messages.clear();
  QTest::keyClick(count, Qt::Key_Return);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Child<QLineEdit>(c, "txtLengthOfConduit")->hasFocus());
  // "0" conduits and "0.5" conduits are refused.
  for (const char* text : {"0", "0.5"}) {
    count->setFocus(Qt::MouseFocusReason);
    count->clear();
    inputs().SetText("frmPSConduit.txtNumOfConduit", "");
    QTest::keyClicks(count, text);
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(LastText(), "Minimum Number Of Conduits is 1.");
  }
  // The store holds what the field shows; the check changes no other field.
  EXPECT_EQ(inputs().Text("frmPSConduit.txtNumOfConduit"), "");
}

}  // namespace
}  // namespace quelda::test
