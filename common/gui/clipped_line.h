// One straight segment of a graph, clipped to the frame the graph shows.
// Coordinates are data coordinates; the canvas's scale must put the frame's
// top edge (y = maxY) at picture y = minY and its bottom edge at maxY, so a
// point (x, y) is drawn at (x, minY + maxY - y). The part of the segment above
// the frame is laid along the top edge; parts left, right and below are
// dropped. `filled` paints the area under the segment down to the bottom
// edge with the line colour. The pen is the canvas's; it is not changed,
// except that a printed label leaves the colour at graph colour 1.
#pragma once

#include <QString>
#include <optional>

namespace quelda {

class Canvas;

// The clipping step alone: the main piece (x1, y1)-(x2, y2) and, for a
// segment that leaves through the top edge, the continuation from the main
// piece's second end to (tailX, tailY), both in picture coordinates
// (elevations already mirrored). `alongTop`: the main piece lies along the
// top edge without a top crossing. nullopt when nothing of the segment is
// drawn.
struct ClippedSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool hasTail = false;
  double tailX = 0, tailY = 0;
  bool alongTop = false;
};
std::optional<ClippedSegment> ClipSegment(double x1, double y1, double x2, double y2, double minX,
                                          double minY, double maxX, double maxY);

void DrawClippedLine(double x1, double y1, double x2, double y2, double minX, double minY,
                     double maxX, double maxY, Canvas& picBox, bool filled);
// `topped`: a clipped segment that lies along the top edge (without a top
// crossing) is not drawn, unless it is filled.
void DrawClippedLineTopped(double x1, double y1, double x2, double y2, double minX, double minY,
                           double maxX, double maxY, Canvas& picBox, bool filled, bool topped);
// As DrawClippedLineTopped, and prints `labelText` just right of and below
// the start of the clipped segment.
void DrawClippedLineLabel(double x1, double y1, double x2, double y2, double minX, double minY,
                          double maxX, double maxY, Canvas& picBox, bool filled, bool topped,
                          const QString& labelText);

}  // namespace quelda
