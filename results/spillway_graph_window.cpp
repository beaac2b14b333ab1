/*
 * Shows a run's graphs as one canvas per tab and turns menu, toolbar and mouse input into changes
 * of model_ followed by a redraw. Each path sets the current frame in model_.frames or another
 * model_ value first and then calls ReDrawGraph(), which draws into the selected tab's canvas. The
 * tab bar drives the stacked pages through GraphTab_Click(), and the stack's index is what the
 * rest of the code takes as the selected tab. The constructor builds widgets without data; Load()
 * fills model_ and must run before the graphs and legends have anything to show. Print and preview
 * compose a new picture for the page, while Save As and Copy take the canvas image as it stands.
 */
#include "results/spillway_graph_window.h"

#include "results/graph_edit_menu.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/gui/canvas_widget.h"
#include "common/gui/grid_clipboard.h"
#include "common/gui/help_topics.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/print_dialog.h"
#include "common/gui/window_helpers.h"
#include "project/project.h"
#include "results/graph_output.h"

namespace quelda {

namespace {

// Cursor image n (10 Drag, 11 Zoom In, 12 Zoom Out, 13 Pan): drawn here so
// that no image file has to travel with the program.
QCursor ToolCursor(int image) {
  // The magnifier's circle spans 2 to 15, so its centre is 8.5 and the hot spot (8, 8) lies in the
  // lens, not at the handle. Image 11 gets a second, vertical stroke that turns the minus of image
  // 12 into a plus. A number that matches no branch falls through to the four-way arrow.
  QPixmap pix(24, 24);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  if (image == 11 || image == 12) {
    p.drawEllipse(QRectF(2, 2, 13, 13));
    p.drawLine(QPointF(13, 13), QPointF(21, 21));
    p.drawLine(QPointF(5, 8.5), QPointF(12, 8.5));
    if (image == 11) p.drawLine(QPointF(8.5, 5), QPointF(8.5, 12));
    return QCursor(pix, 8, 8);
  }
  if (image == 13) {
    p.drawLine(QPointF(12, 2), QPointF(12, 22));
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    p.drawEllipse(QRectF(8, 8, 8, 8));
    return QCursor(pix, 12, 12);
  }
  // Drag: a four-way arrow.
  p.drawLine(QPointF(12, 2), QPointF(12, 22));
  p.drawLine(QPointF(2, 12), QPointF(22, 12));
  // Each tuple is an arrow tip followed by the ends of its two barbs.
  for (const auto& [a, b, c] : {std::tuple{QPointF(12, 2), QPointF(9, 5), QPointF(15, 5)},
                                std::tuple{QPointF(12, 22), QPointF(9, 19), QPointF(15, 19)},
                                std::tuple{QPointF(2, 12), QPointF(5, 9), QPointF(5, 15)},
                                std::tuple{QPointF(22, 12), QPointF(19, 9), QPointF(19, 15)}}) {
    p.drawLine(a, b);
    p.drawLine(a, c);
  }
  return QCursor(pix, 12, 12);
}

// The QPointer becomes null by itself when the dialog deletes itself on closing, so no caller is
// left with a dangling pointer.
QPointer<SpillwayPreviewWindow>& ThePreview() {
  static QPointer<SpillwayPreviewWindow> preview;
  return preview;
}

}  // namespace

SpillwayPreviewWindow* OpenSpillwayPreview() { return ThePreview().data(); }

SpillwayGraphWindow::SpillwayGraphWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("frmGraph");
  setWindowTitle("Graphs");
  setAttribute(Qt::WA_DeleteOnClose);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  // A child widget does not paint its palette's Window colour unless this is set, so the grey
  // would not appear without it.
  setAutoFillBackground(true);
  setMinimumSize(kLeastGraphWindow);
  // The sizes are in twips and are divided down to pixels.
  resize(8450 / kTwipsPerPixel, 7200 / kTwipsPerPixel);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("GraphToolBar");
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("GraphTab");
  for (int t = 0; t < kSpillwayTabCount; ++t) tabs_->addTab(SpillwayTabCaption(t));
  stack_ = new QStackedWidget(this);
  v->addWidget(toolbar_);
  v->addWidget(tabs_);
  v->addWidget(stack_, 1);
  // BuildCanvases() adds its pages to stack_, and the menu and toolbar builders fill the action
  // pointers that Load() uses, so all three run before the constructor ends.
  BuildMenus();
  BuildToolbar();
  BuildCanvases();
  // Connected last on purpose: QTabBar emits currentChanged when its first tab is added, and
  // GraphTab_Click() would then run with no canvases to draw on.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int) {
    static_assert(kSpillwayTabCount == 6);
    // The tab bar has already moved on here, but the stack still shows the old page, so its index
    // is the previous tab.
    const int previous = stack_->currentIndex();
    GraphTab_Click(previous);
  });
}

