// Axis numbers stand at their own tics on every kind of axis: the result
// graphs, the plot view of the input graphs and the logarithmic view, each
// measured with the font the number is printed in, on two picture sizes and
// in two fonts.
#include <gtest/gtest.h>

#include <QFont>
#include <QString>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "common/gui/tests/qt_app.h"
#include "plot/log_view.h"
#include "plot/plot_view.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"

using namespace quelda;

namespace {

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
void ExpectNumbersOnTics(const MeasuredCanvas& c, const TicOf& ticOf, double yAxisLeftOf, int expectedX,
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

std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

struct Look {
  QSize pixels;
  QFont font;
};

std::vector<Look> Looks() {
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPointSizeF(8.25);
  QFont large(QStringLiteral("DejaVu Serif"));
  large.setPointSizeF(12);
  large.setBold(true);
  return {{{800, 600}, small}, {{800, 600}, large}, {{420, 260}, small}, {{420, 260}, large}};
}

std::string Where(const char* axis, const Look& l) {
  return std::string(axis) + " " + std::to_string(l.pixels.width()) + "x" + std::to_string(l.pixels.height()) +
         " " + l.font.family().toStdString();
}

}  // namespace

TEST(TicNumbers, ResultGraphAxes) {
  test::App();
  for (const Look& look : Looks()) {
    MeasuredCanvas c(look.pixels, look.font);
    ResultGraphModel m;
    m.frames.series = {{{0, 5, 11.3f}, {2, 40, 17}, "s"}};  // hours 0-12, cfs
    m.frames.frame = {0, 11.3, 2, 40};
    float ix = 0, iy = 0;
    DrawAxis(m, ix, iy, c);
    DrawTic(m, ix, iy, c);
    const PlotFrame f = m.frames.frame;
    const TicOf tic = [&](const RecordingCanvas::Call& t, bool& xAxis) -> std::optional<double> {
      const auto v = Number(t.text);
      if (!v) return std::nullopt;
      xAxis = t.y1 > f.yMax;
      return xAxis ? *v : f.yMin + f.yMax - *v;
    };
    const int xCount = static_cast<int>(std::lround((f.xMax - f.xMin) / ix)) + 1;
    const int yCount = static_cast<int>(std::lround((f.yMax - f.yMin) / iy)) + 1;
    ExpectNumbersOnTics(c, tic, f.xMin, xCount, yCount, Where("result", look));
  }
}

TEST(TicNumbers, PlotViewAxes) {
  test::App();
  for (const Look& look : Looks()) {
    MeasuredCanvas c(look.pixels, look.font);
    PlotView v;
    v.points = {{0, 350}, {6, 1280}, {24, 410}};
    v.graphTitle = QStringLiteral("Inflow");
    v.xAxisTitle = QStringLiteral("Time (hr)");
    v.yAxisTitle = QStringLiteral("Discharge (cfs)");
    GraphStyle style = CurrentGraphStyle();
    v.DrawGenericGraph(c, style);
    v.SetCanvasMapping(c);
    const DataWindow w = v.window;
    const TicOf tic = [&](const RecordingCanvas::Call& t, bool& xAxis) -> std::optional<double> {
      const auto n = Number(t.text);
      if (!n) return std::nullopt;
      xAxis = t.y1 > w.yMax;
      return xAxis ? *n : w.yMin + w.yMax - *n;
    };
    double xi = 0, yi = 0;
    ASSERT_TRUE(v.Scaling(xi, yi));
    const int xCount = static_cast<int>(std::lround((w.xMax - w.xMin) / xi)) + 1;
    const int yCount = static_cast<int>(std::lround((w.yMax - w.yMin) / yi)) + 1;
    ExpectNumbersOnTics(c, tic, w.xMin, xCount, yCount, Where("plot", look));
  }
}

TEST(TicNumbers, LogarithmicAxes) {
  test::App();
  for (LogGraph graph : {LogGraph::Threshold, LogGraph::Rate}) {
    for (const Look& look : Looks()) {
      MeasuredCanvas c(look.pixels, look.font);
      LogView v;
      v.thresholdYStep = 0.4;
      v.rateYStep = 2.5;
      const GraphStyle style = CurrentGraphStyle();
      v.DrawAxis(c, style);
      v.DrawTic(c, style);
      v.DrawAxisNumbers(graph, c, style, {});
      const double yStep = v.YStep(graph);
      const TicOf tic = [&](const RecordingCanvas::Call& t, bool& xAxis) -> std::optional<double> {
        xAxis = t.y1 >= LogView::kBottom;
        QString text = t.text;
        const bool power = text.startsWith(QStringLiteral("10^"));
        if (power) text = text.mid(3);
        const auto n = Number(text);
        if (!n) return std::nullopt;
        if (xAxis) return LogView::kLeft + (*n - v.xMin) / v.XStep(graph) * v.intervalX;
        return LogView::kBottom - (*n - v.yMin) / yStep * v.intervalY;
      };
      ExpectNumbersOnTics(c, tic, LogView::kLeft, 11, 10,
                          Where(graph == LogGraph::Threshold ? "threshold" : "rate", look));
    }
  }
}
