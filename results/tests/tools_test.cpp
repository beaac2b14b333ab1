// The mouse tools, pointer read-outs, View menu map and Page keys of the
// result graph window, without a window.
#include <gtest/gtest.h>

#include "common/gui/canvas.h"
#include "results/graph_catalogue.h"
#include "results/result_graph_model.h"
#include "results/graph_output.h"
#include "results/mouse_tools.h"

using namespace quelda;

namespace {

// Leaves the frames of all other graphs at their default, so a test can also see that a gesture
// did not touch them.
GraphFrames WithZoom(int g, StoredFrame f) {
  GraphFrames frames;
  frames.graphZoom[g] = f;
  return frames;
}

}  // namespace

// One MouseTools object goes through all the commands, so each check depends on the ones before
// it. Command returns the cursor number, such as 12 for Zoom Out and 0 for Pointer. Zoom is armed
// from the start.
TEST(ResultTools, CommandsSetTheModesAndCursors) {
  MouseTools t;
  EXPECT_TRUE(t.zoomArmed());
  EXPECT_FALSE(t.zoomOut());
  EXPECT_EQ(t.Command(MouseTool::ZoomOut), 12);
  EXPECT_TRUE(t.zoomArmed());
  EXPECT_TRUE(t.zoomOut());
  EXPECT_EQ(t.Command(MouseTool::Drag), 10);
  EXPECT_TRUE(t.dragMode());
  // Drag leaves the zoom direction alone, while Pointer below resets it.
  EXPECT_TRUE(t.zoomOut());  // unchanged
  EXPECT_EQ(t.Command(MouseTool::Pan), 13);
  EXPECT_TRUE(t.panMode());
  EXPECT_FALSE(t.dragMode());
  EXPECT_EQ(t.Command(MouseTool::Pointer), 0);
  EXPECT_TRUE(t.pointerMode());
  EXPECT_FALSE(t.zoomOut());
  // Pointer survives Frame.
  EXPECT_EQ(t.Command(MouseTool::Frame), 0);
  EXPECT_TRUE(t.pointerMode());
  EXPECT_FALSE(t.zoomArmed());
  EXPECT_FALSE(t.panMode());
  EXPECT_EQ(t.Command(MouseTool::ZoomIn), 11);
  EXPECT_FALSE(t.pointerMode());
}

// Canvas y runs against data y, so a canvas y becomes S - y: 40 is the value 60. Each case runs
// press, two moves and release on a new MouseTools, and the release writes the new frame.
TEST(ResultTools, ZoomGestures) {
  // Stored frame of graph 2: x 0-10, y 0-100; S = yMin + yMax = 100.
  const StoredFrame stored{0, 10, 0, 100};
  struct Case {
    MouseTool tool;
    double x1, y1, x2, y2;  // press, release (canvas units)
    StoredFrame expect;
  };
  // For the click at (4, 40) the centre is (4, 60): halving 10 by 100 gives 4 ± 2.5 and 60 ± 25,
  // so 1.5-6.5 and 35-85. Zoom Out makes it 20 by 200 around the same centre, so -6 to 14 and -40
  // to 160.
  const Case cases[] = {
      // A band, dragged either way, is the frame in data values.
      {MouseTool::ZoomIn, 2, 30, 6, 70, {2, 6, 30, 70}},
      {MouseTool::ZoomIn, 6, 70, 2, 30, {2, 6, 30, 70}},
      // A click halves the frame around the point.
      {MouseTool::ZoomIn, 4, 40, 4, 40, {1.5, 6.5, 35, 85}},
      // A flat band halves it around the band's middle.
      {MouseTool::ZoomIn, 2, 40, 6, 40, {1.5, 6.5, 35, 85}},
      // Zoom Out doubles it around the band's centre, whatever its size.
      {MouseTool::ZoomOut, 4, 40, 4, 40, {-6, 14, -40, 160}},
      {MouseTool::ZoomOut, 2, 30, 6, 70, {-6, 14, -50, 150}},
  };
  for (const auto& c : cases) {
    MouseTools t;
    t.Command(c.tool);
    GraphFrames frames = WithZoom(2, stored);
    // Press returns true when a read-out is to be shown, which a zoom does not ask for.
    EXPECT_FALSE(t.Press(1, c.x1, c.y1, 2));
    EXPECT_EQ(t.bandState(), 1);
    EXPECT_FALSE(t.Move(c.x2, c.y2, 2).has_value());  // the first move draws nothing
    const auto band = t.Move(c.x2, c.y2, 2);
    ASSERT_TRUE(band.has_value());
    // The band starts at the press point even when it is dragged up or to the left.
    EXPECT_EQ(band->first, QPointF(c.x1, c.y1));
    const ToolRelease r = t.Release(c.x2, c.y2, 2, frames);
    EXPECT_TRUE(r.redraw);
    EXPECT_TRUE(r.frameChanged);
    EXPECT_TRUE(t.zoomArmed());  // armed again for the next band
    EXPECT_EQ(t.bandState(), 0);
    // Stored frames are floats, so they are compared within a tolerance, wider in y where the
    // values are larger.
    EXPECT_NEAR(frames.graphZoom[2].xMin, c.expect.xMin, 1e-5);
    EXPECT_NEAR(frames.graphZoom[2].xMax, c.expect.xMax, 1e-5);
    EXPECT_NEAR(frames.graphZoom[2].yMin, c.expect.yMin, 1e-4);
    EXPECT_NEAR(frames.graphZoom[2].yMax, c.expect.yMax, 1e-4);
    // Other graphs keep their frames.
    EXPECT_EQ(frames.graphZoom[3], StoredFrame{});
  }
}

