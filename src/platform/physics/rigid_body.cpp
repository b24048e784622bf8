/*
 * Keeps a component's stored settings and its simulated body in step across enabling and
 * disabling. Property setters write props_ first and then push the whole set to the world if a
 * body exists, so props_ outlives each body and seeds the next one. Velocity and force calls go to
 * the world while a body exists and otherwise wait in the pending fields until OnEnable hands them
 * over. Enabling and disabling both make the affected colliders reattach after id_ has taken its
 * new value.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"

namespace platform {

namespace {
// Null means there is no body or no current module, and callers then use their stored values or do
// nothing. A null handle never reaches the world through here.
PhysicsWorld* WorldOf(BodyId id) {
  if (!id) return nullptr;
  PhysicsModule* m = PhysicsModule::Current();
  return m ? &m->world() : nullptr;
}
}  // namespace

void RigidBody::Apply() {
  if (PhysicsWorld* w = WorldOf(id_)) w->SetBodyProperties(id_, props_);
}

void RigidBody::SetMass(float mass) {
  props_.mass = mass;
  Apply();
}
void RigidBody::SetDrag(float drag) {
  props_.drag = drag;
  Apply();
}
void RigidBody::SetAngularDrag(float angularDrag) {
  props_.angularDrag = angularDrag;
  Apply();
}
void RigidBody::SetKinematic(bool kinematic) {
  if (props_.kinematic == kinematic) return;
  props_.kinematic = kinematic;
  // A velocity parked before enabling is dropped, or OnEnable would hand it to a body that is now
  // kinematic.
  if (kinematic) pendingVelocity_ = pendingAngularVelocity_ = Vec3(0.0f);
  Apply();
}
void RigidBody::SetUseGravity(bool useGravity) {
  props_.useGravity = useGravity;
  Apply();
}
void RigidBody::SetContinuousCollision(bool on) {
  props_.continuousCollision = on;
  Apply();
}
void RigidBody::SetFreezePosition(bool x, bool y, bool z) {
  props_.freezePosition = {x, y, z};
  Apply();
}

Vec3 RigidBody::velocity() const {
  PhysicsWorld* w = WorldOf(id_);
  return w ? w->velocity(id_) : pendingVelocity_;
}
void RigidBody::SetVelocity(Vec3 v) {
  if (PhysicsWorld* w = WorldOf(id_)) w->SetVelocity(id_, v);
  else if (!props_.kinematic) pendingVelocity_ = v;
}
Vec3 RigidBody::angularVelocity() const {
  PhysicsWorld* w = WorldOf(id_);
  return w ? w->angularVelocity(id_) : pendingAngularVelocity_;
}
void RigidBody::SetAngularVelocity(Vec3 v) {
  if (PhysicsWorld* w = WorldOf(id_)) w->SetAngularVelocity(id_, v);
  else if (!props_.kinematic) pendingAngularVelocity_ = v;
}
void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (PhysicsWorld* w = WorldOf(id_)) w->AddForce(id_, force, mode);
  else if (!props_.kinematic) pendingForces_.emplace_back(force, mode);
}
bool RigidBody::IsSleeping() const {
  PhysicsWorld* w = WorldOf(id_);
  return w && w->IsSleeping(id_);
}
void RigidBody::WakeUp() {
  if (PhysicsWorld* w = WorldOf(id_)) w->WakeUp(id_);
}

void RigidBody::OnEnable() {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m) return;
  PhysicsWorld& w = m->world();
  BodySettings s;
  s.pose = {transform().position(), transform().rotation()};
  s.properties = props_;
  // Slot in the high 32 bits, generation in the low: slot 3, generation 7 gives
  // 0x0000000300000007. Widening comes before the shift so the slot's bits survive it.
  s.userData = (uint64_t(handleSlot()) << 32) | handleGeneration();
  id_ = w.CreateBody(s);
  writtenStamp_ = transform().changeCount();
  wasAwake_ = true;
  m->AddBody(*this);
  // Colliders here and below (up to a nearer body) become this body's shape.
  for (Collider* c : object().GetComponentsInChildren<Collider>(true))
    if (c->colliderId() && c->isActiveAndEnabled()) c->Reattach();
  if (pendingVelocity_ != Vec3(0.0f)) w.SetVelocity(id_, pendingVelocity_);
  if (pendingAngularVelocity_ != Vec3(0.0f)) w.SetAngularVelocity(id_, pendingAngularVelocity_);
  // Forces come after the velocities because an Impulse changes velocity at once, and a later
  // SetVelocity would overwrite it.
  for (auto& [force, mode] : pendingForces_) w.AddForce(id_, force, mode);
  pendingVelocity_ = pendingAngularVelocity_ = Vec3(0.0f);
  pendingForces_.clear();
}

void RigidBody::OnDisable() {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m || !id_) return;
  // The world leaves the colliders where they are, as static ones; each then finds its place.
  m->world().DestroyBody(id_);
  // Cleared only after DestroyBody has used the handle; from here the getters read the pending
  // fields.
  id_ = {};
  m->RemoveBody(*this);
  for (Collider* c : object().GetComponentsInChildren<Collider>(true))
    if (c->colliderId() && c->attachedRigidbody() == this) c->Reattach();
}

}  // namespace platform
