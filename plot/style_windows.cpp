/*
 * Paints the colour palette and the line-type table, and turns double-clicks and list picks into
 * changes of the shared graph style tables. A press stores its position; the double-click runs it
 * through a hit test, asks for a colour, writes the table, saves the entry and redraws. The hit
 * tests undo the arithmetic of the drawing functions, so a margin or pitch must change in both.
 * Opening records the caller's name and hides the opener; leaving looks that name up among the
 * registered return actions, with the home screen as the fallback.
 */
#include "plot/style_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "common/gui/canvas.h"
#include "common/gui/help_topics.h"
#include "common/gui/window_helpers.h"
#include "plot/graph_window_parts.h"
#include "project/project.h"

namespace quelda {

namespace {

// User coordinates shared by drawing and hit tests. The last palette swatch, index 109, starts at
// x 3 + 23 * 4 = 95 and ends at y 6 + 5 * 21 + 4 = 115, inside this area.
constexpr double kScaleWidth = 120, kScaleHeight = 125;
constexpr std::int32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kStandardWidthTwips = 8450, kStandardHeightTwips = 7200;

// Built at the first call, so registration does not depend on the order of static initialisation.
// Entries stay until erased, so whatever an action captures has to live as long.
std::map<QString, std::function<void()>>& Returns() {
  static std::map<QString, std::function<void()>> table;
  return table;
}

void HideOpener(QWidget* opener) {
  if (!opener) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(opener->parentWidget()))
    sub->hide();
  else
    opener->hide();
}

void StartCanvas(Canvas& canvas) {
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  canvas.SetBackColor(kWhite);
  canvas.Clear();
  canvas.SetScale(0, 0, kScaleWidth, kScaleHeight);
}

}  // namespace

// ---------------------------------------------------------------- layout

double RoundedPressY(double y) { return std::nearbyint(y); }

// Folds the point back into the first column and row, counting the steps: c from 0, r from 1. For
// (30, 17), x becomes 7 with c = 1 and y becomes 7 with r = 3, giving 3 + 22 - 1 = 24, the swatch
// drawn at (26, 16).
std::optional<int> ColorIndexAt(double x, double y) {
  int c = 0;
  while (x > 20) {
    x -= 23;
    ++c;
  }
  int r = 1;
  while (y > 10) {
    y -= 5;
    ++r;
  }
  // A whole y of 6 or more folds to 6..10, so rows leave no gap, while x between 20 and 26 folds
  // below 3 and misses. Without r > 22, row 23 of one column would pass for the first row of the
  // next. x = 118 folds to column 5, whose indexes start at 110, past the table.
  if (x < 3 || x > 20 || y < 6 || r > 22) return std::nullopt;
  const int i = r + 22 * c - 1;
  if (i < 0 || i >= kGraphColorCount) return std::nullopt;
  return i;
}

// Rows repeat every 8 units and accept 16 to 20 after folding; the rest is the gap between them. y
// = 34 folds to 18 with r = 3, a hit, but y = 30 folds to 14 and misses. The x limit keeps out the
// width lists and samples.
std::optional<int> LineTypeAt(double x, double y) {
  if (x < 8 || x > 20) return std::nullopt;
  int r = 1;
  while (y > 20) {
    y -= 8;
    ++r;
  }
  if (y < 16 || r < 1 || r > kLineTypeCount) return std::nullopt;
  return r;
}

QString PaletteLabel(int index) {
  if (index == 0) return " Background (0)";
  if (index == 1) return " Foreground (1)";
  return QString(" Color (%1)").arg(index);
}

void DrawColorPalette(Canvas& canvas, const GraphStyle& style) {
  StartCanvas(canvas);
  const double oldSize = canvas.FontSize();
  for (int i = 0; i < kGraphColorCount; ++i) {
    const int c = i / 22, r = i % 22;
    const double left = 3 + 23.0 * c, top = 6 + 5.0 * r;
    canvas.SetForeColor(style.colors[i]);
    canvas.FilledBox(left, top, left + 2, top + 4);
    canvas.SetForeColor(kBlack);
    canvas.SetFontSize(6);
    canvas.SetCurrentX(left + 2);
    canvas.SetCurrentY(top + 2 - 1.5);
    canvas.Print(PaletteLabel(i));
  }
  canvas.SetFontSize(oldSize);
}

double LineRowTop(int lineType) { return 16 + 8.0 * (lineType - 1); }

