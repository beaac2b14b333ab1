// The hydrograph table conversions and re-sampling on the input store,
// against values worked out by hand.
#include <gtest/gtest.h>

#include "project/input_store.h"
#include "project/project.h"
#include "screens/hydro_convert.h"

namespace quelda {
namespace {

using hydro::kConstGrid;
using hydro::kVarGrid;

// Checks the hydrograph conversions by writing cells and boxes into the input store of a Project,
// running one conversion, then reading back tables, boxes, the selected option and the returned
// message. GoogleTest builds a new fixture for each test, so no test sees the tables of another.
// Grid rows count from 1; column 0 holds the time and column 1 the discharge. The constant table
// and the variable table live side by side in the same store, so a test can also check the one
// that a call should leave alone.
class HydroConvert : public ::testing::Test {
 protected:
  InputStore& in() { return p.inputs; }
  // Boxes and options are keyed through hydro::Name, while the grids are addressed directly by
  // their constants.
  void Text(const char* control, const std::string& v) { in().SetText(hydro::Name(control), v); }
  std::string Text(const char* control) { return in().Text(hydro::Name(control)); }
  // Element 0 goes to row 1. Only v.size() cells are written, so rows further down keep what they
  // held, and an empty string blanks its cell.
  void Column(const char* grid, int col, const std::vector<std::string>& v) {
    for (size_t k = 0; k < v.size(); ++k) in().SetCell(grid, static_cast<int>(k + 1), col, v[k]);
  }
  // The table's complete rows.
  std::vector<std::pair<std::string, std::string>> Table(const char* grid) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 1; r <= hydro::kDataRows; ++r) {
      const std::string t = in().CellTrimmed(grid, r, 0), q = in().CellTrimmed(grid, r, 1);
      // Stops at the first row lacking either value, so rows beyond a gap are not returned; tests
      // about blanks inside a table read such cells one by one.
      if (t.empty() || q.empty()) break;
      rows.push_back({t, q});
    }
    return rows;
  }
  // A constant table at increment 1 holding 0, 10, 20, 0.
  void Constant0_10_20_0() {
    Text("txtConst", "1");
    // Column below fills the discharges only; the times 0, 1, 2, 3 come from this call.
    SetRowNum(in(), 1);
    Column(kConstGrid, 1, {"0", "10", "20", "0"});
  }
  Project p;
};

// Row r holds (r - 1) times the increment: row 5000 at 0.1 is 4999 * 0.1 = 499.9, with no drift
// from repeated adding. At 1/6, row 3 is 0.3333..., cut to ten characters, and row 7 is a plain 1.
TEST_F(HydroConvert, RowNumbersAreComputedAfreshAndCut) {
  SetRowNum(in(), 0.1);
  EXPECT_EQ(in().Cell(kConstGrid, 1, 0), "0");
  EXPECT_EQ(in().Cell(kConstGrid, 4, 0), "0.3");
  EXPECT_EQ(in().Cell(kConstGrid, 5000, 0), "499.9");
  SetRowNum(in(), 1.0 / 6);
  EXPECT_EQ(in().Cell(kConstGrid, 3, 0), "0.33333333");
  EXPECT_EQ(in().Cell(kConstGrid, 7, 0), "1");
}

