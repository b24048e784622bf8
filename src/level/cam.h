#pragma once
// The game camera: its lens, the start position a failed run returns it to, and four shakes.
// The rig object carries Cam and SmoothFollow; the lens sits on a child, so a shake moves the
// view without fighting the follow.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/sdk/camera_shake.h"

namespace game {

// What the renderer needs to draw from this object's pose.
class CameraLens : public platform::Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 500;
};

class Cam : public platform::Component {
 public:
  static inline Cam* cam = nullptr;

  platform::Ref<CameraLens> camera;
  platform::Vec3 startPosition{0.0f};

  void OnCreate() override { cam = this; }
  void OnDestroy() override {
    if (cam == this) cam = nullptr;
  }
  void OnFirstActive() override;
  void OnFrame() override;

  void GoalShake() { shaker_.ShakeOnce(5, 15, 0.15f, 0.15f); }
  void PerfectShake() { shaker_.ShakeOnce(3, 10, 0.2f, 0.2f); }
  void LandShake() { shaker_.ShakeOnce(1, 20, 0.1f, 0.2f); }
  void DeathShake() { shaker_.ShakeOnce(8, 15, 0.2f, 0.2f); }
  void PushCamBack() {
    if (auto* c = camera.get()) c->fieldOfView = 70;
  }

  const platform::CameraShaker& shaker() const { return shaker_; }

 private:
  platform::CameraShaker shaker_;
  platform::Vec3 lensRestPosition_{0.0f};
  platform::Quat lensRestRotation_ = platform::kIdentityRotation;
};

}  // namespace game
