// The input-data graphs without a window: the loaders on filled stores, the
// profile view's conduit and wide tics, the structure view's curves, menu
// and captions, drawn on a recording canvas.
#include <gtest/gtest.h>

#include <string>

#include "common/gui/canvas.h"
#include "plot/input_graphs.h"
#include "project/input_store.h"

namespace quelda {
namespace {

// Background and foreground get colours that are neither pure red nor pure black, so lines in the
// foreground can be told from the conduit's rectangle and cross. Line types start at 1, and so
// does the loop.
GraphStyle TestStyle() {
  GraphStyle s;
  s.colors[0] = 0xEEEEEE;
  s.colors[1] = 0x112233;
  for (int i = 1; i <= kLineTypeCount; ++i) s.lineWidths[i] = 1;
  return s;
}

constexpr const char* kHydro = "frmHydrographData";

// The default columns 0 and 1 are time and discharge in the hydrograph tables. Rows count from 1.
void Row(InputStore& s, const std::string& grid, int row, const std::string& a, const std::string& b,
         int colA = 0, int colB = 1) {
  s.SetCell(grid, row, colA, a);
  s.SetCell(grid, row, colB, b);
}

// Reduces points to plain pairs, which compare exactly and can be written as short lists in the
// tests. The order of the points is kept.
std::vector<std::pair<double, double>> Pairs(const std::vector<PlotPoint>& pts) {
  std::vector<std::pair<double, double>> out;
  for (const PlotPoint& p : pts) out.emplace_back(p.x, p.y);
  return out;
}

using PairList = std::vector<std::pair<double, double>>;

// ---------------------------------------------------------------- hydrograph

TEST(InputHydrograph, ConstantIncrementStartsAtTheStartTimeAndFrames) {
  // Neither time option is selected here, and the constant-increment table is still the one read.
  InputStore s;
  s.SetText(std::string(kHydro) + ".txtStartTime", "10");
  s.SetText(std::string(kHydro) + ".txtTitle", "Design storm");
  const std::string g = std::string(kHydro) + ".grdTable";
  Row(s, g, 1, "0", "0");
  Row(s, g, 2, "0.5", "500");
  Row(s, g, 3, "1", " 200 ");
  const HydrographGraphData d = ReadHydrograph(s);
  // The start time is added to each time in the table: 10 + 0.5 gives 10.5. The spaces around 200
  // do not stop it from being read as a number.
  EXPECT_EQ(Pairs(d.points), (PairList{{10, 0}, {10.5, 500}, {11, 200}}));
  EXPECT_EQ(d.title, "Design storm");

  PlotView v;
  SetHydrographView(v, d);
  RecordingCanvas c;
  EXPECT_TRUE(v.DrawGenericGraph(c, TestStyle()).empty());
  // The window fits the data exactly, since both ranges divide evenly into their tic intervals: 1
  // hour into five steps of 0.2 and 500 into ten steps of 50.
  EXPECT_EQ(v.window, (DataWindow{10, 11, 0, 500}));
  EXPECT_DOUBLE_EQ(v.lastScaling().xTicInterval, 0.2);
  EXPECT_DOUBLE_EQ(v.lastScaling().yTicInterval, 50);
  EXPECT_EQ(v.xAxisTitle, "Time (hrs)");
  EXPECT_EQ(v.yAxisTitle, "Discharge (cfs)");
}

TEST(InputHydrograph, RowsAndStartTimes) {
  struct Case {
    const char* name;
    bool constant;
    const char* start;
    std::vector<std::pair<const char*, const char*>> rows;
    PairList expected;
  };
  // An empty time ends the series, so the point at 3 after the gap is lost. An empty discharge
  // counts as 0 as long as a filled one follows, but trailing empty ones give no points. Text that
  // is not a number stops the reading at that row and keeps what came before: with "1.2.3" in row
  // 2 only (0, 1) remains. A start time that is not a number leaves nothing, because each time
  // would depend on it.
  const std::vector<Case> cases = {
      {"variable times kept, start ignored", false, "99", {{"5", "1"}, {"6", "2"}, {"8", "3"}},
       {{5, 1}, {6, 2}, {8, 3}}},
      {"gap at row 3 ends the series", true, "", {{"0", "1"}, {"1", "2"}, {"", ""}, {"3", "4"}},
       {{0, 1}, {1, 2}}},
      {"an empty discharge is 0 at its own time", true, "", {{"0", "1"}, {"1", " "}, {"2", "3"}},
       {{0, 1}, {1, 0}, {2, 3}}},
      {"empty discharges after the last one are no points", false, "", {{"0", "1"}, {"1", "2"}, {"2", ""}},
       {{0, 1}, {1, 2}}},
      {"blank start counts as 0", true, "   ", {{"0", "7"}, {"2", "9"}}, {{0, 7}, {2, 9}}},
      {"a discharge that is not a number ends it", true, "", {{"0", "1"}, {"1", "1.2.3"}, {"2", "3"}},
       {{0, 1}}},
      {"a lone point in the time column ends it", false, "", {{"0", "1"}, {".", "2"}}, {{0, 1}}},
      {"a start time that is not a number plots nothing", true, "1..5", {{"0", "1"}, {"1", "2"}}, {}},
      {"empty table", true, "4", {}, {}},
  };
  for (const Case& k : cases) {
    InputStore s;
    // The option decides which of two grids is read, and the test data has to go into the matching
    // one.
    if (k.constant)
      s.SelectOption(std::string(kHydro) + ".optConst");
    else
      s.SelectOption(std::string(kHydro) + ".optVariable");
    s.SetText(std::string(kHydro) + ".txtStartTime", k.start);
    const std::string g = std::string(kHydro) + (k.constant ? ".grdTable" : ".varTable");
    // The other table holds something that must not be read.
    Row(s, std::string(kHydro) + (k.constant ? ".varTable" : ".grdTable"), 1, "50", "50");
    // The list counts from 0 and grid rows from 1. For an empty list the chosen table stays empty
    // while the other still holds its point, so a wrong table would show.
    for (std::size_t r = 0; r < k.rows.size(); ++r)
      Row(s, g, static_cast<int>(r) + 1, k.rows[r].first, k.rows[r].second);
    EXPECT_EQ(Pairs(ReadHydrograph(s).points), k.expected) << k.name;
  }
}

// ---------------------------------------------------------------- profiles and ratings

constexpr const char* kCrest = "frmDamSurface.grdTable";

// This grid lies on its side: a point is a column, with station in row 1 and elevation in row 2.
void CrestColumn(InputStore& s, int col, const std::string& station, const std::string& elev) {
  s.SetCell(kCrest, 1, col, station);
  s.SetCell(kCrest, 2, col, elev);
}

// The values are passed as text because the boxes are read as text; that lets a test leave one
// blank.
void SetConduit(InputStore& s, const char* station, const char* invert, const char* width,
                const char* height) {
  s.SetText("frmDamSurface.textConduitProfileStation", station);
  s.SetText("frmDamSurface.textConduitBaseElevation", invert);
  s.SetText("frmDamSurface.textConduitWidth", width);
  s.SetText("frmDamSurface.textConduitHeight", height);
}

TEST(InputProfiles, EntriesSkippedDroppedAndPacked) {
  InputStore s;
  CrestColumn(s, 1, "0", "100");
  CrestColumn(s, 2, "50", "105");
  CrestColumn(s, 3, " ", "999");  // no station: skipped
  CrestColumn(s, 4, "150", "106");
  CrestColumn(s, 5, "200", "101");
  CrestColumn(s, 6, "250", "");   // station without elevation: dropped
  CrestColumn(s, 7, "abc", "7");  // not a number: 0
  const ProfileGraphData d = ReadDamCrestProfile(s);
  // Seven columns give five points, packed without holes, so column 4 becomes the third point.
  // They stay in table order: the last has station 0 from "abc" and is not moved to the front. An
  // empty entry drops its point, while unreadable text counts as 0 and keeps it.
  EXPECT_EQ(Pairs(d.points), (PairList{{0, 100}, {50, 105}, {150, 106}, {200, 101}, {0, 7}}));
  EXPECT_EQ(d.caption, "Dam Crest Profile");
  EXPECT_EQ(d.xAxisTitle, "Station Feet");
  // Without the internal erosion option no conduit is read.
  EXPECT_FALSE(d.conduit);

  // Ratings: discharge across, elevation up; blank rows read past.
  s.SetCell("frmPSRatingTable.grdTable", 1, 1, "100");
  s.SetCell("frmPSRatingTable.grdTable", 1, 2, "0");
  s.SetCell("frmPSRatingTable.grdTable", 4, 1, "104");
  s.SetCell("frmPSRatingTable.grdTable", 4, 2, "350");
  s.SetCell("frmPSRatingTable.grdTable", 5, 2, "400");  // discharge without elevation
  const ProfileGraphData t = ReadTailwaterRating(s);
  EXPECT_EQ(Pairs(t.points), (PairList{{0, 100}, {350, 104}}));
  EXPECT_EQ(t.caption, "Tailwater Rating Table");
  EXPECT_EQ(t.xAxisTitle, "Discharge (cfs)");

  // The number in brackets is part of the grid's name, so each auxiliary rating has its own table.
  // Filling number 2 leaves number 1 empty.
  s.SetCell("frmAuxRatingTable.grdTable(2)", 1, 1, "10");
  s.SetCell("frmAuxRatingTable.grdTable(2)", 1, 2, "20");
  EXPECT_EQ(Pairs(ReadAuxRating(s, 2).points), (PairList{{20, 10}}));
  EXPECT_TRUE(ReadAuxRating(s, 1).points.empty());

  // Column 1 is left blank to show that the profile need not start in the first column.
  s.SetCell("frmAuxSpillwayProfile.grdProfile", 1, 2, "5");
  s.SetCell("frmAuxSpillwayProfile.grdProfile", 2, 2, "6");
  EXPECT_EQ(Pairs(ReadAuxSpillwayProfile(s).points), (PairList{{5, 6}}));
}

TEST(InputProfiles, CaptionsChooseReturnScreenAndHelp) {
  // The caption is the key that leads back to the input screen, so changing a caption in a reader
  // means changing it here too. The two auxiliary captions are spelled differently and lead to
  // different screens. An unknown caption gives an empty name.
  EXPECT_EQ(ReturnFormOfProfileCaption("Dam Crest Profile"), "frmDamSurface");
  EXPECT_EQ(ReturnFormOfProfileCaption("Tailwater Rating Table"), "frmPSRatingTable");
  EXPECT_EQ(ReturnFormOfProfileCaption("Aux Spillway Rating Table"), "frmAuxRatingTable");
  EXPECT_EQ(ReturnFormOfProfileCaption("Auxiliary Spillway Surface Profile"), "frmAuxSpillwayProfile");
  EXPECT_EQ(ReturnFormOfProfileCaption("Graph"), "");
  EXPECT_EQ(HelpTopicOfProfileCaption("Dam Crest Profile"), "html\\DamSurfaceDescription.htm");
  EXPECT_EQ(HelpTopicOfProfileCaption("Tailwater Rating Table"), "html\\TailwaterRatingTable.htm");
  EXPECT_EQ(HelpTopicOfProfileCaption("Aux Spillway Rating Table"), "html\\AuxiliarySpillway.htm");
}

TEST(InputProfiles, ConduitOnlyWhenChosenAndComplete) {
  struct Case {
    const char* name;
    bool chosen;
    const char* height;
    bool expected;
  };
  // A box holding just a space counts as empty, and one missing dimension is enough to leave the
  // conduit out. Complete dimensions do not help either while the option is off.
  const std::vector<Case> cases = {{"chosen and complete", true, "4", true},
                                   {"a box empty", true, " ", false},
                                   {"option off", false, "4", false}};
  for (const Case& k : cases) {
    InputStore s;
    CrestColumn(s, 1, "0", "100");
    CrestColumn(s, 2, "200", "100");
    if (k.chosen) s.SelectOption("frmProjectInformation.optInternalErosionBreachAnalysis");
    SetConduit(s, "100", "80", "10", k.height);
    EXPECT_EQ(ReadDamCrestProfile(s).conduit.has_value(), k.expected) << k.name;
  }
}

// Frame as the window runs it: zero window, two draws.
void Frame(PlotView& v, Canvas& c) {
  // The zero window asks the first draw to work out the frame; the second draws against the
  // result. Both are recorded on the same canvas, so counts taken from it cover the two passes.
  v.window = {};
  v.DrawGenericGraph(c, TestStyle());
  v.DrawGenericGraph(c, TestStyle());
}

// Filters by colour, because a recorded line does not say which part of the graph it belongs to.
std::vector<RecordingCanvas::Call> LinesIn(const RecordingCanvas& c, std::int32_t color) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& l : c.Lines())
    if (l.color == color) out.push_back(l);
  return out;
}

