/*
 * Switches its object off when the random draw is above 0.5.
 */
#include "level/random_disappear.h"

#include "platform/core/object.h"
#include "platform/core/random.h"

namespace game {

void RandomDisappear::OnFirstActive() {
  if (platform::Random::value() > 0.5f) object().SetActive(false);
}

}  // namespace game
