// The named commands of the graph windows, registered once at start-up by
// the application:
// - "plot.headcut": opens the headcut equation window (OpenHeadcutGraph)
//   with the frame's project; no arguments. The headcut screen's Plot sets
//   the project's headcut globals and then runs it.
#pragma once

namespace quelda {

void RegisterPlotCommands();

}  // namespace quelda
