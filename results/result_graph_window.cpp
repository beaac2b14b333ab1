/*
 * Runs the result graph window: one stacked page per graph, with the toolbar, menus, mouse
 * gestures and animation slider that act on it. A command first puts the wanted view in
 * model_.frames.frame, then DrawGraph hands the canvas to the catalogue, or for graph 17 to the
 * AnimationPlayer. Redraws after a resize or a colour change take the view back from graphZoom,
 * and drawn_ tells which pages have a picture to renew. Load must come before the window is shown;
 * it resets the model, the tools and the animation source ahead of the first draw.
 */
#include "results/result_graph_window.h"

#include "results/graph_edit_menu.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/gui/graph_styles.h"
#include "common/gui/grid_clipboard.h"
#include "common/gui/help_topics.h"
#include "common/gui/mdi_arrange.h"
#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/window_helpers.h"
#include "project/project.h"
#include "common/gui/canvas_widget.h"
#include "results/graph_output.h"
#include "results/graph_primitives.h"
#include "results/material_layers.h"
#include "results/spill_run_files.h"

namespace quelda {

namespace {

// Image 0 and any number not listed give the plain arrow.
Qt::CursorShape CursorShapeOf(int image) {
  switch (image) {
    case 10: return Qt::OpenHandCursor;
    case 11: return Qt::CrossCursor;
    case 12: return Qt::PointingHandCursor;
    case 13: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

// The frame loop's view of graph 17: the registered animation's frames and
// this window's slider and second panel.
class ResultGraphWindow::SliderFrames : public FrameSource {
 public:
  // Keeps a reference to the window, which owns this object through frames17_ and so outlives it.
  SliderFrames(ResultGraphWindow& w, AnimationFrames frames) : w_(w), frames_(std::move(frames)) {}
  std::optional<int> ReadRows() override {
    // The slider row keeps its height whether the slider shows or not, so
    // neither this nor ShowMessage re-lays the page.
    w_.slider_->setVisible(true);
    w_.sliderText_->setVisible(true);
    // A callback the animation did not supply counts as no rows.
    return frames_.readRows ? frames_.readRows() : std::nullopt;
  }
  QString TimeText(int row) override { return frames_.timeText ? frames_.timeText(row) : QString(); }
  bool DrawFrame(int row) override {
    const bool ok = frames_.drawFrame && frames_.drawFrame(row);
    // A scaling failure is recorded in the model's frames by the draw, so it has to be collected
    // here; both panels are then repainted even when drawing gave false.
    w_.ReportScalingFailure();
    w_.pic_[17]->update();
    w_.picA_->update();
    return ok;
  }
  void ShowMessage(const QString& message) override {
    w_.slider_->setVisible(false);
    w_.sliderText_->setVisible(false);
    quelda::Canvas& c = w_.picA_->canvas();
    c.Clear();
    DrawTitle(c, message, w_.model_.style);
    w_.picA_->update();
  }
  void SliderChanged(int max, int value, const QString& time) override {
    // The player moves the slider here, so its signals are held back; they stand for the user's
    // moves.
    const QSignalBlocker block(w_.slider_);
    // The maximum goes first because QSlider limits a value to its range: with an old maximum of
    // 10, a value of 30 would end at 10.
    w_.slider_->setMaximum(max);
    w_.slider_->setValue(value);
    w_.sliderText_->setText(time);
  }

 private:
  ResultGraphWindow& w_;
  AnimationFrames frames_;
};

ResultGraphWindow::ResultGraphWindow(Project* project, QWidget* parent)
    : QWidget(parent), project_(project) {
  setObjectName("frmOutputGraph");
  setWindowTitle("Graphs");
  player_ = new AnimationPlayer(this);
  // At most 25 frames a second, so that Play stays watchable.
  player_->SetFrameTime(kAnimationFrameMsec);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // BuildToolbar and BuildPages create the widgets that the layout lines after them add, so they
  // must come first.
  BuildToolbar();
  layout->addWidget(toolbar_);
  BuildPages();
  layout->addWidget(stack_, 1);
  BuildMenus();
  resize(kRestoredWidthTwips / kTwipsPerPixel, kRestoredHeightTwips / kTwipsPerPixel);
  setMinimumSize(kLeastGraphWindow);
}

// frames17_ is destroyed with the members, before Qt deletes the child player, so the player must
// not be left running on it.
ResultGraphWindow::~ResultGraphWindow() { player_->Stop(); }

void ResultGraphWindow::BuildToolbar() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("GraphToolBar");
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Buttons are found by their key; the captions read as words.
  const char* captions[13] = {"Frame", "Zoom In", "Zoom Out", "Drag", "Pan", "Pointer", "Rewind",
                              "Play", "Jump Back", "Step Back", "Jump Forward", "Step Forward", "Pause"};
  // i is also the ToolbarKey value, so the captions must stay in the order of that enum;
  // ShowAnimationButtons relies on the same order.
  for (int i = 0; i < 13; ++i) {
    const QString key = ToolbarKeyText(static_cast<ToolbarKey>(i));
    QAction* a = toolbar_->addAction(captions[i]);
    a->setObjectName(key);
    toolActions_[i] = a;
    connect(a, &QAction::triggered, this, [this, key] { ToolbarButton(key); });
  }
}

QAction* ResultGraphWindow::ToolbarAction(const QString& key) const {
  const auto k = ToolbarKeyOf(key);
  return k ? toolActions_[static_cast<int>(*k)] : nullptr;
}

void ResultGraphWindow::BuildPages() {
  stack_ = new QStackedWidget(this);
  stack_->setObjectName("GraphTab");
  // Every turn adds one page to the stack, so the page index equals the graph number, which the
  // setCurrentIndex calls rely on.
  for (int g = 0; g < kGraphCount; ++g) {
    auto* pic = new CanvasWidget;
    pic->setObjectName(QStringLiteral("Pic1_%1").arg(g));
    pic_[g] = pic;
    connect(pic, &CanvasWidget::MousePressed, this,
            [this, g](int b, double x, double y) { MouseDown(b, x, y, g, Panel::Main); });
    connect(pic, &CanvasWidget::MouseMoved, this,
            [this, g](int, double x, double y) { MouseMove(x, y, g, Panel::Main); });
    connect(pic, &CanvasWidget::MouseReleased, this,
            [this, g](int, double x, double y) { MouseUp(x, y, g, Panel::Main); });
    // Strong focus lets the canvas receive key presses, which eventFilter picks up and assigns to
    // a page through the graphNumber property.
    pic->setFocusPolicy(Qt::StrongFocus);
    pic->setProperty("graphNumber", g);
    pic->installEventFilter(this);
    connect(pic, &CanvasWidget::DoubleClicked, this, &ResultGraphWindow::CanvasDoubleClick);
    connect(pic, &CanvasWidget::Resized, this, [this, g] { CanvasResized(g); });
    if (g == 17) {
      // Two panels sharing the page, the second on top, and the slider.
      auto* page = new QWidget;
      auto* v = new QVBoxLayout(page);
      v->setContentsMargins(0, 0, 0, 0);
      v->setSpacing(0);
      picA_ = new CanvasWidget;
      picA_->setObjectName("Pic1A_17");
      connect(picA_, &CanvasWidget::MousePressed, this,
              [this](int b, double x, double y) { MouseDown(b, x, y, 17, Panel::Second); });
      connect(picA_, &CanvasWidget::MouseMoved, this,
              [this](int, double x, double y) { MouseMove(x, y, 17, Panel::Second); });
      connect(picA_, &CanvasWidget::MouseReleased, this,
              [this](int, double x, double y) { MouseUp(x, y, 17, Panel::Second); });
      // A resize of either panel is reported as graph 17, since both are drawn together.
      connect(picA_, &CanvasWidget::Resized, this, [this] { CanvasResized(17); });
      picA_->setFocusPolicy(Qt::StrongFocus);
      picA_->setProperty("graphNumber", 17);
      picA_->installEventFilter(this);
      connect(picA_, &CanvasWidget::DoubleClicked, this, &ResultGraphWindow::CanvasDoubleClick);
      v->addWidget(picA_, 1);
      v->addWidget(pic, 1);
      auto* row = new QWidget;
      row->setObjectName("SliderRow");
      row->setAutoFillBackground(true);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(4, 2, 4, 2);
      sliderText_ = new QLabel;
      sliderText_->setObjectName("SliderText");
      QFont bold = sliderText_->font();
      bold.setBold(true);
      sliderText_->setFont(bold);
      sliderText_->setMinimumWidth(80);
      slider_ = new QSlider(Qt::Horizontal);
      slider_->setObjectName("Slider");
      slider_->setMinimum(0);
      // While the knob is dragged nothing is drawn; the frame chosen is drawn at the release.
      connect(slider_, &QSlider::sliderReleased, this, [this] { SliderClick(slider_->value()); });
      connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
        // A click on the groove moves by a page: the frame chosen is drawn
        // once the slider has moved.
        if (action != QAbstractSlider::SliderMove)
          QMetaObject::invokeMethod(this, [this] { SliderClick(slider_->value()); }, Qt::QueuedConnection);
      });
      h->addWidget(sliderText_);
      h->addWidget(slider_, 1);
      // The row is part of the page's fixed layout: showing and hiding the
      // slider inside it never resizes the two panels (a resize redraws
      // graph 17, which would show or hide the slider again).
      row->setFixedHeight(std::max(slider_->sizeHint().height(), sliderText_->sizeHint().height()) + 4);
      v->addWidget(row);
      stack_->addWidget(page);
    } else if (g == 12 || g == 13) {
      // The material legend of the spillway geology and erosion graphs: a
      // bordered panel at the right whose rows scroll.
      const int k = g - 12;
      // A child of the canvas widget and outside any layout, so it floats over the picture;
      // LayoutLegend places it.
      auto* border = new QWidget(pic);
      border->setObjectName(QStringLiteral("BorderPic_%1").arg(k));
      border->setAttribute(Qt::WA_StyledBackground);
      auto* scrollPic = new CanvasWidget(border);
      scrollPic->setObjectName(QStringLiteral("ScrollPic_%1").arg(k));
      connect(scrollPic, &CanvasWidget::Resized, this, [this, k] { DrawLegendRows(k); });
      auto* bar = new QScrollBar(Qt::Vertical, pic);
      bar->setObjectName(QStringLiteral("VScroll1_%1").arg(k));
      // The value is in 600ths of the border height: -300 with a border 400 high gives 1 - 200 =
      // -199, which moves the rows up by half the panel.
      connect(bar, &QScrollBar::valueChanged, this, [this, k](int value) {
        // Values run from 0 down to the negative maximum: the rows move up.
        legendScrollPic_[k]->move(1, 1 + value * legendBorder_[k]->height() / 600);
      });
      legendBorder_[k] = border;
      legendScrollPic_[k] = scrollPic;
      legendScroll_[k] = bar;
      stack_->addWidget(pic);
    } else {
      stack_->addWidget(pic);
    }
  }
}

void ResultGraphWindow::BuildMenus() {
  auto* file = new QMenu("&File", this);
  file->setObjectName("mnuFile");
  mnuSaveAs_ = file->addAction("Save &As...", this, &ResultGraphWindow::mnuSaveAs_Click);
  mnuSaveAs_->setObjectName("mnuSaveAs");
  mnuPrint_ = file->addAction("&Print...", this, &ResultGraphWindow::mnuPrint_Click);
  mnuPrint_->setObjectName("mnuPrint");
  file->addSeparator();
  file->addAction("E&xit", this, &ResultGraphWindow::mnuExit_Click)->setObjectName("mnuExit");

  const GraphEditMenu editMenu =
      BuildGraphEditMenu(this, [this] { mnuFrame_Click(); }, [this](MouseTool t) { ToolCommand(t); },
                         [this] { mnuCopyToClipboard_Click(); });
  QMenu* edit = editMenu.menu;
  mnuZoomIn_ = editMenu.zoomIn;
  mnuPointer_ = editMenu.pointer;

  viewMenu_ = new QMenu("&View", this);
  viewMenu_->setObjectName("mnuView");
  // The entries are made without text; SetGraphMenuCaptions names them in Load, when the kind of
  // run is known.
  for (int i = 0; i < kViewEntryCount; ++i) {
    QAction* a = viewMenu_->addAction(QString(), this, [this, i] { mnuGraph_Click(i); });
    a->setObjectName(QStringLiteral("mnuGraph_%1").arg(i));
    mnuGraph_[i] = a;
  }
  mnuNullGraph_[0] = viewMenu_->addSeparator();
  const char* erosion[3] = {"Max Erosion", "Mean Erosion", "Min Erosion"};
  const char* hydro[3] = {"Max Hydrograph", "Mean Hydrograph", "Min Hydrograph"};
  for (int i = 0; i < 3; ++i) {
    mnuGraphExt_[i] = viewMenu_->addAction(erosion[i], this, [this, i] { mnuGraphExt_Click(i, false); });
    mnuGraphExt_[i]->setCheckable(true);
    mnuGraphExt_[i]->setChecked(true);
  }
  mnuNullGraph_[1] = viewMenu_->addSeparator();
  for (int i = 0; i < 3; ++i) {
    mnuGraphExt2_[i] = viewMenu_->addAction(hydro[i], this, [this, i] { mnuGraphExt_Click(i, true); });
    mnuGraphExt2_[i]->setCheckable(true);
    mnuGraphExt2_[i]->setChecked(true);
  }

  auto* windows = new QMenu("&Windows", this);
  windows->setObjectName("mnuWindows");
  windows->addAction("&Tile", this, [] {
    if (Shell* s = CurrentShell(); s && s->MdiArea()) TileSubWindows(*s->MdiArea(), TileDirection::Grid);
  })->setObjectName("mnuTile");
  windows->addAction("&Cascade", this, &ResultGraphWindow::mnuCascade_Click)->setObjectName("mnuCascade");
  // Choosing an entry leaves only this window's own entry ticked.
  AddWindowsEntries(*windows, this, mnuWindowsArray_, 3);
  mnuWindowsArray_[0]->setVisible(false);

  auto* help = new QMenu("&Help", this);
  help->setObjectName("mnuHelp");
  help->addAction("&Help", this, &ResultGraphWindow::mnuHelp_Click);
  menus_ = {file, edit, viewMenu_, windows, help};
}

QMdiSubWindow* ResultGraphWindow::SubWindow() const {
  // Null while the window is not held directly by a sub-window; callers check for that.
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

CanvasWidget* ResultGraphWindow::Canvas(int g) const {
  return g >= 0 && g < kGraphCount ? pic_[g] : nullptr;
}

void ResultGraphWindow::SetGraphMenuCaptions() {
  const RunKind kind = model_.internalErosion ? RunKind::InternalErosion : RunKind::Overtopping;
  for (int i = 0; i < kViewEntryCount; ++i) {
    QAction* a = mnuGraph_[i];
    const bool separator = ViewEntryIsSeparator(i, kind);
    // The same action serves either kind of run, so its separator state is set both ways and old
    // text is cleared.
    a->setSeparator(separator);
    a->setText(separator ? QString() : ViewCaption(i, kind));
    a->setVisible(ViewEntryVisible(i, model_.spillwayMode));
  }
}

void ResultGraphWindow::ShowAnimationButtons(bool show) {
  // Indexes 6 to 12 are the buttons from Rewind to Pause.
  for (int i = 6; i < 13; ++i) toolActions_[i]->setVisible(show);
}

void ResultGraphWindow::Load(const QString& openFileName, const QString& outFileName,
                             bool internalErosion, bool spillwayMode) {
  // Stopped before anything else, because the frames it plays from are thrown away further down.
  player_->Stop();
  model_.openFileName = openFileName;
  model_.outFileName = outFileName;
  model_.internalErosion = internalErosion;
  model_.spillwayMode = spillwayMode;
  ShowAnimationButtons(false);
  model_.Load();
  tools_ = MouseTools{};
  // The check marks repeat the state of a new MouseTools: zoom-in armed, pointer off.
  mnuZoomIn_->setChecked(true);
  mnuPointer_->setChecked(false);
  for (auto* pic : pic_) pic->setCursor(Qt::ArrowCursor);
  SetGraphMenuCaptions();
  // A resize before the first draw of a page then draws nothing.
  drawn_.fill(false);
  mnuSaveAs_->setEnabled(true);
  mnuPrint_->setEnabled(true);
  TakeCurrentStyle();
  for (CanvasWidget* pic : pic_) pic->canvas().Clear();
  picA_->canvas().Clear();
  // Names and style have to be in place before LayoutLegend, which sizes and draws the rows from
  // them.
  legendNames_ = spillwayMode ? JobMaterialNames(openFileName) : std::vector<QString>{};
  for (int k = 0; k < 2; ++k) LayoutLegend(k);
  frames17_.reset();
  // Without an animation for this run frames17_ stays null and so does the player's source;
  // StartAnimation then has the catalogue draw graph 17 instead.
  if (auto anim = MakeAnimation(model_, CanvasesOf(17))) {
    frames17_ = std::make_unique<SliderFrames>(*this, std::move(*anim));
  }
  ReportScalingFailure();
  player_->SetSource(frames17_.get());
  shownGraph_ = model_.spillwayMode ? 12 : 0;
  stack_->setCurrentIndex(shownGraph_);
  GetGraphToOpen();
  // The group overlay switches belong to the spillway graphs.
  for (auto* a : mnuGraphExt_) a->setVisible(model_.spillwayMode);
  for (auto* a : mnuGraphExt2_) a->setVisible(model_.spillwayMode);
  for (auto* a : mnuNullGraph_) a->setVisible(model_.spillwayMode);
  // model_.Load keeps the overlay switches, so the check marks are taken from them and not set to
  // a default.
  for (size_t i = 0; i < 3; ++i) {
    mnuGraphExt_[i]->setChecked(model_.erosionOverlays[i]);
    mnuGraphExt2_[i]->setChecked(model_.hydrographOverlays[i]);
  }
}

// Copies the colours and line types in force and recolours the canvas backgrounds and the slider
// row. Pictures already drawn keep their old colours until the caller redraws them.
void ResultGraphWindow::TakeCurrentStyle() {
  model_.style = CurrentGraphStyle();
  const QColor back = ColorOf(StyleColor(model_.style, 0));
  for (CanvasWidget* pic : pic_) pic->canvas().SetBackColor(StyleColor(model_.style, 0));
  picA_->canvas().SetBackColor(StyleColor(model_.style, 0));
  // The slider row in the graph background colour.
  QWidget* row = slider_->parentWidget();
  QPalette pal = row->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, ColorOf(StyleColor(model_.style, 1)));
  row->setPalette(pal);
  slider_->setPalette(pal);
}

void ResultGraphWindow::RestyleIfChanged() {
  const GraphStyle now = CurrentGraphStyle();
  // Called at each show and activation, so unchanged settings must cost no redraw.
  if (now.colors == model_.style.colors && now.lineStyles == model_.style.lineStyles &&
      now.lineWidths == model_.style.lineWidths)
    return;
  TakeCurrentStyle();
  for (int k = 0; k < 2; ++k) LayoutLegend(k);
  // Every page drawn so far is drawn again in the view it showed, the page
  // in front last; graph 17 shows its frame at the slider again.
  const PlotFrame kept = model_.frames.frame;
  for (int g = 0; g < kGraphCount; ++g) {
    if (!drawn_[g] || g == shownGraph_) continue;
    model_.frames.frame = Current(model_.frames.graphZoom[g]);
    ReDrawGraph(g);
  }
  // Loaded last, so that frames.frame belongs to the page in front when the method ends.
  model_.frames.frame = Current(model_.frames.graphZoom[shownGraph_]);
  if (drawn_[shownGraph_]) ReDrawGraph(shownGraph_);
  // The shown page had no picture to renew, so the frame replaced above is put back.
  if (!drawn_[shownGraph_]) model_.frames.frame = kept;
}

void ResultGraphWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Back from the colour or line window: the new colours show at once.
  RestyleIfChanged();
}

