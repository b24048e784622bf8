#pragma once
// The reward bursts of the end screens are the kit's confetti, under the game's name.

#include "platform/ui/confetti.h"

namespace game {
using platform::ui::ConfettiBurst;
}  // namespace game
