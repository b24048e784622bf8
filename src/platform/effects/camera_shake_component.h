#pragma once
// Shakes the object it sits on (the camera). The offset is put on after the frame's movement
// and taken off by restoring the exact saved pose before the next frame's logic, so whatever
// moves the camera always works from its unshaken pose, and the camera ends exactly there.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/effects/camera_shake.h"

namespace platform {

class CameraShake : public Component {
 public:
  CameraShaker shaker;

  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

  void OnCreate() override;
  void OnDisable() override { RemoveOffset(); }
  void OnDestroy() override;

  // Called by the effects module.
  void ApplyOffset(float dt);
  void RemoveOffset();

 private:
  bool applied_ = false;
  Vec3 restPosition_{0.0f};
  Quat restRotation_ = kIdentityRotation;
};

}  // namespace platform
