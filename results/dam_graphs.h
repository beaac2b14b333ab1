// The dam-run graphs of the result graph window: hydrographs (0), maximum
// overtopping head (1), reservoir water surface (2) and tailwater (20), dam
// crest profile (3), overtopping stress (4), dam cross-section (5), surface
// area (6) and storage volume (7), discharge ratings (8, 9, 10, 21), unit
// discharge (11), headcut position (18), headcut/breach and conduit/breach
// width (19) and conduit width and height (22).
//
// Each graph reads the run's files afresh (results/dam_run_files.h) and
// draws on its canvas with the window's primitives, following the frame
// protocol of results/graph_frame.h: the frame it is called with is a
// request (empty: the full extent), the frame drawn is stored as its
// graphZoom and the frame left is its graphExtent. A graph whose file,
// section or rows are missing draws its title + " Graph Not Available"; a
// few draw nothing instead (the window has cleared the canvas). A blank deck
// path draws nothing.
//
// The series builders below are what the graphs plot, widget-free: points
// are the file values (single precision), before the y mirror of drawing.
#pragma once

#include <QString>
#include <vector>

#include "results/dam_run_files.h"
#include "results/graph_catalogue.h"
#include "results/graph_frame.h"

namespace quelda {

// Registers the routines of the dam graphs with the catalogue, for both
// kinds of run (the internal-erosion variants of 5, 18, 19 chosen by the
// window's flag). Called once at start-up.
void RegisterDamGraphs();

// What a graph plots: Draw with its series, NotAvailable (the title + " Graph
// Not Available"), or Nothing.
struct DamPlot {
  enum State { Draw, NotAvailable, Nothing };
  State state = NotAvailable;
  std::vector<Series> series;
  QString title;  // graph 4: its own title
};

DamPlot HydrographsPlot(const DamReport& report);                              // 0
DamPlot HeadPlot(const DamReport& report);                                     // 1
DamPlot StructurePlot(const DamReport& report, int column, bool expanded);     // 6, 7
DamPlot StressPlot(const DamReport& report);                                   // 4
DamPlot DischargePlot(const DamReport& report, const QString& deckPath);       // 11
DamPlot RatingPlot(const DamReport& report, int graph);                        // 8, 9, 10, 21
DamPlot HeadcutPlot(const QString& deckPath);                                  // 18
DamPlot BreachWidthPlot(const QString& deckPath);                              // 19
DamPlot InternalHeadcutPlot(const BriTable& table);                           // 18 internal
DamPlot InternalBreachWidthPlot(const BriTable& table);                       // 19 internal
DamPlot ConduitWidthHeightPlot(const BriTable& table);                        // 22

// Graph 2 and 20: the routing column with the drawdown points (column 10),
// the breach line (column 10), the lowest crest of the deck.
struct WaterSurfacePlot {
  DamPlot plot;
  Series breach;
  std::array<std::optional<XY>, 3> drawdown;
  float crest = 0;
};
WaterSurfacePlot WaterSurfaceData(const QString& deckPath, int column, bool internalErosion);

// Graph 3: the crest profile points and the dam base under them.
struct CrestProfile {
  DamPlot plot;
  float base = 0;
};
CrestProfile CrestProfileData(const DamReport& report);

// The 10-ft rule of graph 3: a y range under 10 ft becomes M - 5 to M + 5
// about the whole number M nearest its middle (a half to the even one).
void CrestFrame(PlotFrame& frame);

}  // namespace quelda
