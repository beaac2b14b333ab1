// The geologic materials graph without a window: the layer ordering, the
// loader's checks on a filled project, and what the view and the legends
// put on a recording canvas.
#include <gtest/gtest.h>

#include <set>

#include "common/gui/canvas.h"
#include "plot/material_graph.h"
#include "project/project.h"

namespace quelda {
namespace {

using Outline = std::vector<std::pair<double, double>>;

std::string NameOf(int k) {
  std::string name = "M";
  name += std::to_string(k);
  return name;
}

// Outline k of the list becomes entry k + 1 of the table, so the tests count outlines from 1, as
// the order lists and the Yint calls do.
LayerTable TableOf(const std::vector<Outline>& outlines) {
  LayerTable t;
  for (std::size_t k = 0; k < outlines.size(); ++k)
    for (const auto& [s, e] : outlines[k]) t.Add(static_cast<int>(k) + 1, s, e);
  return t;
}

// ---------------------------------------------------------------- ordering

TEST(MaterialLayers, OrderingCases) {
  struct Case {
    const char* name;
    std::vector<Outline> outlines;
    std::vector<int> order;  // entries 1..n after SortMaterial
  };
  // The expected order holds listed numbers from top to bottom: {2, 1} means the second outline
  // lies above the first. In the case that rises at its last point, outline 2 is at 90 under a
  // level 100 at station 5 and at 110 at station 10, and the listed order is still expected to
  // stand.
  const std::vector<Case> cases = {
      {"one material", {{{0, 10}, {10, 10}}}, {1}},
      {"bottom one listed first", {{{0, 10}, {10, 10}}, {{0, 20}, {10, 20}}}, {2, 1}},
      {"top one listed first", {{{0, 20}, {10, 20}}, {{0, 10}, {10, 10}}}, {1, 2}},
      {"coincide within the tolerance", {{{0, 10}, {10, 10}}, {{0, 10.00005}, {10, 10.00005}}}, {1, 2}},
      {"disjoint station ranges", {{{0, 10}, {10, 10}}, {{20, 50}, {30, 50}}}, {1, 2}},
      {"lower candidate rises only at its last point",
       {{{0, 100}, {20, 100}}, {{5, 90}, {10, 110}}},
       {1, 2}},
      {"a point below -1.0001 where the other does not reach",
       {{{0, -5}, {10, -5}}, {{5, -10}, {10, -10}}},
       {2, 1}},
      {"three listed bottom up: each exchange at once",
       {{{0, 10}, {10, 10}}, {{0, 20}, {10, 20}}, {{0, 30}, {10, 30}}},
       {3, 2, 1}},
  };
  for (const Case& k : cases) {
    LayerTable t = TableOf(k.outlines);
    SortMaterial(t, static_cast<int>(k.outlines.size()));
    // Slot 0 is not part of the ordering, so the copy starts at slot 1 and takes as many entries
    // as there are outlines.
    std::vector<int> got(t.order.begin() + 1, t.order.begin() + 1 + k.outlines.size());
    EXPECT_EQ(got, k.order) << k.name;
    // Slots outside 1..n must still hold their own index. A sort that reached past the listed
    // outlines would show here, at either end.
    EXPECT_EQ(t.order[0], 0) << k.name;
    EXPECT_EQ(t.order[102], 102) << k.name;
  }
}

TEST(MaterialLayers, ElevationAtAStation) {
  // Outline 1 probes, outline 2 a slope, 3 a step in its middle, 4 a step
  // as its first segment.
  LayerTable t = TableOf({{{0, 0}, {5, 0}, {10, 0}, {-1, 0}},
                          {{0, 10}, {10, 30}},
                          {{0, 10}, {5, 10}, {5, 20}, {10, 20}},
                          {{5, 10}, {5, 20}, {10, 20}}});
  // Arguments are the table, the probing outline, its point number and the outline to be read.
  // Point 1 of outline 1 gives station 0, where the slope stands at 10.
  EXPECT_DOUBLE_EQ(Yint(t, 1, 1, 2), 10);  // first station
  EXPECT_DOUBLE_EQ(Yint(t, 1, 3, 2), 30);  // last station
  // Station 5 is halfway along the slope: 10 + 5 / 10 * (30 - 10) = 20.
  EXPECT_DOUBLE_EQ(Yint(t, 1, 2, 2), 20);
  // Point 4 probes station -1, left of the slope's first station. The result -1 is the marker for
  // no elevation here, not a height; it only happens to equal the station.
  EXPECT_DOUBLE_EQ(Yint(t, 1, 4, 2), -1);  // outside the range
  EXPECT_DOUBLE_EQ(Yint(t, 1, 2, 3), 10);  // the step's first point
  EXPECT_DOUBLE_EQ(Yint(t, 1, 2, 4), 20);  // a first-segment step: its second point
}

// ---------------------------------------------------------------- loader

class MaterialGraphFixture : public ::testing::Test {
 protected:
  // Each test starts from spillway 1 with a level profile at 100. The helpers below write to
  // spillway 1 as well, so the active index has to stay 1 for their data to be loaded. The chosen
  // option matters too: with optNone(1) the load reports no materials.
  void SetUp() override {
    p.activeSpillwayIndex = 1;
    p.inputs.SelectOption("frmAuxSpillways.optVosk(1)");
    Profile({{"0", "100"}, {"100", "100"}});
    p.auxSpillwayRecords[1].valleyFloorElevation = "92";
  }
  void Profile(const std::vector<std::pair<const char*, const char*>>& columns) {
    AuxSpillwayRecord& rec = p.auxSpillwayRecords[1];
    // All 100 columns are blanked first, so a shorter profile leaves no points of an earlier,
    // longer one behind it.
    for (int c = 1; c <= 100; ++c) {
      rec.profile(1, c) = "";
      rec.profile(2, c) = "";
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      rec.profile(1, static_cast<int>(c) + 1) = columns[c].first;
      rec.profile(2, static_cast<int>(c) + 1) = columns[c].second;
    }
  }
  // Listed material k (record k), flat at `elevation` from 0 to 100.
  void Material(int k, const std::string& name, std::optional<double> elevation,
                const std::string& index = "1.5") {
    // The count only grows. Refilling material 1 after material 3 keeps it at 3, so a test can
    // change one record without dropping those listed after it.
    p.materialCount[1] = static_cast<std::int16_t>(std::max<int>(p.materialCount[1], k));
    p.materialOrder(1, k) = static_cast<std::int16_t>(k);
    MaterialRecord& r = p.materialRecords(1, k);
    r.description = name;
    r.headcutIndex = index;
    // Without an elevation the points are left as they are, not blanked. A record filled earlier
    // keeps its outline, and only a fresh one stays without coordinates.
    if (!elevation) return;
    const std::string e = std::to_string(*elevation);
    r.points(1, 1) = "0";
    r.points(2, 1) = e;
    r.points(1, 2) = "100";
    r.points(2, 2) = e;
  }
  MaterialGraphLoad Load() { return LoadMaterialGraph(p); }

