// The dam graphs: what each plots from the engine's files (the fixture decks
// run by the built dam engine in a temporary folder, and hand-made files
// for the edge cases), and what they draw on a recording canvas: points at
// the file values with y mirrored, exact titles, the scale left by the axes.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/canvas_widget.h"
#include "common/gui/tests/measured_canvas.h"
#include "common/gui/tests/qt_app.h"
#include "project/project.h"
#include "results/dam_graphs.h"
#include "results/dam_run_files.h"
#include "results/result_graph_model.h"
#include "results/result_graph_window.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::fields10;
using quelda::testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Two decimals in ten columns, so 1048.9 becomes "   1048.90". The quarter-hour times used in
// these tests are written exactly, which lets them be matched with the routing times.
std::string F10(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10.2f", v);
  return buf;
}
// Only the values given are written, so a short list makes a short line. Row({14.0}) is a time
// with nothing in the discharge columns.
std::string Row(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) out += F10(v);
  return out;
}
// The leading blank shifts each deck field one column to the right, as in the engine's echo of the
// deck.
std::string Echo(std::initializer_list<std::string> fields) {
  std::string out = " ";
  out += fields10(fields);
  return out;
}
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A routing section: rows of time and ten values (inflow ... tailwater).
std::vector<std::string> Routing(const std::vector<std::vector<double>>& rows) {
  // The title stands on the second line, and the rows begin after three heading lines and the
  // units line.
  std::vector<std::string> lines = {"", "                                 Hydrograph Routing", " h1", " h2",
                                    " h3", "     (hrs)     (cfs)"};
  for (const auto& r : rows) {
    std::string l;
    for (double v : r) l += F10(v);
    lines.push_back(l);
  }
  // The blank line ends the table, so that lines appended after it are not read as rows.
  lines.push_back("");
  return lines;
}

// The fixture decks run once by the dam engine.
class DamRuns : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The tests then share one folder of engine
  // output, so a test that needs changed or extra files makes a TempDir of its own.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>("quelda-damgraphs-");
    const std::string data = std::string(QUELDA_TEST_DATA) + "/dam/";
    const std::map<std::string, std::string> decks = {
        {"BREACH_ENERGY", data + "BREACH_ENERGY.QLC"}, {"RIPRAP", data + "RIPRAP.QLC"},
        {"DRAWDOWN", data + "DRAWDOWN.QLC"},           {"HOOD", data + "HOOD.QLC"},
        {"INTERNAL", data + "INTERNAL.QLC"},           {"PRISM", data + "PRISM.QLC"},
        {"BREACH", data + "breach/BREACH.QLC"},        {"PSONLY", data + "graphs/PSONLY.QLC"},
        {"TEMPLATE", data + "graphs/TEMPLATE.QLC"}};
    for (const auto& [name, src] : decks) {
      const fs::path deck = dir_->path / (name + ".QLC");
      // Each deck is copied under its plain run name, also from a subfolder, so that the engine's
      // files land beside the copy and not in the test data.
      fs::copy_file(src, deck, fs::copy_options::overwrite_existing);
      const std::string arg = deck.string();
      quelda::testsupport::runProgram(std::string(QUELDA_BIN_DIR) + "/QueldaSim", dir_->path, &arg);
    }
    // The draw tests rely on this having been called before DrawCatalogueGraph. A test outside
    // this fixture that draws has to make the call itself.
    RegisterDamGraphs();
  }
  // Lets go of the folder when the suite ends and not at program exit.
  static void TearDownTestSuite() { dir_.reset(); }

  static QString Deck(const std::string& name) { return Q(dir_->path / (name + ".QLC")); }
  // A report that can't be opened fails the test but still yields a report without lines, so
  // callers can go on without a null check.
  static DamReport Report(const std::string& name) {
    auto r = DamReport::Open(Deck(name));
    EXPECT_TRUE(r) << name;
    return r ? *r : DamReport({});
  }

  // Gives each colour slot a value of its own, 1000 plus its index, so a recorded line can be
  // traced back to the slot it was drawn with. Line type 2, for example, is found as colour 1002.
  // An extentGraphNum of -1 matches no graph number, so the first draw starts without an extent of
  // its own.
  static ResultGraphModel Model(const QString& deck, bool internal = false) {
    ResultGraphModel m;
    m.Load();
    for (int i = 0; i < kGraphColorCount; ++i) m.style.colors[i] = 1000 + i;
    // Line types count from 1, so the loop includes kLineTypeCount itself.
    for (int t = 1; t <= kLineTypeCount; ++t) {
      m.style.lineStyles[t] = 0;
      m.style.lineWidths[t] = 1;
    }
    m.outFileName = deck;
    m.internalErosion = internal;
    m.frames.extentGraphNum = -1;
    return m;
  }

  static std::unique_ptr<TempDir> dir_;
};
// A static data member that is not inline needs this one definition outside the class.
std::unique_ptr<TempDir> DamRuns::dir_;

// Lines of one colour.
std::vector<RecordingCanvas::Call> LinesIn(const RecordingCanvas& c, std::int32_t color) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& l : c.Lines())
    if (l.color == color) out.push_back(l);
  return out;
}
// The whole text has to match; a title that merely contains the words is not counted.
bool HasText(const RecordingCanvas& c, const QString& text) {
  for (const auto& t : c.Texts())
    if (t.text == text) return true;
  return false;
}

}  // namespace

