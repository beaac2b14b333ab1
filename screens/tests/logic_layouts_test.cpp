// Layouts derived from the project's choices, the conduit screen's field
// checks and successors, and the Edit commands' shift plans.
#include <gtest/gtest.h>

#include "project/project.h"
#include "screens/conduit_fields.h"
#include "screens/grid_commands.h"
#include "screens/layouts.h"

using namespace quelda;

namespace {

// Each test calls a function with a set of choices or a field's text and compares what comes back;
// no window is opened. The dam surface and model tests write a choice into a Project's inputs and
// then ask for the layout again, since a layout already returned is a result for the earlier
// choice. The conduit tests start from a type number and a straight-pipe flag, and their layouts
// go on to ConduitSuccessor, which picks the next field from what is shown. The grid tests compare
// a plan of shifts, and the same plans then feed CellsPushedOut.
const std::string kPI = "frmProjectInformation.";

// This and ExtrasHidden are not opposites. If just one or two of the three fields were shown, both
// would return false, so a half-applied change fails whichever of them a test expects.
bool ExtrasShown(const ScreenLayout& l) {
  return l.Shown("txtRiprapU") && l.Shown("txtRiprapP") && l.Shown("txtRiprapAoR");
}
bool ExtrasHidden(const ScreenLayout& l) {
  return !l.Shown("txtRiprapU") && !l.Shown("txtRiprapP") && !l.Shown("txtRiprapAoR");
}

}  // namespace

TEST(DamSurfaceLayout, BreachChoiceMovesTheFramesAndShowsTheConduit) {
  Project p;
  // Nothing has been selected yet, so these expectations rest on the choices a new Project starts
  // with. A change to those defaults breaks them even if the layout rules stay the same.
  ScreenLayout l = DamSurfaceLayout(p.inputs, true);
  EXPECT_FALSE(l.Shown("frameConduit"));
  EXPECT_EQ(l.top.at("frameCrest"), 1060);
  EXPECT_EQ(l.top.at("frameDownstream"), 2060);
  EXPECT_EQ(l.top.at("frameProfile"), 4520);
  p.inputs.SelectOption(kPI + "optInternalErosionBreachAnalysis");
  l = DamSurfaceLayout(p.inputs, true);
  EXPECT_TRUE(l.Shown("frameConduit"));
  EXPECT_TRUE(l.Shown("textConduitProfileStation"));
  // Showing the conduit frame goes with moving the others up: the crest frame by 100, from 1060 to
  // 960, and the downstream frame by 260, from 2060 to 1800.
  EXPECT_EQ(l.top.at("frameCrest"), 960);
  EXPECT_EQ(l.top.at("frameDownstream"), 1800);
}

TEST(DamSurfaceLayout, RatingOption) {
  Project p;
  ScreenLayout l = DamSurfaceLayout(p.inputs, true);
  EXPECT_TRUE(l.Shown("txtUpRCI"));
  EXPECT_TRUE(l.Shown("txtCrestRCI"));
  EXPECT_FALSE(l.Shown("txtCoeff"));
  // The text is compared exactly, so the run of spaces before the bracket counts and must not be
  // tidied away.
  EXPECT_EQ(l.text.at("lblUpRCI"), "Retardance Curve Index         (or Manning's n)");
  EXPECT_EQ(l.text.at("lblCrestRCI"), "Retardance Curve Index         (or Manning's n)");
  // Selecting this option is enough to undo the starting choice; nothing has to be deselected
  // first. The two index fields then give way to the coefficient.
  p.inputs.SelectOption(kPI + "optUser");
  l = DamSurfaceLayout(p.inputs, true);
  EXPECT_FALSE(l.Shown("txtUpRCI"));
  EXPECT_FALSE(l.Shown("txtCrestRCI"));
  EXPECT_TRUE(l.Shown("txtCoeff"));
}

