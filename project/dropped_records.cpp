#include "project/dropped_records.h"

#include <algorithm>
#include <functional>

#include "common/text.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/hydrograph.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace quelda {

namespace {

// How the save writes a grid's records (see the deck writer).
enum class SaveRule {
  EndsAtIncomplete,  // the table ends at the first record lacking a key field
  SkipsIncomplete,   // a record lacking a key field is left out, the rest kept
  WritesEvery,       // every record to the last filled one, blank fields too
};

struct GridSaveRule {
  const char* grid;  // store name, without the element index of an array
  const char* caption;
  bool columns;  // records run along the columns (one point a column)
  const char* recordWord;
  std::vector<const char*> keys;  // the key fields, fields 1.. in order
  SaveRule rule;
};

// The hydrograph tables have no entry (their save has its own checks), nor
// the auxiliary profile screen's grids, which show records kept elsewhere
// (see the spillway records below).
const std::vector<GridSaveRule>& Rules() {
  static const std::vector<GridSaveRule> rules = {
      {"frmDamSurface.grdTable", "Crest Profile", true, "point", {"station", "elevation"},
       SaveRule::EndsAtIncomplete},
      {"frmStructureTable.grdTable", "Structure Table", false, "row", {"elevation"}, SaveRule::EndsAtIncomplete},
      {"frmAuxRatingTable.grdTable", "Rating Table", false, "row", {"elevation", "discharge"},
       SaveRule::SkipsIncomplete},
      // The dam engine reads a row without its elevation as the point (0, 0)
      // and a blank outflow as 0.
      {"frmPSRatingTable.grdTable", "Tailwater Rating Table", false, "row", {"elevation", "outflow"},
       SaveRule::WritesEvery},
  };
  return rules;
}

const GridSaveRule* RuleOf(const std::string& grid) {
  const std::string base = grid.substr(0, grid.find('('));
  for (const GridSaveRule& r : Rules())
    if (base == r.grid) return &r;
  return nullptr;
}

// The element index of "name(i)", or -1.
int ElementOf(const std::string& name) {
  const size_t open = name.find('(');
  return open == std::string::npos ? -1 : std::stoi(name.substr(open + 1));
}

// Whether the save writes the grid at all, and the caption it goes by.
bool Written(const Project& p, const std::string& grid, const GridSaveRule& rule, std::string* caption) {
  *caption = rule.caption;
  const int i = ElementOf(grid);
  if (i < 0) return true;
  if (i >= p.auxSpillwayCount || !p.inputs.IsSet("frmAuxSpillways.optRating(" + std::to_string(i) + ")"))
    return false;
  *caption = "Auxiliary Spillway " + std::to_string(i + 1) + " " + rule.caption;
  return true;
}

class GridRecords {
 public:
  GridRecords(const InputStore& in, const std::string& grid, const GridSaveRule& rule)
      : in_(in), grid_(grid), rule_(rule) {}
  int Count() const { return rule_.columns ? in_.Cols(grid_) - 1 : in_.Rows(grid_) - 1; }
  int Fields() const { return rule_.columns ? in_.Rows(grid_) - 1 : in_.Cols(grid_) - 1; }
  bool Has(int record, int field) const {
    return rule_.columns ? !in_.CellTrimmed(grid_, field, record).empty()
                         : !in_.CellTrimmed(grid_, record, field).empty();
  }
  bool HasData(int record) const {
    for (int f = 1; f <= Fields(); ++f)
      if (Has(record, f)) return true;
    return false;
  }
  int KeyCount() const { return static_cast<int>(rule_.keys.size()); }
  bool Complete(int record) const {
    for (int f = 1; f <= KeyCount(); ++f)
      if (!Has(record, f)) return false;
    return true;
  }
  // "a station with no elevation", "values with no elevation".
  std::string Missing(int record) const {
    std::string present, absent;
    for (int f = 1; f <= KeyCount(); ++f) {
      if (Has(record, f) && present.empty()) present = std::string("a ") + rule_.keys[f - 1];
      if (!Has(record, f) && absent.empty()) absent = rule_.keys[f - 1];
    }
    if (present.empty()) present = "values";
    if (present == "a elevation" || present == "a outflow") present = "an" + present.substr(1);
    return present + " with no " + absent;
  }

