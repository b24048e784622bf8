#pragma once
// The game as an application: its name, window title, the modules it needs beyond the standard
// ones (physics, outside services) and its scene. The executable, the benchmarks and the scene
// tests all start from this one description.

#include "platform/app/app.h"

namespace game {

platform::AppDesc GameApp();

}  // namespace game
