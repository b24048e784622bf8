#include "platform/render/render_module.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/drawable.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay.h"

namespace platform {

RenderModule::RenderModule(render::Surface* surface) : window_(surface) {
  // Leaving renderer_ null is what marks the module as not ready. A non-null renderer_ thus also
  // means window_ is non-null, which Render relies on.
  if (window_ == nullptr || !gl::Loaded()) return;
  renderer_ = std::make_unique<render::Renderer>();
  std::string error;
  if (!renderer_->Init(window_->gles(), &error)) {
    Log::Error("render: cannot start the renderer: " + error);
    renderer_.reset();
  }
}

RenderModule::~RenderModule() = default;

void RenderModule::LateFrame() {
  // By index: no copy each frame, and a list that changes under us cannot invalidate it.
  const std::vector<EffectComponent*>& effects = DrawList<EffectComponent>::items();
  for (size_t i = 0; i < effects.size(); ++i) {
    if (effects[i]->isActiveAndEnabled()) effects[i]->Simulate(Time::deltaTime);
  }
}

void RenderModule::Collect(const Camera& camera, render::RenderList& list) {
  list.Clear();
  const uint32_t mask = camera.cullingMask;
  for (MeshRenderer* r : DrawList<MeshRenderer>::items()) {
    if (!r->isActiveAndEnabled() || !r->mesh || !r->sharedMaterial) continue;
    // One mask bit per layer: layer 3 tests bit value 8. The & 31 keeps the shift within the
    // 32-bit mask.
    if ((mask & (1u << (r->object().layer & 31))) == 0) continue;
    list.AddMesh(*r->mesh, *r->sharedMaterial,
                 poseSource_ ? poseSource_(r->transform()) : r->transform().localToWorld(),
                 r->GetColor(render::Material::kColor), r->GetColor(render::Material::kEmission));
  }
  // Computed once per camera and handed to the effects and world drawables gathered below.
  const render::ViewBasis view = render::ViewBasis::FromView(camera.viewMatrix());
  for (EffectComponent* e : DrawList<EffectComponent>::items()) {
    if (!e->isActiveAndEnabled() || (mask & (1u << (e->drawLayer() & 31))) == 0) continue;
    e->BuildWorld(list, view);
  }
  for (WorldDrawable* d : DrawList<WorldDrawable>::items()) {
    if ((mask & (1u << (d->drawLayer() & 31))) == 0) continue;
    d->BuildWorld(list, view);
  }
}

namespace {

// A 64-bit running hash of what a frame shows; equal pictures give equal signatures, and a
// different one changes it with near certainty.
class Hasher {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    Mix(tail ^ (static_cast<uint64_t>(n) << 56));
  }
  template <class T>
  void Value(const T& v) {
    static_assert(std::has_unique_object_representations_v<T> || std::is_floating_point_v<T>,
                  "hash fields, not structs with padding");
    Bytes(&v, sizeof v);
  }
  void Floats(const float* f, size_t n) { Bytes(f, n * sizeof(float)); }
  template <int N>
  void Vec(const glm::vec<N, float>& v) { Floats(&v[0], N); }
  void Mat(const glm::mat4& m) { Floats(&m[0][0], 16); }
  void Texture(const render::Texture* t) {
    Value(reinterpret_cast<uintptr_t>(t));
    if (t) Value(t->contentVersion());
  }
  uint64_t value() const { return h_; }