TEST_F(HydroConvert, ConstantToVariableAndBackAtHalfAnHour) {
  Constant0_10_20_0();
  EXPECT_TRUE(ConvertToVariable(p).Empty());
  EXPECT_TRUE(in().IsSet(hydro::Name("optVariable")));
  // The increment of the constant table lands in the desired box, so converting straight back uses
  // the same step.
  EXPECT_EQ(Text("txtDesired"), "1");
  EXPECT_EQ(Table(kVarGrid), (std::vector<std::pair<std::string, std::string>>{
                                 {"0", "0"}, {"1", "10"}, {"2", "20"}, {"3", "0"}}));
  // The table ends with the last discharge: the rows after it have no
  // time, or the save would write each as a point of discharge 0.
  for (int r : {5, 6, 5000}) {
    EXPECT_EQ(in().Cell(kVarGrid, r, 0), "") << r;
    EXPECT_EQ(in().Cell(kVarGrid, r, 1), "") << r;
  }
  // The constant table stays.
  EXPECT_EQ(in().Cell(kConstGrid, 2, 1), "10");

  // Halving the step interpolates linearly: 0.5 lies midway between 0 and 10 and gives 5, 2.5 lies
  // between 20 and 0 and gives 10. The span of 3 hours yields 3 / 0.5 + 1 = 7 rows.
  Text("txtDesired", "0.5");
  EXPECT_TRUE(ConvertToConstant(p).Empty());
  EXPECT_TRUE(in().IsSet(hydro::Name("optConst")));
  EXPECT_EQ(Text("txtConst"), "0.5");
  EXPECT_EQ(Text("txtStartTime"), "0");
  EXPECT_EQ(Table(kConstGrid), (std::vector<std::pair<std::string, std::string>>{
                                   {"0", "0"}, {"0.5", "5"}, {"1", "10"}, {"1.5", "15"}, {"2", "20"},
                                   {"2.5", "10"}, {"3", "0"}}));
  EXPECT_EQ(in().Cell(kConstGrid, 8, 1), "");
}

TEST_F(HydroConvert, VariableStartBecomesTheStartTime) {
  in().SelectOption(hydro::Name("optVariable"));
  Column(kVarGrid, 0, {"2", "3", "4.5"});
  Column(kVarGrid, 1, {"100", "200", "50"});
  Text("txtDesired", "0.5");
  EXPECT_TRUE(ConvertToConstant(p).Empty());
  EXPECT_EQ(Text("txtStartTime"), "2");
  EXPECT_EQ(Table(kConstGrid).front(), (std::pair<std::string, std::string>{"0", "100"}));
  // The times run from 2 to 4.5, so 2.5 / 0.5 + 1 = 6 rows.
  EXPECT_EQ(Table(kConstGrid).size(), 6u);
  // Row 4 is 1.5 after the start, at time 3.5: a third of the way from 200 at 3 to 50 at 4.5,
  // hence 200 - 50 = 150.
  EXPECT_EQ(in().Cell(kConstGrid, 4, 1), "150");
  // Back to variable: the start time is added.
  EXPECT_TRUE(ConvertToVariable(p).Empty());
  EXPECT_EQ(in().Cell(kVarGrid, 1, 0), "2");
  EXPECT_EQ(in().Cell(kVarGrid, 2, 0), "2.5");
}

// A span of 100 at step 0.01 needs 100 / 0.01 + 1 = 10001 points. Discharge equals time on this
// ramp, so row 5000 must show 4999 * 0.01 = 49.99 in both columns.
TEST_F(HydroConvert, LongHydrographIsTruncatedTo5000Points) {
  Column(kVarGrid, 0, {"0", "100"});
  Column(kVarGrid, 1, {"0", "100"});
  Text("txtDesired", "0.01");
  const HydroMessage m = ConvertToConstant(p);
  // Truncation is a notice and not a refusal: the message has text, yet the table is written and
  // the option changes.
  EXPECT_FALSE(m.refused);
  EXPECT_EQ(m.title, "Hydrograph Error");
  EXPECT_EQ(m.text, "Too many points. Hydrograph truncated from 10001 to 5000 points.");
  EXPECT_EQ(in().Cell(kConstGrid, 5000, 1), "49.99");
  EXPECT_EQ(in().Cell(kConstGrid, 5000, 0), "49.99");
  EXPECT_TRUE(in().IsSet(hydro::Name("optConst")));
}

