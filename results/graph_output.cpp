/*
 * Holds the widget-free decisions behind copying, saving and scrolling a graph picture: which
 * panel to copy, what the save dialog asks for, and how far the legend scrolls.
 */
#include "results/graph_output.h"

#include <cmath>
#include <cstdlib>

#include "common/gui/picture_file.h"

namespace quelda {

bool CopyTakesSecondPanel(int graph, int& clipboardPanel) {
  if (graph != 17) return false;
  const bool second = clipboardPanel == 0;
  clipboardPanel = 1 - clipboardPanel;
  return second;
}

FileRequest SaveGraphRequest() {
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = QStringLiteral("Save As");
  r.filters = {QStringLiteral("All Files (*.*)"), QStringLiteral("Bitmap Files (*.bmp)")};
  r.selectedFilter = r.filters[1];
  return r;
}

bool SaveGraphBitmap(const QImage& picture, const QString& path) {
  if (picture.isNull() || path.isEmpty()) return false;
  // An empty result from the writer counts as success.
  return SavePictureWhole(picture, path, "BMP").empty();
}

LegendScroll LegendScrollOf(int materialCount) {
  LegendScroll s;
  // Twelve materials give height 700, maximum -100, changes 12 and 6, and a visible bar; ten give
  // 600, maximum 0 and none.
  s.scrollHeight = materialCount * 50 + 100;
  s.max = static_cast<int>(std::nearbyint(600.0 - s.scrollHeight));
  // Rounded half to the even neighbour: 12.5 gives 12.
  s.largeChange = static_cast<int>(std::nearbyint(std::abs(s.max) / 8.0));
  s.smallChange = static_cast<int>(std::nearbyint(std::abs(s.max) / 16.0));
  s.visible = 600 < s.scrollHeight;
  return s;
}

}  // namespace quelda
