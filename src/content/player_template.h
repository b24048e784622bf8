#pragma once
// The ball's object, the passers' parts and the characters they wear.

#include <vector>

#include "platform/core/engine.h"

namespace game {

// The player: ball body, collider, trail, ball models, power-up visuals, bursts, sounds.
const platform::Template& PlayerTemplate();

// The 24 character models, two per shop character; each has its animator on child 0.
const std::vector<const platform::Template*>& CharacterTemplates();

// A coin that passers scatter ahead of themselves on procedural levels.
const platform::Template& CoinTemplate();
// The sparkle where the ball flies through a coin ring.
const platform::Template& RingBurstTemplate();
// The coin's look alone, flying to a magnet ball.
const platform::Template& CoinGetTemplate();

// The look of a pipe whose mouth is `mouth` (tagged Pipe, its child 0 holding the path points):
// a green tube from the mouth through every point, a rim at each end.
void AddPipeLook(platform::Object& mouth);

// A passer's own parts, made before the level file's children so they come first: child 0 where
// the character stands, child 1 the hold point.
void AddPasserAnchors(platform::Object& passer);
// The passer's solid catch body and its hold-pose zone, after the level file's children.
void AddPasserBody(platform::Object& passer);

}  // namespace game
