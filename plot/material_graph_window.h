// The geologic materials window "frmMaterialGraph": the graph page (the
// plot view's canvas with a small scrolling legend on it) and the legend
// page, switched in its View menu; Options > Specify Colors, a double-click
// on the graph and a click on the legend page open the colour window, whose
// Exit reloads this window. Print puts the graph and, below it, the legend
// page on one page, together fitted to the page. Every activation frames the graph
// again. Exit and the close box show the spillway profile screen.
//
// The tools (Frame, Zoom, Drag, Pan, Pointer) do nothing while the legend
// page is shown.
#pragma once

#include "plot/material_graph.h"
#include "plot/plot_window.h"

class QScrollArea;

namespace quelda {

inline const QString kMaterialGraphForm = QStringLiteral("frmMaterialGraph");

class MaterialGraphWindow : public PlotWindow {
  Q_OBJECT
 public:
  explicit MaterialGraphWindow(Project& project, QWidget* parent = nullptr);
  MaterialGraphView& materials();

  // Reads the spillway anew, checks it and draws; a refused load says why
  // ("Data Check") and keeps what the window showed.
  void LoadMaterialGraphData();
  bool graphLoaded() const { return graphLoaded_; }

  void RunTool(PlotTool tool) override;
  void Redraw() override;
  void Activated() override;
  void mnuViewGraph_Click();
  void mnuViewLegend_Click();
  void mnuSpecifyColors_Click();
  void mnuPrintBoth_Click();

  CanvasWidget* legendPage() const { return legendPage_; }
  CanvasWidget* smallLegend() const { return smallLegend_; }
  QScrollArea* legendBox() const { return border_; }

  QMenu* mnuView = nullptr;
  QMenu* mnuOptions = nullptr;
  QAction* mnuViewGraph = nullptr;
  QAction* mnuViewLegend = nullptr;
  QAction* mnuSpecifyColors = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceSmallLegend();
  void DrawLegends();

  Project& project_;
  bool graphLoaded_ = false;  // a load succeeded: resizes and activations draw
  CanvasWidget* legendPage_ = nullptr;
  QScrollArea* border_ = nullptr;
  CanvasWidget* smallLegend_ = nullptr;
};

// Loads (or reuses) the window for the project's activeSpillwayIndex and
// shows it in its normal state.
MaterialGraphWindow* PlotMaterialGraph(Project& project);

}  // namespace quelda
