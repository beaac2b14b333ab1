// A small project typed through the screens' widgets, saved, equals a deck
// written by hand from the record layouts; read back, the screens show the
// same values.
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "project/deck.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/test_files.h"

namespace quelda::test {
namespace {

using TypedDeck = ScreenFixture;

// Types a project into the screens, saves it, compares the file with a stored deck, then unloads
// the screens, reads the file and compares the widgets with what was typed. One table of fields
// serves both directions, so each text in it must come back exactly as typed. The steps share the
// fixture's shell, store and project, and the screens must be up in turn before keys are sent to
// them. A second test shortens two values read from a deck and looks for them in the saved
// records.
struct Field {
  int screen;
  const char* name;
  const char* text;
};

// Every text typed, screen by screen.
const Field kFields[] = {
    {1, "txtWatershedID", "Test Dam"},
    {2, "txtBulkDensity", "120"},
    {2, "txtKd", "0.5"},
    {2, "txtUndrainedShear", "200"},
    {2, "txtCriticalShearStress", "0.1"},
    {3, "txtUpSlope", "3"},
    {3, "txtUpRCI", "5"},
    {3, "txtCrestWidth", "14"},
    {3, "txtCrestRCI", "5"},
    {3, "txtDownSlope", "2"},
    {3, "txtRiprapU", "1.5"},
    {3, "txtRiprapD50", "0.5"},
    {3, "txtRiprapT", "1"},
    {3, "txtRiprapP", "0.4"},
    {3, "txtRiprapAoR", "40"},
    {3, "textConduitWidth", "3"},
    {3, "textConduitHeight", "3"},
    {3, "textConduitBaseElevation", "1020"},
    {3, "textConduitProfileStation", "200"},
    {4, "txtStructureID", "SITE1"},
    {4, "txtStartRouting", "1040"},
    {4, "txtValleyFloor", "1020"},
    {7, "txtEntranceLossCoefficient", "0.5"},
    {7, "txtWeirLength", "12"},
    {7, "txtHighStageCrest", "1040"},
    {7, "txtNumOfConduit", "1"},
    {7, "txtLengthOfConduit", "180"},
    {7, "txtDiameterOfConduit", "30"},
    {7, "txtManning", "0.013"},
    {7, "txtInvertElevAtRiser", "1022"},
    {7, "txtInvertElevAtOutlet", "1019"},
    {7, "txtConduitOrificeDischargeCoefficient", "0.6"},
    {7, "txtConduitOrificeArea", "4.91"},
    {7, "txtHighStageWeirCoefficient", "3.1"},
    {7, "txtFilletSize", "6"},
};

// Keys typed into a grid from its first cell, Enter after each value ("" is
// Enter alone).
void TypeGrid(ScreenGrid* g, const std::vector<const char*>& values) {
  // No cell is chosen here: values land in order from whichever cell is current, and the callers
  // count on that being the first.
  g->setFocus(Qt::TabFocusReason);
  for (const char* v : values) {
    QTest::keyClicks(g, v);
    // Enter moves along the row and then to the next one. In the structure table, four columns
    // wide, the eleventh value "450" lands in row 3, column 3.
    QTest::keyClick(g, Qt::Key_Return);
  }
}

TEST_F(TypedDeck, TypedProjectSavesAsTheHandWrittenDeckAndReadsBack) {
  RunCommand("home.cmdNext", shell->homeSub()->widget(), "x");
  InputScreen* s1 = screens().Screen(1);
  QTest::keyClicks(Child<QLineEdit>(s1, "txtWatershedID"), "Test Dam");
  auto* comments = Child<QPlainTextEdit>(s1, "txtComments");
  comments->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(comments, "Small test project");
  Child<QRadioButton>(s1, "optRipRap")->click();
  Child<QRadioButton>(s1, "optInternalErosionBreachAnalysis")->click();

  // Sends keys without clearing the boxes first, so they must be empty, and leaves it to the
  // caller to bring the screen up.
  auto typeScreen = [this](int n) {
    InputScreen* s = screens().Screen(n);
    for (const Field& f : kFields)
      if (f.screen == n) QTest::keyClicks(Child<QLineEdit>(s, f.name), f.text);
  };
  s1->cmdNext->click();
  typeScreen(2);
  screens().Screen(2)->cmdNext->click();
  typeScreen(3);
  TypeGrid(dynamic_cast<DamSurfaceScreen*>(screens().Screen(3))->grdTable,
           {"0", "1060", "200", "1058.5", "400", "1060"});
  screens().Screen(3)->cmdNext->click();
  typeScreen(4);
  TypeGrid(dynamic_cast<StructureTableScreen*>(screens().Screen(4))->grdTable,
           {"1020", "", "0", "0", "1030", "", "90", "20", "1040", "", "450", "52"});
  // The hydrograph screen comes later: its values go into the store.
  const std::string h = "frmHydrographData.";
  inputs().SetText(h + "txtTitle", "TEST");
  inputs().SetText(h + "txtConst", "0.5");
  inputs().SetText(h + "txtStartTime", "0");
  const char* flows[] = {"0", "100", "250", "100", "0"};
  // Store rows count from 1: "250", at r = 2, goes to row 3, column 1.
  for (int r = 0; r < 5; ++r) inputs().SetCell(h + "grdTable", r + 1, 1, flows[r]);

  // Show jumps past screen 5, whose values were just stored, so screen 4's Next is not clicked.
  InputScreen* s6 = Show(6);
  Child<QRadioButton>(s6, "optSingleCir")->click();
  s6->cmdNext->click();
  ASSERT_TRUE(OnView(7));
  typeScreen(7);
  screens().Screen(7)->cmdNext->click();
  ASSERT_TRUE(OnView(8));
  TypeGrid(dynamic_cast<TailwaterRatingScreen*>(screens().Screen(8))->grdTable,
           {"1020", "0", "1025", "900"});
  EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
  // Typing has left the changed mark at -1; the save must set it to 0, and the read further down
  // must keep it there.
  EXPECT_EQ(project().dataChanged, -1);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("TYPED.QLC").toStdString();
  std::string message;
  ASSERT_TRUE(SaveDeck(project(), path, &message)) << message;
  EXPECT_EQ(project().dataChanged, 0);
  const auto written = testsupport::readLines(path);
  const auto golden = testsupport::readLines(std::string(QUELDA_TEST_DATA) + "/screens/typed.QLC");
  // Two empty lists would compare equal, so an empty golden deck has to stop the test here.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(written, golden);
  // The first line must end in CR LF: for a line of n characters the pair is found at position n.
  // With a bare LF it would be found later or not at all.
  EXPECT_EQ(testsupport::readFile(path).find("\r\n"), testsupport::readLines(path)[0].size());

  // Read back into unloaded screens.
  UnloadInputScreens(project());
  // Objects given to deleteLater die only when this event is delivered. Sending it now removes the
  // old screens, so the checks below cannot meet widgets that still hold the typed text.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  {
    // Reading fills the store, which must not count as an edit. The braces end the suspension as
    // soon as the deck is read.
    ChangeTracker::Suspend quiet(shell->changes());
    ReadInputFile(project(), path);
  }
  EXPECT_EQ(project().dataChanged, 0);
  for (const Field& f : kFields) {
    InputScreen* s = screens().Screen(f.screen);
    EXPECT_EQ(Child<QLineEdit>(s, f.name)->text(), f.text) << f.name;
  }
  InputScreen* r1 = screens().Screen(1);
  // The comment was typed without a line end but comes back with one.
  EXPECT_EQ(Child<QPlainTextEdit>(r1, "txtComments")->toPlainText(), "Small test project\n");
  EXPECT_TRUE(Child<QRadioButton>(r1, "optRipRap")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(r1, "optInternalErosionBreachAnalysis")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(screens().Screen(6), "optSingleCir")->isChecked());
  ScreenGrid* crest = dynamic_cast<DamSurfaceScreen*>(screens().Screen(3))->grdTable;
  EXPECT_EQ(crest->CellText(2, 2), "1058.5");
  ScreenGrid* table = dynamic_cast<StructureTableScreen*>(screens().Screen(4))->grdTable;
  EXPECT_EQ(table->CellText(3, 3), "450");
  // The cell passed with Enter alone must return empty, not as a zero.
  EXPECT_EQ(table->CellText(3, 2), "");
  ScreenGrid* tail = dynamic_cast<TailwaterRatingScreen*>(screens().Screen(8))->grdTable;
  EXPECT_EQ(tail->CellText(2, 2), "900");
}

}  // namespace
}  // namespace quelda::test

