// The mouse tools of the linear view as pure functions.
#include <gtest/gtest.h>

#include "plot/plot_tools.h"

namespace quelda {
namespace {

struct Flags {
  int zoom, zoomOut, pan, drag, pointer;
  ToolCursor cursor;
};

TEST(PlotTools, ChoosingAToolSetsTheFlagsAndCursor) {
  struct Case {
    PlotTool tool;
    Flags want;
  };
  // Start from every flag set, so "unchanged" and "cleared" differ.
  const std::vector<Case> cases = {
      {PlotTool::Frame, {0, -1, 0, 0, 1, ToolCursor::Arrow}},
      {PlotTool::ZoomIn, {-1, 0, 0, 0, 0, ToolCursor::ZoomIn}},
      {PlotTool::ZoomOut, {-1, -1, 0, 0, 0, ToolCursor::ZoomOut}},
      {PlotTool::Drag, {0, -1, 0, 1, 0, ToolCursor::Drag}},
      {PlotTool::Pan, {0, -1, 1, 0, 0, ToolCursor::Pan}},
      {PlotTool::Pointer, {0, 0, 0, 0, 1, ToolCursor::Arrow}},
  };
  for (const Case& c : cases) {
    ToolState s;
    s.zoomMode = -1, s.zoomOutMode = -1, s.panMode = 1, s.dragMode = 1, s.pointerMode = 1, s.bandState = 2;
    const ToolCursor cursor = ChooseTool(s, c.tool);
    const std::string key = KeyOfTool(c.tool).toStdString();
    EXPECT_EQ(s.zoomMode, c.want.zoom) << key;
    EXPECT_EQ(s.zoomOutMode, c.want.zoomOut) << key;
    EXPECT_EQ(s.panMode, c.want.pan) << key;
    EXPECT_EQ(s.dragMode, c.want.drag) << key;
    EXPECT_EQ(s.pointerMode, c.want.pointer) << key;
    EXPECT_EQ(s.bandState, 0) << key;
    EXPECT_EQ(cursor, c.want.cursor) << key;
    EXPECT_EQ(ToolOfKey(KeyOfTool(c.tool)), c.tool);
  }
  EXPECT_FALSE(ToolOfKey("zoomin").has_value());
  EXPECT_FALSE(ToolOfKey("Print").has_value());
}

// Window 0-100 x 0-1000; canvas ordinate y shows data value 1000 - y.
const DataWindow kWindow{0, 100, 0, 1000};

DataWindow Click(ToolState& s, double x, double y) {
  ToolPress(s, kWindow, 1, x, y);
  return ToolRelease(s, kWindow, x, y);
}

TEST(PlotTools, ZoomInClickHalvesAboutThePointAndStaysChosen) {
  ToolState s;
  ChooseTool(s, PlotTool::ZoomIn);
  // Canvas (40, 300) is data (40, 700).
  EXPECT_EQ(Click(s, 40, 300), (DataWindow{15, 65, 450, 950}));
  EXPECT_EQ(s.zoomMode, -1);
  EXPECT_EQ(s.bandState, 0);
  // The tool waits for the next press.
  ToolPress(s, kWindow, 1, 10, 10);
  EXPECT_EQ(s.bandState, 1);
}

TEST(PlotTools, ZoomBandIsOrderedAndMirroredIntoData) {
  ToolState s;
  ChooseTool(s, PlotTool::ZoomIn);
  // From lower right to upper left.
  ToolPress(s, kWindow, 1, 80, 900);
  EXPECT_FALSE(s.BandShown());
  EXPECT_TRUE(ToolMove(s, 50, 500));
  EXPECT_TRUE(s.BandShown());
  EXPECT_TRUE(ToolMove(s, 20, 200));
  EXPECT_EQ(s.bandLastX, 20);
  const DataWindow w = ToolRelease(s, kWindow, 20, 200);
  EXPECT_EQ(w, (DataWindow{20, 80, 100, 800}));
  EXPECT_FALSE(s.BandShown());
}

TEST(PlotTools, MovesWithoutABandDoNothing) {
  ToolState s;
  EXPECT_FALSE(ToolMove(s, 1, 1));
  ChooseTool(s, PlotTool::ZoomIn);
  EXPECT_FALSE(ToolMove(s, 1, 1));  // armed, not pressed
  EXPECT_EQ(s.bandState, 0);
}

TEST(PlotTools, ZoomOutDoublesAboutTheBandCentre) {
  ToolState s;
  ChooseTool(s, PlotTool::ZoomOut);
  ToolPress(s, kWindow, 1, 10, 100);
  ToolMove(s, 30, 500);
  // Band 10-30 x data 500-900: centre (20, 700).
  EXPECT_EQ(ToolRelease(s, kWindow, 30, 500), (DataWindow{-80, 120, -300, 1700}));
  EXPECT_EQ(Click(s, 50, 500), (DataWindow{-50, 150, -500, 1500}));
}

TEST(PlotTools, PanCentresAndDragShifts) {
  ToolState pan;
  ChooseTool(pan, PlotTool::Pan);
  // Released at data (80, 900): that point becomes the centre.
  ToolPress(pan, kWindow, 1, 10, 10);
  EXPECT_EQ(ToolRelease(pan, kWindow, 80, 100), (DataWindow{30, 130, 400, 1400}));

  ToolState drag;
  ChooseTool(drag, PlotTool::Drag);
  ToolPress(drag, kWindow, 2, 10, 100);
  // Moved by (+15, +40) canvas units: the edges move by the same.
  EXPECT_EQ(ToolRelease(drag, kWindow, 25, 140), (DataWindow{15, 115, 40, 1040}));
}

TEST(PlotTools, PointerReadsTheDataValueOnALeftPressOnly) {
  ToolState s;
  ChooseTool(s, PlotTool::Pointer);
  const DataWindow w{0, 50, 0, 1400};
  // Canvas ordinate 1059.75 is data 340.25.
  const auto r = ToolPress(s, w, 1, 12.5, 1059.75);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text, "( 12.5 , 340.25 )");
  EXPECT_EQ(r->x, 12.5);
  EXPECT_EQ(r->y, 1059.75);
  // At the canvas ordinate yMin the value is yMax.
  EXPECT_EQ(ToolPress(s, w, 1, 0, 0)->text, "( 0 , 1400 )");
  EXPECT_FALSE(ToolPress(s, w, 2, 12.5, 300).has_value());
  // A release with the pointer leaves the window as it was.
  EXPECT_EQ(ToolRelease(s, w, 3, 4), w);
}

TEST(PlotTools, ReleaseWithoutAToolKeepsTheWindow) {
  ToolState s;
  ToolPress(s, kWindow, 1, 5, 5);
  EXPECT_EQ(ToolRelease(s, kWindow, 50, 50), kWindow);
}

}  // namespace
}  // namespace quelda
