#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

// The chest screen, as far as the game flow reaches it now.
class ChestScreen : public platform::Component {
 public:
  static inline ChestScreen* chestScreen = nullptr;
  platform::Ref<platform::Object> noThanksButton;
  void OnCreate() override { chestScreen = this; }
  void OnDestroy() override {
    if (chestScreen == this) chestScreen = nullptr;
  }
};

}  // namespace game
