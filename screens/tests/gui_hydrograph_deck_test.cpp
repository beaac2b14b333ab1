// A blank hydrograph value through the screen and the deck: Edit > Delete
// empties the 0.75 h cell of the example, the deck is saved under a new
// name and opened again, and every flow keeps its time.
#include <QAction>
#include <QTemporaryDir>

#include "project/deck.h"
#include "project/project.h"
#include "screens/hydrograph_screen.h"
#include "screens/tests/screen_fixture.h"
#include "tests/support/saved_deck.h"
#include "tests/support/test_files.h"

namespace quelda::test {
namespace {

class HydrographDeck : public ScreenFixture {
 protected:
  // Opens a deck as the Open File command does.
  void Open(const std::string& path) {
    UnloadInputScreens(project());
    ResetProjectData(project());
    EXPECT_EQ(ReadInputFile(project(), path), DeckNotes{});
    project().currentInputFile = path;
  }
  // Saves as `name` in the test folder; the deck's and jobs' text, the time
  // the save marked the dam report left out.
  std::string SaveAs(const char* name) {
    const std::string path = dir.filePath(name).toStdString();
    std::string message;
    EXPECT_TRUE(SaveDeck(project(), path, &message)) << message;
    project().currentInputFile = path;
    return testsupport::SavedBytes(path);
  }
  QTemporaryDir dir;
};

TEST_F(HydrographDeck, ADeletedValueStaysBlankAtItsTimeThroughSaveAsAndReopen) {
  ASSERT_TRUE(dir.isValid());
  const std::string example = dir.filePath("EXAMPLE.QLC").toStdString();
  testsupport::writeFile(example,
                         testsupport::readFile(std::string(QUELDA_TEST_DATA) + "/../../examples/Example/EXAMPLE.QLC"));
  Open(example);
  auto* s = Show<HydrographDataScreen>(5);
  ASSERT_NE(s, nullptr);
  QTRY_COMPARE(s->grdTable->CellText(4, 0), QString("0.75"));
  ASSERT_EQ(s->grdTable->CellText(4, 1), QString("44.4"));
  s->grdTable->SetCurrentCell(4, 1);
  QAction* remove = s->findChild<QAction*>("mnuDelete");
  ASSERT_NE(remove, nullptr);
  remove->trigger();
  QTRY_COMPARE(s->grdTable->CellText(4, 1), QString());
  const std::string first = SaveAs("HB1.QLC");
  EXPECT_NE(first.find("\r\n                    6.0       7.1       16.7                96.8      \r\n"),
            std::string::npos);

  // Opened again: the blank cell is where it was, the flows after it at
  // their own times, and a second save gives the bytes of the first.
  Open(dir.filePath("HB1.QLC").toStdString());
  s = Show<HydrographDataScreen>(5);
  ASSERT_NE(s, nullptr);
  QTRY_COMPARE(s->grdTable->CellText(4, 1), QString());
  EXPECT_EQ(s->grdTable->CellText(4, 0), QString("0.75"));
  EXPECT_EQ(s->grdTable->CellText(5, 0), QString("1"));
  EXPECT_EQ(s->grdTable->CellText(5, 1), QString("96.8"));
  EXPECT_EQ(s->grdTable->CellText(6, 1), QString("177.4"));
  EXPECT_EQ(s->grdTable->CellText(100, 1), QString("12.6"));
  EXPECT_EQ(SaveAs("HB1.QLC"), first);
}

}  // namespace
}  // namespace quelda::test
