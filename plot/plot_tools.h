// The mouse tools of a graph window as pure functions: the tool chosen, the
// press, move and release of the mouse on the canvas, and what a release
// does to the data window. Positions are in the canvas's user coordinates
// as PlotView::SetCanvasMapping leaves them: x in data units, y a canvas
// ordinate growing downward (data value = yMin + yMax - y).
//
// - Frame: the window sets the data window to zero and redraws (the view is
//   fitted to the data); the Pointer tool stays chosen across it.
// - Zoom In / Zoom Out: press, stretch a band, release. Zoom In makes the
//   band the new window, or halves both ranges about the clicked point when
//   the band has no width or no height; Zoom Out doubles both ranges about
//   the band's centre. The tool stays chosen for the next zoom.
// - Pan: the released point becomes the centre of the view.
// - Drag: the window moves by the pointer's movement in canvas units (the
//   picture moves against the pointer horizontally, with it vertically).
// - Pointer: a left press shows the data value under the pointer,
//   "( x , y )" truncated to two decimals; any release hides it.
// Every release redraws the view, with or without a tool.
#pragma once

#include <QString>
#include <optional>

#include "plot/plot_view.h"

namespace quelda {

enum class PlotTool { Frame, ZoomIn, ZoomOut, Drag, Pan, Pointer };
// The canvas's cursor for a tool: the default arrow or one of our pictures.
enum class ToolCursor { Arrow, Drag, ZoomIn, ZoomOut, Pan };

// The toolbar keys, exact and case-sensitive: "Frame", "ZoomIn", "ZoomOut",
// "Drag", "Pan", "Pointer". Another key gives nothing.
std::optional<PlotTool> ToolOfKey(const QString& key);
QString KeyOfTool(PlotTool tool);

// Tool flags and band corners of one view (flags as the graph windows have
// always kept them: -1 or 1 set, 0 clear).
struct ToolState {
  int zoomMode = 0;     // -1: a zoom tool waits for its press
  int zoomOutMode = 0;  // -1: the zoom tool is Zoom Out
  int bandState = 0;    // 0 no band, 1 pressed, 2 stretched
  int panMode = 0;
  int dragMode = 0;
  int pointerMode = 0;
  double bandStartX = 0, bandStartY = 0, bandEndX = 0, bandEndY = 0;
  double bandLastX = 0, bandLastY = 0;
  double dragStartX = 0, dragStartY = 0;

  // The band to show over the canvas: from bandStart to bandLast while it
  // is stretched.
  bool BandShown() const { return bandState == 2; }
};

// Sets the flags for a chosen tool and gives the canvas's cursor.
ToolCursor ChooseTool(ToolState& state, PlotTool tool);

// The pointer read-out: its text and the user position of its top-left
// corner (the window places it just below that point).
struct Readout {
  QString text;
  double x = 0, y = 0;
};

// What every press does before its own read-out: a press after Zoom In
// starts the band there, and a press in Drag mode marks where the drag starts.
void StartBandOrDrag(ToolState& s, double x, double y);
// A press with button 1 left, 2 right, 4 middle. Starts a band (a zoom
// tool) or a drag with any button; gives the read-out for a left press with
// the Pointer tool.
std::optional<Readout> ToolPress(ToolState& state, const DataWindow& window, int button, double x,
                                 double y);
// A move; true when the band changed (the window repaints its overlay).
bool ToolMove(ToolState& state, double x, double y);
// A release: the data window to redraw with (unchanged when no tool acts).
DataWindow ToolRelease(ToolState& state, const DataWindow& window, double x, double y);

}  // namespace quelda
