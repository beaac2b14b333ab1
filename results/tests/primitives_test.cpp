// The drawing primitives of the result graphs on a recording canvas: the
// data scale, tics and their numbers, axis titles, title font, series and
// legend, footer.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "common/gui/canvas.h"
#include "results/graph_primitives.h"

using namespace quelda;

namespace {

ResultGraphModel ModelWithFrame(double xMin, double xMax, double yMin, double yMax, int series) {
  ResultGraphModel m;
  m.frames.frame = {xMin, xMax, static_cast<float>(yMin), yMax};
  for (int k = 0; k < series; ++k) m.frames.series.push_back({{}, {}, QString("S%1").arg(k)});
  for (int i = 0; i < kGraphColorCount; ++i) m.style.colors[i] = 1000 + i;
  for (int t = 1; t <= kLineTypeCount; ++t) {
    m.style.lineStyles[t] = t % 5;
    m.style.lineWidths[t] = 1 + t % 3;
  }
  return m;
}

std::vector<RecordingCanvas::Call> Texts(const RecordingCanvas& c) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& call : c.calls)
    if (call.kind == RecordingCanvas::Kind::Text) out.push_back(call);
  return out;
}

}  // namespace

TEST(ResultPrimitives, DataScaleLeavesRoomForTitlesAndLegend) {
  for (int series : {1, 2}) {
    ResultGraphModel m = ModelWithFrame(0, 12, 0, 50, series);
    RecordingCanvas c;
    float ix = 0, iy = 0;
    DrawAxis(m, ix, iy, c);
    EXPECT_NEAR(c.ScaleLeft(), -2.88, 1e-6);
    EXPECT_NEAR(c.ScaleLeft() + c.ScaleWidth(), series == 1 ? 13.2 : 14.4, 1e-6);
    EXPECT_NEAR(c.ScaleTop(), -5.2631579, 1e-6);
    EXPECT_NEAR(c.ScaleTop() + c.ScaleHeight(), 68, 1e-6);
    // The box: four sides in colour 1.
    ASSERT_EQ(c.Lines().size(), 4u);
    for (const auto& l : c.Lines()) EXPECT_EQ(l.color, 1001);
  }
}

TEST(ResultPrimitives, TicsAtWholeMultiplesWithRoundedNumbers) {
  ResultGraphModel m = ModelWithFrame(0, 12, 0, 50, 1);
  RecordingCanvas c;
  c.charWidth = 0.1;  // the numbers 2 hours apart leave room for one another
  DrawTic(m, 2, 5, c);
  const auto texts = Texts(c);
  ASSERT_EQ(texts.size(), 11u + 7u);
  EXPECT_EQ(texts[0].text, " 0");
  EXPECT_EQ(texts[10].text, " 50");
  // 50 stands beside the frame's top (canvas height yMin), centred down on
  // its tic and ending xR/50 left of the frame (three characters of width
  // 0.1, a line of height 1).
  EXPECT_NEAR(texts[10].y1, 0 - 0.5, 1e-9);
  EXPECT_NEAR(texts[10].x1, -12.0 / 50 - 0.3, 1e-9);
  EXPECT_EQ(texts[17].text, " 12");
  EXPECT_NEAR(texts[17].x1, 12 - 0.15, 1e-9);  // centred on its tic
  EXPECT_NEAR(texts[17].y1, 51, 1e-9);
  // A tic mark across the left side at value 5.
  EXPECT_NEAR(c.Lines()[1].y1, 45, 1e-9);
  EXPECT_NEAR(c.Lines()[1].x1, -0.12, 1e-9);
  EXPECT_NEAR(c.Lines()[1].x2, 0.12, 1e-9);
}

TEST(ResultPrimitives, TicValuesDoNotDriftOrRunAway) {
  // A running single-precision sum drifts below 10.2 and loses the top tic.
  const auto v = ResultTicValues(9.8f, 10.6f, 0.2f);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(ResultTicText(v[2]), " 10.2");
  EXPECT_EQ(ResultTicText(v[4]), " 10.6");
  EXPECT_TRUE(ResultTicValues(0, 10, 0).empty());
  EXPECT_TRUE(ResultTicValues(0, 1e9, 1e-3f).empty());
  EXPECT_EQ(ResultTicText(12.5), " 12.5");
  EXPECT_EQ(ResultTicText(0.5), " .5");
  EXPECT_EQ(ResultTicText(-0.5), "-.5");
  EXPECT_EQ(ResultTicText(0.599999), " .6");
  EXPECT_EQ(ResultTicText(-0.001), " 0");
}

