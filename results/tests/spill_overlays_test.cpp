// The group overlays of the spillway graphs: finding the run's group among
// the statistics rows, the files of the maximum, mean and minimum runs
// (rows of another group or past the list's end left out), and the
// overlays drawn on a recording canvas over the erosion graph, the
// result window's hydrograph and the spillway graph window's erosion tab.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/messages.h"
#include "results/result_graph_model.h"
#include "results/spill_graphs.h"
#include "results/spill_overlays.h"
#include "results/spill_run_files.h"
#include "results/spillway_graph_model.h"
#include "results/tests/spill_test_support.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

const std::string kRuns = std::string(QUELDA_TEST_DATA) + "/spillgraphs/";
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString JobOf(const std::string& name) { return Q(kRuns + name + "/" + name + ".P2D"); }

using test::LinesIn;

GraphStyle TestStyle() {
  GraphStyle s = test::NumberedStyle();
  // The overlays' own widths tell them from the profile fill (also colour 11).
  for (size_t j = 0; j < 3; ++j) s.lineWidths[11 + j] = static_cast<int>(5 + j);
  return s;
}

ResultGraphModel ModelOf(const QString& job) { return test::SpillModelOf(job, TestStyle()); }

// The lines of overlay j (0 maximum, 1 mean, 2 minimum).
std::vector<RecordingCanvas::Call> Overlay(const RecordingCanvas& c, int j) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& l : c.Lines())
    if (l.color == 1011 + j && l.width == 5 + j) out.push_back(l);
  return out;
}

struct Messages {
  std::vector<Message> shown;
  MessageHandler old;
  Messages() {
    old = SetMessageHandler([this](QWidget*, const Message& m) {
      shown.push_back(m);
      return QMessageBox::Ok;
    });
  }
  ~Messages() { SetMessageHandler(old); }
};

// A project folder whose run folder Dam holds the instances Dam1_0
// (pass_barrier's files: the maximum), Dam1_3 (pass_orlec's: the mean)
// and Dam1_1 (the example's: the minimum), and the source that names them.
struct Group {
  TempDir dir;
  OverlayRunSource old;
  OverlayRuns runs;
  Group() {
    fs::create_directories(dir.path / "Dam");
    const std::pair<const char*, const char*> copies[] = {
        {"pass_barrier", "Dam1_0"}, {"pass_orlec", "Dam1_3"}, {"EXAMPLE1_0", "Dam1_1"}};
    for (const auto& [from, to] : copies)
      for (const char* ext : {".DG4", ".DG6"})
        fs::copy(kRuns + from + "/" + from + ext, dir.path / "Dam" / (std::string(to) + ext));
    runs.projectFolder = dir.path.string();
    runs.damRows = {"Dam1_0", "Dam1_3", "Dam1_1"};
    runs.auxRows = runs.damRows;
    runs.auxEntries = 3;
    old = SetOverlayRunSource([this] { return runs; });
  }
  ~Group() { SetOverlayRunSource(old); }
  QString Path(const std::string& row, const char* ext) const {
    return Q((dir.path / "Dam" / row).string()) + QLatin1String(ext);
  }
};

}  // namespace

TEST(SpillOverlays, FindingTheRunsGroup) {
  const std::vector<std::string> rows = {"Dam1_0", "Dam1_3", "Dam1_1", "X1_5", "X1_2", "Plain"};
  struct Case {
    std::vector<std::string> rows;
    std::string run;
    bool byKey;
    int index;
  } cases[] = {
      {{}, "Dam", false, -1},       {{}, "Dam1_2", true, -1},
      {rows, "dam", false, 0},      {rows, "x", false, 3},       // whole name, any case
      {rows, "x1_2", true, 3},      {rows, "Dam1_9", true, 0},   // same key, first row wins
      {rows, "Other", false, -2},   {rows, "Y1_0", true, -2},
      {rows, "Lone", true, 5},                                   // no "_": the empty key
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindRunIndex(c.rows, c.run, c.byKey), c.index) << c.run;
  EXPECT_EQ(RunKey("X1_3"), "X1");
  EXPECT_EQ(RunKey("_3"), "");
  EXPECT_EQ(RunKey("X13"), "");
}

