#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"

namespace platform {

namespace {

uint64_t PackRef(const Tracked& t) { return (uint64_t(t.handleSlot()) << 32) | t.handleGeneration(); }

bool Near(const Pose& a, const Pose& b) {
  constexpr float kEps = 1e-6f;
  return glm::all(glm::lessThanEqual(glm::abs(a.position - b.position), Vec3(kEps))) &&
         std::abs(glm::dot(a.rotation, b.rotation)) >= 1.0f - kEps;
}

PhysicsModule* ModuleOrWarn() {
  PhysicsModule* m = PhysicsModule::Current();
  static bool warned = false;
  if (!m && !warned) {
    warned = true;
    Log::Warn("physics: no PhysicsModule in this engine; colliders and bodies do nothing");
  }
  return m;
}

}  // namespace

Shape BoxCollider::MakeShape(Vec3 s) const { return Shape::Box(0.5f * size * glm::abs(s)); }

Shape SphereCollider::MakeShape(Vec3 s) const {
  Vec3 a = glm::abs(s);
  return Shape::Sphere(radius * std::max({a.x, a.y, a.z}));
}

Shape CapsuleCollider::MakeShape(Vec3 s) const {
  int axis = std::clamp(direction, 0, 2);
  Vec3 a = glm::abs(s);
  float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  return Shape::Capsule(radius * across, height * a[axis], axis);
}

Pose Collider::PoseFor(const RigidBody* body) const {
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  if (body && &body->object() == &object()) return {center * scale, kIdentityRotation};
  Quat q = t.rotation();
  Vec3 p = t.position() + q * (center * scale);
  if (!body) return {p, q};
  const Transform& bt = body->transform();
  Quat inv = glm::inverse(bt.rotation());
  return {inv * (p - bt.position()), inv * q};
}

void Collider::Reattach() {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m || !id_) return;
  RigidBody* found = object().GetComponentInParent<RigidBody>();
  if (found && !found->bodyId()) found = nullptr;  // a body that is not live holds nothing
  if (found == body_.get() && m->world().colliderBody(id_) == (found ? found->bodyId() : BodyId{})) return;
  body_ = found;
  Pose pose = PoseFor(found);
  m->world().AttachCollider(id_, found ? found->bodyId() : BodyId{}, pose);
  syncedPose_ = pose;
}

void Collider::Sync() {
  const Transform& t = transform();
  uint64_t stamp = t.changeCount();
  Vec4 key = ShapeKey();
  int layer = object().layer;
  bool fieldsChanged = key != syncedKey_ || center != syncedCenter_ || isTrigger != syncedTrigger_ ||
                       layer != syncedLayer_ || material.get() != syncedMaterial_;
  if (stamp == syncedStamp_ && !fieldsChanged) return;
  PhysicsWorld& w = PhysicsModule::Current()->world();
  if (isTrigger != syncedTrigger_) w.SetColliderTrigger(id_, isTrigger);
  if (layer != syncedLayer_) w.SetColliderLayer(id_, layer);
  if (material.get() != syncedMaterial_) w.SetColliderMaterial(id_, material);
  Vec3 scale = t.lossyScale();
  if (key != syncedKey_ || scale != syncedScale_) w.SetColliderShape(id_, MakeShape(scale));
  Pose pose = PoseFor(body_.get());
  if (!Near(pose, syncedPose_)) w.SetColliderPose(id_, pose);
  syncedPose_ = pose;
  syncedStamp_ = stamp;
  syncedKey_ = key;
  syncedCenter_ = center;
  syncedScale_ = scale;
  syncedTrigger_ = isTrigger;
  syncedLayer_ = layer;
  syncedMaterial_ = material.get();
}

void Collider::OnEnable() {
  PhysicsModule* m = ModuleOrWarn();
  if (!m) return;
  if (!id_) {
    RigidBody* found = object().GetComponentInParent<RigidBody>();
    if (found && !found->bodyId()) found = nullptr;
    body_ = found;
    ColliderSettings s;
    s.shape = MakeShape(transform().lossyScale());
    s.body = found ? found->bodyId() : BodyId{};
    s.pose = PoseFor(found);
    s.layer = object().layer;
    s.isTrigger = isTrigger;
    s.material = material;
    s.userData = PackRef(*this);
    id_ = m->world().CreateCollider(s);
    syncedPose_ = s.pose;
    syncedStamp_ = transform().changeCount();
    syncedKey_ = ShapeKey();
    syncedCenter_ = center;
    syncedScale_ = transform().lossyScale();
    syncedTrigger_ = isTrigger;
    syncedLayer_ = s.layer;
    syncedMaterial_ = material.get();
  } else {
    Reattach();
    Sync();
    m->world().SetColliderEnabled(id_, true);
  }
  m->AddCollider(*this);
}

void Collider::OnDisable() {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m || !id_) return;
  m->world().SetColliderEnabled(id_, false);
  m->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  PhysicsModule* m = PhysicsModule::Current();
  if (m && id_) m->world().DestroyCollider(id_);
  id_ = {};
  body_ = nullptr;
}

}  // namespace platform