TEST_F(HydroConvert, ResamplingOnAnIncrementChangeGivesTheTableBack) {
  Constant0_10_20_0();
  EXPECT_TRUE(ResampleConstant(p, 0.5).Empty());
  EXPECT_EQ(Table(kConstGrid).size(), 7u);
  EXPECT_EQ(in().Cell(kConstGrid, 4, 1), "15");
  EXPECT_EQ(in().Cell(kConstGrid, 4, 0), "1.5");
  EXPECT_EQ(Text("txtConst"), "1");  // the box holds what the user typed
  // The box still says 1 while the table now stands at 0.5. Getting four rows back shows that the
  // old step is not read from the box: seven values taken as one hour apart would have stayed
  // seven rows.
  EXPECT_TRUE(ResampleConstant(p, 1).Empty());
  EXPECT_EQ(Table(kConstGrid), (std::vector<std::pair<std::string, std::string>>{
                                   {"0", "0"}, {"1", "10"}, {"2", "20"}, {"3", "0"}}));
  EXPECT_EQ(in().Cell(kConstGrid, 5, 1), "");
  // A step below the smallest is raised, and the box says so.
  EXPECT_TRUE(ResampleConstant(p, 0.0001).refused == false);
  EXPECT_EQ(Text("txtConst"), "0.0009");
}

// A blank discharge among the values is 0 at its own time (as the engines
// read the saved deck), never the end of the hydrograph: the values after
// it survive a re-sampling and both conversions.
TEST_F(HydroConvert, ABlankDischargeIsZeroAtItsTimeAndTheValuesAfterItSurvive) {
  Text("txtConst", "1");
  SetRowNum(in(), 1);
  Column(kConstGrid, 1, {"10", "", "30", "40"});
  // The step is unchanged, yet the blank in row 2 is written out as 0.
  EXPECT_TRUE(ResampleConstant(p, 1).Empty());
  EXPECT_EQ(Table(kConstGrid), (std::vector<std::pair<std::string, std::string>>{
                                   {"0", "10"}, {"1", "0"}, {"2", "30"}, {"3", "40"}}));

  // The blank has to be put back, because the re-sampling above replaced it with a 0.
  Column(kConstGrid, 1, {"10", "", "30", "40"});
  Text("txtStartTime", "0");
  EXPECT_TRUE(ConvertToVariable(p).Empty());
  // This direction carries the blank over as a blank; it turns into 0 only on the way back to the
  // constant table.
  EXPECT_EQ(in().Cell(kVarGrid, 2, 1), "");
  EXPECT_EQ(in().Cell(kVarGrid, 4, 1), "40");
  // The desired step needs no setting here: the conversion to variable filled it from txtConst.
  EXPECT_TRUE(ConvertToConstant(p).Empty());
  EXPECT_EQ(Table(kConstGrid), (std::vector<std::pair<std::string, std::string>>{
                                   {"0", "10"}, {"1", "0"}, {"2", "30"}, {"3", "40"}}));
}

