#include "platform/render/effect_renderers.h"

#include "platform/core/comfort.h"
#include "platform/core/object.h"

namespace platform {

int EffectComponent::drawLayer() const { return object().layer; }
void EffectComponent::OnEnable() { DrawList<EffectComponent>::Add(this); }
void EffectComponent::OnDisable() { DrawList<EffectComponent>::Remove(this); }
void EffectComponent::OnDestroy() { DrawList<EffectComponent>::Remove(this); }

// ---------------------------------------------------------------------------------------------
void TrailRenderer::OnEnable() {
  // The override replaces the base version, so without this call the trail would not be registered
  // for drawing.
  EffectComponent::OnEnable();
  trail.Clear();
}

void TrailRenderer::Simulate(float dt) {
  // Sums only the dt it is given, so the trail ages in simulated time. Build must get this same
  // clock, since the points are stamped with it.
  clock_ += dt;
  trail.Update(clock_, transform().position());
}

void TrailRenderer::BuildWorld(render::RenderList& list, const render::ViewBasis& view) {
  trail.Build(list, view, clock_);
}

// ---------------------------------------------------------------------------------------------
namespace {
bool Held(const ParticleSystem& p) { return p.celebration && Comfort::reducedMotion; }
}  // namespace

void ParticleSystem::Play() {
  if (!Held(*this)) emitter.Play();
}

void ParticleSystem::Emit(int count) {
  if (!Held(*this)) emitter.Emit(count, transform().localToWorld());
}

void ParticleSystem::DetachFromParent() { transform().SetParent(nullptr, true); }

void ParticleSystem::OnFirstActive() {
  if (playOnAwake) Play();
}

void ParticleSystem::Simulate(float dt) { emitter.Update(dt, transform().localToWorld()); }

void ParticleSystem::BuildWorld(render::RenderList& list, const render::ViewBasis& view) {
  emitter.Build(list, view, transform().localToWorld());
}

// ---------------------------------------------------------------------------------------------
void LineRenderer::BuildWorld(render::RenderList& list, const render::ViewBasis& view) {
  if (useWorldSpace) {
    line.Build(list, view);
    return;
  }
  // Works on a copy so the stored points stay local; transforming them in place would apply the
  // matrix again on each build. The line's width is not scaled.
  render::Line world = line;
  const Mat4 m = transform().localToWorld();
  for (Vec3& p : world.points) p = Vec3(m * Vec4(p, 1.0f));
  world.Build(list, view);
}

// ---------------------------------------------------------------------------------------------
void WorldSprite::BuildWorld(render::RenderList& list, const render::ViewBasis& view) {
  const Vec3 scale = transform().lossyScale();
  const Vec2 s = size * Vec2(scale.x, scale.y);
  list.BeginEffect(texture.get(), blend);
  if (billboard) {
    render::AddBillboard(list, view, transform().position(), s, color, uv);
  } else {
    // The object's own axes replace the camera's, so the quad turns with the object.
    const render::ViewBasis own{view.position, transform().right(), transform().up()};
    render::AddBillboard(list, own, transform().position(), s, color, uv);
  }
  list.EndEffect(transform().position());
}

}  // namespace platform