GraphCanvases ResultGraphWindow::CanvasesOf(int g) {
  return {pic_[g]->canvas(), g == 17 ? &picA_->canvas() : nullptr};
}

// Draws in the view that frames.frame holds; the caller sets it and clears the canvas first. Graph
// 17 takes another way because the player draws its frames, and SliderFrames repaints the panels.
void ResultGraphWindow::DrawGraph(int g) {
  if (g == 17) {
    StartAnimation();
    return;
  }
  DrawCatalogueGraph(model_, g, CanvasesOf(g));
  ReportScalingFailure();
  // From now on a resize or a change of style redraws this page.
  drawn_[g] = true;
  pic_[g]->update();
}

void ResultGraphWindow::ReportScalingFailure() {
  if (TakeScalingFailure(model_.frames))
    ShowMessage(this, MsgIcon::Exclamation, kScalingErrorTitle, kScalingErrorText);
}

void ResultGraphWindow::StartAnimation() {
  drawn_[17] = true;
  // A resize that this draw causes itself asks for one later redraw, never
  // for a draw inside this one.
  const QScopedValueRollback<bool> drawing(drawing17_, true);
  // No animation is registered for this run: the slider has nothing to step through and is hidden.
  if (!frames17_) {
    slider_->setVisible(false);
    sliderText_->setVisible(false);
    pic_[17]->canvas().Clear();
    DrawCatalogueGraph(model_, 17, CanvasesOf(17));
    ReportScalingFailure();
    pic_[17]->update();
    picA_->update();
    return;
  }
  player_->Start(model_.animation);
}