void DrawLineStyles(Canvas& canvas, const GraphStyle& style) {
  StartCanvas(canvas);
  const double oldSize = canvas.FontSize();
  canvas.SetFontBold(true);
  canvas.SetFontSize(10);
  canvas.SetForeColor(style.colors[1]);
  const std::pair<double, const char*> heads[] = {{5, "Color"}, {26, " Width"}, {74, " Line"}};
  for (const auto& [x, text] : heads) {
    canvas.SetCurrentX(x);
    canvas.SetCurrentY(6);
    canvas.Print(text);
  }
  canvas.SetFontBold(false);
  for (int n = 1; n <= kLineTypeCount; ++n) {
    const double t = LineRowTop(n), b = t + 4;
    // The canvas keeps its pen between rows, so without this reset the swatch would be drawn with
    // the previous row's dash style and width.
    canvas.SetDrawStyle(0);
    canvas.SetDrawWidth(1);
    canvas.SetForeColor(style.colors[n]);
    canvas.FilledBox(8, t, 10, b);
    canvas.SetForeColor(kBlack);
    canvas.SetFontSize(6);
    canvas.SetCurrentX(11);
    canvas.SetCurrentY((t + b) / 2 - 1.5);
    canvas.Print(QString(" Line (%1)").arg(n));
    canvas.SetForeColor(style.colors[n]);
    canvas.SetDrawStyle(style.lineStyles[n]);
    canvas.SetDrawWidth(style.lineWidths[n]);
    canvas.Line(45, t + 2, 115, t + 2);
  }
  canvas.SetDrawStyle(0);
  canvas.SetDrawWidth(1);
  canvas.SetFontSize(oldSize);
}

// ---------------------------------------------------------------- returns

void RegisterStyleWindowReturn(const QString& callerName, std::function<void()> action) {
  // Registering a name again replaces its action; an empty function removes it.
  if (action)
    Returns()[callerName] = std::move(action);
  else
    Returns().erase(callerName);
}

void ReturnToStyleWindowCaller(const QString& callerName) {
  const auto it = Returns().find(callerName);
  if (it != Returns().end()) {
    it->second();
    return;
  }
  if (Shell* shell = CurrentShell()) shell->ShowHome();
}

// ---------------------------------------------------------------- windows

StyleWindow::StyleWindow(Project& project, const QString& form, const QString& caption,
                         QWidget* parent)
    : QWidget(parent), project_(project) {
  setObjectName(form);
  setWindowTitle(caption);
  // Very small windows are held at 200 by 200 twips.
  setMinimumSize(200 / kGraphTwipsPerPixel, 200 / kGraphTwipsPerPixel);
  canvas_ = new CanvasWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_, 1);

  mnuFile = new QMenu("&File", this);
  mnuFile->setObjectName("mnuFile");
  mnuExit = mnuFile->addAction("E&xit");
  mnuExit->setObjectName("mnuExit");
  mnuHelpMenu = new QMenu("&Help", this);
  mnuHelpMenu->setObjectName("mnuHelpMenu");
  mnuHelp = mnuHelpMenu->addAction("&Help");
  mnuHelp->setObjectName("mnuHelp");
  menus_ = {mnuFile, mnuHelpMenu};
  connect(mnuExit, &QAction::triggered, this, &StyleWindow::mnuExit_Click);
  connect(mnuHelp, &QAction::triggered, this, &StyleWindow::mnuHelp_Click);

  // A double-click uses the position of the last press. Until one arrives both coordinates are -1,
  // which both hit tests reject.
  connect(canvas_, &CanvasWidget::MousePressed, this, [this](int, double x, double y) {
    pressX_ = x;
    pressY_ = RoundedPressY(y);
  });
  connect(canvas_, &CanvasWidget::DoubleClicked, this, [this] { DoubleClickAt(pressX_, pressY_); });
  connect(canvas_, &CanvasWidget::Resized, this, [this] { Draw(); });
}

void StyleWindow::mnuHelp_Click() { ShowHelpTopic(this, kHelpIntroduction); }

// Returns first, then keeps programClosing set for the length of the close, so that closeEvent
// does not run the return action a second time.
void StyleWindow::mnuExit_Click() {
  ReturnToStyleWindowCaller(callerName);
  project_.programClosing = -1;
  CloseGraphWindow(this);
  project_.programClosing = 0;
}

void StyleWindow::closeEvent(QCloseEvent* event) {
  if (project_.programClosing == 0) ReturnToStyleWindowCaller(callerName);
  event->accept();
}

ColorWindow::ColorWindow(Project& project, QWidget* parent)
    : StyleWindow(project, kColorWindowForm, "Update Colors", parent) {}

void ColorWindow::Activated() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
    sub->showMaximized();
  Draw();
}

void ColorWindow::Draw() {
  DrawColorPalette(canvas_->canvas(), CurrentGraphStyle());
  canvas_->update();
}

void ColorWindow::DoubleClickAt(double x, double y) {
  const auto index = ColorIndexAt(x, y);
  if (!index) return;
  // A negative result means that no colour was chosen. The save call gets only the index, so the
  // table has to hold the new colour first.
  const std::int32_t chosen = PickColor(graphColors[*index]);
  if (chosen >= 0) {
    graphColors[*index] = chosen;
    SaveGraphColor(*index);
  }
  Draw();
}

