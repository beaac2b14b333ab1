// The drawing surface of the graphs. Coordinates are user units chosen with
// SetScale: x grows to the right from `left`, y grows downward from `top`.
// Lines use the current pen (colour, dash style 0-4, width in pixels);
// filled boxes are filled with the line colour; text is printed with its
// top-left corner at the text position, in the canvas's font size (points)
// and bold switch, which stay in force until changed. A new canvas prints at
// 8.25 points, not bold. Text measurement uses the same font.
//
// The image of a PainterCanvas holds only what was drawn: passing overlays
// such as a zoom band are painted by the widget that shows it
// (common/gui/canvas_widget.h), so print and copy never hold them.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace quelda {

class Canvas {
 public:
  virtual ~Canvas() = default;

  void SetScale(double left, double top, double width, double height);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return width_; }
  double ScaleHeight() const { return height_; }

  void SetForeColor(std::int32_t rgb) { foreColor_ = rgb; }
  std::int32_t ForeColor() const { return foreColor_; }
  void SetBackColor(std::int32_t rgb) { backColor_ = rgb; }
  std::int32_t BackColor() const { return backColor_; }
  void SetDrawStyle(int style) { drawStyle_ = style; }
  int DrawStyle() const { return drawStyle_; }
  void SetDrawWidth(int width) { drawWidth_ = width < 1 ? 1 : width; }
  int DrawWidth() const { return drawWidth_; }
  // Font size in points and bold switch for the text printed next (and for
  // TextWidth / TextHeight).
  void SetFontSize(double points);
  double FontSize() const { return fontSize_; }
  void SetFontBold(bool bold);
  bool FontBold() const { return fontBold_; }
  void SetCurrentX(double x) { currentX_ = x; }
  void SetCurrentY(double y) { currentY_ = y; }
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }

  // A line with the current pen; the text position moves to its end.
  void Line(double x1, double y1, double x2, double y2);
  // A rectangle filled with the line colour.
  void FilledBox(double x1, double y1, double x2, double y2);
  // A polygon (its corners in order) filled with the line colour, its edge
  // one pixel of that colour, so that neighbouring fills meet without a gap.
  void FilledPolygon(const std::vector<QPointF>& corners);
  // A circle around (x, y) drawn with the current pen, filled with the line
  // colour when `filled`. The radius is in units of the x scale (the circle
  // stays round whatever the y scale).
  void Circle(double x, double y, double radius, bool filled);
  // Prints at the text position; the position then moves to the next line.
  void Print(const QString& text);
  // Fills the whole surface with the back colour.
  void Clear();

  virtual double TextWidth(const QString& text) const = 0;
  virtual double TextHeight(const QString& text) const = 0;

  // Many lines in a row (the segments of long series): between BeginLines
  // and EndLines a canvas may keep its drawing resources open (other
  // drawing calls may come between); EndLines leaves the picture complete.
  virtual void BeginLines() {}
  virtual void EndLines() {}

 protected:
  virtual void DoLine(double x1, double y1, double x2, double y2) = 0;
  virtual void DoFilledBox(double x1, double y1, double x2, double y2) = 0;
  virtual void DoFilledPolygon(const std::vector<QPointF>& corners) = 0;
  virtual void DoCircle(double x, double y, double radius, bool filled) = 0;
  virtual void DoText(double x, double y, const QString& text) = 0;
  virtual void DoClear() = 0;
  virtual void ScaleChanged() {}
  virtual void FontChanged() {}

 private:
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  std::int32_t foreColor_ = 0;
  std::int32_t backColor_ = 0xFFFFFF;
  int drawStyle_ = 0;
  int drawWidth_ = 1;
  double currentX_ = 0, currentY_ = 0;
  double fontSize_ = 8.25;
  bool fontBold_ = false;
};

// Draws on an image kept by its owner (the graph window repaints, prints,
// copies and saves that one picture).
class PainterCanvas : public Canvas {
 public:
  PainterCanvas(int widthPixels, int heightPixels);
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  // A new image of that size (at 96 pixels an inch, as on the screen),
  // filled with the back colour.
  void Resize(int widthPixels, int heightPixels);
  // The face of the text; its size and bold become the canvas's.
  void SetFont(const QFont& font);
  // The font text is printed in: the face with the canvas's size and bold.
  const QFont& Font() const { return font_; }

  double TextWidth(const QString& text) const override;
  double TextHeight(const QString& text) const override;

  // User coordinates to pixels.
  double PixelX(double x) const;
  double PixelY(double y) const;

 protected:
  void DoLine(double x1, double y1, double x2, double y2) override;
  void DoFilledBox(double x1, double y1, double x2, double y2) override;
  void DoFilledPolygon(const std::vector<QPointF>& corners) override;
  void DoCircle(double x, double y, double radius, bool filled) override;
  void DoText(double x, double y, const QString& text) override;
  void DoClear() override;
  void FontChanged() override;

 public:
  void BeginLines() override;
  void EndLines() override;
  ~PainterCanvas() override;

 private:
  QImage image_;
  QFont font_;
  // Between BeginLines and EndLines the lines share one painter, closed
  // while anything else is drawn.
  void PauseLines();
  bool inLines_ = false;
  std::unique_ptr<QPainter> linePainter_;
};

// The face the graph canvases of the windows print in (CanvasWidget): a
// narrow sans-serif at 8.25 points, the one the graphs' numbers are laid out
// for. A picture meant to look as a window shows it takes it too.
QFont ScreenGraphFace();

// Records every drawing call in user units, for tests.
class RecordingCanvas : public Canvas {
 public:
  enum class Kind { Line, Box, Text, Clear, Circle, Polygon };
  struct Call {
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: x1, y1 the position; circle: x1, y1 the centre, x2 the radius
    QString text;
    std::int32_t color = 0;
    int style = 0;
    int width = 1;
    double fontSize = 0;  // text: the size and bold it was printed in
    bool bold = false;
    bool filled = false;  // circle
    std::vector<QPointF> corners;  // polygon (x1..y2 then its bounding box)
  };
  std::vector<Call> calls;
  double charWidth = 1.0;   // user units per character
  double lineHeight = 1.0;  // user units per line

  double TextWidth(const QString& text) const override { return charWidth * text.size(); }
  double TextHeight(const QString&) const override { return lineHeight; }
  std::vector<Call> Lines() const;
  std::vector<Call> Boxes() const;
  std::vector<Call> Texts() const;
  std::vector<Call> Circles() const;
  std::vector<Call> Polygons() const;

 protected:
  void DoLine(double x1, double y1, double x2, double y2) override;
  void DoFilledBox(double x1, double y1, double x2, double y2) override;
  void DoFilledPolygon(const std::vector<QPointF>& corners) override;
  void DoCircle(double x, double y, double radius, bool filled) override;
  void DoText(double x, double y, const QString& text) override;
  void DoClear() override;

 private:
  // One call in the current colour, style, width and font.
  Call Record(Kind kind, double x1, double y1, double x2, double y2, const QString& text = {}) const;
};

}  // namespace quelda