// Draws the first graph of the run kind, 12 for spillway runs and otherwise 0, without touching
// shownGraph_ or the stack, so a refresh leaves the user on the page in front.
void ResultGraphWindow::GetGraphToOpen() {
  setWindowTitle(QStringLiteral("Graphics [ ") + model_.outFileName + QStringLiteral(" ]"));
  // -1 is no graph's number; ReDrawGraph and mnuGraph_Click set it the same way before they draw.
  model_.frames.extentGraphNum = -1;
  const int g = model_.spillwayMode ? 12 : 0;
  pic_[g]->canvas().Clear();
  DrawGraph(g);
}

// Clears and draws graph g in whatever frame is current, so a caller that wants the stored view
// loads it from graphZoom first; an empty frame gives the full extent.
void ResultGraphWindow::ReDrawGraph(int g) {
  if (g < 0 || g >= kGraphCount) return;
  pic_[g]->canvas().Clear();
  model_.frames.extentGraphNum = -1;
  if (g == 17) {
    // Has to come before DrawGraph, which passes this state to the player.
    AnimationRedraw(model_.animation);
    picA_->canvas().Clear();
  }
  DrawGraph(g);
}

void ResultGraphWindow::mnuGraph_Click(int entry) {
  if (entry < 0 || entry >= kViewEntryCount) return;
  const RunKind kind = model_.internalErosion ? RunKind::InternalErosion : RunKind::Overtopping;
  // Hidden for every choice and shown again below when graph 17 is chosen.
  ShowAnimationButtons(false);
  const int n = MenuGraphMap()[entry];
  if (n < 0 || n >= kGraphCount || ViewEntryIsSeparator(entry, kind)) return;
  // Playing would otherwise go on behind the new page.
  player_->Stop();
  shownGraph_ = n;
  stack_->setCurrentIndex(n);
  model_.frames.frame = Current(model_.frames.graphZoom[n]);
  model_.frames.extentGraphNum = -1;
  pic_[n]->canvas().Clear();
  if (n == 17) {
    ShowAnimationButtons(true);
    AnimationViewChoice(model_.animation);
    {
      const QSignalBlocker block(slider_);
      slider_->setValue(0);
    }
    picA_->canvas().Clear();
  }
  // For graph 22 this is the one draw. The others are drawn again by the Frame command below, with
  // an empty frame; it also disarms the zoom and ends Pan and Drag.
  DrawGraph(n);
  // Every graph but 22 ends drawn at its full extent; 22 stays in the frame
  // it was last drawn in.
  if (n != 22) mnuFrame_Click();
  // With the focus on the new canvas, the next Page Up or Page Down reaches eventFilter with its
  // graph number.
  pic_[n]->setFocus();
}

