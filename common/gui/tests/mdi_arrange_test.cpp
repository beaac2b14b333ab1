// Horizontal and vertical tiling of the frame's child windows.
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

}  // namespace
}  // namespace quelda
