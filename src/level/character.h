#pragma once

#include "platform/core/component.h"

namespace game {

// A decorative character; child 0 carries its animation, played at a random speed.
class Character : public platform::Component {
 public:
  void OnFirstActive() override;
};

}  // namespace game