void ResultGraphWindow::ToolCommand(MouseTool tool) {
  const int image = tools_.Command(tool);
  for (auto* pic : pic_) pic->setCursor(CursorShapeOf(image));
}

void ResultGraphWindow::mnuFrame_Click() {
  ToolCommand(MouseTool::Frame);
  model_.frames.frame = PlotFrame{};
  ReDrawGraph(shownGraph_);
}

void ResultGraphWindow::ToolbarButton(const QString& key) {
  const auto k = ToolbarKeyOf(key);
  if (!k) return;
  switch (*k) {
    case ToolbarKey::Frame: mnuFrame_Click(); return;
    case ToolbarKey::ZoomIn: ToolCommand(MouseTool::ZoomIn); return;
    case ToolbarKey::ZoomOut: ToolCommand(MouseTool::ZoomOut); return;
    case ToolbarKey::Drag: ToolCommand(MouseTool::Drag); return;
    case ToolbarKey::Pan: ToolCommand(MouseTool::Pan); return;
    case ToolbarKey::Pointer: ToolCommand(MouseTool::Pointer); return;
    default: break;
  }
  // The slider may have been moved since the last pass, so its position is copied in before
  // StepAnimation works out the next one.
  model_.animation.sliderValue = slider_->value();
  model_.animation.sliderMax = slider_->maximum();
  if (!StepAnimation(model_.animation, AnimationCode(*k))) return;
  {
    const QSignalBlocker block(slider_);
    slider_->setValue(model_.animation.sliderValue);
  }
  StartAnimation();
}

