#pragma once
// Plugs the outside services into the frame: web requests and ad events are advanced and
// delivered once per frame (after routines, so a completion is seen by the next frame's
// logic), and camera shakes are put on after everything has moved and taken off again
// before the next frame's logic runs, so a camera follow never sees its own shake.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace platform {

class CameraShake;

class ServicesModule final : public EngineModule {
 public:
  static ServicesModule& Install(Engine& engine);

  void PollInput() override;
  void LateFrame() override;
  void OnSceneUnload() override;

  void Track(CameraShake& shake);
  void Untrack(CameraShake& shake);

 private:
  std::vector<Ref<CameraShake>> shakes_;
};

}  // namespace platform
