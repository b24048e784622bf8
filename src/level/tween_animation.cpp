#include "level/tween_animation.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace game {

void TweenAnimation::Play() {
  if (playing_) return;
  playing_ = true;
  phase_ = 0;
  origin_ = transform().localPosition();
}

void TweenAnimation::Stop() {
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
