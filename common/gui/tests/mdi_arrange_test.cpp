// Tiling and cascading the frame's child windows: bands, grids, and fixed-size
// and resizable windows kept usable.
#include <gtest/gtest.h>

#include "common/gui/mdi_arrange.h"

namespace quelda {
namespace {

// `count` resizable windows that fit anywhere.
QList<ArrangedWindow> Resizable(int count) { return QList<ArrangedWindow>(count, ArrangedWindow{}); }

// Each band gets the whole quotient of the division and the last one also the remainder: 701 / 3 =
// 233 for the first two, then 701 - 466 = 235. Without that, a strip 2 pixels high would stay bare
// at the bottom.
TEST(TileLayout, BandsShareTheAreaWithoutGaps) {
  const QRect area(0, 0, 1000, 701);
  const QList<QRect> h = TileLayout(area, Resizable(3), TileDirection::Horizontal);
  ASSERT_EQ(h.size(), 3);
  EXPECT_EQ(h[0], QRect(0, 0, 1000, 233));
  EXPECT_EQ(h[1], QRect(0, 233, 1000, 233));
  EXPECT_EQ(h[2], QRect(0, 466, 1000, 235));  // the rest of the division
  const QList<QRect> v = TileLayout(area, Resizable(2), TileDirection::Vertical);
  ASSERT_EQ(v.size(), 2);
  EXPECT_EQ(v[0], QRect(0, 0, 500, 701));
  EXPECT_EQ(v[1], QRect(500, 0, 500, 701));
  // An empty window list gives an empty result, not a division by zero.
  EXPECT_TRUE(TileLayout(area, {}, TileDirection::Vertical).isEmpty());
  // A single window takes the area unchanged. The corner at 10, 20 shows that the area's offset is
  // kept, which an area at 0, 0 could not.
  EXPECT_EQ(TileLayout(QRect(10, 20, 300, 200), Resizable(1), TileDirection::Horizontal).front(),
            QRect(10, 20, 300, 200));
}

TEST(TileLayout, AGridWhoseLastRowSharesTheWidth) {
  const QRect area(0, 0, 1000, 600);
  const QList<QRect> four = TileLayout(area, Resizable(4), TileDirection::Grid);
  // The parentheses around the list keep the commas inside its braces from splitting the macro's
  // arguments.
  EXPECT_EQ(four, (QList<QRect>{QRect(0, 0, 500, 300), QRect(500, 0, 500, 300), QRect(0, 300, 500, 300),
                                QRect(500, 300, 500, 300)}));
  // Three: two columns, the last row one window of the full width.
  const QList<QRect> three = TileLayout(area, Resizable(3), TileDirection::Grid);
  EXPECT_EQ(three, (QList<QRect>{QRect(0, 0, 500, 300), QRect(500, 0, 500, 300), QRect(0, 300, 1000, 300)}));
  EXPECT_EQ(TileLayout(area, Resizable(1), TileDirection::Grid), QList<QRect>{area});
}

// The result keeps the order of the windows passed in, although fixed windows are placed after the
// resizable ones, at the bottom or at the right. A caller can therefore match rectangles to
// windows by index.
TEST(TileLayout, FixedWindowsKeepTheirSizeAndTheOthersShareWhatIsLeft) {
  const ArrangedWindow fixed{QSize(563, 480), QSize(563, 480), true};
  const ArrangedWindow resizable{QSize(900, 500), QSize(300, 200), false};
  struct Case {
    const char* name;
    QRect area;
    QList<ArrangedWindow> windows;
    TileDirection direction;
    QList<QRect> expected;
  };
  // In the grid, 900 - 480 = 420 is the height left for the upper row. Bands split the same 420
  // into two of 210, and side by side leaves 1000 - 563 = 437. In the last case 600 - 480 = 120
  // would give 60 each, below the least height of 200, so the bands stand at 0 and 200 and the
  // fixed window moves up to 120, over parts of both.
  const Case cases[] = {
      {"grid: the fixed windows share the last row, the others the height left",
       QRect(0, 0, 1200, 900),
       {resizable, fixed, resizable, fixed},
       TileDirection::Grid,
       {QRect(0, 0, 600, 420), QRect(0, 420, 563, 480), QRect(600, 0, 600, 420), QRect(563, 420, 563, 480)}},
      {"bands: the fixed window's band is its height",
       QRect(0, 0, 1000, 900),
       {resizable, fixed, resizable},
       TileDirection::Horizontal,
       {QRect(0, 0, 1000, 210), QRect(0, 420, 563, 480), QRect(0, 210, 1000, 210)}},
      {"side by side: the fixed window's width, the rest for the other",
       QRect(0, 0, 1000, 600),
       {fixed, resizable},
       TileDirection::Vertical,
       {QRect(437, 0, 563, 480), QRect(0, 0, 437, 600)}},
      {"too small: the others keep their least size, the fixed window is moved into the area",
       QRect(0, 0, 1000, 600),
       {resizable, resizable, fixed},
       TileDirection::Horizontal,
       {QRect(0, 0, 1000, 200), QRect(0, 200, 1000, 200), QRect(0, 120, 563, 480)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<QRect> places = TileLayout(c.area, c.windows, c.direction);
    EXPECT_EQ(places, c.expected);
    // Staying inside the area is a rule of its own: it holds even where the windows have to
    // overlap.
    for (const QRect& r : places) EXPECT_TRUE(c.area.contains(r));
  }
}

// A window that would stick out is shifted, not shrunk. The fixed one ends up at 1000 - 560 = 440
// across and 600 - 480 = 120 down, the resizable one at 1000 - 300 = 700 and 600 - 200 = 400.
TEST(FitWindow, FixedWindowsKeepTheirSizeResizableOnesTheirLeastSize) {
  const QRect area(0, 0, 1000, 600);
  const ArrangedWindow fixed{QSize(560, 480), QSize(560, 480), true};
  const ArrangedWindow resizable{QSize(900, 500), QSize(300, 200), false};
  // Its least size exceeds the area both ways, so no shift can make it fit. The top left corner
  // wins and the window reaches past the right and bottom.
  const ArrangedWindow huge{QSize(900, 500), QSize(1200, 700), false};
  struct Case {
    const char* name;
    QRect cell;
    ArrangedWindow window;
    QRect expected;
  };
  const Case cases[] = {
      {"a fixed window in a small cell keeps its size", QRect(0, 0, 250, 150), fixed, QRect(0, 0, 560, 480)},
      {"moved back into the area at the right and bottom", QRect(750, 450, 250, 150), fixed,
       QRect(440, 120, 560, 480)},
      {"a resizable window takes the cell", QRect(500, 300, 500, 300), resizable, QRect(500, 300, 500, 300)},
      {"but no less than its least size", QRect(750, 450, 250, 150), resizable, QRect(700, 400, 300, 200)},
      {"larger than the area: at its top left", QRect(500, 300, 500, 300), huge, QRect(0, 0, 1200, 700)},
  };
  for (const Case& c : cases) EXPECT_EQ(FitWindow(area, c.cell, c.window), c.expected) << c.name;
  // An area that does not start at 0, 0.
  EXPECT_EQ(FitWindow(QRect(10, 20, 1000, 600), QRect(760, 470, 250, 150), fixed), QRect(450, 140, 560, 480));
}

// The third window, at 120, ends exactly at 120 + 480 = 600 and still counts as inside. A fourth
// at 180 would end at 180 + 450 = 630, so the cascade starts again.
TEST(CascadeRects, StepsDownAndRightAndStartsAgainWhenFull) {
  const QRect area(0, 0, 1000, 600);
  const ArrangedWindow fixed{QSize(560, 480), QSize(560, 480), true};
  // The present size of 100 by 100 has no part in the result: a resizable window gets its cascade
  // size from the area.
  const ArrangedWindow resizable{QSize(100, 100), QSize(300, 200), false};
  const QList<QRect> r = CascadeRects(area, {fixed, resizable, fixed, resizable}, 60);
  ASSERT_EQ(r.size(), 4);
  EXPECT_EQ(r[0], QRect(0, 0, 560, 480));
  EXPECT_EQ(r[1], QRect(60, 60, 750, 450));  // three quarters of the area
  EXPECT_EQ(r[2], QRect(120, 120, 560, 480));
  // The next step would leave the area: back to the top left.
  EXPECT_EQ(r[3], QRect(0, 0, 750, 450));
  for (const QRect& rect : r) EXPECT_TRUE(area.contains(rect)) << rect.x() << "," << rect.y();
}

}  // namespace
}  // namespace quelda