  Project p;
};

TEST_F(MaterialGraphFixture, MessagesNameTheMaterialAtFault) {
  Material(1, "Sand", 95);
  Material(2, "Clay", std::nullopt);
  Material(3, "Rock", 85);
  EXPECT_EQ(Load().message, "Material Clay contains no coordinate information.");
  Material(1, "Sand", std::nullopt);
  // Only the stations go and the elevations stay, so missing stations alone count as no
  // coordinates. Clay is still empty as well; of the two, the message names the one listed later.
  p.materialRecords(1, 3).points(1, 1) = "";
  p.materialRecords(1, 3).points(1, 2) = "";
  EXPECT_EQ(Load().message, "Material Rock contains no coordinate information.");

  // All three get sound outlines again, so the third column of Clay is the only thing at fault
  // below. Material writes columns 1 and 2 only.
  Material(1, "Sand", 95);
  Material(2, "Clay", 90);
  Material(3, "Rock", 85);
  p.materialRecords(1, 2).points(1, 3) = " ";  // a single blank station
  EXPECT_EQ(Load().message, "Material Clay contains invalid data.");
  p.materialRecords(1, 2).points(1, 3) = "50";  // a station without elevation
  EXPECT_EQ(Load().message, "Material Clay contains invalid data.");
  // The third point is now complete. The stations run 0, 100, 50, and the load still succeeds, so
  // it does not ask for rising stations.
  p.materialRecords(1, 2).points(2, 3) = "90";
  EXPECT_TRUE(Load().data);

  // The materials are sound at this point, so the message can only come from the profile, whose
  // second station is not a number.
  Profile({{"0", "100"}, {"1.2.3", "100"}});
  const MaterialGraphLoad bad = Load();
  EXPECT_FALSE(bad.data);
  EXPECT_EQ(bad.message, "Surface profile contains invalid data.");
}

TEST_F(MaterialGraphFixture, ProfilePointsArePackedInOrder) {
  Material(1, "Sand", 95);
  // Column 2 has a station and no elevation; column 3 no station.
  Profile({{"0", "100"}, {"40", ""}, {"", "7"}, {"60", "104"}, {"100", "101"}});
  const MaterialGraphLoad load = Load();
  ASSERT_TRUE(load.data);
  const LayerTable& t = load.data->layers;
  // With one material the profile is outline 2 of the table. Of its five columns the two
  // incomplete ones drop out and the rest close up: (0, 100), (60, 104), (100, 101).
  ASSERT_EQ(t.count[2], 3);
  EXPECT_EQ(t.station(2, 2), 60);
  EXPECT_EQ(t.elevation(2, 2), 104);
  EXPECT_EQ(t.station(2, 3), 100);  // the last real point is kept
}

TEST_F(MaterialGraphFixture, AnotherAnalysisTypeDrawsTheProfileAndKeepsTheCount) {
  Material(1, "Sand", 95);
  Material(2, "Clay", 90);
  p.inputs.SelectOption("frmAuxSpillways.optNone(1)");
  const MaterialGraphLoad load = Load();
  ASSERT_TRUE(load.data);
  EXPECT_EQ(load.data->n, 0);
  EXPECT_EQ(load.data->caption, "Aux. Spillway Profile Graph");
  // The zero belongs to the loaded data alone. The project keeps its two materials, so loading the
  // graph does not lose the user's entries.
  EXPECT_EQ(p.materialCount[1], 2);

  MaterialGraphView v;
  v.Set(*load.data);
  RecordingCanvas c;
  EXPECT_TRUE(v.DrawGenericGraph(c, GraphStyle{}).empty());
  std::set<QString> texts;
  for (const auto& t : c.Texts()) texts.insert(t.text);
  EXPECT_TRUE(texts.count("AS Profile Graph"));
  EXPECT_TRUE(texts.count("(ft)"));
  EXPECT_TRUE(texts.count("Station (ft)"));
  EXPECT_FALSE(c.Polygons().empty());  // the profile's fill
}

GraphStyle DistinctColours() {
  GraphStyle s;
  // Colour i is 1000 + i, so a recorded colour leads straight back to its index: 1014 is index 14.
  for (int i = 0; i < kGraphColorCount; ++i) s.colors[i] = 1000 + i;
  return s;
}

// The order in which the fill colours first appear.
std::vector<int> PaintOrder(const RecordingCanvas& c) {
  std::vector<int> order;
  for (const auto& call : c.calls) {
    // Text and the clearing of the canvas carry colours too, but they are not fills.
    if (call.kind == RecordingCanvas::Kind::Text || call.kind == RecordingCanvas::Kind::Clear) continue;
    const int index = call.color - 1000;
    // Index 109 is the profile's fill, and 14 to 108 are those of the materials. Other indices,
    // such as the frame's 1, are passed over.
    if (index != 109 && (index < 14 || index > 108)) continue;
    if (std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
  }
  return order;
}

TEST_F(MaterialGraphFixture, LayersArePaintedTopDownAfterTheProfile) {
  struct Case {
    const char* name;
    std::vector<double> elevations;  // of listed materials 1..3
    std::vector<int> colours;
  };
  // A colour follows the listed number, 13 + k for material k, while the painting follows the
  // elevation. Listed bottom up, material 3 lies highest at 95 and is painted first with 16, then
  // 15 and 14.
  const std::vector<Case> cases = {{"listed top down", {95, 90, 85}, {109, 14, 15, 16}},
                                   {"listed bottom up", {85, 90, 95}, {109, 16, 15, 14}}};
  for (const Case& k : cases) {
    // Both cases share one project; the second overwrites the names and elevations of the same
    // three records.
    for (int m = 1; m <= 3; ++m) Material(m, NameOf(m), k.elevations[m - 1]);
    const MaterialGraphLoad load = Load();
    ASSERT_TRUE(load.data) << k.name;
    MaterialGraphView v;
    v.Set(*load.data);
    RecordingCanvas c;
    EXPECT_TRUE(v.DrawGenericGraph(c, DistinctColours()).empty()) << k.name;
    EXPECT_EQ(PaintOrder(c), k.colours) << k.name;
    // The frame is drawn over the fills.
    EXPECT_EQ(c.Lines().back().color, 1001) << k.name;
  }
}

int ValleyMarks(const RecordingCanvas& c) {
  int n = 0;
  for (const auto& t : c.Texts()) n += t.text == "VALLEY FLOOR";
  return n;
}

TEST_F(MaterialGraphFixture, ValleyFloorMarkAboveTheBottomEdgeOnly) {
  Material(1, "Sand", 85);  // the window reaches below the valley floor (92)
  MaterialGraphData d = *Load().data;
  MaterialGraphView v;
  v.Set(d);
  RecordingCanvas c;
  v.DrawGenericGraph(c, GraphStyle{});
  EXPECT_EQ(ValleyMarks(c), 1);
  const DataWindow framed = v.window;
  // Three texts that must give no mark: a value on the bottom edge itself, a word and an empty
  // text. The window must come out the same each time, so the valley floor has no say in the
  // framing.
  for (const QString& text : {QString::number(framed.yMin), QString("low"), QString("")}) {
    d.valleyFloor = text;
    v.Set(d);
    RecordingCanvas again;
    v.DrawGenericGraph(again, GraphStyle{});
    EXPECT_EQ(v.window, framed);
    EXPECT_EQ(ValleyMarks(again), 0) << text.toStdString();
  }
}

TEST_F(MaterialGraphFixture, MoreMaterialsThanColoursReportADrawError) {
  Material(1, "M1", 95);
  // Each record is a copy of the first with its own name, so all have a valid outline and the load
  // succeeds. The failure arises only in the draw, where material 97 would need colour 13 + 97 =
  // 110, past the profile's 109.
  for (int k = 2; k <= 97; ++k) {
    MaterialRecord r = p.materialRecords(1, 1);
    r.description = NameOf(k);
    p.materialRecords(1, k) = r;
    p.materialOrder(1, k) = static_cast<std::int16_t>(k);
  }
  p.materialCount[1] = 97;
  const MaterialGraphLoad load = Load();
  ASSERT_TRUE(load.data);
  MaterialGraphView v;
  v.Set(*load.data);
  RecordingCanvas c;
  const auto notices = v.DrawGenericGraph(c, GraphStyle{});
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Draw Graph Error: Subscript out of range");
  EXPECT_EQ(notices[0].title, "Error Message");
}

TEST(MaterialLegend, RowsColumnsAndFill) {
  std::vector<QString> labels;
  // One label more than the 20 rows that fit in a column of the page.
  for (int k = 1; k <= 21; ++k) labels.push_back(QString(" M%1 (12.34)").arg(k));
  RecordingCanvas page, small;
  DrawMaterialLegend(page, small, labels, DistinctColours());
  const auto texts = page.Texts();
  ASSERT_EQ(texts.size(), 23u);  // title, 21 rows, Fill
  EXPECT_EQ(texts[0].text, "Legend");
  EXPECT_EQ(texts[1].text, " M1 (12.34)");
  EXPECT_DOUBLE_EQ(texts[1].x1, 5);
  EXPECT_DOUBLE_EQ(texts[1].y1, 12.5);
  // Rows are 5 apart, so the 20th stands at 12.5 + 95 = 107.5.
  EXPECT_DOUBLE_EQ(texts[20].y1, 12.5 + 19 * 5);
  EXPECT_DOUBLE_EQ(texts[21].x1, 5 + 23);  // the 21st starts a new column
  EXPECT_DOUBLE_EQ(texts[21].y1, 12.5);
  EXPECT_EQ(texts[22].text, " Fill");
  EXPECT_EQ(page.Boxes()[0].color, 1014);
  EXPECT_EQ(page.Boxes().back().color, 1109);

  const auto rows = small.Texts();
  ASSERT_EQ(rows.size(), 22u);  // no heading
  EXPECT_EQ(rows[0].text, " M1 (12.34)");
  EXPECT_EQ(rows[0].fontSize, 4);
  EXPECT_DOUBLE_EQ(rows[0].y1, 7.5);
  EXPECT_EQ(rows.back().text, " Fill");
  // The height follows the number of labels: 21 rows of 5 and 11 more make 116.
  EXPECT_DOUBLE_EQ(small.ScaleHeight(), 5 * 21 + 11);
}

TEST_F(MaterialGraphFixture, LegendLabelsTakeFiveCharactersOfTheIndex) {
  Material(1, "Weathered shale", 95, "123.456");
  // The index is cut, not rounded: the first five characters of 123.456, the point included, are
  // 123.4, where rounding would give 123.5.
  EXPECT_EQ(Load().data->labels, std::vector<QString>{" Weathered shale (123.4)"});
}

}  // namespace
}  // namespace quelda
