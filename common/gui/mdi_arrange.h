// Tiling the frame's child windows one above another (horizontal tiling)
// or side by side (vertical tiling), as the Windows menus of the child
// windows offer; the frame's own tiling arranges them in a grid.
#pragma once

#include <QList>
#include <QRect>

class QMdiArea;

namespace quelda {

enum class TileDirection { Horizontal, Vertical };

// `count` rectangles that share `area` without gaps: full-width bands from
// top to bottom (Horizontal) or full-height bands from left to right
// (Vertical); the last band takes what division leaves over.
QList<QRect> TileRects(const QRect& area, int count, TileDirection direction);

// Tiles the visible, not minimised child windows of `mdi` in their stacking
// order, the active one first.
void TileSubWindows(QMdiArea& mdi, TileDirection direction);

}  // namespace quelda
