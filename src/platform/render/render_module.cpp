/*
 * Runs the frame: effects are simulated in LateFrame, then Render builds the overlay, draws
 * cameras with a target texture, draws the main camera to the window, puts the overlay on top and
 * swaps. Each camera pass refills the shared list through Collect and builds its environment from
 * the main light and the render settings. Without a working renderer, Render returns at once while
 * the simulation still runs.
 */
#include "platform/render/render_module.h"

#include <algorithm>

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

void RenderModule::RenderCamera(Camera& camera, glm::ivec2 size, render::RenderTexture* target) {
  Collect(camera, list_);
  render::Environment env;
  if (Light* light = Light::main()) {
    env.lightDirection = light->transform().forward();
    env.lightColor = light->color * light->intensity;
    env.shadows = light->shadows;
    env.shadowStrength = light->shadowStrength;
  } else {
    // The defaults describe a lit scene, so without a main light both the light and its shadows
    // must be switched off; ambient remains.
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
  // A plain background turns fog off as well as the sky, overriding the settings copied above.
  if (camera.clearFlags == Camera::Clear::SolidColor) env.sky = env.fog = false;
  // The shadow map follows what the camera looks at, where the play happens.
  env.shadowRadius = RenderSettings::shadowDistance;
  // A shadow distance of 50 centres the map 30 units ahead of the camera with radius 50, so it
  // also reaches 20 units behind.
  env.shadowCenter = camera.transform().position() + camera.transform().forward() * (RenderSettings::shadowDistance * 0.6f);
  renderer_->Render(list_, camera.view(), env, size, target);
  // The renderer restarts its counters on every call, so they are added up here after each camera.
  stats_.drawCalls += renderer_->lastFrame().drawCalls;
  stats_.shadowDrawCalls += renderer_->lastFrame().shadowDrawCalls;
  stats_.instances += renderer_->lastFrame().instances;
}

void RenderModule::Render() {
  if (!renderer_) return;
  stats_ = {};
  const glm::ivec2 size = window_->drawableSize();
  overlay_.Clear();
  if (auto* provider = Engine::Current().GetModule<render::OverlayProvider>()) provider->BuildOverlay(overlay_, size);
  // The first frame draws only what shows. Under an interface that covers the whole window (a
  // splash) it leaves out the world and the interface beneath, so the first picture does not wait
  // for the driver to compile their shaders; the next frames draw them, still under the cover.
  const size_t covered = shownFirstFrame_ ? 0 : render::Renderer::CoveringOverlayRange(overlay_, size);
  shownFirstFrame_ = true;
  std::vector<Camera*> cameras = covered > 0 ? std::vector<Camera*>() : DrawList<Camera>::items();
  // Sorts a copy, leaving the draw list's own order alone; cameras of equal depth keep their
  // order.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cameras) {
    // Targets are filled before the main camera draws, so its materials can show this frame's
    // picture.
    if (c->isActiveAndEnabled() && c->targetTexture) {
      RenderCamera(*c, {c->targetTexture->width(), c->targetTexture->height()}, c->targetTexture.get());
      // Switched off only after it has drawn, so a one-shot camera gets its single picture.
      if (c->renderOnce) c->SetEnabled(false);
    }
  }
  if (Camera* main = covered > 0 ? nullptr : Camera::main()) {
    RenderCamera(*main, size, nullptr);
  } else {
    render::CameraView none;
    render::Environment env;
    env.sky = false;
    renderer_->Render(list_, none, env, size, nullptr);  // clears the window
  }
  renderer_->RenderOverlay(overlay_, size, nullptr, covered);
  stats_.drawCalls += renderer_->lastFrame().drawCalls;
  // Pixels are read before Swap, since the back buffer's content is undefined afterwards. The path
  // is cleared even if writing fails, so a request gets one try.
  if (!screenshotPath_.empty()) {
    screenshotWritten_ = render::WritePng(screenshotPath_, size.x, size.y, render::Renderer::ReadPixels(size));
    if (screenshotWritten_) Log::Info("render: wrote " + screenshotPath_);
    screenshotPath_.clear();
  }
  if (capture_) capture_(size, render::Renderer::ReadPixels(size));
  window_->Swap();
}

}  // namespace platform
