// The printout of the summary grids without a printer: pages by paper width
// and height, the rules and texts of a page, the Type labels and the header
// lines, at one page unit per character.
#include <gtest/gtest.h>

#include "summaries/print_layout.h"

namespace quelda {
namespace {

double OneUnitPerCharacter(const std::string& s) { return static_cast<double>(s.size()); }

const PrintSheet kLetter{12240, 15840};

// A table of `entries` entries "E<k>" and `fields` fields "F<k>", value "v<e>.<f>".
PrintTable Table(int entries, int fields, bool byColumn, std::vector<RowKind> kinds = {}) {
  PrintTable t;
  t.byColumn = byColumn;
  t.statistics = !kinds.empty();
  t.kinds = kinds;
  for (int f = 0; f < fields; ++f) t.fieldLabels.push_back("F" + std::to_string(f));
  for (int e = 0; e < entries; ++e) {
    t.entryNames.push_back("E" + std::to_string(e));
    std::vector<std::string> row;
    for (int f = 0; f < fields; ++f) row.push_back("v" + std::to_string(e) + "." + std::to_string(f));
    t.values.push_back(row);
  }
  return t;
}

std::vector<int> ColumnsOf(const std::vector<PrintPage>& pages) {
  std::vector<int> out;
  for (const auto& p : pages) out.push_back(p.columns);
  return out;
}

// The texts of a page printed at height y.
std::vector<std::string> TextsAt(const PrintPage& page, double y) {
  std::vector<std::string> out;
  for (const auto& t : page.texts)
    if (std::abs(t.y - y) < 1e-9) out.push_back(t.text);
  return out;
}

TEST(SummaryPrint, ColumnsPerPageFollowThePaperWidth) {
  struct Case {
    int width, columns;
  };
  for (const Case c : {Case{12240, 4}, Case{15840, 6}, Case{11906, 4}, Case{16838, 7}, Case{5700, 0}})
    EXPECT_EQ(PrintColumnsPerPage(c.width), c.columns) << c.width;
}

TEST(SummaryPrint, ColumnBlocksByRow) {
  const auto ten = LayoutSummaryPrint(Table(10, 3, false), TableKind::Dam, kLetter, OneUnitPerCharacter);
  EXPECT_EQ(ColumnsOf(ten), (std::vector<int>{4, 4, 2}));
  EXPECT_EQ(TextsAt(ten[1], 0.8), (std::vector<std::string>{"E4", "E5", "E6", "E7"}));
  EXPECT_EQ(TextsAt(ten[2], 0.8), (std::vector<std::string>{"E8", "E9"}));
  // Row labels and cells of the last page's first body row.
  EXPECT_EQ(TextsAt(ten[2], 6 + 0.125), (std::vector<std::string>{"F0", "v8.0", "v9.0"}));
  // An exact multiple: no empty page after it.
  EXPECT_EQ(ColumnsOf(LayoutSummaryPrint(Table(8, 3, false), TableKind::Dam, kLetter, OneUnitPerCharacter)),
            (std::vector<int>{4, 4}));
}

TEST(SummaryPrint, TheTypeColumnRepeatsOnEveryPageByColumn) {
  const std::vector<RowKind> kinds = {RowKind::Max, RowKind::Mean, RowKind::Min, RowKind::Single};
  const auto pages = LayoutSummaryPrint(Table(4, 7, true, kinds), TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(ColumnsOf(pages), (std::vector<int>{4, 4, 2}));
  EXPECT_EQ(TextsAt(pages[0], 0.8), (std::vector<std::string>{"Type", "F0", "F1", "F2"}));
  EXPECT_EQ(TextsAt(pages[2], 0.8), (std::vector<std::string>{"Type", "F6"}));
  // Every page starts its Type column afresh; By Column the mean and minimum
  // labels carry a blank.
  for (const auto& page : pages) {
    EXPECT_EQ(TextsAt(page, 5 + 0.125)[1], "Max.");
    EXPECT_EQ(TextsAt(page, 5 + 1.95 + 0.125)[1], "Mean ");
    EXPECT_EQ(TextsAt(page, 5 + 3.9 + 0.125)[1], "Min. ");
    EXPECT_EQ(TextsAt(page, 5 + 5.85 + 0.125)[1], "Single Instance");
  }
  EXPECT_EQ(TextsAt(pages[2], 5 + 0.125), (std::vector<std::string>{"E0", "Max.", "v0.6"}));
}

TEST(SummaryPrint, ATripleAcrossAPageBreakByRow) {
  const std::vector<RowKind> kinds = {RowKind::Single, RowKind::Single, RowKind::Max,
                                      RowKind::Mean,   RowKind::Min,    RowKind::Single};
  const auto pages = LayoutSummaryPrint(Table(6, 2, false, kinds), TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(pages.size(), 2u);
  const double typeRow = 6 + 0.125;
  EXPECT_EQ(TextsAt(pages[0], typeRow),
            (std::vector<std::string>{"Type", "Single Instance", "Single Instance", "Max.", "Mean"}));
  EXPECT_EQ(TextsAt(pages[1], typeRow), (std::vector<std::string>{"Type", "Min.", "Single Instance"}));
  EXPECT_EQ(TextsAt(pages[1], typeRow + 1.95), (std::vector<std::string>{"F0", "v4.0", "v5.0"}));
}

TEST(SummaryPrint, TheRulesOfAPage) {
  // By Row, 2 entries and 2 fields of the dam table: L = 36, H = 6.
  const auto pages = LayoutSummaryPrint(Table(2, 2, false), TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PrintRule> rules = {
      {0, 0, 66, 0, 2},   {0, 6, 66, 6, 2},   {0, 9.9, 66, 9.9, 2}, {0, 7.95, 36, 7.95, 2},
      {36, 7.95, 66, 7.95, 1}, {0, 0, 0, 9.9, 2}, {36, 0, 36, 9.9, 2}, {66, 0, 66, 9.9, 2},
      {51, 0, 51, 6, 2},  {51, 6, 51, 9.9, 1},
  };
  ASSERT_EQ(pages[0].rules.size(), rules.size());
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const PrintRule& r = pages[0].rules[k];
    EXPECT_NEAR(r.x1, rules[k].x1, 1e-9) << k;
    EXPECT_NEAR(r.y1, rules[k].y1, 1e-9) << k;
    EXPECT_NEAR(r.x2, rules[k].x2, 1e-9) << k;
    EXPECT_NEAR(r.y2, rules[k].y2, 1e-9) << k;
    EXPECT_EQ(r.pen, rules[k].pen) << k;
  }
  // Header texts centred in their column; body texts inset.
  EXPECT_EQ(pages[0].texts.front(), (PrintText{36 + 6.5, 0.8, "E0"}));
  EXPECT_EQ(pages[0].texts[2], (PrintText{0.5, 6.125, "F0"}));
  EXPECT_EQ(pages[0].texts[3], (PrintText{36.5, 6.125, "v0.0"}));
}

TEST(SummaryPrint, RowsBeyondThePageContinueWithTheHeaderRepeated) {
  // Letter By Column: the page ends at y = 106.47, the table 10 units above.
  const auto pages = LayoutSummaryPrint(Table(60, 2, true), TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rows, 46);
  EXPECT_EQ(pages[1].firstRow, 46);
  EXPECT_EQ(pages[1].rows, 14);
  EXPECT_EQ(TextsAt(pages[1], 0.8), (std::vector<std::string>{"F0", "F1"}));
  EXPECT_EQ(TextsAt(pages[1], 5.125), (std::vector<std::string>{"E46", "v46.0", "v46.1"}));
  // Each row block within each column block: 60 entries, 7 fields, 4 a page.
  const auto wide = LayoutSummaryPrint(Table(60, 7, true), TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(wide[1].firstColumn, 0);
  EXPECT_EQ(wide[1].firstRow, 46);
  EXPECT_EQ(wide[2].firstColumn, 4);
  EXPECT_EQ(wide[2].firstRow, 0);
}

TEST(SummaryPrint, TablesWithoutRunsOrColumns) {
  PrintTable byRow = Table(0, 3, false);
  byRow.hasRuns = false;
  const auto labels = LayoutSummaryPrint(byRow, TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].columns, 0);
  EXPECT_EQ(labels[0].texts.size(), 3u);
  EXPECT_EQ(TextsAt(labels[0], 6 + 1.95 + 0.125), (std::vector<std::string>{"F1"}));

  PrintTable byColumn = Table(0, 3, true);
  byColumn.hasRuns = false;
  const auto header = LayoutSummaryPrint(byColumn, TableKind::Dam, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(TextsAt(header[0], 0.8), (std::vector<std::string>{"F0", "F1", "F2"}));
  EXPECT_EQ(header[0].texts.size(), 3u);
  // No bottom edge: the header underline is the lowest rule.
  for (const auto& r : header[0].rules) EXPECT_LE(std::max(r.y1, r.y2), 5.0);

  EXPECT_TRUE(LayoutSummaryPrint(Table(3, 0, true), TableKind::Dam, kLetter, OneUnitPerCharacter).empty());
  EXPECT_TRUE(LayoutSummaryPrint(Table(3, 2, false), TableKind::Dam, {5700, 8000}, OneUnitPerCharacter).empty());
  // Two data columns are the least a statistics page By Column can hold.
  EXPECT_TRUE(LayoutSummaryPrint(Table(1, 2, true, {RowKind::Single}), TableKind::Dam, {7200, 9000},
                                 OneUnitPerCharacter)
                  .empty());
}

TEST(SummaryPrint, HeaderTextsOnOneOrTwoLines) {
  struct Case {
    const char* text;
    HeaderLines dam, aux;
  };
  const Case cases[] = {
      {"Max Pool", {"Max Pool", ""}, {"Max Pool", ""}},
      // The first two words fit, all three do not.
      {"abcd efgh ijklmn", {"abcd efgh ijkl", "mn"}, {"abcd efgh", "ijklmn"}},
      // The first two words already reach 14 units.
      {"abcdefgh ijklmn op", {"abcdefgh", "ijklmn op"}, {"abcdefgh", "ijklmn op"}},
      // One word wider than 14 units.
      {"ABCDEFGHIJKLMNOPQ", {"ABCDEFGHIJKLMN", "OPQ"}, {"", "ABCDEFGHIJKLMNOPQ"}},
      // The first word is 14 units wide already: all on the second line.
      {"ABCDEFGHIJKLMNO pq", {"", "ABCDEFGHIJKLMNO pq"}, {"", "ABCDEFGHIJKLMNO pq"}},
      // The auxiliary table keeps the blanks after the one at the break.
      {"Peak  Flow (cfs)", {"Peak  Flow (cf", "s)"}, {"Peak  Flow", "(cfs)"}},
      {"abcdefghijklm  xy", {"abcdefghijklm", "xy"}, {"abcdefghijklm", " xy"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakHeaderText(c.text, TableKind::Dam, OneUnitPerCharacter), c.dam) << c.text;
    EXPECT_EQ(BreakHeaderText(c.text, TableKind::Aux, OneUnitPerCharacter), c.aux) << c.text;
  }
  // Two lines, each centred in its column; the auxiliary table's By Row
  // header row is 3 units high.
  PrintTable t = Table(1, 1, false);
  t.entryNames[0] = "abcd efgh ijklmn";
  const auto pages = LayoutSummaryPrint(t, TableKind::Aux, kLetter, OneUnitPerCharacter);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].texts[0], (PrintText{36 + 3, 0.8, "abcd efgh"}));
  EXPECT_EQ(pages[0].texts[1], (PrintText{36 + 4.5, 2.5, "ijklmn"}));
  EXPECT_EQ(TextsAt(pages[0], 3.125), (std::vector<std::string>{"F0", "v0.0"}));
}

}  // namespace
}  // namespace quelda
