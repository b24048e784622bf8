#include "platform/sdk/services_module.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/net/http.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/camera_shake_component.h"

namespace platform {

ServicesModule& ServicesModule::Install(Engine& engine) {
  if (auto* existing = engine.GetModule<ServicesModule>()) return *existing;
  return engine.AddModule(std::make_unique<ServicesModule>());
}

void ServicesModule::PollInput() {
  for (auto& ref : shakes_) {
    if (auto* s = ref.get()) s->RemoveOffset();
  }
}

void ServicesModule::LateFrame() {
  Http::Poll();
  // Ads count down in real time: they run while the game's time scale is 0.
  AdNetwork::Get().Poll(Time::unscaledDeltaTime);
  std::erase_if(shakes_, [](const Ref<CameraShake>& r) { return r.get() == nullptr; });
  for (auto& ref : shakes_) {
    if (auto* s = ref.get(); s && s->isActiveAndEnabled()) s->ApplyOffset(Time::deltaTime);
  }
}

void ServicesModule::OnSceneUnload() { shakes_.clear(); }

void ServicesModule::Track(CameraShake& shake) {
  Untrack(shake);
  shakes_.emplace_back(&shake);
}

void ServicesModule::Untrack(CameraShake& shake) {
  std::erase_if(shakes_, [&](const Ref<CameraShake>& r) { return r.get() == &shake; });
}

}  // namespace platform