void ResultGraphWindow::SliderClick(int value) {
  model_.animation.sliderValue = value;
  // Qualified, since the plain name would find this method and not the free function that prepares
  // the pass.
  quelda::SliderClick(model_.animation);
  StartAnimation();
}

void ResultGraphWindow::MouseDown(int button, double x, double y, int g, Panel panel) {
  if (tools_.Press(button, x, y, g)) {
    CanvasWidget* w = panel == Panel::Second ? picA_ : pic_[g];
    w->ShowReadout(ReadoutText(model_, g, panel, x, y), {x, y}, w->Readout()->sizeHint().height(),
                   ColorOf(StyleColor(model_.style, 1)), ColorOf(StyleColor(model_.style, 0)));
  }
}

void ResultGraphWindow::MouseMove(double x, double y, int g, Panel panel) {
  const auto band = tools_.Move(x, y, g);
  if (!band) return;
  CanvasWidget* w = panel == Panel::Second ? picA_ : pic_[g];
  w->SetBand(band->first, band->second);
}

void ResultGraphWindow::MouseUp(double x, double y, int g, Panel panel) {
  CanvasWidget* w = panel == Panel::Second ? picA_ : pic_[g];
  w->ClearBand();
  // Release loads the frame of g into frames.frame, changed by a tool or not, so the redraw below
  // shows the right view.
  const ToolRelease r = tools_.Release(x, y, g, model_.frames);
  if (r.hideReadout) w->HideReadout();
  ReDrawGraph(g);
}

