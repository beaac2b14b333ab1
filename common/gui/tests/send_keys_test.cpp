/*
 * Checks how a key string becomes key events and how those reach a widget. KeyStringEvents turns
 * the text into a list of presses and releases, which the table test compares without a window.
 * DeliverKeyEvents gives such a list to a named widget, while SendKeyString finds its target
 * itself and acts only once the event loop runs. The delivery tests therefore show and activate a
 * window first, and wait for the result after SendKeyString.
 */
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>

#include "common/gui/data_grid.h"
#include "common/gui/send_keys.h"
#include "common/gui/tests/qt_app.h"

namespace quelda {
namespace {

using E = KeyEvent;
// How long a test waits for posted keys to arrive: generous, for a loaded machine.
constexpr int kLongWait = 20000;
constexpr std::uint32_t X = E::kExtended, U = E::kKeyUp, UNI = E::kUnicode;

// The last member stays an empty QChar; Show leaves it out, so the table does not check it.
E K(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags) { return E{vk, scan, flags, QChar()}; }

// Comparing the events as text makes a failed case print both sequences in full.
std::string Show(const std::vector<E>& ev) {
  std::ostringstream s;
  for (const E& e : ev) s << '(' << e.vk << ',' << e.scan << ',' << e.flags << ')';
  return s.str();
}

const E ShiftDown = K(16, 0, 0), ShiftUp = K(16, 0, U);

// A key is a press with scan code 0 followed by a release that carries the scan code; the extended
// flag is on the press only. Shift and Ctrl have scan code 0 both ways and enclose the keys they
// apply to.
TEST(GuiSendKeys, KeyStringEvents) {
  struct Case {
    const char* keys;
    bool caps;
    std::vector<E> want;
  };
  // Caps lock reverses the need for Shift: with it on, "A" goes without and "a" with. A count of 0
  // still sends the key once and 2.5 sends it twice. Of an unknown name such as {xyz} only the
  // first letter is sent, and a lone opening bracket or brace sends nothing. Characters like
  // U+00E9 go as Unicode events, with key code 0 and the character in the scan field.
  const Case cases[] = {
      {"{end}", false, {K(35, 0, X), K(35, 0x4F, U)}},
      {"{DOWN 3}", false,
       {K(40, 0, X), K(40, 0x50, U), K(40, 0, X), K(40, 0x50, U), K(40, 0, X), K(40, 0x50, U)}},
      {"{UP}", false, {K(38, 0, X), K(38, 0x48, U)}},
      {"A", false, {ShiftDown, K(65, 0, 0), K(65, 0x1E, U), ShiftUp}},
      {"A", true, {K(65, 0, 0), K(65, 0x1E, U)}},
      {"a", true, {ShiftDown, K(65, 0, 0), K(65, 0x1E, U), ShiftUp}},
      {"a", false, {K(65, 0, 0), K(65, 0x1E, U)}},
      {"~", false, {K(13, 0, 0), K(13, 0x1C, U)}},
      {"{~}", false, {ShiftDown, K(0xC0, 0, 0), K(0xC0, 0x29, U), ShiftUp}},
      {"+(ab)", false,
       {ShiftDown, K(65, 0, 0), K(65, 0x1E, U), K(66, 0, 0), K(66, 0x30, U), ShiftUp}},
      {"^+{END}", false,
       {K(17, 0, 0), ShiftDown, K(35, 0, X), K(35, 0x4F, U), ShiftUp, K(17, 0, U)}},
      {"(", false, {}},
      {"{", false, {}},
      {"()", false, {ShiftDown, K('0', 0, 0), K('0', 0x0B, U), ShiftUp}},
      {")", false, {ShiftDown, K('0', 0, 0), K('0', 0x0B, U), ShiftUp}},
      {"{}}", false, {ShiftDown, K(0xDD, 0, 0), K(0xDD, 0x1B, U), ShiftUp}},
      {"{+}", false, {ShiftDown, K(0xBB, 0, 0), K(0xBB, 0x0D, U), ShiftUp}},
      {"{PAUSE}", false, {K(19, 0, 0), K(19, 0x45, U)}},
      {"{BREAK}", false, {K(19, 0, X), K(19, 0x45, U)}},
      {"{F12 2}", false, {K(123, 0, 0), K(123, 0x58, U), K(123, 0, 0), K(123, 0x58, U)}},
      {"{F12 0}", false, {K(123, 0, 0), K(123, 0x58, U)}},
      {"{F1 2.5}", false, {K(112, 0, 0), K(112, 0x3B, U), K(112, 0, 0), K(112, 0x3B, U)}},
      {"{xyz}", false, {K('X', 0, 0), K('X', 0x2D, U)}},
      {"{x 2}", false, {K('X', 0, 0), K('X', 0x2D, U), K('X', 0, 0), K('X', 0x2D, U)}},
      {"\xc3\xa9", false, {K(0, 0xE9, UNI), K(0, 0xE9, UNI | U)}},
      {"\xce\xa9", false, {K(0, 0x3A9, UNI), K(0, 0x3A9, UNI | U)}},
      {"+", false, {ShiftDown, ShiftUp}},
      {"1 ", false, {K('1', 0, 0), K('1', 0x02, U), K(32, 0, 0), K(32, 0x39, U)}},
  };
  for (const Case& c : cases) {
    const auto got = KeyStringEvents(QString::fromUtf8(c.keys), c.caps);
    EXPECT_EQ(Show(got), Show(c.want)) << c.keys << (c.caps ? " (caps)" : "");
  }
}

// A large count is not cut short: 300 presses and 300 releases make 600 events.
TEST(GuiSendKeys, ManyKeysInOneCall) {
  const auto ev = KeyStringEvents("{DOWN 300}");
  EXPECT_EQ(ev.size(), 600u);
}

class GuiSendKeysDelivery : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }
};

