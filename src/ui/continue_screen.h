#pragma once

#include "platform/core/component.h"

namespace game {

// The continue screen, as far as the game flow reaches it now.
class ContinueScreen : public platform::Component {
 public:
  static inline ContinueScreen* continueScreen = nullptr;
  void OnCreate() override { continueScreen = this; }
  void OnDestroy() override {
    if (continueScreen == this) continueScreen = nullptr;
  }
  void RestartContinueScreen();
};

}  // namespace game