TEST_F(HydroConvert, RefusalsLeaveBothTablesAsTheyWere) {
  Constant0_10_20_0();
  in().SelectOption(hydro::Name("optVariable"));
  Column(kVarGrid, 0, {"0", "1", "2"});
  Column(kVarGrid, 1, {"5", "6", "7"});
  // A separate copy of the store, taken once both tables are filled, for same() to compare with.
  const InputStore before = in();
  // Six rows reach past the four constant and three variable rows, so a stray row written below
  // either would show. txtConst is compared too, since a conversion that goes through overwrites
  // it.
  auto same = [&] {
    for (const char* g : {kConstGrid, kVarGrid})
      for (int r = 1; r <= 6; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(in().Cell(g, r, c), before.Cell(g, r, c)) << g << r << c;
    EXPECT_EQ(Text("txtConst"), before.Text(hydro::Name("txtConst")));
  };
  for (const char* desired : {"", "0", ".", "abc"}) {
    Text("txtDesired", desired);
    const HydroMessage m = ConvertToConstant(p);
    EXPECT_TRUE(m.refused);
    EXPECT_EQ(m.title, "Data Check");
    EXPECT_EQ(m.text, "Time increment must be greater than 0.") << desired;
    same();
  }
  Text("txtDesired", "0.5");
  in().SetCell(kVarGrid, 2, 1, "6..5");
  const HydroMessage bad = ConvertToConstant(p);
  EXPECT_TRUE(bad.refused);
  EXPECT_EQ(bad.text, "The hydrograph table holds a value that is not a number (row 2).");
  // Each bad cell is repaired before the next step, or same() would report the test's own edit as
  // a change.
  in().SetCell(kVarGrid, 2, 1, "6");
  // The last character is a capital letter O, not a zero.
  in().SetCell(kConstGrid, 3, 1, "2O");
  EXPECT_EQ(ResampleConstant(p, 0.5).text, "The hydrograph table holds a value that is not a number (row 3).");
  in().SetCell(kConstGrid, 3, 1, "20");
  same();
  in().SelectOption(hydro::Name("optConst"));
  for (const char* inc : {"", "0", "."}) {
    Text("txtConst", inc);
    const HydroMessage m = ConvertToVariable(p);
    EXPECT_TRUE(m.refused);
    EXPECT_EQ(m.text, "Constant time increment must be greater than 0.");
    // A refused conversion must not switch the option either.
    EXPECT_TRUE(in().IsSet(hydro::Name("optConst")));
  }
}

// The variable table converted from a constant one holds the points to the
// last discharge, whatever the variable table held before: rows past it are
// emptied. A constant table without a discharge gives the first time alone.
TEST_F(HydroConvert, ConvertToVariableEndsWithTheLastDischarge) {
  in().SelectOption(hydro::Name("optConst"));
  Text("txtConst", "0.25");
  // An empty start time counts as 0, so the first row below is expected at time 0.
  Text("txtStartTime", "");
  std::vector<InputStore::CellValue> old;
  // Stale times in all 5000 rows: any that survived below the third row would become extra points.
  for (int r = 1; r <= 5000; ++r) old.push_back({r, 0, std::to_string(r)});
  in().SetCells(kVarGrid, old);
  Column(kConstGrid, 1, {"5", "", "7"});
  EXPECT_TRUE(ConvertToVariable(p).Empty());
  const std::vector<std::vector<std::string>> rows = {{"0", "5"}, {"0.25", ""}, {"0.5", "7"}, {"", ""}};
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(in().Cell(kVarGrid, static_cast<int>(r) + 1, c), rows[r][c]) << r << c;
  EXPECT_EQ(in().Cell(kVarGrid, 5000, 0), "");

  // The conversion above selected the variable option, so the constant one is chosen again.
  in().SelectOption(hydro::Name("optConst"));
  in().ClearGridData(kConstGrid, 1, 1);
  EXPECT_TRUE(ConvertToVariable(p).Empty());
  EXPECT_EQ(in().Cell(kVarGrid, 1, 0), "0");
  EXPECT_EQ(in().Cell(kVarGrid, 1, 1), "");
  EXPECT_EQ(in().Cell(kVarGrid, 2, 0), "");
}

// A variable table with a row without a time and values after it is not
// converted: the conversion would keep only the rows before the gap.
TEST_F(HydroConvert, ARowWithoutATimeBeforeLaterValuesRefusesTheConversion) {
  Constant0_10_20_0();
  in().SelectOption(hydro::Name("optVariable"));
  Text("txtDesired", "0.5");
  // Eight rows cover the lowest row a case writes, row 6, so no value leaks into the next case.
  auto clear = [&] {
    for (int r = 1; r <= 8; ++r)
      for (int col = 0; col < 2; ++col) in().SetCell(kVarGrid, r, col, "");
  };
  struct Case {
    const char* what;
    int row, col;  // the value after the gap
  };
  // Rows 1 and 2 are always complete, which makes row 3 the gap in every case, even when the value
  // sits in row 3 itself as a discharge without a time.
  for (const Case& c : {Case{"a whole row after the gap", 5, 0}, Case{"a time alone", 6, 0},
                        Case{"a discharge alone", 5, 1}, Case{"a discharge in the gap row", 3, 1}}) {
    SCOPED_TRACE(c.what);
    clear();
    Column(kVarGrid, 0, {"0", "1"});
    Column(kVarGrid, 1, {"5", "6"});
    in().SetCell(kVarGrid, c.row, c.col, "9");
    // Gives the first case its discharge, making row 5 complete; the other cases keep a single
    // value.
    if (c.row == 5 && c.col == 0) in().SetCell(kVarGrid, 5, 1, "7");
    const InputStore before = in();
    const HydroMessage m = ConvertToConstant(p);
    EXPECT_TRUE(m.refused);
    EXPECT_EQ(m.title, "Data Check");
    EXPECT_EQ(m.text, "Row 3 of the hydrograph table has no time and values follow it: the conversion would keep "
                      "only the rows before it. Fill in or delete row 3 first.");
    for (const char* g : {kConstGrid, kVarGrid})
      for (int r = 1; r <= 8; ++r)
        for (int col = 0; col < 2; ++col) EXPECT_EQ(in().Cell(g, r, col), before.Cell(g, r, col)) << g << r << col;
    EXPECT_TRUE(in().IsSet(hydro::Name("optVariable")));
  }
  // A last time without its discharge is no gap: the rows convert.
  clear();
  // Row 3 has the time 2 but no discharge, and nothing follows it.
  Column(kVarGrid, 0, {"0", "1", "2"});
  Column(kVarGrid, 1, {"5", "6"});
  EXPECT_TRUE(ConvertToConstant(p).Empty());
}

TEST_F(HydroConvert, NoCompleteRowGivesAnEmptyConstantTable) {
  Constant0_10_20_0();
  in().SelectOption(hydro::Name("optVariable"));
  in().SetCell(kVarGrid, 1, 1, "");  // row 1: time "0", no discharge
  Text("txtDesired", "0.25");
  EXPECT_TRUE(ConvertToConstant(p).Empty());
  EXPECT_TRUE(Table(kConstGrid).empty());
  // Only the discharges are gone: the time column is still numbered at the new step, so row 2
  // reads 0.25.
  EXPECT_EQ(in().Cell(kConstGrid, 2, 0), "0.25");
  EXPECT_EQ(Text("txtConst"), "0.25");
  EXPECT_EQ(Text("txtStartTime"), "0");
}

// Rows are kept up to the last flow above zero plus one zero row after it: 5, 10, 0, 0, 0 keeps
// three. Zeros before the first flow stay, a table of zeros alone is emptied, and one ending in a
// flow loses nothing.
TEST_F(HydroConvert, TrailingZeroRowsAfterTheLastFlow) {
  struct Case {
    std::vector<std::string> flows;
    size_t kept;
  };
  for (const Case& c : std::vector<Case>{{{"5", "10", "0", "0", "0"}, 3},
                                         {{"0", "0", "0"}, 0},
                                         {{"0", "5", "0"}, 3},
                                         {{"1", "2"}, 2}}) {
    // A store of its own for each case, so rows of a longer case cannot remain under a shorter
    // one.
    InputStore s;
    std::vector<std::string> times;
    for (size_t k = 0; k < c.flows.size(); ++k) times.push_back(std::to_string(k));
    for (const char* g : {kConstGrid, kVarGrid})
      for (size_t k = 0; k < c.flows.size(); ++k) {
        s.SetCell(g, static_cast<int>(k + 1), 0, times[k]);
        s.SetCell(g, static_cast<int>(k + 1), 1, c.flows[k]);
      }
    // One call trims both grids, which is why each was filled with the same rows.
    TrimTrailingRows(s);
    for (const char* g : {kConstGrid, kVarGrid}) {
      size_t n = 0;
      while (n < c.flows.size() && !s.Cell(g, static_cast<int>(n + 1), 1).empty()) ++n;
      EXPECT_EQ(n, c.kept) << g;
      // A trimmed row loses its time along with its discharge. With five flows and three kept, the
      // time in row 5 must be empty; with nothing trimmed, the last time stays.
      EXPECT_EQ(s.Cell(g, static_cast<int>(c.flows.size()), 0), c.kept == c.flows.size() ? times.back() : "");
    }
  }
}

}  // namespace
}  // namespace quelda