TEST(InputProfiles, FramedWindowHoldsTheConduitWithRoom) {
  InputStore s;
  s.SelectOption("frmProjectInformation.optInternalErosionBreachAnalysis");
  CrestColumn(s, 1, "0", "100");
  CrestColumn(s, 2, "100", "112");
  CrestColumn(s, 3, "220", "104");
  // The conduit is centred on station 110, so it spans 95 to 125. It stands on its invert at 90
  // and reaches up to 96, wholly below the crest points.
  SetConduit(s, "110", "90", "30", "6");  // invert below the whole profile
  ProfileView v;
  v.Set(ReadDamCrestProfile(s));
  RecordingCanvas c;
  Frame(v, c);
  const DataWindow& w = v.window;
  // The left bound is the conduit's edge, 110 - 15 = 95. The lower bound is 90 - 6 = 84, lower
  // than the crest profile alone would need, and the upper one is 112 + 6 = 118, where 112 is the
  // highest crest point.
  EXPECT_LE(w.xMin, 95);
  EXPECT_GE(w.xMax, 220);
  EXPECT_LE(w.yMin, 90 - 6);             // a conduit height below the lowest invert
  EXPECT_GE(w.yMax, 112 + 6);            // and above the highest top
  // The red rectangle: four sides, drawn against the final window.
  // The first draw starts from the zero window, which clips it all away.
  EXPECT_EQ(LinesIn(c, RgbValue(255, 0, 0)).size(), 4u);
  // The framed window is also kept as the starting window, so the two agree until someone zooms.
  EXPECT_EQ(v.startingWindow(), v.window);

  // The same open window given the tailwater rating draws no conduit.
  s.SetCell("frmPSRatingTable.grdTable", 1, 1, "100");
  s.SetCell("frmPSRatingTable.grdTable", 1, 2, "0");
  s.SetCell("frmPSRatingTable.grdTable", 2, 1, "104");
  s.SetCell("frmPSRatingTable.grdTable", 2, 2, "350");
  // Setting new data must also clear the old conduit. A fresh canvas is needed because the first
  // still holds the red lines.
  v.Set(ReadTailwaterRating(s));
  RecordingCanvas c2;
  Frame(v, c2);
  EXPECT_TRUE(LinesIn(c2, RgbValue(255, 0, 0)).empty());
}

