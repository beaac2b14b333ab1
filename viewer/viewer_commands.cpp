/*
 * Registers the commands through which the program reaches the result viewer, and creates and
 * shows its window. A command takes the current shell, looks up child window 4 there and,
 * depending on the command, creates the window or does nothing when none is loaded. The viewer
 * sits in a sub-window that is deleted on close; the viewer's close handler empties slot 4, so a
 * later lookup finds null.
 */
#include "viewer/viewer_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/gui/shell.h"
#include "viewer/viewer_window.h"

namespace quelda {

ViewerWindow* LoadedViewer(Shell& shell) { return qobject_cast<ViewerWindow*>(shell.ChildWindow(4)); }

ViewerWindow* LoadViewer(Shell& shell) {
  if (ViewerWindow* w = LoadedViewer(shell)) return w;
  auto* w = new ViewerWindow(shell.project());
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmEditorSub");
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  shell.MdiArea()->addSubWindow(sub);
  sub->setGeometry(0, 0, w->width(), w->height());
  shell.SetChildWindow(4, w);
  shell.AddData(4);
  shell.FindFormToBuildItems();
  return w;
}

ViewerWindow* ShowViewer(Shell& shell) {
  ViewerWindow* w = LoadViewer(shell);
  if (QMdiSubWindow* sub = w->SubWindow()) {
    sub->showMaximized();
    shell.MdiArea()->setActiveSubWindow(sub);
  }
  return w;
}

namespace {

void WithViewer(bool load, const std::function<void(ViewerWindow&)>& f) {
  Shell* shell = CurrentShell();
  if (!shell) return;
  ViewerWindow* w = LoadedViewer(*shell);
  // A viewer already loaded is passed to `f` without being raised; `ShowViewer` runs here just for
  // a new one.
  if (!w && load) w = ShowViewer(*shell);
  if (w) f(*w);
}

}  // namespace

void RegisterViewerCommands() {
  RegisterCommand("window.4", [](QWidget*, const QStringList&) {
    if (Shell* shell = CurrentShell()) ShowViewer(*shell);
  });
  RegisterCommand("viewer.open", [](QWidget*, const QStringList& args) {
    if (args.size() < 2) return;
    bool ok = false;
    const int index = args[1].toInt(&ok);
    if (!ok) return;
    WithViewer(true, [&](ViewerWindow& w) { w.OpenFile(args[0], index); });
  });
  RegisterCommand("viewer.show", [](QWidget*, const QStringList& args) {
    Shell* shell = CurrentShell();
    if (!shell) return;
    ViewerWindow* w = ShowViewer(*shell);
    // A missing or unreadable number gives spillway 0. The value takes effect at the next
    // `OpenFile` into tab 0, so set it before loading.
    w->setCurrentSpillway(args.isEmpty() ? 0 : args[0].toInt());
  });
  RegisterCommand("viewer.tab", [](QWidget*, const QStringList& args) {
    if (args.isEmpty()) return;
    WithViewer(false, [&](ViewerWindow& w) { w.SetCurrentTab(args[0].toInt()); });
  });
  RegisterCommand("viewer.reset", [](QWidget*, const QStringList&) {
    WithViewer(false, [](ViewerWindow& w) { w.ResetToUntitled(); });
  });
}

}  // namespace quelda
