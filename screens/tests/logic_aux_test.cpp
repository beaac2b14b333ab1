// The auxiliary-spillway screens' decisions without a widget: the chain,
// screen 9's checks, the properties layout and record exchange, the
// materials list, the grid editors, the reach stations and headcut Plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "project/project.h"
#include "screens/aux_logic.h"

namespace quelda {
namespace {

// Calls the decision functions with plain data and checks what they return or leave in a Project,
// so no window is needed. The chain is tested as single steps and as walks that feed each result
// into the next call. The properties and materials tests work on a Project's store, records and
// order table, and the grid tests read cells from a small map. Many checks build on the state left
// by the calls before them, so the order within a test matters.
constexpr AuxKind P{false, AuxAnalysis::None}, PS{false, AuxAnalysis::Stability},
    PI{false, AuxAnalysis::Integrity}, R{true, AuxAnalysis::None}, RS{true, AuxAnalysis::Stability},
    RI{true, AuxAnalysis::Integrity};

using T = AuxTarget;
using S = AuxScreen;
constexpr AuxButton kNext = AuxButton::Next, kPrev = AuxButton::Previous;

// One call of AuxChainStep and the step it must give. The kinds array has three entries, but n
// says how many count: in "prop next last, no I" the third is PI, yet with n = 2 the walk ends and
// does not go to the headcut screen.
struct ChainCase {
  const char* row;
  std::array<AuxKind, 3> kinds;
  int n;
  AuxScreen screen;
  AuxButton button;
  // Zero-based index of the spillway the screen stands on; with n = 2 the last one is 1.
  int i;
  AuxStep expected;
};

// One case per row of the chain table, in its order.
const ChainCase kChain[] = {
    {"9 next n=0", {P, P, P}, 0, S::Spillways, kNext, 0, {T::Run, 0, false, false}},
    {"9 next first P", {P, R, P}, 2, S::Spillways, kNext, 0, {T::Properties, 0, false, true}},
    {"9 next first R", {RI, P, P}, 1, S::Spillways, kNext, 0, {T::Rating, 0, false, false}},
    {"9 previous", {P, P, P}, 2, S::Spillways, kPrev, 1, {T::PSRating, 1, false, false}},
    {"prop next to R", {P, RI, P}, 2, S::Properties, kNext, 0, {T::Rating, 1, true, true}},
    {"prop next to P", {P, PS, P}, 2, S::Properties, kNext, 0, {T::Properties, 1, true, true}},
    {"prop next last, I", {PI, P, P}, 2, S::Properties, kNext, 1, {T::Headcut, 1, false, false}},
    {"prop next last, no I", {PS, P, PI}, 2, S::Properties, kNext, 1, {T::EndOfWalk, 1, false, false}},
    {"prop prev, i is R", {P, RS, P}, 2, S::Properties, kPrev, 1, {T::Rating, 1, false, false}},
    {"prop prev, i-1 R and N", {R, P, P}, 2, S::Properties, kPrev, 1, {T::Rating, 0, false, false}},
    {"prop prev, otherwise", {RI, P, P}, 2, S::Properties, kPrev, 1, {T::Properties, 0, true, true}},
    {"prop prev, i=0", {P, P, P}, 2, S::Properties, kPrev, 0, {T::Spillways, 0, false, false}},
    {"rating next, i+1 S", {R, RS, P}, 2, S::Rating, kNext, 0, {T::Properties, 1, true, true}},
    {"rating next, i+1 N and P", {R, P, P}, 2, S::Rating, kNext, 0, {T::Properties, 1, false, false}},
    {"rating next, i+1 N and R", {R, R, P}, 2, S::Rating, kNext, 0, {T::Rating, 1, false, false}},
    {"rating next last, I", {PI, R, P}, 2, S::Rating, kNext, 1, {T::Headcut, 1, false, false}},
    {"rating next last, no I", {R, R, PI}, 2, S::Rating, kNext, 1, {T::EndOfWalk, 1, false, false}},
    {"rating prev, i-1 R and N", {R, R, P}, 2, S::Rating, kPrev, 1, {T::Rating, 0, false, false}},
    {"rating prev, otherwise", {RS, R, P}, 2, S::Rating, kPrev, 1, {T::Properties, 0, true, true}},
    {"rating prev, i=0", {R, R, P}, 2, S::Rating, kPrev, 0, {T::Spillways, 0, false, false}},
    {"headcut next", {PI, P, P}, 1, S::Headcut, kNext, 0, {T::Run, 0, false, false}},
    {"headcut prev, last P/S/I", {R, RI, P}, 2, S::Headcut, kPrev, 1, {T::Properties, 1, false, false}},
    {"headcut prev, last R and N", {PI, R, P}, 2, S::Headcut, kPrev, 1, {T::Rating, 1, false, false}},
};

// The whole step is compared, its two flags included, so a right target with a wrong flag still
// fails. EXPECT lets the remaining rows run after a failure.
TEST(AuxChain, EveryRowOfTheTable) {
  for (const ChainCase& c : kChain)
    EXPECT_EQ(AuxChainStep(c.kinds, c.n, c.screen, c.button, c.i), c.expected) << c.row;
}

// A walk: the targets met pressing one button again and again from screen 9.
std::vector<std::pair<T, int>> Walk(const std::array<AuxKind, 3>& kinds, int n,
                                    const std::vector<AuxButton>& buttons) {
  std::vector<std::pair<T, int>> seen;
  S screen = S::Spillways;
  int i = 0;
  for (AuxButton b : buttons) {
    const AuxStep step = AuxChainStep(kinds, n, screen, b, i);
    // Recorded before the switch, so the target that ends a walk is in the list too.
    seen.emplace_back(step.target, step.index);
    // The returned index goes into the next call, as the screen does; a step that gave the right
    // target with a wrong index would lead the rest of the walk astray.
    i = step.index;
    switch (step.target) {
      case T::Properties: screen = S::Properties; break;
      case T::Rating: screen = S::Rating; break;
      case T::Headcut: screen = S::Headcut; break;
      case T::Spillways: screen = S::Spillways; break;
      // Targets without a screen in this chain, such as Run and EndOfWalk, stop the walk, and
      // buttons still left are ignored.
      default: return seen;
    }
  }
  return seen;
}

// Going back need not mirror going forward. With a single RI, Next leads from the rating grid
// straight to the headcut screen, while Previous from there stops at the properties before it
// reaches the grid.
TEST(AuxChain, EdgeCaseWalks) {
  using V = std::vector<std::pair<T, int>>;
  // Two R and N: grid 1, grid 2, end; back: grid 1, screen 9.
  EXPECT_EQ(Walk({R, R, P}, 2, {kNext, kNext, kNext}),
            (V{{T::Rating, 0}, {T::Rating, 1}, {T::EndOfWalk, 1}}));
  EXPECT_EQ(Walk({R, R, P}, 2, {kNext, kNext, kPrev, kPrev}),
            (V{{T::Rating, 0}, {T::Rating, 1}, {T::Rating, 0}, {T::Spillways, 0}}));
  // R/N then P/N: properties of 2; Previous shows grid 1.
  EXPECT_EQ(Walk({R, P, P}, 2, {kNext, kNext, kPrev}),
            (V{{T::Rating, 0}, {T::Properties, 1}, {T::Rating, 0}}));
  // One R and I: grid, headcut, properties, grid, screen 9.
  EXPECT_EQ(Walk({RI, P, P}, 1, {kNext, kNext, kPrev, kPrev, kPrev}),
            (V{{T::Rating, 0}, {T::Headcut, 0}, {T::Properties, 0}, {T::Rating, 0}, {T::Spillways, 0}}));
  // One P and S: properties, then the walk ends.
  EXPECT_EQ(Walk({PS, P, P}, 1, {kNext, kNext}), (V{{T::Properties, 0}, {T::EndOfWalk, 0}}));
}

TEST(AuxSpillwaysScreen, CountAndRefusals) {
  // With no spillways there is nothing to walk through, so the caption offers the run, in line
  // with the Run target of the chain's n=0 row.
  EXPECT_STREQ(AuxCountFor("0")->nextCaption, "&Run Simulation");
  EXPECT_STREQ(AuxCountFor("2")->nextCaption, "&Next Screen");
  EXPECT_STREQ(AuxCountFor("3")->nextCaption, "&NextScreen");
  // Anything but an offered number gives an empty result, which has to be tested before it is
  // dereferenced.
  EXPECT_FALSE(AuxCountFor("Select"));
  EXPECT_FALSE(AuxCountFor("4"));

  struct Case {
    const char* combo;
    std::array<std::string, 3> labels;
    const char* text;  // null: accepted
  };
  // Labels are compared exactly: "a" and "A" are distinct, and a single blank counts as a label.
  // Only as many labels as the number chosen are looked at, so with "1" an empty first label is
  // refused although the second is filled.
  const Case cases[] = {
      {"Select", {"A", "B", "C"}, "Select the number of auxiliary spillways "},
      {"x", {"A", "B", "C"}, "Select the number of auxiliary spillways "},
      {"7", {"A", "B", "C"}, "Select the number of auxiliary spillways "},
      {"3", {"A", "", "C"}, "Enter the labels for the spillways "},
      {"3", {"A", "B", "A"}, "Enter distinct labels for the spillways "},
      {"3", {"a", "A", " "}, nullptr},
      {"2", {"A", "B", "A"}, nullptr},  // the disabled row 3 is ignored
      {"2", {"A", "A", ""}, "Enter distinct labels for the spillways "},
      {"1", {"", "B", ""}, "Enter the label for the spillway "},
      {"0", {"", "", ""}, nullptr},
  };
  for (const Case& c : cases) {
    const auto refusal = AuxNextRefusal(c.combo, c.labels);
    if (!c.text) {
      EXPECT_FALSE(refusal) << c.combo;
    } else {
      // Has to be an ASSERT, since the next lines dereference the refusal.
      ASSERT_TRUE(refusal) << c.combo;
      EXPECT_STREQ(refusal->text, c.text);
      // The title follows from the message, so the table needs no column for it: the "distinct"
      // refusals are input errors, the others ask for data.
      const bool error = std::string(c.text).find("distinct") != std::string::npos;
      EXPECT_STREQ(refusal->title, error ? "Input Error" : "Input Data");
    }
  }
}

TEST(AuxProperties, LayoutByAnalysisType) {
  Project p;
  // One store holds three spillways with different analyses, so the cases also show that the
  // layout follows the option whose bracketed index is the spillway's.
  p.inputs.SelectOption("frmAuxSpillways.optVosk(0)");
  p.inputs.SelectOption("frmAuxSpillways.optStability(1)");
  p.inputs.SelectOption("frmAuxSpillways.optNone(2)");
  struct Case {
    int spillway;
    const char* label9;
    int rows;
    // The expected heights are 460 plus 240 for each row: 6 rows give 1900, 5 give 1660 and 3 give
    // 1180.
    int height;
    // Enabled and visible are separate: for spillway 0 the fifth tab is enabled but hidden, and
    // for the other two the sixth is visible but disabled.
    std::array<bool, 6> enabled, visible;
    bool valley, barriers;
  };
  const Case cases[] = {
      {0, "Topsoil Fill Depth, Feet:", 6, 1900, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1}, true, true},
      {1, "Diameter of Surface Material, In.:", 5, 1660, {1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 1}, true, false},
      {2, "", 3, 1180, {1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 1}, false, false},
  };
  for (const Case& c : cases) {
    const PropertiesLayout l = PropertiesLayoutFor(p.inputs, 3, c.spillway, {false, true});
    EXPECT_TRUE(l.apply);
    EXPECT_EQ(l.label9, c.label9) << c.spillway;
    EXPECT_EQ(l.condRows, c.rows) << c.spillway;
    EXPECT_EQ(l.condHeight, c.height) << c.spillway;
    EXPECT_EQ(l.tabEnabled, c.enabled) << c.spillway;
    EXPECT_EQ(l.tabVisible, c.visible) << c.spillway;
    EXPECT_EQ(l.valleyFields, c.valley) << c.spillway;
    EXPECT_EQ(l.barrierFrames, c.barriers) << c.spillway;
  }
  // A count of 0 leaves no spillway to lay out, which the result reports through apply.
  EXPECT_FALSE(PropertiesLayoutFor(p.inputs, 0, 0, {false, false}).apply);
}

TEST(AuxProperties, RecordExchangeKeepsOnlyTheLayoutsRows) {
  Project p;
  const std::string f = "frmAuxSpillwayProfile.";
  p.inputs.SetCell(f + "grdProfile", 1, 3, "40");
  p.inputs.SetCell(f + "grdCond", 2, 4, "7.6");
  p.inputs.SetCell(f + "grdCond", 5, 4, "2.5");
  p.inputs.SetText(f + "txtSide", "3");
  p.inputs.SelectOption(f + "optExternal(1)");
  p.inputs.SetText(f + "materNum(0)", "2");
  p.inputs.SetCheck(f + "chkCrest", 1);
  StoreSpillwayRecord(p, 1, 3);  // None layout: the retardance row only
  const AuxSpillwayRecord& rec = p.auxSpillwayRecords[1];
  EXPECT_EQ(rec.profile(1, 3), "40");
  EXPECT_EQ(rec.conditions(2, 4), "7.6");
  // The None layout has three rows, 0 to 2. Row 5 lies outside them, so its "2.5" is dropped on
  // the way into the record although the store held it.
  EXPECT_EQ(rec.conditions(5, 4), "");
  EXPECT_EQ(rec.sideSlope, "3");
  // A chosen option is kept as -1 and the others as 0, whereas a ticked check box is kept as 1.
  EXPECT_EQ(rec.fillExternal[1], -1);
  EXPECT_EQ(rec.fillNone[1], 0);
  EXPECT_EQ(rec.hasCrestBarrier, 1);

  // Clearing empties the screen's values and puts the fill option back to None but must leave the
  // record alone. What ShowSpillwayRecord brings back afterwards can therefore only come from the
  // record.
  ClearSpillwayControls(p);
  EXPECT_EQ(p.inputs.Cell(f + "grdProfile", 1, 3), "");
  EXPECT_EQ(p.inputs.Text(f + "txtSide"), "");
  EXPECT_TRUE(p.inputs.IsSet(f + "optNone(1)"));
  EXPECT_EQ(p.auxSpillwayRecords[1].sideSlope, "3");

  ShowSpillwayRecord(p, 1);
  EXPECT_EQ(p.inputs.Cell(f + "grdProfile", 1, 3), "40");
  EXPECT_TRUE(p.inputs.IsSet(f + "optExternal(1)"));
  EXPECT_EQ(p.inputs.Text(f + "materNum(0)"), "2");
  EXPECT_EQ(p.inputs.Check(f + "chkCrest"), 1);
}

TEST(AuxProperties, ReachStationsFollowTheProfile) {
  Project p;
  const std::string prof = "frmAuxSpillwayProfile.grdProfile", cond = "frmAuxSpillwayProfile.grdCond";
  const char* stations[] = {" 0", "10", "20 ", "30"};
  // Reach k runs from point k to point k + 1, so these four stations make three reaches. The
  // blanks around " 0" and "20 " show which copies are trimmed.
  for (int k = 0; k < 4; ++k) p.inputs.SetCell(prof, 1, k + 1, stations[k]);
  // A station left over in a reach that the profile no longer has; SetColNum must wipe it.
  p.inputs.SetCell(cond, 0, 9, "stale");
  SetColNum(p.inputs);
  EXPECT_EQ(p.inputs.Cell(prof, 0, 21), "21");
  EXPECT_EQ(p.inputs.Cell(cond, 0, 1), " 0");  // the begin station untrimmed
  EXPECT_EQ(p.inputs.Cell(cond, 1, 2), "20");  // the end station trimmed
  EXPECT_EQ(p.inputs.Cell(cond, 0, 3), "20 ");
  EXPECT_EQ(p.inputs.Cell(cond, 1, 3), "30");
  EXPECT_EQ(p.inputs.Cell(cond, 0, 4), "");
  EXPECT_EQ(p.inputs.Cell(cond, 0, 9), "");
  // Point 3's station gone: reach 2 empties, reach 3 keeps an empty begin.
  p.inputs.SetCell(prof, 1, 3, "");
  SetColNum(p.inputs);
  // The end station decides whether a reach is filled. Reach 2 has lost its end, so its begin "10"
  // goes as well, while reach 3 still has its end "30".
  EXPECT_EQ(p.inputs.Cell(cond, 0, 2), "");
  EXPECT_EQ(p.inputs.Cell(cond, 1, 2), "");
  EXPECT_EQ(p.inputs.Cell(cond, 0, 3), "");
  EXPECT_EQ(p.inputs.Cell(cond, 1, 3), "30");
}

// ---------------------------------------------------------------- materials

class Materials : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModel(p, {});
    // Spillway 1: materials A, B, C, topsoil fill T, general fill G.
    const char* names[] = {"A", "B", "C", "T", "G"};
    for (int k = 0; k < 5; ++k) Rec(k + 1).description = names[k];
    // The count covers the listed materials only. The two fills always stand at positions count +
    // 1 and count + 2, here 4 and 5.
    p.materialCount[1] = 3;
  }
  // Takes a record number, which stays the same when the list changes; At takes a position and
  // goes through the order table.
  MaterialRecord& Rec(int record) { return p.materialRecords(1, record); }
  std::string At(int position) { return p.materialRecords(1, p.materialOrder(1, position)).description; }
  std::vector<std::string> Listed() {
    std::vector<std::string> v;
    for (int k = 1; k <= p.materialCount[1]; ++k) v.push_back(At(k));
    return v;
  }
  Project p;
};

