#pragma once
// Plugs the outside services into the frame: web requests and ad events are advanced and
// delivered once per frame (after routines, so a completion is seen by the next frame's
// logic). The ad and rating screens are brought in step right after the ad network has
// advanced.

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace platform {

class ServiceScreens;

class ServicesModule final : public EngineModule {
 public:
  static ServicesModule& Install(Engine& engine);

  void LateFrame() override;

  // The ad and rating screens, made at the first frame and kept across scene loads.
  ServiceScreens* screens() const;

 private:
  Ref<ServiceScreens> screens_;
};

}  // namespace platform
