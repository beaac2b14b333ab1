/*
 * Shows a canvas's picture and reports the mouse in user units. A resize replaces the image and
 * then signals for a redraw; each paint copies the image and lays any zoom band over it. Band and
 * read-out positions pass through ToPixel and mouse positions through ToUser, so both follow the
 * scale last set on the canvas.
 */
#include "common/gui/canvas_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/gui/graph_styles.h"

namespace quelda {

// The numbers are separate bits, so a move can report several held buttons as a sum, such as 3 for
// left and right.
int ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent), canvas_(1, 1) {
  setObjectName("GraphPic");
  canvas_.SetFont(ScreenGraphFace());
  // Qt then skips erasing the background, which relies on paintEvent covering the whole widget
  // with the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  readout_ = new QLabel(this);
  readout_->setObjectName("txtLabel");
  readout_->setAutoFillBackground(true);
  readout_->setAlignment(Qt::AlignCenter);
  readout_->hide();
}

// With an image 400 pixels wide and a scale from 10 to 30, pixel 100 becomes 10 + 100 * 20 / 400 =
// 15.
QPointF CanvasWidget::ToUser(QPointF pixel) const {
  const QImage& img = canvas_.Image();
  return {canvas_.ScaleLeft() + pixel.x() * canvas_.ScaleWidth() / img.width(),
          canvas_.ScaleTop() + pixel.y() * canvas_.ScaleHeight() / img.height()};
}

QPointF CanvasWidget::ToPixel(QPointF user) const { return {canvas_.PixelX(user.x()), canvas_.PixelY(user.y())}; }

void CanvasWidget::SetBand(QPointF corner1, QPointF corner2) {
  band_ = std::make_pair(corner1, corner2);
  update();
}

void CanvasWidget::ClearBand() {
  if (!band_) return;
  band_.reset();
  update();
}

void CanvasWidget::ShowReadout(const QString& text, QPointF at, int downPixels, QColor textColor,
                               QColor background) {
  QPalette pal = readout_->palette();
  pal.setColor(QPalette::WindowText, textColor);
  pal.setColor(QPalette::Window, background);
  readout_->setPalette(pal);
  readout_->setText(text);
  readout_->adjustSize();
  const QPointF p = ToPixel(at);
  // The offset is added after the conversion, so the gap keeps its size in pixels at any scale.
  readout_->move(static_cast<int>(p.x()), static_cast<int>(p.y()) + downPixels);
  readout_->show();
}

void CanvasWidget::HideReadout() { readout_->hide(); }

void CanvasWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_.Image());
  if (band_) {
    QPen pen(ColorOf(graphColors[1]));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The corners may come in any order, as in a drag up and to the left, hence normalized.
    p.drawRect(QRectF(ToPixel(band_->first), ToPixel(band_->second)).normalized());
  }
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The new image must exist before Resized goes out, since listeners redraw into it.
  canvas_.Resize(width(), height());
  emit Resized();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF u = ToUser(event->position());
  emit MousePressed(ButtonNumber(event->button()), u.x(), u.y());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF u = ToUser(event->position());
  // A move event names no button of its own, so the held ones are gathered.
  int button = 0;
  if (event->buttons() & Qt::LeftButton) button |= 1;
  if (event->buttons() & Qt::RightButton) button |= 2;
  if (event->buttons() & Qt::MiddleButton) button |= 4;
  emit MouseMoved(button, u.x(), u.y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF u = ToUser(event->position());
  emit MouseReleased(ButtonNumber(event->button()), u.x(), u.y());
}

// The base handler would call mousePressEvent and so emit a second MousePressed.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent*) {
  // The first click's press and release and the second click's release
  // arrive as usual; the second press is the double-click itself.
  emit DoubleClicked();
}

}  // namespace quelda
