#include "level/smooth_follow.h"

#include <algorithm>

#include "platform/core/time.h"

namespace game {

platform::Vec3 SmoothDamp(platform::Vec3 current, platform::Vec3 target, platform::Vec3& velocity, float smoothTime,
                          float deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  // The overshoot branch divides by deltaTime, so a zero step leaves here with velocity untouched.
  if (deltaTime <= 0) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x). With smoothTime 0.3 and a 1/60 s step, x is about 0.111 and decay about
  // 0.895.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const platform::Vec3 change = current - target;
  const platform::Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  platform::Vec3 output = target + (change + temp) * decay;
  // The approximation can step past the target; land on it instead of swinging back.
  if (glm::dot(target - current, output - target) > 0) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

// A null target keeps the old offset, and OnFrame then does nothing.
void SmoothFollow::SetOffset(platform::Object* theTarget) {
  target = theTarget;
  if (theTarget) offset = transform().position() - theTarget->transform().position();
}

void SmoothFollow::SetBounds(platform::Vec3 min, platform::Vec3 max) {
  hasBounds = true;
  boundsMin = glm::min(min, max);
  boundsMax = glm::max(min, max);
}

platform::Vec3 SmoothFollow::DesiredPosition(platform::Vec3 position) const {
  if (hasBounds) position = glm::clamp(position, boundsMin, boundsMax);
  return position + offset;
}

void SmoothFollow::OnFrame() {
  auto* t = target.get();
  if (!t) return;
  const platform::Vec3 desired = DesiredPosition(t->transform().position());
  transform().SetPosition(SmoothDamp(transform().position(), desired, velocity, smoothTime, platform::Time::deltaTime));
}

}  // namespace game
