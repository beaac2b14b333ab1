// The animation buttons, slider and player on a fake frame source.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "common/gui/tests/qt_app.h"
#include "results/animation_controls.h"

using namespace quelda;

namespace {

class FakeSource : public FrameSource {
 public:
  std::optional<int> rows = 8;
  std::vector<int> drawn;
  std::vector<int> sliderValues;
  QString message;
  std::optional<int> ReadRows() override { return rows; }
  QString TimeText(int row) override { return QString::number(row * 0.5); }
  bool DrawFrame(int row) override {
    drawn.push_back(row);
    return true;
  }
  void ShowMessage(const QString& m) override { message = m; }
  void SliderChanged(int, int value, const QString&) override { sliderValues.push_back(value); }
};

// Runs a button (code) from slider value v and returns the frames drawn.
std::vector<int> Press(int rows, int v, int code, AnimationState* out = nullptr) {
  FakeSource src;
  src.rows = rows;
  AnimationPlayer player;
  player.SetSource(&src);
  AnimationState a;
  a.sliderMax = rows - 1;
  a.sliderValue = v;
  if (StepAnimation(a, code)) {
    player.Start(a);
    player.Finish();
  }
  if (out) *out = a;
  return src.drawn;
}

}  // namespace

TEST(ResultAnimation, ToolbarKeysAreExact) {
  EXPECT_EQ(ToolbarKeyOf("Jump Forward"), ToolbarKey::JumpForward);
  EXPECT_EQ(ToolbarKeyOf("ZoomIn"), ToolbarKey::ZoomIn);
  EXPECT_FALSE(ToolbarKeyOf("zoomin").has_value());
  EXPECT_FALSE(ToolbarKeyOf("Zoom In").has_value());
  EXPECT_EQ(AnimationCode(ToolbarKey::Pause), 6);
  EXPECT_EQ(AnimationCode(ToolbarKey::Pan), -1);
}

TEST(ResultAnimation, JumpSizes) {
  struct Case {
    int max, jump;
  };
  for (const Case c : {Case{7, 2}, Case{12, 2}, Case{13, 3}, Case{17, 3}, Case{53, 11}, Case{100, 20}})
    EXPECT_EQ(JumpSize(c.max), c.jump) << c.max;
  AnimationState a;
  a.sliderMax = 100;
  StepAnimation(a, 3);
  EXPECT_EQ(a.animStep, 2);
  a.sliderMax = 53;
  StepAnimation(a, 3);
  EXPECT_EQ(a.animStep, 1);
  a.sliderMax = 75;  // jump 15: step 2 (1.5 to even)
  StepAnimation(a, 3);
  EXPECT_EQ(a.animStep, 2);
  a.sliderMax = 125;  // jump 25: step 2 (2.5 to even)
  StepAnimation(a, 3);
  EXPECT_EQ(a.animStep, 2);
}

TEST(ResultAnimation, EachButtonsFrames) {
  test::App();
  using V = std::vector<int>;
  struct Case {
    int rows, v, code;
    V frames;
  };
  const Case cases[] = {
      {8, 5, 0, V{0}},           // Rewind
      {8, 5, 1, V{3}},           // Jump Back by 2
      {8, 1, 1, V{0}},           // Jump Back from 1 rewinds
      {8, 0, 2, V{0}},           // Step Back at 0
      {8, 4, 2, V{3}},
      {8, 6, 3, V{6, 7}},        // Jump Forward cut at the last row
      {8, 3, 4, V{3, 4}},        // Step Forward
      {8, 7, 4, V{7}},           // at the last row
      {8, 5, 5, V{5, 6, 7}},     // Play
      {8, 7, 5, V{7}},
      {101, 10, 3, V{10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
      {101, 95, 3, V{95, 97, 99}},
      {76, 0, 3, V{0, 2, 4, 6, 8, 10, 12, 14}},  // jump 15, step 2: to v + 14
      {101, 50, 1, V{30}},
  };
  for (const auto& c : cases) EXPECT_EQ(Press(c.rows, c.v, c.code), c.frames) << c.rows << " " << c.v << " " << c.code;
  EXPECT_TRUE(Press(8, 3, 9).empty());  // no such button
}

TEST(ResultAnimation, SliderDrawsTheFrameBeforeAndTheFrameChosen) {
  test::App();
  for (auto [v, expect] : {std::pair{5, std::vector<int>{4, 5}}, std::pair{1, std::vector<int>{1}},
                           std::pair{0, std::vector<int>{0}}}) {
    FakeSource src;
    AnimationPlayer player;
    player.SetSource(&src);
    AnimationState a;
    a.sliderMax = 7;
    a.animStep = 2;  // after a Jump Forward
    a.sliderValue = v;
    SliderClick(a);
    player.Start(a);
    player.Finish();
    EXPECT_EQ(src.drawn, expect) << v;
    EXPECT_EQ(a.sliderValue, v);
  }
}

TEST(ResultAnimation, PauseStopsAPlayAndAloneDrawsNothing) {
  test::App();
  FakeSource src;
  src.rows = 1000;
  AnimationPlayer player;
  player.SetSource(&src);
  player.SetFrameTime(1);
  AnimationState a;
  a.sliderMax = 999;
  StepAnimation(a, 5);  // Play from 0
  player.Start(a);
  ASSERT_TRUE(QTest::qWaitFor([&] { return src.drawn.size() >= 3; }, 10000));
  StepAnimation(a, 6);  // Pause during the Play
  player.Start(a);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Running(); }, 10000));
  const std::size_t drawn = src.drawn.size();
  EXPECT_LT(drawn, 1000u);
  EXPECT_EQ(a.sliderValue, src.drawn.back() + 1);  // the slider shows the frame it stopped at
  EXPECT_EQ(a.lastAnimFrame, src.drawn.back());
  // Pause with nothing running: the slider goes back to the start of the
  // previous range and nothing is drawn.
  StepAnimation(a, 6);
  player.Start(a);
  player.Finish();
  EXPECT_EQ(src.drawn.size(), drawn);
  EXPECT_EQ(a.sliderValue, 0);
  // After a Pause the slider, a redraw and the View choice draw again.
  a.sliderValue = 5;
  SliderClick(a);
  player.Start(a);
  player.Finish();
  EXPECT_EQ(src.drawn.back(), 5);
  AnimationRedraw(a);
  player.Start(a);
  player.Finish();
  EXPECT_EQ(src.drawn.back(), 5);
  AnimationViewChoice(a);
  player.Start(a);
  player.Finish();
  EXPECT_EQ(src.drawn.back(), 0);
}

