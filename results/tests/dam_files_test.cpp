// The readers of a dam run's files: run bases, the report's sections on the
// golden reports, and hand-made tables for the edge cases (row limits, the
// first routing row, drawdown points, outlines, the internal-erosion table).
#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "results/dam_run_files.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::fields10;
using quelda::testsupport::TempDir;

namespace {

// The trailing slash lets Golden() append only a report name and its extension.
const std::string kGolden = std::string(QUELDA_TEST_DATA) + "/dam/golden/";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A value right-aligned in ten columns.
std::string R10(const std::string& v) { return std::string(v.size() < 10 ? 10 - v.size() : 0, ' ') + v; }
// Fields are placed by width alone: R10 pads a short value but does not cut a long one, so a value
// over ten characters would push the later fields to the right. Row({"0.0", "5.0"}) puts 0.0 in
// columns 1-10 and 5.0 in columns 11-20.
std::string Row(std::initializer_list<std::string> values) {
  std::string out;
  for (const auto& v : values) out += R10(v);
  return out;
}
// A deck record as the report echoes it.
std::string Echo(std::initializer_list<std::string> fields) {
  // The leading blank moves the whole record one column to the right, so deck field 2 starts at
  // report column 12 and not at 11.
  std::string out = " ";
  out += fields10(fields);
  return out;
}

// Each line gets a CR LF, the last one included; an empty list gives an empty text.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A report that can't be opened is recorded as a failure that doesn't stop the test, and a report
// without lines is handed back, so the caller never dereferences an empty result.
DamReport Golden(const std::string& name) {
  auto r = DamReport::Open(Q(kGolden + name + ".QLC"));
  EXPECT_TRUE(r.has_value()) << name;
  return r ? *r : DamReport({});
}

}  // namespace

// The base keeps its last dot, so an extension can be appended directly. Only a dot in the file
// name counts: "/p.qlc/NoDot" has one in its folder alone and gives an empty base.
TEST(DamRunFiles, RunBaseIsThePathToTheLastDotAnyCase) {
  struct Case {
    const char* deck;
    const char* base;
  } cases[] = {
      {"/p/Dam1.qlc", "/p/Dam1."},
      {"/p/Dam1.P2D", "/p/Dam1."},
      {"/p/Run.Two.QlM", "/p/Run.Two."},
      {"/p/x.qlc/Dam1.QLC", "/p/x.qlc/Dam1."},   // a folder named like a deck
      {"/p/MixedCase.Qlc", "/p/MixedCase."},      // mixed case
      {"/p/a.qlc", "/p/a."},
      {"/p.qlc/NoDot", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DamRunBase(QString::fromUtf8(c.deck)), QString::fromUtf8(c.base)) << c.deck;
}

// The extension is asked for in capitals, but the name returned must be spelled as it is on disk,
// because the path is then opened as it stands.
TEST(DamRunFiles, RunFilesFoundInAnyCase) {
  TempDir dir;
  dir.write("Dam.out", "x\r\n");
  dir.write("Dam.Hct", "x\r\n");
  const QString deck = Q(dir.file("Dam.QLC"));
  EXPECT_EQ(DamRunFile(deck, "OUT"), Q(dir.file("Dam.out")));
  EXPECT_EQ(DamRunFile(deck, "HCT"), Q(dir.file("Dam.Hct")));
  EXPECT_EQ(DamRunFile(deck, "BRE"), Q(dir.file("Dam.BRE")));  // absent: the plain name
  // A deck name without a dot has no run base, so there is no file name to build.
  EXPECT_TRUE(DamRunFile(Q(dir.file("NoDot")), "OUT").isEmpty());
}

TEST(DamRunFiles, RoutingRowsOfTheGoldenReport) {
  const DamReport r = Golden("BREACH_ENERGY");
  auto rows = r.RoutingRows();
  ASSERT_TRUE(rows);
  ASSERT_FALSE(rows->empty());
  // substr counts from 0 while FieldValue takes columns counted from 1, both ends included.
  // substr(0, 10) is therefore columns 1-10, and FieldValue(row, 11, 20) is the field right after
  // it.
  EXPECT_EQ(rows->front().substr(0, 10), "      0.00");
  EXPECT_FLOAT_EQ(FieldValue(rows->front(), 11, 20), 6.0f);
  EXPECT_FLOAT_EQ(FieldValue(rows->front(), 91, 100), 1040.0f);
  EXPECT_EQ(r.FaceWord(), "EARTH");
  EXPECT_EQ(r.AnalysisWord(), "BREACH");
}

TEST(DamRunFiles, RoutingTableFirstRowLimitAndLastLine) {
  // The table title stands at index 1, followed by three heading lines and the units line, so the
  // first row appended below lands at index 6.
  const std::vector<std::string> head = {"title", "Hydrograph Routing", "h1", "h2", "h3",
                                         "     (hrs)     (cfs)"};
  // A one-decimal first row is kept; only the units line is passed over.
  {
    auto lines = head;
    lines.push_back(Row({"0.0", "5.0"}));
    lines.push_back(Row({"0.5", "7.0"}));  // the last line of the file
    auto rows = DamReport(lines).RoutingRows();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_FLOAT_EQ(FieldValue((*rows)[0], 11, 20), 5.0f);
  }
  // 40000 rows: 30000 are read.
  {
    auto lines = head;
    // Each row is a valid one, so only the row limit can end this table; nothing in the rows
    // themselves stops the reader.
    for (int i = 0; i < 40000; ++i) lines.push_back(Row({std::to_string(i), "1"}));
    auto rows = DamReport(lines).RoutingRows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 30000u);
  }
  // The title on the last line, or missing: no table.
  EXPECT_FALSE(DamReport({"x", "Hydrograph Routing"}).RoutingRows());
  EXPECT_FALSE(DamReport({"x", "y"}).RoutingRows());
}

