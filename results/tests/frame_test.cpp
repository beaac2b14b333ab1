// Scaling and SortMaterial of the result graph window: the frames and
// ranges worked by hand, the reuse of the last scaling, the first failure.
#include <gtest/gtest.h>

#include <vector>

#include "common/gui/messages.h"
#include "results/graph_frame.h"

using namespace quelda;

namespace {

struct ScaleCase {
  double xMin, xMax, yMin, yMax;
  float ix, iy;
  double sxMin, sxMax, syMin, syMax;
};

GraphFrames FrameOf(double xMin, double xMax, double yMin, double yMax) {
  GraphFrames g;
  g.frame = {xMin, xMax, static_cast<float>(yMin), yMax};
  return g;
}

}  // namespace

TEST(ResultScaling, RoundsFramesOutwardToWholeIntervals) {
  const ScaleCase cases[] = {
      {0, 10.3, 0, 47, 2, 5, 0, 12, 0, 50},
      {3.2, 8.9, -0.4, 2.6, 1, 0.5, 3, 9, -0.5, 3},
      {0, 100, -5, 20, 20, 5, 0, 100, -10, 20},
      {0, 24, 101.2, 104.7, 5, 0.5, 0, 25, 101, 105},
      {0, 9.5, 0, 1, 1, 0.2, 0, 10, 0, 1},
      // ln 1000 / ln 10 comes out just below 3: a range of 1000 gets 100.
      {0, 1000, 0, 10000, 100, 2000, 0, 1000, 0, 10000},
      {0, 0.3, 0, 0.05, 0.2f, 0.02f, 0, 0.4, 0, 0.06},
  };
  for (const auto& c : cases) {
    GraphFrames g = FrameOf(c.xMin, c.xMax, c.yMin, c.yMax);
    float ix = 0, iy = 0;
    EXPECT_EQ(Scaling(g, ix, iy), ScalingOutcome::Ok);
    EXPECT_FLOAT_EQ(ix, c.ix) << c.xMax;
    EXPECT_FLOAT_EQ(iy, c.iy) << c.yMax;
    EXPECT_NEAR(g.frame.xMin, c.sxMin, 1e-6) << c.xMax;
    EXPECT_NEAR(g.frame.xMax, c.sxMax, 1e-5) << c.xMax;
    EXPECT_NEAR(g.frame.yMin, c.syMin, 1e-6) << c.yMax;
    EXPECT_NEAR(g.frame.yMax, c.syMax, 1e-5) << c.yMax;
  }
}

TEST(ResultScaling, RangeBelowAThousandthBecomesExactlyOne) {
  GraphFrames g = FrameOf(0, 0.0002, 0, 10);
  float ix = 0, iy = 0;
  Scaling(g, ix, iy);
  // The interval of a range of 0.001 (log10 of it truncates to -2).
  EXPECT_FLOAT_EQ(ix, TicInterval(0.001));
  EXPECT_FLOAT_EQ(ix, 0.002f);
  EXPECT_EQ(g.frame.xMin, 0);
  EXPECT_NEAR(g.frame.xMax, 0.002, 1e-9);
}

TEST(ResultScaling, SameRangesReuseTheLastScalingUnrounded) {
  GraphFrames g = FrameOf(0, 9.5, 0, 1);
  float ix = 0, iy = 0;
  ASSERT_EQ(Scaling(g, ix, iy), ScalingOutcome::Ok);
  ASSERT_EQ(g.frame.xMax, 10);
  // The same ranges moved (a pan): intervals kept, frame drawn where it is.
  g.frame = {0.3, 10.3, 0.1f, 1.1};
  EXPECT_EQ(Scaling(g, ix, iy), ScalingOutcome::Reused);
  EXPECT_FLOAT_EQ(ix, 1);
  EXPECT_DOUBLE_EQ(g.frame.xMin, 0.3);
  // A range of 10 that arrives after some other scaling gets 2.
  GraphFrames h = FrameOf(0, 10, 0, 1);
  EXPECT_EQ(Scaling(h, ix, iy), ScalingOutcome::Ok);
  EXPECT_FLOAT_EQ(ix, 2);
}