TEST(DamSurfaceLayout, DownstreamProtection) {
  Project p;
  ScreenLayout l = DamSurfaceLayout(p.inputs, true);  // earth
  for (const char* f : {"txtDownRCI", "txtDownPI", "txtDownDiameter", "txtDownVCF", "txtDownCode"})
    EXPECT_TRUE(l.Shown(f)) << f;
  EXPECT_EQ(l.text.at("lblDownRCI"), "Retardance Curve Index");
  EXPECT_FALSE(l.Shown("txtRiprapT"));
  // The layout was asked for with true as its second argument, yet the three extras are expected
  // hidden. That argument does not show them by itself when the protection is earth.
  EXPECT_TRUE(ExtrasHidden(l));
  EXPECT_FALSE(l.Shown("txtCSS"));

  p.inputs.SelectOption(kPI + "optBare");
  l = DamSurfaceLayout(p.inputs, true);
  EXPECT_TRUE(l.Shown("txtDownRCI"));
  // The same field serves two quantities. With bare soil it stays visible but takes Manning's n,
  // so its label has to change with the choice or the user would enter the wrong number.
  EXPECT_EQ(l.text.at("lblDownRCI"), "     Manning's n");
  EXPECT_FALSE(l.Shown("txtDownPI"));
  EXPECT_FALSE(l.Shown("txtCSS"));  // with a breach analysis
  // The breach choice changes here while the bare choice stays in force, so the two selections
  // must be held apart. With bare soil, txtCSS appears without a breach analysis and goes again
  // once internal erosion is chosen.
  p.inputs.SelectOption(kPI + "optNoBreachAnalysis");
  EXPECT_TRUE(DamSurfaceLayout(p.inputs, true).Shown("txtCSS"));
  p.inputs.SelectOption(kPI + "optInternalErosionBreachAnalysis");
  EXPECT_FALSE(DamSurfaceLayout(p.inputs, true).Shown("txtCSS"));
}

TEST(DamSurfaceLayout, RiprapSlopeDecidesTheStabilityFields) {
  Project p;
  // This is a reference, so the edits below reach the Project itself; a copy would leave p.inputs
  // unchanged.
  InputStore& in = p.inputs;
  in.SelectOption(kPI + "optRipRap");
  const std::string slope = "frmDamSurface.txtDownSlope";
  in.SetText(slope, "3");
  // The result is optional, and an empty optional does not equal false. This therefore checks for
  // a definite "hide", not for the absence of an answer. It is an ASSERT because the false passed
  // to the layout below stands for this result.
  ASSERT_EQ(RiprapExtrasForSlope(in), false);
  ScreenLayout l = DamSurfaceLayout(in, false);
  EXPECT_TRUE(l.Shown("txtRiprapT"));
  EXPECT_TRUE(l.Shown("txtRiprapD50"));
  EXPECT_FALSE(l.Shown("txtDownRCI"));
  EXPECT_FALSE(l.Shown("txtDownPI"));
  EXPECT_TRUE(ExtrasHidden(l));
  in.SetText(slope, "2");
  ASSERT_EQ(RiprapExtrasForSlope(in), true);
  EXPECT_TRUE(ExtrasShown(DamSurfaceLayout(in, true)));
  // Erased: they stay as they were, shown or hidden.
  in.SetText(slope, "");
  // An empty slope gives no answer, so the caller has to supply the previous state. The next two
  // lines use identical inputs and differ only in that flag, which shows that it decides the
  // outcome.
  EXPECT_EQ(RiprapExtrasForSlope(in), std::nullopt);
  EXPECT_TRUE(ExtrasShown(DamSurfaceLayout(in, true)));
  EXPECT_TRUE(ExtrasHidden(DamSurfaceLayout(in, false)));
  // 2.5 and more: hidden; another protection: no change.
  in.SetText(slope, "2.5");
  // The limit itself falls on the hidden side: 2 shows the extras, 2.5 already hides them.
  EXPECT_EQ(RiprapExtrasForSlope(in), false);
  in.SelectOption(kPI + "optEarth");
  // The slope is still 2.5, which gave false a moment ago, so the missing answer comes from the
  // protection choice and not from the text.
  EXPECT_EQ(RiprapExtrasForSlope(in), std::nullopt);
}

TEST(ModelPropertiesLayout, ChosenModelsFields) {
  Project p;
  ScreenLayout l = ModelPropertiesLayout(p.inputs);  // stress model at load
  EXPECT_EQ(l.text.at("labelKh"), "Total Unit Weight (lb/ft^3)");
  EXPECT_TRUE(l.Shown("txtBulkDensity"));
  EXPECT_TRUE(l.Shown("txtUndrainedShear"));
  EXPECT_TRUE(l.Shown("labelShear"));
  EXPECT_FALSE(l.Shown("txtHeadcutIndex"));
  p.inputs.SelectOption("Properties.optHcModel(1)");
  l = ModelPropertiesLayout(p.inputs);
  // Both models share this label, so switching models must rewrite its text as well as change
  // which fields are shown.
  EXPECT_EQ(l.text.at("labelKh"), "Adv Coef. (ft/h)/(ft/s^1/3)");
  EXPECT_TRUE(l.Shown("txtHeadcutIndex"));
  EXPECT_FALSE(l.Shown("txtBulkDensity"));
  EXPECT_FALSE(l.Shown("labelShear"));
  EXPECT_TRUE(l.Shown("txtKd"));
  EXPECT_TRUE(l.Shown("txtCriticalShearStress"));
}