TEST(DamRunFiles, EchoFieldsReadWholeWhateverTheAlignment) {
  // Deck fields 2 and 3 at report columns 12-21 and 22-31.
  const std::string leftAligned = Echo({"", "150", "1048.9"});
  // Eleven blanks stand for the echo's leading blank and an empty ten-column first field. "150"
  // then ends at column 21 and "1048.9" at column 31.
  const std::string rightAligned = std::string(11, ' ') + R10("150") + R10("1048.9");
  // Both numbers fill their ten columns, so they touch: "170.0000001020.00000". Only a reader that
  // cuts by column, not at blanks, gets 170 and 1020 out of this.
  const std::string tenChars = std::string(11, ' ') + "170.000000" + "1020.00000";
  EXPECT_FLOAT_EQ(EchoField(leftAligned, 2), 150.0f);
  EXPECT_FLOAT_EQ(EchoField(rightAligned, 2), 150.0f);
  EXPECT_FLOAT_EQ(EchoField(rightAligned, 3), 1048.9f);
  EXPECT_FLOAT_EQ(EchoField(tenChars, 2), 170.0f);
  EXPECT_FLOAT_EQ(EchoField(tenChars, 3), 1020.0f);
}

TEST(DamRunFiles, RatingTableLongAndShortForms) {
  {
    auto t = ReadRatingTable(Golden("BREACH_ENERGY"));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->shortForm);
    ASSERT_GT(t->rows.size(), 2u);
    EXPECT_FLOAT_EQ(t->rows[0].elevation, 1020.0f);
    // These check that a discharge is present, not that it is above zero. The report has a
    // principal and one auxiliary spillway, so the second auxiliary entry stays unset.
    EXPECT_TRUE(t->rows[0].principal);
    EXPECT_TRUE(t->rows[0].auxiliary[0]);
    EXPECT_FALSE(t->rows[0].auxiliary[1]);
  }
  {
    // Principal spillway only: two heading lines, no heading read as a row.
    const std::vector<std::string> lines = {
        "           Spillway and Overtop Discharge Rating", "",
        "              Prin Spw  Overtop    Total Tailwater",
        " Elevation Discharge Discharge Discharge Elevation",
        Row({"1020.00", "0.00", "0.00", "0.00", "1020.00"}),
        Row({"1050.00", "110.00", "25.00", "135.00", "1022.00"}), ""};
    // The short form has five columns: elevation, principal, overtop, total and tailwater. In the
    // second row 110 + 25 gives the total of 135, so a reader one column off would show up in the
    // checks below.
    auto t = ReadRatingTable(DamReport(lines));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->shortForm);
    // Exactly two rows also proves that neither heading line was taken for a row.
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_FLOAT_EQ(t->rows[1].elevation, 1050.0f);
    EXPECT_FLOAT_EQ(*t->rows[1].principal, 110.0f);
    EXPECT_FLOAT_EQ(t->rows[1].overtop, 25.0f);
    EXPECT_FLOAT_EQ(t->rows[1].total, 135.0f);
    EXPECT_FALSE(t->rows[1].auxiliary[0]);
  }
}