TEST(SpillOverlays, FilesOfTheGroupsRows) {
  const std::array<bool, 3> all{true, true, true};
  auto paths = [](const std::vector<OverlayFile>& files) {
    std::vector<std::pair<int, QString>> out;
    for (const auto& f : files) out.emplace_back(f.which, f.path);
    return out;
  };
  using P = std::vector<std::pair<int, QString>>;
  EXPECT_EQ(paths(OverlayFiles({"Dam1_0", "Dam1_3", "Dam1_1"}, 0, all, "/p", "dg6")),
            (P{{0, "/p/Dam/Dam1_0.dg6"}, {1, "/p/Dam/Dam1_3.dg6"}, {2, "/p/Dam/Dam1_1.dg6"}}));
  EXPECT_EQ(paths(OverlayFiles({"Dam1_0", "Dam1_3", "Dam1_1"}, 0, {false, true, false}, "/p", "dg4")),
            (P{{1, "/p/Dam/Dam1_3.dg4"}}));
  // Rows past the end or of another group are left out.
  EXPECT_EQ(paths(OverlayFiles({"A1_0", "A1_4"}, 0, all, "/p", "dg6")),
            (P{{0, "/p/A/A1_0.dg6"}, {1, "/p/A/A1_4.dg6"}}));
  EXPECT_EQ(paths(OverlayFiles({"A1_0", "A1_4", "B1_2"}, 0, all, "/p", "dg6")),
            (P{{0, "/p/A/A1_0.dg6"}, {1, "/p/A/A1_4.dg6"}}));
  EXPECT_EQ(paths(OverlayFiles({"A1_0", "A2_1", "A2_2"}, 0, all, "/p", "dg6")),
            (P{{0, "/p/A/A1_0.dg6"}}));
  EXPECT_TRUE(OverlayFiles({"A1_0"}, 1, all, "/p", "dg6").empty());
  EXPECT_TRUE(OverlayFiles({"A1_0"}, -2, all, "/p", "dg6").empty());
  // A name that would lead out of its run folder gives no file.
  for (const std::string bad : {"../A1_0", "a/b1_0", "a\\b1_0", "..1_0"})
    EXPECT_TRUE(OverlayFiles({bad, bad, bad}, 0, all, "/p", "dg6").empty()) << bad;
}

TEST(SpillOverlays, ErosionGraphOfTheResultWindow) {
  Group g;
  g.runs.currentRun = "dam1_2";  // the group's key, any case
  Messages msgs;
  ResultGraphModel m = ModelOf(JobOf("pass_barrier"));
  RecordingCanvas c;
  DrawSpillErosionGraph(m, c);
  EXPECT_TRUE(msgs.shown.empty());
  // The maximum run's files are the run's own: its overlay lies on the
  // eroded surface drawn before it.
  const auto max = Overlay(c, 0);
  const auto surface = LinesIn(c, 1003);
  ASSERT_FALSE(max.empty());
  ASSERT_GE(surface.size(), max.size());
  for (size_t i = 0; i < max.size(); ++i) {
    EXPECT_DOUBLE_EQ(max[i].x1, surface[i].x1) << i;
    EXPECT_DOUBLE_EQ(max[i].y1, surface[i].y1) << i;
    EXPECT_DOUBLE_EQ(max[i].x2, surface[i].x2) << i;
  }
  EXPECT_FALSE(Overlay(c, 1).empty());
  // Drawn after the surfaces, in the order maximum, mean, minimum.
  const auto& lines = c.Lines();
  size_t lastSurface = 0, firstMax = lines.size(), lastMax = 0, firstMean = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].color == 1002) lastSurface = i;
    if (lines[i].color == 1011 && lines[i].width == 5) firstMax = std::min(firstMax, i), lastMax = i;
    if (lines[i].color == 1012 && lines[i].width == 6) firstMean = std::min(firstMean, i);
  }
  EXPECT_LT(lastSurface, firstMax);
  EXPECT_LT(lastMax, firstMean);

  // Mean alone: row k + 1 only, in style 12.
  m.erosionOverlays = {false, true, false};
  RecordingCanvas mean;
  DrawSpillErosionGraph(m, mean);
  EXPECT_TRUE(Overlay(mean, 0).empty());
  EXPECT_FALSE(Overlay(mean, 1).empty());
  EXPECT_TRUE(Overlay(mean, 2).empty());

  // A group of two entries, or a run in no row: no overlays, no message.
  for (auto change : {+[](OverlayRuns& r) { r.auxEntries = 2; },
                      +[](OverlayRuns& r) { r.currentRun = "Other1_0"; },
                      +[](OverlayRuns& r) { r.damRows.clear(); }}) {
    const OverlayRuns kept = g.runs;
    change(g.runs);
    ResultGraphModel n = ModelOf(JobOf("pass_barrier"));
    RecordingCanvas d;
    DrawSpillErosionGraph(n, d);
    EXPECT_TRUE(Overlay(d, 0).empty());
    EXPECT_TRUE(Overlay(d, 1).empty());
    g.runs = kept;
  }
  EXPECT_TRUE(msgs.shown.empty());
}