TEST(ConduitLayout, EachTypeShowsItsFields) {
  // One row per conduit type. The lists name selected fields, and a field in neither list is not
  // checked for that type; txtWeirLength, for example, is not checked for type 2.
  struct Expect {
    int type;
    std::vector<const char*> shown, hidden;
    const char* caption;
    const char* sizeLabel;
    const char* inletFrame;
  };
  // Types 1 and 3 are circular and sized by diameter in inches; 2 and 4 are rectangular, sized by
  // width in feet, and also need txtHeight. Types 3 and 4 add the low stage, which is why their
  // inlet frame is renamed to the high stage. Type 5, the hood inlet, replaces the single conduit
  // length with the pipe frame.
  const Expect cases[] = {
      {1, {"txtWeirLength", "txtLengthOfConduit", "frameCoeffInlet", "frameCoeffConduit"},
       {"txtHeight", "txtLowStageCrest", "framePipe", "txtHoodWeirInletCoefficient", "txtFilletSize",
        "frameCoeffLowStage"},
       "Principal Spillway: Single Stage Inlet, Circular Conduit", "Conduit Diameter, Inches:", "Inlet"},
      {2, {"txtHeight", "txtFilletSize"}, {"txtLowStageCrest", "framePipe"},
       "Principal Spillway: Single Stage Inlet, Rectangular Conduit", "Conduit Width, Feet:", "Inlet"},
      {3, {"txtLowStageCrest", "txtOrificeHeight", "txtOrificeWidth", "frameCoeffLowStage"},
       {"txtHeight", "txtFilletSize"},
       "Principal Spillway: Two Stage Inlet, Circular Conduit", "Conduit Diameter, Inches:",
       "High Stage Inlet"},
      {4, {"txtLowStageCrest", "txtHeight", "txtFilletSize"}, {"framePipe"},
       "Principal Spillway: Two Stage Inlet, Rectangular Conduit", "Conduit Width, Feet:",
       "High Stage Inlet"},
      {5, {"framePipe", "txtHorizInToBen", "txtHorizBenToOut", "txtElevationAtBend",
           "txtElevationAtOutlet", "txtHoodWeirInletCoefficient"},
       {"txtWeirLength", "txtLengthOfConduit", "txtInvertElevAtRiser", "frameCoeffInlet",
        "frameCoeffConduit", "frameCoeffLowStage", "txtHighStageWeirCoefficient"},
       "Principal Spillway: Hood Inlet", "Conduit Diameter, Inches:", "Inlet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const ScreenLayout l = ConduitLayout(c.type, false);
    for (const char* f : c.shown) EXPECT_TRUE(l.Shown(f)) << f;
    for (const char* f : c.hidden) EXPECT_FALSE(l.Shown(f)) << f;
    // From here to the end of the loop the expectations hold for all five types, apart from the
    // three values taken from the row.
    EXPECT_FALSE(l.Shown("txtWeirInletCoefficient"));
    EXPECT_EQ(l.caption, c.caption);
    EXPECT_EQ(l.text.at("lblDiameterOfConduit"), c.sizeLabel);
    EXPECT_EQ(l.text.at("frameCoeffInlet"), c.inletFrame);
    EXPECT_EQ(l.text.at("lblHighStageCrest"), "Crest Elevation, Feet:");
  }
  // The Manning field sits 480 lower at each step here, from 3120 to 3600 to 4080, so a wrong type
  // shows up as a wrong position.
  EXPECT_EQ(ConduitLayout(1, false).top.at("txtManning"), 3120);
  EXPECT_EQ(ConduitLayout(4, false).top.at("txtManning"), 3600);
  EXPECT_EQ(ConduitLayout(5, false).top.at("txtManning"), 4080);
  EXPECT_EQ(ConduitLayout(5, false).top.at("txtNumOfConduit"), 240);
  // The types tested above run from 1 to 5. A number past the end must throw rather than return an
  // empty layout that would pass for a real one.
  EXPECT_THROW(ConduitLayout(6, false), std::out_of_range);
}

TEST(ConduitLayout, StraightPipeHidesTheBendAndRelabels) {
  // Without a bend there is one distance from inlet to outlet. The inlet-to-bend field is reused
  // for it under a new label, while the fields that describe the bend disappear.
  ScreenLayout l = ConduitLayout(5, true);
  EXPECT_FALSE(l.Shown("txtHorizBenToOut"));
  EXPECT_FALSE(l.Shown("txtElevationAtBend"));
  EXPECT_EQ(l.text.at("lblHorizInToBen"), "Horiz. Distance, Inlet to Outlet, Feet:");
  EXPECT_EQ(ConduitLayout(5, false).text.at("lblHorizInToBen"), "Horiz. Distance, Inlet to Bend, Feet:");
}

TEST(ConduitFields, ChecksRefuseZeroAndTooFewConduits) {
  // The texts are given as typed, so a lone "." must be refused like a zero. The conduit count is
  // checked against a minimum of 1 and not for being whole: 0.5 is refused, 1.5 passes. A crest
  // elevation of 0 is accepted.
  const struct {
    const char* field;
    const char* text;
    bool refused;
  } cases[] = {
      {"txtWeirLength", "0", true},      {"txtWeirLength", ".", true},
      {"txtWeirLength", "0.0", true},    {"txtWeirLength", "0.1", false},
      {"txtLengthOfConduit", "0", true}, {"txtLengthOfConduit", "120", false},
      {"txtManning", ".", true},         {"txtManning", "0.013", false},
      {"txtNumOfConduit", "0", true},    {"txtNumOfConduit", "0.5", true},
      {"txtNumOfConduit", "1.5", false}, {"txtNumOfConduit", "1", false},
      {"txtHighStageCrest", "0", false},
  };
  for (const auto& c : cases) {
    // The check returns a message when it refuses the text and null when it accepts it.
    const char* m = ConduitFieldCheck(c.field, c.text);
    EXPECT_EQ(m != nullptr, c.refused) << c.field << " " << c.text;
  }
  // EXPECT_STREQ compares the characters; EXPECT_EQ on these pointers would compare addresses.
  EXPECT_STREQ(ConduitFieldCheck("txtWeirLength", "0"), "Weir Length must be greater than 0.");
  EXPECT_STREQ(ConduitFieldCheck("txtNumOfConduit", "0"), "Minimum Number Of Conduits is 1.");
  EXPECT_STREQ(ConduitFieldCheck("txtLengthOfConduit", "0"), "Length Of Conduit must be greater than 0.");
  EXPECT_STREQ(ConduitFieldCheck("txtManning", "0"), "Manning's n value must be greater than 0.");
}

TEST(ConduitFields, EnterMovesByWhatIsShown) {
  const int conduit = static_cast<int>(ConduitTab::Conduit);
  // The table below keeps pointers to these layouts, so they must be declared before it and
  // outlive the loop.
  const ScreenLayout single = ConduitLayout(1, false), two = ConduitLayout(4, false),
                     hood = ConduitLayout(5, false), straight = ConduitLayout(5, true);
  // A tab of -1 means the move names no tab to switch to. The same field can lead to different
  // places: from txtHighStageCrest, the single stage layout goes to txtWeirLength, but the hood
  // layout hides that field, so the move goes on to txtNumOfConduit on the conduit tab. Likewise a
  // straight pipe skips the hidden bend elevation and goes to the outlet. An empty target after
  // txtManning ends the chain.
  const struct {
    const char* field;
    const ScreenLayout* layout;
    std::string target;
    int tab;
  } cases[] = {
      {"txtLowStageCrest", &two, "txtHighStageCrest", -1},
      {"txtHighStageCrest", &single, "txtWeirLength", -1},
      {"txtHighStageCrest", &hood, "txtNumOfConduit", conduit},
      {"txtWeirLength", &single, "txtNumOfConduit", conduit},
      {"txtOrificeWidth", &two, "txtInvertElevAtRiser", conduit},
      {"txtNumOfConduit", &single, "txtLengthOfConduit", -1},
      {"txtNumOfConduit", &hood, "txtHorizInToBen", -1},
      {"txtLengthOfConduit", &single, "txtDiameterOfConduit", -1},
      {"txtHeight", &two, "txtManning", -1},
      {"txtInvertElevAtRiser", &single, "txtInvertElevAtOutlet", -1},
      {"txtHorizInToBen", &hood, "txtElevationAtBend", -1},
      {"txtHorizInToBen", &straight, "txtElevationAtOutlet", -1},
      {"txtHorizBenToOut", &hood, "txtElevationAtOutlet", -1},
      {"txtElevationAtOutlet", &hood, "txtManning", -1},
      {"txtManning", &single, "", -1},
      {"txtEntranceLossCoefficient", &single, "txtNumOfConduit", conduit},
  };
  for (const auto& c : cases) {
    const ConduitMove m = ConduitSuccessor(c.field, *c.layout);
    EXPECT_EQ(m.target, c.target) << c.field;
    EXPECT_EQ(m.tab, c.tab) << c.field;
  }
  // This counts the key fields, not the rows above. The table also has 16 rows, but they cover 13
  // different fields, so some key fields have no move checked here.
  EXPECT_EQ(std::size(kConduitKeyFields), 16u);
  // A field can be the target of a move without being a key field itself: txtInvertElevAtRiser
  // leads to this one.
  EXPECT_FALSE(IsConduitKeyField("txtInvertElevAtOutlet"));
}

TEST(GridCommands, ShiftPlansUseEachGridsBounds) {
  using enum ShiftOp;
  // Structure Table Insert Row: every column from the current row to row 50.
  ShiftPlan p = PlanShift(GridTable::StructureTable, GridCommand::InsertLine, 7, 3);
  // After the operation, the numbers are the starting row and column, then the last row and the
  // last column. Inserting at row 7 thus gives one call per column, 1 to 4, each running down to
  // row 50, although the current column is 3.
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{InsertCellInColumn, 7, 1, 50, 4},
                                             {InsertCellInColumn, 7, 2, 50, 4},
                                             {InsertCellInColumn, 7, 3, 50, 4},
                                             {InsertCellInColumn, 7, 4, 50, 4}}));
  EXPECT_EQ(p.row, 7);
  EXPECT_EQ(p.col, 3);
  // Structure Table Delete Cell: the elevation column, made current.
  p = PlanShift(GridTable::StructureTable, GridCommand::DeleteCell, 7, 3);
  // The current column was 3, but the plan works on column 1 and also reports it as the new
  // current column.
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{DeleteCellInColumn, 7, 1, 50, 1}}));
  EXPECT_EQ(p.col, 1);
  // Tailwater Delete Cell: the current column only.
  p = PlanShift(GridTable::Tailwater, GridCommand::DeleteCell, 4, 2);
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{DeleteCellInColumn, 4, 2, 50, 2}}));
  EXPECT_EQ(p.col, 2);
  // Tailwater Delete Row: the two columns of its pairs.
  p = PlanShift(GridTable::Tailwater, GridCommand::DeleteLine, 4, 2);
  // A row command starts at the first column even though the current one is 2, so both halves of a
  // pair move together. Shifting one alone would match values to the wrong partners.
  EXPECT_EQ(p.calls,
            (std::vector<ShiftCall>{{DeleteCellInColumn, 4, 1, 50, 2}, {DeleteCellInColumn, 4, 2, 50, 2}}));
  // Dam Surface Insert Column: both rows from the current column to 101.
  p = PlanShift(GridTable::DamSurface, GridCommand::InsertLine, 2, 10);
  // This table runs sideways, so a "line" is a column and the shift goes along the rows. Both rows
  // start at column 10, whichever row is current, and end at column 101.
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{InsertCellInRow, 1, 10, 2, 101},
                                             {InsertCellInRow, 2, 10, 2, 101}}));
  EXPECT_EQ(p.row, 2);
  p = PlanShift(GridTable::DamSurface, GridCommand::DeleteCell, 2, 10);
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{DeleteCellInRow, 2, 10, 2, 101}}));
  // Headings never move.
  EXPECT_TRUE(PlanShift(GridTable::StructureTable, GridCommand::InsertLine, 0, 1).calls.empty());
  // Column 0 is a heading here, whereas in the variable hydrograph table below it holds data. The
  // heading test therefore depends on the table.
  EXPECT_TRUE(PlanShift(GridTable::DamSurface, GridCommand::InsertCell, 1, 0).calls.empty());

  // Hydrograph tables: rows end at 4999; the constant table shifts its
  // discharges only, the variable table both columns.
  p = PlanShift(GridTable::HydrographVariable, GridCommand::InsertLine, 12, 0);
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{InsertCellInColumn, 12, 0, 4999, 1},
                                             {InsertCellInColumn, 12, 1, 4999, 1}}));
  EXPECT_EQ(p.row, 12);
  // The command was given column 0, but a row insert leaves column 1 current. The cell delete
  // further down keeps column 0.
  EXPECT_EQ(p.col, 1);
  p = PlanShift(GridTable::HydrographConstant, GridCommand::DeleteLine, 12, 1);
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{DeleteCellInColumn, 12, 1, 4999, 1}}));
  p = PlanShift(GridTable::HydrographVariable, GridCommand::DeleteCell, 12, 0);
  EXPECT_EQ(p.calls, (std::vector<ShiftCall>{{DeleteCellInColumn, 12, 0, 4999, 1}}));
  EXPECT_EQ(p.col, 0);
  // Column 0 of the constant table is not open to shifting, so a cell command there gives an empty
  // plan instead of falling back to the discharges.
  EXPECT_TRUE(PlanShift(GridTable::HydrographConstant, GridCommand::InsertCell, 12, 0).calls.empty());
  for (GridTable t : {GridTable::HydrographConstant, GridTable::HydrographVariable}) {
    EXPECT_TRUE(PlanShift(t, GridCommand::InsertLine, 5000, 1).calls.empty());
    // The last row is still a valid place to insert, while 5000 is past the end. Calling back()
    // needs at least one call in the plan, so an empty plan here would be undefined behaviour, not
    // a plain test failure.
    EXPECT_EQ(PlanShift(t, GridCommand::InsertLine, 4999, 1).calls.back().row, 4999);
  }
}

