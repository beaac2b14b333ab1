/*
 * Builds the Edit menu and connects its items to the three callbacks it is given. The mouse-tool
 * items share one callback and differ in the MouseTool value they pass, while the returned struct
 * hands back the two checkable actions, which start unchecked here.
 */
#include "results/graph_edit_menu.h"

#include <QAction>
#include <QMenu>

namespace quelda {

GraphEditMenu BuildGraphEditMenu(QWidget* owner, std::function<void()> frame,
                                 std::function<void(MouseTool)> tool, std::function<void()> copy) {
  GraphEditMenu m;
  m.menu = new QMenu("&Edit", owner);
  m.menu->setObjectName("mnuEdit");
  m.menu->addAction("&Frame", owner, frame)->setObjectName("mnuFrame");
  auto toolItem = [&](const QString& caption, const char* name, MouseTool t) {
    // Both captures are copies because the action outlives this call and its parameters.
    QAction* a = m.menu->addAction(caption, owner, [tool, t] { tool(t); });
    a->setObjectName(name);
    return a;
  };
  m.zoomIn = toolItem("Zoom &In", "mnuZoomIn", MouseTool::ZoomIn);
  m.zoomIn->setCheckable(true);
  toolItem("Zoom &Out", "mnuZoomOut", MouseTool::ZoomOut);
  toolItem("&Drag", "mnuDrag", MouseTool::Drag);
  toolItem("&Pan", "mnuPan", MouseTool::Pan);
  m.pointer = toolItem("P&ointer", "mnuPointer", MouseTool::Pointer);
  m.pointer->setCheckable(true);
  m.menu->addSeparator();
  m.menu->addAction("&Copy To Clipboard", owner, copy)->setObjectName("mnuCopyToClipboard");
  return m;
}

}  // namespace quelda
