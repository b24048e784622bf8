#include "level/cam.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/effects/camera_shake_component.h"

namespace game {

float Cam::FieldOfViewFor(float framedFieldOfView, float aspect) {
  if (!(aspect > 0) || std::abs(aspect - kFramedAspect) < 1e-4f) return framedFieldOfView;
  const float framedHeight = 2.0f * std::tan(glm::radians(framedFieldOfView) * 0.5f);
  // Narrower: the framed width kept. Wider: the framed area kept (height falls with the root).
  const float height = aspect < kFramedAspect ? framedHeight * kFramedAspect / aspect : framedHeight * std::sqrt(kFramedAspect / aspect);
  return glm::degrees(2.0f * std::atan(height * 0.5f));
}

void Cam::Frame() {
  auto* c = camera.get();
  if (!c || c->targetTexture) return;
  const float aspect = platform::Screen::height > 0 ? static_cast<float>(platform::Screen::width) / static_cast<float>(platform::Screen::height) : kFramedAspect;
  c->minAspect = 0;  // framed here
  c->fieldOfView = FieldOfViewFor(framedFieldOfView, aspect);
}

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