// The cells an insert pushes past its bounds, one per shifted line; a
// delete pushes none out.
TEST(GridCommands, AnInsertNamesTheCellsItWouldPushOut) {
  // The row and column are the current cell, and the expected cells must come in the same order as
  // the plan's calls.
  struct Case {
    GridTable table;
    GridCommand command;
    int row, col;
    std::vector<GridCell> out;
  };
  // An insert at row 7 of the structure table shifts four columns down, so row 50 of each falls
  // out. The plan knows positions, not contents, so these cells are named whether or not they hold
  // anything; looking up their values is a separate step.
  const std::vector<Case> cases = {
      {GridTable::StructureTable, GridCommand::InsertLine, 7, 3, {{50, 1}, {50, 2}, {50, 3}, {50, 4}}},
      {GridTable::StructureTable, GridCommand::InsertCell, 7, 3, {{50, 1}}},
      {GridTable::Tailwater, GridCommand::InsertCell, 4, 2, {{50, 2}}},
      {GridTable::DamSurface, GridCommand::InsertLine, 2, 10, {{1, 101}, {2, 101}}},
      {GridTable::DamSurface, GridCommand::InsertCell, 2, 10, {{2, 101}}},
      {GridTable::HydrographVariable, GridCommand::InsertLine, 1, 0, {{4999, 0}, {4999, 1}}},
      {GridTable::HydrographConstant, GridCommand::InsertLine, 1, 1, {{4999, 1}}},
      {GridTable::StructureTable, GridCommand::DeleteLine, 7, 3, {}},
      {GridTable::DamSurface, GridCommand::DeleteCell, 2, 10, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellsPushedOut(PlanShift(c.table, c.command, c.row, c.col)), c.out) << c.row << "," << c.col;
  // The message takes the row or column number and the cell texts from the caller and joins the
  // texts with a comma. Its wording follows the table's direction: the dam surface table speaks of
  // a column and of deleting one after it, the others of a row below.
  EXPECT_EQ(PushedOutMessage(GridTable::HydrographVariable, GridCommand::InsertLine, 4999, {"1249.5", "52"}),
            "The table is full: Insert Row would push row 4999 (1249.5, 52) out of it. Nothing was inserted; delete a "
            "row below first to make room.");
  EXPECT_EQ(PushedOutMessage(GridTable::DamSurface, GridCommand::InsertLine, 101, {"900", "1050"}),
            "The table is full: Insert Column would push column 101 (900, 1050) out of it. Nothing was inserted; "
            "delete a column after it first to make room.");
  EXPECT_EQ(PushedOutMessage(GridTable::StructureTable, GridCommand::InsertCell, 50, {"1060"}),
            "The table is full: Insert Cell would push row 50 (1060) out of it. Nothing was inserted; delete a row "
            "below first to make room.");
}
