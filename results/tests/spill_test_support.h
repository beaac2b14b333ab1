// What the spillway graph tests share: a style whose colours are numbered
// (colour i is 1000 + i, every line width 1), a spillway-mode model on a job,
// and the lines a recording canvas drew in one colour.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/gui/canvas.h"
#include "results/result_graph_model.h"

namespace quelda::test {

inline GraphStyle NumberedStyle() {
  GraphStyle s;
  for (size_t i = 0; i < s.colors.size(); ++i) s.colors[i] = static_cast<std::int32_t>(1000 + i);
  for (auto& w : s.lineWidths) w = 1;
  return s;
}

inline ResultGraphModel SpillModelOf(const QString& job, const GraphStyle& style) {
  ResultGraphModel m;
  m.openFileName = job;
  m.spillwayMode = true;
  m.style = style;
  return m;
}

inline std::vector<RecordingCanvas::Call> LinesIn(const RecordingCanvas& c, std::int32_t color) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& l : c.Lines())
    if (l.color == color) out.push_back(l);
  return out;
}

}  // namespace quelda::test
