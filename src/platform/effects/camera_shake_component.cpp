#include "platform/effects/camera_shake_component.h"

#include "platform/core/comfort.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/effects/effects_module.h"

namespace platform {

void CameraShake::OnCreate() {
  if (auto* module = Engine::Current().GetModule<EffectsModule>()) {
    module->Track(*this);
  } else {
    Log::Warn("CameraShake: no effects module installed; shakes will not show");
  }
}

void CameraShake::OnDestroy() {
  RemoveOffset();
  if (auto* module = Engine::Current().GetModule<EffectsModule>()) module->Untrack(*this);
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  if (Comfort::reducedMotion || magnitude <= 0.0f) return;
  shaker.ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime);
  ++Comfort::shown.shakes;
}

void CameraShake::ApplyOffset(float dt) {
  RemoveOffset();
  // Switched on mid-shake: the camera settles on its pose at once.
  if (Comfort::reducedMotion) shaker.Clear();
  const ShakeOffset offset = shaker.Update(dt);
  if (shaker.activeCount() == 0) return;  // nothing to put on; the pose stays untouched
  auto& t = transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  t.SetLocalPosition(restPosition_ + offset.position);
  t.SetLocalRotation(restRotation_ * EulerDegrees(offset.rotationDegrees));
  applied_ = true;
}

void CameraShake::RemoveOffset() {
  if (!applied_) return;
  applied_ = false;
  auto& t = transform();
  t.SetLocalPosition(restPosition_);
  t.SetLocalRotation(restRotation_);
}

}  // namespace platform