TEST(ResultAnimation, NoRowsOrAFailureTitleTheSecondPanel) {
  test::App();
  for (auto [rows, text] : {std::pair{std::optional<int>(0), kNoHeadcut},
                            std::pair{std::optional<int>(), kHeadcutNotAvailable}}) {
    FakeSource src;
    src.rows = rows;
    AnimationPlayer player;
    player.SetSource(&src);
    AnimationState a;
    AnimationViewChoice(a);
    player.Start(a);
    player.Finish();
    EXPECT_TRUE(src.drawn.empty());
    EXPECT_EQ(src.message, text);
  }
}

// Play shows every frame for at least 1/25 s on the player's clock, however
// often the timer fires; single-frame requests draw at once.
TEST(ResultAnimation, PlayShowsEachFrameForItsFrameTime) {
  test::App();
  FakeSource src;
  src.rows = 100;
  AnimationPlayer player;
  player.SetSource(&src);
  player.SetFrameTime(kAnimationFrameMsec);
  qint64 now = 1000;
  player.SetClock([&now] { return now; });
  AnimationState a;
  a.sliderMax = 99;
  StepAnimation(a, 5);  // Play from 0
  player.Start(a);
  ASSERT_EQ(src.drawn, std::vector<int>{0});  // the first frame at once
  // Ticks a millisecond apart: a frame only when the one before has been
  // shown for its time.
  std::vector<qint64> drawnAt = {now};
  const qint64 start = now;
  while (player.Running() && now - start < 60000) {
    ++now;
    const std::size_t before = src.drawn.size();
    player.Tick();
    if (src.drawn.size() > before) drawnAt.push_back(now);
  }
  ASSERT_EQ(src.drawn.size(), 100u);
  for (std::size_t i = 1; i < drawnAt.size(); ++i)
    EXPECT_GE(drawnAt[i] - drawnAt[i - 1], kAnimationFrameMsec) << i;
  EXPECT_GE(drawnAt.back() - drawnAt.front(), 99 * kAnimationFrameMsec);  // about 4 s for 100 rows
  EXPECT_LT(drawnAt.back() - drawnAt.front(), 99 * (kAnimationFrameMsec + 2));

  // Step Forward and Step Back draw their one frame at once, without
  // waiting for the clock; a Jump Forward runs its frames as a pass.
  for (auto [code, frame] : {std::pair{4, 50}, std::pair{2, 49}}) {
    src.drawn.clear();
    a.sliderValue = 50;
    StepAnimation(a, code);
    player.Start(a);
    EXPECT_EQ(src.drawn, std::vector<int>{frame}) << code;
    player.Finish();
  }
  src.drawn.clear();
  a.sliderValue = 50;
  StepAnimation(a, 3);
  player.Start(a);
  player.Finish();
  EXPECT_EQ(src.drawn, (std::vector<int>{50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70}));
}
