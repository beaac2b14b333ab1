// The key filters of numeric fields and grid cells, and the grid typing
// buffer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
  for (char c : std::string("1-2..3")) cell = b.Type(c).value_or("refused");
  EXPECT_EQ(cell, "1-2..3");
}

TEST(TypingBuffer, ACellTakesTheTenCharactersOfItsDeckField) {
  // An elevation typed with many digits keeps what its ten-column field
  // keeps: the eleventh key is refused and the cell stays as it was.
  CellTypingBuffer b;
  std::vector<std::optional<std::string>> typed;
  for (char c : std::string("1048.123456")) typed.push_back(b.Type(c));
  EXPECT_EQ(typed[9], "1048.12345");
  EXPECT_EQ(typed[10], std::nullopt);
  EXPECT_EQ(b.Text(), "1048.12345");
  // Backspace makes room for one more.
  EXPECT_EQ(b.Backspace("1048.12345"), "1048.1234");
  EXPECT_EQ(b.Type('9'), "1048.12349");
}

TEST(NumberBoxes, KindsByName) {
  const std::pair<const char*, BoxKind> cases[] = {
      {"frmProjectInformation.txtWatershedID", BoxKind::FreeText},
      {"frmStructureTable.txtStructureID", BoxKind::FreeText},
      {"frmHydrographData.txtTitle", BoxKind::FreeText},
      {"frmAuxSpillways.txtsway(1)", BoxKind::FreeText},
      {"frmAuxSpillwayProfile.txtDescript", BoxKind::FreeText},
      {"frmDamSurface.txtCrestWidth", BoxKind::Number},
      {"Properties.txtKd", BoxKind::Number},
      {"frmAuxSpillwayProfile.txtDetach", BoxKind::Number},
      {"frmPSConduit.txtWeirLength", BoxKind::Number},
      {"frmStructureTable.txtValleyFloor", BoxKind::SignedNumber},
      {"frmPSConduit.txtInvertElevAtOutlet", BoxKind::SignedNumber},
      {"frmHeadcut.txtb2", BoxKind::SignedNumber},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(TextBoxKind(name), kind) << name;
}

TEST(NumberBoxes, TextThatIsANumberBeingWritten) {
  struct Case {
    const char32_t* text;
    bool number, signedNumber;
  };
  const Case cases[] = {
      {U"", true, true},        {U"12", true, true},     {U"1.", true, true},
      {U".5", true, true},      {U"-", false, true},     {U"-2.5", false, true},
      {U"1.2.3", false, false}, {U"1-2", false, false},  {U"--1", false, false},
      {U"abc", false, false},   {U"1e3", true, true},    {U" 1", false, false},
      {U"+1", false, false},    {U"1,5", false, false},  {U"1.5e", true, true},
      {U"1.5e-", true, true},   {U"1.5E+3", true, true}, {U"-1e3", false, true},
      {U"e3", false, false},    {U".e3", false, false},  {U"1e3.5", false, false},
      {U"1e3e", false, false},  {U"1e--3", false, false},
  };
  for (const Case& c : cases) {
    const std::u32string t = c.text;
    EXPECT_EQ(NumberTextAllowed(t, BoxKind::Number), c.number) << std::string(t.begin(), t.end());
    EXPECT_EQ(NumberTextAllowed(t, BoxKind::SignedNumber), c.signedNumber) << std::string(t.begin(), t.end());
    EXPECT_TRUE(NumberTextAllowed(t, BoxKind::FreeText));
  }
}

TEST(NumberBoxes, KeysByWhatTheyWouldLeave) {
  struct Case {
    BoxKind kind;
    const char32_t* text;
    int start, length;
    char32_t key;
    KeyVerdict verdict;
  };
  const Case cases[] = {
      {BoxKind::Number, U"12", 2, 0, U'.', KeyVerdict::Accept},
      {BoxKind::Number, U"1.2", 3, 0, U'.', KeyVerdict::Refuse},    // a second point
      {BoxKind::Number, U"1.2", 1, 1, U'.', KeyVerdict::Accept},    // typed over the point
      {BoxKind::Number, U"12", 0, 0, U'-', KeyVerdict::Refuse},     // no negatives here
      {BoxKind::SignedNumber, U"12", 0, 0, U'-', KeyVerdict::Accept},
      {BoxKind::SignedNumber, U"12", 1, 0, U'-', KeyVerdict::Refuse},  // only leading
      {BoxKind::SignedNumber, U"-12", 0, 0, U'-', KeyVerdict::Refuse},
      {BoxKind::SignedNumber, U"-12", 0, 3, U'-', KeyVerdict::Accept},
      {BoxKind::Number, U"12", 2, 0, U'a', KeyVerdict::Refuse},
      {BoxKind::Number, U"12", 2, 0, U' ', KeyVerdict::Refuse},
      {BoxKind::Number, U"12", 2, 0, 8, KeyVerdict::Backspace},
      {BoxKind::Number, U"12", 2, 0, 13, KeyVerdict::Enter},
      {BoxKind::Number, U"12", 2, 0, 1, KeyVerdict::Pass},    // Ctrl+A
      {BoxKind::Number, U"12", 2, 0, 22, KeyVerdict::Pass},   // Ctrl+V: the paste is checked whole
      {BoxKind::Number, U"12", 2, 0, 0, KeyVerdict::Pass},    // an arrow
      {BoxKind::FreeText, U"Dam", 3, 0, U'x', KeyVerdict::Pass},
      {BoxKind::Number, U"12", 9, 4, U'3', KeyVerdict::Accept},  // a stray cursor is clamped
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberBoxKey(c.key, c.kind, c.text, c.start, c.length, kGridCellWidth), c.verdict)
        << static_cast<int>(c.key) << " at " << c.start;
}

// A power of ten typed into a box reaches the store written out: the dam
// engine reads "1.5E3" as 1.53. Typed key by key, "1.5e3" no longer loses
// its "e" to a beep and becomes 1.53.
TEST(NumberBoxes, APowerOfTenIsKeptWrittenOut) {
  const std::pair<const char32_t*, const char*> cases[] = {
      {U"1.5e3", "1500"},   {U"1.5E3", "1500"},  {U"25e-3", "0.025"}, {U"-1.25e1", "-12.5"},
      {U"1.5e", "1.5"},     {U"1.5e-", "1.5"},   {U"2e+2", "200"},    {U"1.000e0", "1"},
      {U"0.5e1", "5"},      {U"12", "12"},       {U"1.50", "1.50"},   {U"", ""},
      {U"1e-9", "0.000000001"}, {U"1e-0001", "0.1"}, {U"5e0002", "500"}, {U"1e-0000000012", "0.000000000001"},
  };
  for (const auto& [text, kept] : cases) EXPECT_EQ(BoxNumberText(text), kept) << BoxNumberText(text);
  // Typed key by key into an empty box of ten columns.
  std::u32string box;
  for (const char32_t key : std::u32string(U"1.5e3")) {
    ASSERT_EQ(NumberBoxKey(key, BoxKind::Number, box, static_cast<int>(box.size()), 0, kGridCellWidth),
              KeyVerdict::Accept)
        << static_cast<char>(key);
    box += key;
  }
  EXPECT_EQ(BoxNumberText(box), "1500");
  // The width counts the number written out: 1e-9 takes eleven columns.
  EXPECT_EQ(NumberBoxKey(U'9', BoxKind::Number, U"1e-", 3, 0, kGridCellWidth), KeyVerdict::Refuse);
  EXPECT_EQ(NumberBoxKey(U'-', BoxKind::Number, U"1e", 2, 0, kGridCellWidth), KeyVerdict::Accept);
  EXPECT_EQ(NumberBoxKey(U'-', BoxKind::Number, U"1", 0, 0, kGridCellWidth), KeyVerdict::Refuse);
}

// A box holds no more characters than its deck field, as a grid cell does.
TEST(NumberBoxes, KeysPastTheFieldAreRefused) {
  struct Case {
    const char32_t* text;
    int start, length;
    std::size_t width;
    KeyVerdict verdict;
  };
  const Case cases[] = {
      {U"123456789", 9, 0, 10, KeyVerdict::Accept},   // the tenth column
      {U"1234567890", 10, 0, 10, KeyVerdict::Refuse},  // an eleventh
      {U"1234567890", 0, 0, 10, KeyVerdict::Refuse},   // wherever the cursor is
      {U"1234567890", 3, 1, 10, KeyVerdict::Accept},   // typed over a character
      {U"-123456789", 10, 0, 10, KeyVerdict::Refuse},  // the sign takes a column
      {U"1234", 4, 0, 5, KeyVerdict::Accept},
      {U"12345", 5, 0, 5, KeyVerdict::Refuse},
      {U"12345678", 8, 0, 9, KeyVerdict::Accept},
      {U"123456789", 9, 0, 9, KeyVerdict::Refuse},
  };
  for (const Case& c : cases) {
    const std::u32string text = c.text;
    EXPECT_EQ(NumberBoxKey(U'7', BoxKind::SignedNumber, text, c.start, c.length, c.width), c.verdict)
        << text.size() << " of " << c.width << " at " << c.start;
    // Backspace and the editing keys are never refused for the width.
    EXPECT_EQ(NumberBoxKey(8, BoxKind::SignedNumber, text, c.start, c.length, c.width), KeyVerdict::Backspace);
  }
  // The fields narrower than a grid cell: the number of conduits and their
  // length in PSpDATA, the bottom width in the dam deck's ASSURFACE.
  const std::pair<const char*, std::size_t> widths[] = {{"frmPSConduit.txtNumOfConduit", 5},
                                                        {"frmPSConduit.txtLengthOfConduit", 5},
                                                        {"frmAuxSpillwayProfile.txtBottom", 9},
                                                        {"frmPSConduit.txtManning", 10},
                                                        {"frmDamSurface.txtCrestWidth", 10},
                                                        {"frmHydrographData.txtStartTime", 10}};
  for (const auto& [name, width] : widths) EXPECT_EQ(BoxFieldWidth(name), width) << name;
}

// A pasted value must be a number as it stands, of at most the ten
// characters typing lets a cell hold, negative only where the grid takes a
// minus sign.
TEST(PastedValues, OnlyWholeNumbersTypingCouldGiveGoIn) {
  struct Case {
    const char* text;
    PastedValueFault withMinus, withoutMinus;
  };
  using F = PastedValueFault;
  const Case cases[] = {
      {"", F::None, F::None},
      {"12", F::None, F::None},
      {"1048.5", F::None, F::None},
      {".5", F::None, F::None},
      {"5.", F::None, F::None},
      {"-2.5", F::None, F::Negative},
      {"1234567890", F::None, F::None},
      {"12345678901", F::TooLong, F::TooLong},
      {"-123456789", F::None, F::Negative},
      {"abc", F::NotANumber, F::NotANumber},
      {"12x", F::NotANumber, F::NotANumber},
      {"x1", F::NotANumber, F::NotANumber},
      {"1..2", F::NotANumber, F::NotANumber},
      {"-5.5.5", F::NotANumber, F::NotANumber},
      {"-", F::NotANumber, F::NotANumber},
      {".", F::NotANumber, F::NotANumber},
      {"-.", F::NotANumber, F::NotANumber},
      {"1-2", F::NotANumber, F::NotANumber},
      {"--1", F::NotANumber, F::NotANumber},
      {"1 2", F::NotANumber, F::NotANumber},
      {"1,000", F::NotANumber, F::NotANumber},
      {"1e3", F::NotANumber, F::NotANumber},
      {"+1", F::NotANumber, F::NotANumber},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridValueFault(c.text, true), c.withMinus) << c.text;
    EXPECT_EQ(GridValueFault(c.text, false), c.withoutMinus) << c.text;
  }
}
