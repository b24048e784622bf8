#pragma once
// Draws the scene once a frame: every camera (targets first, then the main camera to the
// window), then each overlay provider (the interface) on top. Without a GL context (headless
// tests) it still runs the effect simulations so their state is right.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/pipeline_warmup.h"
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
  // Draws and presents the frame only when what it shows changed since the last one presented
  // (what each camera sees, the environment, the interface, the textures they use, the size):
  // a still screen costs no drawing and no swap.
  void Render() override;

  // Whether the last Render() drew and presented a new picture.
  bool presentedLastFrame() const { return presented_; }
  std::uint64_t presentedFrames() const { return presentedFrames_; }
  // The next frame is drawn even if it shows the same (the window lost its contents: exposed).
  void Invalidate() { hasSignature_ = false; }
  // Hidden or minimised: nothing is drawn at all until shown again, which draws afresh.
  void SetVisible(bool visible);
  bool visible() const { return visible_; }

  // The main camera's picture is drawn at `worldScale` of the window's size per side and
  // stretched to it; the interface always draws at the window's pixels. Adaptive (windowed
  // play): the scale follows the measured work of drawn frames, down a step while they overrun
  // their period, up a step once they have ample room. It starts at the highest step whose world
  // is no larger than kStartWorldPixels. Otherwise (screenshots) it stays 1.
  void SetAdaptiveWorldScale(bool adaptive) { adaptive_ = adaptive; }
  // The device is unknown at launch: the world starts no larger than a 540x960 window's and rises
  // once frames have room, rather than drawing its first seconds at several times the budget.
  static constexpr int64_t kStartWorldPixels = 540 * 960;
  // Holds the world at the step nearest `scale`, whatever the frame time.
  void FixWorldScale(float scale);
  float worldScale() const { return kWorldScales[scaleStep_]; }
  // The work (logic and drawing, not the wait) of the frame just made, in seconds.
  void NoteFrameWork(double seconds);

  // Writes the next rendered frame to a PNG.
  void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
  bool screenshotWritten() const { return screenshotWritten_; }
  // Hands every rendered frame (RGBA, rows top to bottom) to `capture` before it is shown, for
  // tools that record the game; an empty function stops it. Every frame is then drawn.
  using FrameCapture = std::function<void(glm::ivec2 size, const std::vector<uint8_t>& rgba)>;
  void SetFrameCapture(FrameCapture capture) { capture_ = std::move(capture); }
  const render::FrameStats& lastStats() const { return stats_; }

  // Where a frame's render goes, in seconds. The CPU parts are measured every frame; the
  // drawing is split (and `timed` set) only on every `every`-th presented frame once
  // SetFrameTiming is on, as waiting for each part slows that frame a little.
  struct FrameParts {
    double interfaceBuild = 0;  // the interface's geometry, made on the CPU
    double gather = 0;          // what the cameras see, collected and compared with the last frame
    render::FrameTimes draw;
    double present = 0;  // the swap
    double total = 0;    // the whole of Render()
    bool timed = false;
  };
  void SetFrameTiming(int every) {
    timingEvery_ = every;
    if (renderer_) renderer_->SetLogFirstDraws(every > 0);
  }
  const FrameParts& lastParts() const { return parts_; }

  // Fills a render list with what `camera` sees (used per camera, and by the benchmark).
  static void Collect(const Camera& camera, render::RenderList& list);

  // Where meshes are drawn: their transform's pose unless a source of drawn poses is set
  // (the physics module's poses interpolated between steps, so motion is smooth at any rate).
  using PoseSource = Mat4 (*)(const Transform&);
  static void SetPoseSource(PoseSource source) { poseSource_ = source; }

 private:
  // One camera's part of the frame, gathered before anything is drawn.
  struct Pass {
    Camera* camera = nullptr;
    glm::ivec2 size{0};
    render::RenderTexture* target = nullptr;
    render::CameraView view;
    render::Environment env;
    render::RenderList list;
  };
  void Gather(Pass& pass, Camera& camera, glm::ivec2 size, render::RenderTexture* target);
  std::uint64_t Signature(size_t passes, size_t covered, glm::ivec2 size) const;
  render::Surface* window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::vector<Pass> passes_;  // kept between frames so their lists keep their capacity
  render::RenderList overlay_;
  std::string screenshotPath_;
  bool screenshotWritten_ = false;
  FrameCapture capture_;
  render::FrameStats stats_;
  FrameParts parts_;
  int timingEvery_ = 0;
  bool shownFirstFrame_ = false;
  bool visible_ = true;
  bool presented_ = false;
  bool hasSignature_ = false;
  std::uint64_t signature_ = 0;
  std::uint64_t presentedFrames_ = 0;
  static inline PoseSource poseSource_ = nullptr;

  static constexpr float kWorldScales[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  bool adaptive_ = false;
  bool startChosen_ = false;
  int scaleStep_ = 0;
  int framesAtScale_ = 0;
  int framesFarOver_ = 0;  // drawn frames in a row far over their period
  double workAverage_ = 0;
  std::unique_ptr<render::RenderTexture> worldTarget_;
  render::PipelineWarmup warmup_;
  bool warmed_ = false;  // this frame also drew ahead of need: its time says nothing of the scale
};

}  // namespace platform
