/*
 * Draws one line graph from a set of series, leaving the series and frame in the model, or just a
 * title when there is nothing to plot.
 */
#include "results/line_graph.h"

#include "common/gui/canvas.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"

namespace quelda {

bool DrawLineGraph(ResultGraphModel& model, const GraphEntry& entry, Canvas& canvas,
                   std::vector<Series> series) {
  canvas.Clear();
  const PlotFrame asked = model.frames.frame;
  // Series past the first kMaxSeries are dropped from the end.
  if (series.size() > static_cast<std::size_t>(kMaxSeries)) series.resize(kMaxSeries);
  model.frames.series = std::move(series);
  // On failure the canvas stays blank, though the model already holds the new series.
  if (!SortMaterial(model.frames, entry.graph)) return false;
  // A non-empty frame set before the call wins over whatever SortMaterial left there.
  if (!asked.Empty()) model.frames.frame = asked;
  DrawTitle(canvas, entry.title, model.style);
  float ix = 0, iy = 0;
  DrawAxis(model, ix, iy, canvas);
  DrawTic(model, ix, iy, canvas);
  DrawLabel(model, canvas, entry.labelX, entry.labelY);
  DrawSeries(model, canvas);
  DrawFooter(model, canvas, entry.graph);
  SetDataScale(model, canvas);
  FinishDraw(model.frames, entry.graph);
  return true;
}

void DrawGraphNotAvailable(ResultGraphModel& model, Canvas& canvas, const QString& title) {
  canvas.Clear();
  DrawTitle(canvas, title + QStringLiteral(" Graph Not Available"), model.style);
}

}  // namespace quelda
