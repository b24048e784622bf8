#pragma once
// Plugs the engine's effects into the frame: camera shakes are put on after everything has
// moved and taken off again before the next frame's logic runs, so a camera follow never sees
// its own shake.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace platform {

class CameraShake;

class EffectsModule final : public EngineModule {
 public:
  static EffectsModule& Install(Engine& engine);

  void PollInput() override;
  void LateFrame() override;
  void OnSceneUnload() override;

  void Track(CameraShake& shake);
  void Untrack(CameraShake& shake);

 private:
  std::vector<Ref<CameraShake>> shakes_;
};

}  // namespace platform