TEST_F(DamRuns, EveryGraphOfTheFixtureRunsDrawsOrSaysWhy) {
  // Graph numbers are positions in the catalogue. The same number can carry another title from run
  // to run: graph 4 is a stress graph for a vegetated face and a unit discharge graph for riprap,
  // and 18 and 19 change with internal erosion.
  struct Case {
    const char* run;
    int graph;
    bool internal;
    const char* title;  // the only text of a not-available graph, or the title drawn
    bool available;
  } cases[] = {
      {"BREACH_ENERGY", 0, false, "Hydrographs", true},
      {"BREACH_ENERGY", 1, false, "Maximum Overtopping Head", true},
      {"BREACH_ENERGY", 2, false, "Reservoir Water Surface", true},
      {"BREACH_ENERGY", 3, false, "Dam Crest Profile", true},
      {"BREACH_ENERGY", 4, false, "Overtopping Stress", true},
      {"BREACH_ENERGY", 5, false, "Dam", true},
      {"BREACH_ENERGY", 6, false, "Reservoir Surface Area", true},
      {"BREACH_ENERGY", 7, false, "Reservoir Storage Volume", true},
      {"BREACH_ENERGY", 8, false, "Principal Spillway Rating", true},
      {"BREACH_ENERGY", 9, false, "Auxiliary Spillway Ratings", true},
      {"BREACH_ENERGY", 10, false, "Discharge Ratings", true},
      {"BREACH_ENERGY", 11, false, "Max Overtopping/Breach Discharge", true},
      {"BREACH_ENERGY", 18, false, "Headcut Position", true},
      {"BREACH_ENERGY", 19, false, "Headcut/Breach Width", true},
      {"BREACH_ENERGY", 20, false, "Tailwater", true},
      {"BREACH_ENERGY", 21, false, "Tailwater Rating", true},
      {"RIPRAP", 4, false, "Overtopping Unit Discharge", true},
      {"HOOD", 4, false, "Overtopping Stress Graph Not Available", false},
      {"HOOD", 18, false, "No Headcut Formed", false},
      {"HOOD", 19, false, "Headcut/Breach Width Graph Not Available", false},
      {"PSONLY", 9, false, "Auxiliary Spillway Ratings Graph Not Available", false},
      {"PSONLY", 8, false, "Principal Spillway Rating", true},
      {"PRISM", 8, false, "Principal Spillway Rating Graph Not Available", false},
      {"PRISM", 7, false, "Reservoir Storage Volume", true},
      {"INTERNAL", 5, true, "Dam", true},
      {"INTERNAL", 18, true, "Internal Headcut Position", true},
      {"INTERNAL", 19, true, "Conduit/Breach Width", true},
      {"INTERNAL", 22, true, "Conduit Width/Height", true},
      {"TEMPLATE", 5, false, "Dam", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.run) + " graph " + std::to_string(c.graph));
    ResultGraphModel m = Model(Deck(c.run), c.internal);
    RecordingCanvas canvas;
    DrawCatalogueGraph(m, c.graph, {canvas, nullptr});
    const auto texts = canvas.Texts();
    ASSERT_FALSE(texts.empty());
    // The title is the first text drawn, and for a graph that is not available it takes the place
    // of the whole graph.
    EXPECT_EQ(texts.front().text, QString::fromUtf8(c.title));
    // An unavailable graph must not leave axes or a frame behind: it draws no line at all.
    EXPECT_EQ(canvas.Lines().empty(), !c.available);
    if (c.available) {
      // A graph that was drawn stores the frame it used, so its entry must differ from a default
      // one.
      EXPECT_NE(m.frames.graphZoom[c.graph], StoredFrame{});
    }
  }
}

// Every dam graph of every fixture run, drawn on the picture the result
// graph window has at the least size it allows and in the window's own
// face: each text lies whole in the picture and none covers another (axis
// numbers, axis captions, titles, legend entries).
TEST_F(DamRuns, EveryGraphFitsTheLeastWindow) {
  // Qt needs its application object before the first widget is made.
  test::App();
  Project project;
  ResultGraphWindow window(&project);
  window.show();
  window.resize(window.minimumSize());
  // A window system may carry out the resize later, so this waits for the size to arrive.
  // Measuring at once could take the canvas size from before the resize.
  QTRY_COMPARE(window.size(), window.minimumSize());
  // Size and font come from the window's own canvas, because whether two texts overlap depends on
  // both.
  const QSize pixels = window.Canvas(0)->size();
  const QFont face = window.Canvas(0)->canvas().Font();
  int drawn = 0;
  for (const char* run : {"BREACH_ENERGY", "RIPRAP", "DRAWDOWN", "HOOD", "INTERNAL", "PRISM", "BREACH", "PSONLY",
                          "TEMPLATE"}) {
    for (int graph = 0; graph < kGraphCount; ++graph) {
      if (graph == 17) continue;  // the headcut advance: two panels of its own
      // Only the INTERNAL run is drawn with the internal-erosion setting, which also changes which
      // titles and series appear.
      ResultGraphModel m = Model(Deck(run), std::string(run) == "INTERNAL");
      test::MeasuredCanvas c(pixels, face);
      DrawCatalogueGraph(m, graph, {c, nullptr});
      if (c.Lines().empty()) continue;  // not available for this run: a title alone
      ++drawn;
      test::ExpectNoTextsOverlap(c, pixels, test::Where((std::string(run) + " graph " + std::to_string(graph)).c_str(), pixels));
    }
  }
  // A lower bound on the graphs drawn. Without it the test would pass with nothing measured if the
  // runs had failed and each graph were skipped above.
  EXPECT_GE(drawn, 60);
}

