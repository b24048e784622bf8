#pragma once
// When no playable level can be built from the shipped level files (no stage list, no daily
// gift levels), the game does not start into an empty world: a window shows this screen (what
// is missing, where it looked, and a way out) and the run exits non-zero; headless runs refuse
// at once with the same reason.

#include <string>

#include "platform/ui/kit_observed.h"
#include "platform/ui/kit_screen.h"

namespace game {

// Why no playable level can be built; empty when one can.
std::string WhyNoPlayableLevel();

// The screen, and the reason it shows ("noWorld.reason"), set as the scene is built.
platform::ui::NodeDecl NoWorldDeclaration();
const platform::ui::Observed<std::string>& NoWorldReason();
void SetNoWorldReason(std::string why);

inline constexpr int kNoWorldScene = 1;
void BuildNoWorldScene();

}  // namespace game
