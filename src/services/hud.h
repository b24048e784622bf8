#pragma once
// What the layers below the interface show on the HUD during play: counters, the medals still
// within reach, the in-game buttons they take away, and the start of the end sequence. The
// interface manager (ui/ui_manager.h) is the one implementation and is `current` while it exists.

#include <array>

#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace game {

class Hud {
 public:
  static inline Hud* current = nullptr;

  // The first `count` key icons lit.
  virtual void ShowKeys(int count) = 0;
  // The most throws for bronze, silver and gold.
  virtual void ShowMedalGoals(const std::array<int, 3>& goals) = 0;
  // The areas before `area` checked, and the marker on `area`.
  virtual void ShowArea(int area) = 0;
  // The throw count; 0 hides it until the first throw.
  virtual void ShowShots(int shots) = 0;
  // Medal `medal` (0 bronze, 1 silver, 2 gold) is out of reach: crossed out, the next one down
  // shown as the one played for.
  virtual void LoseMedal(int medal) = 0;
  // Every medal within reach again, gold played for.
  virtual void ResetMedals() = 0;
  virtual void HideLevelSkip() = 0;
  virtual void HideInGameReset() = 0;
  // The "awesome" text over a far catch at `pos` in the world.
  virtual void ShowAwesomeText(platform::Vec3 pos) = 0;
  // The gift box on the gift screen opens.
  virtual void OpenGiftBox() = 0;
  // The end sequence after the goal, once `delay` has passed; the caller runs it as its own routine.
  virtual platform::Routine SetEndScreen(float delay) = 0;

 protected:
  Hud() = default;
  ~Hud() = default;
};

}  // namespace game
