#include "platform/render/pipeline_warmup.h"

namespace platform::render {

namespace {
// Sides that are not powers of two, like a scaled window's: the driver's code differs for them.
constexpr glm::ivec2 kPictureSize{6, 10};
}  // namespace

bool PipelineWarmup::Step(Renderer& renderer, const RenderList& list, const CameraView& view, const Environment& env) {
  if (done()) return false;
  if (step_ == 0) {
    picture_ = std::make_unique<RenderTexture>(kPictureSize.x, kPictureSize.y);
    if (!picture_->valid()) {
      picture_.reset();
      step_ = kSteps;
      return false;
    }
    // The whole world pass (sky, lit batches, effects) into a picture of the scaled world's format.
    renderer.Render(list, view, env, kPictureSize, picture_.get());
  } else {
    // The stretch, into a corner of the window the frame then clears or covers.
    renderer.Upscale(*picture_, kPictureSize * 2);
    picture_.reset();
  }
  ++step_;
  return true;
}

}  // namespace platform::render
