#pragma once
// Draws, ahead of need, what a lower world scale would otherwise make the driver build in the
// middle of play: the world drawn into a picture (a colour-and-depth target, whose format differs
// from the window's) and that picture stretched onto the window. On a software driver those first
// draws cost 80-130 ms each. Each step is one frame's extra work, taken in the first frames of a
// launch, under the splash.

#include <memory>

#include <glm/vec2.hpp>

#include "platform/render/renderer.h"

namespace platform::render {

class PipelineWarmup {
 public:
  // Takes the next step, if any is left: `list`, `view` and `env` are the main camera's for this
  // frame. Draws only outside what the frame goes on to paint over. True when it drew.
  bool Step(Renderer& renderer, const RenderList& list, const CameraView& view, const Environment& env);
  bool done() const { return step_ >= kSteps; }

 private:
  static constexpr int kSteps = 2;
  int step_ = 0;
  std::unique_ptr<RenderTexture> picture_;
};

}  // namespace platform::render
