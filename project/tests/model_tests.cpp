// The project data model: start-up defaults, the input store's option groups
// and handlers, the material editor, reset and unloading, checked indices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_files.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::TempDir;

}  // namespace

// ---------------------------------------------------------------- start-up

TEST(ModelStartup, ControlsStartWithTheirScreensInitialValues) {
  // The project is only constructed here, not passed to InitializeDataModel, so these initial
  // values must come from construction alone.
  Project p;
  const auto& in = p.inputs;
  struct Case {
    const char* control;
    const char* text;
  };
  // Text boxes of every screen.
  for (const Case& c : std::initializer_list<Case>{
           {"frmProjectInformation.txtWatershedID", ""},
           {"Properties.txtKd", ""},
           {"frmDamSurface.txtUpSlope", ""},
           {"frmStructureTable.txtStructureID", ""},
           {"frmHydrographData.txtDrawdownTime", "240"},
           {"frmHydrographData.adjustText(0)", "10"},
           {"frmHydrographData.adjustText(1)", "0.02"},
           {"frmHydrographData.adjustText(2)", "0.02"},
           {"frmPSConduit.txtManning", ""},
           {"frmAuxSpillways.txtsway(2)", ""},
           {"frmAuxSpillwayProfile.txtDescript", ""},
           {"frmHeadcut.txta1", ""},
       }) {
    // One expectation serves the whole table, so the control's name is added to the message to
    // tell which row failed.
    EXPECT_EQ(in.Text(c.control), c.text) << c.control;
  }
  // Options set at load.
  for (const char* set : {"frmProjectInformation.optSimple", "frmProjectInformation.optEarth",
                          "frmProjectInformation.optOvertoppingBreachAnalysis",
                          "Properties.optHcModel(2)", "frmStructureTable.optFEET",
                          "frmHydrographData.optPercent", "frmHydrographData.optConst",
                          "frmPSConduit.optBendInPipe", "frmAuxSpillways.optProfile(1)",
                          "frmAuxSpillways.optNone(2)", "frmAuxSpillwayProfile.optNone(1)",
                          "frmAuxSpillwayProfile.optPercent", "frmHeadcut.optBrix",
                          "frmHeadcut.optSemiLog"})
    EXPECT_EQ(in.Option(set), -1) << set;
  // An option reads -1 when selected and 0 when clear. Properties.optHcModel(1) must be clear
  // because optHcModel(2), the other element of its group, is selected at load.
  for (const char* clear : {"frmProjectInformation.optUser", "Properties.optHcModel(1)",
                            "frmHydrographData.optVariable", "frmAuxSpillways.optVosk(0)",
                            "frmHeadcut.optOrlec", "frmPSType.optHood"})
    EXPECT_EQ(in.Option(clear), 0) << clear;
  EXPECT_EQ(in.Check("frmHydrographData.chk10daydrawdown"), 0);
  EXPECT_EQ(in.Check("frmHydrographData.chkAdjustTimeIncrement"), 0);
  // A combo index of -1 means that no choice has been made, which differs from index 0, the first
  // item.
  EXPECT_EQ(in.ComboIndex("frmAuxSpillways.cmbAuxSpillways"), -1);
  // Grids: sizes and headings.
  EXPECT_EQ(in.Rows("frmStructureTable.grdTable"), 51);
  EXPECT_EQ(in.Cols("frmStructureTable.grdTable"), 5);
  EXPECT_EQ(in.Cell("frmStructureTable.grdTable", 0, 2), "Principal Spillway Discharge, cfs ");
  // Row indices start at 0, so 5001 rows allow 0 to 5000. In the same way the 51 rows of
  // frmStructureTable.grdTable end at row 50, and row 51 is refused in OutOfRangeIndexIsRefused.
  EXPECT_EQ(in.Rows("frmHydrographData.varTable"), 5001);
  EXPECT_EQ(in.Cell("frmHydrographData.varTable", 1, 0), "0");
  EXPECT_EQ(in.Cols("frmDamSurface.grdTable"), 102);
  // This grid carries a label down column 0, whereas the heading checked in
  // frmStructureTable.grdTable lies across row 0.
  EXPECT_EQ(in.Cell("frmDamSurface.grdTable", 2, 0), "  Elev (ft)");
  EXPECT_EQ(in.Cols("frmAuxSpillwayProfile.grdCond"), 21);
  EXPECT_EQ(in.Cell("frmAuxRatingTable.grdTable(2)", 0, 2), "Discharge, cfs ");
  EXPECT_EQ(in.Cell("frmPSRatingTable.grdTable", 0, 1), "Tailwater Elevation, ft");
}

