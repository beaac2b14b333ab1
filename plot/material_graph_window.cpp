/*
 * Shows either the graph with a small legend floating on it or a full legend page, and prints both
 * together. LoadMaterialGraphData hands the checked data to the view and sets graphLoaded_,
 * without which Redraw and the legends' resize handlers draw nothing. The small legend must be
 * sized before it is drawn, because resizing empties it. The check marks of the two View items
 * record which page is shown, and tools, activation and the small legend's visibility follow the
 * Graph mark.
 */
#include "plot/material_graph_window.h"

#include <QAction>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/shell.h"
#include "plot/graph_window_parts.h"
#include "project/project.h"

namespace quelda {

namespace {

constexpr int kStandardWidthTwips = 8450, kStandardHeightTwips = 7200;
// Pixels a small-legend row takes (five of its units).
constexpr double kSmallRowPixels = 14;

PlotWindowConfig MaterialConfig() {
  PlotWindowConfig c{kMaterialGraphForm, "Material Graph", "", "frmAuxSpillwayProfile"};
  c.readoutInForeground = true;
  return c;
}

}  // namespace

// Keeps a reference to the project, which must outlive the window.
MaterialGraphWindow::MaterialGraphWindow(Project& project, QWidget* parent)
    : PlotWindow(project, MaterialConfig(), std::make_unique<MaterialGraphView>(), parent),
      project_(project) {
  legendPage_ = new CanvasWidget(this);
  legendPage_->setObjectName("LegendPic");
  legendPage_->hide();
  layout()->addWidget(legendPage_);
  // The cast needs the base window's layout to be a QBoxLayout. A hidden widget takes no room in a
  // layout, so the legend page can fill the place when the graph canvas is hidden.
  static_cast<QBoxLayout*>(layout())->setStretchFactor(legendPage_, 1);

  // A child of the graph canvas, so it lies over the graph and disappears with it on the legend
  // page.
  border_ = new QScrollArea(canvasWidget());
  border_->setObjectName("BorderPic");
  border_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  border_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  smallLegend_ = new CanvasWidget;
  smallLegend_->setObjectName("ScrollPic");
  // Hands the parentless small legend to the scroll area, which then owns it.
  border_->setWidget(smallLegend_);
  border_->hide();

  mnuView = new QMenu("&View", this);
  mnuView->setObjectName("mnuView");
  mnuViewGraph = mnuView->addAction("&Graph");
  mnuViewGraph->setObjectName("mnuViewGraph");
  mnuViewGraph->setCheckable(true);
  mnuViewGraph->setChecked(true);
  mnuViewLegend = mnuView->addAction("&Legend");
  mnuViewLegend->setObjectName("mnuViewLegend");
  mnuViewLegend->setCheckable(true);
  mnuOptions = new QMenu("&Options", this);
  mnuOptions->setObjectName("mnuOptions");
  mnuSpecifyColors = mnuOptions->addAction("Specify &Colors");
  mnuSpecifyColors->setObjectName("mnuSpecifyColors");
  AddMenuBeforeHelp(mnuView);
  AddMenuBeforeHelp(mnuOptions);
  // Help carries no command in this window.
  mnuHelp->disconnect(this);

  connect(mnuViewGraph, &QAction::triggered, this, &MaterialGraphWindow::mnuViewGraph_Click);
  connect(mnuViewLegend, &QAction::triggered, this, &MaterialGraphWindow::mnuViewLegend_Click);
  connect(mnuSpecifyColors, &QAction::triggered, this, &MaterialGraphWindow::mnuSpecifyColors_Click);
  // Print: both pages.
  mnuPrint->disconnect(this);
  // Connected after the disconnect above, which would otherwise drop this slot as well.
  connect(mnuPrint, &QAction::triggered, this, &MaterialGraphWindow::mnuPrintBoth_Click);
  connect(legendPage_, &CanvasWidget::MousePressed, this, [this] { mnuSpecifyColors_Click(); });
  // A resize empties a canvas: each legend is drawn again at its new size
  // (the small one is resized when the window is, maximised or restored).
  for (CanvasWidget* legend : {legendPage_, smallLegend_})
    connect(legend, &CanvasWidget::Resized, this, [this] {
      if (graphLoaded_) DrawLegends();
    });
}

MaterialGraphView& MaterialGraphWindow::materials() { return static_cast<MaterialGraphView&>(view()); }

void MaterialGraphWindow::LoadMaterialGraphData() {
  MaterialGraphLoad load = LoadMaterialGraph(project_);
  // The kind of refusal is read from the end of the message, so the wording tested here must match
  // LoadMaterialGraph's.
  if (!load.data) {
    // A material without points clears the graph and hides the legends; any
    // other refusal keeps what the window showed.
    if (load.message.endsWith("contains no coordinate information.")) {
      graphLoaded_ = false;
      canvasWidget()->canvas().SetBackColor(graphColors[0]);
      canvasWidget()->canvas().Clear();
      canvasWidget()->update();
      border_->hide();
      legendPage_->hide();
    } else {
      // The old picture and view data stay, but Redraw now returns early until a load succeeds.
      graphLoaded_ = false;
    }
    ShowMessage(this, MsgIcon::Exclamation, kDataCheckTitle, load.message);
    return;
  }
  setWindowTitle(load.data->caption);
  materials().Set(std::move(*load.data));
  graphLoaded_ = true;
  // Needs the new material count from Set, and comes before Redraw since a later resize would
  // empty the drawn legend.
  PlaceSmallLegend();
  Redraw();
}

void MaterialGraphWindow::RunTool(PlotTool tool) {
  if (!mnuViewGraph->isChecked()) return;
  PlotWindow::RunTool(tool);
}

void MaterialGraphWindow::Redraw() {
  if (!graphLoaded_) return;
  PlotWindow::Redraw();
  DrawLegends();
}

void MaterialGraphWindow::DrawLegends() {
  const bool any = materials().data().n >= 1;
  border_->setVisible(any && mnuViewGraph->isChecked());
  if (!any) return;
  DrawMaterialLegend(legendPage_->canvas(), smallLegend_->canvas(), materials().data().labels,
                     CurrentGraphStyle());
  legendPage_->update();
  smallLegend_->update();
}

void MaterialGraphWindow::PlaceSmallLegend() {
  QWidget* graph = canvasWidget();
  const int w = graph->width(), h = graph->height();
  // On a canvas of 600 x 500 the box is placed at (480, 60) and measures 114 x 300.
  border_->setGeometry(static_cast<int>(0.8 * w), static_cast<int>(0.12 * h),
                       std::max(40, static_cast<int>(0.19 * w)), std::max(40, static_cast<int>(0.6 * h)));
  const int n = materials().data().n;
  const int inner = border_->width() - border_->verticalScrollBar()->sizeHint().width() - 2;
  // The height follows the row count, not the window: 3 materials give 26 units of 2.8 pixels, cut
  // to 72, and a list taller than the box scrolls.
  smallLegend_->resize(std::max(20, inner), static_cast<int>(kSmallRowPixels / 5 * (5.0 * n + 11)));
}

void MaterialGraphWindow::resizeEvent(QResizeEvent* event) {
  PlotWindow::resizeEvent(event);
  PlaceSmallLegend();
}

void MaterialGraphWindow::Activated() {
  // Every return to this window frames the graph again.
  if (graphLoaded_ && mnuViewGraph->isChecked()) mnuFrame_Click();
}

void MaterialGraphWindow::mnuViewGraph_Click() {
  if (mnuViewLegend->isChecked()) {
    mnuViewLegend->setChecked(false);
    // Set before Redraw, because DrawLegends shows the small legend only while this mark is on.
    mnuViewGraph->setChecked(true);
    Redraw();
  }
  // Clicking a checked item unchecks it before this slot runs, so the mark is put back.
  mnuViewGraph->setChecked(true);
  legendPage_->hide();
  canvasWidget()->show();
  border_->setVisible(graphLoaded_ && materials().data().n >= 1);
}

void MaterialGraphWindow::mnuViewLegend_Click() {
  Redraw();
  canvasWidget()->hide();
  legendPage_->show();
  mnuViewGraph->setChecked(false);
  mnuViewLegend->setChecked(true);
  // Drawn again because the Graph mark is now off, which hides the small legend, and because
  // showing the page may have resized and so emptied it.
  if (graphLoaded_) DrawLegends();
}

void MaterialGraphWindow::mnuSpecifyColors_Click() { RunColorWindowHook(this, kMaterialGraphForm); }

void MaterialGraphWindow::mnuPrintBoth_Click() {
  // The graph, and the legend page below it, each at its own size.
  const QImage graph = canvasWidget()->canvas().Image();
  // The legend is drawn afresh at the graph's size; `small` is a throwaway, needed because
  // DrawMaterialLegend fills two canvases.
  PainterCanvas page(graph.width(), graph.height()), small(10, 10);
  DrawMaterialLegend(page, small, materials().data().labels, CurrentGraphStyle());
  const QImage legend = page.Image();
  QImage both(std::max(graph.width(), legend.width()), graph.height() + legend.height(),
              QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter p(&both);
  p.drawImage(0, 0, graph);
  p.drawImage(0, graph.height(), legend);
  p.end();
  PrintGraphImage(this, both);
}

MaterialGraphWindow* PlotMaterialGraph(Project& project) {
  auto* window = qobject_cast<MaterialGraphWindow*>(LoadedForm(kMaterialGraphForm));
  if (!window) {
    window = new MaterialGraphWindow(project);
    ShowInFrame(window, project.childWidth > 0 ? project.childWidth : kStandardWidthTwips,
                project.childHeight > 0 ? project.childHeight : kStandardHeightTwips);
  }
  // Runs for a reused window too, so each call reads the spillway anew.
  window->LoadMaterialGraphData();
  if (Shell* shell = CurrentShell()) shell->ShowForm(kMaterialGraphForm);
  return window;
}

}  // namespace quelda
