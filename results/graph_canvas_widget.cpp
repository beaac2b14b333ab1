/*
 * Shows a canvas's image on screen and turns pixel gestures into signals in the canvas's user
 * coordinates. Conversion both ways uses the scale the canvas holds at the moment of the call, so
 * a draw that changes the scale also changes where a stored zoom band appears. The band and the
 * read-out lie over the image, which this code itself replaces only on a resize.
 */
#include "results/graph_canvas_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/gui/graph_styles.h"
#include "results/canvas_font.h"

namespace quelda {

namespace {

int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

}  // namespace

GraphCanvasWidget::GraphCanvasWidget(QWidget* parent) : QWidget(parent), canvas_(400, 300) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  // Qt then skips erasing the background, which works because paintEvent covers the widget with an
  // image kept at its size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  readout_ = new QLabel(this);
  readout_->setObjectName("txtLabel");
  readout_->setAutoFillBackground(true);
  readout_->hide();
}

GraphCanvasWidget::~GraphCanvasWidget() { ForgetFontOf(canvas_); }

// Linear in the image's size: with ScaleLeft 10, ScaleWidth 20 and a 400-pixel image, pixel 100
// gives 10 + 100 * 20 / 400 = 15.
QPointF GraphCanvasWidget::ToUser(QPointF pixel) const {
  const QImage& img = canvas_.Image();
  return {canvas_.ScaleLeft() + pixel.x() * canvas_.ScaleWidth() / img.width(),
          canvas_.ScaleTop() + pixel.y() * canvas_.ScaleHeight() / img.height()};
}

QPointF GraphCanvasWidget::ToPixel(QPointF user) const {
  return {canvas_.PixelX(user.x()), canvas_.PixelY(user.y())};
}

// The corners may come in any order, since paintEvent normalizes the rectangle.
void GraphCanvasWidget::SetBand(QPointF corner1, QPointF corner2) {
  band_ = std::make_pair(corner1, corner2);
  update();
}

void GraphCanvasWidget::ClearBand() {
  if (!band_) return;
  band_.reset();
  update();
}

void GraphCanvasWidget::ShowReadout(const QString& text, QPointF at, int downPixels, QColor color) {
  readout_->setText(text);
  QPalette pal = readout_->palette();
  pal.setColor(QPalette::WindowText, color);
  pal.setColor(QPalette::Window, ColorOf(canvas_.BackColor()));
  readout_->setPalette(pal);
  readout_->adjustSize();
  // Converted once, here: after a rescale the label keeps its old pixel position until it is shown
  // again.
  const QPointF p = ToPixel(at);
  readout_->move(static_cast<int>(p.x()), static_cast<int>(p.y()) + downPixels);
  readout_->show();
  readout_->raise();
}

void GraphCanvasWidget::HideReadout() { readout_->hide(); }

void GraphCanvasWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_.Image());
  if (band_) {
    QPen pen(QColor(255, 0, 0));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(ToPixel(band_->first), ToPixel(band_->second)).normalized());
  }
}

void GraphCanvasWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (canvas_.Image().size() == size()) return;
  // The canvas takes its new size before Resized goes out, so a redraw started by that signal
  // works on the new dimensions.
  canvas_.Resize(width(), height());
  emit Resized();
}

void GraphCanvasWidget::mousePressEvent(QMouseEvent* e) {
  const QPointF u = ToUser(e->position());
  emit MousePressed(ButtonOf(e->button()), u.x(), u.y());
}

void GraphCanvasWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPointF u = ToUser(e->position());
  emit MouseMoved(ButtonOf(e->button()), u.x(), u.y());
}

void GraphCanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF u = ToUser(e->position());
  emit MouseReleased(ButtonOf(e->button()), u.x(), u.y());
}

void GraphCanvasWidget::mouseDoubleClickEvent(QMouseEvent*) { emit DoubleClicked(); }

void GraphCanvasWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
    emit PageKey(e->key() == Qt::Key_PageDown);
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace quelda
