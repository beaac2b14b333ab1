/*
 * Checks the text helpers against inputs with known results: cutting lines and fields off a
 * string, taking paths apart, reading numbers and writing them back, and finding files whatever
 * the case of their names. Many tests loop over a local table of cases. The file and folder
 * lookups create real directories under the temporary folder, with the process id in the name, and
 * remove them at the end. They expect a file system that tells upper from lower case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <limits>

#include "common/text.h"

using namespace quelda;

namespace {

// Calls pop until the text is used up, so it ends only if each call shortens the text. A pop
// function that left the text unchanged would loop for ever.
std::vector<std::string> PopAll(std::string text, std::string (*pop)(std::string&)) {
  std::vector<std::string> out;
  while (!text.empty()) out.push_back(pop(text));
  return out;
}

}  // namespace

TEST(CommonText, PopCrLfLine) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"AB\r\nCD", {"AB", "CD"}},
      {"AB\r\nCD\r\n", {"AB", "CD"}},
      {"ab\nc", {"a", "c"}},  // a bare LF drops the character before it
      {"\r\n\r\nx", {"", "", "x"}},
      {"only", {"only"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PopAll(c.text, PopCrLfLine), c.lines) << c.text;

  // PopAll does not call pop on an empty text, so that case is checked on its own here.
  std::string empty;
  EXPECT_EQ(PopCrLfLine(empty), "");
  EXPECT_TRUE(empty.empty());
  std::string lfFirst = "\nrest";
  EXPECT_EQ(PopCrLfLine(lfFirst), "");
  EXPECT_EQ(lfFirst, "rest");
}

// The line ends stay in the pieces, so joining them gives the original text back. The last piece
// has none when the text lacked one.
TEST(CommonText, PopLfLineKeepsLineEnds) {
  EXPECT_EQ(PopAll("a\r\nb\nc", PopLfLine), (std::vector<std::string>{"a\r\n", "b\n", "c"}));
  std::string t = "no line feed";
  EXPECT_EQ(PopLfLine(t), "no line feed");
  EXPECT_TRUE(t.empty());
}

TEST(CommonText, PopTabField) {
  EXPECT_EQ(PopAll("a\t\tb", PopTabField), (std::vector<std::string>{"a", "", "b"}));
  std::string t = "x\t";
  EXPECT_EQ(PopTabField(t), "x");
  // A trailing tab leaves an empty text, so a loop that runs until the text is empty, like PopAll,
  // does not see the empty field behind that tab.
  EXPECT_EQ(t, "");
}

TEST(CommonText, PathHelpers) {
  // The table mixes both separators. A dot in a folder name, as in proj.old, is no extension,
  // while a bare trailing dot counts as one: "run." strips to "run" and keeps its listing name.
  struct Case {
    std::string path, fileName, stripped, listing;
  } cases[] = {
      {"C:\\proj\\run1", "run1", "C:\\proj\\run1", "run1.OUT"},
      {"C:\\proj\\run1.QLC", "run1.QLC", "C:\\proj\\run1", "run1.QLC"},
      {"/home/u/proj/run.2.QLC", "run.2.QLC", "/home/u/proj/run.2", "run.2.QLC"},
      {"/home/u/proj.old/run", "run", "/home/u/proj.old/run", "run.OUT"},
      {"C:\\a.b\\c", "c", "C:\\a.b\\c", "c.OUT"},
      {"run", "run", "run", "run.OUT"},
      {"run.", "run.", "run", "run."},
      {".QLC", ".QLC", "", ".QLC"},
      {"/proj/", "", "/proj/", ".OUT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameOfPath(c.path), c.fileName) << c.path;
    EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
    EXPECT_EQ(ListingNameOf(c.path), c.listing) << c.path;
  }
  // Outer blanks go before the extension is looked for, whereas FileNameOfPath below keeps them.
  EXPECT_EQ(StripExtension("  run.QLC  "), "run");
  EXPECT_EQ(FileNameOfPath(" a b "), " a b ");  // no trimming
}

// Positions count from 1. A name without an underscore also gives 1, so the result alone does not
// tell "run" from "_x".
TEST(CommonText, LastUnderscorePos) {
  EXPECT_EQ(LastUnderscorePos("run2_13"), 5);
  EXPECT_EQ(LastUnderscorePos("run"), 1);
  EXPECT_EQ(LastUnderscorePos(""), 1);
  EXPECT_EQ(LastUnderscorePos("_x"), 1);
  EXPECT_EQ(LastUnderscorePos("a_b_c"), 4);
}

TEST(CommonText, ExistingFolderOf) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("quelda_existing_folder" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Proj" / "Runs");
  // This file exists but a.P2D below does not: the last part of a path is taken as a file name and
  // its existence plays no role.
  std::ofstream(root / "Proj" / "deck.QLC") << "x";
  std::string r = root.string();

  EXPECT_EQ(ExistingFolderOf(r + "/Proj/deck.QLC"), r + "/Proj");
  EXPECT_EQ(ExistingFolderOf(r + "/Proj/Runs/a.P2D"), r + "/Proj/Runs");
  // A folder typed in another case comes back spelled as on disk.
  EXPECT_EQ(ExistingFolderOf(r + "/PROJ/deck.QLC"), r + "/Proj");
  // A missing folder: the longest existing part and a separator.
  EXPECT_EQ(ExistingFolderOf(r + "/Proj/missing/x/deck.QLC"), r + "/Proj/");
  // Paths written on other systems.
  EXPECT_EQ(ExistingFolderOf(r + "\\Proj\\deck.QLC"), r + "/Proj");
  EXPECT_EQ(ExistingFolderOf("/deck.QLC"), "/");
  EXPECT_EQ(ExistingFolderOf(""), "");
  fs::remove_all(root);
}

// Text that is not wholly a finite number gives 0: "12abc" does not become 12, and "1e999", beyond
// the range of a double, does not become infinity.
TEST(CommonText, SafeCDbl) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"1.5", 1.5}, {" 2.25 ", 2.25}, {"-3", -3}, {"1e3", 1000}, {".5", 0.5}, {"+4", 4},
      {"", 0},      {"abc", 0},       {"1.2.3", 0}, {"1e999", 0}, {"12abc", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SafeCDbl(c.text), c.value) << c.text;
}

TEST(CommonText, NumbersIgnoreTheLocale) {
  // A Qt application switches LC_NUMERIC; file values must not follow it.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = old ? old : "C";
  // The German locale writes a decimal comma, which would show any dependence on the setting.
  // Where it is not installed, the test goes on in the C locale and shows less.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
  EXPECT_DOUBLE_EQ(SafeCDbl("1.5"), 1.5);
  EXPECT_EQ(FormatRounded(2.96, 1), "3.0");
  EXPECT_EQ(PlainDecimal(-0.125), "-0.125");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CommonText, FormatRounded) {
  // The cases cover carries into a new digit (99.95 to "100.0"), padding of whole numbers (1 to
  // "1.000"), and a small negative value that loses its sign once it rounds to zero.
  struct Case {
    double value;
    int decimals;
    std::string text;
  } cases[] = {
      {2, 1, "2.0"},          {2.96, 1, "3.0"},     {0, 1, "0.0"},     {-3, 1, "-3.0"},
      {-1.24, 1, "-1.2"},     {1, 3, "1.000"},      {-0.04, 1, "0.0"}, {1.23449999, 3, "1.235"},
      {1234.5678, 2, "1234.57"}, {-0.26, 1, "-0.3"}, {0.00001, 2, "0.00"}, {0.006, 2, "0.01"}, {99.95, 1, "100.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRounded(c.value, c.decimals), c.text) << c.value;
}

// Exact halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. 0.125 has an
// exact binary form, so scaled by 100 it is a true tie at 12.5 and falls to 12.
TEST(CommonText, RoundVariantTiesToEven) {
  EXPECT_EQ(RoundVariant(2.5, 0), 2);
  EXPECT_EQ(RoundVariant(3.5, 0), 4);
  EXPECT_EQ(RoundVariant(-2.5, 0), -2);
  EXPECT_DOUBLE_EQ(RoundVariant(1.23456, 2), 1.23);
  EXPECT_DOUBLE_EQ(RoundVariant(0.125, 2), 0.12);
}

TEST(CommonText, PlainDecimalHasNoExponent) {
  // At most 15 significant digits appear; beyond them zeros fill the whole part, so
  // 123456789012345678 ends in 6000.
  struct Case {
    double value;
    std::string text;
  } cases[] = {{0, "0"},           {1e-7, "0.0000001"},  {1.5e17, "150000000000000000"},
               {-2.5, "-2.5"},     {0.1, "0.1"},        {123456789012345678.0, "123456789012346000"},
               {1.0 / 3, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(PlainDecimal(c.value), c.text);
  // No number (a read-out divided by a zero interval): a word, never a throw.
  EXPECT_EQ(PlainDecimal(INFINITY), "Inf");
  EXPECT_EQ(PlainDecimal(-INFINITY), "-Inf");
  EXPECT_EQ(PlainDecimal(NAN), "NaN");
  EXPECT_EQ(FormatRounded(INFINITY, 2), "Inf");
}

// The ends of the range: every value has a text, none throws, and a value
// too wide for a field is told apart before it is cut.
TEST(CommonText, NumbersAtTheEndsOfTheRangeHaveTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    // A null pointer skips the text check: for 1e-320 just the width matters here.
    const char* plain;
    // The width covers the characters before the point, including a minus sign: -999999999.25 has
    // exactly ten of them and 12345678901 has eleven.
    bool fitsTen;
  } cases[] = {
      {inf, "Inf", false},
      {-inf, "-Inf", false},
      {std::numeric_limits<double>::quiet_NaN(), "NaN", false},
      {9999999999.5, "9999999999.5", true},
      {-999999999.25, "-999999999.25", true},
      {12345678901.0, "12345678901", false},
      {1e-320, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.plain) {
      EXPECT_EQ(PlainDecimal(c.value), c.plain);
    }
    EXPECT_EQ(WholePartFits(c.value, 10), c.fitsTen);
  }
  EXPECT_EQ(PlainDecimal(1e308), "1" + std::string(308, '0'));
  EXPECT_EQ(PlainDecimal(-1.7e308).substr(0, 4), "-170");
  // One minus sign and 309 digits.
  EXPECT_EQ(PlainDecimal(-1.7e308).size(), 310u);
  // Rounding a value whose scaling overflows leaves it as it is.
  EXPECT_EQ(RoundVariant(1.7e308, 2), 1.7e308);
  EXPECT_EQ(RoundVariant(-inf, 1), -inf);
  EXPECT_EQ(GeneralNumber(1e308, 6), "1E+308");
}

TEST(CommonText, LogBase10) {
  // The result is a quotient of two natural logarithms, so a tiny tolerance is allowed.
  EXPECT_NEAR(LogBase10(1000.0), 3.0, 1e-12);
  EXPECT_NEAR(LogBase10(std::string_view("0.01")), -2.0, 1e-12);
  EXPECT_THROW(LogBase10(0.0), std::invalid_argument);
  EXPECT_THROW(LogBase10(-1.0), std::invalid_argument);
  // Text that is no number throws the same exception type as a number outside the domain, so a
  // caller can catch both alike.
  EXPECT_THROW(LogBase10(std::string_view("abc")), std::invalid_argument);
}

TEST(CommonText, RemoveChar) {
  EXPECT_EQ(RemoveChar("1,25", ","), "125");
  EXPECT_EQ(RemoveChar("1,234,567.5", ","), "1234567.5");
  EXPECT_EQ(RemoveChar("", ","), "");
  EXPECT_EQ(RemoveChar("a,,b", ",,"), "a,,b");  // more than one character removes nothing
}

TEST(CommonText, FindFileNoCaseFindsTheFileARunWroteWhateverTheCaseOfItsExtension) {
  namespace fs = std::filesystem;
  // The files are created before the lookup and asked is the name looked for. The lookup matches
  // whole names, so "SAMP1.lh" does not find "SAMP1.lhi".
  struct Case {
    std::vector<const char*> files;
    const char* asked;
    const char* found;  // nullptr: nothing
  };
  const Case cases[] = {
      {{"SAMP1_1.OUT"}, "SAMP1_1.out", "SAMP1_1.OUT"},
      {{"SAMP1.lhi"}, "SAMP1.LHI", "SAMP1.lhi"},
      {{"SAMP1.lhi", "SAMP1.LHI"}, "SAMP1.LHI", "SAMP1.LHI"},          // the exact name first
      {{"RUN.out"}, "run.OUT", "RUN.out"},                             // the whole name in another case
      {{"RUN.out", "run.out"}, "run.OUT", "run.out"},                  // the same base name first
      {{"x.oUT", "x.Out"}, "x.OUT", "x.Out"},                          // byte order, not listing order
      {{"RUN.out"}, "other.OUT", nullptr},
      {{"SAMP1.lhi"}, "SAMP1.lh", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const fs::path dir = fs::temp_directory_path() / ("quelda_nocase" + std::to_string(::getpid()));
    // Emptied for each case, since a file left from the case before could be found instead of the
    // expected one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : c.files) std::ofstream(dir / f) << "x";
    const auto found = FindFileNoCase(dir / c.asked);
    const std::string opened = OpenablePath((dir / c.asked).string());
    if (c.found) {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, dir / c.found);
      EXPECT_EQ(opened, (dir / c.found).string());
    } else {
      EXPECT_FALSE(found.has_value());
      EXPECT_EQ(opened, (dir / c.asked).string()) << "a missing file is opened as asked, and fails";
    }
    fs::remove_all(dir);
  }
  // A folder that does not exist counts as nothing found and raises no exception.
  EXPECT_FALSE(FindFileNoCase(fs::temp_directory_path() / "quelda-no-such-folder" / "x").has_value());
  EXPECT_EQ(OpenablePath(""), "");
}

TEST(CommonText, GeneralNumberTexts) {
  // general is the plain form. signedText keeps one place for the sign, a blank when the number is
  // not negative, and drops the zero before the point, so 0.5 becomes " .5". The whole number 0
  // keeps its digit.
  struct Case {
    double value;
    int digits;
    const char* general;
    const char* signedText;
  };
  const Case cases[] = {
      {12.5, 7, "12.5", " 12.5"},
      {0.5, 7, "0.5", " .5"},
      {-0.5, 7, "-0.5", "-.5"},
      {0, 7, "0", " 0"},
      {50, 7, "50", " 50"},
      {-1.25, 7, "-1.25", "-1.25"},
      {10.19999980926514, 7, "10.2", " 10.2"},   // a single-precision 10.2
      {1234567.8, 7, "1234568", " 1234568"},
      {12.34000015258789, 7, "12.34", " 12.34"},
      {0.1 + 0.2, 15, "0.3", " .3"},
      {2.5e16, 7, "2.5E+16", " 2.5E+16"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralNumber(c.value, c.digits), c.general) << c.value;
    EXPECT_EQ(SignedGeneralNumber(c.value, c.digits), c.signedText) << c.value;
  }
}
