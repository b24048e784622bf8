#pragma once
// The characters passers wear and the balls the player throws, built from primitives with
// shared meshes and one material per colour, so a screen of them draws in a few batches.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace game {

inline constexpr int kCharacterModelCount = 24;  // two per shop character: 2k and 2k + 1
inline constexpr int kBallModelCount = 12;       // in shop order

// Each model stands with its feet at the origin, faces -z (the camera) and throws towards +x.
// Child 0 carries the Animator; a CharacterRig on the root draws the poses from it.
std::vector<std::shared_ptr<platform::Template>> MakeCharacterModels();

// Builds ball `index` (0 .. kBallModelCount-1) under `model`, fitted to a ball of `radius`.
// Ball 0 wears the shared "player" material, so the colour theme shows on the default ball.
void BuildBallModel(platform::Object& model, int index, float radius);

// The main colour of each ball, in shop order (ball 0: the theme's player colour at load).
std::vector<platform::Vec4> BallColours();

}  // namespace game