TEST(DamRunFiles, StressTablesOfTheGoldenReports) {
  // The percentages may carry a mark right after the number, as in "59.0*" and "146.5#"; the value
  // has to be read without it. The unit discharge is optional, and the last row has none.
  const StressTable veg = ReadStressTable(Golden("BREACH_ENERGY"));
  ASSERT_EQ(veg.kind, StressKind::Vegetated);
  ASSERT_EQ(veg.rows.size(), 5u);
  EXPECT_FLOAT_EQ(veg.rows[3].time, 6.75f);
  EXPECT_FLOAT_EQ(veg.rows[3].percent, 59.0f);  // "59.0*"
  EXPECT_FLOAT_EQ(veg.rows[3].effectivePercent, 94.9f);
  EXPECT_FLOAT_EQ(*veg.rows[3].unitDischarge, 3.70f);
  EXPECT_FLOAT_EQ(veg.rows[4].effectivePercent, 146.5f);  // "146.5#"
  EXPECT_FALSE(veg.rows[4].unitDischarge);

  const StressTable rip = ReadStressTable(Golden("RIPRAP"));
  ASSERT_EQ(rip.kind, StressKind::Riprap);
  ASSERT_GE(rip.rows.size(), 3u);
  EXPECT_FLOAT_EQ(rip.rows[1].time, 6.25f);
  EXPECT_FLOAT_EQ(*rip.rows[1].unitDischarge, 1.408f);
  EXPECT_FLOAT_EQ(rip.rows[1].percent, 71.3f);

  // This report holds no such table. Even with the riprap kind passed in, the result is None and
  // not an empty riprap table.
  EXPECT_EQ(ReadStressTable(Golden("HOOD"), StressKind::Riprap).kind, StressKind::None);
}

TEST(DamRunFiles, VolumeListings) {
  const DamReport prism = Golden("PRISM");
  // The second argument picks the listing: false reads the generated volumes, true the expanded
  // ones. Each pair holds the volume in x and the elevation in y.
  auto gen = ReadVolumeListing(prism, false);
  ASSERT_TRUE(gen);
  ASSERT_EQ(gen->size(), 6u);
  EXPECT_FLOAT_EQ((*gen)[5].x, 1250.0f);
  EXPECT_FLOAT_EQ((*gen)[5].y, 125.0f);
  // A blank volume skips its pair only; an expanded row of 39 characters
  // gives two pairs.
  const std::string full = "     1   100.00    0.00  105.00  250.00  110.00  500.00";
  // Offset 47 is where the third volume, 500.00, begins; eight blanks replace it and the columns
  // after it stay put. With the pair 115.00 / 750.00 appended, the pairs left are (0, 100), (250,
  // 105) and (750, 115), so index 2 has x = 750.
  std::string blankPair = full;
  blankPair.replace(47, 8, std::string(8, ' '));
  const std::vector<std::string> lines = {
      " Listing of Tabular Data-Generated Volume", blankPair + "  115.00  750.00", "",
      " Listing of Tabular Data-Expanded Volume", full.substr(0, 39), "", "end"};
  const DamReport r(lines);
  gen = ReadVolumeListing(r, false);
  ASSERT_TRUE(gen);
  ASSERT_EQ(gen->size(), 3u);
  EXPECT_FLOAT_EQ((*gen)[2].x, 750.0f);
  auto exp = ReadVolumeListing(r, true);
  ASSERT_TRUE(exp);
  EXPECT_EQ(exp->size(), 2u);
  EXPECT_FALSE(ReadVolumeListing(Golden("HOOD"), false));
}