 private:
  void Mix(uint64_t w) {
    h_ ^= w + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xFF51AFD7ED558CCDull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0xCBF29CE484222325ull;
};

void HashList(Hasher& h, const render::RenderList& list) {
  h.Value(list.meshes().size());
  for (const render::MeshDraw& d : list.meshes()) {
    h.Value(reinterpret_cast<uintptr_t>(d.mesh));
    h.Value(reinterpret_cast<uintptr_t>(d.material));
    h.Mat(d.model);
    h.Vec(d.color);
    h.Vec(d.emission);
    const render::Material& m = *d.material;
    h.Value(static_cast<int>(m.blend) | m.unlit << 4 | m.castShadows << 5 | m.receiveShadows << 6 | m.fog << 7);
    h.Value(m.renderQueue);
    h.Texture(m.texture.get());
  }
  h.Value(list.effects().size());
  for (const render::EffectDraw& e : list.effects()) {
    h.Texture(e.texture);
    h.Value(static_cast<int>(e.blend) | e.fog << 4);
    h.Value(e.firstIndex);
    h.Value(e.indexCount);
    h.Vec(e.sortPoint);
  }
  static_assert(sizeof(render::ColorVertex) == 9 * sizeof(float), "a vertex is nine floats");
  h.Value(list.effectVertices().size());
  if (!list.effectVertices().empty()) h.Floats(&list.effectVertices()[0].position.x, list.effectVertices().size() * 9);
  h.Value(list.effectIndices().size());
  h.Bytes(list.effectIndices().data(), list.effectIndices().size() * sizeof(uint32_t));
}

void HashView(Hasher& h, const render::CameraView& v) {
  h.Mat(v.view);
  h.Floats(&v.fieldOfView, 1);
  h.Floats(&v.nearPlane, 1);
  h.Floats(&v.farPlane, 1);
  h.Value(static_cast<int>(v.orthographic));
  h.Floats(&v.orthographicSize, 1);
  h.Vec(v.clearColor);
}

void HashEnvironment(Hasher& h, const render::Environment& e) {
  h.Vec(e.lightDirection);
  h.Vec(e.lightColor);
  h.Vec(e.ambient);
  h.Floats(&e.shadowStrength, 1);
  h.Value(e.shadows << 0 | e.fog << 1 | e.sky << 2);
  h.Vec(e.shadowCenter);
  h.Floats(&e.shadowRadius, 1);
  h.Vec(e.fogColor);
  h.Floats(&e.fogStart, 1);
  h.Floats(&e.fogEnd, 1);
  h.Vec(e.skyTop);
  h.Vec(e.skyHorizon);
  h.Vec(e.skyBottom);
}

}  // namespace

void RenderModule::Gather(Pass& pass, Camera& camera, glm::ivec2 size, render::RenderTexture* target) {
  pass.camera = &camera;
  pass.size = size;
  pass.target = target;
  pass.view = camera.view();
  Collect(camera, pass.list);
  render::Environment& env = pass.env;
  env = {};
  if (Light* light = Light::main()) {
    env.lightDirection = light->transform().forward();
    env.lightColor = light->color * light->intensity;
    env.shadows = light->shadows;
    env.shadowStrength = light->shadowStrength;
  } else {
    env.lightColor = Vec3(0.0f);
    env.shadows = false;
  }
  env.ambient = RenderSettings::ambientLight;
  env.fog = RenderSettings::fog;
  env.fogColor = RenderSettings::fogColor;
  env.fogStart = RenderSettings::fogStartDistance;
  env.fogEnd = RenderSettings::fogEndDistance;
  env.sky = RenderSettings::sky;
  env.skyTop = RenderSettings::skyTopColor;
  env.skyHorizon = RenderSettings::skyHorizonColor;
  env.skyBottom = RenderSettings::skyBottomColor;
  if (camera.clearFlags == Camera::Clear::SolidColor) env.sky = env.fog = false;
  // The shadow map follows what the camera looks at, where the play happens.
  env.shadowRadius = RenderSettings::shadowDistance;
  env.shadowCenter = camera.transform().position() + camera.transform().forward() * (RenderSettings::shadowDistance * 0.6f);
}

std::uint64_t RenderModule::Signature(size_t passes, size_t covered, glm::ivec2 size) const {
  Hasher h;
  h.Value(size.x);
  h.Value(size.y);
  h.Value(covered);
  h.Value(passes);
  for (size_t i = 0; i < passes; ++i) {
    const Pass& p = passes_[i];
    h.Value(reinterpret_cast<uintptr_t>(p.target));
    h.Value(p.size.x);
    h.Value(p.size.y);
    HashView(h, p.view);
    HashEnvironment(h, p.env);
    HashList(h, p.list);
  }
  HashList(h, overlay_);
  h.Value(scaleStep_);
  return h.value();
}

void RenderModule::NoteFrameWork(double seconds) {
  if (!adaptive_ || !presented_ || warmed_) return;
  workAverage_ = framesAtScale_ == 0 ? seconds : workAverage_ * 0.9 + seconds * 0.1;
  const double budget = 0.85 / (Time::targetFrameRate > 0 ? Time::targetFrameRate : 60);
  // Some frames at a scale before judging it, so one slow frame (a shader made, a level loaded)
  // does not move it; fewer when each of them is far over, as a slow device would otherwise play
  // its first level at a crawl.
  ++framesAtScale_;
  framesFarOver_ = seconds > 1.5 * budget ? framesFarOver_ + 1 : 0;
  if (framesAtScale_ < 20 && framesFarOver_ < 6) return;
  const int last = static_cast<int>(std::size(kWorldScales)) - 1;
  int step = scaleStep_;
  if (workAverage_ > budget) {
    // The world's cost goes with its pixels, the square of the scale. Counting the whole frame
    // as the world's undershoots (the interface does not shrink), so the next judgement goes on.
    const float wanted = worldScale() * static_cast<float>(std::sqrt(budget / workAverage_));
    do ++step;
    while (step < last && kWorldScales[step] > wanted);
    step = std::min(step, last);
  }
  // A step up costs the world pass about 1.4 times its pixels: only with that much room.
  if (workAverage_ < budget * 0.55 && step > 0) --step;
  if (step == scaleStep_) return;
  scaleStep_ = step;
  framesAtScale_ = 0;
  framesFarOver_ = 0;
  if (step == 0) worldTarget_.reset();
  Log::Debug("render: world drawn at " + std::to_string(kWorldScales[step]) + " of the window");
}

void RenderModule::FixWorldScale(float scale) {
  adaptive_ = false;
  int nearest = 0;
  for (int i = 0; i < static_cast<int>(std::size(kWorldScales)); ++i)
    if (std::abs(kWorldScales[i] - scale) < std::abs(kWorldScales[nearest] - scale)) nearest = i;
  scaleStep_ = nearest;
  if (nearest == 0) worldTarget_.reset();
}

void RenderModule::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  hasSignature_ = false;  // what was on screen may be gone
}

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

