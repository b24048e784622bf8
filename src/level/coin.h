#pragma once

#include "platform/core/component.h"

namespace game {

// A coin pickup; hides itself when something lies in its way.
class Coin : public platform::Component {
 public:
  void OnFirstActive() override;
};

}  // namespace game
