#include "common/gui/mdi_arrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelda {

QList<QRect> TileRects(const QRect& area, int count, TileDirection direction) {
  QList<QRect> out;
  if (count < 1) return out;
  const bool across = direction == TileDirection::Horizontal;
  const int total = across ? area.height() : area.width();
  const int band = total / count;
  for (int k = 0; k < count; ++k) {
    const int start = k * band;
    const int size = k == count - 1 ? total - start : band;
    out << (across ? QRect(area.left(), area.top() + start, area.width(), size)
                   : QRect(area.left() + start, area.top(), size, area.height()));
  }
  return out;
}

void TileSubWindows(QMdiArea& mdi, TileDirection direction) {
  QList<QMdiSubWindow*> windows;
  QMdiSubWindow* active = mdi.activeSubWindow();
  if (active && active->isVisible() && !active->isMinimized()) windows << active;
  for (QMdiSubWindow* sub : mdi.subWindowList(QMdiArea::StackingOrder))
    if (sub != active && sub->isVisible() && !sub->isMinimized()) windows << sub;
  const QList<QRect> rects = TileRects(mdi.viewport()->rect(), static_cast<int>(windows.size()), direction);
  for (int k = 0; k < windows.size(); ++k) {
    QMdiSubWindow* sub = windows[k];
    if (sub->isMaximized()) sub->showNormal();
    sub->setGeometry(rects[k]);
  }
}

}  // namespace quelda
