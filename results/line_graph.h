// The frame protocol of a line graph of the result graph window in one call,
// for the graph routines of the catalogue: given the series a routine read
// from the run's files, it
//   1. keeps the frame it was called with (the view asked for, or the empty
//      frame after Frame);
//   2. loads the series; 3. SortMaterial (false: nothing more is drawn);
//   4. makes a kept frame that is not empty the frame again;
//   5. draws title, axis (with Scaling), tics, labels, series and footer;
//   6. sets the data scale again (the footer leaves its own);
//   7. stores the frame drawn as graphZoom(n) and leaves graphExtent(n).
// The canvas is cleared first. A routine whose files or report section are
// missing calls DrawGraphNotAvailable instead: the cleared canvas titled
// `title` + " Graph Not Available".
#pragma once

#include <QString>
#include <vector>

#include "results/graph_catalogue.h"
#include "results/graph_frame.h"

namespace quelda {

class Canvas;

// Returns whether the graph was drawn (SortMaterial gave true).
bool DrawLineGraph(ResultGraphModel& model, const GraphEntry& entry, Canvas& canvas,
                   std::vector<Series> series);
void DrawGraphNotAvailable(ResultGraphModel& model, Canvas& canvas, const QString& title);

}  // namespace quelda
