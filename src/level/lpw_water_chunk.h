#pragma once

#include "platform/core/component.h"

namespace game {

// Marks a water chunk in a level template.
class LPWWaterChunk : public platform::Component {};

}  // namespace game