SpillwayGraphWindow::~SpillwayGraphWindow() = default;

// The menus are not put on a menu bar here; they are collected in menus_ and handed out through
// Menus(). Actions whose check mark or visibility changes later are kept in members.
void SpillwayGraphWindow::BuildMenus() {
  auto* file = new QMenu("&File", this);
  file->setObjectName("mnuFile");
  file->addAction("Save &As...", this, &SpillwayGraphWindow::mnuSaveAs_Click)->setObjectName("mnuSaveAs");
  file->addAction("Print Pre&view ...", this, &SpillwayGraphWindow::mnuPP_Click)->setObjectName("mnuPP");
  file->addAction("&Print...", this, &SpillwayGraphWindow::mnuPrint_Click)->setObjectName("mnuPrint");
  file->addSeparator();
  file->addAction("E&xit", this, &SpillwayGraphWindow::mnuExit_Click)->setObjectName("mnuExit");

  const GraphEditMenu editMenu =
      BuildGraphEditMenu(this, [this] { mnuFrame_Click(); }, [this](MouseTool t) { ToolCommand(t); },
                         [this] { mnuCopyToClipboard_Click(); });
  QMenu* edit = editMenu.menu;
  mnuZoomIn_ = editMenu.zoomIn;
  mnuPointer_ = editMenu.pointer;

  auto* view = new QMenu("&View", this);
  view->setObjectName("mnuView");
  for (int t = 0; t < kSpillwayTabCount; ++t) {
    mnuGraph_[t] = view->addAction(SpillwayViewCaption(t), this, [this, t] { mnuGraph_Click(t); });
    mnuGraph_[t]->setObjectName(QStringLiteral("mnuGraph_%1").arg(t));
  }
  view->addSeparator();
  const char* ext[3] = {"Max. Erosion", "Mean Erosion", "Min. Erosion"};
  for (int i = 0; i < 3; ++i) {
    mnuGraphExt_[i] = view->addAction(ext[i], this, [this, i] { mnuGraphExt_Click(i); });
    mnuGraphExt_[i]->setObjectName(QStringLiteral("mnuGraphExt_%1").arg(i));
    mnuGraphExt_[i]->setCheckable(true);
    // The overlays start checked, and mnuGraphExt_Click() keeps each mark in step with its flag in
    // model_.erosionOverlays.
    mnuGraphExt_[i]->setChecked(true);
  }

  auto* options = new QMenu("&Options", this);
  options->setObjectName("mnuOptions");
  // The colour and line windows return here through "spillwaygraph.open".
  options->addAction("Specify &Colors", this, [this] {
    // The arguments are the same three values Load() takes, sent as text, with the rating-only
    // flag written as "-1" or "0". The line window below gets the same list.
    RunCommand("plot.colors", this, "The graph colour window",
               {"frmGraph", model_.openFileName, model_.outFileName, model_.ratingOnly ? "-1" : "0"});
  })->setObjectName("mnuSpecifyColors");
  options->addAction("Specify &Lines", this, [this] {
    RunCommand("plot.lines", this, "The graph line window",
               {"frmGraph", model_.openFileName, model_.outFileName, model_.ratingOnly ? "-1" : "0"});
  })->setObjectName("mnuSpecifyLines");

  auto* windows = new QMenu("&Windows", this);
  windows->setObjectName("mnuWindows");
  windows->addAction("&Tile", this, [] {
    // Without a shell or an MDI area the item does nothing.
    if (Shell* s = CurrentShell(); s && s->MdiArea()) TileSubWindows(*s->MdiArea(), TileDirection::Vertical);
  })->setObjectName("mnuTile");
  windows->addAction("&Cascade", this, [] {
    if (Shell* s = CurrentShell(); s && s->MdiArea()) CascadeSubWindows(*s->MdiArea());
  })->setObjectName("mnuCascade");
  AddWindowsEntries(*windows, this, mnuWindowsArray_, 7);

  auto* help = new QMenu("&Help", this);
  help->setObjectName("mnuHelp");
  help->addAction("&Help", this, &SpillwayGraphWindow::mnuHelp_Click);
  menus_ = {file, edit, view, options, windows, help};
}

