/*
 * Clips one graph segment to a frame and draws what is left, with an optional label and fill.
 * ClipSegment works in data coordinates, with y growing upward: it finds where the segment crosses
 * the four edges, picks the matching case and mirrors the result into picture coordinates. Draw
 * takes that result and does the painting for the three public variants, which differ only in the
 * flags and label they pass on.
 */
#include "common/gui/clipped_line.h"

#include <cmath>
#include <utility>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"

namespace quelda {

namespace {

struct Pt {
  double x, y;
};

// The edges count as inside, because crossing points lie exactly on them and must pass the
// acceptance test.
bool Inside(const Pt& p, double minX, double minY, double maxX, double maxY) {
  return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY;
}

// Coordinates reach the picture as 32-bit floats.
double F(double v) { return static_cast<double>(static_cast<float>(v)); }

// Lines and fills round their corners alike, so a tail starts exactly where the main piece ends
// and a fill meets its line.
void DrawLine(Canvas& c, double x1, double y1, double x2, double y2) {
  c.Line(F(x1), F(y1), F(x2), F(y2));
}

// The area under the segment a-b (picture coordinates) down to the bottom
// edge at picture y `bottom`.
void FillBelow(Canvas& c, Pt a, Pt b, double bottom) {
  // One polygon from the segment down to the bottom edge: no run of dense
  // lines, which would show bands where they meet the pixel grid.
  c.FilledPolygon({{F(a.x), F(a.y)}, {F(b.x), F(b.y)}, {F(b.x), F(bottom)}, {F(a.x), F(bottom)}});
}

}  // namespace

std::optional<ClippedSegment> ClipSegment(double x1, double y1, double x2, double y2, double minX,
                                          double minY, double maxX, double maxY) {
  // An infinite or NaN end would spoil the slope and every comparison after it, so such a segment
  // leaves a gap.
  if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)))
    return std::nullopt;
  // Left point first.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // The line through point 2.
  const double m = std::fabs(x1 - x2) > 0.0001 ? (y2 - y1) / (x2 - x1) : (y2 - y1) / 0.0001;
  // Taken from point 2, so for a nearly vertical segment, whose slope uses a width of 0.0001, the
  // line still passes through that point.
  const double b = y2 - m * x2;

  // Edge crossings.
  bool hasL = false, hasT = false, hasR = false, hasB = false;
  // In data coordinates top is maxY and bottom is minY, the reverse of the picture.
  Pt left{}, top{}, right{}, bottom{};
  if (x1 <= minX && minX < x2) {
    const double yL = m * minX + b;
    // The comparison is strict while the top and bottom tests include the corners, so a crossing
    // exactly at a corner is never counted as a left or right one.
    if (minY < yL && yL < maxY) {
      hasL = true;
      left = {minX, yL};
    }
  }
  // A level segment has no single crossing with this edge, and m would be a zero divisor.
  if (((y1 <= maxY && maxY <= y2) || (y1 >= maxY && maxY >= y2)) && m != 0) {
    const double xT = (maxY - b) / m;
    if (minX <= xT && xT <= maxX) {
      hasT = true;
      top = {xT, maxY};
    }
  }
  if (x1 <= maxX && maxX < x2) {
    const double yR = m * maxX + b;
    if (minY < yR && yR < maxY) {
      hasR = true;
      right = {maxX, yR};
    }
  }
  if (((y1 <= minY && minY <= y2) || (y1 >= minY && minY >= y2)) && m != 0) {
    const double xB = (minY - b) / m;
    if (minX <= xB && xB <= maxX) {
      hasB = true;
      bottom = {xB, minY};
    }
  }

  // The clipped points: the first case that applies, in the order of the
  // branches below (the tests number them 1 to 16; 16 draws nothing).
  const double xl = x1 > minX ? x1 : minX;
  // The pieces laid along the top edge span from xl to xr, the segment's x range cut to the frame.
  const double xr = x2 < maxX ? x2 : maxX;
  const Pt p1{x1, y1}, p2{x2, y2};
  Pt start{}, end{}, tail{};
  bool hasTail = false;
  // The order matters: the later tests rely on the earlier ones having taken their combinations.
  // For example, by the time hasL is tested without hasT, neither a right nor a bottom crossing is
  // left, so the segment ends at p2.
  if (hasL && hasR) {
    start = left, end = right;
  } else if (hasL && hasB) {
    start = left, end = bottom;
  } else if (hasB && hasR) {
    start = bottom, end = right;
  } else if (hasL && !hasT) {
    start = left, end = p2;
  } else if (hasR && !hasT) {
    start = p1, end = right;
  } else if (hasB && !hasT && y1 >= minY && minY >= y2) {
    start = p1, end = bottom;
  } else if (hasB && !hasT) {
    start = bottom, end = p2;
  } else if (hasL && hasT) {
    start = left, end = top, tail = {xr, maxY}, hasTail = true;
  } else if (hasR && hasT) {
    // A segment falling in from above has its main piece along the top edge, and the tail is the
    // part that descends.
    start = {xl, maxY}, end = top, tail = right, hasTail = true;
  } else if (hasB && hasT && y1 < y2) {
    start = bottom, end = top, tail = {xr, maxY}, hasTail = true;
  } else if (hasB && hasT) {
    start = {xl, maxY}, end = top, tail = bottom, hasTail = true;
  } else if (hasT && y1 < y2) {
    // In a frame from 0 to 10 both ways, (2, 5)-(8, 20) has slope 2.5 and meets the top at x = 4:
    // main piece (2, 5)-(4, 10), tail on to (8, 10).
    start = p1, end = top, tail = {xr, maxY}, hasTail = true;
  } else if (hasT) {
    start = {xl, maxY}, end = top, tail = p2, hasTail = true;
  } else if (Inside(p1, minX, minY, maxX, maxY)) {
    start = p1, end = p2;
  } else if (x2 >= minX && x1 <= maxX && (y1 >= maxY || y2 >= maxY) &&
             (m * minX + b >= maxY || m * maxX + b >= maxY)) {
    // No edge is crossed, but the segment runs above the frame, so it is flattened onto the top
    // edge. The line's height at the frame's sides rules out a segment that drops past a corner
    // outside the frame.
    start = {xl, maxY}, end = {xr, maxY};
  } else {
    return std::nullopt;
  }

  // Acceptance.
  if (!Inside(start, minX, minY, maxX, maxY) || !Inside(end, minX, minY, maxX, maxY))
    return std::nullopt;
  if (hasTail && !Inside(tail, minX, minY, maxX, maxY)) return std::nullopt;

  // Picture coordinates.
  ClippedSegment out;
  // With minY 20 and maxY 100, an elevation of 90 lands at picture y 30.
  out.x1 = start.x, out.y1 = minY + maxY - start.y;
  out.x2 = end.x, out.y2 = minY + maxY - end.y;
  out.hasTail = hasTail;
  out.tailX = tail.x, out.tailY = minY + maxY - tail.y;
  // A falling segment with a top crossing also has both main ends at maxY; without the hasT test a
  // topped curve would lose its descending tail as well.
  out.alongTop = !hasT && start.y >= maxY && end.y >= maxY;
  return out;
}

