// Times the dam graphs of the result graph window: each graph's files read
// and the graph drawn on an 800 x 600 picture, as the window redraws it.
// Prints "graph <n>: <ms> ms" (the mean of five draws), the same for one
// frame of the headcut animation (graph 17), and "max <ms> ms".
//
//   graph_bench [--rows N]
//
// Without --rows the example deck BREACH_ENERGY is run by the dam engine in
// a temporary folder and its graphs are timed. With --rows N its report's
// routing table, headcut table and breach table are stretched to N rows
// (times on a 0.01 h step) before timing.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "results/dam_graphs.h"
#include "results/dam_run_files.h"
#include "results/graph_catalogue.h"
#include "results/headcut_animation.h"
#include "results/result_graph_model.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

void WriteLines(const fs::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

// Repeats the data rows of a table (from line `first` to the next blank
// line) until it holds `rows` rows, with times 0.01 h apart in `timeWidth`.
void Stretch(std::vector<std::string>& lines, size_t first, int rows, int timeWidth) {
  size_t end = first;
  while (end < lines.size() && lines[end].find_first_not_of(' ') != std::string::npos) ++end;
  if (end == first) return;
  std::vector<std::string> body(lines.begin() + first, lines.begin() + end);
  std::vector<std::string> out;
  for (int i = 0; i < rows; ++i) {
    std::string r = body[i % body.size()];
    char t[32];
    std::snprintf(t, sizeof t, "%*.2f", timeWidth, i * 0.01);
    if (r.size() < static_cast<size_t>(timeWidth)) r.resize(timeWidth, ' ');
    r.replace(0, timeWidth, t);
    out.push_back(r);
  }
  lines.erase(lines.begin() + first, lines.begin() + end);
  lines.insert(lines.begin() + first, out.begin(), out.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  int rows = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--rows") rows = std::atoi(argv[i + 1]);

  QTemporaryDir tmp;
  const fs::path dir = tmp.path().toStdString();
  const fs::path deck = dir / "BREACH_ENERGY.QLC";
  fs::copy_file(fs::path(QUELDA_TEST_DATA) / "dam" / "BREACH_ENERGY.QLC", deck);
  const std::string cmd = "cd \"" + dir.string() + "\" && \"" + QUELDA_BIN_DIR + "/QueldaSim\" \"" +
                          deck.string() + "\" > /dev/null";
  if (std::system(cmd.c_str()) != 0 || !fs::exists(dir / "BREACH_ENERGY.OUT")) {
    std::fprintf(stderr, "the dam engine did not run\n");
    return 1;
  }
  if (rows > 0) {
    auto report = *ReadFileLines(QString::fromStdString((dir / "BREACH_ENERGY.OUT").string()));
    for (size_t i = 0; i < report.size(); ++i)
      if (Trimmed(report[i]) == "Hydrograph Routing") {
        Stretch(report, i + 5, rows, 10);
        break;
      }
    WriteLines(dir / "BREACH_ENERGY.OUT", report);
    for (auto [ext, width] : {std::pair{"HCT", 12}, {"BRE", 10}}) {
      const fs::path p = dir / (std::string("BREACH_ENERGY.") + ext);
      auto lines = *ReadFileLines(QString::fromStdString(p.string()));
      Stretch(lines, 4, rows, width);
      WriteLines(p, lines);
    }
  }

  RegisterDamGraphs();
  InitGraphColors();
  ResultGraphModel model;
  model.Load();
  model.style = CurrentGraphStyle();
  model.outFileName = QString::fromStdString(deck.string());
  PainterCanvas canvas(800, 600);
  double worst = 0;
  for (int g : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 21}) {
    constexpr int kRepeats = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kRepeats; ++k) {
      model.frames.frame = {};
      model.frames.extentGraphNum = -1;
      canvas.Clear();
      DrawCatalogueGraph(model, g, {canvas, nullptr});
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        kRepeats;
    worst = std::max(worst, ms);
    std::printf("graph %d: %.2f ms\n", g, ms);
  }
  // Graph 17: one frame of the headcut animation, the run's files read and
  // both panels drawn.
  RegisterHeadcutAnimations();
  PainterCanvas upper(800, 300), lower(800, 300);
  if (auto anim = MakeAnimation(model, {lower, &upper})) {
    constexpr int kRepeats = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kRepeats; ++k) {
      const auto rowCount = anim->readRows();
      if (rowCount && *rowCount > 0) anim->drawFrame(*rowCount / 2);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        kRepeats;
    worst = std::max(worst, ms);
    std::printf("graph 17 (one animation frame): %.2f ms\n", ms);
  }
  std::printf("max %.2f ms\n", worst);
  return 0;
}