TEST(ResultPrimitives, YTitleDownTheSideAndUnitsAcross) {
  ResultGraphModel m = ModelWithFrame(0, 12, 0, 50, 1);
  struct Case {
    QString label;
    std::vector<QString> down;  // texts written down the side, in order
    QString across;             // "" when none
    int acrossSlot;
  };
  const Case cases[] = {
      {"Discharge (cfs)", {"D", "i", "s", "c", "h", "a", "r", "g", "e"}, "(cfs)", 12},
      {"Width", {"W", "i", "d", "t", "h"}, "", 0},
      {"A (b) (ft)", {"A", "(", "b", ")"}, "(ft)", 8},
  };
  for (const auto& cs : cases) {
    RecordingCanvas c;
    c.SetScale(-10, -20, 100, 200);
    c.SetForeColor(5);
    DrawLabel(m, c, "Time (hr)", cs.label);
    const auto t = Texts(c);
    ASSERT_EQ(t.size(), 1 + cs.down.size() + (cs.across.isEmpty() ? 0 : 1)) << cs.label.toStdString();
    EXPECT_EQ(t[0].text, "Time (hr)");
    EXPECT_NEAR(t[0].x1, -10 + 45, 1e-9);
    EXPECT_NEAR(t[0].y1, -20 + 163, 1e-9);
    for (std::size_t i = 0; i < cs.down.size(); ++i) EXPECT_EQ(t[1 + i].text, cs.down[i]);
    if (!cs.across.isEmpty()) {
      const auto& a = t.back();
      EXPECT_EQ(a.text, cs.across);
      // Slot k lies at T + H (0.15 + 0.04 (k - 1)).
      EXPECT_NEAR(a.y1, -20 + 200 * (0.15 + 0.04 * (cs.acrossSlot - 1)), 1e-9);
      EXPECT_NEAR(a.x1, -10 + 1.3, 1e-9);
    }
    // "Discharge": slot 10 (the blank) stays empty, the 9th letter in slot 9.
    if (cs.label.startsWith("Discharge")) {
      EXPECT_NEAR(t[9].y1, -20 + 200 * (0.15 + 0.04 * 8), 1e-9);
    }
    EXPECT_EQ(c.ForeColor(), 1003);
  }
}

TEST(ResultPrimitives, TitleInSixteenPointRegularThenTheFormerFont) {
  GraphStyle style;
  style.colors[1] = 77;
  RecordingCanvas c;
  c.SetFontSize(8.25);
  c.SetFontBold(true);
  DrawTitle(c, "Hydrographs", style);
  const auto t = Texts(c);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fontSize, 16);
  EXPECT_FALSE(t[0].bold);
  EXPECT_NEAR(t[0].x1, (100 - 11) / 2.0, 1e-9);
  EXPECT_NEAR(t[0].y1, 6, 1e-9);
  EXPECT_EQ(t[0].color, 77);
  EXPECT_EQ(c.ScaleHeight(), 100);
  EXPECT_EQ(c.FontSize(), 8);
  EXPECT_TRUE(c.FontBold());
  DrawTitle(c, "No Headcut Formed", style);
  EXPECT_EQ(c.ScaleHeight(), 50);
}

