// The canvas's font: size and bold recorded with each text, and used by the
// painter canvas's text measurement.
#include <gtest/gtest.h>

#include "common/gui/canvas.h"
#include "common/gui/tests/qt_app.h"

namespace quelda {
namespace {

TEST(CanvasFont, EachTextKeepsTheSizeAndBoldItWasPrintedIn) {
  RecordingCanvas c;
  EXPECT_EQ(c.FontSize(), 8.25);
  EXPECT_FALSE(c.FontBold());
  c.Print("a");
  c.SetFontSize(12);
  c.SetFontBold(true);
  c.Print("b");
  c.SetFontBold(false);
  c.Print("c");
  const auto t = c.Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].fontSize, 8.25);
  EXPECT_FALSE(t[0].bold);
  EXPECT_EQ(t[1].fontSize, 12);
  EXPECT_TRUE(t[1].bold);
  EXPECT_EQ(t[2].fontSize, 12);
  EXPECT_FALSE(t[2].bold);
}

TEST(CanvasFont, PainterMeasuresInTheCanvasFontAndUserUnits) {
  test::App();
  PainterCanvas c(400, 300);
  c.SetScale(0, 0, 100, 100);
  c.SetFontSize(6);
  const double small = c.TextHeight("X"), smallWidth = c.TextWidth("Threshold");
  c.SetFontSize(12);
  const double large = c.TextHeight("X");
  EXPECT_GT(large, 1.6 * small);
  EXPECT_LT(large, 2.4 * small);
  c.SetFontBold(true);
  EXPECT_TRUE(c.Font().bold());
  EXPECT_GT(c.TextWidth("Threshold"), smallWidth);
  // Twice the user width per pixel halves the measured width.
  const double w = c.TextWidth("Threshold");
  c.SetScale(0, 0, 50, 100);
  EXPECT_NEAR(c.TextWidth("Threshold"), w / 2, 1e-9);
}

}  // namespace
}  // namespace quelda

namespace quelda {

TEST(CanvasLines, ARunOfLinesDrawsWhatSingleLinesDraw) {
  test::App();
  auto draw = [](PainterCanvas& c, bool run) {
    c.SetScale(0, 0, 100, 100);
    c.SetBackColor(0xFFFFFF);
    c.Clear();
    if (run) c.BeginLines();
    for (int i = 0; i < 50; ++i) {
      c.SetForeColor(i * 4000);
      c.SetDrawStyle(i % 5);
      c.SetDrawWidth(1 + i % 3);
      c.Line(i, 0, 100 - i, 100);
      if (i == 20) {
        // A text and a box in between close and reopen the run.
        c.SetCurrentX(10);
        c.SetCurrentY(10);
        c.Print("x");
        c.FilledBox(60, 60, 70, 70);
      }
    }
    c.Line(5, 5, 5, 5);  // a dot
    if (run) c.EndLines();
  };
  PainterCanvas single(200, 150), batched(200, 150);
  draw(single, false);
  draw(batched, true);
  EXPECT_EQ(single.Image(), batched.Image());
  // After the run the picture is complete and the canvas draws on as before.
  batched.Line(0, 50, 100, 50);
  single.Line(0, 50, 100, 50);
  EXPECT_EQ(single.Image(), batched.Image());
}

}  // namespace quelda