TEST(ModelStartup, InitializeDataModelSetsTablesAndReadsCatalogues) {
  TempDir dir{"quelda-model-"};
  // 52 items, one quoted with a comma: cut to 50.
  std::string dam = "\"Peak, Outflow\",Second\r\n";
  // The name F followed by i lands at zero-based position i - 1: F3 at 2 and F50 at 49. F51 and
  // F52 fall beyond the limit of 50, so the last name kept must be F50.
  for (int i = 3; i <= 52; ++i) dam.append("F").append(std::to_string(i)).append("\r\n");
  dir.write("Summary.idt", dam);
  // An empty catalogue that exists gives a count of 0, the same result that
  // MissingCatalogueGivesAnEmptyList expects of an absent one.
  dir.write("Summary.ids", "");
  Project p;
  InitializeDataModel(p, dir.path);
  EXPECT_EQ(p.childWidth, 8450);
  EXPECT_EQ(p.childHeight, 7200);
  EXPECT_EQ(p.summaryFieldCount[0], 50);
  EXPECT_EQ(p.summaryFieldNames(0, 0), "Peak, Outflow");
  EXPECT_EQ(p.summaryFieldNames(0, 1), "Second");
  EXPECT_EQ(p.summaryFieldNames(0, 49), "F50");
  EXPECT_EQ(p.summaryFieldCount[1], 0);
  EXPECT_EQ(p.errorTableHeaders[0], "Number");
  EXPECT_EQ(p.errorTableHeaders[6], "Current Value(s)");
  EXPECT_EQ(p.screenForms[7], "frmPSConduit");
  EXPECT_EQ(p.screenNames[12], "Home Screen");
  EXPECT_EQ(p.screenNames[2], "Project Properties");
  // Screens are numbered from 1, and the starting order is the identity: position n holds screen
  // n.
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(p.screenOrder[n], n);
  EXPECT_EQ(p.inputWindowScreen, 7);
  EXPECT_EQ(ChildWindowForm(1), "frmQuelda");
  EXPECT_EQ(ChildWindowForm(6), "frmErrorTable");
  // Window numbers run from 1 to 6; the first number past the end must throw and not return some
  // default name.
  EXPECT_THROW(ChildWindowForm(7), IndexError);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(p.childWindowOpen[n], 0);
  for (int s = 0; s <= 2; ++s) {
    EXPECT_EQ(p.materialCount[s], 1);
    // The order table also starts as the identity, so list position 102 leads to record 102. The
    // material editor tests rely on this when they show position 2 and expect record 2.
    EXPECT_EQ(p.materialOrder(s, 102), 102);
    EXPECT_EQ(p.materialRecords(s, 102).percentClayChosen, -1);
  }
  // Start-up leaves this at 0 although each materialCount is 1. ResetProjectData sets it to 1
  // instead, so the two states are not interchangeable.
  EXPECT_EQ(p.currentMaterialCount, 0);
  EXPECT_EQ(p.sampleInstances, "1");
  EXPECT_EQ(p.useLatinHypercube, -1);
}

TEST(ModelStartup, MissingCatalogueGivesAnEmptyList) {
  TempDir dir{"quelda-model-"};
  Project p;
  // Neither catalogue exists in this directory. Initialization must still finish without an
  // exception, leaving both counts at 0.
  InitializeDataModel(p, dir.path);
  EXPECT_EQ(p.summaryFieldCount[0], 0);
  EXPECT_EQ(p.summaryFieldCount[1], 0);
}

