/*
 * Builds an example dam project in memory and changes it into variants that can be saved as decks.
 * NewProject gives an initialized project, FillExampleProject enters the base dam, a variant then
 * overwrites some of those entries, and SaveProject writes the result through SaveDeck. They share
 * one Project: screen entries live in its InputStore under "form.control" names, while the ground,
 * cover and materials of the auxiliary spillways live in its records. Variants come after the base
 * fill, because they replace its values or copy the records of spillway 1. Entries a variant does
 * not touch keep their base values.
 */
#include "tests/integration/example_project.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "project/deck.h"

namespace quelda::integration {

namespace {

// Makes the name of one element of a control array: El("frmAuxSpillways.txtsway", 0) gives
// "frmAuxSpillways.txtsway(0)". The spillway arrays count from 0, so spillway 1 has index 0.
std::string El(const std::string& control, int i) { return control + "(" + std::to_string(i) + ")"; }

// The 100-year inflow hydrograph, one value every 0.25 h from 0.0 h.
const char* const kInflow[] = {
    "6.0",    "7.1",    "16.7",   "44.4",   "96.8",   "177.4",  "286.4",  "421.7",  "579.3",
    "754.3",  "941.2",  "1134.4", "1328.5", "1518.6", "1700.4", "1870.5", "2025.9", "2164.5",
    "2284.7", "2385.8", "2467.4", "2529.5", "2572.7", "2597.9", "2606.0", "2598.3", "2576.2",
    "2541.1", "2494.6", "2437.9", "2372.7", "2300.3", "2222.1", "2139.1", "2052.7", "1963.9",
    "1873.6", "1782.6", "1691.7", "1601.7", "1512.9", "1426.0", "1341.3", "1259.2", "1179.9",
    "1103.6", "1030.5", "960.7",  "894.3",  "831.2",  "771.5",  "715.1",  "662.0",  "612.0",
    "565.2",  "521.4",  "480.4",  "442.3",  "406.7",  "373.7",  "343.1",  "314.7",  "288.4",
    "264.2",  "241.8",  "221.1",  "202.1",  "184.7",  "168.7",  "154.0",  "140.5",  "128.2",
    "116.9",  "106.6",  "97.2",   "88.6",   "80.8",   "73.6",   "67.2",   "61.3",   "55.9",
    "51.1",   "46.7",   "42.7",   "39.0",   "35.8",   "32.8",   "30.1",   "27.7",   "25.5",
    "23.5",   "21.8",   "20.1",   "18.7",   "17.4",   "16.2",   "15.2",   "14.2",   "13.4",
    "12.6"};
// Taken from the array, so it follows any change of the table. With 100 values at 0.25 h the last
// one stands at 99 x 0.25 = 24.75 h.
constexpr int kInflowCount = static_cast<int>(sizeof(kInflow) / sizeof(kInflow[0]));

using Points = std::vector<std::pair<const char*, const char*>>;

// Row 1 takes the stations and row 2 the elevations, with points counted from 1. Points past the
// end of the new list are not cleared, so replacing a longer list would leave its tail; the
// profile replaced in UseThreeSpillways has seven points before and after.
void SetPoints(Bounded2<std::string, 1, 2, 1, 100>& table, const Points& points) {
  for (std::size_t k = 0; k < points.size(); ++k) {
    table(1, static_cast<long>(k + 1)) = points[k].first;
    table(2, static_cast<long>(k + 1)) = points[k].second;
  }
}

// Despite the name, each inner list is one table row: rows[r][c] goes to cell (r + 1, c + 1).
// Empty strings are written as well, and rows beyond the list keep what they had.
void SetGridColumns(InputStore& in, const std::string& grid,
                    const std::vector<std::vector<const char*>>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      in.SetCell(grid, static_cast<int>(r + 1), static_cast<int>(c + 1), rows[r][c]);
}

// Filled by position in SetMaterial's calls, so the order of the fields matters. clayOrRate has
// two meanings, and byPercentClay tells which one applies.
struct MaterialValues {
  const char* description;
  const char* plasticityIndex;
  const char* diameter;
  const char* clayOrRate;
  bool byPercentClay;
  const char* dryDensity;
  const char* headcutIndex;
};

// Sets the properties of a material but neither its surface points nor its sampling distributions;
// callers enter those separately.
void SetMaterial(MaterialRecord& m, const MaterialValues& v) {
  m.description = v.description;
  m.plasticityIndex = v.plasticityIndex;
  m.representativeDiameter = v.diameter;
  // Lean clay's "30" becomes its percent clay, while silty sand's "1.2" becomes its detachment
  // rate. The field not chosen is left as it was.
  if (v.byPercentClay)
    m.percentClay = v.clayOrRate;
  else
    m.detachmentRate = v.clayOrRate;
  // The two choices are separate fields, so both are written: -1 marks the chosen one and 0 the
  // other. Setting one alone could leave both marked.
  m.percentClayChosen = v.byPercentClay ? -1 : 0;
  m.detachmentRateChosen = v.byPercentClay ? 0 : -1;
  m.dryDensity = v.dryDensity;
  m.headcutIndex = v.headcutIndex;
}

// The breach model's properties are typed here although no breach analysis is chosen. The breach
// variants rely on this: they choose an analysis and a headcut model but enter none of these
// values.
void FillProjectScreens(InputStore& in) {
  const std::string f = "frmProjectInformation.";
  in.SetText(f + "txtWatershedID", "Example Creek Floodwater Retarding Dam No. 3");
  in.SelectOption(f + "optSimple");
  in.SelectOption(f + "optEarth");
  in.SelectOption(f + "optNoBreachAnalysis");
  in.SetText(f + "txtComments",
             "Earthen floodwater retarding dam with a drop-inlet riser,\r\n"
             "a 30-inch principal spillway conduit and one vegetated\r\n"
             "auxiliary spillway cut in the right abutment.");
  // Model properties: shown for the breach options only, kept as typed.
  in.SetText("Properties.txtBulkDensity", "120");
  in.SetText("Properties.txtKd", "0.5");
  in.SetText("Properties.txtUndrainedShear", "200");
  in.SetText("Properties.txtCriticalShearStress", "0.3");
  in.SetText("Properties.txtHeadcutIndex", "1.0");
}

// The dam crest is lowest at station 400, at 1056.0. That is 8 ft above the auxiliary spillway
// crest (1048.0) and 16 ft above the principal spillway crest (1040.0).
void FillDam(InputStore& in) {
  const std::string f = "frmDamSurface.";
  const Points crest = {{"0", "1058.6"},   {"150", "1056.4"}, {"400", "1056.0"},
                        {"650", "1056.2"}, {"820", "1057.5"}, {"900", "1059.0"}};
  // In this grid the first index selects the quantity (1 station, 2 elevation) and the second the
  // point, the other way round from the tables filled by SetGridColumns.
  for (std::size_t k = 0; k < crest.size(); ++k) {
    in.SetCell(f + "grdTable", 1, static_cast<int>(k + 1), crest[k].first);
    in.SetCell(f + "grdTable", 2, static_cast<int>(k + 1), crest[k].second);
  }
  in.SetText(f + "txtUpSlope", "3.0");
  in.SetText(f + "txtUpRCI", "5.0");
  in.SetText(f + "txtCrestWidth", "14.0");
  in.SetText(f + "txtCrestRCI", "5.0");
  in.SetText(f + "txtCoeff", "3.0");
  in.SetText(f + "txtDownSlope", "2.5");
  in.SetText(f + "txtDownRCI", "5.0");
  in.SetText(f + "txtDownVCF", "0.8");
  in.SetText(f + "txtDownCode", "1");
  in.SetText(f + "txtDownPI", "15");
  in.SetText(f + "txtDownDiameter", "0.02");
}

// Routing starts at 1040.0, the crest entered in FillPrincipalSpillway, where the table gives a
// storage of 450. A variant that lowers the inlet has to lower this start too.
void FillReservoir(InputStore& in) {
  const std::string f = "frmStructureTable.";
  in.SetText(f + "txtStartRouting", "1040.0");
  in.SetText(f + "txtValleyFloor", "1020.0");
  // Makes the start of routing an elevation. UseRoutingStartDischarge puts a discharge in the same
  // text field and chooses optCFS instead.
  in.SelectOption(f + "optFEET");
  in.SetText(f + "txtStructureID", "SITE3");
  // Elevation, (principal spillway discharge: from its inlet and conduit),
  // storage, surface area.
  SetGridColumns(in, f + "grdTable",
                 {{"1020.0", "", "0", "0"},
                  {"1025.0", "", "20", "8"},
                  {"1030.0", "", "90", "20"},
                  {"1035.0", "", "230", "36"},
                  {"1040.0", "", "450", "52"},
                  {"1045.0", "", "760", "72"},
                  {"1050.0", "", "1170", "92"},
                  {"1055.0", "", "1680", "112"},
                  {"1060.0", "", "2290", "132"}});
}

// Only the flows are entered, not their times. A time follows from the row, the start time and the
// constant step, so the order of kInflow matters.
void FillHydrograph(InputStore& in) {
  const std::string f = "frmHydrographData.";
  in.SetText(f + "txtTitle", "100-YR");
  in.SelectOption(f + "optConst");
  in.SetText(f + "txtConst", "0.25");
  in.SetText(f + "txtStartTime", "0.0");
  // The peak, 2606.0, is value 24 counted from 0. It goes to row 25 and stands at 24 x 0.25 = 6.0
  // h.
  for (int k = 0; k < kInflowCount; ++k) in.SetCell(f + "grdTable", k + 1, 1, kInflow[k]);
}

// Orifice and high stage values are entered although a single-stage inlet is chosen. The two-stage
// variants keep them and add only the low stage crest and the orifice size, besides a new routing
// start.
void FillPrincipalSpillway(InputStore& in) {
  in.SelectOption("frmPSType.optSingleCir");
  const std::string c = "frmPSConduit.";
  in.SetText(c + "txtEntranceLossCoefficient", "0.5");
  in.SetText(c + "txtWeirLength", "12.0");
  in.SetText(c + "txtHighStageCrest", "1040.0");
  in.SetText(c + "txtNumOfConduit", "1");
  in.SetText(c + "txtLengthOfConduit", "180");
  // In inches here; UseTwoStageRectangular puts feet in the same field for its box conduit.
  in.SetText(c + "txtDiameterOfConduit", "30");
  in.SetText(c + "txtManning", "0.013");
  in.SetText(c + "txtInvertElevAtRiser", "1022.0");
  // The conduit falls 3 ft over its length of 180 ft, from 1022.0 to 1019.0.
  in.SetText(c + "txtInvertElevAtOutlet", "1019.0");
  in.SetText(c + "txtConduitOrificeDischargeCoefficient", "0.6");
  // The area of the 30-inch pipe in square feet: pi / 4 x 2.5 x 2.5 = 4.91. It has to be changed
  // together with the diameter.
  in.SetText(c + "txtConduitOrificeArea", "4.91");
  in.SetText(c + "txtOrificeLowStageWeirFlow", "3.1");
  in.SetText(c + "txtOrificeLowStageFullFlow", "0.61");
  in.SetText(c + "txtHighStageWeirCoefficient", "3.1");
  in.SetText(c + "txtHoodWeirInletCoefficient", "3.1");
  in.SetText(c + "txtFilletSize", "6");
  SetGridColumns(in, "frmPSRatingTable.grdTable",
                 {{"1020.0", "0"},
                  {"1021.0", "100"},
                  {"1023.0", "400"},
                  {"1025.0", "900"},
                  {"1026.5", "1500"},
                  {"1028.0", "2500"}});
}

// The right auxiliary spillway: a vegetated channel cut through lean clay
// and silty sand over shale, with an imported topsoil on its surface.
void FillRightSpillway(Project& p) {
  InputStore& in = p.inputs;
  // The combo index equals the number of auxiliary spillways; the variants with two and three
  // spillways set 2 and 3.
  in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 1);
  in.SetText(El("frmAuxSpillways.txtsway", 0), "RIGHT AUX");
  in.SelectOption(El("frmAuxSpillways.optProfile", 0));
  in.SelectOption(El("frmAuxSpillways.optVosk", 0));

