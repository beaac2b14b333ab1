// Test helpers for axis numbers: a recording canvas that measures text as a
// picture of a given size in a given font would, the check that every axis
// number stands at its own tic, and the check that no two cover each other.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <QString>
#include <algorithm>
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
  // Each text printed, in the order printed, with its rectangle in pixels
  // (in the scale and font in force when it was printed).
  struct PrintedText {
    QString text;
    QRectF pixels;
  };
  std::vector<PrintedText> printed;

 protected:
  void DoText(double x, double y, const QString& text) override {
    RecordingCanvas::DoText(x, y, text);
    const QSizeF s = Measure(text, FontSize(), FontBold());
    const QPointF corner = Pixels(x, y);
    printed.push_back({text, QRectF(corner, Pixels(x + s.width(), y + s.height())).normalized()});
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

inline std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

// An axis number: a plain number or a power of ten ("10^-1.4").
inline bool IsTicNumber(const QString& text) {
  const QString t = text.trimmed();
  return Number(t.startsWith(QStringLiteral("10^")) ? t.mid(3) : t).has_value();
}

// No two axis numbers the canvas printed cover each other (a number drawn
// again over itself, as a graph redraws its tics above what it drew, counts
// once); returns how many it printed.
inline int ExpectNoNumbersTouch(const MeasuredCanvas& c, const std::string& where) {
  std::vector<const MeasuredCanvas::PrintedText*> numbers;
  for (const auto& t : c.printed) {
    const auto same = [&](const MeasuredCanvas::PrintedText* n) { return n->text == t.text && n->pixels == t.pixels; };
    if (IsTicNumber(t.text) && std::none_of(numbers.begin(), numbers.end(), same)) numbers.push_back(&t);
  }
  for (std::size_t a = 0; a < numbers.size(); ++a)
    for (std::size_t b = a + 1; b < numbers.size(); ++b)
      EXPECT_FALSE(numbers[a]->pixels.intersects(numbers[b]->pixels))
          << where << ": " << numbers[a]->text.toStdString() << " and " << numbers[b]->text.toStdString();
  return static_cast<int>(numbers.size());
}

// Every text the canvas printed lies within the picture, and no two cover
// each other (axis numbers, axis captions, titles, legend entries alike; a
// text drawn again over itself counts once, and an empty or blank text is no
// text). Returns how many distinct texts were printed.
inline int ExpectNoTextsOverlap(const MeasuredCanvas& c, QSize pixels, const std::string& where) {
  std::vector<const MeasuredCanvas::PrintedText*> texts;
  for (const auto& t : c.printed) {
    if (t.text.trimmed().isEmpty()) continue;
    const auto same = [&](const MeasuredCanvas::PrintedText* n) { return n->text == t.text && n->pixels == t.pixels; };
    if (std::none_of(texts.begin(), texts.end(), same)) texts.push_back(&t);
  }
  // Half a pixel of rounding either way is no overlap.
  const QRectF picture = QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(-0.5, -0.5, 0.5, 0.5);
  for (std::size_t a = 0; a < texts.size(); ++a) {
    EXPECT_TRUE(picture.contains(texts[a]->pixels))
        << where << ": \"" << texts[a]->text.toStdString() << "\" leaves the picture";
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      const QRectF both = texts[a]->pixels.adjusted(0.5, 0.5, -0.5, -0.5) & texts[b]->pixels.adjusted(0.5, 0.5, -0.5, -0.5);
      EXPECT_TRUE(both.isEmpty()) << where << ": \"" << texts[a]->text.toStdString() << "\" and \""
                                  << texts[b]->text.toStdString() << "\" cover each other";
    }
  }
  return static_cast<int>(texts.size());
}

// Where the number `text` belongs in user units: its tic's position along
// the axis; nothing when the text is no axis number.
using TicOf = std::function<std::optional<double>(const RecordingCanvas::Call& text, bool& xAxis)>;

// Every axis number's centre lies within 1 pixel of its tic: across for
// the x axis, down for the y axis; a y number ends left of its tic. No two
// numbers cover each other: where an axis has room for all its numbers
// (`all`), each of its `expectedX` / `expectedY` tics has one, else at least
// two of them have.
inline void ExpectNumbersOnTics(const MeasuredCanvas& c, const TicOf& ticOf, double yAxisLeftOf, int expectedX,
                                int expectedY, bool all, const std::string& where) {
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
  ExpectNoNumbersTouch(c, where);
  if (all) {
    EXPECT_EQ(xs, expectedX) << where;
    EXPECT_EQ(ys, expectedY) << where;
  } else {
    EXPECT_LE(xs, expectedX) << where;
    EXPECT_GE(xs, 2) << where;
    EXPECT_LE(ys, expectedY) << where;
    EXPECT_GE(ys, 2) << where;
  }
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
  bool roomy = false;  // every axis has room for all its numbers
};

inline std::vector<Look> Looks() {
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPointSizeF(8.25);
  QFont large(QStringLiteral("DejaVu Serif"));
  large.setPointSizeF(12);
  large.setBold(true);
  return {{{800, 600}, small, true}, {{800, 600}, large}, {{420, 260}, small}, {{420, 260}, large}};
}

// The sizes of a window's graph picture with the window at the smallest
// size it allows, at the size it opens at and at a large (maximised) size.
inline void PictureSizes(QWidget& window, const QWidget& picture, std::vector<QSize>& sizes) {
  const QSize opened = window.size();
  window.show();
  for (QSize s : {window.minimumSize(), opened, QSize(1600, 1150)}) {
    window.resize(s);
    QTRY_COMPARE(window.size(), s);
    sizes.push_back(picture.size());
  }
}

inline std::string Where(const char* graph, QSize pixels) {
  return std::string(graph) + " " + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height());
}

inline std::string Where(const char* axis, const Look& l) {
  return std::string(axis) + " " + std::to_string(l.pixels.width()) + "x" + std::to_string(l.pixels.height()) +
         " " + l.font.family().toStdString();
}

}  // namespace quelda::test
