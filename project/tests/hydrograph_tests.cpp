// The HYD record block and the hydrograph resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "project/fields.h"
#include "project/hydrograph.h"
#include "project/project.h"

using namespace quelda;

namespace {

// Checks the HYD block in both directions, then the resampling of its points. The block tests fill
// screen inputs of a Project, let StoreHydrograph write hydrographText through BlockLines and
// compare the lines by column; several feed that text back to ParseHydTable to show that times and
// flows survive the round trip. ParseHydTable also consumes the string it is given, so those tests
// pass it a copy. The resampling tests build points with Hyd, indexed from 1 like the parsed
// arrays, and pass them to ResampleHydrograph, which leaves its flows in the Project, or to the
// interpolation functions directly.
const std::string kH = "frmHydrographData.";

// If StoreHydrograph returns false the test is marked failed but goes on, since EXPECT does not
// stop it. The text stays in the project, so a test can parse p.hydrographText after this call.
std::vector<std::string> BlockLines(Project& p) {
  EXPECT_TRUE(StoreHydrograph(p));
  return SplitLines(p.hydrographText);
}

}  // namespace

TEST(DeckHydBlock, EmptyConstantGridGivesHeaderAndEnd) {
  Project p;
  auto lines = BlockLines(p);
  ASSERT_EQ(lines.size(), 2u);
  // Fields are ten columns wide: 3 + 27 + 10 + 10 characters make the 50 of the plain header. The
  // 0 in column 41 is the unticked time adjustment, the C in column 42 the constant step form.
  EXPECT_EQ(lines[0], "HYD" + std::string(27, ' ') + std::string(10, ' ') + "0C" + std::string(8, ' '));
  EXPECT_EQ(lines[0].size(), 50u);
  EXPECT_EQ(lines[1], "ENDTABLE");
  std::string block = p.hydrographText;
  // Starts at -1 so that the 0 expected below must have been written by the parse.
  int count = -1;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  EXPECT_EQ(count, 0);
}

TEST(DeckHydBlock, FlowFieldRule) {
  struct Case {
    const char* cell;
    const char* field;
  };
  // A cell of ten characters with its point in place eight is cut before the point, so 1234567.89
  // gives 1234567; with the point in place three it loses just its last character. Without a
  // point, eleven digits are cut to ten and nine stay whole. Blanks around a value are dropped and
  // the field is filled on the right.
  for (const Case& c : std::initializer_list<Case>{
           {"1234567.89", "1234567   "},
           {"12.4567891", "12.456789 "},  // ten characters, point before the eighth
           {"123456789", "123456789 "},
           {"12345678901", "1234567890"},
           {"  5.5 ", "5.5       "},
       }) {
    Project p;
    p.inputs.SetCell(kH + "grdTable", 1, 1, c.cell);
    auto lines = BlockLines(p);
    ASSERT_EQ(lines.size(), 3u) << c.cell;
    // A single value still gets a full row of five flow fields in columns 21 to 70: 20 blanks, the
    // field, then 40 blanks.
    EXPECT_EQ(lines[1], std::string(20, ' ') + c.field + std::string(40, ' ')) << c.cell;
  }
}

// Every value keeps its time step: blank cells, a whole blank group too, are
// blank fields up to the last value, which the parse reads as flows of 0.
TEST(DeckHydBlock, ConstantLinesRunToTheLastValueWithBlankCellsKeptInPlace) {
  Project p;
  // Leaving out row 4 puts a gap inside the first group of five.
  for (int r = 1; r <= 7; ++r)
    if (r != 4) p.inputs.SetCell(kH + "grdTable", r, 1, std::to_string(r));
  p.inputs.SetCell(kH + "grdTable", 17, 1, "17");  // after a blank group
  p.inputs.SetText(kH + "txtConst", "0.5");
  p.inputs.SetText(kH + "txtStartTime", "1");
  const auto lines = BlockLines(p);
  const std::string blank(10, ' ');
  // Seventeen values need four lines of five. Cells 11 to 15 give the line of blanks; without that
  // line the 17 would move up by five time steps.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       lines[0],
                       std::string(20, ' ') + PadField("1") + PadField("2") + PadField("3") + blank + PadField("5"),
                       std::string(20, ' ') + PadField("6") + PadField("7") + blank + blank + blank,
                       std::string(20, ' ') + blank + blank + blank + blank + blank,
                       std::string(20, ' ') + blank + PadField("17") + blank + blank + blank,
                       "ENDTABLE"}));
  std::string block = p.hydrographText;
  int count = 0;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  // The three blank fields behind the 17 fill up its line and are not points, so the count is 17
  // and not 20.
  ASSERT_EQ(count, 17);
  EXPECT_EQ(q[3], 3.0);
  EXPECT_EQ(q[4], 0.0);
  // Time k is start + (k - 1) * step: 1 + 3 * 0.5 = 2.5 here, and 1 + 16 * 0.5 = 9 for the last
  // value.
  EXPECT_EQ(t[4], 2.5);
  EXPECT_EQ(q[5], 5.0);
  EXPECT_EQ(t[5], 3.0);
  EXPECT_EQ(q[16], 0.0);
  EXPECT_EQ(q[17], 17.0);
  EXPECT_EQ(t[17], 9.0);
}

