// The animation controls of graph 17 (the headcut advance): the toolbar's
// key dispatch, the stepping rules of the seven animation buttons
// (StepAnimation), the slider click, and the player that runs one pass of
// the frame loop over a frame source.
//
// No nested event loop: a pass is run by the window's AnimationPlayer, one
// frame per timer tick; a new request (a button, the slider, the View choice
// or a redraw of graph 17) ends the running pass and starts its own. Every
// request but Pause clears animPaused (a Pause left set would make the next
// slider click, View choice or redraw draw nothing).
//
// A pass, given animStart, animEnd and animStep: the source is read (rows,
// or a failure); the slider's maximum becomes the last row; animEnd is cut
// to the last row; then for each frame from animStart to animEnd by
// animStep: the slider's value becomes the frame and its time is shown;
// when animPaused is set the pass ends there without drawing; otherwise both
// panels of the frame are drawn and lastAnimFrame becomes the frame.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "results/result_graph_model.h"

namespace quelda {

// Toolbar keys, compared exactly. Keys 6-12 are the animation buttons.
enum class ToolbarKey {
  Frame, ZoomIn, ZoomOut, Drag, Pan, Pointer,
  Rewind, Play, JumpBack, StepBack, JumpForward, StepForward, Pause
};
// The key of a toolbar button's text ("Frame", "ZoomIn", ..., "Jump Back",
// ...); nullopt for any other text.
std::optional<ToolbarKey> ToolbarKeyOf(const QString& key);
QString ToolbarKeyText(ToolbarKey key);
// StepAnimation's code of an animation key (0 Rewind, 1 Jump Back, 2 Step
// Back, 3 Jump Forward, 4 Step Forward, 5 Play, 6 Pause); -1 for the tools.
int AnimationCode(ToolbarKey key);

// The jump of the Jump buttons: 2, or the slider maximum / 5 rounded (half
// to even) when the maximum exceeds 10.
int JumpSize(int sliderMax);
// Sets the request of a button (code 0-6) from the slider; the slider
// moves where the button says (Rewind, Jump Back). False for another code
// (only animStep and animPaused are reset then, and no pass runs).
bool StepAnimation(AnimationState& a, int code);
// A click on the slider at its value: the frame before it and that one.
void SliderClick(AnimationState& a);
// The View choice of graph 17: slider 0, frame 0, step 1.
void AnimationViewChoice(AnimationState& a);
// A redraw of graph 17: one frame at the slider's value; step kept.
void AnimationRedraw(AnimationState& a);

// What the frame loop draws from: the headcut table of the run and its
// two panels.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Reads the run's table: the number of rows (0: "No Headcut Formed"), or
  // nullopt when reading fails ("Headcut Advance Graph Not Available").
  virtual std::optional<int> ReadRows() = 0;
  // Time text of a row (hours), shown beside the slider.
  virtual QString TimeText(int row) = 0;
  // Draws both panels of a frame; false when drawing fails.
  virtual bool DrawFrame(int row) = 0;
  // No rows, or a failure: the slider and its time are hidden and the
  // second panel titled `message`.
  virtual void ShowMessage(const QString& message) = 0;
  // The slider after a frame: maximum, value and the time text.
  virtual void SliderChanged(int max, int value, const QString& time) = 0;
};

// Play shows at most 25 frames a second.
inline constexpr int kAnimationFrameMsec = 40;

inline const QString kNoHeadcut = QStringLiteral("No Headcut Formed");
inline const QString kHeadcutNotAvailable = QStringLiteral("Headcut Advance Graph Not Available");

// Runs passes of the frame loop, one frame a tick. Each frame stays shown
// for at least the frame time (0: frames follow as fast as the event loop
// allows), measured on the player's clock, so a pass never runs faster
// than that whatever the timer does. Owned by the window; stopped when the
// window closes or another graph is chosen.
class AnimationPlayer : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<qint64()>;  // milliseconds, never decreasing

  explicit AnimationPlayer(QObject* parent = nullptr);
  void SetSource(FrameSource* source) { source_ = source; }
  // The least time a frame of a pass is shown before the next one.
  void SetFrameTime(int msec);
  int FrameTime() const { return frameTime_; }
  // The clock frames are timed on (a steady clock unless a test sets one).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Ends a running pass and starts one for the request in `a` (kept by
  // reference: Pause during a pass is seen at its next frame).
  void Start(AnimationState& a);
  void Stop();
  bool Running() const { return timer_.isActive(); }
  // Runs the current pass to its end without the timer (tests, print).
  void Finish();
  // One timer tick: the next frame when its predecessor has been shown for
  // the frame time, else nothing (the timer then waits the rest).
  void Tick();

 signals:
  void PassEnded();

 private:
  // One frame; false when the pass has ended.
  bool Step();
  void End();

  QTimer timer_;
  Clock clock_;
  int frameTime_ = 0;
  qint64 shownAt_ = 0;  // when the last frame of the pass was drawn
  FrameSource* source_ = nullptr;
  AnimationState* state_ = nullptr;
  int next_ = 0, end_ = 0, step_ = 1;
  bool active_ = false;
  bool inStep_ = false;
};

}  // namespace quelda