TEST(ModelCatalogue, ItemRules) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  // The rows fix the splitting rules: a comma outside quotes or a line end closes an item, leading
  // blanks go, and a blank line adds nothing. Text between a closing quote and the next separator
  // is dropped, so "q" junk,x gives q and x. A CR alone also ends the last item.
  for (const Case& c : std::initializer_list<Case>{
           {"", {}},
           {"a,b\r\nc\r\n", {"a", "b", "c"}},
           {"Peak, Flow\n", {"Peak", "Flow"}},  // a bare comma splits
           {"\"Peak, Flow\"\n", {"Peak, Flow"}},
           {"  lead\r\n\r\nnext", {"lead", "next"}},
           {"\"q\" junk,x\r", {"q", "x"}},
       }) {
    EXPECT_EQ(ParseSummaryCatalogue(c.text), c.items) << c.text;
  }
  std::string fifty;
  // Exactly 50 names is the edge of the limit: all of them must survive, where the 52 names of the
  // initialization test are cut.
  for (int i = 0; i < 50; ++i) fifty.append("n").append(std::to_string(i)).append("\r\n");
  EXPECT_EQ(ParseSummaryCatalogue(fifty).size(), 50u);
}

TEST(ModelCatalogue, InstalledCataloguesHoldOneNamePerSummaryValue) {
  // These are the catalogues in the program's own directory, not test copies. Names are found by
  // position, so adding, removing or moving a line there must be matched by the counts and the
  // positions checked below.
  auto dam = ReadSummaryCatalogue(fs::path(QUELDA_BIN_DIR) / "Summary.idt");
  auto spill = ReadSummaryCatalogue(fs::path(QUELDA_BIN_DIR) / "Summary.ids");
  ASSERT_EQ(dam.size(), 49u);
  ASSERT_EQ(spill.size(), 34u);
  EXPECT_EQ(dam[0], "Project Title");
  EXPECT_EQ(dam[16], "Max Flow Over Top, Dam Intact (cfs)");
  EXPECT_EQ(dam[48], "Warnings");
  EXPECT_EQ(spill[0], "Spillway Label");
  EXPECT_EQ(spill[33], "Warnings");
}

// ---------------------------------------------------------------- store

TEST(ModelStore, OptionGroupsStayExclusive) {
  InputStore in;
  // Selecting an option must clear the rest of its group and leave the other groups alone. This
  // store stands by itself, without a Project around it.
  in.SelectOption("frmProjectInformation.optBare");
  EXPECT_EQ(in.Option("frmProjectInformation.optBare"), -1);
  EXPECT_EQ(in.Option("frmProjectInformation.optEarth"), 0);
  EXPECT_EQ(in.Option("frmProjectInformation.optRipRap"), 0);
  // Other groups of the same screen are untouched.
  EXPECT_EQ(in.Option("frmProjectInformation.optSimple"), -1);
  EXPECT_EQ(in.Option("frmProjectInformation.optOvertoppingBreachAnalysis"), -1);

  // Elements of an option array with the same index form a group.
  in.SelectOption("frmAuxSpillways.optStability(1)");
  EXPECT_EQ(in.Option("frmAuxSpillways.optNone(1)"), 0);
  EXPECT_EQ(in.Option("frmAuxSpillways.optNone(0)"), -1);
  EXPECT_EQ(in.Option("frmAuxSpillways.optNone(2)"), -1);
  // SelectedOf takes the name of any option in a group and returns the selected one, so asking
  // with optVosk(1), which is clear, still finds optStability(1).
  EXPECT_EQ(in.SelectedOf("frmAuxSpillways.optVosk(1)"), "frmAuxSpillways.optStability(1)");

  // The two elements of optHcModel are one group.
  in.SelectOption("Properties.optHcModel(1)");
  EXPECT_EQ(in.Option("Properties.optHcModel(2)"), 0);

  // Clearing the selected option does not select another in its place. The group is left with no
  // choice, which SelectedOf reports as an empty name.
  in.ClearOption("Properties.optHcModel(1)");
  EXPECT_EQ(in.SelectedOf("Properties.optHcModel(2)"), "");
}

