// Axis numbers stand at their own tics on the result graphs, measured with
// the font the number is printed in, on two picture sizes and in two fonts,
// and no two cover each other on any graph of the result and spillway graph
// windows at any window size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/gui/canvas_widget.h"
#include "common/gui/tests/measured_canvas.h"
#include "common/gui/tests/qt_app.h"
#include "project/project.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"
#include "results/result_graph_window.h"
#include "results/spill_graphs.h"
#include "results/spillway_graph_model.h"
#include "results/spillway_graph_window.h"
#include "results/tests/spill_test_support.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::test;

TEST(TicNumbers, ResultGraphAxes) {
  test::App();
  for (const Look& look : Looks()) {
    MeasuredCanvas c(look.pixels, look.font);
    ResultGraphModel m;
    m.frames.series = {{{0, 5, 11.3f}, {2, 40, 17}, "s"}};  // hours 0-12, cfs
    m.frames.frame = {0, 11.3, 2, 40};
    float ix = 0, iy = 0;
    DrawAxis(m, ix, iy, c);
    DrawTic(m, ix, iy, c);
    const PlotFrame f = m.frames.frame;
    ExpectNumbersOnTics(c, LinearTics(f.yMin, f.yMax), f.xMin, TicCount(f.xMin, f.xMax, ix),
                        TicCount(f.yMin, f.yMax, iy), look.roomy, Where("result", look));
  }
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A dam run report whose rating table gives spillway 1 (columns 21-30)
// discharges up to 25000 cfs over 40 ft of pool.
QString RatingReport(const testsupport::TempDir& dir) {
  std::string table = "x\r\n                          Spillway and Overtop Discharge Rating\r\n\r\n Elevation  heads\r\n";
  for (int i = 0; i <= 40; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "%10.2f%10.2f%10.2f\r\n", 1000.0 + i, 0.0, 15.625 * i * i);
    table += row;
  }
  return Q(dir.write("R.OUT", table).string());
}

// The models the spillway tabs draw from: the example's run, and for the
// rating tab a run whose report gives the rating above.
void LoadSpillwayModels(const testsupport::TempDir& dir, SpillwayGraphModel& run, SpillwayGraphModel& rating) {
  run.openFileName = Q(std::string(QUELDA_TEST_DATA) + "/spillgraphs/EXAMPLE1_0/EXAMPLE1_0.P2D");
  run.Load();
  run.style = test::NumberedStyle();
  rating.openFileName = Q(dir.file("R1_0.P2D"));
  rating.outFileName = RatingReport(dir);
  rating.style = test::NumberedStyle();
}

}  // namespace

// Every tab of the spillway graph window, drawn at the picture sizes of the
// window at its smallest, opening and maximised sizes, in the window's own
// font: no two axis numbers cover each other.
TEST(TicNumbers, SpillwayTabsAtEveryWindowSize) {
  test::App();
  const SpillwayGraphRoutines kept = SpillwayRoutines();
  RegisterSpillwayWindowGraphs();
  SpillwayGraphWindow window;
  std::vector<QSize> sizes;
  PictureSizes(window, *window.Canvas(0), sizes);
  ASSERT_EQ(sizes.size(), 3u);
  // The window's face, and the same face unstretched, as on a machine
  // without a condensed face.
  const QFont font = window.Canvas(0)->canvas().Font();
  QFont wide = font;
  wide.setStretch(QFont::Unstretched);

  testsupport::TempDir dir;
  SpillwayGraphModel run, rating;
  LoadSpillwayModels(dir, run, rating);
  for (const QFont& face : {font, wide}) {
    for (QSize pixels : sizes) {
      for (int tab = 0; tab < kSpillwayTabCount; ++tab) {
        SpillwayGraphModel& m = tab == 3 ? rating : run;
        m.frames.frame = {};
        MeasuredCanvas c(pixels, face);
        m.Draw(tab, c);
        const std::string where = Where(SpillwayTabCaption(tab).toStdString().c_str(), pixels) +
                                  (face.stretch() == QFont::Unstretched ? " unstretched" : "");
        EXPECT_GE(ExpectNoNumbersTouch(c, where), 1) << where;
      }
    }
  }
  SetSpillwayGraphRoutines(kept);
}

// Every tab of the spillway graph window with a run's files, at the least
// size the window allows: each text lies whole in the picture and none
// covers another.
TEST(LeastGraphWindow, EverySpillwayTabFits) {
  test::App();
  const SpillwayGraphRoutines kept = SpillwayRoutines();
  RegisterSpillwayWindowGraphs();
  SpillwayGraphWindow window;
  window.show();
  window.resize(window.minimumSize());
  QTRY_COMPARE(window.size(), window.minimumSize());
  testsupport::TempDir dir;
  SpillwayGraphModel run, rating;
  LoadSpillwayModels(dir, run, rating);
  for (int tab = 0; tab < kSpillwayTabCount; ++tab) {
    const QSize pixels = window.Canvas(tab)->size();
    SpillwayGraphModel& m = tab == 3 ? rating : run;
    m.frames.frame = {};
    MeasuredCanvas c(pixels, window.Canvas(0)->canvas().Font());
    m.Draw(tab, c);
    EXPECT_GE(ExpectNoTextsOverlap(c, pixels, Where(SpillwayTabCaption(tab).toStdString().c_str(), pixels)), 3)
        << tab;
  }
  SetSpillwayGraphRoutines(kept);
}

// The result graph window's axes at its picture sizes: a day of hours
// across, a pool elevation of five digits and two decimals up.
TEST(TicNumbers, ResultGraphAtEveryWindowSize) {
  test::App();
  Project project;
  ResultGraphWindow window(&project);
  std::vector<QSize> sizes;
  PictureSizes(window, *window.Canvas(0), sizes);
  ASSERT_EQ(sizes.size(), 3u);
  for (QSize pixels : sizes) {
    MeasuredCanvas c(pixels, window.Canvas(0)->canvas().Font());
    ResultGraphModel m;
    m.frames.series = {{{0, 12, 24}, {10432.25f, 10440.5f, 10436}, "s"}};
    m.frames.frame = {0, 24, 10432.25, 10440.5};
    float ix = 0, iy = 0;
    DrawAxis(m, ix, iy, c);
    DrawTic(m, ix, iy, c);
    const PlotFrame f = m.frames.frame;
    ExpectNumbersOnTics(c, LinearTics(f.yMin, f.yMax), f.xMin, TicCount(f.xMin, f.xMax, ix),
                        TicCount(f.yMin, f.yMax, iy), false, Where("result", pixels));
  }
}
