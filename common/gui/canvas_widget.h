// The widget that shows a PainterCanvas: it owns the canvas, whose image is
// kept the widget's size, paints that image, and passes the mouse on in the
// canvas's user coordinates (as the last draw left its scale).
//
// Two things are painted over the image and never into it, so that Print,
// Copy and a later redraw never hold them:
// - the zoom band: a dotted rectangle in graph colour 1 between two corners
//   given in user coordinates (SetBand / ClearBand);
// - the pointer read-out: a borderless text placed with its top-left corner
//   at a user position (ShowReadout / HideReadout).
//
// Mouse buttons are numbered 1 left, 2 right, 4 middle. A double-click
// gives press, release, DoubleClicked, release (no second press). A resize
// gives the canvas a new, empty image of the new size and then emits
// Resized, after which the owner redraws.
#pragma once

#include <QLabel>
#include <QPointF>
#include <QWidget>
#include <optional>

#include "common/gui/canvas.h"

namespace quelda {

class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QWidget* parent = nullptr);

  PainterCanvas& canvas() { return canvas_; }
  const PainterCanvas& canvas() const { return canvas_; }

  // Widget pixels to the canvas's user coordinates and back.
  QPointF ToUser(QPointF pixel) const;
  QPointF ToPixel(QPointF user) const;

  void SetBand(QPointF corner1, QPointF corner2);
  void ClearBand();
  bool HasBand() const { return band_.has_value(); }
  // The band's corners in user coordinates (for tests).
  std::optional<std::pair<QPointF, QPointF>> Band() const { return band_; }

  // Shows `text` with its top-left corner at user position `at`, plus
  // `downPixels` (just below the pointer).
  void ShowReadout(const QString& text, QPointF at, int downPixels, QColor textColor,
                   QColor background);
  void HideReadout();
  QLabel* Readout() const { return readout_; }

  QSize sizeHint() const override { return {400, 300}; }

 signals:
  void MousePressed(int button, double x, double y);
  void MouseMoved(int button, double x, double y);
  void MouseReleased(int button, double x, double y);
  void DoubleClicked();
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  PainterCanvas canvas_;
  std::optional<std::pair<QPointF, QPointF>> band_;
  QLabel* readout_ = nullptr;
};

// 1 left, 2 right, 4 middle, 0 any other.
int ButtonNumber(Qt::MouseButton button);

}  // namespace quelda