TEST_F(GuiSendKeysDelivery, DownMovesTheGridsCurrentCellOneRow) {
  DataGrid grid(6, 3, 1, 1);
  grid.show();
  grid.activateWindow();
  grid.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetCurrentCell(2, 1);
  DeliverKeyEvents(KeyStringEvents("{DOWN}"), &grid);
  // Lets the event loop finish queued work before the current cell is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 1);
  DeliverKeyEvents(KeyStringEvents("{UP}"), &grid);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GuiSendKeysDelivery, EndMovesTheCursorToTheEndOfALineEdit) {
  QLineEdit edit;
  edit.setText("/home/user/projects/");
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  // setText leaves the cursor at the end, so without this the check would pass with no key
  // delivered.
  edit.setCursorPosition(0);
  DeliverKeyEvents(KeyStringEvents("{end}"), &edit);
  QCoreApplication::processEvents();
  EXPECT_EQ(edit.cursorPosition(), edit.text().size());
}

TEST_F(GuiSendKeysDelivery, SendKeyStringGoesToTheFocusedWidgetAfterTheHandler) {
  QLineEdit edit;
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  // Being exposed is not enough here: the target is the focused widget, and focus needs an active
  // window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
  ASSERT_EQ(QApplication::focusWidget(), &edit);
  edit.setText("abc");
  edit.setCursorPosition(0);
  SendKeyString("{end}", false);
  EXPECT_EQ(edit.cursorPosition(), 0);  // not before the handler returns
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit.cursorPosition() == 3; }, kLongWait));
  // The cursor stands after "abc" by now. Plus applies Shift to the next key only, so "x+y" types
  // x and then Y.
  SendKeyString("x+y", false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == "abcxY"; }, kLongWait)) << edit.text().toStdString();
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// The row goes 1, 2, 4, 3. Each send is waited for before the next, so a lost or doubled key shows
// at its own step.
TEST_F(GuiSendKeysDelivery, SendKeyStringDownMovesTheFocusedGrid) {
  DataGrid grid(6, 3, 1, 1);
  grid.show();
  grid.activateWindow();
  grid.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  grid.SetCurrentCell(1, 1);
  SendKeyString("{DOWN}", false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 2; }, kLongWait));
  SendKeyString("{DOWN 2}", false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 4; }, kLongWait));
  SendKeyString("{UP}", false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 3; }, kLongWait));
  EXPECT_EQ(grid.Col(), 1);
}

}  // namespace
}  // namespace quelda

namespace quelda {
namespace {

// A dialog that sends keys to its own field while it loads (before it is
// shown and made active) gets them, not the window that was active before.
TEST_F(GuiSendKeysDelivery, KeysSentWhileAModalDialogLoadsGoToTheDialog) {
  QLineEdit other;
  other.setText("xyz");
  other.show();
  other.activateWindow();
  other.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // A stray End key would move this cursor to 3, which the last check would notice.
  other.setCursorPosition(0);

  QDialog dialog;
  auto* field = new QLineEdit(&dialog);
  field->setText("/home/user/");
  // The dialog is not shown yet, so this only marks the field as the one to get focus once the
  // dialog is active.
  field->setFocus();
  field->setCursorPosition(0);
  // Sent while the other window is still active, and before the dialog is modal or visible. The
  // target must therefore be settled when the keys are delivered, not at this call.
  SendKeyString("{end}", false);
  dialog.setModal(true);
  dialog.show();
  // Showing selects the whole field; the End key, once delivered, clears that.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return field->cursorPosition() == field->text().size() && !field->hasSelectedText(); },
      kLongWait));
  EXPECT_EQ(other.cursorPosition(), 0);
  dialog.hide();
}

}  // namespace
}  // namespace quelda
