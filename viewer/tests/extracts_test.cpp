// The two report cuts: the summary of a dam run report and the section of
// one auxiliary spillway.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "viewer/report_extracts.h"

namespace quelda {
namespace {

using testsupport::readFile;

const std::string kGolden = std::string(QUELDA_TEST_DATA) + "/dam/golden/";
// Closes a section because it starts with five asterisks, and cannot open one because its first 40
// characters are all asterisks.
const std::string kStars88(88, '*');

// Ends every line in CR LF, the last one too, so an empty string in the list stands for a blank
// line.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Compares the whole cut with a stored text. Both files are checked for content first, since an
// empty report gives an empty cut and would match an empty expected file.
TEST(ReportSummary, GoldenDamReportGivesBannerDateInputAndSixTables) {
  const std::string report = readFile(kGolden + "PRISM.OUT");
  ASSERT_FALSE(report.empty());
  const std::string expected = readFile(std::string(QUELDA_TEST_DATA) + "/viewer/PRISM.summary.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ExtractReportSummary(report, "/runs/Example/PRISM.OUT"), expected);
}

TEST(ReportSummary, SmallReports) {
  const std::string banner = "Tarvelon Basin Study Program      Execution Date-01/02/2026";
  const std::string date = " Program Date-10/06/2022";
  // The folder and base name come from the path /p/RUN.OUT passed below. In the expected texts
  // this line has a blank line on either side: the cut adds one CR LF after the date line and two
  // after the input line.
  const std::string input = "Input Filename: /p/RUN.QLC";
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // The banner is compared untrimmed, so one leading blank hides it, while date lines and section
  // titles are trimmed first and may be indented. Lines outside a section are dropped, and a
  // section keeps its closing line of asterisks.
  const Case cases[] = {
      {"empty text", "", ""},
      {"no banner, sections all the same", Lines({"********** T 1 ****", "a", kStars88}), ""},
      {"an indented banner is not found", Lines({" " + banner, date, "***** T", kStars88}), ""},
      {"banner, date and one table; lines between dropped",
       Lines({"junk", banner, date, "dropped", "********** T 1 ****", "row", kStars88, "dropped"}),
       Lines({banner, date, "", input, "", "********** T 1 ****", "row", kStars88})},
      {"a 40-asterisk line ends a section but never starts one",
       Lines({banner, date, std::string(40, '*'), "   ***** Error 5", "text", std::string(40, '*'), "after"}),
       Lines({banner, date, "", input, "", "   ***** Error 5", "text", std::string(40, '*')})},
      {"a title as the last line is appended, not counted",
       Lines({banner, date, "***** T"}), Lines({banner, date, "", input, "", "***** T"})},
      {"a table cut off by the end of the text goes as far as it goes",
       Lines({banner, date, "***** T", "a", "b"}),
       Lines({banner, date, "", input, "", "***** T", "a", "b"})},
      {"the effective-stress title starts a section",
       Lines({banner, date, "  Erosionally Effective Stress for Stability Analysis  of X", "r1", "r2",
              "***** end", "x"}),
       Lines({banner, date, "", input, "", "  Erosionally Effective Stress for Stability Analysis  of X",
              "r1", "r2", "***** end"})},
      {"a banner without a date line: no input line",
       Lines({banner, "***** T", "a", kStars88}), Lines({banner, "***** T", "a", kStars88})},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractReportSummary(c.text, "/p/RUN.OUT"), c.expected) << c.what;
}

// The date line raises the counter from -1 to 0 and each closed section adds one, so T6 brings it
// to 6 and the loop stops before T7 and T8 are read.
TEST(ReportSummary, TheSixthCountedSectionEndsTheCut) {
  const std::string banner = "Tarvelon Basin Study Program";
  std::vector<std::string> in = {banner, " Program Date-1"};
  std::vector<std::string> out = {banner, " Program Date-1", "", "Input Filename: RUN.QLC", ""};
  for (int k = 1; k <= 8; ++k) {
    const std::string title = "***** T" + std::to_string(k);
    in.insert(in.end(), {title, "v", kStars88});
    if (k <= 6) out.insert(out.end(), {title, "v", kStars88});
  }
  // A path without an extension simply gains one: "RUN" is printed as RUN.QLC.
  EXPECT_EQ(ExtractReportSummary(testsupport::joinCrLf(in), "RUN"), testsupport::joinCrLf(out));
  // The input line's deck: the extension replaced, dots in folders kept.
  EXPECT_NE(ExtractReportSummary(testsupport::joinCrLf(in), "/a.b/RUN.OUT").find("Input Filename: /a.b/RUN.QLC\r\n"),
            std::string::npos);
}

const std::string kRule93(93, '-');
// Deliberately a different length from kRule93: a report line counts as a rule from 28 hyphens on,
// but the cut writes its own rule of 93, so copying the report's line would fail the tests.
const std::string kHyphens = std::string(88, '-');

TEST(SpillwaySection, SpillwayOneOfAGoldenReport) {
  const std::vector<std::string> golden = testsupport::readLines(kGolden + "PRISM.OUT");
  ASSERT_GT(golden.size(), 90u);
  std::string expected = kRule93 + "\r\n";
  // Counts lines from 1, hence the index less one; the size check above keeps golden[87] in range.
  for (int line = 83; line <= 88; ++line) expected += golden[line - 1] + "\r\n";
  expected += kRule93 + "\r\n\r\n";
  EXPECT_EQ(ExtractSpillwaySection(readFile(kGolden + "PRISM.OUT"), 1), expected);
}

// A table as the report prints it: three heading lines, the identifier line, a blank line, then
// the rows. The caller pads `id` to nine characters, because the search key is "ID =", nine blanks
// and the number, and one blank is already in the text here.
std::string StressTable(const std::string& id, std::initializer_list<std::string> rows) {
  std::string t = Lines({"          Erosionally Effective Stress for Stability Analysis  of Aux. Exit Channel",
                         "          (Refer to Field Manual 412, Chapt. 3, for allowable stresses.)",
                         "                                Auxilliary Spillway",
                         "               ID = " + id + ";  Discharge =     500. cfs", ""});
  for (const auto& r : rows) t += r + "\r\n";
  return t;
}

// Each case gives a listing and the exact cut, which is the label block, two CR LF and the stress
// tables in that order, even where the table comes first in the listing.
TEST(SpillwaySection, SmallListings) {
  const std::string labels = Lines({kHyphens, "Aux Spwy #2 Label:   A", "Aux Spwy #2 Max Hp:   3.1", kHyphens});
  // The closing rule is added without a line end of its own; the two CR LF after it are the
  // separator before the stress tables, which are absent here.
  const std::string labelCut = kRule93 + "\r\n" + Lines({"Aux Spwy #2 Label:   A", "Aux Spwy #2 Max Hp:   3.1"}) +
                               kRule93 + "\r\n\r\n";
  const std::string table2 = StressTable("        2", {"  head", "   1   0.  100.", "", "   2 100.  200.", " max."});
  // Equal to table2 byte for byte: a matching table is copied whole, and its blank row stays
  // because CR LF is not empty after blanks are trimmed.
  const std::string table2Cut =
      Lines({"          Erosionally Effective Stress for Stability Analysis  of Aux. Exit Channel",
             "          (Refer to Field Manual 412, Chapt. 3, for allowable stresses.)",
             "                                Auxilliary Spillway",
             "               ID =         2;  Discharge =     500. cfs", "", "  head", "   1   0.  100.", "",
             "   2 100.  200.", " max."});
  struct Case {
    const char* what;
    std::string text;
    int spillway;
    std::string expected;
  };
  // For spillway 0 the opening rule starts a block that the first "#2" line ends at once, and the
  // closing rule starts it afresh, so a single rule remains. For another spillway's table the
  // three heading lines are copied before its identifier is read, then cut off again; tables
  // copied earlier are kept.
  const Case cases[] = {
      {"nothing found: CR LF twice", "", 2, "\r\n\r\n"},
      {"spillway 0 matches no line: the rule alone", labels, 0, kRule93 + "\r\n\r\n\r\n"},
      {"label block", labels, 2, labelCut},
      {"a label block that is never closed keeps what it collected",
       Lines({kHyphens, "Aux Spwy #2 Label:   A"}), 2, kRule93 + "\r\n" + Lines({"Aux Spwy #2 Label:   A"}) + "\r\n\r\n"},
      {"only the opening rule: 99 characters", Lines({kHyphens, "other"}), 2, kRule93 + "\r\n\r\n\r\n"},
      // The rule that ends a table opens an (empty) label block.
      {"stress table with a blank line inside, ended by hyphens",
       table2 + Lines({kHyphens, "x"}), 2, kRule93 + "\r\n\r\n\r\n" + table2Cut},
      {"another spillway's table leaves no trace; one copied before stays",
       table2 + Lines({kHyphens, "x"}) + StressTable("        3", {"  head", "   9"}) + Lines({kHyphens}), 2,
       kRule93 + "\r\n\r\n\r\n" + table2Cut},
      {"a table of another spillway before the matching one",
       StressTable("        3", {"  head", "   9"}) + table2 + Lines({kHyphens}), 2,
       kRule93 + "\r\n\r\n\r\n" + table2Cut},
  };
  for (const Case& c : cases) {
    const std::string cut = ExtractSpillwaySection(c.text, c.spillway);
    EXPECT_EQ(cut, c.expected) << c.what;
  }
  // The rule's 93 characters, its line end of 2 and the separator of 4 make 99, one below
  // kShortestSpillwayCut, so a cut without any label or table stays under that limit.
  EXPECT_EQ(ExtractSpillwaySection(Lines({kHyphens, "other"}), 2).size(), 99u);
}

}  // namespace
}  // namespace quelda