 private:
  const InputStore& in_;
  const std::string& grid_;
  const GridSaveRule& rule_;
};

void Find(const GridRecords& g, const GridSaveRule& rule, const std::string& caption,
          std::vector<DroppedRecord>& out) {
  const std::string word = rule.recordWord;
  auto named = [&](int n) { return word + " " + std::to_string(n); };
  if (rule.rule == SaveRule::WritesEvery) {
    int last = 0;
    for (int n = 1; n <= g.Count(); ++n)
      if (g.HasData(n)) last = n;
    for (int n = 1; n <= last; ++n) {
      if (g.Complete(n)) continue;
      if (!g.HasData(n))
        out.push_back({caption, named(n), "an empty " + word + " before filled ones",
                       "the dam engine reads it as the point (0, 0)"});
      else if (!g.Has(n, 1))
        out.push_back({caption, named(n), g.Missing(n), "the dam engine reads this " + word + " as the point (0, 0)"});
      else
        out.push_back({caption, named(n), g.Missing(n), "the dam engine reads the " + std::string(rule.keys[1]) + " as 0"});
    }
    return;
  }
  if (rule.rule == SaveRule::SkipsIncomplete) {
    int last = 0;
    for (int n = 1; n <= g.Count(); ++n)
      if (g.Complete(n)) last = n;
    for (int n = 1; n <= g.Count(); ++n)
      if (g.HasData(n) && !g.Complete(n))
        out.push_back({caption, named(n), g.Missing(n), "the save leaves this " + word + " out"});
      else if (!g.HasData(n) && n < last)
        // The save closes the records up: the next open shows them moved.
        out.push_back({caption, named(n), "an empty " + word + " before filled ones",
                       "the save closes the " + word + "s up"});
    return;
  }
  int last = 0;
  for (int n = 1; n <= g.Count(); ++n)
    if (g.HasData(n)) last = n;
  for (int n = 1; n <= last; ++n) {
    if (g.Complete(n)) continue;
    const bool data = g.HasData(n);
    const int from = data ? n : n + 1;
    std::string action = "the save ends the table here";
    if (n == last)
      action = "the save leaves this " + word + " out";
    else if (from == last)
      action += " and leaves out " + named(last);
    else
      action += " and leaves out " + word + "s " + std::to_string(from) + " to " + std::to_string(last);
    out.push_back({caption, named(n),
                   data ? g.Missing(n) : "an empty " + word + " before filled ones", action});
    return;  // the table ends here: nothing after it reaches the deck
  }
}

// "a station with no elevation", "an elevation with no station".
std::string HalfPoint(const std::string& station) {
  return TrimBlanks(station).empty() ? "an elevation with no station" : "a station with no elevation";
}

bool PartTyped(const std::string& station, const std::string& elevation) {
  return !PointSaved(station, elevation) && !(TrimBlanks(station).empty() && TrimBlanks(elevation).empty());
}

// The points of a profile or layer: the save writes whole points only,
// closed up (ProfileAsSaved).
void FindPoints(const Bounded2<std::string, 1, 2, 1, 100>& points, const std::string& caption,
                std::vector<DroppedRecord>& out) {
  int last = 0;
  for (int k = 1; k <= 100; ++k)
    if (PointSaved(points(1, k), points(2, k))) last = k;
  for (int k = 1; k <= 100; ++k) {
    const std::string record = "point " + std::to_string(k);
    if (PartTyped(points(1, k), points(2, k)))
      out.push_back({caption, record, HalfPoint(points(1, k)), "the save leaves this point out"});
    else if (k < last && !PointSaved(points(1, k), points(2, k)))
      out.push_back({caption, record, "an empty point before filled ones", "the save closes the points up"});
  }
}

// "row 4" or "rows 4 to 9".
std::string RowsNamed(int from, int to) {
  return from == to ? "row " + std::to_string(from) : "rows " + std::to_string(from) + " to " + std::to_string(to);
}

// Each run of rows from..to where `blank(r)` holds, as one record.
template <class Blank>
void RowRuns(int from, int to, Blank blank, const std::function<void(int, int)>& named) {
  for (int r = from; r <= to;) {
    if (!blank(r)) {
      ++r;
      continue;
    }
    int end = r;
    while (end + 1 <= to && blank(end + 1)) ++end;
    named(r, end);
    r = end + 1;
  }
}

const std::string kConduit = "frmPSConduit.";
const std::string kType = "frmPSType.";

// The conduit screen's dimensions (its coefficients have defaults a new
// input starts with, so they alone are no principal spillway entered).
bool PrincipalSpillwayEntered(const InputStore& in) {
  for (const char* f : {"txtHighStageCrest", "txtWeirLength", "txtLowStageCrest", "txtOrificeHeight",
                        "txtOrificeWidth", "txtNumOfConduit", "txtLengthOfConduit", "txtDiameterOfConduit",
                        "txtHeight", "txtManning", "txtInvertElevAtRiser", "txtInvertElevAtOutlet",
                        "txtHorizInToBen", "txtHorizBenToOut", "txtElevationAtBend", "txtElevationAtOutlet"})
    if (!TrimBlanks(in.Text(kConduit + f)).empty()) return true;
  return false;
}

// The principal spillway as the save writes it: by the Structure Table's
// discharge column once that holds a value (the type and conduit screens'
// records then go, and a row without a discharge is 0 to the dam engine,
// which takes the table's discharges only when its last row's is above 0);
// else by the type and conduit screens, where no type chosen is written as
// "SC" while the conduit screen shows a hood inlet.
void FindPrincipalSpillway(const Project& p, std::vector<DroppedRecord>& out) {
  const InputStore& in = p.inputs;
  const bool table = StructureTableHasData(p);
  const bool records = table ? in.Check(kType + "chkBesideTable") == 1 : !in.IsSet(kType + "optNone");
  if (table) {
    const std::string g = "frmStructureTable.grdTable";
    int rows = 0;
    while (rows + 1 <= in.Rows(g) - 1 && !in.CellTrimmed(g, rows + 1, 1).empty()) ++rows;
    if (!records && !in.IsSet(kType + "optNone") && PrincipalSpillwayEntered(in))
      out.push_back({"Principal Spillway", "records PSpINLET, PSpDATA, " +
                                               std::string(in.IsSet(kType + "optHood") ? "PSpHOOD, " : "") +
                                               "PSpCOEFFS",
                     "the Structure Table's discharge column holds values",
                     "the save leaves these records out, with the values of the type and conduit screens: the "
                     "table's discharges stand for the principal spillway"});
    RowRuns(1, rows, [&](int r) { return in.CellTrimmed(g, r, 2).empty(); },
            [&](int from, int to) {
              out.push_back({"Structure Table", RowsNamed(from, to), "an elevation with no discharge",
                             "the dam engine reads a discharge of 0"});
            });
    if (rows > 0 && !(LeadingNumber(in.CellTrimmed(g, rows, 2)) > 0))
      out.push_back({"Structure Table", RowsNamed(rows, rows), "the last row's discharge is not above 0",
                     "the dam engine then takes no principal spillway discharges from the table"});
  }
  if (!records) return;
  bool typed = false;
  for (const char* option : {"optSingleCir", "optSingleRec", "optTwoCir", "optTwoRec", "optHood", "optNone"})
    typed = typed || in.IsSet(kType + option);
  if (typed) return;
  // No type chosen: the conduit screen lays itself out for a hood inlet,
  // while the save writes "SC" and no PSpHOOD record.
  const bool bend = !in.IsSet(kConduit + "optStraightPipe");
  std::vector<std::pair<const char*, const char*>> shown = {
      {"txtHorizInToBen", bend ? "Horiz. Distance, Inlet to Bend" : "Horiz. Distance, Inlet to Outlet"}};
  if (bend) {
    shown.push_back({"txtHorizBenToOut", "Horiz. Distance, Bend to Outlet"});
    shown.push_back({"txtElevationAtBend", "Elevation at Bend"});
  }
  shown.push_back({"txtElevationAtOutlet", "Elevation at Outlet"});
  shown.push_back({"txtHoodWeirInletCoefficient", "Weir Coefficient"});
  std::string values;
  for (const auto& [field, label] : shown) {
    const std::string v = TrimBlanks(in.Text(kConduit + field));
    if (v.empty()) continue;
    values += (values.empty() ? "" : "; ") + std::string(label) + " " + v;
  }
  if (values.empty()) return;
  out.push_back({"Principal Spillway Type", "no type chosen", "the conduit screen shows a hood inlet",
                 "the save writes the type \"SC\" and leaves out the hood's values (" + values + ")"});
}

// The hydrograph table the save writes (of the mode chosen): every row to
// the last that holds a value, a blank field read as 0 by the engines.
void FindHydrograph(const Project& p, std::vector<DroppedRecord>& out) {
  const InputStore& in = p.inputs;
  const std::string caption = "Hydrograph Data Table";
  if (in.IsSet("frmHydrographData.optVariable")) {
    const std::string g = "frmHydrographData.varTable";
    int last = LastHydrographRow(in, g, true);
    // The first time the table starts with, alone: no point yet.
    if (last == 1 && in.CellTrimmed(g, 1, 1).empty()) last = 0;
    // 0: both fields; 1: no time; 2: no discharge; 3: neither.
    auto fault = [&](int r) {
      return (in.CellTrimmed(g, r, 0).empty() ? 1 : 0) + (in.CellTrimmed(g, r, 1).empty() ? 2 : 0);
    };
    for (int r = 1; r <= last;) {
      const int f = fault(r);
      int end = r;
      while (end + 1 <= last && fault(end + 1) == f) ++end;
      const std::string rows = RowsNamed(r, end);
      if (f == 3)
        out.push_back({caption, rows, r == end ? "an empty row before filled ones" : "empty rows before filled ones",
                       "the save writes " + std::string(r == end ? "it" : "each") + " as the point (0, 0)"});
      else if (f == 1)
        out.push_back({caption, rows, "a discharge with no time",
                       "the save writes " + std::string(r == end ? "this row" : "each") + " at time 0"});
      else if (f == 2)
        out.push_back({caption, rows, "a time with no discharge", "the engines read the discharge as 0"});
      r = end + 1;
    }
    return;
  }
  const std::string g = "frmHydrographData.grdTable";
  RowRuns(1, LastHydrographRow(in, g, false), [&](int r) { return in.CellTrimmed(g, r, 1).empty(); },
          [&](int from, int to) {
            out.push_back({caption, RowsNamed(from, to), "no discharge", "the engines read a discharge of 0"});
          });
}

// The records of the auxiliary spillways kept outside the store: the points
// of a surface profile and of the materials' layers, which the save writes
// whole only (see ProfileAsSaved), and the reaches whose conditions the job
// gives the spillway engine without a retardance curve index.
void FindSpillwayRecords(const Project& p, std::vector<DroppedRecord>& out) {
  // A count outside 0-3 is no input a save can build (the writer says so).
  if (p.auxSpillwayCount < 0 || p.auxSpillwayCount > 3) return;
  for (int i = 0; i < p.auxSpillwayCount; ++i) {
    const std::string idx = "(" + std::to_string(i) + ")";
    const std::string spillway = "Auxiliary Spillway " + std::to_string(i + 1);
    const bool profile = !p.inputs.IsSet("frmAuxSpillways.optRating" + idx);
    const bool job = SpillwayJobWritten(p, i);
    if (!profile && !job) continue;
    const AuxSpillwayRecord& rec = p.auxSpillwayRecords[i];
    FindPoints(rec.profile, spillway + " Surface Profile", out);
    if (job) {
      // Reach k runs from point k to the next point saved; the job gives
      // the engine the conditions of the grid's reaches only.
      const int reaches = p.inputs.Cols("frmAuxSpillwayProfile.grdCond") - 1;
      std::vector<int> saved;
      for (int k = 1; k <= 100; ++k)
        if (PointSaved(rec.profile(1, k), rec.profile(2, k))) saved.push_back(k);
      std::vector<int> blank;
      for (size_t j = 0; j + 1 < saved.size() && static_cast<int>(j) < reaches; ++j)
        if (TrimBlanks(rec.conditions(2, saved[j])).empty()) blank.push_back(saved[j]);
      for (size_t a = 0; a < blank.size();) {
        size_t b = a;
        while (b + 1 < blank.size() && blank[b + 1] == blank[b] + 1) ++b;
        const std::string record = a == b ? "reach " + std::to_string(blank[a])
                                          : "reaches " + std::to_string(blank[a]) + " to " + std::to_string(blank[b]);
        out.push_back({spillway + " Surface Conditions", record, "no retardance curve index",
                       "the spillway engine takes a roughness of 0.04 for it"});
        a = b + 1;
      }
    }
    if (job && p.inputs.IsSet("frmAuxSpillways.optVosk" + idx)) {
      for (int m = 1; m <= std::min<int>(p.materialCount[i], 100); ++m) {
        const MaterialRecord& mat = p.materialRecords(i, p.materialOrder(i, m));
        FindPoints(mat.points, spillway + " Material " + std::to_string(m) + " Layer", out);
      }
    }
  }
}

}  // namespace

