#include "results/spillway_graph_commands.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

#include "common/gui/shell.h"
#include "common/gui/window_helpers.h"
#include "project/project.h"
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

// The window that opened the graphs, as it was then. Maximising the graphs
// puts a maximised opener into its normal state (a title bar when it was
// never given a normal size), and closing them activates the area's first
// window; both are undone when the graphs close.
struct Opener {
  QPointer<QMdiSubWindow> sub;
  Qt::WindowStates state;
  QRect geometry;
};

Opener& TheOpener() {
  static Opener opener;
  return opener;
}

Opener OpenerOf(QMdiArea& area, QWidget* caller) {
  QMdiSubWindow* sub = nullptr;
  for (QWidget* w = caller; w && !sub; w = w->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(w);
  if (!sub) sub = area.activeSubWindow();
  // Reopening from the same window (or from the graphs themselves) keeps
  // what it was before the first graphs covered it; the record lasts until
  // the last graphs are gone.
  if (sub && sub == TheOpener().sub) return TheOpener();
  if (SpillwayGraphWindow* open = TheWindow(); open && sub == open->SubWindow()) return TheOpener();
  if (!sub) return {};
  return {sub, sub->windowState(), sub->geometry()};
}

void RestoreOpener(QMdiArea* area, const Opener& opener, bool activate) {
  QMdiSubWindow* sub = opener.sub;
  if (!area || !sub || sub->isHidden() || sub->mdiArea() != area) return;
  if (!(sub->windowState() & Qt::WindowMinimized)) {
    if (opener.state & Qt::WindowMaximized) {
      if (!sub->isMaximized()) sub->showMaximized();
    } else if (!(opener.state & Qt::WindowMinimized) && !sub->isMaximized()) {
      sub->setGeometry(opener.geometry);
    }
  }
  if (activate) ActivateSubWindow(*area, sub);
}

void CloseOpen() {
  if (SpillwayGraphWindow* old = TheWindow()) {
    old->mnuExit_Click();
    TheWindow() = nullptr;
  }
}

}  // namespace

SpillwayGraphWindow* OpenSpillwayGraphs() { return TheWindow().data(); }

SpillwayGraphWindow* ShowSpillwayGraphs(Shell& shell, const QString& openFileName,
                                        const QString& outFileName, bool ratingOnly, QWidget* opener) {
  QMdiArea* area = shell.MdiArea();
  const Opener from = OpenerOf(*area, opener);
  CloseOpen();
  auto* w = new SpillwayGraphWindow;
  auto* sub = new QMdiSubWindow;
  sub->setObjectName("frmGraphSub");
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setMinimumSize(w->minimumSize());
  area->addSubWindow(sub);
  TheWindow() = w;
  TheOpener() = from;
  // Closed (not destroyed with the frame), and whether the graphs were the
  // active window then: only then does the opener take the focus back.
  struct Closing {
    bool closed = false, active = false;
  };
  auto closing = std::make_shared<Closing>();
  QObject::connect(w, &SpillwayGraphWindow::Closed, sub, [closing, sub, area = QPointer<QMdiArea>(area)] {
    closing->closed = true;
    closing->active = area && area->activeSubWindow() == sub;
  });
  QObject::connect(w, &QObject::destroyed, area, [closing, w, area = QPointer<QMdiArea>(area)] {
    // A newer window has taken the graphs' place (and the opener with it).
    if (TheWindow() && TheWindow().data() != w) return;
    Shell* shell = CurrentShell();
    if (closing->closed && !(shell && shell->project().programClosing == -1))
      RestoreOpener(area, TheOpener(), closing->active);
    TheOpener() = {};
  });
  w->Load(openFileName, outFileName, ratingOnly);
  sub->showMaximized();
  shell.MdiArea()->setActiveSubWindow(sub);
  QCoreApplication::processEvents();
  // The opener shows the erosion tab when the run offers it.
  if (!ratingOnly && TheWindow() == w) w->mnuGraph_Click(1);
  return TheWindow();
}

void RegisterSpillwayGraphCommands() {
  RegisterCommand("spillwaygraph.open", [](QWidget* caller, const QStringList& args) {
    if (Shell* shell = CurrentShell()) ShowSpillwayGraphs(*shell, Arg(args, 0), Arg(args, 1), Flag(args, 2), caller);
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