void RenderModule::Render() {
  presented_ = false;
  if (!renderer_ || !visible_) return;
  const double start = Now();
  parts_ = {};
  struct Total {
    FrameParts& parts;
    double start;
    ~Total() { parts.total = Now() - start; }
  } total{parts_, start};
  const glm::ivec2 size = window_->drawableSize();
  if (adaptive_ && !startChosen_ && size.x > 0 && size.y > 0) {
    startChosen_ = true;
    const int last = static_cast<int>(std::size(kWorldScales)) - 1;
    auto pixels = [&](int step) {
      return static_cast<double>(size.x) * size.y * kWorldScales[step] * kWorldScales[step];
    };
    while (scaleStep_ < last && pixels(scaleStep_) > static_cast<double>(kStartWorldPixels)) ++scaleStep_;
  }
  overlay_.Clear();
  if (auto* provider = Engine::Current().GetModule<render::OverlayProvider>()) provider->BuildOverlay(overlay_, size);
  const double built = Now();
  parts_.interfaceBuild = built - start;
  // The first frame draws only what shows. Under an interface that covers the whole window (a
  // splash) it leaves out the world and the interface beneath, so the first picture does not wait
  // for the driver to compile their shaders; the next frames draw them, still under the cover.
  const size_t covered = shownFirstFrame_ ? 0 : render::Renderer::CoveringOverlayRange(overlay_, size);
  std::vector<Camera*> cameras = covered > 0 ? std::vector<Camera*>() : DrawList<Camera>::items();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  size_t passes = 0;
  auto pass = [&]() -> Pass& {
    if (passes_.size() <= passes) passes_.emplace_back();
    return passes_[passes++];
  };
  for (Camera* c : cameras) {
    if (c->isActiveAndEnabled() && c->targetTexture)
      Gather(pass(), *c, {c->targetTexture->width(), c->targetTexture->height()}, c->targetTexture.get());
  }
  const size_t targets = passes;
  if (Camera* main = covered > 0 ? nullptr : Camera::main()) Gather(pass(), *main, size, nullptr);

  const std::uint64_t signature = Signature(passes, covered, size);
  parts_.gather = Now() - built;

  const bool forced = !screenshotPath_.empty() || capture_;
  if (hasSignature_ && signature == signature_ && !forced) return;
  signature_ = signature;
  hasSignature_ = true;
  shownFirstFrame_ = true;

  stats_ = {};
  // From the third frame (the splash alone, then the world's first), what a lower world scale
  // draws with is drawn once ahead of need, so play does not stall on it later.
  warmed_ = adaptive_ && scaleStep_ == 0 && presentedFrames_ > 1 && passes > targets &&
            warmup_.Step(*renderer_, passes_[targets].list, passes_[targets].view, passes_[targets].env);
  parts_.timed = timingEvery_ > 0 && presentedFrames_ % static_cast<std::uint64_t>(timingEvery_) == 0;
  renderer_->StartTiming(parts_.timed ? &parts_.draw : nullptr);
  // Shadow texels in step with the world's pixels (1024 at full scale, 512 at half).
  renderer_->SetShadowMapSize(std::max(512, static_cast<int>(std::lround(8.0f * worldScale())) * 128));
  for (size_t i = 0; i < passes; ++i) {
    Pass& p = passes_[i];
    glm::ivec2 drawSize = p.size;
    render::RenderTexture* drawTarget = p.target;
    const bool world = i >= targets;
    if (world && scaleStep_ > 0) {
      const glm::ivec2 scaled = glm::max(glm::ivec2(1), glm::ivec2(glm::vec2(size) * worldScale() + 0.5f));
      if (!worldTarget_ || worldTarget_->width() != scaled.x || worldTarget_->height() != scaled.y)
        worldTarget_ = std::make_unique<render::RenderTexture>(scaled.x, scaled.y);
      if (worldTarget_->valid()) {
        drawSize = scaled;
        drawTarget = worldTarget_.get();
      }
    }
    renderer_->Render(p.list, p.view, p.env, drawSize, drawTarget);
    stats_.drawCalls += renderer_->lastFrame().drawCalls;
    stats_.shadowDrawCalls += renderer_->lastFrame().shadowDrawCalls;
    stats_.instances += renderer_->lastFrame().instances;
    if (world) stats_.worldPixels = static_cast<int64_t>(drawSize.x) * drawSize.y;
    if (world && drawTarget != nullptr) renderer_->Upscale(*drawTarget, size);
    if (!world && p.camera->renderOnce) p.camera->SetEnabled(false);
  }
  if (passes == targets) {
    render::CameraView none;
    render::Environment env;
    env.sky = false;
    static const render::RenderList nothing;
    renderer_->Render(nothing, none, env, size, nullptr);  // clears the window
  }
  renderer_->RenderOverlay(overlay_, size, nullptr, covered);
  stats_.drawCalls += renderer_->lastFrame().drawCalls;
  stats_.overlayPixels = renderer_->lastFrame().overlayPixels;
  renderer_->StartTiming(nullptr);
  if (!screenshotPath_.empty()) {
    screenshotWritten_ = render::WritePng(screenshotPath_, size.x, size.y, render::Renderer::ReadPixels(size));
    if (screenshotWritten_) Log::Info("render: wrote " + screenshotPath_);
    screenshotPath_.clear();
  }
  if (capture_) capture_(size, render::Renderer::ReadPixels(size));
  const double swap = Now();
  window_->Swap();
  parts_.present = Now() - swap;
  presented_ = true;
  ++presentedFrames_;
}

}  // namespace platform
