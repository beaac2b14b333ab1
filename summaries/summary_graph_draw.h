// Drawing the summary graph on a Canvas (a PainterCanvas in the window, a
// RecordingCanvas in the tests), from the points and axes of summary_graph.h.
#pragma once

#include <cstdint>
#include <string>

#include "summaries/summary_graph.h"

namespace quelda {

class Canvas;

struct SummaryGraphStyle {
  std::int32_t pointColor = 0;  // graph colour 0: outline and fill of the points
  std::int32_t textColor = 0;   // graph colour 1: texts, ticks, frame, line
  std::int32_t background = 0xFFFFFF;
};

// Draws the graph of `points` on the canvas: the frame, the axis names and
// ticks, the points and, for a line graph, the line in rank order.
void DrawSummaryGraph(Canvas& canvas, const GraphPoints& points, const std::string& xName, const std::string& yName,
                      bool scatter, const SummaryGraphStyle& style);

}  // namespace quelda