void ResultGraphWindow::PageKey(int g, bool pageDown) {
  const RunKind kind = model_.internalErosion ? RunKind::InternalErosion : RunKind::Overtopping;
  // The target is a View menu entry and not a graph number; without one the key does nothing.
  if (const auto target = PageTarget(g, pageDown, kind, model_.spillwayMode)) mnuGraph_Click(*target);
}

void ResultGraphWindow::CanvasDoubleClick() {
  // The colour window reopens this window on the same run files when it is
  // left; while it is not part of the program the window stays.
  if (!HasCommand("plot.colors")) {
    RunCommand("plot.colors", this, "The graph colour window");
    return;
  }
  // The colour window hides this one once it is up (and has recorded it
  // as it is, to give it back so).
  const QString open = model_.openFileName, out = model_.outFileName;
  RunCommand("plot.colors", this, "The graph colour window", {"frmOutputGraph", open, out});
}

void ResultGraphWindow::mnuPrint_Click() {
  PrintDialog dialog;
  dialog.flags = kPrintDialogFlags;
  dialog.SetMin(1);
  dialog.CancelError = true;
  if (!dialog.ShowPrinter()) return;
  // On graph 17 this picture is the lower panel; Save As takes the same one.
  if (!PrintPicture(pic_[shownGraph_]->canvas().Image()))
    ShowMessage(this, MsgIcon::Exclamation, kPrintErrorTitle, kPrintErrorText);
}

