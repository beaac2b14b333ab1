// Every fixture deck of tests/data (found by a glob, any case of ".qlc") and
// the deck the program's save writes of it (deck_resave --save-as) are run
// by the dam engine, and every result graph of the two runs is drawn as
// render_graph draws it, through the same graph models, on a recording
// canvas: the graphs draw the same, call for call (every line, box and text
// with its colour, line type and width; the series plotted, point by point;
// each frame of the headcut advance), unless the open tells what the save
// changes in the engines' reading (a note: the DETAILED embankment of
// dam/graphs/TEMPLATE.QLC, which the program does not keep, is one). A deck
// the program refuses to open or save has no save to compare and is passed
// over.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/tests/qt_app.h"
#include "common/process.h"
#include "common/text.h"
#include "results/dam_graphs.h"
#include "results/dam_run_files.h"
#include "results/graph_catalogue.h"
#include "results/headcut_animation.h"
#include "results/result_graph_model.h"
#include "results/spill_graphs.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace quelda;
using quelda::testsupport::TempDir;

std::vector<fs::path> FixtureDecks() {
  std::vector<fs::path> decks;
  for (const auto& e : fs::recursive_directory_iterator(QUELDA_TEST_DATA))
    if (e.is_regular_file() && ToUpperAscii(e.path().extension().string()) == ".QLC") decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// One line a drawing call, and one a series point.
std::vector<std::string> Dump(const RecordingCanvas& canvas, const GraphFrames& frames) {
  std::vector<std::string> out;
  for (const auto& c : canvas.calls) {
    std::string l = std::to_string(static_cast<int>(c.kind)) + " " + Number(c.x1) + " " + Number(c.y1) + " " +
                    Number(c.x2) + " " + Number(c.y2) + " " + c.text.toStdString() + " " +
                    std::to_string(c.color) + " " + std::to_string(c.style) + " " + std::to_string(c.width);
    for (const QPointF& p : c.corners) l += " " + Number(p.x()) + "," + Number(p.y());
    out.push_back(l);
  }
  for (size_t k = 0; k < frames.series.size(); ++k) {
    const Series& s = frames.series[k];
    out.push_back("series " + std::to_string(k) + " " + s.name.toStdString());
    for (int i = 0; i < s.PointCount(); ++i) out.push_back(Number(s.x[i]) + " " + Number(s.y[i]));
  }
  return out;
}

// Every graph of the run of `deck` as render_graph draws it in the result
// window (graph 17 frame by frame), one block of lines a graph.
std::vector<std::vector<std::string>> Graphs(const fs::path& deck) {
  std::vector<std::vector<std::string>> graphs;
  const QString path = QString::fromStdString(deck.string());
  const auto report = DamReport::Open(path);
  const bool internal = report && report->AnalysisWord() == "INTERNAL";
  for (int g = 0; g < kGraphCount; ++g) {
    std::vector<std::string> lines;
    if (g == 17) {
      const AnimationFrameLines first = HeadcutFrameLines(path, internal, 0);
      lines.push_back("title " + first.title.toStdString());
      for (int row = 0; row < std::max(first.rowCount, 1); ++row) {
        const AnimationFrameLines f = row == 0 ? first : HeadcutFrameLines(path, internal, row);
        lines.push_back("row " + std::to_string(row) + " " + f.time.toStdString());
        for (const auto& [name, points] : f.lines) {
          std::string l = name.toStdString();
          for (const XY& p : points) l += " " + Number(p.x) + " " + Number(p.y);
          lines.push_back(l);
        }
      }
    } else {
      ResultGraphModel model;
      model.Load();
      model.outFileName = path;
      model.internalErosion = internal;
      model.frames.extentGraphNum = -1;
      RecordingCanvas canvas;
      DrawCatalogueGraph(model, g, {canvas, nullptr});
      lines = Dump(canvas, model.frames);
      lines.push_back(TakeScalingFailure(model.frames) ? "scaling failed" : "scaled");
    }
    graphs.push_back(std::move(lines));
  }
  return graphs;
}

// The first line where two drawings of graph `g` part.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
    if (x != y) return "line " + std::to_string(i + 1) + ": deck \"" + x + "\", save \"" + y + "\"";
  }
  return {};
}

void RunEngine(const fs::path& deck) {
  ExecCmd(std::string(QUELDA_BIN_DIR) + "/QueldaSim", {deck.string()}, deck.parent_path().string());
}

TEST(GraphsOfSaves, EveryFixtureDeckDrawsAsItsSave) {
  quelda::test::App();
  RegisterDamGraphs();
  RegisterSpillwayGraphs();
  RegisterHeadcutAnimations();
  const std::vector<fs::path> decks = FixtureDecks();
  ASSERT_FALSE(decks.empty());
  int compared = 0;
  for (const fs::path& fixture : decks) {
    SCOPED_TRACE(fixture.string());
    TempDir dir("quelda-graphsaves-");
    fs::create_directory(dir.path / "deck");
    fs::create_directory(dir.path / "save");
    const fs::path deck = dir.path / "deck" / fixture.filename();
    const fs::path save = dir.path / "save" / fixture.filename();
    fs::copy_file(fixture, deck);
    QProcess resave;
    resave.start(DECK_RESAVE, {"--save-as", QString::fromStdString(save.string()), QString::fromStdString(deck.string())});
    ASSERT_TRUE(resave.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(resave.readAllStandardOutput());
    if (said.startsWith("refused")) continue;
    ASSERT_TRUE(fs::exists(save)) << said.toStdString();
    RunEngine(deck);
    RunEngine(save);
    // The open tells what the engines would read otherwise in the save
    // (deck_resave's "note" lines): only then may a graph differ.
    const bool noted = said.contains("\nnote ");
    const auto deckGraphs = Graphs(deck), saveGraphs = Graphs(save);
    for (int g = 0; g < kGraphCount && !noted; ++g) {
      EXPECT_EQ(deckGraphs[g], saveGraphs[g]) << "graph " << g << ", " << FirstDifference(deckGraphs[g], saveGraphs[g]);
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
