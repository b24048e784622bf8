#pragma once
// The game scene (index 0): every object in the start-up order, with every reference wired.

namespace game {

void BuildGameScene();

}  // namespace game
