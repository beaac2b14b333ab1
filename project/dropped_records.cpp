#include "project/dropped_records.h"

#include "common/text.h"
#include "project/project.h"

namespace quelda {

namespace {

// How the save writes a grid's records (see the deck writer).
enum class SaveRule {
  EndsAtIncomplete,  // the table ends at the first record lacking a key field
  SkipsIncomplete,   // a record lacking a key field is left out, the rest kept
};

struct GridSaveRule {
  const char* grid;  // store name, without the element index of an array
  const char* caption;
  bool columns;  // records run along the columns (one point a column)
  const char* recordWord;
  std::vector<const char*> keys;  // the key fields, fields 1.. in order
  SaveRule rule;
};

// Grids whose save keeps every record (the tailwater rating, the hydrograph
// tables, which the screens refuse gaps in) or that only show a record kept
// elsewhere (the auxiliary profile screen's grids) have no entry.
const std::vector<GridSaveRule>& Rules() {
  static const std::vector<GridSaveRule> rules = {
      {"frmDamSurface.grdTable", "Crest Profile", true, "point", {"station", "elevation"},
       SaveRule::EndsAtIncomplete},
      {"frmStructureTable.grdTable", "Structure Table", false, "row", {"elevation"}, SaveRule::EndsAtIncomplete},
      {"frmAuxRatingTable.grdTable", "Rating Table", false, "row", {"elevation", "discharge"},
       SaveRule::SkipsIncomplete},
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
    if (present == "a elevation") present = "an elevation";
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
  if (rule.rule == SaveRule::SkipsIncomplete) {
    for (int n = 1; n <= g.Count(); ++n)
      if (g.HasData(n) && !g.Complete(n))
        out.push_back({caption, named(n), g.Missing(n), "the save leaves this " + word + " out"});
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
  return out;
}

std::string SaveDropsQuestion(const std::vector<DroppedRecord>& dropped) {
  if (dropped.empty()) return {};
  std::string text;
  for (const DroppedRecord& d : dropped) text += d.Sentence() + "\n";
  return text + "\nSave anyway?";
}

}  // namespace quelda
