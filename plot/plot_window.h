// A graph window of the linear plot view: tool bar (Frame, Zoom In, Zoom
// Out, Drag, Pan, Pointer), the canvas, and the menus File (Print, Exit),
// Edit (the tools, Copy To Clipboard) and Help. Each input-data graph is one
// of these, configured with its form name, caption, help topic and the
// input screen its Exit returns to; its loader fills view() and calls
// mnuFrame_Click().
//
// The window is thin: the view draws (plot_view.h), the tools compute
// (plot_tools.h); the window forwards mouse and menu events, shows the
// messages a draw returns and keeps the canvas image, which Print (fitted
// to the page) and Copy take. The zoom band and the pointer read-out are
// painted over the image, never into it.
//
// Closing: Exit shows the input screen (or the home screen when that screen
// is not loaded), then closes the window with the project's programClosing
// set. The close box runs Exit first, unless programClosing is already set
// (the program or the input screens are being unloaded): then the window
// just closes.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "common/gui/canvas_widget.h"
#include "common/gui/shell.h"
#include "plot/plot_tools.h"
#include "plot/plot_view.h"

class QAction;
class QMenu;
class QToolBar;

namespace quelda {

class Project;

struct PlotWindowConfig {
  QString formName;    // object name, e.g. "frmHydroGraph"
  QString caption;     // window title
  QString helpTopic;   // e.g. "html\\HydrographDataTable.htm"
  QString returnForm;  // the input screen Exit shows
  // Frame and every mouse release redraw twice, the second draw starting
  // from the window the first produced (extra drawing that clips against
  // the starting window then meets the final one).
  bool redrawTwice = false;
  // The pointer read-out in graph colour 1 instead of blue.
  bool readoutInForeground = false;
};

class PlotWindow : public QWidget, public MenuOwner {
  Q_OBJECT
 public:
  // `view`: a view of the window's own kind (margins, extra drawing); the
  // reference PlotView when none is given.
  PlotWindow(Project& project, PlotWindowConfig config, std::unique_ptr<PlotView> view = nullptr,
             QWidget* parent = nullptr);

  PlotView& view() { return *view_; }
  const ToolState& tools() const { return tools_; }
  CanvasWidget* canvasWidget() const { return canvas_; }
  QToolBar* toolBar() const { return toolBar_; }
  const PlotWindowConfig& config() const { return config_; }
  // A window shared by several tables takes the caption, help topic and
  // return screen of the table it shows now.
  void Reconfigure(PlotWindowConfig config);

  QList<QMenu*> Menus() const override { return menus_; }

  // Frame: fits the view to the data and redraws (public: the loader calls
  // it after filling the view).
  void mnuFrame_Click();
  virtual void RunTool(PlotTool tool);
  // A tool bar button's key; unknown keys do nothing.
  void RunToolKey(const QString& key);
  virtual void Redraw();
  void mnuPrint_Click();
  void mnuCopyToClipboard_Click();
  void mnuHelp_Click();
  void mnuPreviousScreen_Click();

  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuHelpMenu = nullptr;
  QAction* mnuPrint = nullptr;
  QAction* mnuPreviousScreen = nullptr;
  QAction* mnuFrame = nullptr;
  QAction* mnuZoomIn = nullptr;
  QAction* mnuZoomOut = nullptr;
  QAction* mnuDrag = nullptr;
  QAction* mnuPan = nullptr;
  QAction* mnuPointer = nullptr;
  QAction* mnuCopyToClipboard = nullptr;
  QAction* mnuHelp = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Adds a menu of the window's own before Help.
  void AddMenuBeforeHelp(QMenu* menu);

 private:
  void OnPress(int button, double x, double y);
  void OnMove(int button, double x, double y);
  void OnRelease(int button, double x, double y);

  Project& project_;
  PlotWindowConfig config_;
  std::unique_ptr<PlotView> view_;
  ToolState tools_;
  CanvasWidget* canvas_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QList<QMenu*> menus_;
};

// Shows the messages of a draw (exclamation icon), in order.
void ShowPlotNotices(QWidget* parent, const std::vector<PlotNotice>& notices);

}  // namespace quelda
