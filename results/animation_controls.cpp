/*
 * Turns toolbar keys, slider clicks and redraws into a frame request held in an AnimationState,
 * and plays that request frame by frame. The free functions that take the state only fill in the
 * request and the slider value. AnimationPlayer::Start then reads the source, cuts the request to
 * the rows found and draws the first frame itself; later frames come from Tick on a restarted
 * timer. Both go through Step, which ends the pass after the last frame, on a pause or on a failed
 * draw. The request must be complete before Start, because Start copies its bounds into the
 * player.
 */
#include "results/animation_controls.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>

namespace quelda {

namespace {

// Indexed by ToolbarKey, so the order has to follow the enum: entry 8 is "Jump Back" and JumpBack
// is 8.
constexpr std::array<const char*, 13> kKeys = {
    "Frame", "ZoomIn", "ZoomOut", "Drag", "Pan", "Pointer", "Rewind",
    "Play", "Jump Back", "Step Back", "Jump Forward", "Step Forward", "Pause"};

// Half to the even neighbour, as the buttons have always rounded.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

std::optional<ToolbarKey> ToolbarKeyOf(const QString& key) {
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (key == QLatin1String(kKeys[i])) return static_cast<ToolbarKey>(i);
  return std::nullopt;
}

QString ToolbarKeyText(ToolbarKey key) { return QString::fromLatin1(kKeys[static_cast<int>(key)]); }

int AnimationCode(ToolbarKey key) {
  switch (key) {
    case ToolbarKey::Rewind: return 0;
    case ToolbarKey::JumpBack: return 1;
    case ToolbarKey::StepBack: return 2;
    case ToolbarKey::JumpForward: return 3;
    case ToolbarKey::StepForward: return 4;
    case ToolbarKey::Play: return 5;
    case ToolbarKey::Pause: return 6;
    default: return -1;
  }
}

// A maximum of 52 gives 10.4, so a jump of 10; a maximum of 10 still gives 2.
int JumpSize(int sliderMax) { return sliderMax > 10 ? RoundEven(sliderMax / 5.0) : 2; }

bool StepAnimation(AnimationState& a, int code) {
  const int jump = JumpSize(a.sliderMax);
  const int v = a.sliderValue;
  a.animStep = 1;
  a.animPaused = false;
  switch (code) {
    case 0:
      a.sliderValue = 0;
      a.animStart = a.animEnd = 0;
      break;
    case 1:
      // With a jump of 10, frame 25 goes back to 15, while frame 7 goes to 0 instead of below it.
      if (v >= jump) {
        a.animStart = a.animEnd = v - jump;
        a.sliderValue = v - jump;
      } else {
        a.sliderValue = 0;
        a.animStart = a.animEnd = 0;
      }
      break;
    case 2:
      a.animStart = a.animEnd = v <= 0 ? 0 : v - 1;
      break;
    case 3:
      a.animStart = v;
      // This may lie past the last row; Start cuts it to the maximum it reads.
      a.animEnd = v + jump;
      // Long jumps skip frames: a maximum of 120 gives a jump of 24 and a step of 2, so from 10
      // the pass shows 10, 12 and on to 34.
      if (jump > 10) a.animStep = RoundEven(jump / 10.0);
      break;
    case 4:
      a.animStart = v;
      a.animEnd = v + 1;
      break;
    case 5:
      a.animStart = v;
      a.animEnd = a.sliderMax;
      break;
    case 6:
      a.animPaused = true;
      break;
    default:
      return false;
  }
  return true;
}

void SliderClick(AnimationState& a) {
  const int v = a.sliderValue;
  a.animStart = v >= 2 ? v - 1 : v;
  a.animEnd = v;
  a.animStep = 1;
  a.animPaused = false;
}

void AnimationViewChoice(AnimationState& a) {
  a.sliderValue = 0;
  a.animStart = a.animEnd = 0;
  a.animStep = 1;
  a.animPaused = false;
}

void AnimationRedraw(AnimationState& a) {
  a.animStart = a.animEnd = a.sliderValue;
  if (a.animStep < 1) a.animStep = 1;
  a.animPaused = false;
}

// ---- player

AnimationPlayer::AnimationPlayer(QObject* parent) : QObject(parent) {
  timer_.setInterval(0);
  timer_.setTimerType(Qt::PreciseTimer);
  clock_ = [] {
    // Function-local static: the timer starts at the first call and is shared by every player that
    // keeps this default clock.
    static QElapsedTimer started = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    return started.elapsed();
  };
  connect(&timer_, &QTimer::timeout, this, &AnimationPlayer::Tick);
}

void AnimationPlayer::SetFrameTime(int msec) {
  frameTime_ = std::max(0, msec);
  timer_.setInterval(frameTime_);
}

void AnimationPlayer::Tick() {
  // A message box shown while a frame is drawn runs its own event loop:
  // the pass waits for it instead of drawing frames beneath it.
  if (inStep_ || !active_) return;
  // A timer may fire early; the frame on show keeps its full time.
  const qint64 waited = clock_() - shownAt_;
  // With a frame time of 40 and 33 ms elapsed, the timer is set for the remaining 7.
  if (waited < frameTime_) {
    timer_.start(static_cast<int>(frameTime_ - waited));
    return;
  }
  inStep_ = true;
  const bool more = Step();
  inStep_ = false;
  if (!more) {
    End();
    return;
  }
  timer_.start(frameTime_);
}

void AnimationPlayer::Start(AnimationState& a) {
  // A Pause during a pass is seen by that pass at its next frame.
  if (a.animPaused && active_ && state_ == &a) return;
  Stop();
  state_ = &a;
  if (!source_) return;
  const auto rows = source_->ReadRows();
  if (!rows || *rows <= 0) {
    source_->ShowMessage(rows ? kNoHeadcut : kHeadcutNotAvailable);
    emit PassEnded();
    return;
  }
  a.sliderMax = *rows - 1;
  if (a.animEnd > a.sliderMax) a.animEnd = a.sliderMax;
  next_ = a.animStart < 0 ? 0 : a.animStart;
  end_ = a.animEnd;
  step_ = a.animStep < 1 ? 1 : a.animStep;
  active_ = true;
  // The first frame is drawn at once, so that a single-frame request
  // (a step, the slider, a redraw) shows without waiting for the loop.
  if (!Step()) {
    End();
    return;
  }
  timer_.start(frameTime_);
}

bool AnimationPlayer::Step() {
  if (!active_ || !source_ || !state_) return false;
  if (next_ > end_) return false;
  AnimationState& a = *state_;
  const int frame = next_;
  a.sliderValue = frame;
  source_->SliderChanged(a.sliderMax, frame, source_->TimeText(frame));
  // Checked after the slider has moved, so on a pause the slider stands at this frame while the
  // panels still show the one before.
  if (a.animPaused) return false;
  if (!source_->DrawFrame(frame)) {
    source_->ShowMessage(kHeadcutNotAvailable);
    return false;
  }
  a.lastAnimFrame = frame;
  shownAt_ = clock_();
  next_ = frame + step_;
  // False already on the last frame, which spares an empty tick: in a pass from 3 to 4, drawing 4
  // sets next_ to 5.
  return next_ <= end_;
}

void AnimationPlayer::End() {
  // The flag is cleared before the signal, so a slot that calls Start finds no pass running, and a
  // second End stays silent.
  const bool was = active_;
  timer_.stop();
  active_ = false;
  if (was) emit PassEnded();
}

// Unlike End, emits no PassEnded: a pass replaced by a new request goes unannounced.
void AnimationPlayer::Stop() {
  timer_.stop();
  active_ = false;
}

void AnimationPlayer::Finish() {
  while (active_ && Step()) {
  }
  End();
}

}  // namespace quelda
