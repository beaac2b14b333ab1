// The key filters of numeric fields and grid cells, and the grid typing
// buffer.
#include <gtest/gtest.h>

#include <string>

#include "screens/entry.h"

using namespace quelda;

TEST(KeyFilter, NumericFieldsTakeDigitsPointAndBackspace) {
  for (char c : std::string("0123456789.")) {
    EXPECT_EQ(NumericFieldKey(static_cast<char32_t>(c)), KeyVerdict::Accept) << c;
  }
  EXPECT_EQ(NumericFieldKey(8), KeyVerdict::Backspace);
  EXPECT_EQ(NumericFieldKey(13), KeyVerdict::Enter);
  // Letters, signs, blanks, commas and the clipboard shortcuts' characters
  // (Ctrl+C, Ctrl+V, Ctrl+X) are refused.
  for (char32_t k : {U'a', U'Z', U'-', U'+', U' ', U',', U'e', char32_t(3), char32_t(22),
                     char32_t(24), U'\u00e9'})
    EXPECT_EQ(NumericFieldKey(k), KeyVerdict::Refuse) << static_cast<int>(k);
  // Keys without a character are the widget's own.
  for (char32_t k : {char32_t(0), char32_t(9), char32_t(27), char32_t(127)})
    EXPECT_EQ(NumericFieldKey(k), KeyVerdict::Pass) << static_cast<int>(k);
}

TEST(KeyFilter, GridCellsTakeTheMinusSignWhereAllowed) {
  EXPECT_EQ(GridCellKey(U'-', true), KeyVerdict::Accept);
  EXPECT_EQ(GridCellKey(U'-', false), KeyVerdict::Refuse);
  EXPECT_EQ(GridCellKey(U'7', false), KeyVerdict::Accept);
  EXPECT_EQ(GridCellKey(U'+', true), KeyVerdict::Refuse);
  EXPECT_EQ(GridCellKey(U'x', true), KeyVerdict::Refuse);
  EXPECT_EQ(GridCellKey(13, true), KeyVerdict::Enter);
}

TEST(TypingBuffer, FirstKeyReplacesTheCellAndBackspaceStartsFromIt) {
  CellTypingBuffer b;
  // "12" typed into a cell that showed "5".
  EXPECT_EQ(b.Type('1'), "1");
  EXPECT_EQ(b.Type('2'), "12");
  // Backspace on "12.5" right after selecting the cell.
  b.Clear();
  EXPECT_EQ(b.Backspace("12.5"), "12.");
  // And on what was typed since.
  b.Clear();
  b.Type('1');
  b.Type('0');
  EXPECT_EQ(b.Backspace("10"), "1");
  EXPECT_EQ(b.Backspace("1"), "");
  // Nothing to remove: nothing changes.
  EXPECT_EQ(b.Backspace(""), std::nullopt);
  // Any sequence of accepted characters is kept as typed.
  b.Clear();
  std::string cell;
  for (char c : std::string("1-2..3")) cell = b.Type(c);
  EXPECT_EQ(cell, "1-2..3");
}