TEST(ResultTools, PanAndDragMoveTheStoredFrame) {
  const StoredFrame stored{0, 10, 0, 100};
  {
    MouseTools t;
    t.Command(MouseTool::Pan);
    GraphFrames frames = WithZoom(7, stored);
    t.Press(1, 8, 50, 7);
    EXPECT_FALSE(t.Move(8, 50, 7).has_value());
    t.Release(8, 50, 7, frames);  // (cx + 3, cy)
    // Pan centres the frame on the release point: the centre moves from x 5 to 8, while canvas y
    // 50 is already the middle of 0-100.
    EXPECT_EQ(frames.graphZoom[7], (StoredFrame{3, 13, 0, 100}));
  }
  {
    MouseTools t;
    t.Command(MouseTool::Drag);
    GraphFrames frames = WithZoom(7, stored);
    t.Press(1, 10, 5, 7);
    t.Release(12, 8, 7, frames);
    // Drag moves the frame against the pointer in x, 10 - 12 = -2. In y the axis is turned over,
    // so 8 - 5 = 3 is added.
    EXPECT_EQ(frames.graphZoom[7], (StoredFrame{-2, 8, 3, 103}));
  }
  {
    // After Frame a gesture draws no band and the release only redraws.
    MouseTools t;
    t.Command(MouseTool::Frame);
    GraphFrames frames = WithZoom(7, stored);
    t.Press(1, 1, 1, 7);
    EXPECT_FALSE(t.Move(3, 3, 7).has_value());
    EXPECT_FALSE(t.Move(4, 4, 7).has_value());
    const ToolRelease r = t.Release(4, 4, 7, frames);
    EXPECT_TRUE(r.redraw);
    // The caller must still redraw, but can tell from this flag that the view is the one it
    // already showed.
    EXPECT_FALSE(r.frameChanged);
    EXPECT_EQ(frames.graphZoom[7], stored);
  }
}

