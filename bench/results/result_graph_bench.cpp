// Redraw of a result graph: eight series of 5000 points each (a hydrograph
// graph at its largest) drawn through the whole frame protocol (title, axis
// with scaling, tics, labels, clipped series, legend, footer) on a canvas of
// the standard child-window size (8450 x 7200 twips, 563 x 480 pixels).
// Prints the mean and the slowest of 50 redraws; the target is under 50 ms.
#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "results/graph_catalogue.h"
#include "results/line_graph.h"
#include "results/result_graph_model.h"

using namespace quelda;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InitGraphColors();
  InitLineStyles();
  ResultGraphModel model;
  model.Load();
  model.style = CurrentGraphStyle();
  std::vector<Series> series(8);
  for (int k = 0; k < 8; ++k) {
    series[k].name = QString("Series %1").arg(k);
    for (int j = 0; j < 5000; ++j) {
      series[k].x.push_back(j * 0.01f);
      series[k].y.push_back(static_cast<float>(100 + 20 * k + 15 * std::sin(j * 0.003 * (k + 1))));
    }
  }
  const GraphEntry entry = *CatalogueEntry(0, RunKind::Overtopping);
  PainterCanvas canvas(8450 / 15, 7200 / 15);
  constexpr int kRuns = 50;
  double total = 0, worst = 0;
  for (int i = 0; i < kRuns; ++i) {
    model.frames.extentGraphNum = -1;
    model.frames.frame = PlotFrame{};
    const auto t0 = std::chrono::steady_clock::now();
    DrawLineGraph(model, entry, canvas, series);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    total += ms;
    worst = std::max(worst, ms);
  }
  std::printf("result graph redraw, 8 x 5000 points on %dx%d: mean %.1f ms, slowest %.1f ms (target < 50 ms)\n",
              canvas.Image().width(), canvas.Image().height(), total / kRuns, worst);
  return 0;
}
