#include "level/cam.h"

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace game {

void Cam::OnFirstActive() {
  startPosition = transform().position();
  if (auto* lens = camera.get()) {
    lensRestPosition_ = lens->transform().localPosition();
    lensRestRotation_ = lens->transform().localRotation();
  }
}

void Cam::OnFrame() {
  auto* lens = camera.get();
  if (!lens || (shaker_.activeCount() == 0 && shaker_.current().position == platform::Vec3(0.0f))) return;
  const platform::ShakeOffset& shake = shaker_.Update(platform::Time::deltaTime);
  lens->transform().SetLocalPosition(lensRestPosition_ + shake.position);
  lens->transform().SetLocalRotation(lensRestRotation_ * platform::EulerDegrees(shake.rotationDegrees));
}

}  // namespace game
