/*
 * Ties graph numbers, View menu entries and draw routines together. One constant table gives each
 * graph its texts and its menu entry, and the menu map, captions and paging are all derived from
 * it. Routines and animations are registered at run time in two maps keyed by run kind, so they
 * must be added before the graph is asked for. A draw request takes its run kind from the model,
 * builds the catalogue entry and hands it to the registered routine, or titles the canvas as not
 * available when there is none.
 */
#include "results/graph_catalogue.h"

#include <map>
#include <utility>

#include "common/gui/canvas.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"

namespace quelda {

namespace {

// One graph's fixed data. CatalogueEntry indexes the table by graph number, so a row's position
// must equal its graph field.
struct Row {
  int graph;
  int viewEntry;
  const char* caption;
  const char* routine;
  int column;
  const char* labelX;
  const char* labelY;
  const char* title;
  // Internal-erosion variant: routine, title and caption where they differ.
  const char* internalRoutine;
  // In all three internal fields nullptr means that the ordinary text serves both kinds of run.
  // Only the pointer is tested, so an empty string would count as a replacement.
  const char* internalTitle;
  const char* internalCaption;
};

// "Elevation (ft) " with a trailing blank and "Elevation (ft)" are two
// distinct texts, as the graphs have always written them.
constexpr Row kRows[kGraphCount] = {
    {0, 7, "Hydrographs", "DrawHydrographs", 0, "", "", "", nullptr, nullptr, nullptr},
    {1, 13, "Maximum Overtopping Head", "DrawHeadGraph", 10, "Time (hr)", "Head (ft)",
     "Maximum Overtopping Head", nullptr, nullptr, nullptr},
    {2, 10, "Reservoir Water Surface", "DrawHydrograph", 10, "Time (hr)", "Elevation (ft) ",
     "Reservoir Water Surface", nullptr, nullptr, nullptr},
    {3, 2, "Dam Crest Profile", "DrawInternalProfileGraph", 0, "", "", "", nullptr, nullptr, nullptr},
    {4, 14, "Overtopping Stress", "DrawStressGraph", 0, "Time (hr)", "% of Allowable", "", nullptr,
     nullptr, nullptr},
    {5, 1, "Dam Cross-Section", "DrawDamGraph", 1, "Station (ft)", "Elevation (ft)", "Dam",
     "DrawInternalDamGraph", nullptr, nullptr},
    {6, 8, "Reservoir Surface Area", "DrawStructureGraph", 4, "Area (acres)", "Elevation (ft)",
     "Reservoir Surface Area", nullptr, nullptr, nullptr},
    {7, 9, "Reservoir Storage Volume", "DrawStructureGraph", 3, "Volume (acre ft.)",
     "Elevation (ft)", "Reservoir Storage Volume", nullptr, nullptr, nullptr},
    {8, 18, "Principal Spillway Rating", "DrawRatingGraph", 2, "Discharge (cfs)", "Elevation (ft)",
     "Principal Spillway Rating", nullptr, nullptr, nullptr},
    {9, 17, "Auxiliary Spillway Ratings", "DrawAuxRatingGraph", 0, "Discharge (cfs)",
     "Elevation (ft)", "Auxiliary Spillway Ratings", nullptr, nullptr, nullptr},
    {10, 16, "All Discharge Ratings", "DrawAllRatingGraph", 0, "Discharge (cfs)", "Elevation (ft)",
     "Discharge Ratings", nullptr, nullptr, nullptr},
    {11, 12, "Max Overtopping/Breach Discharge", "DrawDischargeGraph", 0, "Time (hr)",
     "Unit Discharge (cfs/ft)", "Max Overtopping/Breach Discharge", nullptr, nullptr, nullptr},
    {12, 21, "Auxiliary Spillway Geology", "DrawASGeologyGraph", 0, "", "", "", nullptr, nullptr,
     nullptr},
    {13, 22, "Auxiliary Spillway Erosion", "DrawASErosionGraph", 0, "", "", "", nullptr, nullptr,
     nullptr},
    {14, 23, "Auxiliary Spillway Hydrograph", "DrawASHydrographGraph", 0, "", "", "", nullptr,
     nullptr, nullptr},
    {15, 24, "Rate Graph", "DrawRateGraph", 0, "", "", "", nullptr, nullptr, nullptr},
    {16, 25, "Threshold Graph", "DrawThresholdGraph", 0, "", "", "", nullptr, nullptr, nullptr},
    {17, 4, "Headcut Advance", "DrawHeadcutAdvance", 0, "", "", "", "DrawInternalHeadcutAdvance",
     nullptr, nullptr},
    {18, 5, "Headcut Position", "DrawHCTgraph", 3, "Time (hrs)", "Position (ft)",
     "Headcut Position", "DrawInternalHCTgraph", "Internal Headcut Position", nullptr},
    {19, 0, "Headcut/Breach Width", "DrawBREgraph", 5, "Time (hrs)", "Width (ft)",
     "Headcut/Breach Width", "DrawInternalBREgraph", "Conduit/Breach Width", "Conduit/Breach Width"},
    {20, 19, "Tailwater Elevation", "DrawHydrograph", 11, "Time (hr)", "Elevation (ft) ",
     "Tailwater", nullptr, nullptr, nullptr},
    {21, 20, "Tailwater Rating", "DrawRatingGraph", 8, "Discharge (cfs)", "Elevation (ft)",
     "Tailwater Rating", nullptr, nullptr, nullptr},
    {22, 3, "Conduit Width/Height", "DrawConduitWidthHeightGraph", 0, "", "", "", nullptr, nullptr,
     nullptr},
};

// The map is built on the first call, so a library may register from its own static initializers
// whatever order these run in.
std::map<std::pair<int, RunKind>, GraphRoutine>& Routines() {
  static std::map<std::pair<int, RunKind>, GraphRoutine> routines;
  return routines;
}

std::map<RunKind, AnimationFactory>& Animations() {
  static std::map<RunKind, AnimationFactory> animations;
  return animations;
}

}  // namespace

// Registering again for the same kind replaces the earlier factory. An empty one is erased rather
// than stored, so a factory found by MakeAnimation can always be called.
void RegisterAnimation(RunKind kind, AnimationFactory factory) {
  if (factory)
    Animations()[kind] = std::move(factory);
  else
    Animations().erase(kind);
}

std::optional<AnimationFrames> MakeAnimation(ResultGraphModel& model, GraphCanvases canvases) {
  const RunKind kind = model.internalErosion ? RunKind::InternalErosion : RunKind::Overtopping;
  auto it = Animations().find(kind);
  if (it == Animations().end()) return std::nullopt;
  return it->second(model, canvases);
}

std::optional<GraphEntry> CatalogueEntry(int graph, RunKind kind) {
  if (graph < 0 || graph >= kGraphCount) return std::nullopt;
  const Row& r = kRows[graph];
  const bool internal = kind == RunKind::InternalErosion;
  GraphEntry e;
  e.graph = r.graph;
  e.viewEntry = r.viewEntry;
  // The run kind alone does not select the variant: graph 18 has an internal title but no internal
  // caption, so its menu text is the same in both kinds of run.
  e.caption = QString::fromUtf8(internal && r.internalCaption ? r.internalCaption : r.caption);
  e.routine = QString::fromUtf8(internal && r.internalRoutine ? r.internalRoutine : r.routine);
  e.column = r.column;
  e.labelX = QString::fromUtf8(r.labelX);
  e.labelY = QString::fromUtf8(r.labelY);
  e.title = QString::fromUtf8(internal && r.internalTitle ? r.internalTitle : r.title);
  e.hasPart = graph == 6 || graph == 7;
  return e;
}

// Built once from the table and shared by all callers. The fill with -1 marks the entries no row
// claims (6, 11 and 15), and two rows must not share a view entry, or the later one would hide the
// earlier.
const std::array<int, kViewEntryCount>& MenuGraphMap() {
  static const std::array<int, kViewEntryCount> map = [] {
    std::array<int, kViewEntryCount> m;
    m.fill(-1);
    for (const Row& r : kRows) m[r.viewEntry] = r.graph;
    return m;
  }();
  return map;
}

bool ViewEntryIsSeparator(int entry, RunKind kind) {
  if (entry < 0 || entry >= kViewEntryCount) return true;
  // Entry 3 does have a graph (22), but it counts as a separator outside internal-erosion runs, so
  // the map alone cannot answer for it.
  if (entry == 3) return kind != RunKind::InternalErosion;
  return MenuGraphMap()[entry] < 0;
}

QString ViewCaption(int entry, RunKind kind) {
  // This test also catches entries out of range, so the lookup below gets a valid graph number and
  // its optional holds a value.
  if (ViewEntryIsSeparator(entry, kind)) return QStringLiteral("-");
  return CatalogueEntry(MenuGraphMap()[entry], kind)->caption;
}

// Tells only which mode an entry belongs to. Separators inside the range count as visible, so
// callers that need a graph must also ask ViewEntryIsSeparator.
bool ViewEntryVisible(int entry, bool spillwayMode) {
  if (entry < 0 || entry >= kViewEntryCount) return false;
  return spillwayMode ? entry >= 21 : entry <= 20;
}

std::optional<int> PageTarget(int graph, bool pageDown, RunKind kind, bool spillwayMode) {
  const auto& map = MenuGraphMap();
  int i = -1;
  for (int k = 0; k < kViewEntryCount; ++k) {
    if (map[k] == graph) {
      i = k;
      break;
    }
  }
  if (i < 0) return std::nullopt;
  // Adding kViewEntryCount - 1 steps back without a negative remainder: from entry 0, (0 + 25) %
  // 26 = 25. That entry is visible only in spillway mode, so otherwise PageUp from graph 19 leads
  // nowhere. Graph 3 sits at entry 2, and PageDown from it gives entry 3 in an internal-erosion
  // run but nullopt in an overtopping one.
  const int target = pageDown ? (i + 1) % kViewEntryCount : (i + kViewEntryCount - 1) % kViewEntryCount;
  // Separators are not skipped: paging stops at them.
  if (map[target] < 0 || ViewEntryIsSeparator(target, kind) || !ViewEntryVisible(target, spillwayMode))
    return std::nullopt;
  return target;
}

// An empty routine removes the registration, which brings back the "not available" title for that
// graph and kind.
void RegisterGraphRoutine(int graph, RunKind kind, GraphRoutine routine) {
  if (routine)
    Routines()[{graph, kind}] = std::move(routine);
  else
    Routines().erase({graph, kind});
}

bool HasGraphRoutine(int graph, RunKind kind) { return Routines().count({graph, kind}) > 0; }

void DrawNotAvailable(ResultGraphModel& model, const GraphEntry& entry, GraphCanvases canvases) {
  // Graph 17 is titled on its second panel when the caller supplies one; the first panel is then
  // left as it was.
  Canvas* target = entry.graph == 17 && canvases.second ? canvases.second : &canvases.pic;
  target->Clear();
  DrawTitle(*target, entry.caption + kNotAvailableSuffix, model.style);
}

void DrawCatalogueGraph(ResultGraphModel& model, int graph, GraphCanvases canvases) {
  const RunKind kind = model.internalErosion ? RunKind::InternalErosion : RunKind::Overtopping;
  const auto entry = CatalogueEntry(graph, kind);
  if (!entry) return;
  // The key includes the run kind, so a routine registered for one kind is not used for the other,
  // even where both share a catalogue row.
  auto it = Routines().find({graph, kind});
  if (it == Routines().end()) {
    DrawNotAvailable(model, *entry, canvases);
    return;
  }
  // The routine is copied: a routine may register others while it runs.
  const GraphRoutine routine = it->second;
  routine(model, *entry, canvases);
}

}  // namespace quelda
