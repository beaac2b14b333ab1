// render_graph: draws one graph of the result graph window headless, as the
// window would after Frame, on an 800 x 600 picture.
//
//   render_graph --deck D.QLC [--job J.P2D] [--window result|spillway]
//                --graph N [--frame F] [--png out.png]
//
// Prints "title <text>" when the graph shows only a title (not available),
// "nothing" when it draws nothing, else "frame <xMin> <xMax> <yMin> <yMax>"
// (the frame drawn) and one line
// "series <k> <name> <count> <xmin> <xmax> <ymin> <ymax>" per series. An
// internal-erosion run (OPTION analysis word "INTERNAL") draws the internal
// variants. Exit status 0 after a graph was drawn; 1 when the deck or the
// job is missing or a folder, or the picture cannot be written (said with
// the reason); 2 on a usage error (what was wrong, then the usage line; an
// option given twice too); 3 when the graph cannot be scaled; the messages
// on the standard error. --help or -h prints the usage line.
//
// Graph 17, the headcut advance, draws row F of the run's headcut table
// (--frame F, 0 when not given) as the window draws that frame alone:
// "row <F> time <hours>", then one line per outline with its points,
// "<name> <count> <x1> <y1> <x2> <y2> ...": "eroded" (the eroded dam
// section), "water" (the water surface) and "breach" (the breach in plan,
// four corners from the low to the high edge of the breach table's row),
// or for an internal-erosion run "section" (the row's 15 section points).
// A run without headcut rows prints the page's title ("title No Headcut
// Formed") at frame 0; a frame that is no row of the run (any frame but 0
// of a run without rows) is a usage error. --png draws
// the two panels, the section above the plan (the title on the upper one
// when the page shows only its title).
//
// --window spillway draws graphs 12-16 as the spillway graph window opened
// on the job shows its tab (its legend panel over the geology and erosion
// graphs); that window has no other graph: any other is a usage error.
// --png saves the picture of every graph drawn, a titled or empty canvas
// too, in the format its name's extension names; an extension the tool
// cannot write is a usage error.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/graph_styles.h"
#include "common/gui/picture_file.h"
#include "common/text.h"
#include "engines/common/console_args.h"
#include "results/dam_graphs.h"
#include "results/dam_run_files.h"
#include "results/graph_primitives.h"
#include "results/headcut_animation.h"
#include "results/spill_graphs.h"
#include "results/graph_catalogue.h"
#include "results/result_graph_model.h"
#include "results/spillway_graph_model.h"

using namespace quelda;