TEST(SpillOverlays, MissingFileEndsTheOverlays) {
  Group g;
  g.runs.currentRun = "Dam1_2";
  fs::remove(g.dir.path / "Dam" / "Dam1_0.DG6");
  Messages msgs;
  ResultGraphModel m = ModelOf(JobOf("pass_barrier"));
  RecordingCanvas c;
  DrawSpillErosionGraph(m, c);
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
  EXPECT_EQ(msgs.shown[0].title, "Error");
  EXPECT_EQ(msgs.shown[0].text, g.Path("Dam1_0", ".dg6") + " pertaining to Max. Erosion is not present");
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(Overlay(c, j).empty()) << j;
  EXPECT_FALSE(LinesIn(c, 1003).empty());  // the run's own surface stays

  // Maximum switched off and the mean missing: one message, no minimum.
  fs::remove(g.dir.path / "Dam" / "Dam1_3.DG6");
  m.erosionOverlays = {false, true, true};
  Messages second;
  RecordingCanvas d;
  DrawSpillErosionGraph(m, d);
  ASSERT_EQ(second.shown.size(), 1u);
  EXPECT_EQ(second.shown[0].text, g.Path("Dam1_3", ".dg6") + " pertaining to Mean is not present");
  EXPECT_TRUE(Overlay(d, 2).empty());
}

TEST(SpillOverlays, HydrographOfTheResultWindow) {
  Group g;
  g.runs.currentRun = "Dam1_7";
  Messages msgs;
  ResultGraphModel m = ModelOf(JobOf("pass_barrier"));
  RecordingCanvas c;
  DrawSpillHydrographGraph(m, c);
  EXPECT_TRUE(msgs.shown.empty());
  // The maximum run's hydrograph is the run's own: the same points.
  const auto own = LinesIn(c, 1004);
  const auto max = Overlay(c, 0);
  ASSERT_FALSE(max.empty());
  ASSERT_EQ(max.size(), own.size());
  for (size_t i = 0; i < max.size(); ++i) {
    EXPECT_DOUBLE_EQ(max[i].x1, own[i].x1) << i;
    EXPECT_DOUBLE_EQ(max[i].y2, own[i].y2) << i;
  }
  m.hydrographOverlays = {true, true, false};
  fs::remove(g.dir.path / "Dam" / "Dam1_3.DG4");
  RecordingCanvas d;
  DrawSpillHydrographGraph(m, d);
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(msgs.shown[0].text,
            g.Path("Dam1_3", ".dg4") + " pertaining to Mean Percent Eroded is not present");
  EXPECT_FALSE(Overlay(d, 0).empty());
  EXPECT_TRUE(Overlay(d, 2).empty());
}

TEST(SpillOverlays, ErosionTabOfTheSpillwayWindow) {
  Group g;
  g.runs.currentRun = "dam";  // the run name whole against the rows' run folders
  g.runs.damRows.clear();     // this window reads the spillway table's rows
  SpillwayGraphRoutines kept = SpillwayRoutines();
  RegisterSpillwayWindowGraphs();
  Messages msgs;
  SpillwayGraphModel m;
  m.openFileName = JobOf("pass_barrier");
  m.Load();
  m.style = TestStyle();
  RecordingCanvas c;
  m.Draw(1, c);
  EXPECT_TRUE(msgs.shown.empty());
  EXPECT_FALSE(Overlay(c, 0).empty());
  EXPECT_FALSE(Overlay(c, 1).empty());
  m.erosionOverlays = {true, false, true};
  RecordingCanvas d;
  m.Draw(1, d);
  EXPECT_FALSE(Overlay(d, 0).empty());
  EXPECT_TRUE(Overlay(d, 1).empty());
  // The hydrograph tab has no overlays.
  RecordingCanvas h;
  m.Draw(2, h);
  EXPECT_TRUE(Overlay(h, 0).empty());
  SetSpillwayGraphRoutines(kept);
}
