#pragma once

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

// A ring of coins of slightly varied size.
class CoinRing : public platform::Component {
 public:
  const platform::Template* ringBurst = nullptr;  // made where the ball flies through

  void OnFirstActive() override;
};

}  // namespace game
