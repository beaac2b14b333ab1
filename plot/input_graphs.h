// The input-data graphs: what the engineer typed on the input screens, read
// from the input store (the values the screens bind to, never their widgets)
// and drawn before any run. No widget here: the loaders return the points
// and texts, the views draw them on any Canvas; the windows
// (input_graph_windows.h) only show them.
//
// Reading rules, shared by every table here:
// - Cells are trimmed. The profile, rating and structure tables skip an
//   entry whose first cell is empty, drop one whose second cell is empty,
//   and count text that is not a number as 0. Points keep the grid's order
//   and are packed (blank entries leave no gap).
// - The hydrograph stops at the first row whose time or discharge is empty
//   or not a number; a start time that is not a number plots nothing (a
//   made-up start would shift every point).
// - No message comes from a loader, and no grid's current cell moves.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "plot/plot_view.h"

namespace quelda {

class InputStore;

// ---- the inflow hydrograph (frmHydrographData)

inline constexpr int kHydrographCapacity = 17001;

struct HydrographGraphData {
  std::vector<PlotPoint> points;
  QString title;  // the screen's title as typed
};
HydrographGraphData ReadHydrograph(const InputStore& store);
// Fills the reference view: points, title, "Time (hrs)", "Discharge (cfs)".
void SetHydrographView(PlotView& view, const HydrographGraphData& data);

// ---- profiles and ratings (one window, four tables)

// Room for the series in the profile and rating window (two rows of its
// table hold the conduit).
inline constexpr int kProfileCapacity = 10000 - 2;

// The internal-erosion conduit of the dam surface screen, in feet as typed:
// station S (its centre), invert B, width W, height H.
struct Conduit {
  double station = 0, invert = 0, width = 0, height = 0;
};

enum class ProfileTable { DamCrest, AuxProfile, Tailwater, AuxRating };

struct ProfileGraphData {
  ProfileTable table = ProfileTable::DamCrest;
  std::vector<PlotPoint> points;
  std::optional<Conduit> conduit;  // the dam crest only, when chosen and complete
  QString caption;                 // also the graph title
  QString xAxisTitle, yAxisTitle;
};
// The crest profile (frmDamSurface.grdTable) and, with the internal-erosion
// breach analysis chosen and all four conduit boxes filled, the conduit.
ProfileGraphData ReadDamCrestProfile(const InputStore& store);
// The surface profile of the spillway being edited (frmAuxSpillwayProfile.grdProfile).
ProfileGraphData ReadAuxSpillwayProfile(const InputStore& store);
// The tailwater rating: outflow across, tailwater elevation up.
ProfileGraphData ReadTailwaterRating(const InputStore& store);
// The rating of auxiliary spillway `index` (0-2; others read spillway 0).
ProfileGraphData ReadAuxRating(const InputStore& store, int index);

// What the caption of a profile or rating graph leads back to.
QString ReturnFormOfProfileCaption(const QString& caption);  // empty: none
QString HelpTopicOfProfileCaption(const QString& caption);

// The profile and rating view: right margin 0.2, x caption at 87, wide x
// tic intervals doubled, scaling failures silent; the conduit widens the
// fitted window and is drawn as a red rectangle with a black centre cross,
// clipped against the window the draw started from.
class ProfileView : public PlotView {
 public:
  ProfileView();
  std::optional<Conduit> conduit;
  void Set(const ProfileGraphData& data);
  bool FindMinMax() override;

 protected:
  void DrawExtras(Canvas& canvas, const GraphStyle& style) const override;
};

// ---- the structure table (frmStructureTable.grdTable)

// Curves 1 PS discharge, 2 storage volume, 3 surface area: each point
// (value, elevation).
struct StructureCurves {
  std::array<std::vector<PlotPoint>, 3> curves;
};
StructureCurves ReadStructureTable(const InputStore& store);

// The View menu after a load: an item is enabled when its curve has two or
// more points; the first enabled one is checked (0 when none is).
struct StructureMenu {
  std::array<bool, 3> enabled{};
  int checked = 0;  // 1-3, 0 none
};
StructureMenu StructureMenuFor(const StructureCurves& data);
// The x caption of the checked curve (empty when none is checked).
QString StructureCaption(int checked);

// The structure view: no title, bottom margin 1/3, captions in the canvas's
// own font, fitted to the checked curve only.
class StructureView : public PlotView {
 public:
  StructureView();
  StructureCurves data;
  int checked = 0;
  bool FindMinMax() override;

 protected:
  void DrawLabel(Canvas& canvas, const GraphStyle& style) const override;
  void DrawGraph(Canvas& canvas, const GraphStyle& style) const override;
};

}  // namespace quelda