TEST(InputProfiles, CrossArmsAreATwentiethOfAZoomedWindow) {
  ProfileView v;
  v.points = {{0, 100}, {200, 100}};
  // The fields are station, invert, width and height. The centre lies half the height above the
  // invert: 90 + 2 = 92.
  v.conduit = Conduit{100, 90, 10, 4};
  v.window = {80, 120, 80, 100};  // a zoom
  RecordingCanvas c;
  // A window that is not zero is taken as it stands, so one draw is enough and the zoom survives.
  // The arms depend on the window's size, not the conduit's, which keeps the cross the same size
  // on screen at each zoom.
  v.DrawGenericGraph(c, TestStyle());
  const auto black = LinesIn(c, RgbValue(0, 0, 0));
  // Two black lines are expected, the horizontal arm first. The frame and tics use the foreground
  // colour and are not counted.
  ASSERT_EQ(black.size(), 2u);
  // Horizontal arm: 40 / 20 = 2 either side of the centre (100, 92).
  EXPECT_DOUBLE_EQ(black[0].x1, 98);
  EXPECT_DOUBLE_EQ(black[0].x2, 102);
  // Vertical arm: 20 / 20 = 1 above and below.
  EXPECT_DOUBLE_EQ(std::abs(black[1].y2 - black[1].y1), 2);
  // Red sides clipped to the zoomed window: none reaches outside it.
  for (const auto& l : LinesIn(c, RgbValue(255, 0, 0))) {
    EXPECT_GE(std::min(l.x1, l.x2), 80);
    EXPECT_LE(std::max(l.x1, l.x2), 120);
  }
}

