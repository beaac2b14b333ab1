#include "results/spillway_graph_commands.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "common/gui/covered_windows.h"
#include "common/gui/shell.h"
#include "common/gui/window_helpers.h"
#include "project/project.h"
#include "results/graph_output.h"
#include "results/spillway_graph_window.h"

namespace quelda {

namespace {

QPointer<SpillwayGraphWindow>& TheWindow() {
  static QPointer<SpillwayGraphWindow> window;
  return window;
}

bool Flag(const QStringList& args, int i) {
  if (i >= args.size()) return false;
  const QString v = args[i].trimmed().toLower();
  return v == "-1" || v == "1" || v == "true";
}

QString Arg(const QStringList& args, int i) { return i < args.size() ? args[i] : QString(); }

void CloseOpen() {
  if (SpillwayGraphWindow* old = TheWindow()) {
    old->mnuExit_Click();
    TheWindow() = nullptr;
  }
}

}  // namespace

SpillwayGraphWindow* OpenSpillwayGraphs() { return TheWindow().data(); }

SpillwayGraphWindow* ShowSpillwayGraphs(Shell& shell, const QString& openFileName,
                                        const QString& outFileName, bool ratingOnly) {
  QMdiArea* area = shell.MdiArea();
  QMdiSubWindow* oldSub = TheWindow() ? TheWindow()->SubWindow() : nullptr;
  auto* w = new SpillwayGraphWindow;
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmGraphSub");
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  area->addSubWindow(sub);
  KeepLeastSize(*sub);
  // A window loaded again in place of the open one (the style windows
  // return so) takes its place in what the other windows recorded, and
  // gives back what it covered.
  if (oldSub) CoveredWindowKeeper::Replace(*area, oldSub, sub);
  CloseOpen();
  TheWindow() = w;
  // Registered while open: the Windows lists name it, and the frame closes
  // it with its project.
  shell.SetChildWindow(7, w);
  shell.AddData(7);
  shell.FindFormToBuildItems();
  w->Load(openFileName, outFileName, ratingOnly);
  ShowMaximizedWithNormalSize(*sub, QSize(kRestoredWidthTwips, kRestoredHeightTwips) / kTwipsPerPixel);
  area->setActiveSubWindow(sub);
  QCoreApplication::processEvents();
  // The opener shows the erosion tab when the run offers it.
  if (!ratingOnly && TheWindow() == w) w->mnuGraph_Click(1);
  return TheWindow();
}

void RegisterSpillwayGraphCommands() {
  RegisterCommand("spillwaygraph.open", [](QWidget*, const QStringList& args) {
    if (Shell* shell = CurrentShell()) ShowSpillwayGraphs(*shell, Arg(args, 0), Arg(args, 1), Flag(args, 2));
  });
  RegisterCommand("spillwaygraph.close", [](QWidget*, const QStringList&) { CloseOpen(); });
  RegisterCommand("spillwaygraph.getGraphToOpen", [](QWidget*, const QStringList&) {
    Shell* shell = CurrentShell();
    if (SpillwayGraphWindow* w = TheWindow(); w && shell) w->GetGraphToOpen(shell->project().summaryRunCount);
  });
  RegisterCommand("spillwaygraph.clear", [](QWidget*, const QStringList&) {
    if (SpillwayGraphWindow* w = TheWindow()) w->GetGraphToOpen(0);
  });
}

}  // namespace quelda