  // Record 0 and the control elements with index 0 describe the same spillway. The choice of
  // profile and analysis is on the screen, the geometry in the record.
  AuxSpillwayRecord& r = p.auxSpillwayRecords[0];
  r.sideSlope = "3.0";
  r.bottomWidth = "100";
  r.valleyFloorElevation = "1020.0";
  r.topsoilDepth = "0.5";
  r.exitChannelEnd = "600";
  // The crest is at station 0. The last point, at 700, lies beyond the end of the exit channel at
  // 600.
  SetPoints(r.profile, {{"-300", "1046.0"},
                        {"-100", "1047.5"},
                        {"0", "1048.0"},
                        {"100", "1047.6"},
                        {"250", "1044.0"},
                        {"450", "1036.0"},
                        {"700", "1024.0"}});
  // Grass cover: retardance curve index, vegetal cover factor, maintenance
  // code, potential rooting depth. The inlet and the crest are well kept
  // (code 1); the cover of the exit channel below station 100 is not
  // maintained (code 2), where the flood fails it and a headcut forms.
  const std::array<std::string, 2> codes = {"1", "2"};
  // Column k holds the cover of profile point k, so the loop must run over as many points as the
  // profile has. Points 1 to 3 (stations -300 to 0) get code 1, and points 4 to 7 (from station
  // 100) get code 2.
  for (int k = 1; k <= 7; ++k) {
    r.conditions(2, k) = "5.0";
    r.conditions(3, k) = "0.9";
    r.conditions(4, k) = codes[k <= 3 ? 0 : 1];
    r.conditions(5, k) = "1.5";
  }

