#pragma once
// The developer menu's switches that parts below the menu read (interface shown, ads, keys).
// The menu (game/cheats.h) holds them and sets `current` while it exists.

namespace game {

struct DeveloperSwitches {
  static inline DeveloperSwitches* current = nullptr;

  bool cheatsEnabled = false;
  bool uiVisible = true;
  bool adsVisible = true;
  bool keysActive = false;
};

}  // namespace game