TEST_F(Materials, DeleteInTheMiddleKeepsTheFills) {
  // Returns the position to stand on next: the same one, now holding the following material, or
  // the new last one if the deleted material was at the end. The records stay in place and only
  // the order changes, from 1, 2, 3, 4, 5 to 1, 3, 4, 5, 2.
  EXPECT_EQ(DeleteMaterial(p, 1, 2), 2);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(At(3), "T");
  EXPECT_EQ(At(4), "G");
  EXPECT_EQ(p.materialOrder(1, 5), 2);  // the freed record follows the fills
  EXPECT_EQ(p.currentMaterialCount, 2);
  EXPECT_EQ(DeleteMaterial(p, 1, 2), 1);  // the last one: the number drops
}

TEST_F(Materials, InsertGivesAnEmptyConstantMaterial) {
  // Record 6 comes right after the five in use. It is filled with old values to show that an
  // insertion clears the record it takes.
  p.materialRecords(1, 6).distributions[kPlasticityIndex].kind = 7;  // a free record used before
  p.materialRecords(1, 6).description = "old";
  ASSERT_TRUE(InsertMaterial(p, 1, 2));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "", "B", "C"}));
  const MaterialRecord& fresh = p.materialRecords(1, p.materialOrder(1, 2));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(fresh.distributions[k].kind, 0);
  // An empty material has -1 here, not the 0 of its distribution kinds.
  EXPECT_EQ(fresh.percentClayChosen, -1);
  EXPECT_EQ(At(5), "T");
  EXPECT_EQ(At(6), "G");
}

