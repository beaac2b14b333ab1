// Arranging the frame's child windows: tiled in a grid (the Tile of the
// home screen and the summary windows), in bands one above another
// (horizontal tiling) or side by side (vertical tiling), and cascaded.
//
// Every arrangement keeps each window usable: a fixed-size window (the home
// screen, the input screens) keeps its size and is only moved; a resizable
// window takes the place it is given, but never less than its least usable
// size. Each window is then moved, never resized, so that it lies within the
// window area wherever it fits; windows may overlap where the area is too
// small for all of them.
#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

namespace quelda {

enum class TileDirection { Horizontal, Vertical, Grid };

// What an arrangement needs to know of a child window (sizes with the frame).
struct ArrangedWindow {
  QSize size;   // its size now
  QSize least;  // the least size it is given
  bool fixed = false;
};

// The least size a resizable child window is given: its own minimum, and no
// less than LeastUsableSize(), in which its caption and a few rows of its
// content can be read (4500 x 3000 twips).
QSize LeastUsableSize();
ArrangedWindow ArrangedWindowOf(const QMdiSubWindow& sub);

// The tiled places of `windows` in `area`: full-width bands from top to
// bottom (Horizontal), full-height bands from left to right (Vertical), or a
// grid of ceil(sqrt(count)) columns whose last row shares the full width
// (Grid). Resizable windows share the area without gaps, the last of a row
// or band taking what division leaves over. A fixed window's cell is its own
// size, and a row holding one is as tall as it needs (no less than an equal
// share); the resizable windows share what is left, each no less than its
// least size. Fixed windows are
// tiled after the resizable ones, so that they share the last rows. Each
// place is then fitted into the area (FitWindow); the result is in the order
// of `windows`.
QList<QRect> TileLayout(const QRect& area, const QList<ArrangedWindow>& windows, TileDirection direction);

// Where a window given `cell` goes: a fixed window keeps its size, a
// resizable one takes the cell's size but no less than its least size; then
// it is moved into `area` as far as it fits (its top left stays inside).
QRect FitWindow(const QRect& area, const QRect& cell, const ArrangedWindow& window);

// The cascade: window k at k steps down and right (starting again at the top
// left when the next step would leave the area); resizable windows three
// quarters of the area, no less than their least size.
QList<QRect> CascadeRects(const QRect& area, const QList<ArrangedWindow>& windows, int step);

// Arranges the visible, not minimised child windows of `mdi` (a maximised
// one is shown normal first) in their stacking order, the active one first.
void TileSubWindows(QMdiArea& mdi, TileDirection direction);
void CascadeSubWindows(QMdiArea& mdi);

}  // namespace quelda
