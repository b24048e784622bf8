#pragma once
// Where the render module presents frames: the window, or anything else with a GL context.

#include <glm/vec2.hpp>

namespace platform::render {

class Surface {
 public:
  virtual ~Surface() = default;
  virtual glm::ivec2 drawableSize() const = 0;  // pixels
  virtual bool gles() const = 0;
  virtual void Swap() = 0;
};

}  // namespace platform::render
