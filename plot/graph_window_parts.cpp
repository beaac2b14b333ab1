/*
 * Provides the parts that graph windows share: pictures for tool buttons and cursors, the tool
 * bar, printing, and the handling of the windows themselves. The pictures are painted when asked
 * for, and one set of drawing functions serves both icons and cursors, so a button and its pointer
 * look alike. Window handling goes through the current shell and its MDI area; a graph can still
 * be shown on its own when there is none. The colour window is reached through one replaceable
 * callback, shared by all graph windows.
 */
#include "plot/graph_window_parts.h"

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>

#include "common/gui/messages.h"
#include "common/gui/print_dialog.h"
#include "common/gui/shell.h"

namespace quelda {

namespace {

// The drawing functions use fixed coordinates within 32 by 32, so another size would crop the
// pictures or leave a margin.
constexpr int kCursorSize = 32;

// A magnifying glass, with a plus or a minus in it.
void Magnifier(QPainter& p, int sign) {
  // The lens is centred on (12, 12), and CursorFor uses that point as the hot spot. Moving the
  // circle means moving the hot spot too.
  p.drawEllipse(QRectF(4, 4, 16, 16));
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
  if (sign > 0) p.drawLine(QPointF(12, 8), QPointF(12, 16));
}

// Arrows out of the centre: the picture moves with the pointer.
void FourArrows(QPainter& p) {
  p.drawLine(QPointF(16, 3), QPointF(16, 29));
  p.drawLine(QPointF(3, 16), QPointF(29, 16));
  const QPointF heads[][3] = {{{12, 7}, {16, 3}, {20, 7}},
                              {{12, 25}, {16, 29}, {20, 25}},
                              {{7, 12}, {3, 16}, {7, 20}},
                              {{25, 12}, {29, 16}, {25, 20}}};
  for (const auto& h : heads) p.drawPolyline(h, 3);
}

// Cross hairs in a circle: the clicked point becomes the centre.
void Target(QPainter& p) {
  p.drawEllipse(QRectF(8, 8, 16, 16));
  p.drawLine(QPointF(16, 2), QPointF(16, 30));
  p.drawLine(QPointF(2, 16), QPointF(30, 16));
}

// Runs draw twice, first with a white pen 4 wide and then with a black one 2 wide, which leaves a
// white rim of 1 pixel on each side. The function passed in must not set a pen of its own, or the
// rim is lost.
QPixmap Picture(const std::function<void(QPainter&)>& draw) {
  QPixmap pm(kCursorSize, kCursorSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A white halo keeps the black picture visible on dark graphs.
  QPen halo(Qt::white, 4);
  p.setPen(halo);
  draw(p);
  p.setPen(QPen(Qt::black, 2));
  draw(p);
  return pm;
}

// Holds the one callback for the whole program. It is empty until SetColorWindowHook fills it, so
// it has to be tested before a call.
ColorWindowHook& TheHook() {
  static ColorWindowHook hook;
  return hook;
}

}  // namespace

// A key that is not recognised gets the same arrow as "Pointer" and raises no error.
QIcon ToolIcon(const QString& key) {
  if (key == "ZoomIn") return QIcon(Picture([](QPainter& p) { Magnifier(p, 1); }));
  if (key == "ZoomOut") return QIcon(Picture([](QPainter& p) { Magnifier(p, -1); }));
  if (key == "Drag") return QIcon(Picture(FourArrows));
  if (key == "Pan") return QIcon(Picture(Target));
  if (key == "Frame")
    return QIcon(Picture([](QPainter& p) {
      p.drawRect(QRectF(5, 5, 22, 22));
      p.drawLine(QPointF(8, 22), QPointF(14, 14));
      p.drawLine(QPointF(14, 14), QPointF(24, 18));
    }));
  // Pointer: an arrow.
  return QIcon(Picture([](QPainter& p) {
    p.drawLine(QPointF(8, 4), QPointF(8, 26));
    p.drawLine(QPointF(8, 4), QPointF(24, 20));
    p.drawLine(QPointF(8, 26), QPointF(14, 20));
    p.drawLine(QPointF(14, 20), QPointF(24, 20));
  }));
}

// The two numbers after each picture are the hot spot, the pixel that counts as the pointer's
// position: the lens centre for the magnifiers and the crossing of the lines for the others.
QCursor CursorFor(ToolCursor cursor) {
  switch (cursor) {
    case ToolCursor::ZoomIn: return QCursor(Picture([](QPainter& p) { Magnifier(p, 1); }), 12, 12);
    case ToolCursor::ZoomOut: return QCursor(Picture([](QPainter& p) { Magnifier(p, -1); }), 12, 12);
    case ToolCursor::Drag: return QCursor(Picture(FourArrows), 16, 16);
    case ToolCursor::Pan: return QCursor(Picture(Target), 16, 16);
    case ToolCursor::Arrow: break;
  }
  return QCursor(Qt::ArrowCursor);
}

void StackToolBarAndCanvas(QWidget* window, QToolBar* toolBar, QWidget* canvas) {
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  // The stretch of 1 gives spare height to the canvas, while the tool bar keeps its own.
  layout->addWidget(canvas, 1);
}

QToolBar* MakeGraphToolBar(QWidget* parent, const QStringList& keys,
                           std::function<void(const QString& key)> onKey) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName("GraphToolBar");
  bar->setIconSize(QSize(24, 24));
  static const std::map<QString, QString> kTips = {
      {"Frame", "Frame"}, {"ZoomIn", "Zoom In"}, {"ZoomOut", "Zoom Out"},
      {"Drag", "Drag"},   {"Pan", "Pan"},        {"Pointer", "Pointer"}};
  for (const QString& key : keys) {
    // A key without an entry is shown under its own name.
    const auto tip = kTips.find(key);
    QAction* a = bar->addAction(ToolIcon(key), tip == kTips.end() ? key : tip->second);
    a->setObjectName(key);
    a->setData(key);
    // Both values are captured by copy because the action outlives this call. With the bar as
    // context, the connection ends when the bar is destroyed.
    QObject::connect(a, &QAction::triggered, bar, [onKey, key] { onKey(key); });
  }
  return bar;
}

void PrintGraphImage(QWidget* parent, const QImage& image) {
  PrintDialog dialog;
  dialog.flags = PrintDialog::kPageNums | PrintDialog::kNoSelection;
  dialog.SetMin(1);
  dialog.CancelError = true;
  // If the dialog does not go through, the function ends without a word; the message below is kept
  // for printing that failed.
  if (!dialog.ShowPrinter()) return;
  if (!PrintPicture(image))
    ShowMessage(parent, MsgIcon::Exclamation, "Printer Error", kPrintErrorText);
}

// Hands back the previous callback so that a caller can restore it later. Passing an empty one
// switches the colour window off.
ColorWindowHook SetColorWindowHook(ColorWindowHook hook) {
  ColorWindowHook old = std::move(TheHook());
  TheHook() = std::move(hook);
  return old;
}

void RunColorWindowHook(QWidget* graphWindow, const QString& callerName) {
  if (TheHook()) TheHook()(graphWindow, callerName);
}

void ShowInFrame(QWidget* window, int widthTwips, int heightTwips) {
  // Whole-number division drops any part of a pixel.
  const QSize size(widthTwips / kGraphTwipsPerPixel, heightTwips / kGraphTwipsPerPixel);
  Shell* shell = CurrentShell();
  if (shell && shell->MdiArea()) {
    QMdiSubWindow* sub = shell->MdiArea()->addSubWindow(window);
    // Closing the frame deletes it together with the graph inside, so callers must not keep using
    // the pointer afterwards.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(0, 0);
    KeepLeastSize(*sub);
    sub->resize(size);
    sub->setWindowState(Qt::WindowNoState);
    sub->show();
    shell->MdiArea()->setActiveSubWindow(sub);
    return;
  }
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(size);
  window->move(0, 0);
  window->show();
}

// Compares the object name of the widget inside each frame, not of the frame itself, and returns
// the first match. A graph shown without an MDI area is not found, so callers must expect null.
QWidget* LoadedForm(const QString& form) {
  Shell* shell = CurrentShell();
  if (!shell || !shell->MdiArea()) return nullptr;
  for (QMdiSubWindow* sub : shell->MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == form) return sub->widget();
  return nullptr;
}

void CloseGraphWindow(QWidget* window) {
  // Inside an MDI area the frame has to be closed, since closing only the inner widget would leave
  // an empty frame behind.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->close();
  else
    window->close();
}

void ShowFormOrHome(const QString& form) {
  Shell* shell = CurrentShell();
  if (!shell) return;
  // The screen that opened a graph may not be built or loaded; the user is
  // then taken home rather than left without a window.
  if (!shell->ShowForm(form)) shell->ShowHome();
}

}  // namespace quelda
