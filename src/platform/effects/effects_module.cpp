/*
 * Keeps a list of references to camera shakes and drives them twice a frame: PollInput takes the
 * offsets off, LateFrame puts new ones on. Shakes join and leave through Track and Untrack.
 */
#include "platform/effects/effects_module.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/effects/camera_shake_component.h"

namespace platform {

EffectsModule& EffectsModule::Install(Engine& engine) {
  if (auto* existing = engine.GetModule<EffectsModule>()) return *existing;
  return engine.AddModule(std::make_unique<EffectsModule>());
}

void EffectsModule::PollInput() {
  for (auto& ref : shakes_) {
    if (auto* s = ref.get()) s->RemoveOffset();
  }
}

void EffectsModule::LateFrame() {
  std::erase_if(shakes_, [](const Ref<CameraShake>& r) { return r.get() == nullptr; });
  for (auto& ref : shakes_) {
    if (auto* s = ref.get(); s && s->isActiveAndEnabled()) s->ApplyOffset(Time::deltaTime);
  }
}

void EffectsModule::OnSceneUnload() { shakes_.clear(); }

void EffectsModule::Track(CameraShake& shake) {
  // Keeps one entry per shake; two would advance its shaker twice in a frame.
  Untrack(shake);
  shakes_.emplace_back(&shake);
}

void EffectsModule::Untrack(CameraShake& shake) {
  std::erase_if(shakes_, [&](const Ref<CameraShake>& r) { return r.get() == &shake; });
}

}  // namespace platform