TEST_F(DamRuns, HydrographPointsAreTheRoutingValuesMirrored) {
  const DamReport report = Report("BREACH_ENERGY");
  const auto rows = *report.RoutingRows();
  const DamPlot plot = HydrographsPlot(report);
  ASSERT_EQ(plot.state, DamPlot::Draw);
  // One auxiliary spillway, no internal erosion.
  ASSERT_EQ(plot.series.size(), 5u);
  EXPECT_EQ(plot.series[3].name, "Overtop");
  // Each series has one point per routing row, so a row number serves as an index into any of
  // them.
  for (const Series& s : plot.series) ASSERT_EQ(s.PointCount(), static_cast<int>(rows.size()));
  // Row 24 (6.00 h): inflow 2606.00, overtop 10.87.
  EXPECT_FLOAT_EQ(plot.series[0].x[24], 6.0f);
  EXPECT_FLOAT_EQ(plot.series[0].y[24], 2606.0f);
  EXPECT_FLOAT_EQ(plot.series[3].y[24], 10.87f);

  ResultGraphModel m = Model(Deck("BREACH_ENERGY"));
  RecordingCanvas canvas;
  DrawCatalogueGraph(m, 0, {canvas, nullptr});
  // The frame the graph was drawn in is needed to turn file values into canvas positions.
  const StoredFrame f = m.frames.graphZoom[0];
  EXPECT_EQ(f.xMin, 0);
  EXPECT_EQ(f.yMin, 0);
  // The inflow line (line type 2) through (6, 2606) drawn at y mirrored.
  bool found = false;
  // The canvas y grows downwards, so a value y is drawn at yMin + yMax - y. With yMin at 0 and a
  // yMax of 3000, the inflow of 2606 would lie at 394. Slot 1002 belongs to line type 2, the
  // inflow.
  for (const auto& l : LinesIn(canvas, 1002))
    if (std::fabs(l.x2 - 6.0) < 1e-4 && std::fabs(l.y2 - (f.yMin + f.yMax - 2606.0)) < 1e-2) {
      found = true;
    }
  EXPECT_TRUE(found);
  // The scale is the data scale of the frame drawn (eight series: legend room).
  const double dx = f.xMax - f.xMin, dy = f.yMax - f.yMin;
  // The scale is wider than the frame, to leave room for axis numbers and the legend: 0.24 of the
  // width on the left and 0.2 on the right, so 1.44 widths in all.
  EXPECT_NEAR(canvas.ScaleLeft(), f.xMin - 0.24 * dx, 1e-3);
  EXPECT_NEAR(canvas.ScaleLeft() + canvas.ScaleWidth(), f.xMax + dx / 5, 1e-3);
  EXPECT_NEAR(canvas.ScaleTop(), f.yMin - dy / 9.5, 1e-3);
  // After the draw the frame is graph 0's (never stored) extent: all zero.
  EXPECT_TRUE(m.frames.frame.Empty());
}