// A variable table keeps every row the screen holds to the last value: a
// deleted discharge is a blank field (0 to the engines) at its own time,
// not the end of the table; the block reads back with the same points.
TEST(DeckHydBlock, VariableRowsRunToTheLastValueWithBlankDischargesKeptInPlace) {
  Project p;
  p.inputs.SelectOption(kH + "optVariable");
  p.inputs.SetText(kH + "txtDesired", "0.5");
  // Row 4 has a time but no discharge. The time alone counts as a value, so the row is written and
  // comes back as a fourth point.
  const std::vector<std::pair<std::string, std::string>> rows = {{"0", "5"}, {"1", ""}, {"2", "30"}, {"3", ""}};
  for (size_t r = 0; r < rows.size(); ++r) {
    // Grid rows start at 1 and the vector at 0; column 0 takes the time and column 1 the flow.
    p.inputs.SetCell(kH + "varTable", static_cast<int>(r + 1), 0, rows[r].first);
    p.inputs.SetCell(kH + "varTable", static_cast<int>(r + 1), 1, rows[r].second);
  }
  const auto lines = BlockLines(p);
  const std::string ten(10, ' ');
  // A row of the variable form has 30 columns: ten blanks, the time, then the flow.
  EXPECT_EQ(lines, (std::vector<std::string>{lines[0], ten + PadField("0") + PadField("5"),
                                             ten + PadField("1") + ten, ten + PadField("2") + PadField("30"),
                                             ten + PadField("3") + ten, "ENDTABLE"}));
  std::string block = p.hydrographText;
  int count = 0;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(t[2], 1.0);
  EXPECT_EQ(q[2], 0.0);
  EXPECT_EQ(q[3], 30.0);
  EXPECT_EQ(t[4], 3.0);
}

TEST(DeckHydBlock, HeaderToleranceFields) {
  Project p;
  p.inputs.SetCheck(kH + "chkAdjustTimeIncrement", 1);
  // Character 40 is column 41. The ticked box turns 0C into 1C and adds two fields, 10 and 0.02,
  // though the test enters neither value.
  EXPECT_EQ(BlockLines(p)[0].substr(40), "1C        10        0.02      ");
  p.inputs.SetCheck(kH + "chk10daydrawdown", 1);
  EXPECT_EQ(BlockLines(p)[0].substr(40), "1C        10        0.02      0.02      ");
  p.inputs.SetText(kH + "adjustText(2)", "  ");
  // Blanks in this text take ten columns off the header, which was 40 + 40 = 80 wide before.
  EXPECT_EQ(BlockLines(p)[0].size(), 70u);
}

TEST(DeckHydBlock, VariableTableKeepsAll5000Points) {
  Project p;
  p.inputs.SelectOption(kH + "optVariable");
  // Times equal the row numbers, so the last line and the last parsed time show whether a row was
  // lost or shifted.
  for (int r = 1; r <= 5000; ++r) {
    p.inputs.SetCell(kH + "varTable", r, 0, std::to_string(r));
    p.inputs.SetCell(kH + "varTable", r, 1, "1");
  }
  auto lines = BlockLines(p);
  EXPECT_EQ(lines.size(), 5002u);
  EXPECT_EQ(lines[5000], std::string(10, ' ') + PadField("5000") + PadField("1"));
  std::string block = p.hydrographText;
  int count = 0;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  EXPECT_EQ(count, 5000);
  EXPECT_EQ(t[5000], 5000.0);
}