TEST_F(Materials, DeletedDistributionsDoNotComeBackOnAdd) {
  Rec(2).distributions[kDryDensity].kind = 3;
  DeleteMaterial(p, 1, 2);
  // The new material goes in front of the fills, at position 3. Record 2 was freed by the deletion
  // and stands right after the fills, so its old distribution would show up again if it were not
  // cleared.
  EXPECT_EQ(AddMaterial(p, 1), 3);
  const MaterialRecord& added = p.materialRecords(1, p.materialOrder(1, 3));
  EXPECT_EQ(added.description, "");
  EXPECT_EQ(added.distributions[kDryDensity].kind, 0);
  EXPECT_EQ(At(4), "T");
}

TEST_F(Materials, DeletingTheOnlyMaterialMovesTheFillsDown) {
  DeleteMaterial(p, 1, 3);
  DeleteMaterial(p, 1, 2);
  EXPECT_EQ(DeleteMaterial(p, 1, 1), 0);
  EXPECT_EQ(p.materialCount[1], 0);
  // The fills are told apart only by their place after the materials, so both must move down
  // together and in the same order.
  EXPECT_EQ(At(1), "T");  // the topsoil fill stays the topsoil fill
  EXPECT_EQ(At(2), "G");
  EXPECT_EQ(p.materialOrder(1, 3), 1);  // A's record is free
  EXPECT_EQ(DeleteMaterial(p, 1, 1), 0);  // an empty list stays empty
  EXPECT_EQ(At(1), "T");
}

