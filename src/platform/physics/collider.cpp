/*
 * Mirrors a collider component into the physics world. The first enable creates the world collider
 * from the transform, layer and settings; later changes reach it through the setters, or through
 * Sync, which compares the transform's change count and the layer with the synced values kept
 * here. Disabling keeps the world collider and its id for the next enable, and only destruction
 * gives them up. Poses are held in the frame of the attached body, or in world space when there is
 * none.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"

namespace platform {

namespace {

// Slot in the high 32 bits, generation in the low 32: slot 3, generation 7 gives
// 0x0000000300000007. PhysicsModule::ColliderFromUserData unpacks the same layout, so the two must
// change together.
uint64_t PackRef(const Tracked& t) { return (uint64_t(t.handleSlot()) << 32) | t.handleGeneration(); }

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product.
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

// =============================================================================================
// Shapes and fields
// =============================================================================================

Shape BoxCollider::MakeShape(Vec3 s) const { return Shape::Box(0.5f * size_ * glm::abs(s)); }

// A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2) becomes
// 1.5.
Shape SphereCollider::MakeShape(Vec3 s) const {
  Vec3 a = glm::abs(s);
  return Shape::Sphere(radius_ * std::max({a.x, a.y, a.z}));
}

// Height scales along the long axis and radius by the larger of the other two. With radius 0.5,
// height 2, direction 1 and scale (2, 3, 1), the result is radius 1 and height 6.
Shape CapsuleCollider::MakeShape(Vec3 s) const {
  int axis = std::clamp(direction_, 0, 2);
  Vec3 a = glm::abs(s);
  float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  return Shape::Capsule(radius_ * across, height_ * a[axis], axis);
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  ShapeChanged();
}

// Null before the first enable, so setters then only store their value. A disabled collider still
// has its id, and changes to it go through.
PhysicsWorld* Collider::LiveWorld() const {
  if (!id_) return nullptr;
  PhysicsModule* m = PhysicsModule::Current();
  return m ? &m->world() : nullptr;
}

void Collider::ShapeChanged() {
  // Uses the scale last synced; if the object was rescaled since, the next Sync rebuilds the
  // shape.
  if (PhysicsWorld* w = LiveWorld()) w->SetColliderShape(id_, MakeShape(syncedScale_));
}

void Collider::SetTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  if (PhysicsWorld* w = LiveWorld()) w->SetColliderTrigger(id_, isTrigger);
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  if (PhysicsWorld* w = LiveWorld()) {
    syncedPose_ = PoseFor(body_.get());
    w->SetColliderPose(id_, syncedPose_);
  }
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> material) {
  material_ = std::move(material);
  if (PhysicsWorld* w = LiveWorld()) w->SetColliderMaterial(id_, material_);
}

// =============================================================================================
// Placement in the world
// =============================================================================================

Pose Collider::PoseFor(const RigidBody* body) const {
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  // On the body's own object the two frames differ only by the offset. Body frames carry no scale,
  // so it goes into the offset: center (0, 1, 0) at scale 2 gives (0, 2, 0).
  if (body && &body->object() == &object()) return {center_ * scale, kIdentityRotation};
  Quat q = t.rotation();
  Vec3 p = t.position() + q * (center_ * scale);
  if (!body) return {p, q};
  const Transform& bt = body->transform();
  Quat inv = glm::inverse(bt.rotation());
  return {inv * (p - bt.position()), inv * q};
}

void Collider::Reattach() {
  PhysicsWorld* w = LiveWorld();
  if (!w) return;
  RigidBody* found = object().GetComponentInParent<RigidBody>();
  if (found && !found->bodyId()) found = nullptr;  // a body that is not live holds nothing
  BodyId target = found ? found->bodyId() : BodyId{};
  // Both the component and the world's body id must match, since the same RigidBody may have come
  // back with a different id.
  if (found == body_.get() && w->colliderBody(id_) == target) return;
  body_ = found;
  syncedPose_ = PoseFor(found);
  w->AttachCollider(id_, target, syncedPose_);
}

// Callers must have a current module and a created collider. A layer change alone leaves shape and
// pose untouched.
void Collider::Sync() {
  const Transform& t = transform();
  uint64_t stamp = t.changeCount();
  int layer = object().layer;
  if (stamp == syncedStamp_ && layer == syncedLayer_) return;
  PhysicsWorld& w = PhysicsModule::Current()->world();
  if (layer != syncedLayer_) {
    w.SetColliderLayer(id_, layer);
    syncedLayer_ = layer;
  }
  if (stamp == syncedStamp_) return;
  syncedStamp_ = stamp;
  Vec3 scale = t.lossyScale();
  if (scale != syncedScale_) {
    syncedScale_ = scale;
    w.SetColliderShape(id_, MakeShape(scale));
  }
  Pose pose = PoseFor(body_.get());
  // A collider that moves along with its body keeps its pose in the body's frame except for
  // rounding, and this spares the world such updates.
  if (!Near(pose, syncedPose_)) {
    syncedPose_ = pose;
    w.SetColliderPose(id_, pose);
  }
}

void Collider::OnEnable() {
  PhysicsModule* m = ModuleOrWarn();
  if (!m) return;
  if (!id_) {
    RigidBody* found = object().GetComponentInParent<RigidBody>();
    if (found && !found->bodyId()) found = nullptr;
    body_ = found;
    syncedScale_ = transform().lossyScale();
    syncedPose_ = PoseFor(found);
    syncedStamp_ = transform().changeCount();
    syncedLayer_ = object().layer;
    ColliderSettings s;
    s.shape = MakeShape(syncedScale_);
    s.body = found ? found->bodyId() : BodyId{};
    s.pose = syncedPose_;
    s.layer = syncedLayer_;
    s.isTrigger = isTrigger_;
    s.material = material_;
    s.userData = PackRef(*this);
    id_ = m->world().CreateCollider(s);
  } else {
    // While disabled the collider was off the module's list, so a new parent, a move or a layer
    // change went unseen. Both calls catch up before it takes part again.
    Reattach();
    Sync();
    m->world().SetColliderEnabled(id_, true);
  }
  // Comes last because the module copies the synced stamp and layer into its list entry.
  m->AddCollider(*this);
}

void Collider::OnDisable() {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m || !id_) return;
  m->world().SetColliderEnabled(id_, false);
  m->RemoveCollider(*this);
}

// The module's list is left to OnDisable, which has to run first while the id is still set.
void Collider::OnDestroy() {
  PhysicsModule* m = PhysicsModule::Current();
  if (m && id_) m->world().DestroyCollider(id_);
  id_ = {};
  body_ = nullptr;
}

}  // namespace platform
