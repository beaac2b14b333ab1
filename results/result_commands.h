// How the rest of the program opens the result graph window.
// `RegisterResultCommands` (called once at start-up by the application)
// registers:
// - "results.open" (args: spillway job path (.P2D), dam deck path (.QLC),
//   internal-erosion flag, spillway-mode flag; flags "-1", "1" or "true"
//   for true, anything else false; missing arguments are empty or false):
//   closes an open result graph window, loads a new one on that run and
//   shows it maximised (the summary table's View Graphs);
// - "results.refresh": the run commands' refresh after a run: redraws the
//   first graph of the loaded window (its run unchanged, the page shown
//   kept); with no window loaded, does nothing; also registered as
//   "graph.GetGraphToOpen", the name the run commands call;
// - "results.close": closes the window when it is loaded;
// - "window.3": the frame's RaiseScreen(3) for a window that is not
//   loaded: loads one on no run and shows it.
// The loaded window is registered child window 3 ("&Graphics") from its
// load to its close.
#pragma once

#include <QString>

namespace quelda {

class Shell;
class ResultGraphWindow;

void RegisterResultCommands();

// The loaded window, or null.
ResultGraphWindow* LoadedResultGraphs(Shell& shell);
// Loads a window on the run (registered as child window 3), not shown.
ResultGraphWindow* LoadResultGraphs(Shell& shell, const QString& openFileName,
                                    const QString& outFileName, bool internalErosion,
                                    bool spillwayMode);
// Shows and activates a loaded window, maximised.
void ShowResultGraphs(Shell& shell, ResultGraphWindow& window);

}  // namespace quelda