TEST(ModelStore, AuxiliarySpillwayCountHandler) {
  Project p;
  std::vector<std::string> changes;
  p.inputs.AddListener([&](const std::string& n) { changes.push_back(n); });
  // The item at index 2 reads "2", so index and spillway count agree here. The handler enables as
  // many boxes as there are spillways: with a count of 2, boxes 0 and 1 are enabled and box 2 is
  // not.
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
  EXPECT_EQ(p.auxSpillwayCount, 2);
  EXPECT_EQ(p.inputs.ComboText("frmAuxSpillways.cmbAuxSpillways"), "2");
  EXPECT_TRUE(p.inputs.Enabled("frmAuxSpillways.txtsway(0)"));
  EXPECT_TRUE(p.inputs.Enabled("frmAuxSpillways.txtsway(1)"));
  EXPECT_FALSE(p.inputs.Enabled("frmAuxSpillways.txtsway(2)"));
  EXPECT_NE(std::find(changes.begin(), changes.end(), "frmAuxSpillways.cmbAuxSpillways"), changes.end());
  // The handler runs also when the choice is unchanged (the reader relies on it).
  p.auxSpillwayCount = 0;
  // The combo already stands at 2 and the count was zeroed by hand. The count can return to 2 only
  // if the handler runs without a change of index.
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
  EXPECT_EQ(p.auxSpillwayCount, 2);
  // The refused index must leave the count as it was, so the check has to come before the handler
  // takes effect.
  EXPECT_THROW(p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 4), StoreError);
  EXPECT_EQ(p.auxSpillwayCount, 2);

  // A copy of the project has its own handler.
  Project copy(p);
  // If the copied handler still pointed at the original project, this choice would set
  // p.auxSpillwayCount to 3 and leave the copy's count behind.
  copy.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 3);
  EXPECT_EQ(copy.auxSpillwayCount, 3);
  EXPECT_EQ(p.auxSpillwayCount, 2);
}

TEST(ModelStore, ListenersHearChangesAndAssignment) {
  Project p;
  std::vector<std::string> heard;
  p.inputs.AddListener([&](const std::string& n) { heard.push_back(n); });
  p.inputs.SetText("frmDamSurface.txtUpSlope", "3");
  p.inputs.SetText("frmDamSurface.txtUpSlope", "3");  // no change, no call
  // A cell change is reported under the name of its grid; the listener is not told the row or
  // column.
  p.inputs.SetCell("frmStructureTable.grdTable", 1, 1, "100");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], "frmDamSurface.txtUpSlope");
  EXPECT_EQ(heard[1], "frmStructureTable.grdTable");
  Project other(p);
  other.inputs.SetText("frmDamSurface.txtUpSlope", "4");  // the copy has no listener
  EXPECT_EQ(heard.size(), 2u);
  // Assignment brings in the other project's values but keeps the listeners of p. They hear "*" in
  // place of a control name, so a listener must treat "*" as a change to anything.
  p = other;
  EXPECT_EQ(p.inputs.Text("frmDamSurface.txtUpSlope"), "4");
  EXPECT_EQ(heard.back(), "*");
}

TEST(ModelStore, SetCellsWritesABatchWithOneNotification) {
  Project p;
  const std::string g = "frmStructureTable.grdTable";
  // This cell is filled before the listener is added, so it is not heard, and the empty text in
  // the batch below is then a real change that clears it.
  p.inputs.SetCell(g, 2, 1, "5");
  std::vector<std::string> heard;
  p.inputs.AddListener([&](const std::string& n) { heard.push_back(n); });
  p.inputs.SetCells(g, {{1, 1, "100"}, {2, 1, ""}, {3, 4, "7"}});
  EXPECT_EQ(heard, std::vector<std::string>{g});
  EXPECT_EQ(p.inputs.Cell(g, 1, 1), "100");
  EXPECT_EQ(p.inputs.Cell(g, 2, 1), "");
  EXPECT_EQ(p.inputs.Cell(g, 3, 4), "7");
  p.inputs.SetCells(g, {{1, 1, "100"}});  // nothing changed, no call
  EXPECT_EQ(heard.size(), 1u);
  // One cell outside the grid: nothing at all is written.
  EXPECT_THROW(p.inputs.SetCells(g, {{1, 1, "9"}, {51, 1, "9"}}), StoreError);
  // The valid cell stood before the bad one in the batch. Writing while checking would have left
  // "9" here, so the whole batch must be checked before the first write.
  EXPECT_EQ(p.inputs.Cell(g, 1, 1), "100");
}