// The first string of each pair becomes the action's object name, by which ToolbarAction() finds
// it, and is also the key ToolbarButton() looks up. The keys here and in that table must stay
// identical; the second string is only the caption.
void SpillwayGraphWindow::BuildToolbar() {
  const std::array<std::pair<const char*, const char*>, 6> buttons = {{{"Frame", "Frame"},
                                                                       {"ZoomIn", "Zoom In"},
                                                                       {"ZoomOut", "Zoom Out"},
                                                                       {"Drag", "Drag"},
                                                                       {"Pan", "Pan"},
                                                                       {"Pointer", "Pointer"}}};
  for (const auto& [key, caption] : buttons) {
    QAction* a = toolbar_->addAction(caption);
    a->setObjectName(key);
    // A copy held by the lambda, since the click comes long after the loop has ended.
    const QString k = key;
    connect(a, &QAction::triggered, this, [this, k] { ToolbarButton(k); });
    toolActions_.append(a);
  }
}

// The legend arrays have two entries, so HasMaterialTable() may be true only for tabs 0 and 1; a
// further tab with a table would need larger arrays and wider range checks in LegendClick() and
// VScroll1_Change().
void SpillwayGraphWindow::BuildCanvases() {
  for (int t = 0; t < kSpillwayTabCount; ++t) {
    auto* pic = new CanvasWidget;
    pic->setObjectName(QStringLiteral("GraphPic_%1").arg(t));
    pic_[t] = pic;
    connect(pic, &CanvasWidget::MousePressed, this, [this, t](int b, double x, double y) { MouseDown(b, x, y, t); });
    connect(pic, &CanvasWidget::MouseMoved, this, [this, t](int, double x, double y) { MouseMove(x, y, t); });
    connect(pic, &CanvasWidget::MouseReleased, this, [this, t](int, double x, double y) { MouseUp(x, y, t); });
    // Only the visible graph is redrawn on a resize; the other tabs are drawn when they are
    // selected.
    connect(pic, &CanvasWidget::Resized, this, [this, t] {
      if (HasMaterialTable(t)) LayoutLegend(t);
      if (SelectedTab() == t) ReDrawGraph(t);
    });
    if (HasMaterialTable(t)) {
      // The row canvas and scroll bar are children of this panel, so Qt clips the rows to it and
      // moving the row canvas is enough to scroll.
      auto* border = new QWidget(pic);
      border->setObjectName(QStringLiteral("BorderPic_%1").arg(t));
      border->setAutoFillBackground(true);
      auto* rows = new CanvasWidget(border);
      rows->setObjectName(QStringLiteral("ScrollPic_%1").arg(t));
      connect(rows, &CanvasWidget::MouseReleased, this, [this, t](int, double, double y) { LegendClick(t, y); });
      connect(rows, &CanvasWidget::Resized, this, [this, t] { DrawLegendRows(t); });
      auto* bar = new QScrollBar(Qt::Vertical, border);
      bar->setObjectName(QStringLiteral("VScroll1_%1").arg(t));
      connect(bar, &QScrollBar::valueChanged, this, [this, t](int) { VScroll1_Change(t); });
      auto* strip = new CanvasWidget(pic);
      strip->setObjectName(QStringLiteral("MaterialPic_%1").arg(t));
      // Hidden until LegendClick() selects a row.
      strip->hide();
      connect(strip, &CanvasWidget::Resized, this, [this, t] {
        if (model_.selectedMaterialRow != -1) DrawStrip(t, model_.selectedMaterialRow);
      });
      border_[t] = border;
      scrollPic_[t] = rows;
      vscroll_[t] = bar;
      materialPic_[t] = strip;
    }
    // Pages are added in tab order, which keeps the stack index equal to the tab index;
    // SelectedTab() depends on that.
    stack_->addWidget(pic);
  }
}