namespace quelda::test {
namespace {

// A value shortened by Backspace is saved as the grid cell or the box shows
// it: "1021.0" less its last digit is "1021." on the screen and in the deck,
// as a "1021." typed would be.
TEST_F(TypedDeck, AValueShortenedByBackspaceIsSavedAsShown) {
  QTemporaryDir dir;
  const std::string copy = dir.filePath("E.QLC").toStdString();
  ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(QUELDA_TEST_DATA) + "/../../examples/Example/EXAMPLE.QLC"),
                          QString::fromStdString(copy)));
  {
    ChangeTracker::Suspend quiet(shell->changes());
    ReadInputFile(project(), copy);
  }
  ScreenGrid* tail = dynamic_cast<TailwaterRatingScreen*>(Show(8))->grdTable;
  ASSERT_EQ(tail->CellText(2, 1), "1021.0");
  tail->setFocus();
  tail->SetCurrentCell(2, 1);
  QTest::keyClick(tail, Qt::Key_Backspace);
  EXPECT_EQ(tail->CellText(2, 1), "1021.");
  auto* valley = Child<QLineEdit>(Show(4), "txtValleyFloor");
  ASSERT_EQ(valley->text(), "1020.0");
  valley->setFocus();
  // Puts the cursor at the end with nothing selected, so Backspace takes one character and not a
  // whole selection.
  valley->end(false);
  QTest::keyClick(valley, Qt::Key_Backspace);
  EXPECT_EQ(valley->text(), "1020.");
  const std::string path = dir.filePath("S.QLC").toStdString();
  std::string message;
  ASSERT_TRUE(SaveDeck(project(), path, &message)) << message;
  const auto lines = testsupport::readLines(path);
  // Whole lines are compared, padding included: ten blanks, then "1021." and "100", each filled to
  // ten columns.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "          1021.     100       "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "STROUTE   1040.0    1020.     ELEV"), lines.end());
}

}  // namespace
}  // namespace quelda::test
