// Tiling and cascading the frame's child windows: bands, grids, and fixed-size
// and resizable windows kept usable.
#include <gtest/gtest.h>

#include "common/gui/mdi_arrange.h"

namespace quelda {
namespace {

TEST(TileRects, BandsShareTheAreaWithoutGaps) {
  const QRect area(0, 0, 1000, 701);
  const QList<QRect> h = TileRects(area, 3, TileDirection::Horizontal);
  ASSERT_EQ(h.size(), 3);
  EXPECT_EQ(h[0], QRect(0, 0, 1000, 233));
  EXPECT_EQ(h[1], QRect(0, 233, 1000, 233));
  EXPECT_EQ(h[2], QRect(0, 466, 1000, 235));  // the rest of the division
  const QList<QRect> v = TileRects(area, 2, TileDirection::Vertical);
  ASSERT_EQ(v.size(), 2);
  EXPECT_EQ(v[0], QRect(0, 0, 500, 701));
  EXPECT_EQ(v[1], QRect(500, 0, 500, 701));
  EXPECT_TRUE(TileRects(area, 0, TileDirection::Vertical).isEmpty());
  EXPECT_EQ(TileRects(QRect(10, 20, 300, 200), 1, TileDirection::Horizontal).front(), QRect(10, 20, 300, 200));
}

TEST(TileRects, AGridWhoseLastRowSharesTheWidth) {
  const QRect area(0, 0, 1000, 600);
  const QList<QRect> four = TileRects(area, 4, TileDirection::Grid);
  EXPECT_EQ(four, (QList<QRect>{QRect(0, 0, 500, 300), QRect(500, 0, 500, 300), QRect(0, 300, 500, 300),
                                QRect(500, 300, 500, 300)}));
  // Three: two columns, the last row one window of the full width.
  const QList<QRect> three = TileRects(area, 3, TileDirection::Grid);
  EXPECT_EQ(three, (QList<QRect>{QRect(0, 0, 500, 300), QRect(500, 0, 500, 300), QRect(0, 300, 1000, 300)}));
  EXPECT_EQ(TileRects(area, 1, TileDirection::Grid), QList<QRect>{area});
}

TEST(FitWindow, FixedWindowsKeepTheirSizeResizableOnesTheirLeastSize) {
  const QRect area(0, 0, 1000, 600);
  const ArrangedWindow fixed{QSize(560, 480), QSize(560, 480), true};
  const ArrangedWindow resizable{QSize(900, 500), QSize(300, 200), false};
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

TEST(CascadeRects, StepsDownAndRightAndStartsAgainWhenFull) {
  const QRect area(0, 0, 1000, 600);
  const ArrangedWindow fixed{QSize(560, 480), QSize(560, 480), true};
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
