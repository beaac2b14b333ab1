// The named commands of the graph windows, registered once at start-up by
// the application (RegisterPlotCommands registers them all):
// - "plot.headcut": opens the headcut equation window (OpenHeadcutGraph)
//   with the frame's project; no arguments. The headcut screen's Plot sets
//   the project's headcut globals and then runs it.
// - "plot.inflowHydrograph": the inflow hydrograph (the hydrograph screen's
//   Plot); hides the hydrograph screen.
// - "plot.damCrestProfile", "plot.tailwaterRating": the crest profile (with
//   its conduit) and the tailwater rating; the screens stay on view.
// - "plot.auxProfile", "plot.auxRating": the surface profile and the rating
//   of an auxiliary spillway; argument 1, when given, the spillway (0-2),
//   else the project's activeSpillwayIndex.
// - "plot.structureTable": the structure graphs; hides the structure screen.
// - "plot.materialGraph": the geologic materials of an auxiliary spillway
//   (argument as above).
// - "home.mnuColors", "home.mnuSpecifyLines": the colour and line-style
//   windows from the home screen (caller "frmQuelda"; the home screen is
//   hidden until their Exit).
// A canvas double-click on any graph window opens the colour window with
// that window as caller; the colour window's Exit shows it again.
#pragma once

namespace quelda {

void RegisterPlotCommands();
// The input-data graphs, the colour and line-style windows and their
// return actions (called by RegisterPlotCommands).
void RegisterInputGraphCommands();

}  // namespace quelda
