#pragma once
// Draws the scene once a frame: every camera (targets first, then the main camera to the
// window), then each overlay provider (the interface) on top. Without a GL context (headless
// tests) it still runs the effect simulations so their state is right.

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/surface.h"

namespace platform {

class Camera;

class RenderModule : public EngineModule {
 public:
  // `surface` (the window) may be null: headless. With one, Render() also presents the frame.
  explicit RenderModule(render::Surface* surface);
  ~RenderModule() override;

  bool ready() const { return renderer_ != nullptr; }
  void LateFrame() override;
  void Render() override;

  // Writes the next rendered frame to a PNG.
  void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
  bool screenshotWritten() const { return screenshotWritten_; }
  const render::FrameStats& lastStats() const { return stats_; }

  // Fills a render list with what `camera` sees (used per camera, and by the benchmark).
  static void Collect(const Camera& camera, render::RenderList& list);

 private:
  void RenderCamera(Camera& camera, glm::ivec2 size, render::RenderTexture* target);
  render::Surface* window_;
  std::unique_ptr<render::Renderer> renderer_;
  render::RenderList list_, overlay_;
  std::string screenshotPath_;
  bool screenshotWritten_ = false;
  render::FrameStats stats_;
};

}  // namespace platform