TEST_F(Materials, AtOneHundredNothingIsAdded) {
  while (p.materialCount[1] < 100) ASSERT_GT(AddMaterial(p, 1), 0);
  // Add reports a full list with 0, Insert with false. The 100 materials and the two fills take up
  // all 102 positions.
  EXPECT_EQ(AddMaterial(p, 1), 0);
  EXPECT_FALSE(InsertMaterial(p, 1, 5));
  EXPECT_EQ(p.materialCount[1], 100);
  EXPECT_EQ(At(101), "T");
  EXPECT_EQ(At(102), "G");
}

TEST_F(Materials, RandomStepsKeepAPermutationAndTheFills) {
  // The seed is fixed, so a failing step can be met again on the next run.
  std::mt19937 random(25);
  // The fills' record numbers are noted before any step; whatever the steps do, these two records
  // must follow the last material.
  const int topsoil = p.materialOrder(1, 4), general = p.materialOrder(1, 5);
  for (int step = 0; step < 600; ++step) {
    const int count = p.materialCount[1];
    // A distribution from 1 to 0 is not allowed, so an empty list uses position 1. Insert and
    // Delete are thereby also tried on an empty list.
    const int n = count > 0 ? std::uniform_int_distribution<int>(1, count)(random) : 1;
    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
      case 0: AddMaterial(p, 1); break;
      case 1: InsertMaterial(p, 1, n); break;
      default: DeleteMaterial(p, 1, n); break;
    }
    const int c = p.materialCount[1];
    ASSERT_GE(c, 0);
    ASSERT_LE(c, 100);
    std::set<int> records;
    for (int k = 1; k <= 102; ++k) records.insert(p.materialOrder(1, k));
    // 102 different numbers with 1 as the smallest and 102 as the largest can only be a
    // permutation: no record is lost or listed twice.
    ASSERT_EQ(records.size(), 102u) << "step " << step;
    ASSERT_EQ(*records.begin(), 1);
    ASSERT_EQ(*records.rbegin(), 102);
    ASSERT_EQ(p.materialOrder(1, c + 1), topsoil) << "step " << step;
    ASSERT_EQ(p.materialOrder(1, c + 2), general) << "step " << step;
  }
}

