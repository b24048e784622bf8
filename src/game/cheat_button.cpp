#include "game/cheat_button.h"

#include "game/cheats.h"
#include "game/game_manager.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "services/screen_names.h"

namespace game {

void CheatButton::OnCheatButtonPressed() {
  auto* c = Cheats::cheats;
  CHECK_OR_RETURN(c, "the developer menu");
  c->buttonPresses += 1;
  if (c->buttonPresses == c->buttonPressesToUnlock) screens::Show(screens::kDeveloperMenu);
}

void CheatButton::OnCheatMenuClose() {
  auto* c = Cheats::cheats;
  CHECK_OR_RETURN(c, "the developer menu");
  if (!c->SaveCheats()) return;  // the menu says which field to mend
  if (auto* gm = GameManager::gameManager) gm->Save(true);
  platform::LoadScene(0);
}

}  // namespace game
