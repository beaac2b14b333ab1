// render_graph: draws one graph of the result graph window headless, as the
// window would after Frame, on an 800 x 600 picture.
//
//   render_graph --deck D.QLC [--job J.P2D] [--window result|spillway]
//                --graph N [--frame F] [--png out.png]
//
// Prints "title <text>" when the graph shows only a title (not available),
// else "frame <xMin> <xMax> <yMin> <yMax>" (the frame drawn) and one line
// "series <k> <name> <count> <xmin> <xmax> <ymin> <ymax>" per series. An
// internal-erosion run (OPTION analysis word "INTERNAL") draws the internal
// variants. Exit status 2 on a usage error, 3 when the graph cannot be
// scaled (the message on the standard error).
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "results/dam_graphs.h"
#include "results/dam_run_files.h"
#include "results/spill_graphs.h"
#include "results/graph_catalogue.h"
#include "results/result_graph_model.h"

using namespace quelda;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: render_graph --deck D.QLC [--job J.P2D] [--window result|spillway] "
               "--graph N [--frame F] [--png out.png]\n");
  return 2;
}

bool InternalRun(const QString& deck) {
  auto lines = ReadFileLines(deck);
  if (!lines) return false;
  for (const std::string& l : *lines)
    if (TrimmedHead(l, 10) == "OPTION") return Trimmed(l.size() > 40 ? l.substr(40, 10) : "") == "INTERNAL";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString deck, job, png, window = QStringLiteral("result");
  int graph = -1;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (i + 1 >= args.size()) return Usage();
    const QString v = args[++i];
    if (a == "--deck") deck = v;
    else if (a == "--job") job = v;
    else if (a == "--window") window = v;
    else if (a == "--graph") graph = v.toInt();
    else if (a == "--frame") continue;  // animation frames are drawn by the animation's library
    else if (a == "--png") png = v;
    else return Usage();
  }
  if (deck.isEmpty() || graph < 0 || graph >= kGraphCount) return Usage();
  RegisterDamGraphs();
  RegisterSpillwayGraphs();
  InitGraphColors();
  ResultGraphModel model;
  model.Load();
  model.style = CurrentGraphStyle();
  model.outFileName = deck;
  model.openFileName = job;
  model.spillwayMode = window == "spillway";
  model.internalErosion = InternalRun(deck);

  RecordingCanvas rec;
  PainterCanvas pic(800, 600);
  pic.SetBackColor(StyleColor(model.style, 0));
  pic.Clear();
  const ResultGraphModel start = model;
  model.frames.extentGraphNum = -1;
  DrawCatalogueGraph(model, graph, {rec, nullptr});
  if (TakeScalingFailure(model.frames)) {
    std::fprintf(stderr, "%s\n", qPrintable(kScalingErrorText));
    return 3;
  }
  const ResultGraphModel drawn = model;
  model = start;
  model.frames.extentGraphNum = -1;
  DrawCatalogueGraph(model, graph, {pic, nullptr});
  if (!png.isEmpty() && !pic.Image().save(png)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
    return 1;
  }
  if (rec.Lines().empty() && rec.Boxes().empty()) {
    const auto texts = rec.Texts();
    if (texts.empty()) {
      std::printf("nothing\n");
      return 0;
    }
    std::printf("title %s\n", qPrintable(texts.front().text));
    return 0;
  }
  const StoredFrame& f = drawn.frames.graphZoom[graph];
  std::printf("frame %g %g %g %g\n", f.xMin, f.xMax, f.yMin, static_cast<double>(f.yMax));
  const auto& series = drawn.frames.series;
  for (size_t k = 0; k < series.size(); ++k) {
    const Series& s = series[k];
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < s.PointCount(); ++i) {
      if (i == 0 || s.x[i] < x0) x0 = s.x[i];
      if (i == 0 || s.x[i] > x1) x1 = s.x[i];
      if (i == 0 || s.y[i] < y0) y0 = s.y[i];
      if (i == 0 || s.y[i] > y1) y1 = s.y[i];
    }
    const QString name = s.name.isEmpty() ? QStringLiteral("-") : QString(s.name).replace(' ', '_');
    std::printf("series %zu %s %d %g %g %g %g\n", k, qPrintable(name), s.PointCount(), x0, x1, y0, y1);
  }
  return 0;
}
