#pragma once
// The game scene (index 0): every object in the start-up order, with every reference wired.

namespace game {

void BuildGameScene();
// What the scene shows first: the splash over everything (registered as the scene's cover).
void BuildGameSceneCover();

}  // namespace game