// Scales legend units to pixels, with 600 units to the panel's full height. In a panel 300 pixels
// high, -150 units give -75 pixels.
int SpillwayGraphWindow::PixelY(int k, double legendY) const {
  return static_cast<int>(std::lround(legendY * border_[k]->height() / 600.0));
}

// Places the legend panel, its rows, the scroll bar and the strip from the canvas size, then draws
// the rows. It reads the material count and colours from model_, so Load() calls it only after
// model_.Load(). Each call also takes the legend back to its first row. The std::max(1, ...) terms
// keep every part at least one pixel in size on a very small canvas.
void SpillwayGraphWindow::LayoutLegend(int k) {
  CanvasWidget* pic = pic_[k];
  const int W = pic->width(), H = pic->height();
  border_[k]->setGeometry(LegendPanelRect(pic->size()));
  // A bordered panel in the graph's background colour (the graph does not
  // show through below the rows).
  border_[k]->setStyleSheet(QStringLiteral("QWidget#%1 { border: 1px solid black; background-color: %2; }")
                                .arg(border_[k]->objectName(), ColorOf(model_.style.colors[0]).name()));
  const SpillwayLegendScroll s = SpillwayLegendScrollOf(model_.MaterialCount());
  const int bw = border_[k]->width(), bh = border_[k]->height();
  // The bar takes 22/125 of the panel: 22 pixels when the panel is 125 wide.
  const int barWidth = std::max(1, bw * 22 / 125);
  // Inside the panel's one-pixel border.
  scrollPic_[k]->setGeometry(1, 1, std::max(1, bw - 2), LegendRowsPixels(model_.MaterialCount(), bh));
  vscroll_[k]->setGeometry(bw - barWidth, 0, barWidth, bh);
  // Setting the range and value would otherwise call VScroll1_Change() halfway through the layout.
  // Nothing is lost, because the rows were just placed at y = 1, the position that value 0 stands
  // for.
  vscroll_[k]->blockSignals(true);
  // The lower end is s.max, a negative number when there is something to scroll; std::min keeps
  // the range valid, as 0 to 0, if it is not.
  vscroll_[k]->setRange(std::min(0, s.max), 0);
  vscroll_[k]->setPageStep(std::max(1, s.largeChange));
  vscroll_[k]->setSingleStep(std::max(1, s.smallChange));
  vscroll_[k]->setValue(0);
  vscroll_[k]->blockSignals(false);
  vscroll_[k]->setVisible(s.visible);
  DrawLegendRows(k);
  // The strip: 50-950 across and 845-990 down.
  materialPic_[k]->setGeometry(W * 50 / 1000, H * 845 / 1000, std::max(1, W * 900 / 1000),
                               std::max(1, H * 145 / 1000));
  // The selection outlives a new layout, so its row is drawn again for the strip's new size.
  if (model_.selectedMaterialRow > 0) DrawStrip(k, model_.selectedMaterialRow);
}

