/*
 * Decides once, shortly after activation, whether the key shows: the keys switch must be on and
 * currentLevel at least 3, otherwise both parts are left as they were.
 */
#include "level/key.h"

#include "game/cheats.h"
#include "level/level_manager.h"

namespace game {

platform::Routine Key::Appear() {
  co_await platform::Wait(0.01);
  const bool keysOn = Cheats::cheats && Cheats::cheats->keysActive;
  const bool levelReached = LevelManager::levelManager && LevelManager::levelManager->currentLevel >= 3;
  if (keysOn && levelReached) {
    if (auto* t = trigger.get()) t->SetEnabled(true);
    if (auto* m = mesh.get()) m->SetEnabled(true);
  }
}

}  // namespace game
