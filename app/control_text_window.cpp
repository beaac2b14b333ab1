/*
 * Builds a child window whose text box fills it, and finds it again in its area by object name.
 * LoadControlTextWindow first asks ControlTextSubWindow for a loaded window and builds a hidden
 * one only when that returns null. The frame takes the menus through Menus() when this window is
 * the active child.
 */
#include "app/control_text_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>

#include "app/layout.h"
#include "common/gui/help_topics.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/window_helpers.h"

namespace quelda {

ControlTextWindow::ControlTextWindow(QMdiArea& area) : area_(area) {
  setObjectName(kFormName);
  setWindowTitle("Marlo Control File");
  Text1 = new QTextEdit(this);
  Text1->setObjectName("Text1");

  auto menu = [this](const QString& title, const char* name) {
    QMenu* m = new QMenu(title, this);
    m->setObjectName(name);
    // The order of these calls is the order in the menu bar, since the frame adds menus_ from
    // front to back.
    menus_ << m;
    return m;
  };
  QMenu* file = menu("&File", "mnuFile");
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("mnuExit");
  connect(exit, &QAction::triggered, this, [this] {
    // The parent is the sub-window: closing it, not just its contents, lets WA_DeleteOnClose
    // delete both.
    if (parentWidget()) parentWidget()->close();
  });
  QMenu* window = menu("&Window", "mnuWindow");
  QAction* cascade = window->addAction("&Cascade");
  cascade->setObjectName("mnuCascade");
  QAction* horizontal = window->addAction("Tile &Horizontal");
  horizontal->setObjectName("mnuTileHorizontal");
  QAction* vertical = window->addAction("Tile &Vertical");
  vertical->setObjectName("mnuTileVertical");
  connect(cascade, &QAction::triggered, this, [this] { CascadeSubWindows(area_); });
  connect(horizontal, &QAction::triggered, this, [this] { TileSubWindows(area_, TileDirection::Horizontal); });
  connect(vertical, &QAction::triggered, this, [this] { TileSubWindows(area_, TileDirection::Vertical); });
  // The Help menu is itself the command.
  QMenu* help = menu("&Help", "mnuHelp");
  connect(help, &QMenu::aboutToShow, this, [this, help] {
    help->hide();
    ShowHelpTopic(this, kHelpTextEditor);
  });
}

void ControlTextWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Text1->setGeometry(0, 0, std::max(1, width()), std::max(1, height()));
}

QMdiSubWindow* ControlTextSubWindow(QMdiArea& area) {
  for (QMdiSubWindow* sub : area.subWindowList())
    if (sub->widget() && sub->widget()->objectName() == ControlTextWindow::kFormName) return sub;
  return nullptr;
}

ControlTextWindow* LoadControlTextWindow(QMdiArea& area) {
  // The cast rests on the name alone, so no other class may use kFormName as its object name.
  if (QMdiSubWindow* sub = ControlTextSubWindow(area))
    return static_cast<ControlTextWindow*>(sub->widget());
  auto* w = new ControlTextWindow(area);
  auto* sub = new QMdiSubWindow;
  sub->setWidget(w);
  // A closed window is deleted, so a later load builds a new one and pointers kept from before are
  // invalid.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  area.addSubWindow(sub);
  sub->setWindowTitle(w->windowTitle());
  sub->setGeometry(0, 0, Px(8450), Px(7200));
  sub->hide();
  return w;
}

}  // namespace quelda
