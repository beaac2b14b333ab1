#include "project/dropped_records.h"

#include <algorithm>

#include "common/text.h"
#include "project/deck.h"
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
    for (int r = 1; r <= last; ++r) {
      const bool time = !in.CellTrimmed(g, r, 0).empty(), flow = !in.CellTrimmed(g, r, 1).empty();
      const std::string row = "row " + std::to_string(r);
      if (!time && !flow)
        out.push_back({caption, row, "an empty row before filled ones", "the save writes it as the point (0, 0)"});
      else if (!time)
        out.push_back({caption, row, "a discharge with no time", "the save writes this row at time 0"});
      else if (!flow)
        out.push_back({caption, row, "a time with no discharge", "the engines read the discharge as 0"});
    }
    return;
  }
  const std::string g = "frmHydrographData.grdTable";
  const int last = LastHydrographRow(in, g, false);
  for (int r = 1; r <= last;) {
    if (!in.CellTrimmed(g, r, 1).empty()) {
      ++r;
      continue;
    }
    int end = r;
    while (end + 1 <= last && in.CellTrimmed(g, end + 1, 1).empty()) ++end;
    out.push_back({caption, r == end ? "row " + std::to_string(r) : "rows " + std::to_string(r) + " to " + std::to_string(end),
                   "no discharge", "the engines read a discharge of 0"});
    r = end + 1;
  }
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
  FindHydrograph(p, out);
  FindSpillwayRecords(p, out);
  return out;
}

std::string SaveDropsQuestion(const std::vector<DroppedRecord>& dropped) {
  if (dropped.empty()) return {};
  std::string text;
  for (const DroppedRecord& d : dropped) text += d.Sentence() + "\n";
  return text + "\nSave anyway?";
}

}  // namespace quelda
