// The spillway graph window "frmGraph": the graphs of one auxiliary-spillway
// run in six tabs (Geology, Erosion, Hydrograph, Rating, Rate, Threshold),
// the toolbar and Edit menu of the six mouse tools, the File menu (Save As,
// Print Preview, Print, Exit), View (the tabs and the three erosion
// overlays), Options, Windows and Help. On the geology and erosion tabs a
// bordered legend panel at the right scrolls its rows, and a click on a row
// shows that material's line of the material table in a strip below the
// graph (the same row again hides it).
//
// The window is thin: frames, tools, read-outs, the composed picture and
// the Save As rules are in spillway_graph_model.h and mouse_tools.h. It is
// registered child window 7 of the frame while it is open (the Windows
// lists name it, and it closes with its project); the command layer holds
// the one instance.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

#include "common/gui/shell.h"
#include "results/mouse_tools.h"
#include "results/spillway_graph_model.h"

class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
class QStackedWidget;
class QTabBar;
class QToolBar;

namespace quelda {

class CanvasWidget;

class SpillwayGraphWindow : public QWidget, public MenuOwner, public WindowsMenuHolder {
  Q_OBJECT
 public:
  explicit SpillwayGraphWindow(QWidget* parent = nullptr);
  ~SpillwayGraphWindow() override;

  // The load sequence for a run; the tabs a rating-only run offers.
  void Load(const QString& openFileName, const QString& outFileName, bool ratingOnly);
  // Caption "Graphics [ <OpenFileName> ]", or "Graphics [ Untitled ]" when
  // the project has no runs.
  void GetGraphToOpen(int summaryRunCount);

  // ---- commands
  void mnuGraph_Click(int tab);  // View item / shows tab and draws it in its stored frame
  void GraphTab_Click(int previousTab);
  void ReDrawGraph(int tab);
  void ToolCommand(MouseTool tool);
  void mnuFrame_Click();
  void ToolbarButton(const QString& key);
  void mnuGraphExt_Click(int which);
  void mnuPrint_Click();
  void mnuPP_Click();
  void mnuSaveAs_Click();
  void mnuCopyToClipboard_Click();
  void mnuExit_Click();
  void mnuHelp_Click();
  void LegendClick(int k, double y);  // y in the legend's units
  void VScroll1_Change(int k);
  // Gestures on tab t's canvas in its user coordinates.
  void MouseDown(int button, double x, double y, int tab);
  void MouseMove(double x, double y, int tab);
  void MouseUp(double x, double y, int tab);

  // ---- state
  SpillwayGraphModel& model() { return model_; }
  const MouseTools& tools() const { return tools_; }
  int SelectedTab() const;
  CanvasWidget* Canvas(int tab) const { return pic_[tab]; }
  CanvasWidget* Strip(int k) const { return materialPic_[k]; }
  QWidget* LegendBorder(int k) const { return border_[k]; }
  CanvasWidget* LegendRows(int k) const { return scrollPic_[k]; }
  QScrollBar* LegendScrollBar(int k) const { return vscroll_[k]; }
  QTabBar* Tabs() const { return tabs_; }
  QAction* ViewItem(int tab) const { return mnuGraph_[tab]; }
  QAction* ToolbarAction(const QString& key) const;
  QMdiSubWindow* SubWindow() const;

  QList<QMenu*> Menus() const override { return menus_; }
  WindowsEntries& WindowsMenuArray() override { return mnuWindowsArray_; }
  void Activated() override;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildCanvases();
  void LayoutLegend(int k);
  void DrawLegendRows(int k);
  void DrawStrip(int k, int row);
  void SetMouse(int image);
  int PixelY(int k, double legendY) const;

  SpillwayGraphModel model_;
  MouseTools tools_;
  WindowsEntries mnuWindowsArray_{};
  QToolBar* toolbar_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  std::array<CanvasWidget*, kSpillwayTabCount> pic_{};
  std::array<QWidget*, 2> border_{};
  std::array<CanvasWidget*, 2> scrollPic_{};
  std::array<QScrollBar*, 2> vscroll_{};
  std::array<CanvasWidget*, 2> materialPic_{};
  std::array<QAction*, kSpillwayTabCount> mnuGraph_{};
  std::array<QAction*, 3> mnuGraphExt_{};
  QList<QAction*> toolActions_;
  QAction* mnuZoomIn_ = nullptr;
  QAction* mnuPointer_ = nullptr;
  QList<QMenu*> menus_;
  bool closing_ = false;
};

// The print preview: the page as printing lays it out (the page picture in
// the printable area of a white page-sized area), application-modal,
// captioned "<tab caption> Print Preview"; File > Exit closes it.
class SpillwayPreviewWindow : public QDialog {
  Q_OBJECT
 public:
  SpillwayPreviewWindow(const QImage& picture, const QString& tabCaption, QWidget* parent = nullptr);
  QImage Page() const { return page_; }

 private:
  QImage page_;
};

// The open preview (null when none).
SpillwayPreviewWindow* OpenSpillwayPreview();

}  // namespace quelda
