// render_graph on runs of the fixture decks made by the dam engine in a
// temporary folder: the headcut advance's frame lines, its titles and its
// usage errors; on the example run made by quelda_run: every graph's
// picture, and the spillway graph window's legend panel.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/gui/graph_styles.h"
#include "common/gui/tests/qt_app.h"
#include "common/process.h"
#include "results/dam_graphs.h"
#include "results/spill_graphs.h"
#include "results/spillway_graph_model.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using quelda::testsupport::TempDir;

struct ToolRun {
  int status = -1;
  QStringList lines;
};

ToolRun RenderGraph(const QStringList& args, const fs::path& dir) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dir.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(RENDER_GRAPH, args);
  ToolRun r;
  if (!p.waitForFinished(120000)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  return r;
}

// The fixture decks run once by the dam engine.
class RenderGraphRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>("quelda-rendergraph-");
    const std::string data = std::string(QUELDA_TEST_DATA) + "/dam/";
    const std::map<std::string, std::string> decks = {{"BREACH", data + "breach/BREACH.QLC"},
                                                      {"HOOD", data + "HOOD.QLC"},
                                                      {"INTERNAL", data + "internal/INTERNAL.QLC"},
                                                      {"NORUN", data + "HOOD.QLC"}};
    for (const auto& [name, src] : decks) {
      const fs::path deck = dir_->path / (name + ".QLC");
      fs::copy_file(src, deck, fs::copy_options::overwrite_existing);
      if (name != "NORUN")  // a deck without a report beside it
        quelda::ExecCmd(std::string(QUELDA_BIN_DIR) + "/QueldaSim", {deck.string()}, dir_->path.string());
    }
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static QString Deck(const std::string& name) { return QString::fromStdString((dir_->path / (name + ".QLC")).string()); }

  static std::unique_ptr<TempDir> dir_;
};
std::unique_ptr<TempDir> RenderGraphRuns::dir_;

// The numbers of a printed outline: name, count, then x y pairs.
std::vector<double> Numbers(const QString& line, const QString& name) {
  const QStringList f = line.split(' ', Qt::SkipEmptyParts);
  if (f.size() < 2 || f[0] != name) return {};
  std::vector<double> out;
  for (int i = 2; i < f.size(); ++i) out.push_back(f[i].toDouble());
  EXPECT_EQ(out.size(), 2 * f[1].toULongLong()) << line.toStdString();
  return out;
}

}  // namespace

// Frame 3 of the breach run: the breach in plan spans the low to the high
// breach edge of row 3 of the breach table; the eroded section starts at the
// dam's upstream toe.
TEST_F(RenderGraphRuns, HeadcutAdvanceFramePrintsItsOutlines) {
  for (int row : {0, 3}) {
    const ToolRun r = RenderGraph({"--deck", Deck("BREACH"), "--graph", "17", "--frame", QString::number(row)},
                                  dir_->path);
    ASSERT_EQ(r.status, 0) << row;
    ASSERT_EQ(r.lines.size(), 4) << r.lines.join('|').toStdString();
    EXPECT_TRUE(r.lines[0].startsWith(QStringLiteral("row %1 time ").arg(row))) << r.lines[0].toStdString();
    const std::vector<double> eroded = Numbers(r.lines[1], "eroded");
    EXPECT_GE(eroded.size(), 4u);
    const std::vector<double> water = Numbers(r.lines[2], "water");
    if (row == 0) {
      EXPECT_TRUE(water.empty());  // no water line on the first frame
    }

    // Row `row` of the breach table: four heading lines, then the edges in
    // columns 11-20 and 21-30.
    const auto bre = quelda::testsupport::readLines(dir_->path / "BREACH.BRE");
    ASSERT_GT(bre.size(), 4u + row);
    const double low = std::stod(bre[4 + row].substr(10, 10));
    const double high = std::stod(bre[4 + row].substr(20, 10));
    const std::vector<double> breach = Numbers(r.lines[3], "breach");
    if (row == 0 && breach.empty()) continue;  // the intact dam has no breach
    ASSERT_EQ(breach.size(), 8u) << r.lines[3].toStdString();
    EXPECT_NEAR(breach[1], low, 0.01);
    EXPECT_NEAR(breach[3], low, 0.01);
    EXPECT_NEAR(breach[5], high, 0.01);
    EXPECT_NEAR(breach[7], high, 0.01);
  }
}

