#pragma once
// Components for effect geometry: trails, particle systems, lines and camera-facing sprites.
// Their simulation runs in the render module's late-frame pass (scaled time), their geometry is
// built per camera.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/drawable.h"
#include "platform/render/effects.h"

namespace platform {

// Registers itself in the world-drawable list while enabled.
class EffectComponent : public Component, public WorldDrawable {
 public:
  int drawLayer() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Simulation step; dt in scaled seconds.
  virtual void Simulate(float /*dt*/) {}
};

class TrailRenderer : public EffectComponent {
 public:
  render::Trail trail;
  // Drops the ribbon, e.g. before a teleport. Re-enabling clears too, so no streak joins the
  // place it was disabled to the place it comes back.
  void Clear() { trail.Clear(); }
  void OnEnable() override;
  void Simulate(float dt) override;
  void BuildWorld(render::RenderList& list, const render::ViewBasis& view) override;

 private:
  float clock_ = 0.0f;
};

class ParticleSystem : public EffectComponent {
 public:
  render::ParticleEmitter emitter;
  bool playOnAwake = true;
  // A celebration (confetti): it does not play while the player asks for reduced motion.
  bool celebration = false;

  void Play();
  void Stop(bool clear = false) { emitter.Stop(clear); }
  bool isPlaying() const { return emitter.IsPlaying(); }
  bool isAlive() const { return emitter.IsAlive(); }
  void Emit(int count);
  // Unparents the effect keeping its world pose, so it plays on after its parent goes.
  void DetachFromParent();

  void OnFirstActive() override;
  void Simulate(float dt) override;
  void BuildWorld(render::RenderList& list, const render::ViewBasis& view) override;
};

class LineRenderer : public EffectComponent {
 public:
  render::Line line;
  bool useWorldSpace = true;  // else the points are in the object's local space

  void SetPositions(const std::vector<Vec3>& points) { line.points = points; }
  int positionCount() const { return static_cast<int>(line.points.size()); }
  void BuildWorld(render::RenderList& list, const render::ViewBasis& view) override;
};

// A camera-facing picture in the world (emoji pops, ripples).
class WorldSprite : public EffectComponent {
 public:
  render::TexturePtr texture;
  Vec4 uv{0, 0, 1, 1};
  Vec4 color{1.0f};
  Vec2 size{1.0f};  // world units, times the object's scale
  bool billboard = true;
  render::BlendMode blend = render::BlendMode::Transparent;
  void BuildWorld(render::RenderList& list, const render::ViewBasis& view) override;
};

}  // namespace platform