  // Counts the ground materials only. The topsoil and the general fill use the records after them,
  // 3 + 1 = 4 and 3 + 2 = 5, so a change of this count moves both. Spillways are indexed from 0 in
  // materialRecords, materials from 1.
  p.materialCount[0] = 3;
  MaterialRecord& clay = p.materialRecords(0, 1);
  SetMaterial(clay, {"Lean clay", "15", "0.003", "30", true, "105", "0.5"});
  // The clay's top lies 0.5 ft above the channel surface at the stations they share, for example
  // 1048.5 against 1048.0 at the crest, so the channel is cut into the clay. The line runs from
  // -350 to 850 and so reaches past the profile at both ends.
  SetPoints(clay.points, {{"-350", "1046.5"},
                          {"-100", "1048.0"},
                          {"0", "1048.5"},
                          {"100", "1048.1"},
                          {"250", "1044.5"},
                          {"450", "1036.5"},
                          {"700", "1024.5"},
                          {"850", "1018.0"}});
  MaterialRecord& sand = p.materialRecords(0, 2);
  SetMaterial(sand, {"Silty sand", "4", "0.01", "1.2", false, "100", "0.05"});
  // At the crest the sand's top is 4 ft below the channel surface of 1048.0, and the shale's top,
  // at 1038.0, is 10 ft below it. The materials are thus numbered from the top down.
  SetPoints(sand.points, {{"-350", "1042.0"},
                          {"0", "1044.0"},
                          {"250", "1040.0"},
                          {"450", "1032.0"},
                          {"700", "1021.0"},
                          {"850", "1015.0"}});
  MaterialRecord& shale = p.materialRecords(0, 3);
  SetMaterial(shale, {"Shale", "10", "0.5", "15", true, "130", "0.8"});
  SetPoints(shale.points, {{"-350", "1036.0"},
                           {"0", "1038.0"},
                           {"300", "1034.0"},
                           {"600", "1024.0"},
                           {"850", "1010.0"}});
  // Imported topsoil (external fill, material 4); no general fill.
  SetMaterial(p.materialRecords(0, 4), {"Topsoil", "8", "0.002", "20", true, "95", "0.01"});
  // Index 0 is the topsoil and index 1 the general fill. Of the three flags for each, exactly one
  // is -1; they are plain fields that do not clear one another, so a change has to write the old
  // choice back to 0.
  r.fillNone[0] = 0;
  r.fillInPlace[0] = 0;
  r.fillExternal[0] = -1;
  r.fillNone[1] = -1;
  r.fillInPlace[1] = 0;
  r.fillExternal[1] = 0;
  in.SelectOption("frmHeadcut.optBrix");
}

}  // namespace

