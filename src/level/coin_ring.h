#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

// A ring of coins of slightly varied size.
class CoinRing : public platform::Component {
 public:
  platform::Ref<platform::Object> ringBurst;  // burst played when the ball flies through

  void OnFirstActive() override;
};

}  // namespace game
