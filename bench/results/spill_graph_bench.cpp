// Times the spillway graphs of the result graph window (12-16) on the
// example spillway run's files: each graph's files read and the graph drawn
// on an 800 x 600 picture, as the window redraws it. Prints
// "graph <n>: <ms> ms" (the mean of ten draws) and "max <ms> ms".
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "results/result_graph_model.h"
#include "results/spill_graphs.h"

using namespace quelda;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InitGraphColors();
  const std::string job = std::string(QUELDA_TEST_DATA) + "/spillgraphs/EXAMPLE1_0/EXAMPLE1_0.P2D";
  using Draw = void (*)(ResultGraphModel&, Canvas&);
  const std::pair<int, Draw> graphs[] = {{12, DrawSpillGeologyGraph},
                                         {13, DrawSpillErosionGraph},
                                         {14, DrawSpillHydrographGraph},
                                         {15, DrawSpillRateGraph},
                                         {16, DrawSpillThresholdGraph}};
  double worst = 0;
  for (const auto& [graph, draw] : graphs) {
    PainterCanvas pic(800, 600);
    const int runs = 10;
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      ResultGraphModel model;
      model.openFileName = QString::fromStdString(job);
      model.spillwayMode = true;
      model.style = CurrentGraphStyle();
      const auto t0 = std::chrono::steady_clock::now();
      draw(model, pic);
      total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const double mean = total / runs;
    worst = std::max(worst, mean);
    std::printf("graph %d: %.1f ms\n", graph, mean);
  }
  std::printf("max %.1f ms\n", worst);
  return 0;
}