// Returns an initialized project without the example's data; call FillExampleProject on it before
// applying a variant.
Project NewProject() {
  Project p;
  // No installation files are needed to write decks.
  InitializeDataModel(p, std::filesystem::path("/nonexistent-quelda-install"));
  return p;
}

// FillRightSpillway takes the whole project because it also writes the spillway and material
// records; the other steps need only the screen inputs.
void FillExampleProject(Project& p) {
  FillProjectScreens(p.inputs);
  FillDam(p.inputs);
  FillReservoir(p.inputs);
  FillHydrograph(p.inputs);
  FillPrincipalSpillway(p.inputs);
  FillRightSpillway(p);
}

// Replaces the riser by a hood inlet and overwrites two base coefficients: the hood weir's goes
// from 3.1 to 0.6 and the entrance loss from 0.5 to 0.7.
void UseHoodInlet(Project& p) {
  InputStore& in = p.inputs;
  in.SelectOption("frmPSType.optHood");
  const std::string c = "frmPSConduit.";
  in.SelectOption(c + "optBendInPipe");
  // The two horizontal lengths add up to the conduit length of the base project: 150 + 30 = 180.
  in.SetText(c + "txtHorizInToBen", "150.0");
  in.SetText(c + "txtHorizBenToOut", "30.0");
  in.SetText(c + "txtElevationAtBend", "1020.5");
  in.SetText(c + "txtElevationAtOutlet", "1019.0");
  in.SetText(c + "txtWeirInletCoefficient", "0.6");
  // The hood's own coefficients: weir flow into the hood, pipe entrance.
  in.SetText(c + "txtHoodWeirInletCoefficient", "0.6");
  in.SetText(c + "txtEntranceLossCoefficient", "0.7");
}

