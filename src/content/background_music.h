#pragma once
// The background tune on the mixer's music bus. The voice belongs to the mixer, not to a scene
// object, so the tune plays on across level loads; it is made on a worker the first time, so no
// frame waits for it.

#include <cstdint>

#include "platform/core/component.h"

namespace game {

class BackgroundMusic : public platform::Component {
 public:
  static constexpr std::uint32_t kVoice = 0x4D555349u;  // the mixer's source id for the tune
  void OnFrame() override;
};

}  // namespace game
