/*
 * Looks up window styles with bounded indexes and resets the state of a result graph window for a
 * new run.
 */
#include "results/result_graph_model.h"

#include <algorithm>

namespace quelda {

std::int32_t StyleColor(const GraphStyle& style, int index) {
  return style.colors[std::clamp(index, 0, kGraphColorCount - 1)];
}

int StyleDash(const GraphStyle& style, int lineType) {
  // Line types count from 1, so type 0 reads entry 1.
  return style.lineStyles[std::clamp(lineType, 1, kLineTypeCount)];
}

int StyleWidth(const GraphStyle& style, int lineType) {
  return style.lineWidths[std::clamp(lineType, 1, kLineTypeCount)];
}

// The style, the overlay switches and the log read-out scale keep their values.
void ResultGraphModel::Load() {
  frames = GraphFrames{};
  frames.Reset();
  animation = AnimationState{};
  clipboardPanel = 0;
  animYMax = 0;
  animYMin = 0;
}

}  // namespace quelda
