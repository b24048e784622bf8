#include "platform/physics/physics_module.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace platform {

// =============================================================================================
// Module
// =============================================================================================

PhysicsModule::PhysicsModule(const WorldSettings& settings)
    : settings_(settings), world_(std::make_unique<PhysicsWorld>(settings)) {
  // The module built last becomes the current one.
  current_ = this;
}

PhysicsModule::~PhysicsModule() {
  // An older module that goes away must not clear a newer one's place.
  if (current_ == this) current_ = nullptr;
}

PhysicsModule* PhysicsModule::Current() { return current_; }

Collider* PhysicsModule::ColliderFromUserData(uint64_t userData) {
  Tracked* t = Registry::Resolve(uint32_t(userData >> 32), uint32_t(userData));
  // The cast turns both a null and a tracked object of another type into nullptr, so callers have
  // one case to check.
  return dynamic_cast<Collider*>(t);
}

// The entry repeats the transform, object, stamp and layer so that SyncTransforms can pass over
// unmoved colliders without touching them. An index of 0 or more means already listed, which makes
// a second add harmless.
void PhysicsModule::AddCollider(Collider& c) {
  if (c.listIndex_ >= 0) return;
  c.listIndex_ = int(colliders_.size());
  colliders_.push_back({&c, &c.transform(), &c.object(), c.syncedStamp_, c.syncedLayer_});
}

// Fills the gap with the last entry, so removal takes constant time but the list order changes.
// With five entries, removing index 1 moves entry 4 there and sets its listIndex_ to 1.
void PhysicsModule::RemoveCollider(Collider& c) {
  if (c.listIndex_ < 0) return;
  Watched last = colliders_.back();
  colliders_[size_t(c.listIndex_)] = last;
  last.collider->listIndex_ = c.listIndex_;
  colliders_.pop_back();
  // Has to follow the write through last: when c is itself the last entry, that write has just set
  // its index again.
  c.listIndex_ = -1;
}

void PhysicsModule::AddBody(RigidBody& b) {
  bodies_.push_back(&b);
  bodyOfObject_[&b.object()] = &b;
}

void PhysicsModule::RemoveBody(RigidBody& b) {
  std::erase(bodies_, &b);
  auto it = bodyOfObject_.find(&b.object());
  // Another body on the same object may have taken over the map entry; only the body it names may
  // erase it.
  if (it != bodyOfObject_.end() && it->second == &b) bodyOfObject_.erase(it);
}

// =============================================================================================
// Step
// =============================================================================================

void PhysicsModule::PollInput() {
  if (!paused_) accumulator_ += Time::deltaTime;
}

void PhysicsModule::SyncTransforms() {
  for (RigidBody* b : bodies_) {
    const Transform& t = b->transform();
    uint64_t stamp = t.changeCount();
    // writtenStamp_ is the change count at which transform and world last agreed. A different
    // count means something other than WriteBackPoses moved the object, and its pose is pushed
    // into the world.
    if (stamp == b->writtenStamp_) continue;
    world_->SetBodyPose(b->id_, {t.position(), t.rotation()});
    b->writtenStamp_ = stamp;
  }
  for (Watched& w : colliders_) {
    uint64_t stamp = w.transform->changeCount();
    int layer = w.object->layer;
    if (stamp == w.stamp && layer == w.layer) continue;
    w.collider->Sync();
    w.stamp = stamp;
    w.layer = layer;
  }
}

void PhysicsModule::FixedStep(float dt) {
  if (paused_) return;
  accumulator_ = std::max(0.0, accumulator_ - dt);
  SyncTransforms();
  world_->Step(dt);
  WriteBackPoses();
  Dispatch();
}

void PhysicsModule::WriteBackPoses() {
  for (RigidBody* b : bodies_) {
    // For kinematic bodies the transform is the source, and data flows only from it to the world.
    if (b->props_.kinematic) continue;
    // A body that falls asleep still moved in the step it did so.
    bool awake = !world_->IsSleeping(b->id_);
    // Skips a body only when it also slept after the previous step, so its final resting pose is
    // still written once.
    if (!awake && !b->wasAwake_) continue;
    b->wasAwake_ = awake;
    Pose p = world_->bodyPose(b->id_);
    Transform& t = b->transform();
    t.SetPositionAndRotation(p.position, p.rotation);
    // Read after the write, so the new count marks the move as the simulation's own. Otherwise the
    // next SyncTransforms would push the pose back, and RenderMatrix would take the body for one
    // moved by hand.
    b->writtenStamp_ = t.changeCount();
  }
}

namespace {

// Every live component of the collider's object, then of its body's object when that differs.
template <class F>
void ForEachReceiver(Collider& self, F&& call) {
  auto visit = [&](Object& o) {
    const auto& list = o.components();
    for (size_t i = 0; i < list.size(); ++i) {  // a hook may add components
      Component* c = list[i].get();
      if (c->isActiveAndEnabled()) call(*c);
    }
  };
  Object& own = self.object();
  visit(own);
  RigidBody* body = self.attachedRigidbody();
  if (body && &body->object() != &own) visit(body->object());
}

}  // namespace