// The Hydrographs legend lists the series the run has: a spillway the deck
// does not hold, a principal spillway of a NOPS deck and internal erosion
// of a run without it are left out, and every series listed keeps its own
// line, whatever is left out before it.
TEST_F(DamRuns, HydrographsListOnlyTheSeriesOfTheRun) {
  struct Case {
    const char* run;
    std::vector<QString> names;
  };
  // The full list, in the order of the line types: a name at index i has line type i + 2, so
  // Inflow has 2 and Total has 9.
  const std::vector<QString> all = {"Inflow", "PS", "AS1", "AS2", "AS3", "Overtop", "Internal", "Total"};
  const std::vector<Case> cases = {
      {"BREACH_ENERGY", {"Inflow", "PS", "AS1", "Overtop", "Total"}},
      {"RIPRAP", {"Inflow", "PS", "AS1", "Overtop", "Total"}},
      {"DRAWDOWN", {"Inflow", "PS", "AS1", "Overtop", "Total"}},
      {"HOOD", {"Inflow", "PS", "AS1", "Overtop", "Total"}},
      {"TEMPLATE", {"Inflow", "PS", "AS1", "Overtop", "Total"}},
      {"INTERNAL", {"Inflow", "PS", "AS1", "Overtop", "Internal", "Total"}},
      {"PRISM", {"Inflow", "AS1", "Overtop", "Total"}},
      {"BREACH", {"Inflow", "AS1", "Overtop", "Total"}},
      {"PSONLY", {"Inflow", "PS", "Overtop", "Total"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const DamPlot plot = HydrographsPlot(Report(c.run));
    ASSERT_EQ(plot.state, DamPlot::Draw);
    std::vector<QString> names;
    for (const Series& s : plot.series) {
      names.push_back(s.name);
      const auto at = std::find(all.begin(), all.end(), s.name);
      ASSERT_NE(at, all.end());
      // The line type follows from the place in the full list, not from the place in the plot. In
      // the PRISM run AS1 is the second series but keeps line type 4, as it has in runs with a
      // principal spillway.
      EXPECT_EQ(s.lineType, static_cast<int>(at - all.begin()) + 2) << s.name.toStdString();
    }
    EXPECT_EQ(names, c.names);
    // The legend drawn names the same series.
    ResultGraphModel m = Model(Deck(c.run), std::string(c.run) == "INTERNAL");
    RecordingCanvas canvas;
    DrawCatalogueGraph(m, 0, {canvas, nullptr});
    // Goes through all eight names, so the check works both ways: a listed series must appear in
    // the legend and one left out must not.
    for (const QString& n : all) {
      const bool listed = std::find(c.names.begin(), c.names.end(), n) != c.names.end();
      EXPECT_EQ(HasText(canvas, n), listed) << n.toStdString();
    }
  }
}

TEST_F(DamRuns, OneDecimalFirstRoutingRowIsKept) {
  // The run's first times are 0 and 0.5. Had the first row been dropped as a heading, the point at
  // 0.5 with an inflow of 500 would stand at index 0.
  const DamPlot plot = HydrographsPlot(Report("BREACH"));
  ASSERT_EQ(plot.state, DamPlot::Draw);
  EXPECT_FLOAT_EQ(plot.series[0].x[0], 0.0f);
  EXPECT_FLOAT_EQ(plot.series[0].x[1], 0.5f);
  EXPECT_FLOAT_EQ(plot.series[0].y[1], 500.0f);
}

TEST(DamGraphs, HeadAboveTheLowestPositiveCrest) {
  TempDir dir;
  const auto deck = dir.file("H.QLC");
  // Makes a report with the given crest elevations and three routing rows, whose water surface
  // (the tenth field) is 949, 950.5 and 953.
  auto report = [&](std::vector<std::string> crest) {
    std::vector<std::string> lines = {Echo({"CRESTPRFL"})};
    for (const auto& v : crest) lines.push_back(Echo({"", "0", v}));
    lines.push_back(Echo({"ENDTABLE"}));
    for (const auto& l : Routing({{0, 0, 0, 0, 0, 0, 0, 0, 0, 949.0, 0},
                                  {1, 0, 0, 0, 0, 0, 0, 0, 0, 950.5, 0},
                                  {2, 0, 0, 0, 0, 0, 0, 0, 0, 953.0, 0}}))
      lines.push_back(l);
    return DamReport(lines);
  };
  // Each list has 950.5 as its lowest crest above zero, in the middle, after a zero or before one.
  // The heads are then 949 - 950.5, which is below the crest and held at 0, then 0, then 953 -
  // 950.5 = 2.5.
  for (const auto& crest : std::vector<std::vector<std::string>>{
           {"952.0", "950.5", "951.0"}, {"0", "950.5"}, {"950.5", "0"}}) {
    const DamPlot plot = HeadPlot(report(crest));
    ASSERT_EQ(plot.state, DamPlot::Draw);
    const Series& s = plot.series[0];
    ASSERT_EQ(s.PointCount(), 3);
    EXPECT_FLOAT_EQ(s.y[0], 0.0f);
    EXPECT_FLOAT_EQ(s.y[1], 0.0f);
    EXPECT_FLOAT_EQ(s.y[2], 2.5f);
  }
  EXPECT_EQ(HeadPlot(DamReport({"no crest", "x"})).state, DamPlot::NotAvailable);
}

TEST(DamGraphs, CrestFrameTenFeetAboutTheNearestWholeNumber) {
  struct Case {
    float yMin;
    double yMax;
    float lo;
    double hi;
  } cases[] = {{80.5f, 82, 76, 86}, {80, 81, 75, 85}, {100, 112, 100, 112}};
  // The first two ranges, 1.5 and 1 high, are widened to exactly ten. The third is already 12 high
  // and stays as it is.
  for (const Case& c : cases) {
    PlotFrame f{0, 100, c.yMin, c.yMax};
    CrestFrame(f);
    EXPECT_FLOAT_EQ(f.yMin, c.lo);
    EXPECT_DOUBLE_EQ(f.yMax, c.hi);
  }
}

TEST(DamGraphs, CrestProfileOverTheDamBase) {
  const std::vector<std::string> lines = {
      Echo({"CRESTPRFL"}), Echo({"", "0", "82"}), Echo({"", "50", "80.5"}), Echo({"", "100", "81"}),
      Echo({"ENDTABLE"}), Echo({"STROUTE", "50", "40"}), Echo({"DAMCREST", "10"}),
      Echo({"UPSTREAM", "3"}), Echo({"DWNSTREAM", "2"}), "end"};
  const CrestProfile data = CrestProfileData(DamReport(lines));
  ASSERT_EQ(data.plot.state, DamPlot::Draw);
  // The base comes from the second value of the STROUTE record, 40, the same elevation the dam
  // outline stands on.
  EXPECT_FLOAT_EQ(data.base, 40.0f);
  ASSERT_EQ(data.plot.series[0].PointCount(), 3);
  EXPECT_FLOAT_EQ(data.plot.series[0].x[2], 100.0f);
  EXPECT_FLOAT_EQ(data.plot.series[0].y[1], 80.5f);
  // A crest profile without a row has nothing to plot, so it counts as not available and not as an
  // empty graph.
  EXPECT_EQ(CrestProfileData(DamReport({Echo({"CRESTPRFL"}), Echo({"ENDTABLE"}), "x"})).plot.state,
            DamPlot::NotAvailable);
}

TEST(DamGraphs, StressCurvesEndAtFullAllowableOnlyWithABreach) {
  // Builds a report with one slope table and 20 routing rows a quarter hour apart. The slope rows
  // have times j * 0.25, so j is also the index of the routing row they belong to.
  auto report = [](const std::string& analysis, bool riprap) {
    std::vector<std::string> lines = {
        Echo({"OPTION", "SIMPLE", riprap ? "RIPRAP" : "EARTH", "", analysis}), ""};
    if (riprap) {
      lines.insert(lines.end(), {"   Flow on Riprapped Embankment Slope (2.50H:1V)", "h", "h", "h"});
      for (int j = 10; j <= 14; ++j) {
        char buf[64];
        // The allowable percentage rises by 25 a row: 25 at j = 10 and 100 at j = 13. The riprap
        // curve therefore has 14 points, 0 to 13.
        std::snprintf(buf, sizeof buf, "%12.2f%18.3f%20.1f", j * 0.25, 1.0, 25.0 * (j - 9));
        lines.push_back(buf);
      }
    } else {
      lines.insert(lines.end(), {"   Stress on Vegetated Embankment Slope (2.50H:1V)", "h", "h", "h"});
      for (int j = 10; j <= 14; ++j) {
        // Total reaches 100 % at routing point 12.
        char buf[128];
        std::snprintf(buf, sizeof buf, "%10.2f%10.2f%10.4f%10.1f%11.4f%10.4f%10.1f", j * 0.25, 1.0,
                      2.0, j >= 12 ? 100.0 + j : 50.0, 2.0, 1.0, 8.0 * j);
        lines.push_back(buf);
      }
    }
    lines.push_back("");
    std::vector<std::vector<double>> rows;
    // Only the times matter here; the other ten columns are zero.
    for (int k = 0; k < 20; ++k) rows.push_back({k * 0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const auto& l : Routing(rows)) lines.push_back(l);
    return DamReport(lines);
  };
  // Both analyses cut the curves before they pass 100 %. The gross value jumps to 112 at index 12,
  // which leaves 12 points. The effective value is 8 * j, 96 at index 12 and 104 at 13, which
  // leaves 13.
  for (const char* a : {"BREACH", "INTERNAL"}) {
    const DamPlot p = StressPlot(report(a, false));
    ASSERT_EQ(p.state, DamPlot::Draw);
    EXPECT_EQ(p.title, "Overtopping Stress");
    ASSERT_EQ(p.series.size(), 2u);
    EXPECT_EQ(p.series[0].name, "Gross");
    EXPECT_EQ(p.series[1].name, "Effective*t");
    EXPECT_EQ(p.series[0].PointCount(), 12);
    EXPECT_EQ(p.series[1].PointCount(), 13);
    EXPECT_FLOAT_EQ(p.series[1].y[11], 88.0f);  // the effective value of 2.75 h
  }
  // Without a breach both curves run over all 20 routing rows. After the last slope row, j = 14,
  // the effective curve stays at 8 * 14 = 112 while the gross curve returns to 0.
  for (const char* a : {"NOBREACH", "NOBA", "DRAWDOWN"}) {
    const DamPlot p = StressPlot(report(a, false));
    EXPECT_EQ(p.series[0].PointCount(), 20) << a;
    // Between and after rows the effective curve carries its last value.
    EXPECT_FLOAT_EQ(p.series[1].y[19], 112.0f);
    EXPECT_FLOAT_EQ(p.series[0].y[19], 0.0f);
  }
  // The analysis and the face as the dam engine reads them: by the letter of
  // column 41 ("NONE" is no breach to the engine, "nobreach" too), the
  // face in any case; the last OPTION record the engine read stands.
  for (const char* a : {"NONE", "nobreach", "No"}) {
    const DamPlot p = StressPlot(report(a, false));
    EXPECT_EQ(p.series[0].PointCount(), 20) << a;
  }
  {
    auto lines = report("NOBREACH", false).Lines();
    // The second record contradicts the first and has its keyword in small letters. It still has
    // to win, so the gross curve is cut at 12 points again.
    lines.insert(lines.begin() + 1, Echo({"option", "SIMPLE", "EARTH", "", "BREACH"}));
    EXPECT_EQ(StressPlot(DamReport(lines)).series[0].PointCount(), 12);
    EXPECT_EQ(DamReport(lines).AnalysisWord(), "BREACH");
  }
  EXPECT_EQ(DamReport({Echo({"OPTION", "SIMPLE", "riprap"}), "x"}).FaceWord(), "");  // the engine stops on it
  // A longer word that begins with EARTH is reduced to the face word itself.
  EXPECT_EQ(DamReport({Echo({"OPTION", "SIMPLE", "EARTHEN"}), "x"}).FaceWord(), "EARTH");
  // Riprap: ends at its 100 % point whatever the analysis.
  const DamPlot rip = StressPlot(report("NOBREACH", true));
  EXPECT_EQ(rip.title, "Overtopping Unit Discharge");
  ASSERT_EQ(rip.series.size(), 1u);
  EXPECT_EQ(rip.series[0].name, "Allowable (%)");
  EXPECT_EQ(rip.series[0].PointCount(), 14);
  EXPECT_FLOAT_EQ(rip.series[0].y[13], 100.0f);
  // Without the OPTION echo, or without either slope table: not available.
  auto noOption = report("BREACH", false).Lines();
  // The OPTION echo is the first line of the report built above.
  noOption.erase(noOption.begin());
  EXPECT_EQ(StressPlot(DamReport(noOption)).state, DamPlot::NotAvailable);
  auto noTable = report("BREACH", false).Lines();
  // Only the heading of the slope table is replaced. The rows below it remain, and must not be
  // picked up without their heading.
  for (auto& l : noTable)
    if (l.find("Stress on") != std::string::npos) l = "No stress occurred on embankment face.";
  const DamPlot none = StressPlot(DamReport(noTable));
  EXPECT_EQ(none.state, DamPlot::NotAvailable);
  // The title is set even when there is nothing to draw, so that the message can name the graph.
  EXPECT_EQ(none.title, "Overtopping Stress");
}

TEST(DamGraphs, UnitDischargeOvertoppingThenBreachRows) {
  TempDir dir;
  const std::string deck = dir.file("U.QLC");
  std::vector<std::string> lines = {Echo({"OPTION", "SIMPLE", "EARTH", "", "BREACH"}), "",
                                    "   Stress on Vegetated Embankment Slope (2.50H:1V)", "h", "h", "h"};
  // Overtopping from 10.00 h to 13.75 h with a discharge of 1 + j, so 41 at routing index 40 and
  // 56 at index 55.
  for (int j = 40; j <= 55; ++j) lines.push_back(Row({j * 0.25, 1.0 + j}));
  lines.push_back(Row({14.0}));  // a blank discharge: no value, no move
  lines.push_back("");
  std::vector<std::vector<double>> rows;
  // The routing table runs on to 24.75 h, past the start of the breach table, so the two overlap
  // in time.
  for (int k = 0; k < 100; ++k) rows.push_back({k * 0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (const auto& l : Routing(rows)) lines.push_back(l);
  dir.write("U.OUT", Join(lines));
  std::vector<std::string> bre = {"h", "h", "h", "h"};
  // Thirty breach rows from 20 h on. The discharge is the sixth field, 60 + i; the 5 before it is
  // the width, and would show up if the wrong column were read.
  for (int i = 0; i < 30; ++i) bre.push_back(Row({20.0 + i, 0, 0, 0, 5, 60.0 + i, 0, 0}));
  dir.write("U.BRE", Join(bre));

  // Open is given the deck's name and finds the report beside it; the deck itself is not written
  // here.
  const DamReport report = *DamReport::Open(Q(deck));
  DamPlot p = DischargePlot(report, Q(deck));
  ASSERT_EQ(p.state, DamPlot::Draw);
  const Series& s = p.series[0];
  EXPECT_EQ(s.name, "Discharge");
  // The 56 routing points 0 to 55 are followed directly by the 30 breach rows. Index 39 lies
  // before the overtopping and is 0, index 56 is the first breach row at 20 h, and index 85 is the
  // last with 60 + 29 = 89.
  ASSERT_EQ(s.PointCount(), 86);
  EXPECT_FLOAT_EQ(s.y[39], 0.0f);
  EXPECT_FLOAT_EQ(s.y[40], 41.0f);
  EXPECT_FLOAT_EQ(s.y[55], 56.0f);
  EXPECT_FLOAT_EQ(s.x[56], 20.0f);
  EXPECT_FLOAT_EQ(s.y[85], 89.0f);

  // Without the breach table the curve ends at the last matched point.
  fs::remove(dir.path / "U.BRE");
  p = DischargePlot(report, Q(deck));
  // The report is already in memory, but the breach table is looked up anew at each call. With
  // that file gone, the points 0 to 55 are left.
  EXPECT_EQ(p.series[0].PointCount(), 56);
}

TEST(DamGraphs, HeadcutAndBreachTables) {
  TempDir dir;
  const QString deck = Q(dir.file("T.QLC"));
  // No headcut table: "No Headcut Formed"; only the header: not available.
  EXPECT_EQ(HeadcutPlot(deck).title, "No Headcut Formed");
  // The four heading lines alone and the same lines followed by a blank one are told apart: the
  // first gives NotAvailable, the second Nothing.
  dir.write("T.HCT", Join({"h", "h", "h", "h"}));
  EXPECT_EQ(HeadcutPlot(deck).state, DamPlot::NotAvailable);
  dir.write("T.HCT", Join({"h", "h", "h", "h", ""}));
  EXPECT_EQ(HeadcutPlot(deck).state, DamPlot::Nothing);
  char buf[64];
  std::vector<std::string> hct = {"h", "h", "h", "h"};
  // The plot takes time from the first column and position from the third. The constant 1000
  // between them would show at once if the wrong column were read.
  for (auto [t, st] : {std::pair{1.0, 310.0}, {1.5, 305.0}, {2.0, 298.0}}) {
    std::snprintf(buf, sizeof buf, "%12.2f%12.2f%12.2f", t, 1000.0, st);
    hct.push_back(buf);
  }
  // Takes off the two characters of the last CR LF, so the final row ends with the file and must
  // still be read.
  dir.write("T.HCT", Join(hct).substr(0, Join(hct).size() - 2));  // last row without a line end
  DamPlot p = HeadcutPlot(deck);
  ASSERT_EQ(p.state, DamPlot::Draw);
  ASSERT_EQ(p.series[0].PointCount(), 3);
  EXPECT_FLOAT_EQ(p.series[0].x[1], 1.5f);
  EXPECT_FLOAT_EQ(p.series[0].y[2], 298.0f);

  // Breach table: missing or empty is not available (the page is never
  // left blank); rows of widths; beyond 30000 rows the first 30000.
  EXPECT_EQ(BreachWidthPlot(deck).state, DamPlot::NotAvailable);
  dir.write("T.BRE", "");
  EXPECT_EQ(BreachWidthPlot(deck).state, DamPlot::NotAvailable);
  // The width is the fifth field, in columns 41-50.
  dir.write("T.BRE", Join({"h", "h", "h", "h", Row({2, 0, 0, 0, 0}), Row({2.5, 0, 0, 0, 12.5}),
                           Row({3, 0, 0, 0, 30})}));
  p = BreachWidthPlot(deck);
  ASSERT_EQ(p.series[0].PointCount(), 3);
  EXPECT_FLOAT_EQ(p.series[0].y[1], 12.5f);
  std::vector<std::string> big = {"h", "h", "h", "h"};
  // Two rows more than the limit of 30000; the table is cut there and the graph is still drawn.
  for (int i = 0; i < 30002; ++i) big.push_back(Row({i * 0.01, 0, 0, 0, 1.0 * i}));
  dir.write("T.BRE", Join(big));
  p = BreachWidthPlot(deck);
  ASSERT_EQ(p.state, DamPlot::Draw);
  EXPECT_EQ(p.series[0].PointCount(), 30000);
}

TEST(DamGraphs, HeadcutGraphDrawsTheTablePointsMirrored) {
  TempDir dir;
  const std::string deck = dir.file("M.QLC");
  // The two ten-column fields fill columns 1-20, and the project text starts at column 21. It is
  // the text expected in the file line below the graph.
  dir.write("M.QLC", Join({fields10({"QUELDA", "10/06/2022"}) + "Mirror test", "ENDRUN"}));
  char buf[64];
  std::vector<std::string> hct = {"h", "h", "h", "h"};
  for (auto [t, st] : {std::pair{1.0, 310.0}, {1.5, 305.0}, {2.0, 298.0}}) {
    std::snprintf(buf, sizeof buf, "%12.2f%12.2f%12.2f", t, 1000.0, st);
    hct.push_back(buf);
  }
  dir.write("M.HCT", Join(hct));
  // This test does not use the DamRuns fixture, so it registers the graphs itself before drawing.
  RegisterDamGraphs();
  ResultGraphModel m;
  m.Load();
  for (int i = 0; i < kGraphColorCount; ++i) m.style.colors[i] = 1000 + i;
  m.outFileName = Q(deck);
  m.frames.extentGraphNum = -1;
  RecordingCanvas c;
  DrawCatalogueGraph(m, 18, {c, nullptr});
  const StoredFrame f = m.frames.graphZoom[18];
  const auto series = LinesIn(c, 1002);
  const double mir = f.yMin + f.yMax;
  // Tests both ends of each segment, because the first point of a curve occurs only as a start and
  // the last only as an end. Values are compared after mirroring.
  auto drawnAt = [&](double x, double y) {
    for (const auto& l : series)
      if ((std::fabs(l.x1 - x) < 1e-5 && std::fabs(l.y1 - (mir - y)) < 1e-3) ||
          (std::fabs(l.x2 - x) < 1e-5 && std::fabs(l.y2 - (mir - y)) < 1e-3))
        return true;
    return false;
  };
  EXPECT_TRUE(drawnAt(1.0, 310.0));
  EXPECT_TRUE(drawnAt(1.5, 305.0));
  EXPECT_TRUE(drawnAt(2.0, 298.0));
  // Guards against a curve drawn upside down. If yMin + yMax were 608, an unmirrored 298 would lie
  // exactly where a mirrored 310 belongs.
  EXPECT_FALSE(drawnAt(2.0, 310.0));
  EXPECT_TRUE(HasText(c, "Headcut Position"));
  EXPECT_TRUE(HasText(c, "FILE = M.QLC,  PROJECT ID = Mirror test"));
  // The frame left is the graph's extent: the table's range.
  EXPECT_DOUBLE_EQ(m.frames.frame.xMin, 1.0);
  EXPECT_DOUBLE_EQ(m.frames.frame.xMax, 2.0);
}

TEST(DamGraphs, ConduitPlottedWhileTheNextRowIsOpen) {
  BriTable t;
  // The conduit is open while y[3] lies above y[2]: 110 against 102, 103 and 104 in the first
  // three rows, then equal in the last two. The edges move apart by 5 on each side per row.
  for (int r = 0; r < 5; ++r) {
    BriRow row;
    row.time = r;
    row.x[2] = 10;
    row.x[8] = 20;
    row.y[1] = 100;
    row.y[2] = 102 + r;
    row.y[3] = r < 3 ? 110 : 102 + r;  // rows 4 and 5 closed
    row.lowEdge = 100 - 5 * r;
    row.highEdge = 110 + 5 * r;
    t.rows.push_back(row);
  }
  const DamPlot p = ConduitWidthHeightPlot(t);
  ASSERT_EQ(p.series.size(), 2u);
  EXPECT_EQ(p.series[0].name, "Height");
  EXPECT_EQ(p.series[1].name, "Width");
  // A row is plotted only if the row after it is open. Rows 1 and 2 qualify; row 3 is open itself,
  // but row 4 is closed.
  ASSERT_EQ(p.series[0].PointCount(), 2);
  // In the second row the height is 103 - 100 = 3 and the width is 115 - 95 = 20. The breach width
  // of the third row is 120 - 90 = 30.
  EXPECT_FLOAT_EQ(p.series[0].y[1], 3.0f);
  EXPECT_FLOAT_EQ(p.series[1].y[1], 20.0f);
  EXPECT_EQ(InternalBreachWidthPlot(t).series[0].y[2], 30.0f);
  t.rows.resize(1);
  // A single row has no next row to look at, so nothing is plotted.
  EXPECT_EQ(ConduitWidthHeightPlot(t).series[0].PointCount(), 0);
}

TEST_F(DamRuns, RatingsOfThePrincipalSpillwayOnlyRun) {
  const DamReport r = Report("PSONLY");
  const DamPlot all = RatingPlot(r, 10);
  ASSERT_EQ(all.state, DamPlot::Draw);
  // The six series are the principal spillway, three auxiliary ones, the overtop and the total,
  // with discharge in x and elevation in y.
  ASSERT_EQ(all.series.size(), 6u);
  const auto table = *ReadRatingTable(r);
  ASSERT_TRUE(table.shortForm);
  // No heading point (0, 0); the auxiliary series lie on x = 0.
  EXPECT_FLOAT_EQ(all.series[0].y[0], table.rows[0].elevation);
  EXPECT_GT(all.series[0].y[0], 0.0f);
  // The short table has no auxiliary columns, yet the combined graph keeps these three series at
  // zero discharge. The graph of the auxiliary ratings alone is not available for the same run.
  for (int s = 1; s <= 3; ++s)
    for (float x : all.series[s].x) ASSERT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(all.series[5].x.back(), table.rows.back().total);
  EXPECT_EQ(RatingPlot(r, 9).state, DamPlot::NotAvailable);

  const DamPlot tw = RatingPlot(Report("BREACH_ENERGY"), 21);
  ASSERT_EQ(tw.series[0].PointCount(), 6);
  EXPECT_FLOAT_EQ(tw.series[0].x[4], 1500.0f);
  EXPECT_FLOAT_EQ(tw.series[0].y[4], 1026.5f);
}

TEST_F(DamRuns, StageStorageFromTheEchoOrTheEnginesTable) {
  // With 4 the plot gives the surface area and with 3 the storage volume, both in x against the
  // elevation in y. The last row pairs 132 and 2290 with elevation 1060.
  const DamPlot area = StructurePlot(Report("BREACH_ENERGY"), 4, false);
  ASSERT_EQ(area.series[0].PointCount(), 9);
  EXPECT_FLOAT_EQ(area.series[0].x[8], 132.0f);
  EXPECT_FLOAT_EQ(area.series[0].y[8], 1060.0f);
  const DamPlot volume = StructurePlot(Report("BREACH_ENERGY"), 3, false);
  EXPECT_FLOAT_EQ(volume.series[0].x[8], 2290.0f);
}

TEST_F(DamRuns, WaterSurfaceWithDrawdownPointsAndCrestMark) {
  const WaterSurfacePlot data = WaterSurfaceData(Deck("DRAWDOWN"), 10, false);
  ASSERT_EQ(data.plot.state, DamPlot::Draw);
  // The third point has to be present before the checks below dereference it.
  ASSERT_TRUE(data.drawdown[2]);
  ResultGraphModel m = Model(Deck("DRAWDOWN"));
  RecordingCanvas c;
  DrawCatalogueGraph(m, 2, {c, nullptr});
  // The end of drawdown at 249 h lies after the last routing time: appended.
  const Series& s = m.frames.series[0];
  EXPECT_FLOAT_EQ(s.x.back(), data.drawdown[2]->x);
  EXPECT_FLOAT_EQ(s.y.back(), data.drawdown[2]->y);
  EXPECT_TRUE(HasText(c, "Dam crest elevation"));
  // Drawdown marks in black.
  EXPECT_FALSE(LinesIn(c, 0x000000).empty());

  // The tailwater graph: the tailwater column, no marks.
  ResultGraphModel t = Model(Deck("DRAWDOWN"));
  RecordingCanvas tc;
  DrawCatalogueGraph(t, 20, {tc, nullptr});
  EXPECT_FALSE(HasText(tc, "Dam crest elevation"));
  const auto rows = *Report("DRAWDOWN").RoutingRows();
  // The tailwater is the field in columns 101-110, right after the water surface in 91-100.
  EXPECT_FLOAT_EQ(t.frames.series[0].y[0], FieldValue(rows[0], 101, 110));
}

TEST_F(DamRuns, CrossSectionsBaseLineAndConduit) {
  // The template's lowest point gives the base line.
  ResultGraphModel m = Model(Deck("TEMPLATE"));
  RecordingCanvas c;
  DrawCatalogueGraph(m, 5, {c, nullptr});
  // The extent is the range of the template's own points; the frame drawn, read below, may be
  // larger.
  const StoredFrame e = m.frames.graphExtent[5];
  EXPECT_DOUBLE_EQ(e.xMax, 170.0);
  EXPECT_DOUBLE_EQ(e.yMin, 1020.0);
  EXPECT_FLOAT_EQ(e.yMax, 1048.5f);
  const StoredFrame f = m.frames.graphZoom[5];
  bool base = false;
  // The base line is looked for in colour slot 1, from edge to edge of the frame, at the mirrored
  // elevation of 1020, the template's lowest point.
  for (const auto& l : LinesIn(c, 1001))
    if (l.x1 == f.xMin && l.x2 == f.xMax && std::fabs(l.y1 - (f.yMin + f.yMax - 1020.0)) < 1e-6)
      base = true;
  EXPECT_TRUE(base);
  EXPECT_FALSE(HasText(c, "Conduit invert elevation"));

  // The conduit is marked only for a run drawn with internal erosion, so the same text must now be
  // present.
  ResultGraphModel ie = Model(Deck("INTERNAL"), true);
  RecordingCanvas ic;
  DrawCatalogueGraph(ie, 5, {ic, nullptr});
  EXPECT_TRUE(HasText(ic, "Conduit invert elevation"));
}

// The cross-section is filled as polygons (the dam, then the area under its
// first-to-last chord in the background colour), never as a run of dense
// lines, which shows curved bands on the screen.
TEST_F(DamRuns, CrossSectionFillsArePolygons) {
  for (const char* deck : {"TEMPLATE", "BREACH", "HOOD"}) {
    ResultGraphModel m = Model(Deck(deck));
    RecordingCanvas c;
    DrawCatalogueGraph(m, 5, {c, nullptr});
    // Slot 14 is the fill of the dam and slot 0 the background colour.
    for (std::int32_t colour : {1014, 1000}) {
      std::size_t polygons = 0;
      for (const auto& p : c.Polygons()) polygons += p.color == colour;
      EXPECT_GT(polygons, 0u) << deck << " " << colour;
      // Allows two lines of the fill colour for each polygon. A fill made of dense lines would
      // need far more and fail here.
      EXPECT_LE(LinesIn(c, colour).size(), 2 * polygons) << deck << " " << colour;
    }
  }
}

TEST_F(DamRuns, WaterSurfaceSpillwayCrestLineFromTheSpillwayRun) {
  TempDir run;
  const std::string job = run.file("HOOD1_0.P2D");
  // Runs the same graph twice, once with a crest elevation on the fourth line of the spillway file
  // and once with a text that is no number.
  for (const char* line4 : {"1048.00", "N/A"}) {
    SCOPED_TRACE(line4);
    run.write("HOOD1_0.DIS", Join({"a", "b", "c", line4, "100.0"}));
    ResultGraphModel m = Model(Deck("HOOD"));
    // The spillway results are found through this job name, which shares its base with the .DIS
    // file written above.
    m.openFileName = Q(job);
    RecordingCanvas c;
    DrawCatalogueGraph(m, 2, {c, nullptr});
    const StoredFrame f = m.frames.graphZoom[2];
    const double w = f.xMax - f.xMin;
    bool crestLine = false;
    // The crest line is black and runs from 5 % to 95 % of the frame's width, at the mirrored
    // elevation of 1048. Both ends are checked, because other marks in the graph are black too.
    for (const auto& l : LinesIn(c, 0x000000))
      if (std::fabs(l.x1 - (f.xMin + 0.05 * w)) < 1e-6 && std::fabs(l.x2 - (f.xMin + 0.95 * w)) < 1e-6 &&
          std::fabs(l.y1 - (f.yMin + f.yMax - 1048.0)) < 1e-3) {
        crestLine = true;
      }
    EXPECT_EQ(crestLine, std::string(line4) == "1048.00");
    // The rest of the graph is drawn either way.
    EXPECT_TRUE(HasText(c, "Dam crest elevation"));
    EXPECT_TRUE(HasText(c, "FILE = HOOD.QLC,  PROJECT ID = Example Creek Floodwater Retarding Dam No. 3"));
  }
}

TEST_F(DamRuns, FrameRequestIsDrawnAndTheExtentLeft) {
  ResultGraphModel m = Model(Deck("BREACH_ENERGY"));
  // A frame that is not empty before the draw is a request to show just that part: 10 to 20 h and
  // 0 to 500.
  m.frames.frame = {10, 20, 0, 500};
  RecordingCanvas c;
  DrawCatalogueGraph(m, 1, {c, nullptr});
  const StoredFrame zoom = m.frames.graphZoom[1];
  EXPECT_DOUBLE_EQ(zoom.xMin, 10);
  EXPECT_DOUBLE_EQ(zoom.xMax, 20);
  EXPECT_FLOAT_EQ(zoom.yMax, 500);
  // The frame left is the full extent of the heads.
  const StoredFrame extent = m.frames.graphExtent[1];
  // After the draw the request is gone, and the frame holds the range of the whole data, 0 to 38.5
  // h, though only 10 to 20 h was shown.
  EXPECT_DOUBLE_EQ(m.frames.frame.xMin, extent.xMin);
  EXPECT_DOUBLE_EQ(m.frames.frame.xMax, extent.xMax);
  EXPECT_DOUBLE_EQ(extent.xMin, 0);
  EXPECT_NEAR(extent.xMax, 38.5, 1e-5);
}

TEST_F(DamRuns, WaterSurfaceFrameReachesTheBreachLineNotItsExtent) {
  ResultGraphModel m = Model(Deck("BREACH_ENERGY"));
  RecordingCanvas c;
  DrawCatalogueGraph(m, 2, {c, nullptr});
  // The breach table runs to 42.75 h, the routing table to 38.5 h.
  EXPECT_GE(m.frames.graphZoom[2].xMax, 42.75);
  EXPECT_NEAR(m.frames.graphExtent[2].xMax, 38.5, 1e-5);
  // The breach line (the hydraulic control elevation) in black.
  const StoredFrame f = m.frames.graphZoom[2];
  bool reaches = false;
  // One black segment that ends at 42.75 h is enough to show that the line was drawn to its last
  // row and not cut at the routing table's end.
  for (const auto& l : LinesIn(c, 0x000000))
    if (std::fabs(l.x2 - 42.75) < 1e-4) reaches = true;
  EXPECT_TRUE(reaches);
  EXPECT_GT(f.yMax, f.yMin);
}
