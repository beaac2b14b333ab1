#include "common/gui/mdi_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>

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

QList<QRect> TileRects(const QRect& area, int count, TileDirection direction) {
  QList<QRect> out;
  if (count < 1) return out;
  // Splits `total` into `parts` lengths, the last taking the rest.
  auto split = [](int total, int parts, int k) {
    const int band = total / parts;
    return std::pair{k * band, k == parts - 1 ? total - k * band : band};
  };
  if (direction == TileDirection::Grid) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    for (int k = 0; k < count; ++k) {
      const int row = k / columns;
      const int inRow = row == rows - 1 ? count - row * columns : columns;
      const auto [y, h] = split(area.height(), rows, row);
      const auto [x, w] = split(area.width(), inRow, k % columns);
      out << QRect(area.left() + x, area.top() + y, w, h);
    }
    return out;
  }
  const bool across = direction == TileDirection::Horizontal;
  for (int k = 0; k < count; ++k) {
    const auto [start, size] = split(across ? area.height() : area.width(), count, k);
    out << (across ? QRect(area.left(), area.top() + start, area.width(), size)
                   : QRect(area.left() + start, area.top(), size, area.height()));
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
  const QRect area = mdi.viewport()->rect();
  const QList<QRect> cells = TileRects(area, static_cast<int>(windows.size()), direction);
  for (int k = 0; k < windows.size(); ++k)
    windows[k]->setGeometry(FitWindow(area, cells[k], ArrangedWindowOf(*windows[k])));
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
