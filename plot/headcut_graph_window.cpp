/*
 * Wraps a HeadcutGraph in a window: menu items, tool bar keys and canvas mouse events are passed
 * to it, then the canvas is repainted and its notices are shown. Load must follow construction,
 * because it sets the View items and draws the first graph; OpenHeadcutGraph does both before
 * showing the window. The check marks of the two View items record which graph a resize draws
 * again.
 */
#include "plot/headcut_graph_window.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "common/gui/graph_styles.h"
#include "common/gui/grid_clipboard.h"
#include "plot/graph_window_parts.h"
#include "plot/plot_commands.h"
#include "plot/plot_window.h"
#include "project/project.h"

namespace quelda {

// The graph keeps a function that refers to the project and reads it at each computation, so the
// project must outlive the window.
HeadcutGraphWindow::HeadcutGraphWindow(Project& project, QWidget* parent)
    : QWidget(parent), project_(project), graph_([&project] { return HeadcutInputsOf(project); }) {
  setObjectName(kHeadcutGraphForm);
  setWindowTitle("Headcut Model Graphs");
  setMinimumSize(kLeastGraphWindow);

  toolBar_ = MakeGraphToolBar(this, {"Frame", "ZoomIn", "ZoomOut", "Drag", "Pointer"},
                              [this](const QString& key) { RunToolKey(key); });
  canvas_ = new CanvasWidget(this);
  canvas_->setObjectName("picBox");
  StackToolBarAndCanvas(this, toolBar_, canvas_);

  mnuFile = new QMenu("&File", this);
  mnuFile->setObjectName("mnuFile");
  mnuExit = AddNamedItem(mnuFile, "E&xit", "mnuExit");
  mnuEdit = new QMenu("&Edit", this);
  mnuEdit->setObjectName("mnuEdit");
  mnuFrame = AddNamedItem(mnuEdit, "Frame", "mnuFrame");
  mnuZoomIn = AddNamedItem(mnuEdit, "Zoom In", "mnuZoomIn");
  mnuZoomOut = AddNamedItem(mnuEdit, "Zoom Out", "mnuZoomOut");
  mnuDrag = AddNamedItem(mnuEdit, "Drag", "mnuDrag");
  mnuPointer = AddNamedItem(mnuEdit, "Pointer", "mnuPointer");
  mnuEdit->addSeparator();
  mnuCopyToClipboard = AddNamedItem(mnuEdit, "Copy To Clipboard", "mnuCopyToClipboard");
  mnuView = new QMenu("&View", this);
  mnuView->setObjectName("mnuView");
  mnuViewThreshold = AddNamedItem(mnuView, "&Threshold Equations", "mnuViewThreshold");
  mnuViewRate = AddNamedItem(mnuView, "&Rate Equations", "mnuViewRate");
  // Qt flips a checkable item before it emits triggered, so choosing the item already checked
  // would clear it; ShowGraph sets both marks again.
  mnuViewThreshold->setCheckable(true);
  mnuViewRate->setCheckable(true);
  menus_ = {mnuFile, mnuEdit, mnuView};

  connect(mnuExit, &QAction::triggered, this, &HeadcutGraphWindow::mnuExit_Click);
  connect(mnuFrame, &QAction::triggered, this, [this] { RunTool(PlotTool::Frame); });
  connect(mnuZoomIn, &QAction::triggered, this, [this] { RunTool(PlotTool::ZoomIn); });
  connect(mnuZoomOut, &QAction::triggered, this, [this] { RunTool(PlotTool::ZoomOut); });
  connect(mnuDrag, &QAction::triggered, this, [this] { RunTool(PlotTool::Drag); });
  connect(mnuPointer, &QAction::triggered, this, [this] { RunTool(PlotTool::Pointer); });
  connect(mnuCopyToClipboard, &QAction::triggered, this, &HeadcutGraphWindow::mnuCopyToClipboard_Click);
  connect(mnuViewThreshold, &QAction::triggered, this, &HeadcutGraphWindow::mnuViewThreshold_Click);
  connect(mnuViewRate, &QAction::triggered, this, &HeadcutGraphWindow::mnuViewRate_Click);
  // Frame windows come and go, so their entries are built each time the menu is about to open.
  connect(mnuView, &QMenu::aboutToShow, this, &HeadcutGraphWindow::RebuildWindowList);

  connect(canvas_, &CanvasWidget::MousePressed, this, &HeadcutGraphWindow::OnPress);
  connect(canvas_, &CanvasWidget::MouseMoved, this, &HeadcutGraphWindow::OnMove);
  connect(canvas_, &CanvasWidget::MouseReleased, this, &HeadcutGraphWindow::OnRelease);
  connect(canvas_, &CanvasWidget::Resized, this, &HeadcutGraphWindow::RedrawCheckedView);
  connect(canvas_, &CanvasWidget::DoubleClicked, this,
          [this] { RunColorWindowHook(this, kHeadcutGraphForm); });
}

void HeadcutGraphWindow::Load() {
  const ViewRules rules = ViewRulesAtLoad(project_.headcutModelOption, project_.headcutCurveSet);
  mnuViewThreshold->setEnabled(rules.thresholdEnabled);
  mnuViewRate->setEnabled(rules.rateEnabled);
  loaded_ = true;
  if (rules.first == LogGraph::Rate)
    mnuViewRate_Click();
  else
    mnuViewThreshold_Click();
  // ShowGraph sets the background only once the curves are computed, so this also covers a first
  // graph whose computation failed.
  canvas_->canvas().SetBackColor(graphColors[0]);
}

// Keeps exactly one View item checked. setChecked does not emit triggered, so marking the items
// here does not start another drawing.
void HeadcutGraphWindow::ShowGraph(LogGraph graph) {
  mnuViewThreshold->setChecked(graph == LogGraph::Threshold);
  mnuViewRate->setChecked(graph == LogGraph::Rate);
  const auto notices = graph_.ShowGraph(graph, canvas_->canvas(), CurrentGraphStyle());
  canvas_->update();
  ShowPlotNotices(this, notices);
}

void HeadcutGraphWindow::mnuViewThreshold_Click() { ShowGraph(LogGraph::Threshold); }
void HeadcutGraphWindow::mnuViewRate_Click() { ShowGraph(LogGraph::Rate); }

// Goes through the View commands and thus ShowGraph, not Redraw, which is why a resize drops a
// zoom or drag.
void HeadcutGraphWindow::RedrawCheckedView() {
  if (!loaded_) return;
  if (mnuViewThreshold->isChecked())
    mnuViewThreshold_Click();
  else if (mnuViewRate->isChecked())
    mnuViewRate_Click();
}

void HeadcutGraphWindow::RunToolKey(const QString& key) {
  const auto tool = ToolOfKey(key);
  // A key that names no tool gives an empty result and is ignored. RunTool tests for Pan again
  // because it is also called directly.
  if (tool && *tool != PlotTool::Pan) RunTool(*tool);
}

// The tool is chosen in the graph first, since that call returns the cursor to show. A band left
// from the previous tool is then removed.
void HeadcutGraphWindow::RunTool(PlotTool tool) {
  if (tool == PlotTool::Pan) return;
  canvas_->setCursor(CursorFor(graph_.ChooseTool(tool)));
  canvas_->ClearBand();
  // Frame needs no mouse action: it draws the shown graph at once from its default data window.
  // The other tools wait for the mouse.
  if (tool == PlotTool::Frame) ShowGraph(graph_.shown());
}

void HeadcutGraphWindow::OnPress(int button, double x, double y) {
  // The graph returns a readout only when the press calls for one; otherwise the press shows
  // nothing here.
  if (const auto readout = graph_.Press(button, x, y)) {
    const int down = canvas_->Readout()->sizeHint().height();
    canvas_->ShowReadout(readout->text, {readout->x, readout->y}, down, Qt::black,
                         ColorOf(graphColors[0]));
  }
}

void HeadcutGraphWindow::OnMove(int, double x, double y) {
  // Move tells whether a band is to be shown; it stretches from the start point kept in the tool
  // state to the current position.
  if (graph_.Move(x, y)) {
    const ToolState& t = graph_.view().tools;
    canvas_->SetBand({t.bandStartX, t.bandStartY}, {x, y});
  }
}

// The readout and band are taken away before the graph handles the release, which may redraw the
// whole picture. When no redraw was needed, the notices are normally empty.
void HeadcutGraphWindow::OnRelease(int, double x, double y) {
  if (graph_.view().tools.pointerMode == 1) canvas_->HideReadout();
  canvas_->ClearBand();
  const auto notices = graph_.Release(x, y, canvas_->canvas(), CurrentGraphStyle());
  canvas_->update();
  ShowPlotNotices(this, notices);
}

void HeadcutGraphWindow::mnuExit_Click() {
  // The window is deleted when it closes, so nothing after this call uses its members.
  CloseGraphWindow(this);
  ShowFormOrHome(kHeadcutScreenForm);
}

void HeadcutGraphWindow::mnuCopyToClipboard_Click() { CopyPictureToClipboard(canvas_->canvas().Image()); }

void HeadcutGraphWindow::RebuildWindowList() {
  // The old entries go first, separator included, so the early returns below leave no stale ones
  // in the menu.
  for (QAction* a : windowItems_) {
    mnuView->removeAction(a);
    a->deleteLater();
  }
  windowItems_.clear();
  Shell* shell = CurrentShell();
  if (!shell || !shell->MdiArea()) return;
  const auto subs = shell->MdiArea()->subWindowList();
  if (subs.isEmpty()) return;
  windowItems_ << mnuView->addSeparator();
  for (QMdiSubWindow* sub : subs) {
    // Hidden windows are left out: with three children, one of them hidden, the menu gains the
    // separator and two entries.
    if (sub->isHidden()) continue;
    QAction* a = mnuView->addAction(sub->windowTitle());
    a->setCheckable(true);
    a->setChecked(sub->widget() == this);
    QMdiArea* area = shell->MdiArea();
    connect(a, &QAction::triggered, this, [area, sub] { area->setActiveSubWindow(sub); });
    windowItems_ << a;
  }
}

HeadcutGraphWindow* OpenHeadcutGraph(Project& project) {
  // A window already loaded is not loaded again, so its enabled View items stay as they were. It
  // was found as a child of the frame, which is why the shell is used without a test.
  if (auto* open = qobject_cast<HeadcutGraphWindow*>(LoadedForm(kHeadcutGraphForm))) {
    CurrentShell()->ShowForm(kHeadcutGraphForm);
    return open;
  }
  auto* window = new HeadcutGraphWindow(project);
  window->Load();
  // Sizes are in twips, and a stored size of zero or less falls back to the default: 8450 by 7200
  // is about 563 by 480 pixels.
  ShowInFrame(window, project.childWidth > 0 ? project.childWidth : 8450,
              project.childHeight > 0 ? project.childHeight : 7200);
  return window;
}

void RegisterPlotCommands() {
  RegisterCommand("plot.headcut", [](QWidget*, const QStringList&) {
    // The shell is looked up when the command runs, not when it is registered; without a frame the
    // command does nothing.
    if (Shell* shell = CurrentShell()) OpenHeadcutGraph(shell->project());
  });
  RegisterInputGraphCommands();
}

}  // namespace quelda