// The quelda:: qualifier below is needed: inside the class the bare name finds this member and
// hides the free function that does the drawing.
void SpillwayGraphWindow::DrawLegendRows(int k) {
  // The panel shows once a legend routine draws its rows.
  border_[k]->setVisible(quelda::DrawLegendRows(model_, scrollPic_[k]->canvas()));
  scrollPic_[k]->update();
}

void SpillwayGraphWindow::DrawStrip(int k, int row) {
  PainterCanvas& c = materialPic_[k]->canvas();
  c.SetBackColor(model_.style.colors[0]);
  c.Clear();
  // First and last row are the same, so the table routine is asked for a single line. If no
  // routine is set, the strip stays blank in the background colour.
  int first = row, last = row;
  if (const auto& table = SpillwayRoutines().table) table(model_, c, first, last);
  materialPic_[k]->update();
}

void SpillwayGraphWindow::VScroll1_Change(int k) {
  // The added 1 keeps the rows inside the panel's border. With a panel 300 pixels high, value -100
  // becomes -50 pixels and the rows move to y = -49.
  if (k < 0 || k > 1) return;
  // Values run from 0 down to the negative maximum: the rows move up.
  scrollPic_[k]->move(1, 1 + PixelY(k, vscroll_[k]->value()));
}

void SpillwayGraphWindow::LegendClick(int k, double y) {
  if (k < 0 || k > 1) return;
  // PickLegendRow() compares the old selection with the clicked row and returns both the new
  // selection and whether the strip is to show. The result is stored before any drawing, because
  // the resize handlers read it from model_. Both legends share this one selection.
  const LegendPick pick = PickLegendRow(model_.selectedMaterialRow, LegendRowAt(y));
  model_.selectedMaterialRow = pick.selected;
  const int tab = SelectedTab();
  CanvasWidget* strip = materialPic_[HasMaterialTable(tab) ? tab : k];
  if (!pick.showStrip) {
    strip->hide();
    return;
  }
  // Qt holds back a hidden widget's resize event until it is shown, so drawing after show() comes
  // after that resize. raise() puts the strip above the canvas's other children.
  strip->show();
  strip->raise();
  DrawStrip(HasMaterialTable(tab) ? tab : k, pick.selected);
}

// Null when the window is not inside an MDI sub-window; callers test for that.
QMdiSubWindow* SpillwayGraphWindow::SubWindow() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QAction* SpillwayGraphWindow::ToolbarAction(const QString& key) const {
  for (QAction* a : toolActions_)
    if (a->objectName() == key) return a;
  return nullptr;
}

// Taken from the stack and not from the tab bar: during a tab change the two differ until
// GraphTab_Click() has switched the page.
int SpillwayGraphWindow::SelectedTab() const { return stack_->currentIndex(); }

// Can be called again for another run: it replaces the model's data and starts with fresh mouse
// tools, then sets which tabs are offered and lays out both legends.
void SpillwayGraphWindow::Load(const QString& openFileName, const QString& outFileName, bool ratingOnly) {
  model_.openFileName = openFileName;
  model_.outFileName = outFileName;
  model_.ratingOnly = ratingOnly;
  model_.Load();
  tools_ = MouseTools{};
  mnuZoomIn_->setChecked(true);
  mnuPointer_->setChecked(false);
  for (int t = 0; t < kSpillwayTabCount; ++t) {
    // A rating-only run offers just tabs 2 and 3; its View items follow the tabs.
    const bool offered = !ratingOnly || t == 2 || t == 3;
    tabs_->setTabVisible(t, offered);
    mnuGraph_[t]->setVisible(offered);
  }
  for (int k = 0; k < 2; ++k) LayoutLegend(k);
  ToolCommand(MouseTool::Pointer);
  if (ratingOnly) {
    // With the signal blocked GraphTab_Click() does not run, so the stack has to be switched by
    // hand as well. The graph itself is drawn by a later redraw, such as the one in Activated().
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(3);
    stack_->setCurrentIndex(3);
  }
}

