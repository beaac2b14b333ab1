/*
 * Joins a PlotView, the mouse tools and a canvas widget into a graph window with toolbar and
 * menus. Toolbar keys and the tool menu items end in RunTool, mouse signals go through the tool
 * functions with the shared tools_ state, and a changed data window is followed by Redraw, which
 * paints and then shows the draw's messages. Leaving by Exit or by closing shows the screen named
 * in config_.returnForm, with project_.programClosing keeping that from happening twice.
 */
#include "plot/plot_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QToolBar>

#include "common/gui/graph_styles.h"
#include "common/gui/grid_clipboard.h"
#include "common/gui/messages.h"
#include "common/gui/window_helpers.h"
#include "plot/graph_window_parts.h"
#include "project/project.h"

namespace quelda {

void ShowPlotNotices(QWidget* parent, const std::vector<PlotNotice>& notices) {
  for (const PlotNotice& n : notices) ShowMessage(parent, MsgIcon::Exclamation, n.title, n.text);
}

// Takes over config and view; a null view is replaced by a plain PlotView, so the other methods
// use view_ without a test.
PlotWindow::PlotWindow(Project& project, PlotWindowConfig config, std::unique_ptr<PlotView> view,
                       QWidget* parent)
    : QWidget(parent),
      project_(project),
      config_(std::move(config)),
      view_(view ? std::move(view) : std::make_unique<PlotView>()) {
  setObjectName(config_.formName);
  setWindowTitle(config_.caption);
  setMinimumSize(kLeastGraphWindow);

  toolBar_ = MakeGraphToolBar(this, {"Frame", "ZoomIn", "ZoomOut", "Drag", "Pan", "Pointer"},
                              [this](const QString& key) { RunToolKey(key); });
  canvas_ = new CanvasWidget(this);
  canvas_->canvas().SetBackColor(graphColors[0]);
  StackToolBarAndCanvas(this, toolBar_, canvas_);

  mnuFile = new QMenu("&File", this);
  mnuFile->setObjectName("mnuFile");
  mnuPrint = AddNamedItem(mnuFile, "&Print", "mnuPrint");
  mnuFile->addSeparator();
  mnuPreviousScreen = AddNamedItem(mnuFile, "E&xit", "mnuPreviousScreen");
  mnuEdit = new QMenu("&Edit", this);
  mnuEdit->setObjectName("mnuEdit");
  mnuFrame = AddNamedItem(mnuEdit, "&Frame", "mnuFrame");
  mnuZoomIn = AddNamedItem(mnuEdit, "Zoom &In", "mnuZoomIn");
  mnuZoomOut = AddNamedItem(mnuEdit, "Zoom &Out", "mnuZoomOut");
  mnuDrag = AddNamedItem(mnuEdit, "&Drag", "mnuDrag");
  mnuPan = AddNamedItem(mnuEdit, "&Pan", "mnuPan");
  mnuPointer = AddNamedItem(mnuEdit, "P&ointer", "mnuPointer");
  mnuEdit->addSeparator();
  mnuCopyToClipboard = AddNamedItem(mnuEdit, "&Copy To Clipboard", "mnuCopyToClipboard");
  mnuHelpMenu = new QMenu("&Help", this);
  mnuHelpMenu->setObjectName("mnuHelpMenu");
  mnuHelp = AddNamedItem(mnuHelpMenu, "&Help", "mnuHelp");
  // Help must stay last: AddMenuBeforeHelp inserts at size - 1.
  menus_ = {mnuFile, mnuEdit, mnuHelpMenu};

  connect(mnuPrint, &QAction::triggered, this, &PlotWindow::mnuPrint_Click);
  connect(mnuPreviousScreen, &QAction::triggered, this, &PlotWindow::mnuPreviousScreen_Click);
  connect(mnuFrame, &QAction::triggered, this, &PlotWindow::mnuFrame_Click);
  connect(mnuZoomIn, &QAction::triggered, this, [this] { RunTool(PlotTool::ZoomIn); });
  connect(mnuZoomOut, &QAction::triggered, this, [this] { RunTool(PlotTool::ZoomOut); });
  connect(mnuDrag, &QAction::triggered, this, [this] { RunTool(PlotTool::Drag); });
  connect(mnuPan, &QAction::triggered, this, [this] { RunTool(PlotTool::Pan); });
  connect(mnuPointer, &QAction::triggered, this, [this] { RunTool(PlotTool::Pointer); });
  connect(mnuCopyToClipboard, &QAction::triggered, this, &PlotWindow::mnuCopyToClipboard_Click);
  connect(mnuHelp, &QAction::triggered, this, &PlotWindow::mnuHelp_Click);

  connect(canvas_, &CanvasWidget::MousePressed, this, &PlotWindow::OnPress);
  connect(canvas_, &CanvasWidget::MouseMoved, this, &PlotWindow::OnMove);
  connect(canvas_, &CanvasWidget::MouseReleased, this, &PlotWindow::OnRelease);
  connect(canvas_, &CanvasWidget::Resized, this, &PlotWindow::Redraw);
  // The name is read from config_ at the time of the double-click, so a name set by Reconfigure is
  // the one passed.
  connect(canvas_, &CanvasWidget::DoubleClicked, this,
          [this] { RunColorWindowHook(this, config_.formName); });
}

void PlotWindow::RunToolKey(const QString& key) {
  if (const auto tool = ToolOfKey(key)) RunTool(*tool);
}

void PlotWindow::RunTool(PlotTool tool) {
  canvas_->setCursor(CursorFor(ChooseTool(tools_, tool)));
  // ChooseTool has just dropped any band in progress, so its outline goes from the canvas too.
  canvas_->ClearBand();
  if (tool == PlotTool::Frame) {
    view_->window = {};
    Redraw();
  }
}

void PlotWindow::mnuFrame_Click() {
  RunTool(PlotTool::Frame);
  // The second draw starts from the window the first one left, normally fitted and snapped, so
  // startingWindow() then holds those edges and not the zeros that Frame set. The toolbar's Frame
  // key goes straight to RunTool and draws once.
  if (config_.redrawTwice) Redraw();
}

// Changes the name, caption and settings of the existing window but leaves view_ alone and does
// not redraw. The parameter is moved from first, so the lines after that must read config_.
void PlotWindow::Reconfigure(PlotWindowConfig config) {
  config_ = std::move(config);
  setObjectName(config_.formName);
  setWindowTitle(config_.caption);
}

void PlotWindow::AddMenuBeforeHelp(QMenu* menu) { menus_.insert(menus_.size() - 1, menu); }

void PlotWindow::Redraw() {
  const auto notices = view_->DrawGenericGraph(canvas_->canvas(), CurrentGraphStyle());
  canvas_->update();
  // Messages come last, when the view and its picture are complete, so that events run while a
  // message is up do not meet a half-finished draw.
  ShowPlotNotices(this, notices);
}

void PlotWindow::OnPress(int button, double x, double y) {
  if (const auto readout = ToolPress(tools_, view_->window, button, x, y)) {
    const int down = canvas_->Readout()->sizeHint().height();
    const QColor text = config_.readoutInForeground ? ColorOf(graphColors[1]) : QColor(0, 0, 255);
    canvas_->ShowReadout(readout->text, {readout->x, readout->y}, down, text,
                         ColorOf(graphColors[0]));
  }
}

void PlotWindow::OnMove(int, double x, double y) {
  if (ToolMove(tools_, x, y)) canvas_->SetBand({tools_.bandStartX, tools_.bandStartY}, {x, y});
}

void PlotWindow::OnRelease(int, double x, double y) {
  if (tools_.pointerMode == 1) canvas_->HideReadout();
  canvas_->ClearBand();
  // x and y are in the mapping of the last draw, so the new window is computed before Redraw
  // replaces that mapping.
  view_->window = ToolRelease(tools_, view_->window, x, y);
  Redraw();
  if (config_.redrawTwice) Redraw();
}

void PlotWindow::mnuPrint_Click() { PrintGraphImage(this, canvas_->canvas().Image()); }

void PlotWindow::mnuCopyToClipboard_Click() { CopyPictureToClipboard(canvas_->canvas().Image()); }

void PlotWindow::mnuHelp_Click() { ShowHelpTopic(this, config_.helpTopic); }

void PlotWindow::mnuPreviousScreen_Click() {
  ShowFormOrHome(config_.returnForm);
  // closeEvent shows returnForm only while programClosing is 0. The screen has already been shown
  // above, so the flag is raised around the close and put back to 0 afterwards.
  project_.programClosing = -1;
  CloseGraphWindow(this);
  project_.programClosing = 0;
}

void PlotWindow::closeEvent(QCloseEvent* event) {
  // Every way out leads back to the input screen, unless windows are being
  // unloaded together (or Exit, which has shown it already, closes).
  if (project_.programClosing == 0) ShowFormOrHome(config_.returnForm);
  event->accept();
}

}  // namespace quelda