TEST(DeckHydBlock, ParseConstantForm) {
  // Commas inside a number are dropped, in the header as in the rows. The first row holds two of
  // its five fields, and the three it lacks still take their time steps, so the 5 in the second
  // field of the next row is value 5 + 2 = 7.
  std::string block =
      "HYD       T         1,0       2         0C\r\n" + std::string(20, ' ') +
      "1,000     2         \r\n" + std::string(20, ' ') + "          5\r\nENDTABLE\r\nREST\r\n";
  int count = 0;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  // The blank fields before the last value are flows of 0 at their times.
  ASSERT_EQ(count, 7);
  EXPECT_EQ(q[1], 1000.0);
  EXPECT_EQ(t[1], 2.0);
  EXPECT_EQ(t[2], 12.0);  // increment "1,0" is 10
  EXPECT_EQ(q[3], 0.0);
  EXPECT_EQ(q[6], 0.0);
  EXPECT_EQ(q[7], 5.0);
  // Six steps of 10 after the start time of 2.
  EXPECT_EQ(t[7], 62.0);
  // The parse removes the block from the caller's string, ENDTABLE and its line end included, so
  // the next record comes first.
  EXPECT_EQ(block, "REST\r\n");
}

TEST(DeckHydBlock, ParseConstantFormStopsAt5000Points) {
  std::string block = "HYD       T         0.5       1         0C\r\n";
  // 1001 rows of five give 5005 values; the five beyond the limit are dropped.
  for (int i = 0; i < 1001; ++i) block += std::string(20, ' ') + "1         2         3         4         5\r\n";
  block += "ENDTABLE\r\n";
  int count = 0;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  EXPECT_EQ(count, 5000);
  EXPECT_EQ(t[5000], 1 + 4999 * 0.5);
}

TEST(DeckHydBlock, ParseVariableForm) {
  // The line "short" is no data row and ends the table just as ENDTABLE would.
  std::string block = "HYD       T         0.1                 0V\r\n" + std::string(10, ' ') +
                      "0         1,500\r\n" + std::string(10, ' ') + "2.5       7\r\nshort\r\n";
  int count = 0;
  HydArray t, q;
  ParseHydTable(count, t, q, block);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(q[1], 1500.0);
  EXPECT_EQ(t[2], 2.5);
  // Fields as the dam engine reads them: its digits, points and signs.
  std::string text = "HYD       T         0.1                 0V\r\n" + std::string(10, ' ') + "abc       1 0\r\n";
  // count, t and q are used again, so the parse must begin its count afresh. This text also stops
  // without an end record.
  ParseHydTable(count, t, q, text);
  ASSERT_EQ(count, 1);
  // With no digit to read, abc gives 0. The blank inside "1 0" is skipped, which makes the flow
  // 10.
  EXPECT_EQ(t[1], 0.0);
  EXPECT_EQ(q[1], 10.0);
}

