#include "level/key.h"

#include "level/level_manager.h"
#include "services/developer_switches.h"

namespace game {

platform::Routine Key::Appear() {
  co_await platform::Wait(0.01);
  const bool keysOn = DeveloperSwitches::current && DeveloperSwitches::current->keysActive;
  const bool levelReached = LevelManager::levelManager && LevelManager::levelManager->currentLevel >= 3;
  if (keysOn && levelReached) {
    if (auto* t = trigger.get()) t->SetEnabled(true);
    if (auto* m = mesh.get()) m->SetEnabled(true);
  }
}

}  // namespace game
