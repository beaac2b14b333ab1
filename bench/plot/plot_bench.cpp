// Redraw time of the plot view: a 5000-point inflow hydrograph (the input
// hydrograph graph's configuration) drawn on a PainterCanvas of a standard
// child window's canvas size, 8450 - 60 by 7200 - 385 twips.
// Then the hydrograph window's load: 5000 rows read from the input store,
// the view filled, drawn once and framed (drawn again), as the hydrograph
// screen's Plot does.
// Run: plot_bench [redraws]   (prints the mean and the slowest of each)
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "plot/input_graphs.h"
#include "plot/plot_view.h"
#include "project/input_store.h"

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int redraws = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  quelda::PlotView view;
  view.graphTitle = "Inflow Hydrograph";
  view.xAxisTitle = "Time (hrs)";
  view.yAxisTitle = "Discharge (cfs)";
  // A flood wave over 50 hours: a smooth rise and fall with some ripple.
  constexpr int kPoints = 5000;
  for (int i = 0; i < kPoints; ++i) {
    const double t = 50.0 * i / (kPoints - 1);
    const double q = 12000 * std::pow(t / 12, 3) * std::exp(3 * (1 - t / 12)) + 40 * std::sin(t * 7);
    view.points.push_back({t, q});
  }
  quelda::InitGraphColors();
  const quelda::GraphStyle style = quelda::CurrentGraphStyle();
  constexpr int kTwipsPerPixel = 15;
  quelda::PainterCanvas canvas((8450 - 60) / kTwipsPerPixel, (7200 - 385) / kTwipsPerPixel);

  using Clock = std::chrono::steady_clock;
  double total = 0, slowest = 0;
  for (int r = 0; r < redraws; ++r) {
    // Alternate a fitted window and a zoomed one, as Frame and Zoom would.
    view.window = r % 2 ? quelda::DataWindow{10, 30, 0, 8000} : quelda::DataWindow{};
    const auto start = Clock::now();
    view.DrawGenericGraph(canvas, style);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    total += ms;
    slowest = std::max(slowest, ms);
  }
  std::printf("plot_bench: %d points on %dx%d pixels, %d redraws: mean %.2f ms, slowest %.2f ms\n",
              kPoints, canvas.Image().width(), canvas.Image().height(), redraws, total / redraws,
              slowest);

  // The hydrograph window's load of a full constant-increment table.
  quelda::InputStore store;
  const std::string grid = "frmHydrographData.grdTable";
  for (int r = 1; r <= kPoints; ++r) {
    const auto& p = view.points[r - 1];
    store.SetCell(grid, r, 0, std::to_string(p.x));
    store.SetCell(grid, r, 1, std::to_string(p.y));
  }
  store.SetText("frmHydrographData.txtStartTime", "2");
  double loadTotal = 0, loadSlowest = 0;
  std::size_t read = 0;
  for (int r = 0; r < redraws; ++r) {
    const auto start = Clock::now();
    quelda::PlotView hydro;
    quelda::SetHydrographView(hydro, quelda::ReadHydrograph(store));
    hydro.DrawGenericGraph(canvas, style);
    hydro.window = {};
    hydro.DrawGenericGraph(canvas, style);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    read = hydro.points.size();
    loadTotal += ms;
    loadSlowest = std::max(loadSlowest, ms);
  }
  std::printf("plot_bench: hydrograph load of %zu rows, draw and frame, %d times: mean %.2f ms, slowest %.2f ms\n",
              read, redraws, loadTotal / redraws, loadSlowest);
  return 0;
}
