/*
 * Decides what the auxiliary spillway screens do next and carries their data between the project
 * records and the input store. AuxKindsOf turns the option buttons into kinds, from which
 * AuxChainStep picks the next screen and PropertiesLayoutFor the layout. ShowSpillwayRecord and
 * StoreSpillwayRecord copy one spillway's record to the controls and back, while SetColNum derives
 * the condition headings from the profile. The material functions move record numbers within an
 * order list instead of moving records. The Enter and key functions return where to go and what to
 * show, leaving the change to the caller.
 */
#include "screens/aux_logic.h"

#include <algorithm>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "common/text.h"
#include "project/fields.h"
#include "project/input_store.h"
#include "project/project.h"
#include "screens/entry.h"

namespace quelda {

namespace {

std::string El(const std::string& name, int i) { return name + "(" + std::to_string(i) + ")"; }

const std::string kProfile = "frmAuxSpillwayProfile.";

bool AnyIntegrity(const std::array<AuxKind, 3>& kinds, int n) {
  for (int k = 0; k < n && k < 3; ++k)
    if (kinds[k].analysis == AuxAnalysis::Integrity) return true;
  return false;
}

bool RatingAndNone(const AuxKind& k) { return k.rating && k.analysis == AuxAnalysis::None; }

AuxStep Step(AuxTarget target, int index, bool materialOne = false, bool tab0 = false) {
  return AuxStep{target, index, materialOne, tab0};
}

}  // namespace

std::array<AuxKind, 3> AuxKindsOf(const InputStore& in) {
  std::array<AuxKind, 3> kinds{};
  for (int i = 0; i < 3; ++i) {
    // The rating is independent of the analysis, so one spillway can have both. If both analysis
    // options were set, optVosk would win.
    kinds[i].rating = in.IsSet(El("frmAuxSpillways.optRating", i));
    if (in.IsSet(El("frmAuxSpillways.optVosk", i)))
      kinds[i].analysis = AuxAnalysis::Integrity;
    else if (in.IsSet(El("frmAuxSpillways.optStability", i)))
      kinds[i].analysis = AuxAnalysis::Stability;
  }
  return kinds;
}

AuxStep AuxChainStep(const std::array<AuxKind, 3>& kinds, int n, AuxScreen screen, AuxButton button,
                     int i) {
  const bool next = button == AuxButton::Next;
  const bool last = i >= n - 1;
  auto kind = [&](int k) { return kinds[static_cast<size_t>(std::clamp(k, 0, 2))]; };
  // The headcut screen is shared by the spillways, so it comes once, after the last one, and only
  // if one of the first n has an integrity analysis.
  auto endOfSpillways = [&] {
    return Step(AnyIntegrity(kinds, n) ? AuxTarget::Headcut : AuxTarget::EndOfWalk, i);
  };
  switch (screen) {
    case AuxScreen::Spillways:
      if (!next) return Step(AuxTarget::PSRating, i);
      // With no spillways there is no further screen to fill in, which matches the Run Simulation
      // caption AuxCountFor gives for 0.
      if (n <= 0) return Step(AuxTarget::Run, i);
      return kind(0).rating ? Step(AuxTarget::Rating, 0) : Step(AuxTarget::Properties, 0, false, true);
    case AuxScreen::Properties:
      if (next) {
        if (last) return endOfSpillways();
        return Step(kind(i + 1).rating ? AuxTarget::Rating : AuxTarget::Properties, i + 1, true, true);
      }
      // Going back, a spillway's own rating precedes its properties; only then does the previous
      // spillway follow, entered at Rating if it has no analysis and at Properties otherwise.
      if (kind(i).rating) return Step(AuxTarget::Rating, i);
      if (i <= 0) return Step(AuxTarget::Spillways, i);
      if (RatingAndNone(kind(i - 1))) return Step(AuxTarget::Rating, i - 1);
      return Step(AuxTarget::Properties, i - 1, true, true);
    case AuxScreen::Rating:
      if (next) {
        if (last) return endOfSpillways();
        const AuxKind k = kind(i + 1);
        if (k.analysis != AuxAnalysis::None) return Step(AuxTarget::Properties, i + 1, true, true);
        return Step(k.rating ? AuxTarget::Rating : AuxTarget::Properties, i + 1);
      }
      if (i <= 0) return Step(AuxTarget::Spillways, i);
      if (RatingAndNone(kind(i - 1))) return Step(AuxTarget::Rating, i - 1);
      return Step(AuxTarget::Properties, i - 1, true, true);
    case AuxScreen::Headcut:
      if (next) return Step(AuxTarget::Run, i);
      return Step(RatingAndNone(kind(n - 1)) ? AuxTarget::Rating : AuxTarget::Properties, i);
  }
  return Step(AuxTarget::Run, i);
}

// ---------------------------------------------------------------- screen 9

std::optional<AuxCountView> AuxCountFor(const std::string& text) {
  if (text == "0") return AuxCountView{"&Run Simulation", 0};
  if (text == "1") return AuxCountView{"&Next Screen", 1};
  if (text == "2") return AuxCountView{"&Next Screen", 2};
  if (text == "3") return AuxCountView{"&NextScreen", 3};
  return std::nullopt;
}

std::optional<AuxRefusal> AuxNextRefusal(const std::string& comboText,
                                         const std::array<std::string, 3>& l) {
  const auto count = AuxCountFor(comboText);
  if (!count) return AuxRefusal{"Select the number of auxiliary spillways ", "Input Data"};
  const AuxRefusal missing{"Enter the labels for the spillways ", "Input Data"};
  const AuxRefusal same{"Enter distinct labels for the spillways ", "Input Error"};
  // Only the labels of the chosen count are looked at, so a text left in the third box cannot
  // refuse a count of 2. Missing labels are tested before equal ones, because two empty labels
  // would otherwise be reported as not distinct.
  switch (count->count) {
    case 3:
      if (l[0].empty() || l[1].empty() || l[2].empty()) return missing;
      if (l[1] == l[0] || l[2] == l[1] || l[0] == l[2]) return same;
      break;
    case 2:
      if (l[0].empty() || l[1].empty()) return missing;
      if (l[1] == l[0]) return same;
      break;
    case 1:
      if (l[0].empty()) return AuxRefusal{"Enter the label for the spillway ", "Input Data"};
      break;
    default:
      break;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- screen 10

PropertiesLayout PropertiesLayoutFor(const InputStore& in, int count, int s,
                                     const std::array<bool, 2>& externalFill) {
  PropertiesLayout l;
  if (count < 1) return l;
  l.apply = true;
  const AuxAnalysis a = AuxKindsOf(in)[static_cast<size_t>(std::clamp(s, 0, 2))].analysis;
  l.tabEnabled = {true, true, false, false, false, false};
  // Tabs 4 and 5 are shown by the external fills whatever the analysis, but are enabled only for
  // an integrity analysis.
  l.tabVisible = {true, true, false, false, externalFill[0], externalFill[1]};
  switch (a) {
    case AuxAnalysis::Integrity:
      l.label9 = "Topsoil Fill Depth, Feet:";
      l.condRows = 6;
      l.condHeight = 1900;
      l.condFrameHeight = 2480;
      l.tabEnabled = {true, true, true, true, true, true};
      l.tabVisible[2] = l.tabVisible[3] = true;
      l.valleyFields = l.barrierFrames = l.layerTable = true;
      break;
    case AuxAnalysis::Stability:
      l.label9 = "Diameter of Surface Material, In.:";
      l.condRows = 5;
      l.condHeight = 1660;
      l.condFrameHeight = 2480;
      l.valleyFields = l.layerTable = true;
      break;
    case AuxAnalysis::None:
      break;
  }
  return l;
}

void ShowSpillwayRecord(Project& p, int s) {
  const AuxSpillwayRecord& rec = p.auxSpillwayRecords[s];
  InputStore& in = p.inputs;
  std::vector<InputStore::CellValue> profile, cond;
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 21; ++c) profile.push_back({r, c, rec.profile(r, c)});
  // Rows 0 and 1 of the conditions grid are not copied from the record: they are headings that
  // SetColNum works out from the profile.
  for (int r = 2; r <= 5; ++r)
    for (int c = 1; c <= 20; ++c) cond.push_back({r, c, rec.conditions(r, c)});
  in.SetCells(kProfile + "grdProfile", profile);
  in.SetCells(kProfile + "grdCond", cond);
  in.SetText(kProfile + "txtSide", rec.sideSlope);
  in.SetText(kProfile + "txtBottom", rec.bottomWidth);
  in.SetText(kProfile + "txtElevation", rec.valleyFloorElevation);
  in.SetText(kProfile + "txtTopsoil", rec.topsoilDepth);
  in.SetText(kProfile + "txtEnd", rec.exitChannelEnd);
  in.SetCheck(kProfile + "chkCrest", rec.hasCrestBarrier);
  in.SetText(kProfile + "txtBreachDepth", rec.breachDepth);
  in.SetCheck(kProfile + "chkBarrier", rec.hasBarrier);
  in.SetText(kProfile + "txtBarrier", rec.barrierStation);
  for (int f = 0; f <= 1; ++f) {
    // The order of the options decides which one a record with several
    // set shows: none, external, then in place.
    if (rec.fillNone[f] != 0) in.SelectOption(El(kProfile + "optNone", f));
    if (rec.fillExternal[f] != 0) in.SelectOption(El(kProfile + "optExternal", f));
    if (rec.fillInPlace[f] != 0) in.SelectOption(El(kProfile + "optIn", f));
    if (rec.fillNone[f] == 0 && rec.fillExternal[f] == 0 && rec.fillInPlace[f] == 0)
      in.SelectOption(El(kProfile + "optNone", f));
    in.SetText(El(kProfile + "materNum", f), rec.fillMaterialNumber[f]);
  }
}

void StoreSpillwayRecord(ProjectState& p, int s, int condRows) {
  AuxSpillwayRecord& rec = p.auxSpillwayRecords[s];
  const InputStore& in = p.inputs;
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 21; ++c) rec.profile(r, c) = in.Cell(kProfile + "grdProfile", r, c);
  // condRows counts the two heading rows. With 6, rows 2 to 5 are stored; with the 5 rows of a
  // stability analysis, rows 2 to 4, and row 5 of the record keeps its value. The limit of 6
  // matches the last row ShowSpillwayRecord reads.
  for (int r = 2; r < std::min(condRows, 6); ++r)
    for (int c = 1; c <= 20; ++c) rec.conditions(r, c) = in.Cell(kProfile + "grdCond", r, c);
  rec.sideSlope = in.Text(kProfile + "txtSide");
  rec.bottomWidth = in.Text(kProfile + "txtBottom");
  rec.valleyFloorElevation = in.Text(kProfile + "txtElevation");
  rec.topsoilDepth = in.Text(kProfile + "txtTopsoil");
  rec.exitChannelEnd = in.Text(kProfile + "txtEnd");
  rec.hasCrestBarrier = static_cast<std::int16_t>(in.Check(kProfile + "chkCrest"));
  rec.breachDepth = in.Text(kProfile + "txtBreachDepth");
  rec.hasBarrier = static_cast<std::int16_t>(in.Check(kProfile + "chkBarrier"));
  rec.barrierStation = in.Text(kProfile + "txtBarrier");
  for (int f = 0; f <= 1; ++f) {
    rec.fillNone[f] = static_cast<std::int16_t>(in.Option(El(kProfile + "optNone", f)));
    rec.fillInPlace[f] = static_cast<std::int16_t>(in.Option(El(kProfile + "optIn", f)));
    rec.fillExternal[f] = static_cast<std::int16_t>(in.Option(El(kProfile + "optExternal", f)));
    rec.fillMaterialNumber[f] = in.Text(El(kProfile + "materNum", f));
  }
}

void ClearSpillwayControls(Project& p) {
  InputStore& in = p.inputs;
  in.ClearGridData(kProfile + "grdProfile", 1, 1);
  std::vector<InputStore::CellValue> cond;
  // Starts at row 0 because the two heading rows hold stations of the spillway being cleared;
  // column 0 is left alone.
  for (int r = 0; r < in.Rows(kProfile + "grdCond"); ++r)
    for (int c = 1; c < in.Cols(kProfile + "grdCond"); ++c) cond.push_back({r, c, ""});
  in.SetCells(kProfile + "grdCond", cond);
  for (const char* box : {"txtSide", "txtBottom", "txtElevation", "txtTopsoil", "txtEnd",
                          "txtBreachDepth", "txtBarrier"})
    in.SetText(kProfile + box, "");
  in.SetCheck(kProfile + "chkCrest", 0);
  in.SetCheck(kProfile + "chkBarrier", 0);
  for (int f = 0; f <= 1; ++f) {
    in.SelectOption(El(kProfile + "optNone", f));
    in.SetText(El(kProfile + "materNum", f), "");
  }
}

void SetColNum(InputStore& in) {
  const std::string profile = kProfile + "grdProfile", cond = kProfile + "grdCond";
  std::vector<InputStore::CellValue> p, c;
  for (int k = 1; k <= 21; ++k) p.push_back({0, k, std::to_string(k)});
  // A column stands for the reach between two neighbouring stations, so 21 stations give 20
  // reaches. Stations 0, 50 and 120 give 0 over 50 in column 1 and 50 over 120 in column 2; column
  // 3 has no end, so both its headings are emptied.
  for (int k = 1; k <= 20; ++k) {
    const std::string end = TrimBlanks(in.Cell(profile, 1, k + 1));
    if (end.empty()) {
      c.push_back({0, k, ""});
      c.push_back({1, k, ""});
    } else {
      c.push_back({0, k, in.Cell(profile, 1, k)});
      c.push_back({1, k, end});
    }
  }
  in.SetCells(profile, p);
  in.SetCells(cond, c);
}

// ---------------------------------------------------------------- materials

void EmptyMaterial(ProjectState& p, int s, int record) {
  MaterialRecord empty;
  p.materialRecords(s, record) = empty;
}

// Positions 1 to count in materialOrder are the listed materials, the next two hold topsoil and
// general, and count + 3 is a free record. With two materials the order a, b, T, G, f becomes a,
// b, f, T, G. Returns the new position, or 0 when the list is full.
int AddMaterial(ProjectState& p, int s) {
  const int old = p.materialCount[s];
  if (old >= kMaxMaterials) return 0;
  const std::int16_t topsoil = p.materialOrder(s, old + 1), general = p.materialOrder(s, old + 2);
  const std::int16_t freed = p.materialOrder(s, old + 3);
  const int c = old + 1;
  p.materialOrder(s, c) = freed;
  p.materialOrder(s, c + 1) = topsoil;
  p.materialOrder(s, c + 2) = general;
  // DeleteMaterial leaves the old values in a freed record, so it must be emptied before it is
  // used again.
  EmptyMaterial(p, s, freed);
  p.materialCount[s] = static_cast<std::int16_t>(c);
  p.currentMaterialCount = static_cast<std::int16_t>(c);
  return c;
}

bool InsertMaterial(ProjectState& p, int s, int n) {
  const int old = p.materialCount[s];
  if (old >= kMaxMaterials) return false;
  n = std::clamp(n, 1, old + 1);
  const std::int16_t freed = p.materialOrder(s, old + 3);
  // Runs from the end downwards so that each number is copied before its place is overwritten.
  // With two materials and n = 1, the order a, b, T, G, f becomes f, a, b, T, G.
  for (int k = old + 2; k >= n; --k) p.materialOrder(s, k + 1) = p.materialOrder(s, k);
  p.materialOrder(s, n) = freed;
  EmptyMaterial(p, s, freed);
  p.materialCount[s] = static_cast<std::int16_t>(old + 1);
  p.currentMaterialCount = p.materialCount[s];
  return true;
}

// After a deletion, returns the position to show next: the one that moved up, the new last one if
// the end was deleted, or 0 when the list is now empty.
int DeleteMaterial(ProjectState& p, int s, int n) {
  const int old = p.materialCount[s];
  if (old < 1 || n < 1 || n > old) return std::min(n, old);
  const std::int16_t freed = p.materialOrder(s, n);
  for (int k = n; k <= old + 1; ++k) p.materialOrder(s, k) = p.materialOrder(s, k + 1);
  // The freed number goes right behind topsoil and general, at the new count + 3, where
  // AddMaterial and InsertMaterial look for a free record. Deleting 1 from a, b, T, G gives b, T,
  // G, a.
  p.materialOrder(s, old + 2) = freed;
  const int count = old - 1;
  p.materialCount[s] = static_cast<std::int16_t>(count);
  p.currentMaterialCount = static_cast<std::int16_t>(count);
  return std::min(n, count);
}

// ---------------------------------------------------------------- grids

namespace {

EnterOutcome Outcome(int row, int col, const char* message = nullptr, bool empty = false,
                     bool focusNext = false) {
  EnterOutcome o;
  o.row = row;
  o.col = col;
  o.message = message;
  o.emptyCell = empty;
  o.focusNext = focusNext;
  return o;
}

// Enter goes down and then right: (1, c), (2, c), (1, c + 1). A position outside the grid is
// returned unchanged.
EnterOutcome TwoRowEnter(const CellReader& cells, int r, int c, int lastCol) {
  if (r < 1 || r > 2 || c < 1 || c > lastCol) return Outcome(r, c);
  const std::string text = cells(r, c);
  // Tested before the general rules, because from here c + 1 would leave the grid; a complete or
  // wholly empty last pair sends the focus on instead.
  if (r == 2 && c == lastCol) {
    if (!cells(1, c).empty() && text.empty()) return Outcome(2, c, kCellMustContainData);
    return Outcome(1, c, nullptr, false, true);
  }
  if (r == 1) {
    if (text.empty()) return Outcome(1, c, kCellMustContainData);
    if (text == " ") return Outcome(1, c);
    // Equal neighbours pass and only a drop is refused: after 10, another 10 is accepted, while 9
    // brings the message and a request to empty the cell.
    if (c > 1 && LeadingNumber(text) < LeadingNumber(cells(1, c - 1)))
      return Outcome(1, c, kValuesMustIncrease, true);
    return Outcome(2, c);
  }
  if (text.empty()) return Outcome(cells(1, c).empty() ? 1 : 2, c, kCellMustContainData);
  return Outcome(1, c + 1);
}

}  // namespace

EnterOutcome ProfileEnter(const CellReader& cells, int row, int col) {
  return TwoRowEnter(cells, row, col, 21);
}
EnterOutcome LayerTableEnter(const CellReader& cells, int row, int col) {
  return TwoRowEnter(cells, row, col, 100);
}
EnterOutcome AuxRatingEnter(const CellReader& cells, int row, int col) {
  // The same pairs as the tailwater rating: rising elevations, each with
  // its discharge; the last row's discharge sends the focus on.
  return TailwaterEnter(cells, row, col);
}

std::optional<std::string> RetardanceIndex(const std::string& text) {
  // Only a single letter is converted, so text that is already an index, such as 7.6, is left
  // alone.
  if (text.size() != 1) return std::nullopt;
  switch (text[0]) {
    case 'A': case 'a': return "10.0";
    case 'B': case 'b': return "7.6";
    case 'C': case 'c': return "5.6";
    case 'D': case 'd': return "4.4";
    case 'E': case 'e': return "2.9";
    default: return std::nullopt;
  }
}

CondKeyResult CondKey(char32_t k, int row, const std::string& typed) {
  CondKeyResult out;
  out.typed = typed;
  // Refuses the characters below 0 except the point, and the signs between 9 and A; a minus is
  // therefore not accepted.
  if ((k < U'0' && k != U'.') || (k >= 58 && k <= 64)) return out;  // beep
  const bool classLetter = (k >= U'A' && k <= U'E') || (k >= U'a' && k <= U'e');
  if (classLetter) {
    // A class letter belongs to row 2 only. After B, typed holds 7.6, three characters, so the
    // size test refuses a second letter.
    if (row != 2 || typed.size() > 1) return out;
    out.accepted = true;
    out.typed += static_cast<char>(k);
    out.cell = out.typed;
    if (auto index = RetardanceIndex(out.typed)) {
      out.cell = *index;
      out.typed = *index;  // a further letter is refused
    }
    return out;
  }
  if (k > 0x7f) return out;  // the grid holds plain characters only
  if (typed.size() >= kGridCellWidth) return out;  // the cell holds a whole field
  out.accepted = true;
  out.typed += static_cast<char>(k);
  out.cell = out.typed;
  return out;
}

CondEnterResult CondEnter(const std::string& cellText, int r, int c, int lastRow, int lastCol) {
  CondEnterResult out;
  if (r == 2)
    if (auto index = RetardanceIndex(cellText)) out.cell = *index;
  // Enter goes down the column and from its last row to row 2 of the next: with lastRow 5, (3, 4)
  // leads to (4, 4) and (5, 4) to (2, 5).
  if (r + 1 > lastRow && c + 1 <= lastCol) {
    out.row = 2;
    out.col = c + 1;
  } else if (c + 1 <= lastCol) {
    out.row = r + 1;
    out.col = c;
  } else {
    out.row = 2;
    out.col = 1;
  }
  return out;
}

// ---------------------------------------------------------------- headcut

namespace {

// The whole text as a number in the C locale (blanks around it allowed).
std::optional<double> StrictNumber(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return std::nullopt;
  std::istringstream s(t);
  // The classic locale fixes the point as decimal sign, whatever the user's settings.
  s.imbue(std::locale::classic());
  double v = 0;
  s >> v;
  if (s.fail()) return std::nullopt;
  // What follows the number must be the end of the text: 12 ft stops at ft and is refused.
  s >> std::ws;
  if (!s.eof()) return std::nullopt;
  return v;
}

}  // namespace

HeadcutPlotResult HeadcutPlot(ProjectState& p, bool orlec, const std::array<std::string, 5>& boxes) {
  HeadcutPlotResult out;
  for (size_t k = 0; k < 5; ++k) out.trimmed[k] = TrimBlanks(boxes[k]);
  if (!orlec) {
    out.trimmed = boxes;  // Brix leaves the boxes as they are
    p.headcutModelOption = 1;
    return out;
  }
  // The old coefficients are cleared before the checks, so a refusal leaves curve set 0 and zeros,
  // while headcutModelOption keeps its value.
  p.headcutCurveSet = 0;
  p.headcutA1 = p.headcutB1 = p.headcutA2 = p.headcutB2 = p.headcutC2 = 0;
  const auto& t = out.trimmed;
  const bool threshold = !t[0].empty() && !t[1].empty();
  const bool rate = !t[2].empty() && !t[3].empty();
  // The rate pair may do without its fifth value only beside a threshold pair: 3, 4, 1, 2 and an
  // empty box pass with headcutC2 at 0, but the same rate with empty threshold boxes is refused.
  if (!threshold && !(rate && !t[4].empty())) {
    out.refused = true;
    return out;
  }
  std::array<double, 5> v{};
  for (size_t k = 0; k < 5; ++k) {
    // Beside a complete pair, a half-filled one is ignored and not refused: its text is not parsed
    // and its values stay 0.
    const bool used = k < 2 ? threshold : (rate && (k < 4 || !t[4].empty()));
    if (!used) continue;
    auto n = StrictNumber(t[k]);
    if (!n) {
      out.refused = true;
      return out;
    }
    v[k] = *n;
  }
  if (threshold) {
    p.headcutCurveSet = 1;
    p.headcutA1 = v[0];
    p.headcutB1 = v[1];
  }
  if (rate) {
    // The set adds up to 1 for the threshold alone, 2 for the rate alone and 3 for both.
    p.headcutCurveSet += 2;
    p.headcutA2 = v[2];
    p.headcutB2 = v[3];
    p.headcutC2 = v[4];
  }
  p.headcutModelOption = 2;
  return out;
}

}  // namespace quelda
