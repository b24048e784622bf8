#pragma once

#include "platform/core/component.h"

namespace game {

// Marks a ball model.
class Ball : public platform::Component {};

}  // namespace game
