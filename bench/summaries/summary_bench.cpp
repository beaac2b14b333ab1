// Times the opening of the summary table on a generated project of 1000 dam
// runs (each with its 49-line run summary), 500 of them with two spillway
// alternatives, all 49 dam fields and 33 spillway fields chosen: reading the
// run index and every summary file, the statistics, and laying out and
// filling the grid, offscreen, in both orders; then printing the run grid to
// a PDF file (Letter) and drawing the summary graph of two fields over all
// entries on a 1200 x 800 picture. Prints the time of each.
//
//   summary_bench [runs, default 1000]
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QPrinter>

#include "common/gui/canvas.h"
#include "common/gui/data_grid.h"
#include "common/gui/graph_styles.h"
#include "project/project.h"
#include "project/run_index.h"
#include "summaries/print_layout.h"
#include "summaries/summary_graph.h"
#include "summaries/summary_graph_draw.h"
#include "summaries/summary_window.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

void MakeProject(const fs::path& dir, int runs) {
  std::string index = "49\r\n";
  for (int f = 0; f < 49; ++f) index += std::to_string(f) + "\r\n";
  index += "33\r\n";
  for (int f = 0; f < 33; ++f) index += std::to_string(f) + "\r\n";
  for (int r = 0; r < runs; ++r) {
    const std::string name = "RUN" + std::to_string(r);
    std::string dis;
    for (int k = 1; k <= 49; ++k) dis += std::to_string(r * 0.5 + k) + "\r\n";
    Write(dir / (name + ".DIS"), dis);
    index += "\"" + name + "\"\r\n";
    if (r % 2) continue;
    for (const char* letter : {"a", "b"}) {
      std::string own;
      for (int k = 1; k <= 34; ++k) own += std::to_string(r + k) + "\r\n";
      Write(dir / name / (name + "1_0") / (std::string(letter) + ".DIS"), own);
      index += "\"" + name + "1_0\\" + letter + "\"\r\n";
    }
  }
  Write(dir / "SUMMARY.IDE", index);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
  QTemporaryDir tmp;
  const fs::path dir = fs::path(tmp.path().toStdString()) / "Bench";
  MakeProject(dir, runs);

  Project project;
  InitializeDataModel(project, QUELDA_BIN_DIR);
  project.projectFolder = dir.string();
  for (const char* order : {"2", "1"}) {
    StoreSummaryOrderSetting(order);
    const auto t0 = std::chrono::steady_clock::now();
    SummaryTableWindow* w = ShowSummaryTable(project);
    app.processEvents();
    const auto t1 = std::chrono::steady_clock::now();
    w->ViewAll();
    app.processEvents();
    const auto t2 = std::chrono::steady_clock::now();
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("%s: %d runs (%d entries): open %.0f ms, View All %.0f ms, grid %d x %d\n",
                std::string(order) == "1" ? "By Column" : "By Row", runs, project.summaryRunCount, ms(t0, t1),
                ms(t1, t2), w->damSum->Rows(), w->damSum->Cols());
    w->ViewDam();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "table.pdf").string()));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const auto p0 = std::chrono::steady_clock::now();
    const PrintTable table = w->CurrentPrintTable();
    const auto pages = LayoutSummaryPrint(table, TableKind::Dam, {12240, 15840},
                                          [](const std::string& t) { return 1.2 * static_cast<double>(t.size()); });
    const auto p1 = std::chrono::steady_clock::now();
    const bool printed = w->PrintTo(printer);
    const auto p2 = std::chrono::steady_clock::now();
    std::printf("  print: layout %.0f ms (%zu pages), to PDF %.0f ms%s\n", ms(p0, p1), pages.size(), ms(p1, p2),
                printed ? "" : " (failed)");
    delete w;
  }
  InitGraphColors();
  PainterCanvas canvas(1200, 800);
  const auto g0 = std::chrono::steady_clock::now();
  const GraphPoints points = LoadGraphPoints(project, 8, 10);
  DrawSummaryGraph(canvas, points, "X", "Y", false, {});
  const auto g1 = std::chrono::steady_clock::now();
  std::printf("summary graph: %zu points, %.0f ms\n", points.points.size(),
              std::chrono::duration<double, std::milli>(g1 - g0).count());
  return 0;
}
