/*
 * Forwards a shake to the component on the camera's own object, not on the rig that holds Cam; if
 * either is missing, it warns and does nothing.
 */
#include "level/cam.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/effects/camera_shake_component.h"

namespace game {

void Cam::Shake(float magnitude, float roughness, float fadeIn, float fadeOut) {
  auto* c = camera.get();
  auto* shake = c ? c->object().GetComponent<platform::CameraShake>() : nullptr;
  if (!shake) {
    platform::Log::Warn("camera: no camera shake on the game camera");
    return;
  }
  shake->ShakeOnce(magnitude, roughness, fadeIn, fadeOut);
}

}  // namespace game