// Adds a low stage 4 ft below the high stage crest of 1040.0, which stays as entered.
void UseTwoStageRectangular(Project& p) {
  InputStore& in = p.inputs;
  in.SelectOption("frmPSType.optTwoRec");
  const std::string c = "frmPSConduit.";
  in.SetText(c + "txtLowStageCrest", "1036.0");
  in.SetText(c + "txtOrificeHeight", "0.5");
  in.SetText(c + "txtOrificeWidth", "1.0");
  // A box conduit 2.5 ft wide (the diameter field) and 2.5 ft high.
  in.SetText(c + "txtDiameterOfConduit", "2.5");
  in.SetText(c + "txtHeight", "2.5");
  // Moves the routing start from 1040.0 down to the new low stage crest, so that routing still
  // begins at the lowest inlet.
  in.SetText("frmStructureTable.txtStartRouting", "1036.0");
}

// Both spillways get a Stability analysis. The diameter is put in the first record before that
// record is copied, so the second one has it too; copying earlier would leave it with the topsoil
// depth of 0.5.
void UseRatedSecondSpillway(Project& p) {
  InputStore& in = p.inputs;
  in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
  in.SelectOption(El("frmAuxSpillways.optStability", 0));
  in.SetText(El("frmAuxSpillways.txtsway", 1), "LEFT AUX");
  in.SelectOption(El("frmAuxSpillways.optRating", 1));
  in.SelectOption(El("frmAuxSpillways.optStability", 1));
  // A Stability analysis takes the diameter of the surface material (in).
  p.auxSpillwayRecords[0].topsoilDepth = "0.02";
  // An analysed spillway has its properties also when its rating is given:
  // the same ground as the first one.
  p.auxSpillwayRecords[1] = p.auxSpillwayRecords[0];
  // The rating begins with zero flow at 1050.0, 2 ft above the crest of the profile copied from
  // spillway 1.
  SetGridColumns(in, El("frmAuxRatingTable.grdTable", 1),
                 {{"1050.0", "0"},
                  {"1051.0", "40"},
                  {"1052.0", "120"},
                  {"1053.0", "230"},
                  {"1054.0", "370"},
                  {"1056.0", "720"}});
}