LineStyleWindow::LineStyleWindow(Project& project, QWidget* parent)
    : StyleWindow(project, kLineStyleWindowForm, "Update Lines", parent) {
  // List positions are stored directly as the style numbers 0 to 4, so this order must stay:
  // position 1, Dash, becomes style 1.
  const QStringList styles = {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"};
  for (int n = 1; n <= kLineTypeCount; ++n) {
    auto* width = new QComboBox(canvas_);
    width->setObjectName(QString("widthCombo(%1)").arg(n));
    width->addItems({"1", "2", "3", "4"});
    // `activated` comes from the user only: the window's own settings of
    // the choosers save nothing.
    connect(width, &QComboBox::activated, this, [this, n](int pos) { WidthPicked(n, pos); });
    widthCombo[n] = width;
    auto* style = new QComboBox(canvas_);
    style->setObjectName(QString("styleCombo(%1)").arg(n));
    style->addItems(styles);
    style->hide();
    connect(style, &QComboBox::activated, this, [this, n](int pos) { StylePicked(n, pos); });
    styleCombo[n] = style;
  }
}

void LineStyleWindow::Activated() {
  for (int n = 1; n <= kLineTypeCount; ++n) {
    lineStyles[n] = 0;
    styleCombo[n]->setCurrentIndex(0);
    widthCombo[n]->setCurrentIndex(lineWidths[n] - 1);  // a width outside 1-4 shows nothing
  }
  Draw();
}

void LineStyleWindow::Draw() {
  DrawLineStyles(canvas_->canvas(), CurrentGraphStyle());
  PlaceChoosers();
  canvas_->update();
}

// The lists are child widgets placed in pixels, so their user position is converted again whenever
// the canvas is drawn or the window resized. x 27 lies between the row label and the sample line
// that starts at 45.
void LineStyleWindow::PlaceChoosers() {
  for (int n = 1; n <= kLineTypeCount; ++n) {
    const QPointF p = canvas_->ToPixel({27, LineRowTop(n)});
    widthCombo[n]->move(static_cast<int>(p.x()), static_cast<int>(p.y()));
  }
}

void LineStyleWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceChoosers();
}

// Line type n is painted in graph colour n, so a pick here changes the same table entry that the
// colour window shows.
void LineStyleWindow::DoubleClickAt(double x, double y) {
  const auto type = LineTypeAt(x, y);
  if (!type) return;
  const std::int32_t chosen = PickColor(graphColors[*type]);
  if (chosen >= 0) {
    graphColors[*type] = chosen;
    SaveGraphColor(*type);
  }
  Draw();
}

// Position 0 is width 1, so picking position 2 stores 3. The range check also drops -1, Qt's index
// for no selection.
void LineStyleWindow::WidthPicked(int lineType, int position) {
  if (lineType < 1 || lineType > kLineTypeCount || position < 0 || position > 3) return;
  lineWidths[lineType] = position + 1;
  SaveLineWidth(lineType);
  Draw();
}

void LineStyleWindow::StylePicked(int lineType, int position) {
  if (lineType < 1 || lineType > kLineTypeCount || position < 0 || position > 4) return;
  lineStyles[lineType] = position;
  SaveLineDashStyle(lineType);
  Draw();
}

// ---------------------------------------------------------------- opening

namespace {

// Reuses the loaded window of this form, or builds one. The caller's name is overwritten at each
// opening, so a reused window returns to its latest opener. An opener that is the window itself
// must not be hidden.
template <typename W>
W* OpenStyleWindow(Project& project, QWidget* opener, const QString& callerName, const QString& form) {
  auto* window = qobject_cast<W*>(LoadedForm(form));
  if (window) {
    CurrentShell()->ShowForm(form);
  } else {
    window = new W(project);
    ShowInFrame(window, project.childWidth > 0 ? project.childWidth : kStandardWidthTwips,
                project.childHeight > 0 ? project.childHeight : kStandardHeightTwips);
  }
  window->callerName = callerName;
  if (opener != window) HideOpener(opener);
  // Opening makes it the active child (the frame tells it again; the
  // activation is the same each time).
  window->Activated();
  return window;
}

}  // namespace

ColorWindow* OpenColorWindow(Project& project, QWidget* opener, const QString& callerName) {
  return OpenStyleWindow<ColorWindow>(project, opener, callerName, kColorWindowForm);
}

LineStyleWindow* OpenLineStyleWindow(Project& project, QWidget* opener, const QString& callerName) {
  return OpenStyleWindow<LineStyleWindow>(project, opener, callerName, kLineStyleWindowForm);
}

}  // namespace quelda
