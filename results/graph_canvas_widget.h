// The widget that shows one canvas of the result graph window: it owns a
// PainterCanvas whose image is kept the widget's size, paints that image,
// and passes mouse gestures on in the canvas's user coordinates (the scale
// the last draw left). Painted over the image and never into it, so that
// Print, Save As and Copy never hold them: the zoom band (a dotted red box
// between two user points) and the pointer read-out (a borderless label).
// PageUp and PageDown, and a double-click, are passed on as signals.
// Buttons: 1 left, 2 right, 4 middle.
#pragma once

#include <QLabel>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <utility>

#include "common/gui/canvas.h"

namespace quelda {

class GraphCanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GraphCanvasWidget(QWidget* parent = nullptr);
  ~GraphCanvasWidget() override;

  PainterCanvas& canvas() { return canvas_; }
  const QImage& Image() const { return canvas_.Image(); }

  QPointF ToUser(QPointF pixel) const;
  QPointF ToPixel(QPointF user) const;

  void SetBand(QPointF corner1, QPointF corner2);
  void ClearBand();
  std::optional<std::pair<QPointF, QPointF>> Band() const { return band_; }

  // The read-out with its top-left corner at user point `at`, `downPixels`
  // lower.
  void ShowReadout(const QString& text, QPointF at, int downPixels, QColor color);
  void HideReadout();
  QLabel* Readout() const { return readout_; }

  QSize sizeHint() const override { return {400, 300}; }

 signals:
  void MousePressed(int button, double x, double y);
  void MouseMoved(int button, double x, double y);
  void MouseReleased(int button, double x, double y);
  void DoubleClicked();
  void PageKey(bool pageDown);
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PainterCanvas canvas_;
  std::optional<std::pair<QPointF, QPointF>> band_;
  QLabel* readout_ = nullptr;
};

}  // namespace quelda