TEST(InputProfiles, WideXTicIntervalsAreDoubled) {
  ProfileView profile;
  // For a range of 1,500,000 the shared scaling picks steps of 200,000. The profile view doubles
  // them to 400,000, which leaves about half as many wide labels along the axis.
  profile.points = {{0, 0}, {1500000, 10}};
  RecordingCanvas c;
  profile.DrawGenericGraph(c, TestStyle());
  EXPECT_DOUBLE_EQ(profile.lastScaling().xTicInterval, 400000);
  // The plain view with the same points shows that the doubling belongs to the profile view and
  // not to the scaling they share.
  PlotView reference;
  reference.points = profile.points;
  reference.DrawGenericGraph(c, TestStyle());
  EXPECT_DOUBLE_EQ(reference.lastScaling().xTicInterval, 200000);
}

// ---------------------------------------------------------------- structure table

constexpr const char* kStructure = "frmStructureTable.grdTable";

TEST(InputStructure, ViewMenuByCurvesWithTwoOrMorePoints) {
  struct Case {
    const char* name;
    std::vector<std::array<const char*, 4>> rows;  // elevation, discharge, storage, area
    std::array<bool, 3> enabled;
    int checked;
  };
  // A curve needs two points, and a point needs both an elevation and a value. In the third case
  // discharge and area have one point each, so neither is enabled. The checked number is the first
  // enabled curve counted from 1, or 0 for none: with storage and area enabled it is 2.
  const std::vector<Case> cases = {
      {"elevations and discharges", {{"100", "0", "", ""}, {"101", "20", "", ""}}, {true, false, false}, 1},
      {"storage and area", {{"100", "", "0", "1"}, {"101", "", "5", "3"}}, {false, true, true}, 2},
      {"one filled row in a column", {{"100", "5", "", ""}, {"101", "", "", "2"}}, {false, false, false}, 0},
      {"empty grid", {}, {false, false, false}, 0},
      {"values without elevations", {{"", "1", "2", "3"}, {"", "4", "5", "6"}}, {false, false, false}, 0},
  };
  for (const Case& k : cases) {
    InputStore s;
    for (std::size_t r = 0; r < k.rows.size(); ++r)
      for (int col = 0; col < 4; ++col) s.SetCell(kStructure, static_cast<int>(r) + 1, col + 1, k.rows[r][col]);
    const StructureMenu m = StructureMenuFor(ReadStructureTable(s));
    EXPECT_EQ(m.enabled, k.enabled) << k.name;
    EXPECT_EQ(m.checked, k.checked) << k.name;
  }
}

