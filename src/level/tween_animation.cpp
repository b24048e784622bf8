#include "level/tween_animation.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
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
  origin_ = transform().localPosition();
}

void TweenAnimation::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void TweenAnimation::Stop() {
  paused_ = false;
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

void TweenAnimation::OnFrame() {
  if (!playing_ || period <= 0) return;
  phase_ = std::fmod(phase_ + platform::Time::deltaTime / period, 1.0f);
  if (motion == Motion::Swing) {
    transform().SetLocalPosition(origin_ + swing * std::sin(phase_ * 6.2831853f));
    return;
  }
  transform().SetLocalPosition(origin_ + swing * StrokeTravel(phase_));
  if (auto* image = GetComponent<platform::Image>()) image->color.a = StrokeOpacity(phase_);
}

}  // namespace game
