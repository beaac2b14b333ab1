// The spillway graph window on the example's spillway run, with its real
// graphs, offscreen: on the Geology and Erosion tabs the plot frame ends left
// of the material legend (the frame at 86 % of the canvas width, the legend
// from 87 %), maximised and in a smaller normal window, and after a zoom
// near the right end of the data.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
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

class SpillwayLegendLayout : public test::SpillwayWindowFixture {
 protected:
  // The drawn frame of tab t: its right edge on the screen canvas and in a
  // recording of the same draw, against the legend panel beside it.
  void ExpectFrameLeftOfLegend(SpillwayGraphWindow& w, int tab, const std::string& where) {
    SCOPED_TRACE(where);
    CanvasWidget* pic = w.Canvas(tab);
    const StoredFrame drawn = w.model().frames.graphZoom[tab];
    ASSERT_GT(drawn.xMax, drawn.xMin);
    const double width = pic->width();
    const double frameRight = pic->canvas().PixelX(drawn.xMax);
    const QRect legend = w.LegendBorder(tab)->geometry();
    EXPECT_TRUE(w.LegendBorder(tab)->isVisible());
    EXPECT_NEAR(frameRight / width, 0.86, 0.005);
    EXPECT_NEAR(legend.left() / width, 0.87, 0.005);
    EXPECT_LT(frameRight, legend.left());

    // The same view drawn again on a recording canvas: its data scale puts
    // the frame's right edge at 1.24 / 1.44 of the width, the frame's right
    // side is drawn there, and nothing of the graph (layers, fill, hatching,
    // profiles, frame, tics) reaches further right.
    SpillwayGraphModel& m = w.model();
    const GraphFrames keptFrames = m.frames;
    m.frames.frame = Current(drawn);
    RecordingCanvas rec;
    m.Draw(tab, rec);
    m.frames = keptFrames;
    EXPECT_NEAR((drawn.xMax - rec.ScaleLeft()) / rec.ScaleWidth(), 1.24 / 1.44, 1e-4);
    const double tolerance = 1e-6 * (drawn.xMax - drawn.xMin);
    bool rightSide = false;
    double rightmost = -1e300;
    for (const auto& l : rec.Lines()) {
      rightmost = std::max({rightmost, l.x1, l.x2});
      if (std::abs(l.x1 - drawn.xMax) <= tolerance && std::abs(l.x2 - drawn.xMax) <= tolerance &&
          std::abs(std::abs(l.y2 - l.y1) - (drawn.yMax - drawn.yMin)) <= 1e-6 * (drawn.yMax - drawn.yMin))
        rightSide = true;
    }
    for (const auto& b : rec.Boxes()) rightmost = std::max({rightmost, b.x1, b.x2});
    for (const auto& p : rec.Polygons())
      for (const QPointF& c : p.corners) rightmost = std::max(rightmost, c.x());
    EXPECT_TRUE(rightSide);
    EXPECT_LE(rightmost, drawn.xMax + tolerance);
    const double legendLeft = rec.ScaleLeft() + rec.ScaleWidth() * legend.left() / width;
    EXPECT_LT(rightmost, legendLeft);
  }

};

}  // namespace

TEST_F(SpillwayLegendLayout, TheFrameEndsLeftOfTheLegendAtEverySizeAndAfterAZoom) {
  RunCommand("spillwaygraph.open", nullptr, "Graphs", {kJob, QString(), "0"});
  SpillwayGraphWindow* w = OpenSpillwayGraphs();
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
  QMdiSubWindow* sub = w->SubWindow();
  ASSERT_TRUE(sub);
  ASSERT_GT(w->model().MaterialCount(), 0);

  struct Size {
    const char* name;
    bool maximised;
    QSize normal;
  };
  for (const Size& size : {Size{"maximised", true, {}}, Size{"normal 620 x 460", false, {620, 460}}}) {
    if (size.maximised) {
      sub->showMaximized();
    } else {
      sub->showNormal();
      sub->resize(size.normal);
    }
    for (int tab : {0, 1}) {
      const std::string where = std::string(size.name) + ", tab " + std::to_string(tab);
      w->mnuGraph_Click(tab);
      CanvasWidget* pic = w->Canvas(tab);
      // The canvas has taken its final size and been drawn at it.
      QTRY_VERIFY_WITH_TIMEOUT(pic->isVisible() && pic->canvas().Image().size() == pic->size() &&
                                   w->LegendBorder(tab)->geometry() == LegendPanelRect(pic->size()),
                               10000);
      ExpectFrameLeftOfLegend(*w, tab, where + ", full extent");

      // Zoom In with a click near the right end of the data: the fill and
      // the layers now run past the frame and are cut at its right side.
      const StoredFrame full = w->model().frames.graphZoom[tab];
      w->ToolbarButton("ZoomIn");
      const QPointF at(full.xMin + 0.9 * (full.xMax - full.xMin), (full.yMin + full.yMax) / 2);
      QTest::mouseClick(pic, Qt::LeftButton, {}, pic->ToPixel(at).toPoint());
      const StoredFrame zoomed = w->model().frames.graphZoom[tab];
      ASSERT_LT(zoomed.xMax - zoomed.xMin, full.xMax - full.xMin) << where;
      ExpectFrameLeftOfLegend(*w, tab, where + ", zoomed");
      w->mnuFrame_Click();
    }
  }
  EXPECT_TRUE(messages.empty());
}
