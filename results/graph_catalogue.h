// The catalogue of the result graph window: for each graph number 0-22 its
// View entry and caption, the draw routine's name and arguments (ColumnNumber,
// labelX, labelY, Title) and the internal-erosion variant; the View menu's
// map from entry (0-25) to graph number; the entries shown in each mode; and
// the Page keys' stepping through the View entries.
//
// Draw routines are added by the libraries that draw the graphs:
// `RegisterGraphRoutine(graph, kind, routine)`. A graph without a routine
// (for its kind of run, such as Headcut Advance, which the window's player
// draws, or a dam graph asked of a spillway-mode window) is drawn by
// `DrawNotAvailable`: its title reads the View caption + " Graph Not
// Available", as a graph that cannot be drawn is titled.
//
// A routine is called with the window's model (frame state, series, run
// files, animation state), its catalogue entry (with the internal variant's
// title already chosen) and the graph's canvases. It draws graph
// `entry.graph` following the frame protocol of graph_frame.h. Graph 17 gets
// its second panel in `canvases.second`; the animation frame loop is not a
// routine here but the window's player (animation_controls.h).
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace quelda {

class Canvas;
struct ResultGraphModel;

inline constexpr int kViewEntryCount = 26;

enum class RunKind { Overtopping, InternalErosion };

struct GraphEntry {
  int graph = -1;
  int viewEntry = -1;
  QString caption;     // View entry caption
  QString routine;     // name of the draw routine
  int column = 0;      // ColumnNumber, 0 when the routine takes none
  QString labelX, labelY, title;  // empty when the routine takes none
  bool hasPart = false;  // DrawStructureGraph's leading Part (passed 0)
};

// Entry of graph n (0-22) for the run kind: the internal-erosion variant's
// routine, title and caption where it has one. Out of range: nullopt.
std::optional<GraphEntry> CatalogueEntry(int graph, RunKind kind);

// View entry -> graph number; -1 for the separators 6, 11, 15.
const std::array<int, kViewEntryCount>& MenuGraphMap();
// Caption of View entry i: entry 0 "Conduit/Breach Width" and entry 3
// "Conduit Width/Height" in an internal-erosion run, entry 3 "-" (a
// separator line) otherwise.
QString ViewCaption(int entry, RunKind kind);
bool ViewEntryIsSeparator(int entry, RunKind kind);
// Shown entries: 21-25 in spillway mode, else 0-20 (entry 3 as a separator
// in an overtopping run).
bool ViewEntryVisible(int entry, bool spillwayMode);

// The View entry that PageUp (pageDown false) or PageDown leads to from the
// canvas of graph `graph`: the entry before or after the first entry that
// shows it, wrapping 0 <-> 25; nullopt when that entry is a separator or
// not visible (paging stops there) or no entry shows the graph.
std::optional<int> PageTarget(int graph, bool pageDown, RunKind kind, bool spillwayMode);

struct GraphCanvases {
  Canvas& pic;
  Canvas* second = nullptr;  // Pic1A(17)
};

using GraphRoutine =
    std::function<void(ResultGraphModel& model, const GraphEntry& entry, GraphCanvases canvases)>;

// Adds (or with an empty function removes) the routine of `graph` for one
// kind of run. Graphs drawn alike in both kinds register both.
void RegisterGraphRoutine(int graph, RunKind kind, GraphRoutine routine);
bool HasGraphRoutine(int graph, RunKind kind);

// The headcut animation of graph 17 for one kind of run, added by the
// animation's library: it reads the run's headcut table (rows, or nullopt
// on a failure), gives a row's time text, and draws both panels of a frame
// on the canvases it was made for (false when drawing fails). The window's
// player runs the frames (animation_controls.h).
struct AnimationFrames {
  std::function<std::optional<int>()> readRows;
  std::function<QString(int row)> timeText;
  std::function<bool(int row)> drawFrame;
};
using AnimationFactory = std::function<AnimationFrames(ResultGraphModel& model, GraphCanvases canvases)>;
void RegisterAnimation(RunKind kind, AnimationFactory factory);
// The animation of the model's kind of run made for `canvases`; nullopt
// when none is registered (graph 17 is then "Headcut Advance Graph Not
// Available").
std::optional<AnimationFrames> MakeAnimation(ResultGraphModel& model, GraphCanvases canvases);

inline const QString kNotAvailableSuffix = QStringLiteral(" Graph Not Available");
// Titles the cleared canvas caption + kNotAvailableSuffix.
void DrawNotAvailable(ResultGraphModel& model, const GraphEntry& entry, GraphCanvases canvases);

// Draws graph `graph` through its routine (or DrawNotAvailable). Out of
// range: nothing.
void DrawCatalogueGraph(ResultGraphModel& model, int graph, GraphCanvases canvases);

}  // namespace quelda