TEST(ResultScaling, FailureFallsBackToTheLastScaling) {
  // The first failure of a window: zeros.
  // A bound more than 2^31 intervals from 0.
  GraphFrames g = FrameOf(1e12, 1e12 + 10, 0, 10);
  float ix = 5, iy = 5;
  EXPECT_EQ(Scaling(g, ix, iy), ScalingOutcome::Failed);
  EXPECT_EQ(ix, 0);
  EXPECT_EQ(iy, 0);
  EXPECT_EQ(g.frame.xMin, 0);
  EXPECT_EQ(g.frame.xMax, 0);
  EXPECT_EQ(g.frame.yMin, 0);
  EXPECT_EQ(g.frame.yMax, 0);
  // After a success the failure gives back that scaling, and the message.
  g.frame = {0, 10.3, 0, 47};
  ASSERT_EQ(Scaling(g, ix, iy), ScalingOutcome::Ok);
  // The failure is noted for the caller (no box opens from here), once.
  std::vector<Message> shown;
  auto old = SetMessageHandler([&](QWidget*, const Message& m) {
    shown.push_back(m);
    return QMessageBox::Ok;
  });
  g.frame = {1e12, 1e12 + 10, 0, 10};
  ScalingOrNote(g, ix, iy);
  SetMessageHandler(old);
  EXPECT_FLOAT_EQ(ix, 2);
  EXPECT_FLOAT_EQ(iy, 5);
  EXPECT_EQ(g.frame.xMax, 12);
  EXPECT_EQ(g.frame.yMax, 50);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(TakeScalingFailure(g));
  EXPECT_FALSE(TakeScalingFailure(g));
  EXPECT_EQ(kScalingErrorTitle, "Warning");
  EXPECT_EQ(kScalingErrorText, "Scaling error, unable to draw graph.");
}

TEST(ResultSortMaterial, OnePointAndTheOncePerDrawExtent) {
  GraphFrames g;
  g.Reset();
  EXPECT_FALSE(SortMaterial(g, 4));  // no series
  g.series.push_back({{3}, {7}, "a"});
  ASSERT_TRUE(SortMaterial(g, 4));
  EXPECT_NEAR(g.frame.xMin, 2.9, 1e-6);
  EXPECT_NEAR(g.frame.xMax, 3.1, 1e-6);
  EXPECT_NEAR(g.frame.yMin, 6.9, 1e-5);
  EXPECT_NEAR(g.frame.yMax, 7.1, 1e-6);
  EXPECT_EQ(g.extentGraphNum, 4);
  EXPECT_EQ(g.graphExtent[4], Stored(g.frame));
  // A second call in the same draw: false, but its page is enabled.
  EXPECT_FALSE(SortMaterial(g, 9));
  EXPECT_TRUE(g.pageEnabled[9]);
  EXPECT_EQ(g.extentGraphNum, 4);
}

TEST(ResultSortMaterial, FrameOfAllSeriesAndLayerOrderLastFirst) {
  GraphFrames g;
  g.Reset();
  g.series.push_back({{0, 5}, {1, 2}, "a"});
  g.series.push_back({{-2, 1}, {0, 9}, "b"});
  g.series.push_back({{}, {}, "c"});
  ASSERT_TRUE(SortMaterial(g, 0));
  EXPECT_EQ(g.frame.xMin, -2);
  EXPECT_EQ(g.frame.xMax, 5);
  EXPECT_EQ(g.frame.yMin, 0);
  EXPECT_EQ(g.frame.yMax, 9);
  EXPECT_EQ(g.layerOrder[1], 2);
  EXPECT_EQ(g.layerOrder[2], 1);
  EXPECT_EQ(g.layerOrder[3], 0);
}

TEST(ResultFrame, FinishDrawKeepsTheViewAndLeavesTheExtent) {
  GraphFrames g;
  g.Reset();
  g.graphExtent[5] = {0, 20, -1, 30};
  g.frame = {2, 4, 1.5f, 6};
  FinishDraw(g, 5);
  EXPECT_EQ(g.graphZoom[5], (StoredFrame{2, 4, 1.5, 6}));
  EXPECT_EQ(g.frame.xMax, 20);
  EXPECT_EQ(g.frame.yMin, -1);
}
