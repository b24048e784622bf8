#pragma once
// The game scene (index 0): every object in the start-up order, with every reference wired.

#include "platform/render/render_list.h"

namespace game {

void BuildGameScene();

// The sky, light and fog the scene is drawn with; the colour theme writes the fog.
platform::render::Environment& SceneEnvironment();

}  // namespace game