namespace {

constexpr const char* kUsage =
    "usage: render_graph --deck D.QLC [--job J.P2D] [--window result|spillway] --graph N [--frame F] "
    "[--png out.png]\n";

// A usage error: what was wrong (when known), then the usage line, on the
// standard error.
int Usage(const QString& why = {}) {
  if (!why.isEmpty()) std::fprintf(stderr, "render_graph: %s\n", qPrintable(why));
  std::fputs(kUsage, stderr);
  return 2;
}

// A whole number from 0 to `last`, or nothing.
std::optional<int> NumberUpTo(const QString& text, int last) {
  bool ok = false;
  const int n = text.toInt(&ok, 10);
  if (!ok || n < 0 || n > last) return std::nullopt;
  return n;
}

// Why an input file named by `option` cannot be read, or empty.
QString MissingInput(const char* option, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("%1 %2: no such file").arg(option, path);
  if (info.isDir()) return QStringLiteral("%1 %2: a folder, not a file").arg(option, path);
  return {};
}

bool InternalRun(const QString& deck) {
  // A run's analysis is the one the dam engine read in the deck that ran.
  if (const auto report = DamReport::Open(deck); report && !report->AnalysisWord().empty())
    return report->AnalysisWord() == "INTERNAL";
  auto lines = ReadFileLines(deck);
  if (!lines) return false;
  for (const std::string& l : *lines)
    if (TrimmedHead(l, 10) == "OPTION") return Trimmed(l.size() > 40 ? l.substr(40, 10) : "") == "INTERNAL";
  return false;
}

constexpr int kHeadcutAdvanceGraph = 17;

void PrintPoints(const QString& name, const std::vector<XY>& points) {
  std::printf("%s %zu", qPrintable(name), points.size());
  for (const XY& p : points) std::printf(" %g %g", static_cast<double>(p.x), static_cast<double>(p.y));
  std::printf("\n");
}

// Writes the picture as `png` whole through the one writer, in the format
// its extension names; empty when it went, else the reason (a folder of
// that name, a folder that is not there, a full disk).
std::string SavePicture(const QImage& picture, const QString& png) {
  if (QFileInfo(png).isDir()) return "a folder, not a file";
  return SavePictureWhole(picture, png);
}

// The picture cannot be written: said with the reason.
int CannotWrite(const QString& png, const std::string& why) {
  std::fprintf(stderr, "render_graph: cannot write %s: %s\n", qPrintable(png), why.c_str());
  return 1;
}

// The picture written as `png`, or the failure said: the tool's status.
int WritePicture(const QImage& picture, const QString& png) {
  const std::string why = SavePicture(picture, png);
  return why.empty() ? 0 : CannotWrite(png, why);
}

// The two panels of graph 17, cleared: the section (upper) above the plan.
struct HeadcutPanels {
  PainterCanvas upper{800, 300}, lower{800, 300};
  explicit HeadcutPanels(const ResultGraphModel& model) {
    for (PainterCanvas* c : {&upper, &lower}) {
      c->SetFont(ScreenGraphFace());
      c->SetBackColor(StyleColor(model.style, 0));
      c->Clear();
    }
  }
  // The tool's status: 0 when the picture was written.
  int Save(const QString& png) const {
    QImage both(800, 600, QImage::Format_RGB32);
    QPainter p(&both);
    p.drawImage(0, 0, upper.Image());
    p.drawImage(0, 300, lower.Image());
    p.end();
    return WritePicture(both, png);
  }
};

int HeadcutAdvance(ResultGraphModel& model, int row, const QString& png) {
  const AnimationFrameLines f = HeadcutFrameLines(model.outFileName, model.internalErosion, row);
  // Without rows the page shows its title, as the window opens it: frame 0
  // and no other.
  if (!f.title.isEmpty() && row != 0)
    return Usage(QStringLiteral("no frame %1: the run has no headcut rows (%2)").arg(row).arg(f.title));
  if (!f.title.isEmpty()) {
    std::printf("title %s\n", qPrintable(f.title));
    // The page as the window shows it then: the title on the upper panel.
    HeadcutPanels panels(model);
    DrawTitle(panels.upper, f.title, model.style);
    return png.isEmpty() ? 0 : panels.Save(png);
  }
  if (row < 0 || row >= f.rowCount) {
    return Usage(QStringLiteral("no frame %1: the run has rows 0 to %2").arg(row).arg(f.rowCount - 1));
  }
  std::printf("row %d time %s\n", row, qPrintable(f.time));
  for (const auto& [name, points] : f.lines) PrintPoints(name, points);
  if (png.isEmpty()) return 0;
  HeadcutPanels panels(model);
  if (model.internalErosion) {
    DrawInternalPlanPanel(model, panels.lower, f.table, row);
    DrawInternalSectionPanel(model, panels.upper, f.table, row);
  } else {
    DrawHeadcutPlanPanel(model, panels.lower, f.profile, f.frame.breach, *f.run);
    DrawHeadcutSectionPanel(model, panels.upper, panels.lower, f.profile, f.frame);
  }
  return panels.Save(png);
}

// The spillway graph window's tab of graphs 12-16 (its rating tab, 3, has
// no graph number).
std::optional<int> SpillwayTabOf(int graph) {
  constexpr std::pair<int, int> kTabs[] = {{12, 0}, {13, 1}, {14, 2}, {15, 4}, {16, 5}};
  for (const auto& [g, tab] : kTabs)
    if (g == graph) return tab;
  return std::nullopt;
}

// One graph drawn on a recording (what is printed) and on the picture.
struct Drawing {
  RecordingCanvas rec;
  GraphFrames frames;  // as the recorded draw left them
  int slot = 0;        // the frames' slot of the graph
  QImage picture;
  bool scalingFailed = false;
};

// Graph `graph` as the result graph window draws it after Frame.
Drawing ResultWindowGraph(ResultGraphModel& model, int graph) {
  Drawing d;
  d.slot = graph;
  const ResultGraphModel start = model;
  model.frames.extentGraphNum = -1;
  DrawCatalogueGraph(model, graph, {d.rec, nullptr});
  d.scalingFailed = TakeScalingFailure(model.frames);
  d.frames = model.frames;
  model = start;
  model.frames.extentGraphNum = -1;
  PainterCanvas pic(800, 600);
  pic.SetFont(ScreenGraphFace());
  pic.SetBackColor(StyleColor(model.style, 0));
  pic.Clear();
  DrawCatalogueGraph(model, graph, {pic, nullptr});
  d.picture = pic.Image();
  return d;
}

// Tab `tab` as the spillway graph window opened on the job shows it (the
// dam report beside the deck), legend panel and all.
Drawing SpillwayWindowGraph(const QString& job, const QString& deck, int tab) {
  Drawing d;
  d.slot = tab;
  SpillwayGraphModel model;
  model.openFileName = job;
  model.outFileName = QString::fromStdString(StripExtension(deck.toStdString()) + ".OUT");
  model.Load();
  const SpillwayGraphModel start = model;
  model.Draw(tab, d.rec);
  d.scalingFailed = TakeScalingFailure(model.frames);
  d.frames = model.frames;
  model = start;
  d.picture = WindowPicture(model, tab, {800, 600});
  return d;
}

void PrintDrawing(const Drawing& d) {
  if (d.rec.Lines().empty() && d.rec.Boxes().empty()) {
    const auto texts = d.rec.Texts();
    if (texts.empty())
      std::printf("nothing\n");
    else
      std::printf("title %s\n", qPrintable(texts.front().text));
    return;
  }
  const StoredFrame& f = d.frames.graphZoom[d.slot];
  std::printf("frame %g %g %g %g\n", f.xMin, f.xMax, f.yMin, static_cast<double>(f.yMax));
  const auto& series = d.frames.series;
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
}

}  // namespace