TEST(ModelStore, OutOfRangeIndexIsRefused) {
  Project p;
  EXPECT_THROW(p.inputs.Text("frmDamSurface.txtNoSuchBox"), StoreError);
  EXPECT_THROW(p.inputs.Text("frmAuxSpillways.txtsway(3)"), StoreError);
  EXPECT_THROW(p.inputs.SetCell("frmStructureTable.grdTable", 51, 1, "x"), StoreError);
  EXPECT_THROW(p.inputs.Cell("frmStructureTable.grdTable", 1, -1), StoreError);
  EXPECT_THROW(p.inputs.Option("frmDamSurface.txtUpSlope"), StoreError);  // wrong kind
  // The first index is the spillway, 0 to 2, and the second is the material, 0 to 102. Both limits
  // are tried one past the end.
  EXPECT_THROW(p.materialRecords(3, 1), IndexError);
  EXPECT_THROW(p.materialRecords(0, 103), IndexError);
  // Order positions start at 1, unlike the records, where index 0 exists and is reset with the
  // rest.
  EXPECT_THROW(p.materialOrder(0, 0), IndexError);
  EXPECT_THROW(p.spillwayJobTexts[101], IndexError);
  EXPECT_THROW(p.hydTimes[5001], IndexError);
  EXPECT_THROW(p.auxSpillwayRecords[0].conditions(1, 1), IndexError);
  EXPECT_THROW(p.auxSpillwayRecords[0].profile(1, 101), IndexError);
  EXPECT_THROW(p.materialRecords(0, 1).distributions[0], IndexError);
  EXPECT_THROW(DistributionKind(26), IndexError);
  EXPECT_THROW(ShowMaterial(p, 103), IndexError);
  // A corrupt order entry cannot reach outside the records either.
  p.materialOrder(0, 5) = 200;
  // SaveMaterial turns list position 5 into record number 200 through the order table. Position 5
  // is valid, so it is the record index, which ends at 102, that must be checked before anything
  // is written.
  EXPECT_THROW(SaveMaterial(p, 5), IndexError);
}

// ---------------------------------------------------------------- materials

namespace {

const std::string kP = "frmAuxSpillwayProfile.";

// Builds a project with one filled material, record 2 of spillway 1. InitializeDataModel comes
// first because it sets the order table that leads position 2 to this record; its directory holds
// no catalogues, which these tests do not need.
Project MaterialProject() {
  Project p;
  TempDir dir{"quelda-model-"};
  InitializeDataModel(p, dir.path);
  // ShowMaterial and SaveMaterial take no spillway argument and work on the active one, so this
  // index must match the first index of the record filled below.
  p.activeSpillwayIndex = 1;
  auto& m = p.materialRecords(1, 2);
  m.description = "Clay";
  m.plasticityIndex = "15";
  m.representativeDiameter = "0.01";
  m.percentClay = "30";
  m.detachmentRate = "2.5";
  m.dryDensity = "100";
  m.headcutIndex = "0.5";
  // The two filled points are the opposite corners (1, 1) and (2, 100), so a copy loop that stops
  // one short in either direction shows up.
  m.points(1, 1) = "0";
  m.points(2, 100) = "95";
  return p;
}

}  // namespace

TEST(ModelMaterialEditor, ADistributedPropertyShowsPdfAndIsNeverStored) {
  Project p = MaterialProject();
  // A kind other than 0 makes the property distributed; 0 means a constant, as the second half of
  // the test shows.
  p.materialRecords(1, 2).distributions[kPlasticityIndex].kind = 1;
  ShowMaterial(p, 2);
  EXPECT_EQ(p.inputs.Text(kP + "lblNo"), "2");
  EXPECT_EQ(p.inputs.Text(kP + "txtPlastic"), "PDF");
  EXPECT_FALSE(p.inputs.Enabled(kP + "txtPlastic"));
  EXPECT_EQ(p.inputs.Text(kP + "txtDry"), "100");
  EXPECT_TRUE(p.inputs.Enabled(kP + "txtDry"));
  EXPECT_EQ(p.inputs.Cell(kP + "grdTable", 2, 100), "95");
  // The box now holds the word "PDF". Saving must skip a distributed property, or that word would
  // replace the stored "15", which is needed again once the kind returns to 0.
  SaveMaterial(p, 2);
  EXPECT_EQ(p.materialRecords(1, 2).plasticityIndex, "15");
  // Back to a constant: the stored value is shown in an enabled box.
  p.materialRecords(1, 2).distributions[kPlasticityIndex].kind = 0;
  ShowMaterial(p, 2);
  EXPECT_EQ(p.inputs.Text(kP + "txtPlastic"), "15");
  EXPECT_TRUE(p.inputs.Enabled(kP + "txtPlastic"));
}