TEST_F(RenderGraphRuns, HeadcutAdvanceTitlesSectionsAndUsage) {
  struct Case {
    const char* deck;
    QStringList extra;
    int status;
    QString first;  // start of the first line printed
  };
  const Case cases[] = {
      {"HOOD", {"--frame", "0"}, 0, "title No Headcut Formed"},
      {"HOOD", {}, 0, "title No Headcut Formed"},
      {"INTERNAL", {"--frame", "1"}, 0, "row 1 time "},
      {"BREACH", {"--frame", "100000"}, 2, ""},
      {"BREACH", {"--frame", "-1"}, 2, ""},
      {"BREACH", {"--frame", "x"}, 2, ""},
      // The spillway window has no headcut advance.
      {"BREACH", {"--window", "spillway"}, 2, ""},
      {"NORUN", {}, 0, "title Headcut Advance Graph Not Available"},
      // A run without rows shows frame 0 alone: any other frame is no row.
      {"HOOD", {"--frame", "1"}, 2, ""},
      {"HOOD", {"--frame", "-1"}, 2, ""},
      {"NORUN", {"--frame", "2"}, 2, ""},
  };
  // --png saves the page whenever the graph was drawn, a titled one too.
  const fs::path png = dir_->path / "page.png";
  for (const Case& c : cases) {
    fs::remove(png);
    const ToolRun r =
        RenderGraph(QStringList{"--deck", Deck(c.deck), "--graph", "17", "--png", QString::fromStdString(png.string())} +
                        c.extra,
                    dir_->path);
    EXPECT_EQ(r.status, c.status) << c.deck << " " << c.extra.join(' ').toStdString();
    EXPECT_EQ(fs::exists(png), c.status == 0) << c.deck;
    if (c.first.isEmpty()) {
      EXPECT_TRUE(r.lines.isEmpty()) << c.deck;
      continue;
    }
    ASSERT_FALSE(r.lines.isEmpty()) << c.deck;
    EXPECT_TRUE(r.lines[0].startsWith(c.first)) << r.lines[0].toStdString();
  }
  // The internal-erosion frame gives its 15 section points.
  const ToolRun internal = RenderGraph({"--deck", Deck("INTERNAL"), "--graph", "17", "--frame", "1"}, dir_->path);
  ASSERT_EQ(internal.lines.size(), 2);
  EXPECT_EQ(Numbers(internal.lines[1], "section").size(), 30u);
  // --frame belongs to graph 17.
  EXPECT_EQ(RenderGraph({"--deck", Deck("BREACH"), "--graph", "2", "--frame", "1"}, dir_->path).status, 2);
  // The page titled "No Headcut Formed": the title on the upper panel, the
  // rest the background.
  ASSERT_EQ(RenderGraph({"--deck", Deck("HOOD"), "--graph", "17", "--png", QString::fromStdString(png.string())},
                        dir_->path)
                .status,
            0);
  const QImage page(QString::fromStdString(png.string()));
  ASSERT_EQ(page.size(), QSize(800, 600));
  const QRgb back = page.pixel(5, 5);
  int upperInk = 0, lowerInk = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (page.pixel(x, y) != back) ++(y < 300 ? upperInk : lowerInk);
  EXPECT_GT(upperInk, 0);
  EXPECT_EQ(lowerInk, 0);
}

namespace {

// The example project run by quelda_run, as `make run` runs it.
class RenderGraphExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>("quelda-rendergraph-example-");
    fs::copy(fs::path(QUELDA_SOURCE_DIR) / "examples" / "Example", dir_->path / "Example", fs::copy_options::recursive);
    status_ = quelda::ExecCmd(std::string(QUELDA_TOOLS_DIR) + "/quelda_run", {"--relink", Deck().toStdString()},
                              (dir_->path / "Example").string());
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static QString Deck() { return QString::fromStdString((dir_->path / "Example" / "EXAMPLE.QLC").string()); }
  static QString Job() {
    return QString::fromStdString((dir_->path / "Example" / "EXAMPLE" / "EXAMPLE1_0.P2D").string());
  }
  static QString Png(const QString& name) { return QString::fromStdString((dir_->path / name.toStdString()).string()); }