void SpillwayGraphWindow::GetGraphToOpen(int summaryRunCount) {
  const QString caption = summaryRunCount == 0 ? QStringLiteral("Graphics [ Untitled ]")
                                               : "Graphics [ " + model_.openFileName + " ]";
  setWindowTitle(caption);
}

void SpillwayGraphWindow::Activated() {
  if (Shell* s = CurrentShell()) ShowWindowsEntries(mnuWindowsArray_, 7, s->project().childWindowOpen);
  const int tab = SelectedTab();
  ReDrawGraph(tab < 0 ? 1 : tab);
}

// The common end of nearly every command. It draws with the state already in model_, so callers
// set the frame or flag first. update() only schedules the painting; the canvas image that Save As
// and Copy read is what was last drawn here.
void SpillwayGraphWindow::ReDrawGraph(int tab) {
  if (tab < 0 || tab >= kSpillwayTabCount) return;
  CanvasWidget* pic = pic_[tab];
  model_.Draw(tab, pic->canvas());
  pic->update();
}

// Runs after the tab bar has changed and brings the stack into line with it. The stack must switch
// before mnuFrame_Click(), which redraws whatever SelectedTab() returns.
void SpillwayGraphWindow::GraphTab_Click(int previousTab) {
  const int tab = tabs_->currentIndex();
  if (tab < 0) return;
  (void)previousTab;
  stack_->setCurrentIndex(tab);
  model_.frames.frame = Current(model_.frames.graphZoom[tab]);
  ReDrawGraph(tab);
  // A tab change always ends at the full extent.
  mnuFrame_Click();
}

// Choosing the tab already shown returns it to its stored frame, which is how a zoomed view can
// come back after Frame. Choosing another tab goes through the tab bar and ends at the full
// extent.
void SpillwayGraphWindow::mnuGraph_Click(int tab) {
  if (tab < 0 || tab >= kSpillwayTabCount) return;
  if (tabs_->currentIndex() != tab) {
    tabs_->setCurrentIndex(tab);  // runs GraphTab_Click
    return;
  }
  stack_->setCurrentIndex(tab);
  model_.frames.frame = Current(model_.frames.graphZoom[tab]);
  ReDrawGraph(tab);
}

void SpillwayGraphWindow::SetMouse(int image) {
  // Set on every canvas, so the tool's cursor stays the same after a tab change. Image 0 gives the
  // default cursor back.
  for (CanvasWidget* pic : pic_) {
    if (image == 0)
      pic->unsetCursor();
    else
      pic->setCursor(ToolCursor(image));
  }
}

void SpillwayGraphWindow::ToolCommand(MouseTool tool) {
  // Frame acts at once, resetting the view and redrawing; the other tools only change the mouse
  // state and cursor until a gesture follows.
  if (tool == MouseTool::Frame) {
    mnuFrame_Click();
    return;
  }
  SetMouse(tools_.Command(tool));
}

void SpillwayGraphWindow::mnuFrame_Click() {
  SetMouse(tools_.Command(MouseTool::Frame));
  // Only the current frame is replaced. The tab's entry in graphZoom is not touched here.
  model_.frames.frame = PlotFrame{};
  ReDrawGraph(SelectedTab());
}

