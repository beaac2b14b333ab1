/*
 * Turns toolbar keys, presses, moves and releases into flag changes on a caller-owned ToolState
 * and, at the release, into a new data window. A tool is chosen with ChooseTool first; a press
 * then marks where the gesture begins, moves stretch the band, and ToolRelease computes the
 * window. Nothing here draws or stores that window: the caller passes the current one in and keeps
 * the result.
 */
#include "plot/plot_tools.h"

#include <utility>

namespace quelda {

namespace {

struct KeyedTool {
  const char* key;
  PlotTool tool;
};
constexpr KeyedTool kKeys[] = {{"Frame", PlotTool::Frame}, {"ZoomIn", PlotTool::ZoomIn},
                               {"ZoomOut", PlotTool::ZoomOut}, {"Drag", PlotTool::Drag},
                               {"Pan", PlotTool::Pan},         {"Pointer", PlotTool::Pointer}};

}  // namespace

std::optional<PlotTool> ToolOfKey(const QString& key) {
  for (const KeyedTool& k : kKeys)
    if (key == QLatin1String(k.key)) return k.tool;
  return std::nullopt;
}

QString KeyOfTool(PlotTool tool) {
  for (const KeyedTool& k : kKeys)
    if (k.tool == tool) return QString::fromLatin1(k.key);
  return {};
}

// pointerMode and zoomOutMode are not in the common reset. Frame therefore leaves Pointer on, and
// a zoomOutMode left over under Drag or Pan has no effect, since it is read only for a band, which
// needs one of the zoom tools.
ToolCursor ChooseTool(ToolState& s, PlotTool tool) {
  s.bandState = 0;
  s.zoomMode = 0;
  s.panMode = 0;
  s.dragMode = 0;
  switch (tool) {
    case PlotTool::Frame:
      return ToolCursor::Arrow;
    case PlotTool::ZoomIn:
      s.zoomMode = -1;
      s.zoomOutMode = 0;
      s.pointerMode = 0;
      return ToolCursor::ZoomIn;
    case PlotTool::ZoomOut:
      s.zoomMode = -1;
      s.zoomOutMode = -1;
      s.pointerMode = 0;
      return ToolCursor::ZoomOut;
    case PlotTool::Drag:
      s.dragMode = 1;
      s.pointerMode = 0;
      return ToolCursor::Drag;
    case PlotTool::Pan:
      s.panMode = 1;
      s.pointerMode = 0;
      return ToolCursor::Pan;
    case PlotTool::Pointer:
      s.zoomOutMode = 0;
      s.pointerMode = 1;
      return ToolCursor::Arrow;
  }
  return ToolCursor::Arrow;
}

void StartBandOrDrag(ToolState& s, double x, double y) {
  if (s.zoomMode != 0) {
    // The press uses up zoomMode: ToolMove ignores moves while it is set, and ToolRelease sets it
    // again for the next band.
    s.zoomMode = 0;
    s.bandState = 1;
    s.bandStartX = x;
    s.bandStartY = y;
  }
  if (s.dragMode == 1) {
    s.dragStartX = x;
    s.dragStartY = y;
  }
}

std::optional<Readout> ToolPress(ToolState& s, const DataWindow& w, int button, double x, double y) {
  StartBandOrDrag(s, x, y);
  if (button == 1 && s.pointerMode == 1) {
    const QString text = "( " + TruncatedText(x) + " , " + TruncatedText(w.yMin + w.yMax - y) + " )";
    return Readout{text, x, y};
  }
  return std::nullopt;
}

bool ToolMove(ToolState& s, double x, double y) {
  if (s.zoomMode != 0 || s.bandState == 0) return false;
  s.bandLastX = x;
  s.bandLastY = y;
  s.bandState = 2;
  return true;
}

DataWindow ToolRelease(ToolState& s, const DataWindow& w, double x, double y) {
  s.bandEndX = x;
  s.bandEndY = y;
  if (s.bandStartX > s.bandEndX) std::swap(s.bandStartX, s.bandEndX);
  if (s.bandStartY > s.bandEndY) std::swap(s.bandStartY, s.bandEndY);
  DataWindow out = w;
  if (s.bandState > 0) {
    s.zoomMode = -1;
    s.bandState = 0;
    const double rx = w.xMax - w.xMin, ry = w.yMax - w.yMin;
    // The flip exchanges the edges: with y from 0 to 100, a band between ordinates 20 and 50
    // becomes 50 to 80.
    DataWindow band{s.bandStartX, s.bandEndX, w.yMin + w.yMax - s.bandEndY, w.yMin + w.yMax - s.bandStartY};
    const double cx = band.xMin + (band.xMax - band.xMin) / 2;
    const double cy = band.yMin + (band.yMax - band.yMin) / 2;
    if (s.zoomOutMode != 0)
      out = {cx - rx, cx + rx, cy - ry, cy + ry};
    else if (band.xMax == band.xMin || band.yMax == band.yMin)
      out = {cx - rx / 4, cx + rx / 4, cy - ry / 4, cy + ry / 4};
    else
      out = band;
  } else if (s.panMode == 1) {
    // With y from 0 to 100, a release at ordinate 30 means the value 70, so dy is 20 and the
    // window becomes 20 to 120.
    const double cx = w.xMin + (w.xMax - w.xMin) / 2, cy = w.yMin + (w.yMax - w.yMin) / 2;
    const double dx = x - cx, dy = cy - y;
    out = {w.xMin + dx, w.xMax + dx, w.yMin + dy, w.yMax + dy};
  } else if (s.dragMode == 1) {
    const double dx = x - s.dragStartX, dy = y - s.dragStartY;
    out = {w.xMin + dx, w.xMax + dx, w.yMin + dy, w.yMax + dy};
  }
  return out;
}

}  // namespace quelda