// The block's form and columns as the dam engine takes them: time and flow
// pairs only with "V" in column 42, from column 21 when the first row
// leaves columns 11-20 blank; the rows up to the next record, whatever its
// word.
TEST(DeckHydBlock, ParseTakesTheFormAndColumnsTheEngineReads) {
  const std::string ten(10, ' ');
  struct Case {
    const char* what;
    std::string block;
    std::vector<std::pair<double, double>> points;
  };
  // The first two cases hold the same points in different columns, and their end records show that
  // ENDTABLE may be lower case or indented. In the last case the first row takes times 1 to 3 and
  // the empty row 3.5 to 5.5, so the 9 falls at 1 + 10 * 0.5 = 6.
  const Case cases[] = {
      {"pairs from column 21",
       "HYD       T         0.1                 0V\r\n" + ten + ten + "0         5\r\n" + ten + ten +
           "1.5       30\r\nendtable\r\n",
       {{0, 5}, {1.5, 30}}},
      {"pairs from column 11",
       "HYD       T         0.1                 0V\r\n" + ten + "0         5\r\n" + ten + "1.5       30\r\n" +
           "  ENDTABLE\r\n",
       {{0, 5}, {1.5, 30}}},
      {"a blank column 42 is the constant step",
       "HYD       T         0.5       1\r\n" + ten + ten + "4         6\r\nENDTABLE\r\n", {{1, 4}, {1.5, 6}}},
      {"the rows end at another record", "HYD       T         0.5       1         0C\r\n" + ten + ten +
           "4\r\nSTROUTE   1040\r\n" + ten + ten + "9\r\n", {{1, 4}}},
      {"an empty row is a row of blank fields", "HYD       T         0.5       1         0C\r\n" + ten + ten +
           "4\r\n\r\n" + ten + ten + "9\r\nENDTABLE\r\n", {{1, 4}, {1.5, 0}, {2, 0}, {2.5, 0}, {3, 0}, {3.5, 0}, {4, 0}, {4.5, 0}, {5, 0}, {5.5, 0}, {6, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string block = c.block;
    int count = 0;
    HydArray t, q;
    ParseHydTable(count, t, q, block);
    std::vector<std::pair<double, double>> points;
    for (int k = 1; k <= count; ++k) points.emplace_back(t[k], q[k]);
    // Exact comparison works because these times and flows are whole numbers or halves, which a
    // double holds exactly.
    EXPECT_EQ(points, c.points);
  }
}

// ------------------------------------------------------------ resampling

namespace {

// Points for the resampling calls. Add raises n before it stores, so the first point lands at
// index 1, and n is both the count and the index of the last point.
struct Hyd {
  HydArray t, q;
  int n = 0;
  void Add(double time, double flow) {
    ++n;
    t[n] = time;
    q[n] = flow;
  }
};

}  // namespace

TEST(DeckResample, CountsAndSteps) {
  struct Case {
    double start, end, step;
    int count;
    double stepUsed;
  };
  // The count is the whole part of span / step, plus 1: 10 / 0.3 gives 33 steps and 34 points. A
  // step of 0.0005 is raised to 0.0009 and gives the same 11112 points. A span of 20 would need
  // 22223 points, so the cap of 17000 stretches the step to 20 / 16999.
  for (const Case& c : std::initializer_list<Case>{
           {0, 10, 0.5, 21, 0.5},
           {0, 10, 0.3, 34, 0.3},
           {0, 10, 0.0009, 11112, 0.0009},
           {0, 10, 0.0005, 11112, 0.0009},
           {0, 20, 0.0009, 17000, 20.0 / 16999},
       }) {
    Hyd h;
    h.Add(c.start, 0);
    h.Add(c.end, 100);
    Project p;
    p.resampledFlows.assign(3, 0.0);  // sized for an earlier, shorter run
    double step = c.step, used = 0;
    int count = 0;
    ResampleHydrograph(p, step, h.t, h.q, h.n, used, count);
    EXPECT_EQ(count, c.count) << c.step;
    EXPECT_DOUBLE_EQ(used, c.stepUsed) << c.step;
    // step is passed by reference and comes back raised to the minimum.
    EXPECT_GE(step, 0.0009);
    // Flows start at index 1, so the vector needs count + 1 elements and must have grown from the
    // 3 set above.
    ASSERT_GE(p.resampledFlows.size(), static_cast<size_t>(count) + 1);
    double lastTime = used * (count - 1);
    // 33 steps of 0.3 end at 9.9: the samples stop short of the end when the step does not divide
    // the span.
    if (c.step == 0.3) {
      EXPECT_NEAR(lastTime, 9.9, 1e-12);
    }
    // The stretched step of a capped run puts the last sample on the end of the span.
    if (c.end == 20) {
      EXPECT_NEAR(lastTime, 20.0, 1e-9);
    }
  }
}

TEST(DeckResample, LinearHydrographResamplesExactly) {
  Hyd h;
  // The points lie on flow = 100 * time with uneven spacing, so linear interpolation must give the
  // same line in either segment.
  h.Add(0, 0);
  h.Add(2, 200);
  h.Add(6, 600);
  Project p;
  double step = 0.25, used = 0;
  int count = 0;
  ResampleHydrograph(p, step, h.t, h.q, h.n, used, count);
  ASSERT_EQ(count, 25);
  for (int j = 1; j <= count; ++j) EXPECT_NEAR(p.resampledFlows[j], 100 * 0.25 * (j - 1), 1e-9) << j;
}

TEST(DeckResample, EqualTimesAndNegativeFlows) {
  Hyd h;
  h.Add(0, 10);
  h.Add(1, 50);
  h.Add(1, 80);
  h.Add(2, -40);
  Project p;
  double step = 0.5, used = 0;
  int count = 0;
  ResampleHydrograph(p, step, h.t, h.q, h.n, used, count);
  // Samples fall at 0, 0.5, 1, 1.5 and 2, so sample 3 meets the doubled time and sample 5 the
  // negative flow.
  ASSERT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(p.resampledFlows[3], 50);  // the first of two equal times
  EXPECT_DOUBLE_EQ(p.resampledFlows[5], 0);   // negative becomes 0
  double usedK = 0;
  // Halfway from (0, 10) to (1, 50): 10 + 0.5 * 40 = 30.
  EXPECT_DOUBLE_EQ(InterpolateAtStep(0.5, h.t, h.q, h.n, usedK, 2), 30);
  EXPECT_DOUBLE_EQ(usedK, 0.5);
}

TEST(DeckResample, InterpolateLinearBeyondTheLastPoint) {
  Hyd h;
  h.Add(0, 0);
  h.Add(10, 100);
  // A time 5e-7 past the last point still counts as that point, which leaves room for rounding in
  // computed times; 0.01 past it is outside and gives 0.
  EXPECT_DOUBLE_EQ(InterpolateLinear(h.t, h.q, 10.0000005, h.n), 100);
  EXPECT_DOUBLE_EQ(InterpolateLinear(h.t, h.q, 10.01, h.n), 0);
  EXPECT_DOUBLE_EQ(InterpolateLinear(h.t, h.q, 2.5, h.n), 25);
}

// The points are at indices 1..n: a hydrograph starting at time 0 keeps its
// first flow (element 0 of the arrays is no point), and so does a
// hydrograph of one point.
TEST(DeckResample, InterpolateLinearKeepsTheFirstFlowOfAHydrographStartingAtTime0) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    double t, want;
  };
  // Away from its own time a single point gives 0; its flow is not held constant. The time 0.125
  // lies midway between two points, so their mean of 2553.9 is expected.
  const Case cases[] = {
      {"first point at time 0", {{0, 2606}, {0.25, 2501.8}, {0.5, 2400}}, 0, 2606},
      {"between the first two", {{0, 2606}, {0.25, 2501.8}}, 0.125, (2606 + 2501.8) / 2},
      {"one point at time 0", {{0, 2606}}, 0, 2606},
      {"one point, another time", {{0, 2606}}, 0.5, 0},
      {"first point at time 2", {{2, 40}, {3, 80}}, 2, 40},
  };
  for (const Case& c : cases) {
    Hyd h;
    for (const auto& [t, q] : c.points) h.Add(t, q);
    EXPECT_DOUBLE_EQ(InterpolateLinear(h.t, h.q, c.t, h.n), c.want) << c.what;
  }
}

TEST(DeckResample, TimesRunningBackwardsGiveOnePoint) {
  Hyd h;
  h.Add(10, 5);
  h.Add(0, 7);
  Project p;
  double step = 0.5, used = 0;
  int count = 0;
  // The span is -10, so span / step would lead to a negative count. The count is held at 1, and
  // that sample takes the flow of the first point.
  ResampleHydrograph(p, step, h.t, h.q, h.n, used, count);
  EXPECT_EQ(count, 1);
  EXPECT_DOUBLE_EQ(p.resampledFlows[1], 5);
}

TEST(DeckResample, AHugeTimeSpanIsCappedWithoutOverflow) {
  // A mistyped time (hours in the billions) makes span / step larger than
  // any int: the count must still be capped at 17000 points.
  for (double end : {1e7, 1e12, 1e300}) {
    Hyd h;
    h.Add(0, 0);
    h.Add(end, 100);
    Project p;
    double step = 0.5, used = 0;
    int count = 0;
    ResampleHydrograph(p, step, h.t, h.q, h.n, used, count);
    ASSERT_EQ(count, 17000) << end;
    EXPECT_DOUBLE_EQ(used, end / 16999) << end;
    // Two more than the count: index 0 holds no sample, and one element follows the last.
    ASSERT_EQ(p.resampledFlows.size(), 17002u) << end;
    EXPECT_DOUBLE_EQ(p.resampledFlows[1], 0) << end;
    // The last sample time is 16999 * (end / 16999), which rounding can move slightly off end,
    // hence the tolerance.
    EXPECT_NEAR(p.resampledFlows[17000], 100, 1e-6) << end;
  }
}