TEST(DamRunFiles, DrawdownPoints) {
  // The three points come back in a fixed order and each may be unset on its own, so they are
  // checked for presence before they are dereferenced.
  auto pts = ReadDrawdownPoints(Golden("DRAWDOWN"));
  ASSERT_TRUE(pts[0] && pts[1] && pts[2]);
  EXPECT_FLOAT_EQ(pts[0]->x, 9.0f);
  EXPECT_FLOAT_EQ(pts[0]->y, 1051.66f);
  EXPECT_FLOAT_EQ(pts[1]->x, 80.75f);
  EXPECT_FLOAT_EQ(pts[1]->y, 1042.32f);
  EXPECT_FLOAT_EQ(pts[2]->x, 249.0f);
  EXPECT_FLOAT_EQ(pts[2]->y, 1040.49f);
  for (const auto& p : ReadDrawdownPoints(Golden("HOOD"))) EXPECT_FALSE(p);

  // A field that is no number unsets its own point only.
  auto lines = Golden("DRAWDOWN").Lines();
  // The replacement is ten characters long, like the text it overwrites in columns 21-30, so the
  // other fields of the line keep their columns.
  for (auto& l : lines)
    if (l.rfind("Drawdown Time to", 0) == 0) l.replace(20, 10, "     N/A  ");
  pts = ReadDrawdownPoints(DamReport(lines));
  EXPECT_TRUE(pts[0]);
  EXPECT_FALSE(pts[1]);
  EXPECT_TRUE(pts[2]);
}

