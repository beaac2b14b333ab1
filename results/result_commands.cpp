/*
 * Registers the commands that open, refresh, close and raise the result graph window, and wires
 * that window into the main frame. Child slot 3 of the shell is the shared state: LoadResultGraphs
 * fills it, LoadedResultGraphs looks it up, and the window's closeEvent empties it. Loading leaves
 * the window hidden, so ShowResultGraphs has to follow.
 */
#include "results/result_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/gui/shell.h"
#include "common/gui/window_helpers.h"
#include "results/result_graph_window.h"

namespace quelda {

namespace {

bool Flag(const QStringList& args, int i) {
  if (i >= args.size()) return false;
  const QString v = args[i].trimmed().toLower();
  return v == "-1" || v == "1" || v == "true";
}

QString Arg(const QStringList& args, int i) { return i < args.size() ? args[i] : QString(); }

}  // namespace

ResultGraphWindow* LoadedResultGraphs(Shell& shell) {
  // The cast gives null for an empty slot as well as for a widget of another class.
  return qobject_cast<ResultGraphWindow*>(shell.ChildWindow(3));
}

ResultGraphWindow* LoadResultGraphs(Shell& shell, const QString& openFileName,
                                    const QString& outFileName, bool internalErosion,
                                    bool spillwayMode) {
  auto* w = new ResultGraphWindow(&shell.project());
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmOutputGraphSub");
  sub->setWidget(w);
  // The sub-window owns the graph window, so closing deletes both, and a pointer from before the
  // close must not be kept.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  shell.MdiArea()->addSubWindow(sub);
  KeepLeastSize(*sub);
  sub->setGeometry(0, 0, w->width(), w->height());
  sub->hide();
  shell.SetChildWindow(3, w);
  // Undone by RemoveData(3) in the window's closeEvent; the two calls must stay paired.
  shell.AddData(3);
  shell.FindFormToBuildItems();
  w->Load(openFileName, outFileName, internalErosion, spillwayMode);
  return w;
}

void ShowResultGraphs(Shell& shell, ResultGraphWindow& window) {
  if (QMdiSubWindow* sub = window.SubWindow()) {
    sub->showMaximized();
    shell.MdiArea()->setActiveSubWindow(sub);
  }
  window.show();
}

void RegisterResultCommands() {
  RegisterCommand("results.open", [](QWidget*, const QStringList& args) {
    Shell* shell = CurrentShell();
    if (!shell) return;
    // The old window goes first, so that its closeEvent finds itself in slot 3 and takes its
    // registration away before the new one is made.
    if (ResultGraphWindow* old = LoadedResultGraphs(*shell)) {
      old->mnuExit_Click();
      // A closed sub-window is deleted later; the registry no longer holds it.
    }
    ResultGraphWindow* w =
        LoadResultGraphs(*shell, Arg(args, 0), Arg(args, 1), Flag(args, 2), Flag(args, 3));
    ShowResultGraphs(*shell, *w);
  });
  // Only a window the user has open is refreshed: a run opens none.
  const Command refresh = [](QWidget*, const QStringList&) {
    Shell* shell = CurrentShell();
    if (!shell) return;
    if (ResultGraphWindow* w = LoadedResultGraphs(*shell)) w->GetGraphToOpen();
  };
  RegisterCommand("results.refresh", refresh);
  // The name the run commands call after each run.
  RegisterCommand("graph.GetGraphToOpen", refresh);
  RegisterCommand("results.close", [](QWidget*, const QStringList&) {
    if (Shell* shell = CurrentShell())
      if (ResultGraphWindow* w = LoadedResultGraphs(*shell)) w->mnuExit_Click();
  });
  RegisterCommand("window.3", [](QWidget*, const QStringList&) {
    Shell* shell = CurrentShell();
    if (!shell) return;
    ResultGraphWindow* w = LoadedResultGraphs(*shell);
    if (!w) w = LoadResultGraphs(*shell, {}, {}, false, false);
    ShowResultGraphs(*shell, *w);
  });
}

}  // namespace quelda
