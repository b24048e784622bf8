#include "platform/sdk/services_module.h"

#include "platform/core/time.h"
#include "platform/net/http.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/service_screens.h"
#include "platform/video/video_player_component.h"

namespace platform {

ServicesModule& ServicesModule::Install(Engine& engine) {
  if (auto* existing = engine.GetModule<ServicesModule>()) return *existing;
  // Video players are a service too; one install brings every per-frame service in.
  VideoModule::Install(engine);
  return engine.AddModule(std::make_unique<ServicesModule>());
}

void ServicesModule::LateFrame() {
  Http::Poll();
  // Ads count down in real time: they run while the game's time scale is 0.
  AdNetwork::Get().Poll(Time::unscaledDeltaTime);
  if (!screens_.get()) screens_ = &ServiceScreens::Create();
  screens_->Sync();
}

ServiceScreens* ServicesModule::screens() const { return screens_.get(); }

}  // namespace platform
