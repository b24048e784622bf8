#pragma once
// The game camera: the start position a failed run returns it to, and four shakes. The rig
// object carries Cam and SmoothFollow; the camera sits on a child with the platform's camera
// shake, which puts its offset on after the frame's movement and takes it off before the next,
// so the follow never sees the shake.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace game {

class Cam : public platform::Component {
 public:
  static inline Cam* cam = nullptr;

  platform::Ref<platform::Camera> camera;
  platform::Vec3 startPosition{0.0f};

  void OnCreate() override { cam = this; }
  void OnDestroy() override {
    if (cam == this) cam = nullptr;
  }
  void OnFirstActive() override { startPosition = transform().position(); }

  void GoalShake() { Shake(5, 15, 0.15f, 0.15f); }
  void PerfectShake() { Shake(3, 10, 0.2f, 0.2f); }
  void LandShake() { Shake(1, 20, 0.1f, 0.2f); }
  void DeathShake() { Shake(8, 15, 0.2f, 0.2f); }
  void PushCamBack() {
    if (auto* c = camera.get()) c->fieldOfView = 70;
  }

 private:
  void Shake(float magnitude, float roughness, float fadeIn, float fadeOut);
};

}  // namespace game
