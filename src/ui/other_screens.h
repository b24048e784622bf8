#pragma once
// Screens of later work, as far as the game flow reaches them now.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class ContinueScreen : public platform::Component {
 public:
  static inline ContinueScreen* continueScreen = nullptr;
  void OnCreate() override { continueScreen = this; }
  void OnDestroy() override {
    if (continueScreen == this) continueScreen = nullptr;
  }
  void RestartContinueScreen();
};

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
