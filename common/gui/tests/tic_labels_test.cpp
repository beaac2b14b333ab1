// Which tic numbers are printed where they would cover one another: every
// s-th of an axis from the first, at the smallest stride s that clears them,
// and a y number at the corner the x axis shares left out.
#include <gtest/gtest.h>

#include <vector>

#include "common/gui/canvas.h"
#include "common/gui/tic_labels.h"

namespace quelda {
namespace {

std::vector<QString> Printed(const RecordingCanvas& c) {
  std::vector<QString> out;
  for (const auto& t : c.Texts()) out.push_back(t.text);
  return out;
}

TEST(TicLabels, EveryStrideThNumberFromTheFirst) {
  struct Case {
    double spacing;  // user units from tic to tic; numbers 3 units wide, gap 1
    std::vector<QString> printed;
  };
  const Case cases[] = {
      {4, {"100", "101", "102", "103", "104", "105", "106"}},  // touching at the gap only
      {3.5, {"100", "102", "104", "106"}},
      {2, {"100", "102", "104", "106"}},
      {1.5, {"100", "103", "106"}},
      {0.1, {"100"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    TicLabels numbers(canvas);
    for (int k = 0; k <= 6; ++k) numbers.Under(k * c.spacing, 10, QString::number(100 + k));
    numbers.Print();
    EXPECT_EQ(Printed(canvas), c.printed) << c.spacing;
    // Each printed number stays centred on its own tic.
    for (const auto& t : canvas.Texts())
      EXPECT_DOUBLE_EQ(t.x1 + 1.5, (t.text.toInt() - 100) * c.spacing) << c.spacing;
  }
}

TEST(TicLabels, YNumbersThinOnTheirOwnAndGiveWayAtTheCorner) {
  RecordingCanvas canvas;
  TicLabels numbers(canvas);
  // Up the y axis, half a line apart: every second one.
  for (int k = 0; k <= 4; ++k) numbers.Beside(0, 10 - 0.5 * k, QString::number(k));
  // The x axis's first number under the corner covers the y axis's 0.
  numbers.Under(0, 10, QStringLiteral("x"));
  numbers.Print();
  EXPECT_EQ(Printed(canvas), (std::vector<QString>{"2", "4", "x"}));
  // A y number ends at its tic's side, centred down on it; printed in the
  // order given.
  EXPECT_DOUBLE_EQ(canvas.Texts()[0].x1, -1);
  EXPECT_DOUBLE_EQ(canvas.Texts()[0].y1, 9 - 0.5);
  // Print empties the list.
  numbers.Print();
  EXPECT_EQ(canvas.Texts().size(), 3u);
}

}  // namespace
}  // namespace quelda
