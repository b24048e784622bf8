#pragma once
// The daily power-up screen: the new power-up's clip playing, its name, the strip of seven day
// markers and a claim button, over a dimmed game that it keeps from taking touches.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

class DailyVideoManager;

// The shipped clips, clip k - 1 showing power-up k (asset paths).
const std::vector<std::string>& PowerUpClips();

// Builds the screen on a canvas of its own, hidden, and wires it into `daily`.
void BuildDailyPowerUpScreen(DailyVideoManager& daily);
platform::ui::NodeDecl DailyPowerUpDeclaration();
void DailyDaysBuilt(platform::Object& days, DailyVideoManager& daily);
// The clip's player and picture on the screen's video group, built.
void DailyVideoBuilt(platform::Object& clip, DailyVideoManager& daily);

}  // namespace game