// ---------------------------------------------------------------- grids

struct Cells {
  std::map<std::pair<int, int>, std::string> text;
  // The reader looks into this object's map at each call, so the Cells must outlive it. A cell
  // missing from the map reads as empty.
  CellReader Reader() const {
    return [this](int r, int c) {
      auto it = text.find({r, c});
      return it == text.end() ? std::string() : it->second;
    };
  }
};

TEST(AuxGrids, ProfileAndLayerEnter) {
  Cells g;
  g.text = {{{1, 1}, "0"}, {{1, 2}, "50"}, {{1, 3}, "40"}, {{1, 4}, "50"}, {{2, 1}, "100"}};
  // Station 3 holds 40 after a 50, so it is refused and marked for emptying.
  EnterOutcome o = ProfileEnter(g.Reader(), 1, 3);
  EXPECT_STREQ(o.message, "Values must be increasing.");
  EXPECT_TRUE(o.emptyCell);
  g.text[{1, 3}] = "50";  // equal stations are accepted
  o = ProfileEnter(g.Reader(), 1, 3);
  EXPECT_EQ(o.message, nullptr);
  EXPECT_EQ(o.row, 2);
  // An empty elevation: the message with the elevation current, or with the
  // station current when the column has none.
  o = ProfileEnter(g.Reader(), 2, 2);
  EXPECT_STREQ(o.message, "This cell must contain data.");
  EXPECT_EQ(o.row, 2);
  // Column 9 has neither station nor elevation, so the user is sent to the station first, in row
  // 1.
  o = ProfileEnter(g.Reader(), 2, 9);
  EXPECT_EQ(o.row, 1);
  // Both cells of column 1 are filled, so Enter on the elevation goes on to the station of column
  // 2.
  o = ProfileEnter(g.Reader(), 2, 1);
  EXPECT_EQ(o.row, 1);
  EXPECT_EQ(o.col, 2);
  // The last elevation: column 21 of the profile, column 100 of the layers.
  g.text[{1, 21}] = "90";
  o = ProfileEnter(g.Reader(), 2, 21);
  EXPECT_STREQ(o.message, "This cell must contain data.");
  EXPECT_FALSE(o.focusNext);
  g.text[{2, 21}] = "5";
  o = ProfileEnter(g.Reader(), 2, 21);
  EXPECT_TRUE(o.focusNext);
  EXPECT_EQ(o.row, 1);
  o = LayerTableEnter(g.Reader(), 2, 21);  // not the last column of the layers
  EXPECT_FALSE(o.focusNext);
  EXPECT_EQ(o.col, 22);
  // Cell (2, 100) is not in the map, yet the layers' last column lets the focus go on, unlike
  // column 21 of the profile.
  EXPECT_TRUE(LayerTableEnter(g.Reader(), 2, 100).focusNext);
}