// Gives one project three different combinations: spillway 1 keeps its profile and Integrity
// analysis, spillway 2 is rated with Integrity, and spillway 3 has a profile with Stability.
void UseThreeSpillways(Project& p) {
  InputStore& in = p.inputs;
  in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 3);
  // Spillway 2: rated, Integrity, on the ground and materials of spillway 1
  // with its crest 2 ft higher.
  in.SetText(El("frmAuxSpillways.txtsway", 1), "NEW AUX");
  in.SelectOption(El("frmAuxSpillways.optRating", 1));
  in.SelectOption(El("frmAuxSpillways.optVosk", 1));
  SetGridColumns(in, El("frmAuxRatingTable.grdTable", 1),
                 {{"1050.0", "0"}, {"1051.0", "60"}, {"1052.0", "170"}, {"1054.0", "480"},
                  {"1056.0", "880"}});
  // The copy brings the cover, widths and fill choices along. The profile replaced next keeps the
  // same seven stations, so the cover columns still match its points.
  p.auxSpillwayRecords[1] = p.auxSpillwayRecords[0];
  SetPoints(p.auxSpillwayRecords[1].profile, {{"-300", "1048.0"},
                                              {"-100", "1049.5"},
                                              {"0", "1050.0"},
                                              {"100", "1049.6"},
                                              {"250", "1046.0"},
                                              {"450", "1038.0"},
                                              {"700", "1026.0"}});
  // Materials are stored outside the spillway record, so copying the record does not bring them.
  // The loop below goes to 4, not 3, because the copied fill flags refer to the external topsoil
  // in record 4.
  p.materialCount[1] = p.materialCount[0];
  for (int m = 1; m <= 4; ++m) p.materialRecords(1, m) = p.materialRecords(0, m);
  // Spillway 3: surface profile, Stability; the diameter of the surface
  // material (in) takes the place of the topsoil depth.
  in.SetText(El("frmAuxSpillways.txtsway", 2), "LEFT AUX");
  in.SelectOption(El("frmAuxSpillways.optProfile", 2));
  in.SelectOption(El("frmAuxSpillways.optStability", 2));
  // Copied from spillway 1 and not from 2, so its crest is back at 1048.0. The diameter and width
  // are changed on the copy, which leaves spillway 1 with its topsoil depth.
  p.auxSpillwayRecords[2] = p.auxSpillwayRecords[0];
  p.auxSpillwayRecords[2].topsoilDepth = "0.02";
  p.auxSpillwayRecords[2].bottomWidth = "60";
}

// The 15 is a percentage because optPercent is chosen; UseDrawdownToElevation puts an elevation in
// the same field and chooses optFeet. The time of 240 h is ten days.
void UseDrawdown(Project& p) {
  InputStore& in = p.inputs;
  const std::string h = "frmHydrographData.";
  in.SetCheck(h + "chk10daydrawdown", 1);
  in.SetText(h + "txtDrawdownElevation", "15");
  in.SelectOption(h + "optPercent");
  in.SetText(h + "txtDrawdownTime", "240");
}

// A headcutModel of 1 selects option 1; any other value selects option 2. The model's properties
// are those typed by FillProjectScreens.
void UseOvertoppingBreach(Project& p, int headcutModel) {
  InputStore& in = p.inputs;
  in.SelectOption("frmProjectInformation.optOvertoppingBreachAnalysis");
  in.SelectOption(El("Properties.optHcModel", headcutModel == 1 ? 1 : 2));
  // A crest 7.5 ft lower, which the 100-year flood overtops.
  const Points crest = {{"0", "1051.1"},   {"150", "1048.9"}, {"400", "1048.5"},
                        {"650", "1048.7"}, {"820", "1050.0"}, {"900", "1051.5"}};
  // The stations are the six of the base crest, so every old point is overwritten. The new low
  // point, 1048.5, is just 0.5 ft above the auxiliary spillway crest.
  for (std::size_t k = 0; k < crest.size(); ++k) {
    in.SetCell("frmDamSurface.grdTable", 1, static_cast<int>(k + 1), crest[k].first);
    in.SetCell("frmDamSurface.grdTable", 2, static_cast<int>(k + 1), crest[k].second);
  }
  // The downstream cover is made poorer than in the base dam: the cover factor drops from 0.8 to
  // 0.5 and the maintenance code goes from 1 to 3.
  in.SetText("frmDamSurface.txtDownVCF", "0.5");
  in.SetText("frmDamSurface.txtDownCode", "3");
}

// Keeps the high crest of the base dam. The conduit's base, at 1025.0, is 15 ft below the routing
// start of 1040.0, so it is under water from the beginning; station 400 is where the crest is
// lowest.
void UseInternalErosion(Project& p) {
  InputStore& in = p.inputs;
  in.SelectOption("frmProjectInformation.optInternalErosionBreachAnalysis");
  in.SelectOption(El("Properties.optHcModel", 2));
  const std::string f = "frmDamSurface.";
  in.SetText(f + "textConduitWidth", "2.0");
  in.SetText(f + "textConduitHeight", "2.0");
  in.SetText(f + "textConduitBaseElevation", "1025.0");
  in.SetText(f + "textConduitProfileStation", "400");
}

