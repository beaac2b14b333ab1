// The input-data graph windows and the sequences that open them. Each Plot
// of an input screen runs one of the Plot... functions (through the named
// commands of plot_commands.h); each reads the project's input store anew,
// so the graph is a copy of what was typed when Plot was pressed.
//
// - "frmHydroGraph" ("Hydrograph"): the inflow hydrograph. Opening loads it,
//   frames it, shows it and hides the hydrograph screen; Exit shows that
//   screen again.
// - "STRfrmGraph": one window for four tables (crest profile with its
//   conduit, spillway surface profile, tailwater rating, spillway rating). A
//   Plot on another screen while it is open reloads the same window; its
//   caption names the table and chooses the screen Exit returns to and the
//   help topic. Frame and every mouse release redraw twice.
// - "STRfrmStructureGraph" ("Structure Graphs"): elevation against PS
//   discharge, storage volume or surface area, chosen in its View menu.
//   Shown before its data are loaded; Home Screen buttons leave it loaded.
//
// A double-click on a canvas opens the colour window with the window's form
// name as caller (graph_window_parts.h); its Exit shows the window again.
#pragma once

#include <QString>

#include "plot/input_graphs.h"
#include "plot/plot_window.h"

class QAction;

namespace quelda {

class Project;

inline const QString kHydroGraphForm = QStringLiteral("frmHydroGraph");
inline const QString kProfileGraphForm = QStringLiteral("STRfrmGraph");
inline const QString kStructureGraphForm = QStringLiteral("STRfrmStructureGraph");

// The hydrograph window: loaded (or reused), filled, framed and shown; the
// hydrograph screen is hidden when it is loaded.
PlotWindow* PlotHydrograph(Project& project);

// The profile and rating window with one table.
PlotWindow* PlotProfileTable(Project& project, const ProfileGraphData& data);
PlotWindow* PlotDamCrestProfile(Project& project);
PlotWindow* PlotAuxSpillwayProfile(Project& project);
PlotWindow* PlotTailwaterRating(Project& project);
PlotWindow* PlotAuxRating(Project& project, int spillwayIndex);

class StructureGraphWindow : public PlotWindow {
  Q_OBJECT
 public:
  explicit StructureGraphWindow(Project& project, QWidget* parent = nullptr);
  StructureView& structure();

  // Reads the structure table, rebuilds the View menu and draws.
  void LoadStructureData();
  // View item n (1-3): shows that curve, framed.
  void mnuGraph_Click(int n);

  QMenu* mnuView = nullptr;
  QAction* mnuGraph[3] = {nullptr, nullptr, nullptr};

 private:
  Project& project_;
};

// Shows the structure graph window (loading it when needed), hides the
// structure table screen, loads the data and frames it.
StructureGraphWindow* PlotStructureTable(Project& project);

}  // namespace quelda
