// The result graph window "frmOutputGraph": the graphs of one run, one page
// per graph number 0-22 (a canvas each; graph 17 has a second panel above
// it, the animation slider and the time of the frame shown), a toolbar of
// the 13 keyed buttons (the six tools, then the seven animation buttons,
// shown only for graph 17), and the menus File (Save As, Print, Exit),
// Edit (the tools, Copy To Clipboard), View (the graphs of the run's kind),
// Windows and Help. Registered child window 3 of the frame while it is
// loaded.
//
// The window is thin: the frame state, scaling, drawing, catalogue, tools
// and animation rules are in the widget-free model (result_graph_model.h
// and its neighbours); the window forwards menu, toolbar, mouse and key
// events, owns the canvases and shows their pictures. The zoom band and
// the pointer read-out are painted over a picture, never into it.
//
// Pages: only the View choice changes the page shown (and the window's
// first draw); activation, refreshes and draws of other graphs leave it, so
// Print, Save As and Copy always take the picture in front.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/gui/shell.h"
#include "results/animation_controls.h"
#include "results/graph_catalogue.h"
#include "results/mouse_tools.h"
#include "results/result_graph_model.h"

class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
class QSlider;
class QStackedWidget;
class QToolBar;

namespace quelda {

class CanvasWidget;
class Project;

class ResultGraphWindow : public QWidget, public MenuOwner, public WindowsMenuHolder {
  Q_OBJECT
 public:
  // `project` (may be null in tests) gives the material count of the
  // spillway legends.
  explicit ResultGraphWindow(Project* project, QWidget* parent = nullptr);
  ~ResultGraphWindow() override;

  // The load sequence for a run (the opener's four properties), ending with
  // GetGraphToOpen.
  void Load(const QString& openFileName, const QString& outFileName, bool internalErosion,
            bool spillwayMode);
  // Caption "Graphics [ <outFileName> ]" and the run's first graph (12 in
  // spillway mode, else 0) drawn at its full extent; the page shown stays.
  void GetGraphToOpen();
  // Clears graph g's canvas and draws it in the current frame (graph 17:
  // one frame at the slider). Out of 0-22: nothing.
  void ReDrawGraph(int g);

  // ---- commands
  void mnuGraph_Click(int entry);  // the View choice
  void mnuFrame_Click();
  void ToolCommand(MouseTool tool);
  // A toolbar button by its key ("Frame", ..., "Jump Back", ..., "Pause");
  // any other key does nothing.
  void ToolbarButton(const QString& key);
  void SliderClick(int value);
  void mnuPrint_Click();
  void mnuSaveAs_Click();
  void mnuCopyToClipboard_Click();
  void mnuExit_Click();
  void mnuCascade_Click();
  void mnuHelp_Click();
  void mnuGraphExt_Click(int which, bool hydrograph);
  // Gestures on graph g's canvas (or graph 17's second panel).
  void MouseDown(int button, double x, double y, int g, Panel panel);
  void MouseMove(double x, double y, int g, Panel panel);
  void MouseUp(double x, double y, int g, Panel panel);
  void PageKey(int g, bool pageDown);
  void CanvasDoubleClick();

  // ---- state
  ResultGraphModel& model() { return model_; }
  const MouseTools& tools() const { return tools_; }
  AnimationPlayer& player() { return *player_; }
  int ShownGraph() const { return shownGraph_; }
  CanvasWidget* Canvas(int g) const;  // Pic1(g)
  CanvasWidget* SecondPanel() const { return picA_; }
  QSlider* Slider() const { return slider_; }
  QLabel* SliderText() const { return sliderText_; }
  QScrollBar* LegendScrollBar(int k) const { return legendScroll_[k]; }
  QWidget* LegendBorder(int k) const { return legendBorder_[k]; }
  CanvasWidget* LegendRows(int k) const { return legendScrollPic_[k]; }
  QAction* ToolbarAction(const QString& key) const;
  QAction* ViewEntry(int entry) const { return mnuGraph_[entry]; }
  QMenu* ViewMenu() const { return viewMenu_; }
  QMdiSubWindow* SubWindow() const;

  QList<QMenu*> Menus() const override { return menus_; }
  void Activated() override;
  WindowsEntries& WindowsMenuArray() override { return mnuWindowsArray_; }

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // PageUp and PageDown on a canvas.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class SliderFrames;

  void BuildMenus();
  void BuildToolbar();
  void BuildPages();
  void SetGraphMenuCaptions();
  void ShowAnimationButtons(bool show);
  void DrawGraph(int g);
  void StartAnimation();
  // The "Scaling error" box when a draw's scaling failed.
  void ReportScalingFailure();
  void LayoutLegend(int k);
  void DrawLegendRows(int k);
  // Rows of the legend: the job's materials, else the project's count.
  int LegendRowCount() const;
  void CanvasResized(int g);
  // The colour and line tables of the moment become the window's.
  void TakeCurrentStyle();
  // When the tables changed since: every drawn page drawn again with them.
  void RestyleIfChanged();
  // Redraws graph 17 once control returns to the event loop.
  void RedrawAnimationLater();
  GraphCanvases CanvasesOf(int g);

  Project* project_;
  ResultGraphModel model_;
  MouseTools tools_;
  AnimationPlayer* player_ = nullptr;
  std::unique_ptr<SliderFrames> frames17_;
  int shownGraph_ = 0;
  std::array<bool, kGraphCount> drawn_{};
  bool drawing17_ = false;
  bool redraw17Queued_ = false;

  QToolBar* toolbar_ = nullptr;
  std::array<QAction*, 13> toolActions_{};
  QStackedWidget* stack_ = nullptr;
  std::array<CanvasWidget*, kGraphCount> pic_{};
  CanvasWidget* picA_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* sliderText_ = nullptr;
  std::array<QWidget*, 2> legendBorder_{};
  std::array<CanvasWidget*, 2> legendScrollPic_{};
  std::vector<QString> legendNames_;
  std::array<QScrollBar*, 2> legendScroll_{};

  QList<QMenu*> menus_;
  QMenu* viewMenu_ = nullptr;
  QAction* mnuSaveAs_ = nullptr;
  QAction* mnuPrint_ = nullptr;
  QAction* mnuZoomIn_ = nullptr;
  QAction* mnuPointer_ = nullptr;
  std::array<QAction*, kViewEntryCount> mnuGraph_{};
  std::array<QAction*, 3> mnuGraphExt_{};
  std::array<QAction*, 3> mnuGraphExt2_{};
  std::array<QAction*, 2> mnuNullGraph_{};
  WindowsEntries mnuWindowsArray_{};
};

}  // namespace quelda
