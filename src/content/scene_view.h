#pragma once
// Draws the game scene: every active LevelShape as a primitive in its shared material, seen
// through the camera lens, with the theme's fog.

#include <glm/vec2.hpp>

#include "platform/render/renderer.h"

namespace game {

class SceneView {
 public:
  void Draw(platform::render::Renderer& renderer, glm::ivec2 size);

 private:
  platform::render::RenderList list_;
};

}  // namespace game