TEST(DamRunFiles, OutlinesComputedAndFromTemplate) {
  // Builds the deck echo the outline is computed from: crest elevations 121.5, 120 and 0, base
  // elevation 100, crest width 15, and slopes of 3 upstream and 2.5 downstream. Records in extra
  // follow these, before the closing line.
  auto report = [](std::vector<std::string> extra) {
    std::vector<std::string> lines = {Echo({"CRESTPRFL"}), Echo({"", "0", "121.5"}),
                                      Echo({"", "50", "120"}), Echo({"", "90", "0"}),
                                      Echo({"ENDTABLE"}), Echo({"STROUTE", "110", "100"}),
                                      Echo({"DAMCREST", "15"}), Echo({"UPSTREAM", "3"}),
                                      Echo({"DWNSTREAM", "2.5"})};
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back("end");
    return DamReport(lines);
  };
  const DamReport computed = report({});
  // The outline uses the lowest crest elevation above zero, 120, so the height is 120 - 100 = 20.
  // The corners follow at 3 * 20 = 60, 60 + 15 = 75 and 75 + 2.5 * 20 = 125. The crest value of 0
  // must not count as the lowest.
  auto low = readDamData(computed);
  ASSERT_TRUE(low);
  ASSERT_EQ(low->points.size(), 4u);
  const float want[4][2] = {{0, 100}, {60, 120}, {75, 120}, {125, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(low->points[i].x, want[i][0]);
    EXPECT_FLOAT_EQ(low->points[i].y, want[i][1]);
  }
  // The internal-erosion outline takes the highest crest, 121.5, so the height is 21.5. The
  // corners are 3 * 21.5 = 64.5, then 79.5, then 79.5 + 2.5 * 21.5 = 133.25.
  auto high = readInternalDamData(computed);
  ASSERT_EQ(high->points.size(), 4u);
  EXPECT_FLOAT_EQ(high->points[1].x, 64.5f);
  EXPECT_FLOAT_EQ(high->points[1].y, 121.5f);
  EXPECT_FLOAT_EQ(high->points[3].x, 133.25f);

  // Two templates: the last one counts; a row without elevation is passed over.
  const DamReport templ = report({Echo({"TEMPLATE", "0"}), Echo({"", "0", "1"}), Echo({"ENDTABLE"}),
                                  Echo({"TEMPLATE", "0"}), Echo({"", "0", "90"}), " " + std::string(20, ' '),
                                  Echo({"", "40", "110"}), Echo({"", "80", "95"}), Echo({"ENDTABLE"})});
  auto t = readDamData(templ);
  ASSERT_TRUE(t->fromTemplate);
  ASSERT_EQ(t->points.size(), 3u);
  EXPECT_FLOAT_EQ(t->points[1].x, 40.0f);
  EXPECT_FLOAT_EQ(t->points[1].y, 110.0f);

  // No upstream slope: no outline.
  std::vector<std::string> noSlope = {Echo({"STROUTE", "110", "100"}), Echo({"DWNSTREAM", "2.5"}), "end"};
  // The missing outline shows as an empty point list inside a value that is set, not as an unset
  // result.
  EXPECT_TRUE(readDamData(DamReport(noSlope))->points.empty());
}

TEST(DamRunFiles, InternalErosionTable) {
  TempDir dir;
  const QString deck = Q(dir.file("IE.QLC"));
  // A row: time, 15 points (x, y), low and high edge, flow code.
  auto row = [](double t, double low, double high, const std::string& code) {
    char buf[32];
    std::string l;
    std::snprintf(buf, sizeof buf, "%10.2f", t);
    l += buf;
    // Point k + 1 has its x in columns 20k + 11 to 20k + 20 and its y in the ten after that. The
    // fifteen points end at column 310, the two edges at 330, and the flow code takes columns
    // 331-340.
    for (int k = 0; k < 15; ++k) {
      std::snprintf(buf, sizeof buf, "%10.2f%10.2f", 10.0 * k + t, 100.0 + k);
      l += buf;
    }
    std::snprintf(buf, sizeof buf, "%10.2f%10.2f", low, high);
    l += buf;
    return l + R10(code);
  };
  // Five heading lines stand before the first row. One of them is blank, so blank lines occur in
  // the heading as well as between rows.
  const std::vector<std::string> head = {"title", "", "t2", "names", "units"};
  auto write = [&](std::vector<std::string> rows) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), rows.begin(), rows.end());
    dir.write("IE.BRI", Join(lines));
  };

  write({row(0, 10, 20, "1"), "", row(1, 8, 25, "3"), row(2, 9, 22, "0")});
  BriTable t = readBRIData(deck, false);
  ASSERT_EQ(t.rows.size(), 3u);  // the blank line is passed over
  // The edges are taken over all rows read: the least of 10, 8 and 9, and the greatest of 20, 25
  // and 22.
  EXPECT_FLOAT_EQ(t.leastLowEdge, 8.0f);
  EXPECT_FLOAT_EQ(t.greatestHighEdge, 25.0f);
  EXPECT_EQ(t.rows[1].flowCode, 3);
  EXPECT_FLOAT_EQ(t.rows[2].x[8], 82.0f);   // point 9 at columns 171-180
  EXPECT_FLOAT_EQ(t.rows[2].y[8], 108.0f);

  // First row only; a code of 256 in row 3 ends the table at 2 rows.
  EXPECT_EQ(readBRIData(deck, true).rows.size(), 1u);
  // The fourth row has an ordinary code again, but it must not be read: the code of 256 ends the
  // table and does not just skip its own row.
  write({row(0, 10, 20, "1"), row(1, 8, 25, "3"), row(2, 9, 22, "256"), row(3, 9, 22, "1")});
  EXPECT_EQ(readBRIData(deck, false).rows.size(), 2u);

  // A 330-character row has code 0; a row cut after column 200 reads 0 beyond.
  write({row(0, 10, 20, "7").substr(0, 330), row(1, 10, 20, "7").substr(0, 200)});
  t = readBRIData(deck, false);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].flowCode, 0);
  // Column 200 is the last column of the tenth x, so y[9], in columns 201-210, is the first value
  // cut off. The row is still kept.
  EXPECT_FLOAT_EQ(t.rows[1].y[9], 0.0f);
  EXPECT_FLOAT_EQ(t.rows[1].highEdge, 0.0f);

  write({});
  EXPECT_TRUE(readBRIData(deck, false).rows.empty());
  EXPECT_TRUE(readBRIData(" ", false).rows.empty());
}