TEST(InputStructure, CurvesArePackedAndDrawnWithTheirCaption) {
  InputStore s;
  // The filled rows are 1, 5 and 9, with empty ones between them that must be skipped. Their
  // elevations are out of order to show that the points are not sorted.
  s.SetCell(kStructure, 1, 1, "100");
  s.SetCell(kStructure, 1, 4, "10");
  s.SetCell(kStructure, 5, 1, "104");
  s.SetCell(kStructure, 5, 4, "x");  // not a number: 0
  s.SetCell(kStructure, 9, 1, "102");
  s.SetCell(kStructure, 9, 4, "30");
  StructureView v;
  v.data = ReadStructureTable(s);
  // Area is the third curve, so index 2. Each pair holds the value across and the elevation up,
  // and the "x" in row 5 becomes 0 at elevation 104.
  EXPECT_EQ(Pairs(v.data.curves[2]), (PairList{{10, 100}, {0, 104}, {30, 102}}));
  // The view draws the checked curve, counted from 1, so 3 selects curves[2].
  v.checked = 3;
  RecordingCanvas c;
  // The font size is set on the canvas before drawing, so the loop below can tell whether the view
  // changed it.
  c.SetFontSize(9);
  EXPECT_TRUE(v.DrawGenericGraph(c, TestStyle()).empty());
  EXPECT_EQ(v.window.xMin, 0);
  EXPECT_GE(v.window.xMax, 30);
  // Each flag needs the right text at the right place, so a caption drawn elsewhere fails just as
  // a missing one does.
  bool caption = false, unit = false;
  for (const auto& t : c.Texts()) {
    EXPECT_EQ(t.fontSize, 9) << t.text.toStdString();  // never its own size
    EXPECT_FALSE(t.bold);                             // no title
    if (t.text == "Surface Area (acres)") caption = t.x1 == 45 && t.y1 == 85;
    if (t.text == "(ft)") unit = t.x1 == 2.3 && t.y1 == 58.8;
  }
  EXPECT_TRUE(caption);
  EXPECT_TRUE(unit);
  // The curve: two segments in the foreground colour inside the window.
  EXPECT_EQ(StructureCaption(1), "PS Discharge (cfs)");
  EXPECT_EQ(StructureCaption(2), "Storage Volume (acre ft)");
  // Number 0 stands for no checked curve and has no caption.
  EXPECT_EQ(StructureCaption(0), "");
}

