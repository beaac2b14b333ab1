// Test helpers for axis numbers: a recording canvas that measures text as a
// picture of a given size in a given font would, and the check that every
// axis number stands at its own tic.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QSize>
#include <QString>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/gui/canvas.h"

namespace quelda::test {

// A recording canvas that measures text as a picture of its pixel size in
// its font would, and maps user units to those pixels.
class MeasuredCanvas : public RecordingCanvas {
 public:
  MeasuredCanvas(QSize pixels, const QFont& font) : pixels_(pixels), pic_(pixels.width(), pixels.height()) {
    pic_.SetFont(font);
    SetFontSize(font.pointSizeF());
    SetFontBold(font.bold());
  }
  double TextWidth(const QString& text) const override { return Measure(text, FontSize(), FontBold()).width(); }
  double TextHeight(const QString& text) const override { return Measure(text, FontSize(), FontBold()).height(); }
  // The centre in pixels of a recorded text, in the font it was printed in.
  QPointF CentrePixels(const Call& t) const {
    const QSizeF s = Measure(t.text, t.fontSize, t.bold);
    return Pixels(t.x1 + s.width() / 2, t.y1 + s.height() / 2);
  }
  QPointF Pixels(double x, double y) const {
    return {(x - ScaleLeft()) / ScaleWidth() * pixels_.width(), (y - ScaleTop()) / ScaleHeight() * pixels_.height()};
  }

 private:
  QSizeF Measure(const QString& text, double size, bool bold) const {
    pic_.SetScale(ScaleLeft(), ScaleTop(), ScaleWidth(), ScaleHeight());
    pic_.SetFontSize(size);
    pic_.SetFontBold(bold);
    return {pic_.TextWidth(text), pic_.TextHeight(text)};
  }
  QSize pixels_;
  mutable PainterCanvas pic_;
};

// Where the number `text` belongs in user units: its tic's position along
// the axis; nothing when the text is no axis number.
using TicOf = std::function<std::optional<double>(const RecordingCanvas::Call& text, bool& xAxis)>;

// Every axis number's centre lies within 1 pixel of its tic: across for
// the x axis, down for the y axis; a y number ends left of its tic.
inline void ExpectNumbersOnTics(const MeasuredCanvas& c, const TicOf& ticOf, double yAxisLeftOf, int expectedX,
                                int expectedY, const std::string& where) {
  int xs = 0, ys = 0;
  for (const auto& t : c.Texts()) {
    bool xAxis = false;
    const auto tic = ticOf(t, xAxis);
    if (!tic) continue;
    const QPointF centre = c.CentrePixels(t);
    if (xAxis) {
      ++xs;
      EXPECT_NEAR(centre.x(), c.Pixels(*tic, 0).x(), 1.0) << where << " x " << t.text.toStdString();
    } else {
      ++ys;
      EXPECT_NEAR(centre.y(), c.Pixels(0, *tic).y(), 1.0) << where << " y " << t.text.toStdString();
      EXPECT_LT(t.x1, yAxisLeftOf) << where << " y " << t.text.toStdString();
    }
  }
  EXPECT_EQ(xs, expectedX) << where;
  EXPECT_EQ(ys, expectedY) << where;
}

inline std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

// The tic of a number on a linear frame from yMin to yMax whose numbers
// rise upward (drawn in user units mirrored between yMin and yMax): a number
// below the frame belongs to the x axis, the others to the y axis.
inline TicOf LinearTics(double yMin, double yMax) {
  return [yMin, yMax](const RecordingCanvas::Call& t, bool& xAxis) -> std::optional<double> {
    const auto n = Number(t.text);
    if (!n) return std::nullopt;
    xAxis = t.y1 > yMax;
    return xAxis ? *n : yMin + yMax - *n;
  };
}

// How many tics an axis from `min` to `max` carries at `interval`.
inline int TicCount(double min, double max, double interval) {
  return static_cast<int>(std::lround((max - min) / interval)) + 1;
}

struct Look {
  QSize pixels;
  QFont font;
};

inline std::vector<Look> Looks() {
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPointSizeF(8.25);
  QFont large(QStringLiteral("DejaVu Serif"));
  large.setPointSizeF(12);
  large.setBold(true);
  return {{{800, 600}, small}, {{800, 600}, large}, {{420, 260}, small}, {{420, 260}, large}};
}

inline std::string Where(const char* axis, const Look& l) {
  return std::string(axis) + " " + std::to_string(l.pixels.width()) + "x" + std::to_string(l.pixels.height()) +
         " " + l.font.family().toStdString();
}

}  // namespace quelda::test