namespace {

void Draw(double x1, double y1, double x2, double y2, double minX, double minY, double maxX,
          double maxY, Canvas& pic, bool filled, bool topped, const QString* label) {
  const auto piece = ClipSegment(x1, y1, x2, y2, minX, minY, maxX, maxY);
  if (!piece) return;

  // Segments along the top edge are left out of topped curves.
  if (topped && !filled && piece->alongTop) return;

  const Pt s{piece->x1, piece->y1}, e{piece->x2, piece->y2}, t{piece->tailX, piece->tailY};

  // The segment.
  DrawLine(pic, s.x, s.y, e.x, e.y);

  // The label.
  if (label && s.x + (maxX - minX) / 3 < maxX && maxY - (s.y + (maxY - minY) / 10) < maxY) {
    // Set after the line is drawn, because Line moves the text position to its own end.
    pic.SetCurrentX(F(s.x + (maxX - minX) / 60));
    pic.SetCurrentY(F(s.y + (maxY - minY) / 80));
    pic.SetForeColor(graphColors[1]);
    pic.Print(*label);
  }

  // The fill.
  if (filled) FillBelow(pic, s, e, maxY);

  // The tail.
  if (piece->hasTail) {
    // A tail along the top edge fills the full height of the frame below it.
    DrawLine(pic, e.x, e.y, t.x, t.y);
    if (filled) FillBelow(pic, e, t, maxY);
  }
}

}  // namespace

void DrawClippedLine(double x1, double y1, double x2, double y2, double minX, double minY,
                     double maxX, double maxY, Canvas& picBox, bool filled) {
  Draw(x1, y1, x2, y2, minX, minY, maxX, maxY, picBox, filled, false, nullptr);
}

void DrawClippedLineTopped(double x1, double y1, double x2, double y2, double minX, double minY,
                           double maxX, double maxY, Canvas& picBox, bool filled, bool topped) {
  Draw(x1, y1, x2, y2, minX, minY, maxX, maxY, picBox, filled, topped, nullptr);
}

void DrawClippedLineLabel(double x1, double y1, double x2, double y2, double minX, double minY,
                          double maxX, double maxY, Canvas& picBox, bool filled, bool topped,
                          const QString& labelText) {
  Draw(x1, y1, x2, y2, minX, minY, maxX, maxY, picBox, filled, topped, &labelText);
}

}  // namespace quelda
