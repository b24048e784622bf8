#pragma once

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace game {

// On a scene that leads into the game: loads the game scene as soon as it is created.
class Load : public platform::Component {
 public:
  void OnCreate() override { platform::LoadScene(0); }
};

}  // namespace game
