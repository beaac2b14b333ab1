#include "results/result_graph_model.h"

#include <algorithm>

namespace quelda {

ResultStyle ResultStyle::Current() {
  ResultStyle s;
  s.colors = graphColors;
  s.lineStyles = ::quelda::lineStyles;
  s.lineWidths = ::quelda::lineWidths;
  return s;
}

std::int32_t ResultStyle::Color(int index) const {
  return colors[std::clamp(index, 0, kGraphColorCount - 1)];
}

int ResultStyle::LineStyle(int lineType) const {
  return lineStyles[std::clamp(lineType, 1, kLineTypeCount)];
}

int ResultStyle::LineWidth(int lineType) const {
  return lineWidths[std::clamp(lineType, 1, kLineTypeCount)];
}

void ResultGraphModel::Load() {
  frames = GraphFrames{};
  frames.Reset();
  animation = AnimationState{};
  clipboardPanel = 0;
  animYMax = 0;
  animYMin = 0;
}

}  // namespace quelda