void ResultGraphWindow::mnuSaveAs_Click() {
  const QString path = ChooseFile(this, SaveGraphRequest());
  // An empty path means that no file was chosen.
  if (path.isEmpty()) return;
  if (!SaveGraphBitmap(pic_[shownGraph_]->canvas().Image(), path))
    ShowMessage(this, MsgIcon::Exclamation, kSaveErrorTitle, kSaveErrorText);
}

void ResultGraphWindow::mnuCopyToClipboard_Click() {
  // clipboardPanel holds the turn, so repeated copies of graph 17 alternate between its panels.
  const bool second = CopyTakesSecondPanel(shownGraph_, model_.clipboardPanel);
  CopyPictureToClipboard(second ? picA_->canvas().Image() : pic_[shownGraph_]->canvas().Image());
}

void ResultGraphWindow::mnuExit_Click() {
  // Qt passes the close of a sub-window on to the widget inside, so closeEvent runs on either
  // path.
  if (QMdiSubWindow* sub = SubWindow())
    sub->close();
  else
    close();
}

void ResultGraphWindow::mnuCascade_Click() {
  if (Shell* s = CurrentShell(); s && s->MdiArea()) CascadeSubWindows(*s->MdiArea());
}

void ResultGraphWindow::mnuHelp_Click() { ShowHelpTopic(this, kHelpIntroduction); }

void ResultGraphWindow::mnuGraphExt_Click(int which, bool hydrograph) {
  // The action has flipped its own check mark; the graph it belongs to is
  // redrawn when it is the one shown.
  if (which >= 0 && which < 3) {
    const auto w = static_cast<size_t>(which);
    if (hydrograph) model_.hydrographOverlays[w] = mnuGraphExt2_[w]->isChecked();
    else model_.erosionOverlays[w] = mnuGraphExt_[w]->isChecked();
  }
  // 14 is the hydrograph, 13 the erosion graph. When another page is in front only the switch is
  // stored, and it counts when the graph is next drawn.
  const int g = hydrograph ? 14 : 13;
  if (shownGraph_ == g) ReDrawGraph(g);
}

void ResultGraphWindow::Activated() {
  RestyleIfChanged();
  // The graph shown stays in front with its view.
  if (CanvasWidget* w = pic_[shownGraph_]; w->isVisible()) w->setFocus();
}

void ResultGraphWindow::CanvasResized(int g) {
  // The legend is placed by the canvas size, so it follows even if the graph has not been drawn
  // yet.
  if (g == 12 || g == 13) LayoutLegend(g - 12);
  // A canvas gets a new, empty picture of its new size: a graph drawn before
  // is drawn again in the view it showed.
  if (!drawn_[g] || g == 17) {
    if (g == 17 && drawn_[17]) RedrawAnimationLater();
    return;
  }
  // The stored view is loaded because frames.frame may belong to another page.
  model_.frames.frame = Current(model_.frames.graphZoom[g]);
  ReDrawGraph(g);
}