int RenderGraph(int argc, char** argv) {
  // The arguments are checked before the drawing machinery starts, so that
  // a usage error or a missing file says only that.
  QString deck, job, png, window = QStringLiteral("result");
  int graph = -1;
  int frameRow = 0;
  bool frameGiven = false;
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (engine::AsksForUsage(std::vector<std::string>(argv + std::min(argc, 1), argv + argc))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1) return Usage();
  QStringList given;  // each option once: a second value would be taken silently
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (!a.startsWith("--")) return Usage(QStringLiteral("unknown argument %1").arg(a));
    if (!QStringList{"--deck", "--job", "--window", "--graph", "--frame", "--png"}.contains(a))
      return Usage(QStringLiteral("unknown option %1").arg(a));
    if (given.contains(a)) return Usage(QStringLiteral("%1 given twice").arg(a));
    given << a;
    if (i + 1 >= args.size()) return Usage(QStringLiteral("%1 without its value").arg(a));
    const QString v = args[++i];
    if (a == "--deck") deck = v;
    else if (a == "--job") job = v;
    else if (a == "--window") {
      if (v != "result" && v != "spillway") return Usage(QStringLiteral("--window %1: result or spillway").arg(v));
      window = v;
    } else if (a == "--graph") {
      const auto n = NumberUpTo(v, kGraphCount - 1);
      if (!n) return Usage(QStringLiteral("--graph %1: a whole number from 0 to %2").arg(v).arg(kGraphCount - 1));
      graph = *n;
    } else if (a == "--frame") {
      bool ok = false;
      frameRow = v.toInt(&ok, 10);
      if (!ok) return Usage(QStringLiteral("--frame %1: a whole number").arg(v));
      frameGiven = true;
    }
    else png = v;
  }
  if (deck.isEmpty()) return Usage(QStringLiteral("--deck is missing"));
  if (graph < 0) return Usage(QStringLiteral("--graph is missing"));
  if (frameGiven && graph != kHeadcutAdvanceGraph)
    return Usage(QStringLiteral("--frame belongs to graph %1").arg(kHeadcutAdvanceGraph));
  // The spillway graph window shows graphs 12-16 (and its rating, which has
  // no number) and nothing else.
  if (window == "spillway" && !SpillwayTabOf(graph))
    return Usage(QStringLiteral("--graph %1: the spillway window shows graphs 12 to 16 only").arg(graph));
  for (const auto& [option, path] : {std::pair{"--deck", deck}, std::pair{"--job", job}}) {
    if (path.isEmpty()) continue;
    if (const QString why = MissingInput(option, path); !why.isEmpty()) {
      std::fprintf(stderr, "render_graph: %s\n", qPrintable(why));
      return 1;
    }
  }
  // A folder where the picture goes is said before anything is drawn.
  if (!png.isEmpty() && QFileInfo(png).isDir()) return CannotWrite(png, "a folder, not a file");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The picture's format comes from its name: one the tool cannot write is
  // said before anything is drawn (the formats are known once the
  // application has loaded its image plugins).
  if (!png.isEmpty()) {
    const QByteArray suffix = QFileInfo(png).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(suffix))
      return Usage(QStringLiteral("--png %1: unknown picture format \"%2\" (the name's extension gives the format, "
                                  "such as .png, .bmp or .jpg)")
                       .arg(png, QString::fromLatin1(suffix)));
  }
  RegisterDamGraphs();
  RegisterSpillwayGraphs();
  // The colours and line types the program starts with.
  InitGraphColors();
  InitLineStyles();
  ResultGraphModel model;
  model.Load();
  model.style = CurrentGraphStyle();
  model.outFileName = deck;
  model.openFileName = job;
  model.spillwayMode = window == "spillway";
  model.internalErosion = InternalRun(deck);
  if (graph == kHeadcutAdvanceGraph) return HeadcutAdvance(model, frameRow, png);

  const auto tab = SpillwayTabOf(graph);
  const Drawing d = model.spillwayMode && tab ? SpillwayWindowGraph(job, deck, *tab) : ResultWindowGraph(model, graph);
  if (d.scalingFailed) {
    std::fprintf(stderr, "%s\n", qPrintable(kScalingErrorText));
    return 3;
  }
  if (!png.isEmpty())
    if (const int status = WritePicture(d.picture, png); status != 0) return status;
  PrintDrawing(d);
  return 0;
}

int main(int argc, char** argv) {
  return quelda::engine::EndWithStandardOutput("render_graph", RenderGraph(argc, argv));
}