// Both of percent clay and detachment rate show the material's own values,
// whichever is chosen: nothing shown before stays in either box.
TEST(ModelMaterialEditor, BothClayBoxesShowTheMaterialsOwnValues) {
  Project p = MaterialProject();
  auto& m = p.materialRecords(1, 2);
  m.percentClayChosen = 0;
  m.detachmentRateChosen = -1;
  // This text belongs to no material. If ShowMaterial filled only the chosen box, here the
  // detachment rate, it would remain in the other one.
  p.inputs.SetText(kP + "txtPercent", "left over");
  ShowMaterial(p, 2);
  EXPECT_EQ(p.inputs.Text(kP + "txtDetach"), "2.5");
  EXPECT_EQ(p.inputs.Text(kP + "txtPercent"), "30");
  EXPECT_EQ(p.inputs.Option(kP + "optDetach"), -1);
  // An empty stored value shows as an empty box, and a distribution of the
  // property not chosen shows as "PDF" in a disabled box.
  auto& other = p.materialRecords(1, 3);
  other.detachmentRate = "7";
  other.distributions[kDetachmentRate].kind = 2;
  p.materialOrder(1, 3) = 3;
  ShowMaterial(p, 3);
  EXPECT_EQ(p.inputs.Text(kP + "txtPercent"), "");
  EXPECT_TRUE(p.inputs.Enabled(kP + "txtPercent"));
  EXPECT_EQ(p.inputs.Text(kP + "txtDetach"), "PDF");
  EXPECT_FALSE(p.inputs.Enabled(kP + "txtDetach"));
  // Record 3 still has the default choice, percent clay, so showing it must also move the option
  // back from optDetach, which record 2 had selected.
  EXPECT_EQ(p.inputs.Option(kP + "optPercent"), -1);
  // Material 2 must be shown again before the edit. SaveMaterial stores what the boxes hold, and
  // without this step they would still hold the values of material 3.
  ShowMaterial(p, 2);
  p.inputs.SetText(kP + "txtDetach", "3.1");
  SaveMaterial(p, 2);
  EXPECT_EQ(m.detachmentRate, "3.1");
  EXPECT_EQ(m.percentClay, "30");
}

TEST(ModelMaterialEditor, SwitchingToDetachmentRateKeepsOldPercentClay) {
  Project p = MaterialProject();
  // Showing first fills the boxes with the record's values, so the later save writes back those
  // that the test does not edit.
  ShowMaterial(p, 2);
  p.inputs.SelectOption(kP + "optDetach");
  p.inputs.SetText(kP + "txtDetach", "9");
  // Percent clay is no longer the chosen property, so the "99" typed here must not reach the
  // record, which keeps its "30".
  p.inputs.SetText(kP + "txtPercent", "99");
  p.inputs.SetCell(kP + "grdTable", 1, 1, "");
  SaveMaterial(p, 2);
  const auto& m = p.materialRecords(1, 2);
  EXPECT_EQ(m.percentClayChosen, 0);
  EXPECT_EQ(m.detachmentRateChosen, -1);
  EXPECT_EQ(m.detachmentRate, "9");
  EXPECT_EQ(m.percentClay, "30");
  EXPECT_EQ(m.points(1, 1), "");  // empty cells are moved too
  EXPECT_EQ(m.points(2, 100), "95");
}

TEST(ModelMaterialEditor, MaterialOrderMapsListPositions) {
  Project p = MaterialProject();
  // Position 1 now leads to record 2. The label must show the list position, "1", while the
  // description comes from the record, "Clay".
  p.materialOrder(1, 1) = 2;
  ShowMaterial(p, 1);
  EXPECT_EQ(p.inputs.Text(kP + "lblNo"), "1");
  EXPECT_EQ(p.inputs.Text(kP + "txtDescript"), "Clay");
}

