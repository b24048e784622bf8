#pragma once
// The daily power-up screen: the new power-up's clip playing, its name, the strip of seven day
// markers and a claim button, over a dimmed game that it keeps from taking touches.

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace game {

class DailyVideoManager;

// The shipped clips, clip k - 1 showing power-up k (asset paths).
const std::vector<std::string>& PowerUpClips();

// Builds the screen on a canvas of its own, hidden, and wires it into `daily`.
void BuildDailyPowerUpScreen(DailyVideoManager& daily);

}  // namespace game