TEST(AuxGrids, RatingElevationsMustNotFall) {
  Cells g;
  g.text = {{{1, 1}, "100"}, {{2, 1}, "100"}, {{3, 1}, "99"}, {{7, 1}, "5"}, {{7, 2}, "30"}};
  EXPECT_EQ(AuxRatingEnter(g.Reader(), 2, 1).message, nullptr);
  const EnterOutcome o = AuxRatingEnter(g.Reader(), 3, 1);
  EXPECT_STREQ(o.message, "Values must be increasing.");
  EXPECT_TRUE(o.emptyCell);
  // Enter in the second column of a filled row goes to the first column of the next: from (7, 2)
  // to (8, 1).
  const EnterOutcome after = AuxRatingEnter(g.Reader(), 7, 2);
  EXPECT_EQ(after.row, 8);
  EXPECT_EQ(after.col, 1);
  const EnterOutcome missing = AuxRatingEnter(g.Reader(), 1, 2);
  EXPECT_STREQ(missing.message, "This cell must contain data.");
  EXPECT_EQ(missing.col, 2);
  g.text[{50, 1}] = "200";
  g.text[{50, 2}] = "9";
  // Row 50 is the grid's last, so with both cells filled the focus leaves the grid.
  EXPECT_TRUE(AuxRatingEnter(g.Reader(), 50, 2).focusNext);
}

