// The headcut animation of graph 17 (headcut advance), widget-free: the run
// data it reads, the geometry of each frame and the drawing of its two
// panels on canvases. The window's player (animation_controls.h) runs the
// frames; RegisterHeadcutAnimations() hands it one animation per kind of run.
//
// Overtopping runs: one frame per row of the headcut table (.HCT), paired
// with the breach table (.BRE) row of the same index (the engine writes
// both on the same times). Each frame shows, in the upper panel, the dam
// section (dotted), the eroded section (red) and the water surface (blue),
// and in the lower panel the breach in plan (blue, three sides) between the
// reference lines of the first row's centre line and the run's widest
// breach.
//
// Internal-erosion runs: one frame per row of the internal-erosion table
// (.BRI), its 15 section points drawn in section above and the opening in
// plan below, with the reservoir and tailwater surfaces of the routing row
// of the same index.
//
// Every line goes through DrawHALine / DrawHABox: clipped to the panel's
// frame, the part above the frame laid along its top edge, elevations
// mirrored (y' = minY + maxY - y). Nothing is cached between passes: every
// pass reads the files again; only the downstream slope substitute, the
// carried crest elevation and the eroded profile of the frame drawn last
// live as long as the window.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "results/dam_run_files.h"

namespace quelda {

class Canvas;
struct ResultGraphModel;

inline constexpr int kHeadcutMaxRows = 30000;
inline constexpr int kRoutingMaxRows = 30001;

// ---- Run data

// The headcut table (.HCT) and the breach table (.BRE) of an overtopping
// run: row k of both at index k. nullopt when either file cannot be read or
// a stability code is not a number; a table of no rows is a value.
struct HeadcutRun {
  std::vector<float> times, stations, baseElevations;
  std::vector<int> stabilityCodes;
  std::vector<float> lowEdges, highEdges, centreLines;
  float lowEdgeMin = 0, highEdgeMax = 0;
  int RowCount() const { return static_cast<int>(times.size()); }
};
std::optional<HeadcutRun> ReadHeadcutFiles(const QString& deckPath);

// The downstream slope of the deck's last DWNSTREAM record; nullopt when
// the deck has none. `failed` is set when the deck cannot be read.
std::optional<float> ReadDamGeometry(const QString& deckPath, bool* failed = nullptr);
inline const QString kInputFileError = QStringLiteral("Unable to load input file.");
inline const QString kOutputFileError = QStringLiteral("Unable to load output file.");
inline const QString kFileErrorTitle = QStringLiteral("File Error");

// A row of the report's routing table.
struct RoutingRow {
  float time = 0, outflow = 0, reservoir = 0, tailwater = 0;
};
// The routing rows of the deck's report: from the fifth line after the
// title "Hydrograph Routing" (one further with `skipUnits` when that line
// begins "(hrs)") up to a blank line or the end, at most kRoutingMaxRows.
// nullopt when the report or its title is missing or fewer than five lines
// follow the title.
std::optional<std::vector<RoutingRow>> ReadRoutingTable(const QString& deckPath, bool skipUnits);

// Station where the dam profile meets `elevation`, walking from the
// downstream end (direction 2) or the upstream end; 0 when it never does.
float ProfileStationAt(const std::vector<XY>& profile, float elevation, int direction);

// ---- Overtopping frames

// What frames pass on for the window's life.
struct HeadcutCarry {
  float downstreamSlope = 0;       // 0 is taken as 3 (and stays 3)
  float overtopCrestElevation = 0;  // highest eroded point when last overtopped
  std::vector<XY> eroded;          // eroded profile of the frame built last
};

struct HeadcutFrame {
  std::vector<XY> eroded;  // eroded section, upstream to downstream
  std::vector<XY> breach;  // plan outline, four corners or none
  std::vector<XY> water;   // water surface line, or none
};

// The reservoir level at `time`: the first routing row at or after it,
// else the last row; nullopt without rows.
std::optional<float> ReservoirLevelAt(const std::vector<RoutingRow>& routing, float time);

// Eroded section and breach outline of frame `f` (row f of `run`), given
// the frame drawn last (`lastFrame`): the foot of a sloped face does not
// move downstream from frame f - 1 to frame f. Updates carry.eroded and the
// slope substitute.
void BuildErodedProfile(const std::vector<XY>& profile, const HeadcutRun& run, int f,
                        int lastFrame, HeadcutCarry& carry, HeadcutFrame& frame);
// Water surface line of frame `f` over the eroded section (none at frame 0
// or without a reservoir level); updates carry.overtopCrestElevation.
std::vector<XY> BuildWaterLine(const std::vector<XY>& profile, const std::vector<XY>& eroded,
                               std::optional<float> reservoir, int f, HeadcutCarry& carry);

// The lower panel (breach in plan) and the upper panel (section). The
// section panel returns false when the profile has fewer than 4 points
// (both panels cleared, the upper one titled).
void DrawHeadcutPlanPanel(ResultGraphModel& model, Canvas& pic, const std::vector<XY>& profile,
                          const std::vector<XY>& breach, const HeadcutRun& run);
bool DrawHeadcutSectionPanel(ResultGraphModel& model, Canvas& picA, Canvas& pic,
                             const std::vector<XY>& profile, const HeadcutFrame& frame);

// ---- Internal-erosion frames

// Station where the elevation of point 10 meets the segment from point 7 to
// point 8 (x7 when the section has no such segment).
float ExitStation(const BriRow& row);
// End station K of the reservoir surface at level r, by flow code.
float ReservoirEnd(const BriRow& row, float r);

// The lower panel (opening in plan), the upper panel (section) and the
// water surfaces on the upper panel. The panels return false when their
// extent is empty (the panel is then titled).
bool DrawInternalPlanPanel(ResultGraphModel& model, Canvas& pic, const BriTable& table, int n);
bool DrawInternalSectionPanel(ResultGraphModel& model, Canvas& picA, const BriTable& table, int n);
void DrawInternalWater(ResultGraphModel& model, Canvas& picA, const BriRow& row, int n,
                       float reservoir, float tailwater);

// ---- Primitives

// One segment, clipped to (minX, minY)-(maxX, maxY) and mirrored, with the
// canvas's pen.
void DrawHALine(float x1, float y1, float x2, float y2, float minX, float minY, float maxX,
                float maxY, Canvas& picBox);
// The clipped piece as a filled box (corners its two ends), the part along
// the top edge as a line.
void DrawHABox(float x1, float y1, float x2, float y2, float minX, float minY, float maxX,
               float maxY, Canvas& picBox);

// ---- One frame without the window

// Frame `row` of a run's graph 17 as a pass drawing that frame alone makes
// it (render_graph): the overtopping run's eroded section, water surface
// and breach outline, or the internal-erosion run's section points; or the
// title the page shows when the run has no frames ("No Headcut Formed") or
// cannot be read ("Headcut Advance Graph Not Available"). No message box.
struct AnimationFrameLines {
  QString title;          // set when the page shows only its title
  int rowCount = 0;
  QString time;           // the slider's time text of the row
  std::vector<std::pair<QString, std::vector<XY>>> lines;
  // What the panels are drawn from.
  std::vector<XY> profile;
  std::optional<HeadcutRun> run;
  HeadcutFrame frame;
  BriTable table;
};
AnimationFrameLines HeadcutFrameLines(const QString& deckPath, bool internalErosion, int row);

// Registers the animations of both kinds of run with the result window.
void RegisterHeadcutAnimations();

}  // namespace quelda
