// The Edit menu both result graph windows share: Frame, the mouse tools
// (Zoom In and Pointer checkable, as the tool shown), and Copy To Clipboard.
#pragma once

#include <QString>
#include <functional>

#include "results/mouse_tools.h"

class QAction;
class QMenu;
class QWidget;

namespace quelda {

struct GraphEditMenu {
  QMenu* menu = nullptr;
  QAction* zoomIn = nullptr;
  QAction* pointer = nullptr;
};

// `frame` runs Frame, `tool` a tool command, `copy` Copy To Clipboard; the
// menu belongs to `owner`.
GraphEditMenu BuildGraphEditMenu(QWidget* owner, std::function<void()> frame,
                                 std::function<void(MouseTool)> tool, std::function<void()> copy);

}  // namespace quelda
