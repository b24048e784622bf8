#include "level/tween_animation.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/ui/graphic.h"

namespace game {

void TweenAnimation::Play() {
  if (playing_) return;
  playing_ = true;
  // A paused swing goes on from where it stood; a stopped one starts over from here.
  if (paused_) {
    paused_ = false;
    return;
  }
  phase_ = 0;
  loops_ = 0;
  resting_ = false;
  origin_ = transform().localPosition();
}

void TweenAnimation::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void TweenAnimation::Stop() {
  paused_ = false;
  resting_ = false;
  if (!playing_) return;
  playing_ = false;
  transform().SetLocalPosition(origin_);
}

// A stroke: the finger shows at the start, slides out with an ease, rests, lifts away, and
// is gone a moment before it starts again.
constexpr float kShowEnd = 0.12f, kSlideEnd = 0.62f, kRestEnd = 0.72f, kLiftEnd = 0.84f;

float TweenAnimation::StrokeTravel(float phase) {
  if (phase <= kShowEnd) return 0;
  if (phase >= kSlideEnd) return 1;
  const float t = (phase - kShowEnd) / (kSlideEnd - kShowEnd);
  return t * t * (3 - 2 * t);
}

float TweenAnimation::StrokeOpacity(float phase) {
  if (phase < kShowEnd) return phase / kShowEnd;
  if (phase < kRestEnd) return 1;
  if (phase < kLiftEnd) return 1 - (phase - kRestEnd) / (kLiftEnd - kRestEnd);
  return 0;
}

void TweenAnimation::ShowStroke() {
  transform().SetLocalPosition(origin_ + swing * StrokeTravel(phase_));
  if (auto* image = GetComponent<platform::Image>()) image->color.a = StrokeOpacity(phase_);
}

void TweenAnimation::OnFrame() {
  if (!playing_ || period <= 0) return;
  if (resting_) {
    const double idle = platform::Input::secondsSinceInput();
    if (idle <= 0) touchedWhileResting_ = true;
    if (!touchedWhileResting_ || idle < againAfterIdle) return;
    resting_ = false;
    loops_ = 0;
  }
  // A moving goal or platform is part of the world: it holds while the world does.
  const auto* physics = platform::PhysicsModule::Current();
  if (motion == Motion::Swing && physics && physics->paused()) return;
  const float advanced = phase_ + platform::Time::deltaTime / period;
  phase_ = std::fmod(advanced, 1.0f);
  if (motion == Motion::Swing) {
    transform().SetLocalPosition(origin_ + swing * std::sin(phase_ * 6.2831853f));
    return;
  }
  if (advanced >= 1 && restAfterLoops > 0 && ++loops_ >= restAfterLoops) {
    // Between loops the finger is lifted and unseen: it rests there, at the start.
    resting_ = true;
    touchedWhileResting_ = false;
    phase_ = 0;
  }
  ShowStroke();
}

}  // namespace game
