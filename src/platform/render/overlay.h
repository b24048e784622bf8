#pragma once
// Modules that draw 2D over the 3D frame (the interface) implement this; the render module asks
// each in registration order after the 3D pass.

#include <glm/vec2.hpp>

#include "platform/render/render_list.h"

namespace platform::render {

class OverlayProvider {
 public:
  virtual ~OverlayProvider() = default;
  // Geometry in screen pixels, bottom-left origin, drawn in submission order.
  virtual void BuildOverlay(RenderList& list, glm::ivec2 screen) = 0;
};

}  // namespace platform::render
