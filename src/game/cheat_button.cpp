/*
 * Counts presses until the developer menu opens, and closes it by applying, saving and reloading.
 */
#include "game/cheat_button.h"

#include "game/cheats.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"

namespace game {

void CheatButton::OnCheatButtonPressed() {
  auto* c = Cheats::cheats;
  if (!c) return;
  c->buttonPresses += 1;
  // Equality means further presses do not open it again.
  if (c->buttonPresses == c->buttonPressesToUnlock)
    if (auto* menu = c->cheatMenu.get()) menu->SetActive(true);
}

void CheatButton::OnCheatMenuClose() {
  auto* c = Cheats::cheats;
  if (!c || !c->SaveCheats()) return;
  if (auto* gm = GameManager::gameManager) gm->Save(true);
  platform::LoadScene(0);
}

}  // namespace game