void UseVariableStepAndOrlec(Project& p) {
  InputStore& in = p.inputs;
  const std::string h = "frmHydrographData.";
  in.SelectOption(h + "optVariable");
  in.SetText(h + "txtDesired", "0.25");
  in.SetCheck(h + "chkAdjustTimeIncrement", 1);
  // Every other value of the constant-step table, at 0.5 h: 0, 0.5, 1, ...
  int row = 1;
  // Takes the even values 0 to 98 into rows 1 to 50, so the table ends at 24.5 h with 13.4 and the
  // last value, 12.6, is left out. The peak at k = 24 is kept.
  for (int k = 0; k < kInflowCount; k += 2, ++row) {
    // k / 4 is the whole hours and, as k is even, the remainder is 0 or 2, that is no fraction or
    // half an hour. For k = 6 this gives "1" and ".5", so "1.5".
    const std::string time = std::to_string(k / 4) + (k % 4 == 0 ? "" : ".5");
    in.SetCell(h + "varTable", row, 0, time);
    in.SetCell(h + "varTable", row, 1, kInflow[k]);
  }
  in.SelectOption("frmHeadcut.optOrlec");
  in.SetText("frmHeadcut.txta1", "2.0");
  in.SetText("frmHeadcut.txtb1", "1.5");
  in.SetText("frmHeadcut.txta2", "-1.0");
  in.SetText("frmHeadcut.txtb2", "5.0");
  in.SetText("frmHeadcut.txtc2", "0.5");
  in.SelectOption("frmHeadcut.optSemiLog");
}

// The overtopping variant runs first and supplies the lowered crest and headcut model 2; the
// riprap is entered on top of it.
void UseRiprap(Project& p, bool steepSlope) {
  InputStore& in = p.inputs;
  UseOvertoppingBreach(p, 2);
  in.SelectOption("frmProjectInformation.optRipRap");
  const std::string f = "frmDamSurface.";
  // The slope is horizontal to vertical, so the smaller number is the steeper one. 2.5 is the base
  // dam's slope.
  in.SetText(f + "txtDownSlope", steepSlope ? "2.0" : "2.5");
  in.SetText(f + "txtRiprapU", "1.5");
  in.SetText(f + "txtRiprapD50", "0.5");
  in.SetText(f + "txtRiprapT", "1.5");
  in.SetText(f + "txtRiprapP", "0.4");
  in.SetText(f + "txtRiprapAoR", "40");
}

// Either breach can be combined with bare soil. The cover factor and maintenance code stay as the
// chosen breach variant leaves them: 0.5 and 3 for overtopping, 0.8 and 1 for internal erosion.
void UseBareSoil(Project& p, bool internalErosion) {
  InputStore& in = p.inputs;
  if (internalErosion)
    UseInternalErosion(p);
  else
    UseOvertoppingBreach(p, 2);
  in.SelectOption("frmProjectInformation.optBare");
  in.SetText("frmDamSurface.txtDownRCI", "0.035");
  in.SetText("frmDamSurface.txtCSS", "0.1");
}

void UseCoefficientRating(Project& p) {
  p.inputs.SelectOption("frmProjectInformation.optUser");
  p.inputs.SetText("frmDamSurface.txtCoeff", "2.8");
}

// The same low stage and routing start as UseTwoStageRectangular, but the conduit stays the
// 30-inch pipe.
void UseTwoStageCircular(Project& p) {
  InputStore& in = p.inputs;
  in.SelectOption("frmPSType.optTwoCir");
  const std::string c = "frmPSConduit.";
  in.SetText(c + "txtLowStageCrest", "1036.0");
  in.SetText(c + "txtOrificeHeight", "0.5");
  in.SetText(c + "txtOrificeWidth", "1.0");
  in.SetText("frmStructureTable.txtStartRouting", "1036.0");
}

// Starts from the bent hood and gives the first horizontal length the whole 180 ft. The other bend
// entries stay in their fields.
void UseStraightHood(Project& p) {
  UseHoodInlet(p);
  InputStore& in = p.inputs;
  in.SelectOption("frmPSConduit.optStraightPipe");
  in.SetText("frmPSConduit.txtHorizInToBen", "180.0");
}