void SpillwayGraphWindow::ToolbarButton(const QString& key) {
  static const std::array<std::pair<const char*, MouseTool>, 6> keys = {{{"Frame", MouseTool::Frame},
                                                                        {"ZoomIn", MouseTool::ZoomIn},
                                                                        {"ZoomOut", MouseTool::ZoomOut},
                                                                        {"Drag", MouseTool::Drag},
                                                                        {"Pan", MouseTool::Pan},
                                                                        {"Pointer", MouseTool::Pointer}}};
  // An unknown key matches nothing and is ignored.
  for (const auto& [k, tool] : keys)
    if (key == QLatin1String(k)) {
      ToolCommand(tool);
      return;
    }
}

void SpillwayGraphWindow::mnuGraphExt_Click(int which) {
  if (which < 0 || which > 2) return;
  // Qt has already toggled a checkable action when its menu item is clicked, so the mark is set
  // from the model's flag and not toggled again. With the flag true, the mark becomes false and
  // then the flag does too. A direct call without a click ends the same way. The mark must be set
  // first, as it is worked out from the old flag.
  mnuGraphExt_[which]->setChecked(!model_.erosionOverlays[which]);
  model_.erosionOverlays[which] = !model_.erosionOverlays[which];
  // Other tabs are not redrawn here; the erosion tab shows the new flag when it is next drawn.
  if (SelectedTab() == 1) ReDrawGraph(1);
}

void SpillwayGraphWindow::MouseDown(int button, double x, double y, int tab) {
  // Press() sees every button press, so tools_ can follow the gesture; the read-out appears only
  // when it returns true.
  if (tools_.Press(button, x, y, tab)) {
    const QColor text = ColorOf(model_.style.colors[1]);
    const QColor back = ColorOf(model_.style.colors[0]);
    pic_[tab]->ShowReadout(SpillwayReadoutText(model_, tab, x, y), {x, y}, 19, text, back);
  }
}

void SpillwayGraphWindow::MouseMove(double x, double y, int tab) {
  // Move() returns two corner points while a band is to be drawn, and nothing otherwise.
  if (const auto band = tools_.Move(x, y, tab)) pic_[tab]->SetBand(band->first, band->second);
}

void SpillwayGraphWindow::MouseUp(double x, double y, int tab) {
  // Must come before the redraw, because Release() updates model_.frames and ReDrawGraph() then
  // draws in that frame.
  const ToolRelease r = tools_.Release(x, y, tab, model_.frames);
  pic_[tab]->ClearBand();
  if (r.hideReadout) pic_[tab]->HideReadout();
  // The release has loaded the tab's stored frame (or the new one of a
  // zoom, pan or drag): a pointer click redraws in the view it was made in.
  ReDrawGraph(tab);
}

void SpillwayGraphWindow::mnuPrint_Click() {
  const int tab = SelectedTab();
  PrintDialog dialog;
  dialog.flags = kPrintDialogFlags;
  dialog.SetMin(1);
  dialog.CancelError = true;
  // Leaving the dialog without printing ends the command silently; the error message is for a
  // failed print or no selected tab. The tab is tested before it is used as an index.
  if (!dialog.ShowPrinter()) return;
  // The picture drawn anew for the printable area of the page.
  if (tab < 0 || !PrintPicture(PagePicture(model_, tab, pic_[tab]->size(), PrintableAreaPixels())))
    ShowMessage(this, MsgIcon::Exclamation, kPrintErrorTitle, kPrintErrorText);
}

void SpillwayGraphWindow::mnuPP_Click() {
  const int tab = SelectedTab();
  if (tab < 0) return;
  const QImage picture = PagePicture(model_, tab, pic_[tab]->size(), PrintableAreaPixels());
  // One preview at a time. The old dialog's deletion cannot clear ThePreview() once it points to
  // the new one.
  if (SpillwayPreviewWindow* old = ThePreview()) old->close();
  auto* preview = new SpillwayPreviewWindow(picture, SpillwayTabCaption(tab), window());
  // A null page means the constructor gave up early. The dialog has not been shown, so it is
  // deleted directly and never reaches ThePreview().
  if (preview->Page().isNull()) {
    delete preview;
    ShowMessage(this, MsgIcon::Exclamation, "Error Message", "Unable to generate print preview.");
    return;
  }
  ThePreview() = preview;
  preview->show();
}

