#include "results/spillway_graph_commands.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <optional>

#include "common/gui/shell.h"
#include "project/project.h"
#include "common/gui/covered_windows.h"
#include "common/gui/window_helpers.h"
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
  // A window loaded again in place of the open one (the style windows
  // return so) comes up as that one was: normal at its place, or maximised.
  // (One hidden under a style window is put back by that window.)
  std::optional<QRect> normal;
  QMdiSubWindow* oldSub = TheWindow() ? TheWindow()->SubWindow() : nullptr;
  if (oldSub && !oldSub->isHidden() && !(oldSub->windowState() & Qt::WindowMaximized))
    normal = oldSub->geometry();
  auto* w = new SpillwayGraphWindow;
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmGraphSub");
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setMinimumSize(w->minimumSize());
  area->addSubWindow(sub);
  // What the old window covered, the new one gives back when it goes.
  if (oldSub) CoveredWindowKeeper::Replace(*area, oldSub, sub);
  CloseOpen();
  TheWindow() = w;
  w->Load(openFileName, outFileName, ratingOnly);
  if (normal) {
    sub->setGeometry(*normal);
    sub->show();
  } else {
    ShowMaximizedWithNormalSize(*sub, QSize(kRestoredWidthTwips, kRestoredHeightTwips) / kTwipsPerPixel);
  }
  area->setActiveSubWindow(sub);
  // (Activated over a maximised window, the area maximises it.)
  if (normal && sub->isMaximized()) {
    sub->showNormal();
    sub->setGeometry(*normal);
  }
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