TEST(ResultTools, PointerReadouts) {
  ResultGraphModel m;
  m.frames.graphZoom[4] = {0, 20, 0, 10};
  MouseTools t;
  t.Command(MouseTool::Pointer);
  EXPECT_TRUE(t.Press(1, 12.349, 3, 4));
  // Button 2 brings up no read-out, even with Pointer on.
  EXPECT_FALSE(t.Press(2, 12.349, 3, 4));
  EXPECT_TRUE(t.Release(12.349, 3, 4, m.frames).hideReadout);
  struct Case {
    int graph;
    Panel panel;
    double x, y;
    const char* text;
  };
  // These settings serve the log read-outs below. An exponent of 1.60 is 60 steps of 0.06 up from
  // -2, and 60 intervals of 7.5 span 450 canvas units. In y the expected value is one step: 0.5 on
  // graph 16 and 20 on graph 15.
  m.animYMin = 100;
  m.animYMax = 200;
  m.logOriginX = -2;
  m.logIntervalX = 7.5;
  m.thresholdStepX = 0.06f;
  m.logOriginY = 0;
  m.logIntervalY = 75;
  m.thresholdStepY = 0.5f;
  m.rateStepX = 0.06f;
  m.rateStepY = 20;
  // Values are cut to two decimals, not rounded, and towards zero: 10 - 3.005 = 6.995 reads 6.99
  // and -1.239 reads -1.23. Graph 17 turns y over in the animation range: 100 + 200 - 150.555 =
  // 149.445 reads 149.44.
  const Case cases[] = {
      {4, Panel::Main, 12.349, 3.005, "( 12.34 , 6.99 )"},
      {4, Panel::Main, -1.239, 12.5, "( -1.23 , -2.5 )"},
      {17, Panel::Main, 1, 150.555, "( 1 , 149.44 )"},
      {16, Panel::Main, 550, 825, "(10^1.60 , 10^0.50)"},
      {15, Panel::Main, 550, 825, "(10^1.60 , 20.00)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadoutText(m, c.graph, c.panel, c.x, c.y), c.text) << c.text;
}

TEST(ResultCatalogue, ViewMenuOfEachKindOfRun) {
  // Index is the View menu entry, value the graph number, and -1 a separator. Entries 0-20 belong
  // to the dam run and 21-25 to the spillway.
  const std::array<int, kViewEntryCount> map = {19, 5, 3, 22, 17, 18, -1, 0, 6, 7, 2, -1, 11,
                                                 1, 4, -1, 10, 9, 8, 20, 21, 12, 13, 14, 15, 16};
  EXPECT_EQ(MenuGraphMap(), map);
  auto shown = [](RunKind kind, bool spillway) {
    QStringList captions;
    for (int i = 0; i < kViewEntryCount; ++i)
      if (ViewEntryVisible(i, spillway) && !ViewEntryIsSeparator(i, kind)) captions << ViewCaption(i, kind);
    return captions;
  };
  const QStringList dam = shown(RunKind::Overtopping, false);
  // Entries 0-20 less the three separators make 18; on an overtopping run entry 3 becomes a
  // separator too, which leaves 17.
  EXPECT_EQ(dam.size(), 17);
  EXPECT_EQ(dam.first(), "Headcut/Breach Width");
  EXPECT_FALSE(dam.contains("Conduit Width/Height"));
  EXPECT_EQ(ViewCaption(3, RunKind::Overtopping), "-");
  const QStringList internal = shown(RunKind::InternalErosion, false);
  EXPECT_EQ(internal.size(), 18);
  EXPECT_EQ(internal[0], "Conduit/Breach Width");
  EXPECT_EQ(internal[3], "Conduit Width/Height");
  EXPECT_EQ(shown(RunKind::Overtopping, true),
            (QStringList{"Auxiliary Spillway Geology", "Auxiliary Spillway Erosion",
                         "Auxiliary Spillway Hydrograph", "Rate Graph", "Threshold Graph"}));
  // Arguments of the routines.
  const auto e2 = CatalogueEntry(2, RunKind::Overtopping);
  EXPECT_EQ(e2->labelY, "Elevation (ft) ");
  EXPECT_EQ(e2->column, 10);
  EXPECT_EQ(CatalogueEntry(5, RunKind::Overtopping)->labelY, "Elevation (ft)");
  EXPECT_EQ(CatalogueEntry(18, RunKind::InternalErosion)->title, "Internal Headcut Position");
  EXPECT_EQ(CatalogueEntry(18, RunKind::InternalErosion)->routine, "DrawInternalHCTgraph");
  EXPECT_EQ(CatalogueEntry(5, RunKind::InternalErosion)->title, "Dam");
  EXPECT_EQ(CatalogueEntry(20, RunKind::Overtopping)->title, "Tailwater");
  // The menu map ends at graph 22, so 23 has no entry, and the lookup returns an empty optional.
  EXPECT_FALSE(CatalogueEntry(23, RunKind::Overtopping).has_value());
}

TEST(ResultCatalogue, PageKeysStopAtSeparatorsAndWrap) {
  struct Case {
    int graph;
    bool down;
    RunKind kind;
    bool spillway;
    // A menu entry index, not a graph number: from graph 13, entry 22, Page Up gives entry 21.
    // Empty means the key does nothing.
    std::optional<int> target;
  };
  // The step is to the next entry and no further: a separator or hidden entry there stops the key
  // instead of being skipped. Past either end the index wraps, 25 to 0 and 0 to 25.
  const Case cases[] = {
      {19, true, RunKind::Overtopping, false, 1},      // entry 0 -> 1
      {5, false, RunKind::Overtopping, false, 0},
      {3, true, RunKind::Overtopping, false, std::nullopt},  // entry 3 is a separator here
      {3, true, RunKind::InternalErosion, false, 3},
      {18, true, RunKind::Overtopping, false, std::nullopt},  // next is separator 6
      {0, false, RunKind::Overtopping, false, std::nullopt},
      {16, true, RunKind::Overtopping, true, std::nullopt},   // 25 -> 0, hidden in spillway mode
      {12, false, RunKind::Overtopping, true, std::nullopt},  // 21 -> 20, hidden
      {13, false, RunKind::Overtopping, true, 21},
      {19, false, RunKind::Overtopping, false, std::nullopt},  // 0 -> 25, hidden in dam mode
      {21, true, RunKind::Overtopping, false, std::nullopt},   // 20 -> 21, hidden
  };
  for (const auto& c : cases)
    EXPECT_EQ(PageTarget(c.graph, c.down, c.kind, c.spillway), c.target) << c.graph << " " << c.down;
}

TEST(ResultOutput, LegendScrollAndClipboardPanels) {
  const LegendScroll ten = LegendScrollOf(10);
  EXPECT_EQ(ten.max, 0);
  EXPECT_FALSE(ten.visible);
  const LegendScroll twelve = LegendScrollOf(12);
  // Rows are 50 high against 500 available: 500 - 50 * 12 = -100, while ten rows just fit and give
  // 0.
  EXPECT_EQ(twelve.max, -100);
  EXPECT_EQ(twelve.largeChange, 12);
  EXPECT_EQ(twelve.smallChange, 6);
  EXPECT_TRUE(twelve.visible);
  // The caller keeps this between copies. On graph 17 it makes successive copies take the second
  // panel, the first, then the second again; the copy of graph 14 never takes the second.
  int panel = 0;
  EXPECT_TRUE(CopyTakesSecondPanel(17, panel));
  EXPECT_FALSE(CopyTakesSecondPanel(17, panel));
  EXPECT_TRUE(CopyTakesSecondPanel(17, panel));
  EXPECT_FALSE(CopyTakesSecondPanel(14, panel));
  EXPECT_EQ(panel, 1);
}

TEST(ResultCatalogue, AGraphWithoutARoutineIsTitledNotAvailable) {
  ResultGraphModel m;
  // An empty routine stands for a graph nobody draws; the title must then say so instead of
  // leaving the picture blank.
  RegisterGraphRoutine(1, RunKind::Overtopping, {});
  RecordingCanvas pic, second;
  // The recording canvas keeps its calls, so the title can be read back as the text of the last
  // one.
  DrawCatalogueGraph(m, 1, {pic, nullptr});
  ASSERT_FALSE(pic.calls.empty());
  EXPECT_EQ(pic.calls.back().text,
            "Maximum Overtopping Head Graph Not Available");
  DrawCatalogueGraph(m, 17, {pic, &second});
  EXPECT_EQ(second.calls.back().text, "Headcut Advance Graph Not Available");
  RecordingCanvas untouched;
  // A number outside the catalogue draws nothing at all, not even the "Not Available" title.
  DrawCatalogueGraph(m, 23, {untouched, nullptr});
  EXPECT_TRUE(untouched.calls.empty());
}