void SpillwayGraphWindow::mnuSaveAs_Click() {
  const QString path = ChooseFile(this, SpillwaySaveRequest());
  // An empty path means no file was chosen, which is not reported as an error.
  if (path.isEmpty()) return;
  const int tab = SelectedTab();
  if (!SaveSpillwayTab(model_, tab, pic_[tab]->canvas().Image(), path))
    ShowMessage(this, MsgIcon::Exclamation, kSaveErrorTitle, kSaveErrorText);
}

void SpillwayGraphWindow::mnuCopyToClipboard_Click() {
  const int tab = SelectedTab();
  if (tab >= 0) CopyPictureToClipboard(pic_[tab]->canvas().Image());
}

void SpillwayGraphWindow::mnuExit_Click() {
  // Closing the sub-window closes its contents too, so closeEvent() runs on either path.
  if (QMdiSubWindow* sub = SubWindow())
    sub->close();
  else
    close();
}

void SpillwayGraphWindow::mnuHelp_Click() { ShowHelpTopic(this, kHelpSpillwayGraphs); }

void SpillwayGraphWindow::closeEvent(QCloseEvent* event) {
  // Closing the sub-window at the end can send another close here, and this flag makes the
  // clean-up and the Closed() signal happen once only.
  if (!closing_) {
    closing_ = true;
    // The slot is cleared only if it still holds this window, so another window registered there
    // is left alone. FindFormToBuildItems() runs after the slot has been emptied.
    if (Shell* s = CurrentShell(); s && s->ChildWindow(7) == this) {
      s->RemoveData(7);
      s->SetChildWindow(7, nullptr);
      s->FindFormToBuildItems();
    }
    emit Closed();
  }
  QWidget::closeEvent(event);
  // Closed as a registered window (the frame closes them with the project),
  // the contents take their sub-window along: no empty frame stays.
  if (QMdiSubWindow* sub = SubWindow(); sub && event->isAccepted()) sub->close();
}

// ---------------------------------------------------------------- preview

SpillwayPreviewWindow::SpillwayPreviewWindow(const QImage& picture, const QString& tabCaption, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmGraphPP");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tabCaption + " Print Preview");
  setWindowModality(Qt::ApplicationModal);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                 Qt::WindowTitleHint);
  // The page at screen resolution, the picture where printing puts it.
  const QSize page = PagePixels();
  // Returns with page_ null and no child widgets; the caller must check Page() before showing the
  // dialog.
  if (picture.isNull() || page.isEmpty()) return;
  page_ = QImage(page, QImage::Format_RGB32);
  page_.fill(Qt::white);
  {
    // The inner block ends the painter before page_ is turned into a pixmap below.
    QPainter p(&page_);
    const QRect area(PrintableAreaOffsetPixels(), PrintableAreaPixels());
    // The picture is scaled to the largest size that fits without distortion and placed at the
    // area's top left, not centred. A 400 by 300 picture in a 700 by 900 area becomes 700 by 525.
    const QSize fitted = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(area.topLeft(), fitted), picture);
  }
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu("&File");
  file->addAction("E&xit", this, &QDialog::close)->setObjectName("mnuExit");
  v->setMenuBar(bar);
  auto* area = new QScrollArea(this);
  auto* label = new QLabel;
  label->setObjectName("GraphicsPicture");
  label->setPixmap(QPixmap::fromImage(page_));
  area->setWidget(label);
  v->addWidget(area);
  // Leaves a margin around the page but caps the window, and the scroll area covers the rest. A
  // page of 816 by 1056 pixels gives a window of 856 by 800.
  resize(std::min(page.width() + 40, 1000), std::min(page.height() + 60, 800));
}

}  // namespace quelda