TEST(ModelMaterialEditor, ClearMaterialFields) {
  Project p = MaterialProject();
  ShowMaterial(p, 2);
  p.inputs.SetEnabled(kP + "txtHead", false);
  p.inputs.SelectOption(kP + "optDetach");
  // This clears the screen, not the data: the boxes and points empty, the label returns to "1" and
  // percent clay is chosen again, while the stored record keeps its description.
  ClearMaterialFields(p);
  EXPECT_EQ(p.inputs.Text(kP + "lblNo"), "1");
  EXPECT_EQ(p.inputs.Text(kP + "txtDescript"), "");
  EXPECT_EQ(p.inputs.Text(kP + "txtHead"), "");
  EXPECT_FALSE(p.inputs.Enabled(kP + "txtHead"));  // enabled state unchanged
  EXPECT_EQ(p.inputs.Option(kP + "optPercent"), -1);
  EXPECT_EQ(p.inputs.Option(kP + "optDetach"), 0);
  EXPECT_EQ(p.inputs.Cell(kP + "grdTable", 2, 100), "");
  EXPECT_EQ(p.materialRecords(1, 2).description, "Clay");
}

// ---------------------------------------------------------------- reset

TEST(ModelReset, UnloadInputScreensReturnsEveryValueToItsDefault) {
  // An untouched project supplies the expected values, so the comparison below covers every
  // control in the store without a list of defaults to maintain.
  Project fresh;
  Project p;
  std::vector<std::string> unloaded;
  // The hook runs once for each window being unloaded. programClosing must be -1 during these
  // calls and 0 again after the last, so code called from an unload can tell that a reset is under
  // way.
  p.windows.unload = [&](const std::string& f) {
    EXPECT_EQ(p.programClosing, -1);
    unloaded.push_back(f);
  };
  auto& in = p.inputs;
  in.SetText("frmDamSurface.txtUpSlope", "3");
  in.SelectOption("frmPSType.optHood");
  in.SetCheck("frmHydrographData.chk10daydrawdown", 1);
  in.SetCell("frmHydrographData.varTable", 1, 0, "5");
  // Besides moving the combo, this sets auxSpillwayCount to 3 through the handler, which is why
  // the count must be 0 again once the choice is gone.
  in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 3);
  in.SetText("frmHeadcut.txta1", "1.5");
  // Every record is changed, including the ends 0 and 102, so a reset loop that starts at 1 or
  // stops early is caught.
  for (int s = 0; s <= 2; ++s)
    for (int m = 0; m <= 102; ++m) {
      p.materialRecords(s, m).description.assign(1, 'x');
      p.materialRecords(s, m).distributions[6].kind = 3;
      p.materialRecords(s, m).percentClayChosen = 0;
    }
  // The default of fillNone is -1, so 0 is the altered value here.
  p.auxSpillwayRecords[2].fillNone[1] = 0;
  p.auxSpillwayRecords[2].fillExternal[1] = -1;
  p.auxSpillwayRecords[2].profile(1, 100) = "5";

  UnloadInputScreens(p);

  EXPECT_EQ(p.programClosing, 0);
  EXPECT_EQ(unloaded, UnloadedWindows());
  EXPECT_EQ(p.auxSpillwayCount, 0);  // follows the combo, which has no choice again
  for (const auto& form : fresh.inputs.Forms())
    for (const auto& c : fresh.inputs.ControlsOf(form)) {
      switch (fresh.inputs.KindOf(c)) {
        case ControlKind::Text: EXPECT_EQ(in.Text(c), fresh.inputs.Text(c)) << c; break;
        case ControlKind::Option: EXPECT_EQ(in.Option(c), fresh.inputs.Option(c)) << c; break;
        case ControlKind::Check: EXPECT_EQ(in.Check(c), fresh.inputs.Check(c)) << c; break;
        case ControlKind::Combo: EXPECT_EQ(in.ComboIndex(c), fresh.inputs.ComboIndex(c)) << c; break;
        // The grid is compared cell by cell. ASSERT ends the test at the first difference, since a
        // grid of 5001 rows could otherwise report thousands.
        case ControlKind::Grid:
          for (int r = 0; r < in.Rows(c); ++r)
            for (int k = 0; k < in.Cols(c); ++k) ASSERT_EQ(in.Cell(c, r, k), fresh.inputs.Cell(c, r, k)) << c;
          break;
      }
      // Enabled states must return as well as values, because choosing a spillway count changes
      // which boxes are enabled.
      EXPECT_EQ(in.Enabled(c), fresh.inputs.Enabled(c)) << c;
    }
  for (int s = 0; s <= 2; ++s) {
    EXPECT_EQ(p.auxSpillwayRecords[s], AuxSpillwayRecord{});
    EXPECT_EQ(p.auxSpillwayRecords[s].fillNone[0], -1);
    EXPECT_EQ(p.auxSpillwayRecords[s].fillNone[1], -1);
    for (int m = 0; m <= 102; ++m) ASSERT_EQ(p.materialRecords(s, m), MaterialRecord{}) << s << "," << m;
  }
}

