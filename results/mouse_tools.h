// The mouse tools of the result graph window (Edit menu and toolbar: Frame,
// Zoom In, Zoom Out, Drag, Pan, Pointer) as a state machine without a
// widget: a gesture on a graph's canvas (press, moves, release, in that
// canvas's user coordinates) becomes a new frame for that graph, stored in
// its graphZoom entry; the window then redraws the graph (every release
// redraws, even without a tool).
//
// - Zoom In / Zoom Out stay armed across gestures. A press anchors a band; the
//   first move only remembers the corner, later moves give the band to show
//   (the window paints it over the picture, never into it). At the release
//   the band, converted to data values, is the new frame (Zoom In), or the
//   frame halves around a click or a flat band; Zoom Out doubles the stored
//   frame around the band's centre.
// - Pan: the point released on becomes the frame's centre.
// - Drag: the graph follows the pointer (right shows data further left, down
//   shows higher values).
// - Pointer: a left press shows the read-out, the release hides it.
// - Frame: no tool stays active; the window empties the frame and redraws the
//   full extent.
// Tools always start from the frame stored for the canvas pressed.
#pragma once

#include <QPointF>
#include <QString>
#include <array>
#include <optional>

#include "results/result_graph_model.h"

namespace quelda {

enum class MouseTool { Frame, ZoomIn, ZoomOut, Drag, Pan, Pointer };

// Cursor of a tool: 0 default, else the tool's image (10 Drag, 11 Zoom In,
// 12 Zoom Out, 13 Pan).
int CursorImageOf(MouseTool tool);

// Which canvas a gesture is on: a graph's canvas, or graph 17's second panel.
enum class Panel { Main, Second };

struct ToolRelease {
  bool redraw = true;          // always: the graph is redrawn in its stored frame
  bool hideReadout = false;
  bool frameChanged = false;   // a zoom, pan or drag stored a new frame
};

class MouseTools {
 public:
  // The load state: zoom armed, zooming in.
  MouseTools() = default;

  // A tool command; returns the cursor image to set (see CursorImageOf).
  int Command(MouseTool tool);

  // Press on graph g's canvas at (x, y). Returns whether the read-out is to
  // be shown (left button with the Pointer tool on).
  bool Press(int button, double x, double y, int g);
  // Move: the band to draw (anchor and corner) while a zoom band is being
  // drawn; nullopt otherwise.
  std::optional<std::pair<QPointF, QPointF>> Move(double x, double y, int g);
  // Release on graph g's canvas: the stored frame of g is changed by the
  // tool in force (see above).
  ToolRelease Release(double x, double y, int g, GraphFrames& frames);

  bool zoomArmed() const { return zoomArmed_; }
  bool zoomOut() const { return zoomOut_; }
  int bandState() const { return bandState_; }
  bool panMode() const { return panMode_; }
  bool dragMode() const { return dragMode_; }
  bool pointerMode() const { return pointerMode_; }

 private:
  bool zoomArmed_ = true;
  bool zoomOut_ = false;
  int bandState_ = 0;
  bool panMode_ = false, dragMode_ = false, pointerMode_ = false;
  std::array<float, kGraphSlots> bandX1_{}, bandY1_{}, bandX2_{}, bandY2_{};
  float dragStartX_ = 0, dragStartY_ = 0;
};

// The pointer read-out of canvas point (x, y) on graph g:
// - "( X , Y )" with X = x and Y = zyMin + zyMax - y (zyMin and zyMax of
//   graphZoom(g); on graph 17's first panel animYMin and animYMax), each
//   truncated toward zero to hundredths;
// - graph 15: "(10^A , B)", graph 16: "(10^A , 10^B)", A and B in the
//   equation graphs' log scale, two decimals each.
QString ReadoutText(const ResultGraphModel& model, int g, Panel panel, double x, double y);

}  // namespace quelda