// Handles are resolved per event, at the moment of delivery, because hooks of earlier events may
// have destroyed a collider.
void PhysicsModule::Dispatch() {
  const std::vector<ContactEvent>& events = world_->events();
  for (size_t i = 0; i < events.size(); ++i) {
    // The copy and the index stay valid even if a hook makes the event list grow.
    const ContactEvent e = events[i];
    Collider* a = ColliderFromUserData(e.userA);
    Collider* b = ColliderFromUserData(e.userB);
    // When either side no longer resolves, neither side hears of the event.
    if (!a || !b) continue;
    switch (e.type) {
      case ContactEventType::TriggerEnter:
        ForEachReceiver(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
        ForEachReceiver(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
        break;
      case ContactEventType::TriggerStay:
        ForEachReceiver(*a, [&](Component& c) { c.OnTriggerStay(*b); });
        ForEachReceiver(*b, [&](Component& c) { c.OnTriggerStay(*a); });
        break;
      case ContactEventType::TriggerExit:
        ForEachReceiver(*a, [&](Component& c) { c.OnTriggerExit(*b); });
        ForEachReceiver(*b, [&](Component& c) { c.OnTriggerExit(*a); });
        break;
      case ContactEventType::CollisionEnter: {
        // The event is told from a's side, with the normal pointing from b to a, so b gets both
        // vectors negated. For a ball a on a floor b, the ball sees (0, 1, 0) and the floor (0,
        // -1, 0).
        Collision toA{b, e.point, e.normal, e.relativeVelocity};
        Collision toB{a, e.point, -e.normal, -e.relativeVelocity};
        ForEachReceiver(*a, [&](Component& c) { c.OnCollisionEnter(toA); });
        ForEachReceiver(*b, [&](Component& c) { c.OnCollisionEnter(toB); });
        break;
      }
    }
  }
}

double PhysicsModule::SecondsUntilNeeded() const {
  if (paused_ || Time::appPaused || Time::timeScale <= 0) return kForever;
  for (const RigidBody* b : bodies_)
    if (!b->isKinematic() && !b->IsSleeping()) return 0;
  return kForever;
}

void PhysicsModule::OnSceneUnload() {
  paused_ = false;
  // An empty world starts over, so a reloaded scene replays bit for bit; settings carry over.
  if (world_->bodyCount() != 0 || world_->colliderCount() != 0) return;
  auto fresh = std::make_unique<PhysicsWorld>(settings_);
  fresh->SetGravity(world_->gravity());
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b)
      if (!world_->LayersCollide(a, b)) fresh->SetLayersCollide(a, b, false);
  world_ = std::move(fresh);
}

// =============================================================================================
// Drawing
// =============================================================================================

float PhysicsModule::interpolationAlpha() const {
  // Without a fixed step there is nothing to divide by, and drawing uses the full blend.
  if (Time::fixedDeltaTime <= 0) return 1.0f;
  // With a fixed step of 0.02 s, a 0.05 s frame runs two steps and leaves 0.01 s, so alpha is 0.5.
  return std::clamp(float(accumulator_ / Time::fixedDeltaTime), 0.0f, 1.0f);
}

Mat4 PhysicsModule::RenderMatrix(const Transform& transform) const {
  Mat4 m = transform.localToWorld();
  if (bodyOfObject_.empty()) return m;
  // The walk starts at the transform itself, and the nearest body decides, even if another sits
  // higher up.
  for (const Transform* p = &transform; p; p = p->parent()) {
    auto it = bodyOfObject_.find(&p->object());
    if (it == bodyOfObject_.end()) continue;
    const RigidBody& b = *it->second;
    // Kinematic bodies go where they are put; a body moved by hand since the step is shown there.
    if (b.props_.kinematic || b.transform().changeCount() != b.writtenStamp_) return m;
    Pose now = world_->bodyPose(b.id_);
    Pose shown = world_->InterpolatedBodyPose(b.id_, interpolationAlpha());
    Mat4 simulated = glm::translate(Mat4(1.0f), now.position) * glm::mat4_cast(now.rotation);
    Mat4 drawn = glm::translate(Mat4(1.0f), shown.position) * glm::mat4_cast(shown.rotation);
    // Takes out the body's stepped pose and puts the interpolated one in its place, which carries
    // children along. A body stepped to x = 10 but shown at 9.5 draws a child at x = 12 at 11.5,
    // if neither pose is rotated.
    return drawn * glm::inverse(simulated) * m;
  }
  return m;
}

// =============================================================================================
// Queries
// =============================================================================================

namespace {

// Leaves the caller's hit untouched on failure; a null hit just asks whether something was struck.
bool Finish(const CastHit& h, RaycastHit* hit) {
  Collider* c = PhysicsModule::ColliderFromUserData(h.userData);
  if (!c) return false;
  if (hit) *hit = {h.point, h.normal, h.distance, c};
  return true;
}

}  // namespace

RigidBody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, LayerMask layerMask,
                      bool hitTriggers) {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m) return false;
  // Objects moved since the last step are pushed into the world first, so the cast meets them
  // where they are now.
  m->SyncTransforms();
  CastHit h;
  if (!m->world().Raycast(origin, direction, maxDistance, &h, {layerMask, hitTriggers})) return false;
  return Finish(h, hit);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit, float maxDistance,
                         LayerMask layerMask, bool hitTriggers) {
  PhysicsModule* m = PhysicsModule::Current();
  if (!m) return false;
  m->SyncTransforms();
  CastHit h;
  if (!m->world().SphereCast(origin, radius, direction, maxDistance, &h, {layerMask, hitTriggers})) return false;
  return Finish(h, hit);
}

Vec3 Physics::gravity() {
  PhysicsModule* m = PhysicsModule::Current();
  return m ? m->world().gravity() : Vec3(0.0f);
}

void Physics::SetGravity(Vec3 g) {
  if (PhysicsModule* m = PhysicsModule::Current()) m->world().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The world stores which pairs collide, the opposite of this flag, hence the negation here and
  // in the getter.
  if (PhysicsModule* m = PhysicsModule::Current()) m->world().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsModule* m = PhysicsModule::Current();
  // Without a module no pair counts as ignored.
  return m && !m->world().LayersCollide(a, b);
}

}  // namespace platform
