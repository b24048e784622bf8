#pragma once

#include "platform/core/component.h"

namespace game {

// Marks a trail of coins in a level template.
class CoinTrail : public platform::Component {};

}  // namespace game
