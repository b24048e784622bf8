#pragma once
// The magnet ball's reach: a trigger of its own, moved with the ball, that hands the coins it
// touches to the player's coin contact. Only coins: the rest of the level is the ball's own.
// It also keeps the magnet upright while the ball spins under it.

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace game {

class MagnetReach : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other) override;
  void OnFrame() override;
};

}  // namespace game