// The lowest crest is the least of 105.2 and 104.8. Taking 0 or -3 into account would give a crest
// below the dam. A deck without a crest profile gives no value.
TEST(DamRunFiles, DeckLowestCrestIgnoresValuesNotAboveZero) {
  TempDir dir;
  const auto deck = dir.write("D.QLC", Join({"QUELDA", "CRESTPRFL", fields10({"", "0", "0"}),
                                             fields10({"", "10", "105.2"}), fields10({"", "20", "104.8"}),
                                             fields10({"", "30", "-3"}), "ENDTABLE", "ENDRUN"}));
  auto c = DeckLowestCrest(Q(deck.string()));
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(*c, 104.8f);
  const auto none = dir.write("E.QLC", Join({"QUELDA", "ENDRUN"}));
  EXPECT_FALSE(DeckLowestCrest(Q(none.string())));
}

TEST(DamRunFiles, DrawdownPointsFromTheMessageLines) {
  // Puts v at a column counted from 1, after padding a short line with blanks. It overwrites and
  // does not insert, so calls can be nested without moving a value placed before.
  auto at = [](std::string line, size_t col, const std::string& v) {
    if (line.size() < col - 1 + v.size()) line.resize(col - 1 + v.size(), ' ');
    line.replace(col - 1, v.size(), v);
    return line;
  };
  std::string first = at(at("Drawdown computations began", 31, "   12.50 "), 74, " 1051.20 ");
  std::string second = at(at("Drawdown to reference", 22, " 1042.30 "), 58, "   60.00 ");
  std::string third = at(at("Reservoir at end", 23, " 1040.40 "), 60, "  200.00 ");
  auto pts = ReadDrawdownPoints(DamReport({"x", first, "", second, "", third, "y"}));
  ASSERT_TRUE(pts[0] && pts[1] && pts[2]);
  EXPECT_FLOAT_EQ(pts[0]->x, 12.5f);
  EXPECT_FLOAT_EQ(pts[0]->y, 1051.2f);
  // The second and third messages give hours since the drawdown began, so the time of the first is
  // added: 12.5 + 60 = 72.5 and 12.5 + 200 = 212.5.
  EXPECT_FLOAT_EQ(pts[1]->x, 72.5f);
  EXPECT_FLOAT_EQ(pts[1]->y, 1042.3f);
  EXPECT_FLOAT_EQ(pts[2]->x, 212.5f);
  EXPECT_FLOAT_EQ(pts[2]->y, 1040.4f);
  // A line that does not begin as expected leaves its point unset.
  pts = ReadDrawdownPoints(DamReport({"x", first, "", "Other", "", third, "y"}));
  EXPECT_TRUE(pts[0] && pts[2]);
  EXPECT_FALSE(pts[1]);
}