// Types keys into a conditions cell: the cell's text afterwards, "beep"
// marks for every refused key.
std::string TypeCond(const std::string& keys, int row) {
  std::string typed, cell, beeps;
  for (char k : keys) {
    // The cast keeps characters above 127 from turning into negative key codes.
    const CondKeyResult r = CondKey(static_cast<unsigned char>(k), row, typed);
    if (!r.accepted) {
      beeps += '!';
      continue;
    }
    typed = r.typed;
    // An accepted key need not give new cell text; the cell then keeps what it had.
    if (r.cell) cell = *r.cell;
  }
  return cell + beeps;
}

TEST(AuxGrids, ConditionsEditorKeys) {
  struct Case {
    const char* keys;
    int row;
    const char* cell;
  };
  // The row decides what a letter does: in row 2 "b" alone becomes 7.6, while row 3 refuses "c"
  // but takes "z". The refusal marks stand after the text wherever the key came, so "-1" gives
  // "1!".
  const Case cases[] = {
      {"b", 2, "7.6"},   {"A", 2, "10.0"}, {"bB", 2, "7.6!"}, {"1c", 2, "1c"},
      {"12c", 2, "12!"}, {"c", 3, "!"},    {"z", 3, "z"},     {"-1", 2, "1!"},
      {" ", 2, "!"},     {"1:2", 4, "12!"}, {"0.5", 5, "0.5"}, {"e", 2, "2.9"},
      // A cell takes the ten characters of its deck field.
      {"1.500000000009", 5, "1.50000000!!!!"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeCond(c.keys, c.row), c.cell) << c.keys << " row " << c.row;
}

TEST(AuxGrids, ConditionsEnterWraps) {
  // Last row of reach 5 -> row 2 of reach 6; any row of reach 20 -> reach 1.
  CondEnterResult r = CondEnter("3", 5, 5, 5, 20);
  EXPECT_EQ(std::make_pair(r.row, r.col), std::make_pair(2, 6));
  // Inside a reach Enter moves down one row, here from 3 to 4 in column 5.
  r = CondEnter("3", 3, 5, 5, 20);
  EXPECT_EQ(std::make_pair(r.row, r.col), std::make_pair(4, 5));
  r = CondEnter("3", 3, 20, 5, 20);
  EXPECT_EQ(std::make_pair(r.row, r.col), std::make_pair(2, 1));
  // A pasted class letter becomes its curve index on Enter.
  r = CondEnter("D", 2, 1, 5, 20);
  EXPECT_EQ(r.cell, "4.4");
  // Row 3 does not hold the curve index, so the letter is not converted and no new cell text comes
  // back.
  EXPECT_FALSE(CondEnter("D", 3, 1, 5, 20).cell);
}

// ---------------------------------------------------------------- headcut

TEST(AuxHeadcut, PlotTable) {
  struct Case {
    const char* what;
    bool orlec;
    std::array<std::string, 5> boxes;
    bool refused;
    int curveSet;
    double c2;
  };
  // The curve set is 1 for the threshold pair, 2 for the rate boxes and 3 for both, and a refusal
  // leaves 0. An empty limit is refused when the rate boxes stand alone, but accepted beside the
  // threshold pair, where C2 becomes 0.
  const Case cases[] = {
      {"threshold only", true, {"1", "2", "", "", ""}, false, 1, 0},
      {"rate with limit", true, {"", "", "3", "4", "5"}, false, 2, 5},
      {"rate without limit alone", true, {"", "", "3", "4", ""}, true, 0, 0},
      {"all five", true, {"1", "2", "3", "4", "5"}, false, 3, 5},
      {"four, no limit", true, {"1", "2", "3", "4", ""}, false, 3, 0},
      {"blanks around", true, {"  1.5 ", "2", "", "", ""}, false, 1, 0},
      {"not a number", true, {"1,5", "2", "", "", ""}, true, 0, 0},
      {"nothing", true, {"", "", "", "", ""}, true, 0, 0},
  };
  for (const Case& c : cases) {
    // HeadcutPlot writes its results into the project, so each case starts with a new one.
    Project p;
    p.headcutA1 = 9;
    const HeadcutPlotResult r = HeadcutPlot(p, c.orlec, c.boxes);
    EXPECT_EQ(r.refused, c.refused) << c.what;
    EXPECT_EQ(p.headcutCurveSet, c.curveSet) << c.what;
    EXPECT_EQ(p.headcutC2, c.c2) << c.what;
    if (!c.refused) {
      EXPECT_EQ(p.headcutModelOption, 2) << c.what;
    }
  }
  Project p;
  const HeadcutPlotResult trimmed = HeadcutPlot(p, true, {"  1.5 ", "2", "", "", ""});
  EXPECT_EQ(trimmed.trimmed[0], "1.5");
  EXPECT_EQ(p.headcutA1, 1.5);
  // Brix: model 1, the coefficients and curve set as they were.
  p.headcutCurveSet = 3;
  HeadcutPlot(p, false, {"", "", "", "", ""});
  EXPECT_EQ(p.headcutModelOption, 1);
  EXPECT_EQ(p.headcutCurveSet, 3);
  EXPECT_EQ(p.headcutA1, 1.5);
}

}  // namespace
}  // namespace quelda
