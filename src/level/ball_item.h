#pragma once

#include "platform/core/component.h"

namespace game {

// Marks a ball of the shop with its place in the shop's list.
class Ball_Item : public platform::Component {
 public:
  int itemNumber = 0;
};

}  // namespace game
