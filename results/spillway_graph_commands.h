// The commands that open and drive the spillway graph window (one instance
// at a time, held here; it is not a registered child window):
// - "spillwaygraph.open" [job .P2D, dam report .OUT, rating-only flag]:
//   closes an open window, opens a new one maximised in the frame's area,
//   and shows the Erosion tab (the Rating tab for a rating-only run); when
//   the window closes (and no newer one took its place) the window that
//   opened it (the caller's sub-window, else the one active at opening)
//   gets back the state and place it had and, when the graphs were the
//   active window, becomes the active window again;
// - "spillwaygraph.close";
// - "spillwaygraph.getGraphToOpen": recaptions the open window;
// - "spillwaygraph.clear": the open window shows no run ("Untitled").
#pragma once

#include <QString>

class QWidget;

namespace quelda {

class SpillwayGraphWindow;
class Shell;

void RegisterSpillwayGraphCommands();
// The open window, or null.
SpillwayGraphWindow* OpenSpillwayGraphs();
// Opens the window in the shell's area as "spillwaygraph.open" does;
// `opener` is the window asking (null: the active one).
SpillwayGraphWindow* ShowSpillwayGraphs(Shell& shell, const QString& openFileName,
                                        const QString& outFileName, bool ratingOnly,
                                        QWidget* opener = nullptr);

}  // namespace quelda
