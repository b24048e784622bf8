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
  // The vertical field of view on the 9:16 phone the levels are framed for. Other shapes see
  // the same width on narrower windows and the same area on wider ones, so a level fills a
  // desktop window as it fills a phone instead of standing small in the sky.
  float framedFieldOfView = 60;
  static constexpr float kFramedAspect = 9.0f / 16.0f;
  // The vertical field of view for a window of this aspect (width / height).
  static float FieldOfViewFor(float framedFieldOfView, float aspect);

  void OnCreate() override { cam = this; }
  void OnDestroy() override {
    if (cam == this) cam = nullptr;
  }
  void OnFirstActive() override {
    startPosition = transform().position();
    Frame();
  }
  // Late in the frame, so a resized window is framed before it is drawn.
  void OnFrame() override { Frame(); }

  void GoalShake() { Shake(5, 15, 0.15f, 0.15f); }
  void PerfectShake() { Shake(3, 10, 0.2f, 0.2f); }
  void LandShake() { Shake(1, 20, 0.1f, 0.2f); }
  void DeathShake() { Shake(8, 15, 0.2f, 0.2f); }
  void PushCamBack() {
    framedFieldOfView = 70;
    Frame();
  }

 private:
  void Frame();
  void Shake(float magnitude, float roughness, float fadeIn, float fadeOut);
};

}  // namespace game