// Fills the discharge column that FillReservoir leaves blank. The nine values match its nine rows:
// zero up to 1040.0, the inlet crest, then 60 at 1045.0.
void UseStructureDischarges(Project& p) {
  const char* discharges[] = {"0", "0", "0", "0", "0", "60", "85", "105", "120"};
  for (int r = 0; r < 9; ++r) p.inputs.SetCell("frmStructureTable.grdTable", r + 1, 2, discharges[r]);
}

void UseNoPrincipalSpillway(Project& p) { p.inputs.SelectOption("frmPSType.optNone"); }

void UseRoutingStartDischarge(Project& p) {
  p.inputs.SelectOption("frmStructureTable.optCFS");
  p.inputs.SetText("frmStructureTable.txtStartRouting", "5");
}

// UseDrawdown runs first to turn the drawdown on; its unit, level and time are then replaced. The
// target of 1030.0 lies 10 ft below the principal spillway crest.
void UseDrawdownToElevation(Project& p) {
  UseDrawdown(p);
  p.inputs.SelectOption("frmHydrographData.optFeet");
  p.inputs.SetText("frmHydrographData.txtDrawdownElevation", "1030.0");
  p.inputs.SetText("frmHydrographData.txtDrawdownTime", "120");
}

// The topsoil changes from external to in-place material 1, the lean clay, and the general fill
// from none to external. The flags that were -1 are therefore set back to 0 here.
void UseFillsAndBarriers(Project& p) {
  AuxSpillwayRecord& r = p.auxSpillwayRecords[0];
  r.fillNone[0] = 0;
  r.fillInPlace[0] = -1;
  r.fillExternal[0] = 0;
  r.fillMaterialNumber[0] = "1";
  r.fillNone[1] = 0;
  r.fillInPlace[1] = 0;
  r.fillExternal[1] = -1;
  // The external general fill is material 5 (m + 2).
  SetMaterial(p.materialRecords(0, 5), {"Fill", "12", "0.004", "25", true, "110", "0.1"});
  r.hasBarrier = 1;
  r.barrierStation = "300";
  r.hasCrestBarrier = 1;
  r.breachDepth = "2.0";
}

// Two widths share one text: the second begins after ten characters, the width of a deck field, so
// the spaces between them must be kept.
void UseTwoBottomWidths(Project& p) { p.auxSpillwayRecords[0].bottomWidth = "100       150"; }

// The sampling ranges enclose the fixed values of the base project: 12 to 18 around the clay's
// plasticity index of 15, and 0.5 to 1.2 around the shale's headcut index of 0.8.
void UseSampling(Project& p) {
  DistributionRecord& pi = p.materialRecords(0, 1).distributions[kPlasticityIndex];
  pi.kind = 10;
  pi.parameter1 = "12";
  pi.parameter2 = "18";
  DistributionRecord& kh = p.materialRecords(0, 3).distributions[kHeadcutIndex];
  kh.kind = 10;
  kh.parameter1 = "0.5";
  kh.parameter2 = "1.2";
  p.sampleInstances = "5";
  p.sampleSeed = "7";
}

// Goes back to the constant-step table, which the variable-step variant left filled. Of the
// curve's coefficients only a2 and b2 are replaced; the others carry over.
void UseOrlecLogLog(Project& p) {
  UseVariableStepAndOrlec(p);
  p.inputs.SelectOption("frmHydrographData.optConst");
  p.inputs.SetCheck("frmHydrographData.chkAdjustTimeIncrement", 0);
  p.inputs.SetText("frmHeadcut.txta2", "3.0");
  p.inputs.SetText("frmHeadcut.txtb2", "-0.5");
  p.inputs.SelectOption("frmHeadcut.optLogLog");
}

// The first paragraph is one unbroken line, unlike the base comment with its three short ones, and
// an empty line separates it from the second.
void UseLongComment(Project& p) {
  p.inputs.SetText("frmProjectInformation.txtComments",
                   "Earthen floodwater retarding dam with a drop-inlet riser, a 30-inch principal "
                   "spillway conduit and one vegetated auxiliary spillway cut in the right "
                   "abutment.\r\n\r\nRevised 2026.");
}

// Returns an empty string on success and the reason otherwise. A failure without a message gets a
// text of its own, since an empty result would read as success.
std::string SaveProject(Project& p, const std::string& deckPath) {
  std::string message;
  if (SaveDeck(p, deckPath, &message)) return {};
  return message.empty() ? "the deck could not be saved" : message;
}

}  // namespace quelda::integration
