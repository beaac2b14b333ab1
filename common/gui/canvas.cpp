/*
 * Draws graphs in caller-defined units on interchangeable targets. The public Canvas calls keep
 * the shared state (scale, font and current position) and pass the work to Do... methods.
 * PainterCanvas converts units to pixels and paints into an image, while RecordingCanvas stores
 * each call with the pen and font state of that moment, so that drawing can be inspected without
 * pixels. A run of lines can be enclosed in BeginLines and EndLines to share one painter.
 */
#include "common/gui/canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "common/gui/graph_styles.h"

namespace quelda {

void Canvas::SetScale(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ScaleChanged();
}

void Canvas::SetFontSize(double points) {
  fontSize_ = points;
  FontChanged();
}

void Canvas::SetFontBold(bool bold) {
  fontBold_ = bold;
  FontChanged();
}

// Leaves the current position at the line's end, where a following Print starts; boxes, circles
// and polygons do not move it.
void Canvas::Line(double x1, double y1, double x2, double y2) {
  DoLine(x1, y1, x2, y2);
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::FilledBox(double x1, double y1, double x2, double y2) { DoFilledBox(x1, y1, x2, y2); }

void Canvas::Circle(double x, double y, double radius, bool filled) { DoCircle(x, y, radius, filled); }

// Fewer than three corners enclose no area and are dropped, so implementations can rely on a
// non-empty list.
void Canvas::FilledPolygon(const std::vector<QPointF>& corners) {
  if (corners.size() >= 3) DoFilledPolygon(corners);
}

// Works like a printed line: the text starts at the current position, then the position returns to
// the left edge of the scale, one text height on.
void Canvas::Print(const QString& text) {
  DoText(currentX_, currentY_, text);
  currentX_ = left_;
  currentY_ += TextHeight(text);
}

void Canvas::Clear() {
  DoClear();
  currentX_ = left_;
  currentY_ = top_;
}

// ---- PainterCanvas

namespace {

// Points become pixels as on the screen the graphs were laid out for.
constexpr int kDotsPerMeter96 = 3780;  // 96 dots an inch

QImage NewImage(int widthPixels, int heightPixels) {
  // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
  QImage image(std::max(1, widthPixels), std::max(1, heightPixels), QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter96);
  image.setDotsPerMeterY(kDotsPerMeter96);
  return image;
}

}  // namespace

QFont ScreenGraphFace() {
  QFont face("Sans Serif");
  face.setStyleHint(QFont::SansSerif);
  face.setStretch(QFont::Condensed);
  // At 96 dots an inch this is 8.25 * 96 / 72 = 11 pixels.
  face.setPointSizeF(8.25);
  return face;
}

PainterCanvas::PainterCanvas(int widthPixels, int heightPixels)
    : image_(NewImage(widthPixels, heightPixels)) {
  image_.fill(Qt::white);
  // Starts with one unit per pixel; callers set their own scale afterwards.
  SetScale(0, 0, image_.width(), image_.height());
  FontChanged();
}

// The painter has to be released before its image is replaced. The scale is kept, so the same
// range of units then spans the new size.
void PainterCanvas::Resize(int widthPixels, int heightPixels) {
  PauseLines();
  image_ = NewImage(widthPixels, heightPixels);
  image_.fill(ColorOf(BackColor()));
}

void PainterCanvas::SetFont(const QFont& font) {
  font_ = font;
  // A font sized in pixels reports a point size of -1, in which case the present size is kept.
  // Size and weight also go through the base setters because FontChanged copies them from there
  // back into font_.
  SetFontSize(font.pointSizeF() > 0 ? font.pointSizeF() : FontSize());
  SetFontBold(font.bold());
}

void PainterCanvas::FontChanged() {
  // QFont accepts only sizes above zero, hence the fallback of 1.
  font_.setPointSizeF(FontSize() > 0 ? FontSize() : 1);
  font_.setBold(FontBold());
}

// With 1200 pixels, left 10 and width 100, x = 60 lands at 50 * 1200 / 100 = 600.
double PainterCanvas::PixelX(double x) const {
  return (x - ScaleLeft()) * image_.width() / ScaleWidth();
}

// A negative scale height turns the axis upward: with top 100 and height -100, y = 100 is the top
// edge and y = 0 the bottom.
double PainterCanvas::PixelY(double y) const {
  return (y - ScaleTop()) * image_.height() / ScaleHeight();
}

// A painter still open must end before the image it paints on is destroyed.
PainterCanvas::~PainterCanvas() { EndLines(); }

// Only sets the flag; the shared painter is opened by the first line drawn.
void PainterCanvas::BeginLines() { inLines_ = true; }

void PainterCanvas::EndLines() {
  inLines_ = false;
  linePainter_.reset();
}

// An image takes one active painter at a time, so a shape that opens its own calls this first.
// inLines_ stays set, and the next line reopens the shared painter.
void PainterCanvas::PauseLines() { linePainter_.reset(); }

void PainterCanvas::DoLine(double x1, double y1, double x2, double y2) {
  // One painter for a run of lines: opening one per segment is what a long
  // series would otherwise spend its time on.
  if (inLines_ && !linePainter_) {
    linePainter_ = std::make_unique<QPainter>(&image_);
    linePainter_->setRenderHint(QPainter::Antialiasing, false);
  }
  // Outside a run of lines, a painter that lives for this one call.
  std::unique_ptr<QPainter> own;
  QPainter* p = linePainter_.get();
  if (!p) {
    own = std::make_unique<QPainter>(&image_);
    own->setRenderHint(QPainter::Antialiasing, false);
    p = own.get();
  }
  QPen pen(ColorOf(ForeColor()));
  pen.setStyle(PenStyleOf(DrawStyle()));
  pen.setWidth(DrawWidth());
  if (p->pen() != pen) p->setPen(pen);
  const QPointF a(PixelX(x1), PixelY(y1)), b(PixelX(x2), PixelY(y2));
  // A segment that shrinks to one place is drawn as a point, so it still leaves a mark.
  if (a == b)
    p->drawPoint(a);
  else
    p->drawLine(a, b);
}

void PainterCanvas::DoFilledBox(double x1, double y1, double x2, double y2) {
  PauseLines();
  QPainter p(&image_);
  const QColor c = ColorOf(ForeColor());
  QPen pen(c);
  pen.setWidth(DrawWidth());
  p.setPen(pen);
  p.setBrush(c);
  // Normalized because the corners may come in any order, and a flipped axis swaps them as well.
  p.drawRect(QRectF(QPointF(PixelX(x1), PixelY(y1)), QPointF(PixelX(x2), PixelY(y2))).normalized());
}

void PainterCanvas::DoFilledPolygon(const std::vector<QPointF>& corners) {
  PauseLines();
  QPainter p(&image_);
  // Not antialiased: neighbouring fills share their edge pixels exactly.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor c = ColorOf(ForeColor());
  // The outline is one pixel wide whatever DrawWidth says, so a fill hardly spreads beyond its
  // corners.
  p.setPen(QPen(c, 1));
  p.setBrush(c);
  QPolygonF polygon;
  for (const QPointF& u : corners) polygon << QPointF(PixelX(u.x()), PixelY(u.y()));
  p.drawPolygon(polygon);
}

void PainterCanvas::DoCircle(double x, double y, double radius, bool filled) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor c = ColorOf(ForeColor());
  QPen pen(c);
  pen.setWidth(DrawWidth());
  p.setPen(pen);
  if (filled) p.setBrush(c);
  // The radius is in horizontal units and used for both axes, so the circle stays round when the
  // two scales differ.
  const double r = radius * image_.width() / ScaleWidth();
  p.drawEllipse(QPointF(PixelX(x), PixelY(y)), r, r);
}

void PainterCanvas::DoText(double x, double y, const QString& text) {
  PauseLines();
  QPainter p(&image_);
  p.setFont(font_);
  p.setPen(ColorOf(ForeColor()));
  const QFontMetricsF fm(font_, &image_);
  // The given y is the top of the text, but drawText expects the baseline, which lies one ascent
  // lower.
  p.drawText(QPointF(PixelX(x), PixelY(y) + fm.ascent()), text);
}

void PainterCanvas::DoClear() {
  PauseLines();
  image_.fill(ColorOf(BackColor()));
}

double PainterCanvas::TextWidth(const QString& text) const {
  const QFontMetricsF fm(font_, &image_);
  return fm.horizontalAdvance(text) * ScaleWidth() / image_.width();
}

// The height is that of one line, whatever the text. It takes the sign of the scale: 16 pixels on
// a 400-pixel image with height -100 give -4 units, so Print still moves down the picture.
double PainterCanvas::TextHeight(const QString&) const {
  const QFontMetricsF fm(font_, &image_);
  return fm.height() * ScaleHeight() / image_.height();
}

// ---- RecordingCanvas

RecordingCanvas::Call RecordingCanvas::Record(Kind kind, double x1, double y1, double x2, double y2,
                                              const QString& text) const {
  // Copies the drawing state now, so later changes of color or font do not alter calls already
  // recorded.
  Call call;
  call.kind = kind;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.text = text;
  call.color = ForeColor();
  call.style = DrawStyle();
  call.width = DrawWidth();
  call.fontSize = FontSize();
  call.bold = FontBold();
  return call;
}

void RecordingCanvas::DoLine(double x1, double y1, double x2, double y2) {
  calls.push_back(Record(Kind::Line, x1, y1, x2, y2));
}

void RecordingCanvas::DoFilledBox(double x1, double y1, double x2, double y2) {
  calls.push_back(Record(Kind::Box, x1, y1, x2, y2));
}

// Stores the bounding box in the coordinate fields and the exact outline in corners.
void RecordingCanvas::DoFilledPolygon(const std::vector<QPointF>& corners) {
  double x1 = corners.front().x(), x2 = x1, y1 = corners.front().y(), y2 = y1;
  for (const QPointF& p : corners) {
    x1 = std::min(x1, p.x());
    x2 = std::max(x2, p.x());
    y1 = std::min(y1, p.y());
    y2 = std::max(y2, p.y());
  }
  Call call = Record(Kind::Polygon, x1, y1, x2, y2);
  call.corners = corners;
  calls.push_back(std::move(call));
}

void RecordingCanvas::DoCircle(double x, double y, double radius, bool filled) {
  // For a circle, x1 and y1 are the center, and x2 and y2 both hold the radius rather than a
  // second corner.
  Call call = Record(Kind::Circle, x, y, radius, radius);
  call.filled = filled;
  calls.push_back(std::move(call));
}

void RecordingCanvas::DoText(double x, double y, const QString& text) {
  calls.push_back(Record(Kind::Text, x, y, x, y, text));
}

void RecordingCanvas::DoClear() {
  Call call = Record(Kind::Clear, 0, 0, 0, 0);
  // Clearing fills with the background, so that color replaces the foreground one Record took.
  call.color = BackColor();
  calls.push_back(std::move(call));
}

// Returns copies in drawing order, as do the filters below; changing them leaves calls untouched.
std::vector<RecordingCanvas::Call> RecordingCanvas::Lines() const {
  std::vector<Call> out;
  for (const auto& c : calls)
    if (c.kind == Kind::Line) out.push_back(c);
  return out;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Boxes() const {
  std::vector<Call> out;
  for (const auto& c : calls)
    if (c.kind == Kind::Box) out.push_back(c);
  return out;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Texts() const {
  std::vector<Call> out;
  for (const auto& c : calls)
    if (c.kind == Kind::Text) out.push_back(c);
  return out;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Polygons() const {
  std::vector<Call> out;
  for (const auto& c : calls)
    if (c.kind == Kind::Polygon) out.push_back(c);
  return out;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Circles() const {
  std::vector<Call> out;
  for (const auto& c : calls)
    if (c.kind == Kind::Circle) out.push_back(c);
  return out;
}

}  // namespace quelda
