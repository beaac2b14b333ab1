// Axis numbers stand at their own tics on the plot view of the input graphs
// and on the logarithmic view, measured with the font the number is printed
// in, on two picture sizes and in two fonts, and no two cover each other in
// the windows that show them at any window size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/gui/canvas_widget.h"
#include "common/gui/graph_styles.h"
#include "common/gui/tests/measured_canvas.h"
#include "common/gui/tests/qt_app.h"
#include "plot/headcut_graph_window.h"
#include "plot/log_view.h"
#include "plot/plot_view.h"
#include "plot/plot_window.h"
#include "project/project.h"

using namespace quelda;
using namespace quelda::test;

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
    double xi = 0, yi = 0;
    ASSERT_TRUE(v.Scaling(xi, yi));
    ExpectNumbersOnTics(c, LinearTics(w.yMin, w.yMax), w.xMin, TicCount(w.xMin, w.xMax, xi),
                        TicCount(w.yMin, w.yMax, yi), look.roomy, Where("plot", look));
  }
}

// The axes, tics and numbers of a headcut graph drawn on `c`.
static LogView DrawnLogAxes(LogGraph graph, Canvas& c) {
  LogView v;
  v.thresholdYStep = 0.4;
  v.rateYStep = 2.5;
  const GraphStyle style = CurrentGraphStyle();
  v.DrawAxis(c, style);
  v.DrawTic(c, style);
  v.DrawAxisNumbers(graph, c, style, {});
  return v;
}

TEST(TicNumbers, LogarithmicAxes) {
  test::App();
  for (LogGraph graph : {LogGraph::Threshold, LogGraph::Rate}) {
    for (const Look& look : Looks()) {
      MeasuredCanvas c(look.pixels, look.font);
      const LogView v = DrawnLogAxes(graph, c);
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
      ExpectNumbersOnTics(c, tic, LogView::kLeft, 11, 10, look.roomy,
                          Where(graph == LogGraph::Threshold ? "threshold" : "rate", look));
    }
  }
}

// The input graphs' window and the headcut graph window at the smallest
// size each allows, the size it opens at and maximised, in the window's own
// font: no two axis numbers cover each other, nor any other two texts, and
// each lies whole in the picture.
TEST(TicNumbers, PlotAndHeadcutWindowsAtEveryWindowSize) {
  test::App();
  Project project;
  PlotWindowConfig config;
  config.formName = QStringLiteral("frmHydroGraph");
  config.caption = QStringLiteral("Inflow");
  PlotWindow plotWindow(project, config);
  std::vector<QSize> plotSizes;
  PictureSizes(plotWindow, *plotWindow.canvasWidget(), plotSizes);
  ASSERT_EQ(plotSizes.size(), 3u);
  for (QSize pixels : plotSizes) {
    MeasuredCanvas c(pixels, plotWindow.canvasWidget()->canvas().Font());
    PlotView v;
    v.points = {{0, 10350.5}, {6, 12800.25}, {240, 10410}};
    v.graphTitle = QStringLiteral("Inflow");
    v.xAxisTitle = QStringLiteral("Time (hr)");
    v.yAxisTitle = QStringLiteral("Discharge (cfs)");
    v.DrawGenericGraph(c, CurrentGraphStyle());
    EXPECT_GE(ExpectNoNumbersTouch(c, Where("plot", pixels)), 1);
    // Nor do the numbers, the captions and the title.
    ExpectNoTextsOverlap(c, pixels, Where("plot", pixels));
  }

  HeadcutGraphWindow headcutWindow(project);
  std::vector<QSize> logSizes;
  PictureSizes(headcutWindow, *headcutWindow.canvasWidget(), logSizes);
  ASSERT_EQ(logSizes.size(), 3u);
  for (LogGraph graph : {LogGraph::Threshold, LogGraph::Rate}) {
    for (QSize pixels : logSizes) {
      MeasuredCanvas c(pixels, headcutWindow.canvasWidget()->canvas().Font());
      DrawnLogAxes(graph, c);
      const std::string where = Where(graph == LogGraph::Threshold ? "threshold" : "rate", pixels);
      EXPECT_GE(ExpectNoNumbersTouch(c, where), 1);
      ExpectNoTextsOverlap(c, pixels, where);
    }
  }
}
