// The commands that open and drive the spillway graph window (one instance
// at a time, held here; registered child window 7 while it is open):
// - "spillwaygraph.open" [job .P2D, dam report .OUT, rating-only flag]:
//   closes an open window, opens a new one maximised in the frame's area,
//   and shows the Erosion tab (the Rating tab for a rating-only run);
// - "spillwaygraph.close";
// - "spillwaygraph.getGraphToOpen": recaptions the open window;
// - "spillwaygraph.clear": the open window shows no run ("Untitled").
#pragma once

#include <QString>

namespace quelda {

class SpillwayGraphWindow;
class Shell;

void RegisterSpillwayGraphCommands();
// The open window, or null.
SpillwayGraphWindow* OpenSpillwayGraphs();
// Opens the window in the shell's area as "spillwaygraph.open" does.
SpillwayGraphWindow* ShowSpillwayGraphs(Shell& shell, const QString& openFileName,
                                        const QString& outFileName, bool ratingOnly);

}  // namespace quelda
