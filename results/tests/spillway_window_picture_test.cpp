// WindowPicture, the spillway graph window's picture drawn without the
// window (render_graph --window spillway draws through it): on the example's
// spillway run, offscreen, every tab's picture is pixel for pixel what the
// window shows on its canvas, with the legend panel over the geology and
// erosion graphs.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTest>
#include <string>

#include "common/gui/canvas_widget.h"
#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/tests/qt_app.h"
#include "results/spill_graphs.h"
#include "results/spillway_graph_commands.h"
#include "results/spillway_graph_window.h"
#include "results/tests/spillway_window_fixture.h"

using namespace quelda;

namespace {

const QString kJob = test::kSpillwayExampleJob;

class SpillwayWindowPicture : public test::SpillwayWindowFixture {};

}  // namespace

TEST_F(SpillwayWindowPicture, EveryTabIsWhatTheWindowShows) {
  RunCommand("spillwaygraph.open", nullptr, "Graphs", {kJob, QString(), "0"});
  SpillwayGraphWindow* w = OpenSpillwayGraphs();
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
  ASSERT_TRUE(w->SubWindow());
  w->SubWindow()->showNormal();
  w->SubWindow()->resize(700, 520);
  ASSERT_GT(w->model().MaterialCount(), 0);

  for (int tab = 0; tab < kSpillwayTabCount; ++tab) {
    SCOPED_TRACE(tab);
    w->mnuGraph_Click(tab);
    w->mnuFrame_Click();
    CanvasWidget* pic = w->Canvas(tab);
    QTRY_VERIFY_WITH_TIMEOUT(pic->isVisible() && pic->canvas().Image().size() == pic->size() &&
                                 (!HasMaterialTable(tab) ||
                                  w->LegendBorder(tab)->geometry() == LegendPanelRect(pic->size())),
                             10000);
    const QImage shown = pic->grab().toImage().convertToFormat(QImage::Format_RGB32);

    SpillwayGraphModel& m = w->model();
    const GraphFrames keptFrames = m.frames;
    const QImage drawn = WindowPicture(m, tab, pic->size()).convertToFormat(QImage::Format_RGB32);
    m.frames = keptFrames;
    ASSERT_EQ(drawn.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != drawn.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    if (HasMaterialTable(tab)) {
      // The legend panel's border is in the picture.
      const QRect panel = LegendPanelRect(pic->size());
      EXPECT_EQ(QColor(drawn.pixel(panel.left(), panel.center().y())), QColor(Qt::black));
    }
  }
  EXPECT_TRUE(messages.empty());
}
