/*
 * Shrinks the ring once, subtracting the same random amount, at most 0.15, from each axis.
 */
#include "level/coin_ring.h"

#include "platform/core/object.h"
#include "platform/core/random.h"

namespace game {

void CoinRing::OnFirstActive() {
  const float s = platform::Random::Range(0.0f, 0.15f);
  transform().SetLocalScale(transform().localScale() - platform::Vec3(s));
}

}  // namespace game