void ResultGraphWindow::RedrawAnimationLater() {
  // Both panels may be resized by one layout pass: one redraw serves them,
  // after the pass, and none while frames are being played (the next frame
  // draws on the new pictures).
  if (redraw17Queued_) return;
  redraw17Queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the redraw, so that a resize arriving later can queue a new one.
        redraw17Queued_ = false;
        if (drawing17_ || player_->Running() || !drawn_[17]) return;
        ReDrawGraph(17);
      },
      Qt::QueuedConnection);
}

void ResultGraphWindow::LayoutLegend(int k) {
  CanvasWidget* pic = pic_[12 + k];
  const LegendScroll s = LegendScrollOf(LegendRowCount());
  // Placed in thousandths of the canvas: border at (870, 120), 130 x 600.
  const double ux = pic->width() / 1000.0, uy = pic->height() / 1000.0;
  QWidget* border = legendBorder_[k];
  // On a canvas of 1000 x 800 the border stands at (870, 96) and is 130 x 480.
  border->setGeometry(static_cast<int>(870 * ux), static_cast<int>(120 * uy),
                      static_cast<int>(130 * ux), static_cast<int>(600 * uy));
  // The selector names this one widget, so the border line is not passed on to the rows picture
  // inside it.
  border->setStyleSheet(QStringLiteral("QWidget#%1 { border: 1px solid %2; background-color: %3; }")
                            .arg(border->objectName(), ColorOf(StyleColor(model_.style, 1)).name(),
                                 ColorOf(StyleColor(model_.style, 0)).name()));
  QScrollBar* bar = legendScroll_[k];
  bar->setGeometry(static_cast<int>(975 * ux), border->y(), static_cast<int>(25 * ux), border->height());
  // A maximum of -300 gives the range -300 to 0; min and max keep the two bounds in order for
  // either sign.
  bar->setMinimum(std::min(0, s.max));
  bar->setMaximum(std::max(0, s.max));
  bar->setPageStep(s.largeChange);
  bar->setSingleStep(s.smallChange);
  bar->setVisible(s.visible);
  // Inside the border; the rows picture is as high as its rows need (a
  // resize draws them).
  legendScrollPic_[k]->setGeometry(1, 1 + bar->value() * border->height() / 600, std::max(1, border->width() - 2),
                                   std::max(1, static_cast<int>(s.scrollHeight * border->height() / 600.0)));
  // Needed as well as the resize signal: with an unchanged size no resize comes, but names or
  // colours may be new.
  DrawLegendRows(k);
  // Only the spillway graphs carry the legend.
  border->setVisible(model_.spillwayMode);
  // The bar overlaps the right edge of the border (975 to 1000 against 870 to 1000), so it has to
  // lie on top.
  bar->raise();
}

int ResultGraphWindow::LegendRowCount() const {
  if (!legendNames_.empty()) return static_cast<int>(legendNames_.size());
  // Without names from the job the row count comes from the project, or is 0 when there is none.
  return project_ ? project_->currentMaterialCount : 0;
}

void ResultGraphWindow::DrawLegendRows(int k) {
  // The rows of the materials of the run's job: colour box and name.
  PainterCanvas& rows = legendScrollPic_[k]->canvas();
  rows.SetBackColor(StyleColor(model_.style, 0));
  rows.Clear();
  std::vector<QString> names = legendNames_;
  // With a count from the project this adds empty names, which give coloured boxes without a name;
  // the count is kept from going below 0, as a negative size would turn into a huge one.
  names.resize(static_cast<size_t>(std::max(0, LegendRowCount())));
  // DrawMaterialLegend paints two canvases; the version in columns is not wanted here and goes to
  // a canvas that is never shown.
  RecordingCanvas unused;
  DrawMaterialLegend(unused, rows, model_.style, names, true);
  legendScrollPic_[k]->update();
}

bool ResultGraphWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QVariant g = watched->property("graphNumber");
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && g.isValid()) {
      PageKey(g.toInt(), key == Qt::Key_PageDown);
      // True ends the event here, so the canvas does not see the key itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ResultGraphWindow::closeEvent(QCloseEvent* event) {
  player_->Stop();
  // Another window may hold slot 3 by now; its registration must stay.
  if (Shell* s = CurrentShell(); s && s->ChildWindow(3) == this) {
    s->RemoveData(3);
    s->SetChildWindow(3, nullptr);
    s->FindFormToBuildItems();
  }
  emit Closed();
  QWidget::closeEvent(event);
  // Closing the contents (the frame closes its registered windows so when
  // the project closes) closes the sub-window too: no empty frame stays.
  if (QMdiSubWindow* sub = SubWindow(); sub && event->isAccepted()) sub->close();
}

}  // namespace quelda
