#pragma once
// The hidden button that opens the developer menu after enough presses, and the menu's close.

#include "platform/core/component.h"

namespace game {

class CheatButton : public platform::Component {
 public:
  void OnCheatButtonPressed();
  // Applies and saves the menu, saves the game as after a won level and reloads the scene;
  // a refused entry keeps the menu open with its hint instead.
  void OnCheatMenuClose();
};

}  // namespace game
