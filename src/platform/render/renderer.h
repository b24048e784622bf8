#pragma once
// The forward renderer: shadow pass, sky, opaque instanced batches, transparent things back to
// front, then the 2D overlay. One instance per GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/pipeline_state.h"
#include "platform/render/render_list.h"
#include "platform/render/shader.h"

namespace platform::render {

// An offscreen colour target a second camera or a video draws into; its texture is usable by
// any material or UI image.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const TexturePtr& texture() const { return texture_; }
  uint32_t framebuffer() const { return fbo_; }
  bool valid() const { return fbo_ != 0; }
  // A picture drawn once and then only shown needs no depth buffer: lets it go (as much memory
  // again as the colour). Drawing into the texture again makes a new one first.
  void DropDepth();
  void EnsureDepth();

 private:
  int width_, height_;
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
  TexturePtr texture_;
};

struct FrameStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int64_t worldPixels = 0;  // pixels the main camera's pass filled (fewer at a lower world scale)
  int64_t overlayPixels = 0;  // pixels the interface's triangles cover, overdraw counted
};

// Where one frame's drawing went, in seconds. Each part is waited for before the next starts,
// so the parts add up to the frame; the waits cost the driver some overlap, so only sampled
// frames are timed this way.
struct FrameTimes {
  double shadows = 0;    // the shadow map
  double world = 0;      // every camera's batching, uploads, sky, opaque and transparent passes
  double upscale = 0;    // the world's picture stretched to the window
  double interface = 0;  // panels, pictures and shapes of the interface
  double text = 0;       // glyphs: overlay draws from a coverage mask
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the interface's program and makes the GPU resources. `gles` picks the shader header.
  bool Init(bool gles, std::string* error);
  // Compiles the world's programs and makes its shadow map; the first Render with something to
  // draw does it, so a first frame that shows only the interface does not wait for them. False
  // (and `error`) on failure, after which Render draws no world.
  bool PrepareWorld(std::string* error);

  // Draws a 3D frame into `target` (nullptr = the window) over a viewport of `size` pixels.
  void Render(const RenderList& list, const CameraView& camera, const Environment& env, glm::ivec2 size,
              RenderTexture* target = nullptr);

  // Stretches `source` over the whole window (`size` pixels), filtered: the world drawn at a
  // lower scale comes to the window this way, before the interface draws at full size.
  void Upscale(const RenderTexture& source, glm::ivec2 size);

  // Draws 2D geometry in pixel coordinates (origin bottom-left) over whatever is on screen,
  // from its range `first` on (a cover of one colour there, see below, is drawn as a clear).
  void RenderOverlay(const RenderList& list, glm::ivec2 size, RenderTexture* target = nullptr, size_t first = 0);
  // The last overlay range that paints every pixel of a `size` target with one opaque colour (an
  // untextured full-screen quad), so nothing drawn before it shows; 0 when there is none.
  static size_t CoveringOverlayRange(const RenderList& list, glm::ivec2 size);

  // Off: every instance is its own draw call. Only for measuring what batching saves.
  bool batching = true;

  const FrameStats& lastFrame() const { return stats_; }

  // Times the drawing that follows into `times` (null stops): waits for the driver now, then at
  // the end of each part.
  void StartTiming(FrameTimes* times);
  const FramePlan& lastPlan() const { return plan_; }
  int shadowMapSize() const { return shadowSize_; }
  // A world drawn into fewer pixels needs fewer shadow texels for the same look on screen; the
  // map is made again at the new size (before the world is first drawn, only noted).
  void SetShadowMapSize(int size);

  // Logs each state's first draw with what it cost (the driver makes its code then).
  void SetLogFirstDraws(bool on) { logFirstDraws_ = on; }
  const PipelineStates& drawnStates() const { return drawn_; }

  // Reads back the bound target as top-to-bottom RGBA rows (PNG order).
  static std::vector<uint8_t> ReadPixels(glm::ivec2 size, RenderTexture* target = nullptr);

 private:
  void UploadInstances();
  void DrawMeshBatch(const Batch& b, Shader& shader, bool depthOnly);
  void DrawInstances(const Batch& b, Shader& shader, bool depthOnly);
  void DrawEffects(const RenderList& list, const Batch& b);
  // The program for the overlay's untextured ranges, made at their first draw; false when it
  // cannot be (they are then drawn as sprites).
  bool PrepareShapes();
  void UploadEffects(const RenderList& list);
  void ApplyBlend(BlendMode mode);
  bool MakeShadowMap();
  // Timing: waits for what was drawn so far and adds its time to `part`.
  void Lap(double FrameTimes::*part);
  // Runs `draw`, noting its state as drawn (timed and logged the first time when asked).
  template <typename Draw>
  void Submit(const PipelineState& state, Draw&& draw);
  PipelineState StateOf(ProgramId program, const Texture* texture) const;

  Shader lit_, depth_, sky_, sprite_, shape_, copy_;
  int shapeProgram_ = 0;  // 0 not compiled yet, 1 compiled, -1 failed
  int copyProgram_ = 0;   // likewise, for the stretch
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  uint32_t effectVao_ = 0, effectVbo_ = 0, effectIbo_ = 0;
  size_t effectVboCapacity_ = 0, effectIboCapacity_ = 0;
  uint32_t emptyVao_ = 0;
  uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 1024;  // filtered taps keep the edge as soft as a twice finer map
  int fogEnabled_ = 1;
  bool ready_ = false;
  bool gles_ = false;
  int worldPrograms_ = 0;  // 0 not compiled yet, 1 compiled, -1 failed
  std::string worldError_;
  FramePlan plan_;
  FrameStats stats_;
  PipelineStates drawn_;
  bool logFirstDraws_ = false;
  TargetKind target_ = TargetKind::Window;
  BlendMode blend_ = BlendMode::Opaque;
  bool depthTest_ = false;
  FrameTimes* times_ = nullptr;
  double lapStart_ = 0;
};

// Writes top-to-bottom RGBA rows as a PNG; false on an I/O error (logged).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform::render
