/*
 * Connects the "sampling.range" command to a single distribution editor that is created on first
 * use and reused after that. The command checks its arguments and quietly does nothing when one is
 * bad.
 */
#include "sampling/gui/sampling_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/gui/shell.h"
#include "project/project.h"
#include "sampling/gui/dist_window.h"

namespace quelda {

// Hidden sub-windows stay in the area's list, so an editor that was finished with OK or Cancel is
// found again.
DistWindow* LoadedDistWindow(Shell& shell) {
  if (!shell.MdiArea()) return nullptr;
  for (QMdiSubWindow* sub : shell.MdiArea()->subWindowList())
    if (auto* w = qobject_cast<DistWindow*>(sub->widget())) return w;
  return nullptr;
}

DistWindow* LoadDistWindow(Shell& shell) {
  if (DistWindow* w = LoadedDistWindow(shell)) return w;
  auto* w = new DistWindow(shell.project());
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmDistSub");
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(w->windowTitle());
  shell.MdiArea()->addSubWindow(sub);
  sub->adjustSize();
  sub->move(0, 0);
  return w;
}

void RegisterSamplingCommands() {
  RegisterCommand("sampling.range", [](QWidget* parent, const QStringList& args) {
    Shell* shell = CurrentShell();
    if (!shell || args.size() < 2) return;
    // toInt gives 0 on failure, and 0 is a valid spillway, so only the flag tells "abc" from "0".
    bool okMaterial = false, okProperty = false, okSpillway = true;
    const int material = args[0].toInt(&okMaterial);
    const int property = args[1].toInt(&okProperty);
    int spillway = shell->project().activeSpillwayIndex;
    if (args.size() > 2) spillway = args[2].toInt(&okSpillway);
    if (!okMaterial || !okProperty || !okSpillway || material < 1 || material > 102 || property < 1 ||
        property > 6 || spillway < 0 || spillway > 2)
      return;
    LoadDistWindow(*shell)->Open(spillway, material, property, parent);
  });
}

}  // namespace quelda