std::string DroppedRecord::Sentence() const { return caption + ", " + record + ": " + missing + "; " + action + "."; }

std::vector<DroppedRecord> RecordsTheSaveDrops(const Project& p) {
  std::vector<DroppedRecord> out;
  for (const std::string& form : p.inputs.Forms())
    for (const std::string& control : p.inputs.ControlsOf(form)) {
      if (p.inputs.KindOf(control) != ControlKind::Grid) continue;
      const GridSaveRule* rule = RuleOf(control);
      std::string caption;
      if (!rule || !Written(p, control, *rule, &caption)) continue;
      Find(GridRecords(p.inputs, control, *rule), *rule, caption, out);
    }
  FindPrincipalSpillway(p, out);
  FindHydrograph(p, out);
  FindSpillwayRecords(p, out);
  return out;
}

std::string SaveDropsQuestion(const std::vector<DroppedRecord>& dropped) {
  if (dropped.empty()) return {};
  std::string text;
  const size_t listed = dropped.size() > kQuestionListsAtMost ? kQuestionListsAtMost - 1 : dropped.size();
  for (size_t i = 0; i < listed; ++i) text += dropped[i].Sentence() + "\n";
  // A box taller than the screen would hide its buttons: the rest counted.
  if (listed < dropped.size()) text += "and " + std::to_string(dropped.size() - listed) + " more.\n";
  return text + "\nSave anyway?";
}

}  // namespace quelda