  static std::unique_ptr<TempDir> dir_;
  static int status_;
};
std::unique_ptr<TempDir> RenderGraphExample::dir_;
int RenderGraphExample::status_ = -1;

}  // namespace

// Every graph of both windows with --png: the picture, 800 x 600, whatever
// the graph shows (a title, nothing, a frame), or status 1 without one.
TEST_F(RenderGraphExample, EveryGraphWithPngWritesItsPicture) {
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(fs::exists(Job().toStdString()));
  for (const QString window : {"result", "spillway"}) {
    for (int graph = 0; graph <= 22; ++graph) {
      SCOPED_TRACE(window.toStdString() + " " + std::to_string(graph));
      const QString png = Png(QStringLiteral("%1-%2.png").arg(window).arg(graph));
      const ToolRun r = RenderGraph({"--deck", Deck(), "--job", Job(), "--window", window, "--graph",
                                     QString::number(graph), "--png", png},
                                    dir_->path);
      // The spillway window shows graphs 12 to 16 only: any other is a
      // usage error.
      const bool shown = window == "result" || (graph >= 12 && graph <= 16);
      if (!shown) {
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(fs::exists(png.toStdString()));
        continue;
      }
      ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status;
      ASSERT_EQ(fs::exists(png.toStdString()), r.status == 0);
      if (r.status == 0) {
        EXPECT_EQ(QImage(png).size(), QSize(800, 600));
      }
    }
  }
  // The example forms no headcut: graph 17 is its title alone.
  const ToolRun headcut = RenderGraph({"--deck", Deck(), "--graph", "17"}, dir_->path);
  ASSERT_FALSE(headcut.lines.isEmpty());
  EXPECT_EQ(headcut.lines[0], "title No Headcut Formed");
}

// --window spillway draws the spillway graph window's picture: pixel for
// pixel what WindowPicture draws of the window's tab (the window's own
// drawing, legend panel over the geology and erosion graphs); the result
// window's picture of the same graph has no legend panel.
TEST_F(RenderGraphExample, SpillwayWindowDrawsAsTheWindow) {
  ASSERT_EQ(status_, 0);
  quelda::test::App();
  quelda::RegisterDamGraphs();
  quelda::RegisterSpillwayGraphs();
  quelda::InitGraphColors();
  quelda::InitLineStyles();
  const QSize size(800, 600);
  const QRect panel = quelda::LegendPanelRect(size);
  const std::pair<int, int> tabs[] = {{12, 0}, {13, 1}, {14, 2}, {15, 4}, {16, 5}};
  for (const auto& [graph, tab] : tabs) {
    SCOPED_TRACE(graph);
    quelda::SpillwayGraphModel window;
    window.openFileName = Job();
    window.outFileName = Png("Example/EXAMPLE.OUT");
    window.Load();
    const QImage want = quelda::WindowPicture(window, tab, size).convertToFormat(QImage::Format_RGB32);
    std::map<QString, QImage> drawn;
    for (const QString w : {"result", "spillway"}) {
      const QString png = Png(QStringLiteral("window-%1-%2.png").arg(w).arg(graph));
      ASSERT_EQ(RenderGraph({"--deck", Deck(), "--job", Job(), "--window", w, "--graph", QString::number(graph),
                             "--png", png},
                            dir_->path)
                    .status,
                0);
      drawn[w] = QImage(png).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(drawn[w].size(), size);
    }
    EXPECT_TRUE(drawn["spillway"] == want);
    // The panel's border: its left and right sides in black.
    const auto bordered = [&](const QImage& picture) {
      for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x : {panel.left(), panel.right()})
          if (QColor(picture.pixel(x, y)) != QColor(Qt::black)) return false;
      return true;
    };
    EXPECT_EQ(bordered(drawn["spillway"]), tab <= 1);
    EXPECT_FALSE(bordered(drawn["result"]));
  }
}
