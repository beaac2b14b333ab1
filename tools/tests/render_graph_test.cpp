// render_graph on runs of the fixture decks made by the dam engine in a
// temporary folder: the headcut advance's frame lines, its titles and its
// usage errors.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/process.h"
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
                                                      {"INTERNAL", data + "internal/INTERNAL.QLC"}};
    for (const auto& [name, src] : decks) {
      const fs::path deck = dir_->path / (name + ".QLC");
      fs::copy_file(src, deck, fs::copy_options::overwrite_existing);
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
      // A spillway-mode window draws no headcut advance.
      {"BREACH", {"--window", "spillway"}, 0, "title Headcut Advance Graph Not Available"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RenderGraph(QStringList{"--deck", Deck(c.deck), "--graph", "17"} + c.extra, dir_->path);
    EXPECT_EQ(r.status, c.status) << c.deck << " " << c.extra.join(' ').toStdString();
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
  // --png draws the two panels of the frame.
  const QString png = QString::fromStdString((dir_->path / "frame.png").string());
  EXPECT_EQ(RenderGraph({"--deck", Deck("BREACH"), "--graph", "17", "--frame", "3", "--png", png}, dir_->path).status, 0);
  EXPECT_TRUE(fs::exists(png.toStdString()));
}
