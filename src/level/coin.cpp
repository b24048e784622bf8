#include "level/coin.h"

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace game {

// Anything up and ahead of the coin (walls, platforms placed over it) makes it unreachable.
// The default query layers: every layer but the one set aside for objects casts ignore, and
// trigger volumes count as colliders.
void Coin::OnFirstActive() {
  constexpr platform::LayerMask kIgnoreCasts = 1u << 2;
  if (platform::Physics::SphereCast(transform().position(), 1.0f, platform::Vec3(1, 1, 1), nullptr, platform::kUnlimited,
                                    platform::kAllLayers & ~kIgnoreCasts, true))
    object().SetActive(false);
}

}  // namespace game