TEST(ResultPrimitives, SeriesClippedInTheirLineTypesWithALegend) {
  ResultGraphModel m = ModelWithFrame(0, 10, 0, 100, 0);
  for (int k = 0; k < 8; ++k) m.frames.series.push_back({{0, 5, 20}, {10, 50, 50}, QString("S%1").arg(k)});
  RecordingCanvas c;
  DrawSeries(m, c);
  EXPECT_NEAR(c.ScaleLeft() + c.ScaleWidth(), 12, 1e-9);
  const auto lines = c.Lines();
  const auto texts = Texts(c);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[7].text, "S7");
  // Per series: two segments (the second cut at x = 10), one legend line.
  ASSERT_EQ(lines.size(), 8u * 3u);
  for (int k = 0; k < 8; ++k) {
    const auto& seg = lines[3 * k];
    EXPECT_EQ(seg.color, 1000 + k + 2);
    EXPECT_EQ(seg.style, (k + 2) % 5);
    EXPECT_EQ(seg.width, 1 + (k + 2) % 3);
    EXPECT_NEAR(seg.y1, 90, 1e-6);  // drawn at yMin + yMax - y
    EXPECT_NEAR(lines[3 * k + 1].x2, 10, 1e-6);
    const auto& legend = lines[3 * k + 2];
    EXPECT_NEAR(legend.y1, 10 + 6 * k, 1e-6);
    EXPECT_NEAR(legend.x1, 10.1, 1e-6);
    EXPECT_NEAR(legend.x2, 10.6, 1e-6);
    EXPECT_EQ(texts[k].color, 1000 + k + 2);
  }
  // The last entry at 52 % of the frame's height below its top.
  EXPECT_NEAR(lines[3 * 7 + 2].y1, 52, 1e-6);
}

TEST(ResultPrimitives, OneSeriesHasNoLegendAndADotForOnePoint) {
  ResultGraphModel m = ModelWithFrame(0, 10, 0, 10, 0);
  m.frames.series.push_back({{4}, {3}, "only"});
  RecordingCanvas c;
  DrawSeries(m, c);
  EXPECT_TRUE(Texts(c).empty());
  ASSERT_EQ(c.Lines().size(), 1u);
  EXPECT_EQ(c.Lines()[0].x1, c.Lines()[0].x2);
  EXPECT_NEAR(c.Lines()[0].y1, 7, 1e-6);
  EXPECT_NEAR(c.ScaleLeft() + c.ScaleWidth(), 11, 1e-9);
}

TEST(ResultPrimitives, FooterFromTheDeck) {
  QTemporaryDir dir;
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir.filePath(name).toStdString(), std::ios::binary) << text;
    return dir.filePath(name);
  };
  const std::string title = "QUELDA    2.00      Spillway test";
  struct Case {
    QString path;
    QString line;
    double x;
  };
  const Case cases[] = {
      {write("Run1.QLC", title + "\r\nPROJECT   x\r\n"),
       "FILE = Run1.QLC,  PROJECT ID = Spillway test", 33.5},
      {write("Bare.QLC", "QUELDA    2.00      \r\nMORE LINES THAT ARE LONGER THAN TWENTY\r\n"),
       "FILE = Bare.QLC,  NO PROJECT ID", 40},
      // No title record: the last line decides.
      {write("Odd.QLC", "first\nABCDEFGHIJKLMNOPQRSTLast title   \n"),
       "FILE = Odd.QLC,  PROJECT ID = Last title", 40 - (23 - 13) / 2.0},
  };
  for (const auto& cs : cases) {
    ResultGraphModel m = ModelWithFrame(0, 1, 0, 1, 1);
    m.outFileName = cs.path;
    for (int graph : {8, 21}) {
      RecordingCanvas c;
      DrawFooter(m, c, graph);
      const auto t = Texts(c);
      ASSERT_EQ(t.size(), graph == 8 ? 2u : 1u);
      EXPECT_EQ(t[0].text, cs.line);
      EXPECT_NEAR(t[0].x1, cs.x, 1e-9);
      EXPECT_EQ(t[0].y1, 177);
      EXPECT_EQ(c.ScaleHeight(), 200);
      if (graph == 8) {
        EXPECT_EQ(t[1].text, "* Note: Plot assumes low tailwater.");
        EXPECT_EQ(t[1].x1, 39);
        EXPECT_EQ(t[1].y1, 188);
      }
    }
  }
  // A deck that cannot be read, or none: no footer.
  for (const QString& path : {QString(), dir.filePath("missing.QLC")}) {
    ResultGraphModel m = ModelWithFrame(0, 1, 0, 1, 1);
    m.outFileName = path;
    RecordingCanvas c;
    DrawFooter(m, c, 8);
    EXPECT_TRUE(c.calls.empty());
  }
}
