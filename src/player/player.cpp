#include "player/player.h"

#include "game/not_built.h"
#include "player/bob.h"

namespace game {

void Player::SetStartBob(Bob* bob) {
  startBob = bob;
  NotBuiltYet("Player.SetStartBob");
}

platform::Routine Player::Die() {
  NotBuiltYet("Player.Die");
  co_return;
}

void Player::ResetDie() { NotBuiltYet("Player.ResetDie"); }
void Player::EnablePlayerAfterContinueButton() { NotBuiltYet("Player.EnablePlayerAfterContinueButton"); }
void Player::UnlockPowerups() { NotBuiltYet("Player.UnlockPowerups"); }

}  // namespace game
