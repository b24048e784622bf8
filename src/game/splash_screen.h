#pragma once

#include "platform/core/component.h"

namespace game {

// Marks the splash-screen object; the flow controller removes that object.
class SplashScreen : public platform::Component {};

}  // namespace game
