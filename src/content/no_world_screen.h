#pragma once
// When no playable level can be built from the shipped level files (no stage list, no daily
// gift levels), the game does not start into an empty world: a window shows this screen (what
// is missing, where it looked, and a way out) and the run exits non-zero; headless runs refuse
// at once with the same reason.

#include <string>

namespace game {

// Why no playable level can be built; empty when one can.
std::string WhyNoPlayableLevel();

inline constexpr int kNoWorldScene = 1;
void BuildNoWorldScene();

}  // namespace game
