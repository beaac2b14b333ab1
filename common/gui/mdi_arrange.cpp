#include "common/gui/mdi_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/gui/twips.h"

namespace quelda {

namespace {

bool IsFixed(const QWidget& w) { return w.minimumSize() == w.maximumSize(); }

// The windows an arrangement moves, the active one first.
QList<QMdiSubWindow*> WindowsToArrange(QMdiArea& mdi) {
  QList<QMdiSubWindow*> windows;
  QMdiSubWindow* active = mdi.activeSubWindow();
  if (active && active->isVisible() && !active->isMinimized()) windows << active;
  for (QMdiSubWindow* sub : mdi.subWindowList(QMdiArea::StackingOrder))
    if (sub != active && sub->isVisible() && !sub->isMinimized()) windows << sub;
  for (QMdiSubWindow* sub : windows)
    if (sub->isMaximized()) sub->showNormal();
  return windows;
}

int Place(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// Lengths along one axis. The fixed items (fixedLength > 0) keep theirs, or
// with `atLeastShare` no less than an equal share of the whole; the others
// share what is left, the last of them taking what division leaves over,
// each no less than its least length (an equal share of the whole when
// nothing is left).
std::vector<int> ShareLengths(int total, const std::vector<int>& fixedLength, const std::vector<int>& least,
                              bool atLeastShare) {
  const std::size_t n = fixedLength.size();
  const int share = total / static_cast<int>(std::max<std::size_t>(n, 1));
  std::vector<int> out(n, 0);
  int used = 0, flexible = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (fixedLength[k] > 0)
      used += out[k] = atLeastShare ? std::max(fixedLength[k], share) : fixedLength[k];
    else
      ++flexible;
  }
  const int left = total - used;
  const int each = flexible > 0 && left > 0 ? left / flexible : share;
  int seen = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (fixedLength[k] > 0) continue;
    const bool last = ++seen == flexible && left > 0;
    out[k] = std::max(last ? left - each * (flexible - 1) : each, least[k]);
  }
  return out;
}

}  // namespace

QSize LeastUsableSize() { return QSize(Px(4500), Px(3000)); }

ArrangedWindow ArrangedWindowOf(const QMdiSubWindow& sub) {
  ArrangedWindow w;
  w.size = sub.size();
  const QWidget* content = sub.widget();
  w.fixed = IsFixed(sub) || (content && IsFixed(*content));
  w.least = w.fixed ? w.size
                    : sub.minimumSize()
                          .expandedTo(sub.minimumSizeHint())
                          .expandedTo(LeastUsableSize())
                          .boundedTo(sub.maximumSize());
  return w;
}

QList<QRect> TileLayout(const QRect& area, const QList<ArrangedWindow>& windows, TileDirection direction) {
  const int count = static_cast<int>(windows.size());
  QList<QRect> out(count);
  if (count == 0) return out;
  // The resizable windows first, then the fixed ones, each in their order.
  std::vector<int> order;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < count; ++k)
      if (windows[k].fixed == (pass == 1)) order.push_back(k);
  // The rows of the tiling, as positions in `order`.
  std::vector<std::vector<int>> rows;
  if (direction == TileDirection::Vertical) {
    rows.emplace_back(order);
  } else {
    const int columns = direction == TileDirection::Horizontal
                            ? 1
                            : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int k = 0; k < count; ++k) {
      if (k % columns == 0) rows.emplace_back();
      rows.back().push_back(order[static_cast<std::size_t>(k)]);
    }
  }
  // Row heights: a row with a fixed window is as tall as its tallest, and no
  // less than an equal share; the other rows share the rest. Within a row a
  // fixed window's width is its own.
  std::vector<int> rowFixed, rowLeast;
  for (const auto& row : rows) {
    int fixedHeight = 0, least = 0;
    for (int k : row) {
      least = std::max(least, windows[k].least.height());
      if (windows[k].fixed) fixedHeight = std::max(fixedHeight, windows[k].size.height());
    }
    rowFixed.push_back(fixedHeight > 0 ? std::max(fixedHeight, least) : 0);
    rowLeast.push_back(least);
  }
  const std::vector<int> heights = ShareLengths(area.height(), rowFixed, rowLeast, true);
  int y = area.top();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<int> fixedWidth, leastWidth;
    for (int k : rows[r]) {
      fixedWidth.push_back(windows[k].fixed ? windows[k].size.width() : 0);
      leastWidth.push_back(windows[k].least.width());
    }
    const std::vector<int> widths = ShareLengths(area.width(), fixedWidth, leastWidth, false);
    int x = area.left();
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int k = rows[r][c];
      out[k] = FitWindow(area, QRect(x, y, widths[c], heights[r]), windows[k]);
      x += widths[c];
    }
    y += heights[r];
  }
  return out;
}

QRect FitWindow(const QRect& area, const QRect& cell, const ArrangedWindow& window) {
  const QSize size = window.fixed ? window.size : cell.size().expandedTo(window.least);
  return QRect(Place(cell.left(), size.width(), area.left(), area.width()),
               Place(cell.top(), size.height(), area.top(), area.height()), size.width(), size.height());
}

QList<QRect> CascadeRects(const QRect& area, const QList<ArrangedWindow>& windows, int step) {
  QList<QRect> out;
  const QSize cascaded(area.width() * 3 / 4, area.height() * 3 / 4);
  int offset = 0;
  for (const ArrangedWindow& w : windows) {
    const QSize size = w.fixed ? w.size : cascaded.expandedTo(w.least);
    // Back to the top left once a window would no longer fit at its step.
    if (offset > 0 && (offset + size.width() > area.width() || offset + size.height() > area.height())) offset = 0;
    out << FitWindow(area, QRect(area.topLeft() + QPoint(offset, offset), size), w);
    offset += step;
  }
  return out;
}

void TileSubWindows(QMdiArea& mdi, TileDirection direction) {
  const QList<QMdiSubWindow*> windows = WindowsToArrange(mdi);
  QList<ArrangedWindow> arranged;
  for (QMdiSubWindow* sub : windows) arranged << ArrangedWindowOf(*sub);
  const QList<QRect> places = TileLayout(mdi.viewport()->rect(), arranged, direction);
  for (int k = 0; k < windows.size(); ++k) windows[k]->setGeometry(places[k]);
}

void CascadeSubWindows(QMdiArea& mdi) {
  QList<QMdiSubWindow*> windows = WindowsToArrange(mdi);
  // The active window ends on top, at the last step.
  std::reverse(windows.begin(), windows.end());
  QList<ArrangedWindow> arranged;
  for (QMdiSubWindow* sub : windows) arranged << ArrangedWindowOf(*sub);
  const int step = windows.isEmpty() ? 0 : windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                                                                 windows.front());
  const QList<QRect> rects = CascadeRects(mdi.viewport()->rect(), arranged, std::max(step, Px(300)));
  for (int k = 0; k < windows.size(); ++k) {
    windows[k]->setGeometry(rects[k]);
    windows[k]->raise();
  }
}

}  // namespace quelda