TEST(ModelReset, ResetProjectDataForgetsTheWholeProject) {
  TempDir dir{"quelda-model-"};
  Project p;
  InitializeDataModel(p, dir.path);
  std::vector<std::string> unloaded;
  p.windows.unload = [&](const std::string& f) { unloaded.push_back(f); };
  p.activeSpillwayIndex = 1;
  // The three counts differ from one another and from 1, so a reset that misses one spillway
  // cannot pass.
  p.materialCount[0] = 5;
  p.materialCount[1] = 6;
  p.materialCount[2] = 7;
  p.currentMaterialCount = 6;
  p.damJobText = "x";
  p.spillwayJobTexts[100] = "y";
  p.elementNames[3] = "z";
  p.hydrographDistributions[1].kind = 4;
  p.hydrographDistributions[2].parameter1 = "3";
  p.sampleInstances = "50";
  p.sampleSeed = "7";
  p.useLatinHypercube = 0;
  p.restrictedPairing = 0;
  p.sampleRecords = "rows";
  // The count is set directly and the combo is left alone, so the reset has to clear the count
  // itself and cannot rely on a change of choice.
  p.auxSpillwayCount = 3;
  p.inputs.SetText("frmProjectInformation.txtWatershedID", "Old");
  p.inputs.SelectOption("frmHeadcut.optOrlec");

  ResetProjectData(p);

  // ResetProjectData unloads these two windows, in this order. The text and the option changed
  // above belong to them, and both must be back at their defaults afterwards.
  EXPECT_EQ(unloaded, (std::vector<std::string>{"frmProjectInformation", "frmHeadcut"}));
  EXPECT_EQ(p.programClosing, 0);
  for (int s = 0; s <= 2; ++s) EXPECT_EQ(p.materialCount[s], 1);
  // The expected value is 1, not the 0 that InitializeDataModel leaves, even though the
  // materialCount entries are 1 in both cases.
  EXPECT_EQ(p.currentMaterialCount, 1);
  EXPECT_EQ(p.runOptionLetter, "L");
  EXPECT_EQ(p.auxSpillwayCount, 0);
  EXPECT_EQ(p.damJobText, "");
  EXPECT_EQ(p.spillwayJobTexts[100], "");
  EXPECT_EQ(p.elementNames[3], "");
  EXPECT_EQ(p.hydrographDistributions[1], DistributionRecord{});
  EXPECT_EQ(p.hydrographDistributions[2], DistributionRecord{});
  EXPECT_EQ(p.sampleInstances, "1");
  EXPECT_EQ(p.sampleSeed, "1");
  EXPECT_EQ(p.useLatinHypercube, -1);
  EXPECT_EQ(p.restrictedPairing, -1);
  EXPECT_EQ(p.sampleRecords, "");
  EXPECT_EQ(p.inputs.Text("frmProjectInformation.txtWatershedID"), "");
  EXPECT_EQ(p.inputs.Option("frmHeadcut.optBrix"), -1);
}

TEST(ModelReset, HideInputScreensLeavesProjectInformation) {
  Project p;
  std::vector<std::string> hidden;
  p.windows.hide = [&](const std::string& f) { hidden.push_back(f); };
  p.inputs.SetText("frmDamSurface.txtUpSlope", "3");
  HideInputScreens(p);
  EXPECT_EQ(hidden, HiddenInputScreens());
  // The comparison above would still pass if the list itself gained this window, so its absence is
  // checked separately.
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "frmProjectInformation"), 0);
  EXPECT_EQ(p.inputs.Text("frmDamSurface.txtUpSlope"), "3");  // values stay
}
