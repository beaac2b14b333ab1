// The headcut equation window "frmHeadcutGraph" ("Headcut Model Graphs"):
// the threshold and rate equations against the erodibility index Kh, drawn
// by HeadcutGraph (headcut_graph.h) on its canvas. Menus: File (Exit), Edit
// (Frame, Zoom In, Zoom Out, Drag, Pointer, Copy To Clipboard), View
// (Threshold Equations, Rate Equations, then the frame's open windows);
// tool bar keys "Frame", "ZoomIn", "ZoomOut", "Drag", "Pointer". No print,
// no help.
//
// Opening (OpenHeadcutGraph, also the named command "plot.headcut"): the
// headcut screen's Plot sets the project's headcut globals first; a window
// that is not loaded loads and reads them (which View opens and which is
// disabled, fixed while it stays loaded); a loaded one is only shown again
// in its normal state. Every resize draws the checked graph afresh from its
// default data window. Exit closes the window and shows the headcut screen
// (or the home screen when that screen is not loaded); the close box only
// closes.
#pragma once

#include <QWidget>

#include "common/gui/canvas_widget.h"
#include "common/gui/shell.h"
#include "plot/headcut_graph.h"

class QAction;
class QMenu;
class QToolBar;

namespace quelda {

class Project;

inline const QString kHeadcutGraphForm = QStringLiteral("frmHeadcutGraph");
inline const QString kHeadcutScreenForm = QStringLiteral("frmHeadcut");

class HeadcutGraphWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  explicit HeadcutGraphWindow(Project& project, QWidget* parent = nullptr);

  // The load: View items by the method and curve set, the first graph.
  void Load();

  HeadcutGraph& graph() { return graph_; }
  CanvasWidget* canvasWidget() const { return canvas_; }
  QToolBar* toolBar() const { return toolBar_; }
  QList<QMenu*> Menus() const override { return menus_; }

  void mnuViewThreshold_Click();
  void mnuViewRate_Click();
  void RunTool(PlotTool tool);
  void RunToolKey(const QString& key);
  void mnuExit_Click();
  void mnuCopyToClipboard_Click();

  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuView = nullptr;
  QAction* mnuExit = nullptr;
  QAction* mnuFrame = nullptr;
  QAction* mnuZoomIn = nullptr;
  QAction* mnuZoomOut = nullptr;
  QAction* mnuDrag = nullptr;
  QAction* mnuPointer = nullptr;
  QAction* mnuCopyToClipboard = nullptr;
  QAction* mnuViewThreshold = nullptr;
  QAction* mnuViewRate = nullptr;

 private:
  void ShowGraph(LogGraph graph);
  // Runs the command of the checked View item (nothing when none is).
  void RedrawCheckedView();
  void RebuildWindowList();
  void OnPress(int button, double x, double y);
  void OnMove(int button, double x, double y);
  void OnRelease(int button, double x, double y);

  Project& project_;
  HeadcutGraph graph_;
  CanvasWidget* canvas_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QList<QMenu*> menus_;
  QList<QAction*> windowItems_;
  bool loaded_ = false;
};

// Opens the window (loading it with the project's headcut globals) or, when
// it is loaded, shows it again in its normal state; a window of its own
// when no frame runs (tests). Returns the window.
HeadcutGraphWindow* OpenHeadcutGraph(Project& project);

}  // namespace quelda
