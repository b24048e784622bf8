#include "level/tween_animation.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"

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

void TweenAnimation::OnFrame() {
  if (!playing_ || period <= 0) return;
  phase_ = std::fmod(phase_ + platform::Time::deltaTime / period, 1.0f);
  transform().SetLocalPosition(origin_ + swing * std::sin(phase_ * 6.2831853f));
}

}  // namespace game