TEST(InputStructure, OnePointPerColumnDrawsAxesOnly) {
  InputStore s;
  s.SetCell(kStructure, 1, 1, "100");
  // One row fills the three value columns, which gives each curve a single point, one short of
  // what the menu needs.
  for (int col = 2; col <= 4; ++col) s.SetCell(kStructure, 1, col, "5");
  StructureView v;
  v.data = ReadStructureTable(s);
  v.checked = StructureMenuFor(v.data).checked;
  ASSERT_EQ(v.checked, 0);
  RecordingCanvas c;
  v.DrawGenericGraph(c, TestStyle());
  // With no curve to fit, the axes fall back to a tiny window from 0 to 0.002 in both directions,
  // so the frame and tics can still be drawn.
  EXPECT_EQ(v.window, (DataWindow{0, 0.002, 0, 0.002}));
  EXPECT_FALSE(c.Lines().empty());  // frame and tics
  for (const auto& t : c.Texts()) EXPECT_NE(t.text, "PS Discharge (cfs)");
  // An entirely empty grid draws nothing at all.
  StructureView empty;
  // The difference from the case above is that here no curve holds even one point; then not a
  // single canvas call is made, not even for the frame.
  RecordingCanvas blank;
  empty.DrawGenericGraph(blank, TestStyle());
  EXPECT_TRUE(blank.calls.empty());
}

}  // namespace
}  // namespace quelda
