// The Bullet side of PhysicsWorld.
//
// Index
//   [SECTION] Conversions and shapes
//   [SECTION] Internal records
//   [SECTION] Pair filter
//   [SECTION] World: construction, layers
//   [SECTION] Bodies
//   [SECTION] Colliders
//   [SECTION] Step and contact pairs
//   [SECTION] Casts
//
// Mapping: a body is one btRigidBody. Its solid colliders form its shape (the shape itself when
// there is one at the body's origin, a compound otherwise). Its trigger colliders are separate
// kinematic objects that follow it, since a compound child cannot opt out of contact response.
// A static collider is a plain btCollisionObject. Every Bullet object's user pointer is an
// Entry, which the pair filter and the contact scan read.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/log.h"

namespace platform {

// =============================================================================================
// [SECTION] Conversions and shapes
// =============================================================================================
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Casts with no limit stop here: far beyond any level (a few hundred metres long).
constexpr float kMaxCastDistance = 1.0e5f;
// Solid pairs closer than this count as touching even when the solver pushed nothing.
constexpr float kTouchSlop = 0.005f;
// Bullet's default margin, shrunk for small shapes so they keep their outline.
constexpr float kMaxMargin = 0.04f;
constexpr float kCcdThresholdFactor = 0.25f;

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

bool IsIdentity(const Pose& p) {
  return p.position == glm::vec3(0.0f) && p.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float SaneLength(float v, const char* what) {
  constexpr float kMin = 1.0e-3f, kMax = 1.0e4f;
  if (!std::isfinite(v) || v < kMin || v > kMax) {
    Log::Warn(std::string("physics: collider ") + what + " out of range, clamped");
    return std::isfinite(v) ? std::clamp(v, kMin, kMax) : kMin;
  }
  return v;
}

std::unique_ptr<btCollisionShape> MakeShape(const Shape& s) {
  switch (s.type) {
    case ShapeType::Box: {
      glm::vec3 h{SaneLength(s.halfExtents.x, "size"), SaneLength(s.halfExtents.y, "size"),
                  SaneLength(s.halfExtents.z, "size")};
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      box->setMargin(std::min(kMaxMargin, 0.2f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(SaneLength(s.radius, "radius"));
    case ShapeType::Capsule: {
      float r = SaneLength(s.radius, "radius");
      float cylinder = std::max(0.0f, SaneLength(s.height, "height") - 2.0f * r);
      std::unique_ptr<btCapsuleShape> c;
      if (s.axis == 0) c = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (s.axis == 2) c = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else c = std::make_unique<btCapsuleShape>(r, cylinder);
      return c;
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Smallest half-size of a shape: how far a body may move in one step before it needs sweeping.
float ThinnestHalf(const Shape& s) {
  switch (s.type) {
    case ShapeType::Box: return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
    case ShapeType::Sphere:
    case ShapeType::Capsule: return s.radius;
  }
  return s.radius;
}

// Per-second drag as a per-step factor, expressed as Bullet's damping (which it applies as
// (1 - damping)^dt), so that one step scales velocity by (1 - drag * dt) like the usual engines.
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0;
  float keep = 1.0f - drag * dt;
  if (keep <= 0.0f) return 1;
  return btScalar(1.0f - std::pow(keep, 1.0f / dt));
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

}  // namespace

// =============================================================================================
// [SECTION] Internal records
// =============================================================================================
namespace {

// What a Bullet object stands for.
struct Entry {
  uint32_t body = kNone;      // owning body, kNone for static colliders
  uint32_t collider = kNone;  // kNone for a body's rigid body (its colliders are its children)
  uint8_t layer = 0;
  bool trigger = false;
  bool dynamic = false;   // a body that the solver moves
  bool hasShape = false;  // a body without solid colliders takes part in nothing
};

struct ColliderSlot {
  uint32_t generation = 1;
  bool alive = false;
  Shape shape;
  std::unique_ptr<btCollisionShape> btShape;
  uint32_t body = kNone;
  Pose pose;
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  std::shared_ptr<PhysicsMaterial> material;
  uint64_t userData = 0;
  // Static colliders and triggers on bodies own a Bullet object; solid colliders on bodies are
  // children of the body's shape (childIndex; 0 when the shape is the body's shape itself).
  // A massless rigid body rather than a plain object, because Bullet's predictive-contact
  // restitution assumes both sides are rigid bodies.
  std::unique_ptr<btRigidBody> object;
  int childIndex = -1;
  Entry entry;
  uint32_t contactId = 0;  // fresh each time it joins the simulation
  bool inWorld = false;
};

struct BodySlot {
  uint32_t generation = 1;
  bool alive = false;
  BodyProperties props;
  uint64_t userData = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<uint32_t> colliders;  // attached, in attach order
  std::vector<uint32_t> solids;     // the enabled solid ones that make up the shape
  Entry entry;
  btTransform previous = btTransform::getIdentity();  // pose before the last step
  btVector3 velocityBefore{0, 0, 0};
  btVector3 frozenAt{0, 0, 0};
  float dampingDt = -1.0f;
};

// One touching pair in one step; key orders the pair and both sides by contact id.
struct Pair {
  uint64_t key;
  uint32_t a, b;  // collider indices, a has the lower contact id
  bool trigger;
  // Solid pairs: where to read the contact if the pair turns out to be new. Body 0 of the
  // manifold is b's side when flipped; point -1 means the strongest point of the manifold.
  bool flipped = false;
  bool predictive = false;
  int point = -1;
  const btPersistentManifold* manifold = nullptr;
};

}  // namespace

// =============================================================================================
// [SECTION] Pair filter
// =============================================================================================
namespace {

// A proxy's group holds what the pair filter needs, so it never has to reach the objects:
// bit 0 always (Bullet's own group tests then pass), bit 1 trigger, bit 2 moved by the solver,
// bit 3 has a shape, bits 4-8 the layer, bits 9-31 the owning body's index + 1 (0: static).
// Every mask is all bits: PairFilter decides who meets.
constexpr int kTriggerGroup = 1 << 1;
constexpr int kDynamicGroup = 1 << 2;
constexpr int kShapeGroup = 1 << 3;

int GroupOf(const Entry& e) {
  int g = 1 | (e.trigger ? kTriggerGroup : 0) | (e.dynamic ? kDynamicGroup : 0) | (e.hasShape ? kShapeGroup : 0);
  g |= int(e.layer & 31u) << 4;
  g |= int(e.body == kNone ? 0u : (e.body + 1) << 9);
  return g;
}

struct PairFilter : btOverlapFilterCallback {
  const uint32_t* matrix = nullptr;

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    uint32_t g0 = uint32_t(p0->m_collisionFilterGroup), g1 = uint32_t(p1->m_collisionFilterGroup);
    if (!(g0 & g1 & kShapeGroup)) return false;
    uint32_t body0 = g0 >> 9, body1 = g1 >> 9;
    if (body0 == body1) return false;  // static against static, or parts of one body
    if (!((matrix[(g0 >> 4) & 31u] >> ((g1 >> 4) & 31u)) & 1u)) return false;
    // Solid pairs matter only when the solver moves one of them; triggers report any body.
    return ((g0 | g1) & (kTriggerGroup | kDynamicGroup)) != 0;
  }
};

}  // namespace

// =============================================================================================
// [SECTION] World: construction, layers
// =============================================================================================
namespace {

// Bullet moves a body by its end-of-step velocity (x += v' dt), which lets a thrown ball fall
// behind the parabola by g dt t / 2. A body in free flight is moved by the mean of its velocity
// over the step instead, which is exact under constant forces, so a predicted aim line and the
// flight agree. Bodies in contact keep Bullet's integration, which rests stably.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Manifolds of the sweeps of fast bodies, sorted for lookup; body 0 is the swept body.
  const std::vector<const btPersistentManifold*>& PredictiveManifolds() {
    predictive_.clear();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) predictive_.push_back(m_predictiveManifolds[i]);
    std::sort(predictive_.begin(), predictive_.end());
    return predictive_;
  }

 protected:
  void integrateTransforms(btScalar dt) override {
    // Bodies in contact are marked with this step's number in their third user index.
    ++step_;
    int n = getDispatcher()->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = getDispatcher()->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const_cast<btCollisionObject*>(m->getBody0())->setUserIndex3(step_);
      const_cast<btCollisionObject*>(m->getBody1())->setUserIndex3(step_);
    }
    saved_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* rb = m_nonStaticRigidBodies[i];
      if (rb->isStaticOrKinematicObject() || !rb->isActive() || rb->getUserIndex3() == step_) continue;
      btVector3 v = rb->getLinearVelocity();
      saved_.push_back({rb, v});
      btVector3 halfDv = rb->getTotalForce() * rb->getInvMass() * rb->getLinearFactor() * (btScalar(0.5) * dt);
      rb->setLinearVelocity(v - halfDv);
    }
    btDiscreteDynamicsWorld::integrateTransforms(dt);
    for (auto& [rb, v] : saved_) rb->setLinearVelocity(v);
  }

 private:
  int step_ = 0;
  std::vector<const btPersistentManifold*> predictive_;
  std::vector<std::pair<btRigidBody*, btVector3>> saved_;
};

// Triggers get no manifolds during the step: overlap is a yes or no, so they are tested exactly
// after it instead (persistent manifold points would report a volume left a step late).
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};


// Keeps the broadphase pairs that have a trigger in them as Bullet adds and drops pairs, so the
// step need not walk every pair to find them.
class TriggerPairs : public btOverlappingPairCallback {
 public:
  std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> pairs;

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    if ((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kTriggerGroup) pairs.emplace_back(Order(p0, p1));
    return nullptr;
  }
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
    if (!((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kTriggerGroup)) return nullptr;
    auto key = Order(p0, p1);
    for (size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i] == key) {
        pairs[i] = pairs.back();
        pairs.pop_back();
        break;
      }
    return nullptr;
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

 private:
  static std::pair<btBroadphaseProxy*, btBroadphaseProxy*> Order(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    return a->m_uniqueId < b->m_uniqueId ? std::pair{a, b} : std::pair{b, a};
  }
};

// The convex pieces of an object: its shape, or each child of a compound, with child indices.
template <class F>
void ForEachPiece(const btCollisionObject* o, F&& f) {
  const btCollisionShape* s = o->getCollisionShape();
  if (s->isCompound()) {
    auto* c = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i)
      f(static_cast<const btConvexShape*>(c->getChildShape(i)), o->getWorldTransform() * c->getChildTransform(i), i);
  } else if (s->isConvex()) {
    f(static_cast<const btConvexShape*>(s), o->getWorldTransform(), -1);
  }
}

// A sphere against a box: the box's closest point to the centre, in the box's frame.
bool SphereBoxOverlap(const btSphereShape* s, const btTransform& ts, const btBoxShape* b, const btTransform& tb) {
  btVector3 local = tb.invXform(ts.getOrigin());
  btVector3 half = b->getHalfExtentsWithMargin();
  btVector3 closest(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                    btClamped(local.z(), -half.z(), half.z()));
  return (local - closest).length2() < s->getRadius() * s->getRadius();
}

// Two boxes by separating axes: the three faces of each and the nine edge-edge crossings.
bool BoxBoxOverlap(const btBoxShape* a, const btTransform& ta, const btBoxShape* b, const btTransform& tb) {
  const btVector3 ha = a->getHalfExtentsWithMargin(), hb = b->getHalfExtentsWithMargin();
  const btMatrix3x3 R = ta.getBasis().transposeTimes(tb.getBasis());  // b's axes in a's frame
  const btVector3 t = ta.invXform(tb.getOrigin());
  btScalar absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = btFabs(R[i][j]) + btScalar(1e-6);  // parallel edges
  for (int i = 0; i < 3; ++i) {
    btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (btFabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (btFabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (btFabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool Overlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
  int typeA = a->getShapeType(), typeB = b->getShapeType();
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
    btScalar r = static_cast<const btSphereShape*>(a)->getRadius() + static_cast<const btSphereShape*>(b)->getRadius();
    return (ta.getOrigin() - tb.getOrigin()).length2() < r * r;
  }
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return SphereBoxOverlap(static_cast<const btSphereShape*>(a), ta, static_cast<const btBoxShape*>(b), tb);
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return SphereBoxOverlap(static_cast<const btSphereShape*>(b), tb, static_cast<const btBoxShape*>(a), ta);
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return BoxBoxOverlap(static_cast<const btBoxShape*>(a), ta, static_cast<const btBoxShape*>(b), tb);
  btVector3 amin, amax, bmin, bmax;
  a->getAabb(ta, amin, amax);
  b->getAabb(tb, bmin, bmax);
  if (!TestAabbAgainstAabb2(amin, amax, bmin, bmax)) return false;
  // Bullet's shapes are a core grown by a margin: they overlap when their cores overlap or come
  // closer than the two margins.
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
  return r.distance < a->getMargin() + b->getMargin();
}

}  // namespace

// Settings for this game's scale (metres, levels a few hundred long, a few dozen moving bodies):
// a dynamic AABB tree as broadphase, since it needs no world bounds and handles bodies that
// move a lot; 10 solver iterations (Bullet's default, ample for small stacks of debris); split
// impulses so penetration is undone without adding energy; margins of at most 4 cm.
// Bullet's default pools hold 4096 contact manifolds and pair algorithms (about 4 MB, all
// touched when made); a level here has a few dozen bodies, and a pool that runs out falls back to
// the heap, so small pools cost nothing in play and keep each world, the autoplayer's throw
// simulations included, small.
static btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{SmallPools()};
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  TriggerPairs triggerPairs;
  uint32_t matrix[kLayerCount];
  glm::vec3 gravity{0.0f};

  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::vector<uint32_t> freeBodies;
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<uint32_t> freeColliders;
  std::vector<uint32_t> dynamicBodies;    // bodies in the world that the solver moves
  std::vector<uint32_t> followers;        // triggers on bodies, moved along before each step
  std::vector<uint32_t> withMaterial;     // colliders whose material is copied in each step
  uint32_t nextContactId = 1;
  int liveBodies = 0, liveColliders = 0;

  std::vector<Pair> previous, current;
  std::vector<ContactEvent> events;

  // --- lookups ---
  BodySlot* Body(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    BodySlot* b = bodies[id.index].get();
    return b->alive && b->generation == id.generation ? b : nullptr;
  }
  const BodySlot* Body(BodyId id) const { return const_cast<Impl*>(this)->Body(id); }
  ColliderSlot* Collider(ColliderId id) {
    if (id.index >= colliders.size()) return nullptr;
    ColliderSlot* c = colliders[id.index].get();
    return c->alive && c->generation == id.generation ? c : nullptr;
  }
  const ColliderSlot* Collider(ColliderId id) const { return const_cast<Impl*>(this)->Collider(id); }
  ColliderId IdOf(uint32_t index) const { return {index, colliders[index]->generation}; }

  static void Remove(std::vector<uint32_t>& v, uint32_t x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
  }

  // --- broadphase membership ---
  // Every proxy passes Bullet's group test; PairFilter decides.
  void AddObject(btCollisionObject* o) {
    Index(o);
    world.addCollisionObject(o, GroupOf(*static_cast<const Entry*>(o->getUserPointer())), btBroadphaseProxy::AllFilter);
  }
  void AddBody(btRigidBody* rb) {
    Index(rb);
    world.addRigidBody(rb, GroupOf(*static_cast<const Entry*>(rb->getUserPointer())), btBroadphaseProxy::AllFilter);
  }

  // The contact scan reads the collider and its contact id from the object itself; -1 sends it
  // to the entry (compound bodies, bodies without solids).
  void Index(btCollisionObject* o) {
    auto* e = static_cast<const Entry*>(o->getUserPointer());
    uint32_t ci = e->collider;
    if (ci == kNone && e->body != kNone) {
      const BodySlot& b = *bodies[e->body];
      if (!b.compound && b.solids.size() == 1) ci = b.solids[0];
    }
    o->setUserIndex(ci == kNone ? -1 : int(ci));
    o->setUserIndex2(ci == kNone ? 0 : int(colliders[ci]->contactId));
  }

  // Removing and adding again is how a proxy's pairs are filtered anew; Bullet keeps the
  // velocities, and the next step finds the contacts again before reporting them.
  void Refilter(btCollisionObject* o) {
    if (!o->getBroadphaseHandle()) return;
    auto* e = static_cast<const Entry*>(o->getUserPointer());
    if (e->collider == kNone) {
      auto* rb = btRigidBody::upcast(o);
      world.removeRigidBody(rb);
      AddBody(rb);
    } else {
      world.removeCollisionObject(o);
      AddObject(o);
    }
  }

  void RefilterAll() {
    for (auto& b : bodies)
      if (b->alive) Refilter(b->rb.get());
    for (auto& c : colliders)
      if (c->alive && c->object) Refilter(c->object.get());
  }

  // Bodies asleep next to something that moved or vanished must wake up to notice.
  void WakeAround(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* p) override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (btRigidBody::upcast(o) && !o->isStaticOrKinematicObject()) o->activate();
        return true;
      }
    } waker;
    broadphase.aabbTest(min, max, waker);
  }
  void WakeAround(btCollisionObject* o) {
    btVector3 min, max;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
    WakeAround(min, max);
  }

  // --- bodies ---
  btTransform BodyTransform(const BodySlot& b) const { return b.rb->getWorldTransform(); }

  void ApplyMassAndMode(BodySlot& b) {
    btRigidBody* rb = b.rb.get();
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.props.kinematic) {
      rb->setMassProps(0, btVector3(0, 0, 0));
      rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      float mass = b.props.mass > 0.0f && std::isfinite(b.props.mass) ? b.props.mass : 1.0f;
      btVector3 inertia(0, 0, 0);
      if (!b.solids.empty()) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
      rb->setMassProps(mass, inertia);
      rb->setCollisionFlags(flags);
      rb->forceActivationState(ACTIVE_TAG);
      rb->activate(true);
    }
    rb->updateInertiaTensor();
    b.entry.dynamic = !b.props.kinematic;
    glm::bvec3 f = b.props.freezePosition;
    rb->setLinearFactor(btVector3(f.x ? 0 : 1, f.y ? 0 : 1, f.z ? 0 : 1));
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b.props.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    ApplyCcd(b);
    b.dampingDt = -1.0f;
  }

  void ApplyCcd(BodySlot& b) {
    float thinnest = 0.0f;
    if (b.props.continuousCollision && !b.props.kinematic && !b.solids.empty()) {
      thinnest = 1.0e9f;
      for (uint32_t ci : b.solids) thinnest = std::min(thinnest, ThinnestHalf(colliders[ci]->shape));
    }
    // Sweeping from a quarter of the thinnest half-size on gives moving bodies predictive
    // contacts, so they land on a surface instead of sinking into it and popping back out.
    b.rb->setCcdMotionThreshold(kCcdThresholdFactor * thinnest);
    b.rb->setCcdSweptSphereRadius(0.95f * thinnest);
  }

  // Rebuilds the body's shape from its enabled solid colliders.
  void RebuildBodyShape(uint32_t bi) {
    BodySlot& b = *bodies[bi];
    btRigidBody* rb = b.rb.get();
    bool inWorld = rb->getBroadphaseHandle() != nullptr;
    if (inWorld) {
      WakeAround(rb);
      world.removeRigidBody(rb);
    }
    b.solids.clear();
    for (uint32_t ci : b.colliders) {
      ColliderSlot& c = *colliders[ci];
      c.childIndex = -1;
      if (c.enabled && !c.trigger) b.solids.push_back(ci);
    }
    b.compound.reset();
    if (b.solids.empty()) {
      rb->setCollisionShape(&b.empty);
    } else if (b.solids.size() == 1 && IsIdentity(colliders[b.solids[0]]->pose)) {
      colliders[b.solids[0]]->childIndex = 0;
      rb->setCollisionShape(colliders[b.solids[0]]->btShape.get());
    } else {
      b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
      for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderSlot& c = *colliders[b.solids[i]];
        c.childIndex = int(i);
        b.compound->addChildShape(ToBt(c.pose), c.btShape.get());
      }
      rb->setCollisionShape(b.compound.get());
    }
    b.entry.hasShape = !b.solids.empty();
    b.entry.layer = b.solids.empty() ? 0 : uint8_t(colliders[b.solids[0]]->layer);
    // New members join with fresh contact ids so their pairs start over.
    for (uint32_t ci : b.solids) {
      ColliderSlot& c = *colliders[ci];
      if (!c.inWorld) {
        c.inWorld = true;
        c.contactId = nextContactId++;
      }
    }
    ApplyMassAndMode(b);
    if (b.solids.empty()) {
      rb->setRestitution(0);
      rb->setFriction(PhysicsMaterial{}.friction);
    } else {
      ApplyMaterial(b.solids[0], true);
    }
    if (inWorld) AddBody(rb);
  }

  // --- colliders ---
  // Puts an owned object (static collider or trigger on a body) into the world or takes it out.
  void SyncOwnedObject(uint32_t ci) {
    ColliderSlot& c = *colliders[ci];
    btCollisionObject* o = c.object.get();
    if (o->getBroadphaseHandle()) {
      WakeAround(o);
      world.removeCollisionObject(o);
    }
    Remove(followers, ci);
    bool wanted = c.enabled;
    c.inWorld = wanted;
    if (!wanted) return;
    c.contactId = nextContactId++;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.body != kNone) {
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      followers.push_back(ci);
      o->setWorldTransform(BodyTransform(*bodies[c.body]) * ToBt(c.pose));
      o->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      o->setWorldTransform(ToBt(c.pose));
      // Asleep like Bullet's static bodies, so resting bodies next to it cost nothing.
      o->forceActivationState(ISLAND_SLEEPING);
    }
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    c.entry = Entry{c.body, ci, uint8_t(c.layer), c.trigger, false, true};
    AddObject(o);
    WakeAround(o);
  }

  // Places a collider into its body's shape or into an object of its own.
  void Place(uint32_t ci) {
    ColliderSlot& c = *colliders[ci];
    bool ownsObject = c.body == kNone || c.trigger;
    if (ownsObject) {
      if (!c.object) {
        c.object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, c.btShape.get()));
        c.object->setUserPointer(&c.entry);
      }
      c.object->setCollisionShape(c.btShape.get());
      ApplyMaterial(ci, true);
      SyncOwnedObject(ci);
    }
    if (c.body != kNone) RebuildBodyShape(c.body);
  }

  // Takes a collider out of wherever it is.
  void Unplace(uint32_t ci) {
    ColliderSlot& c = *colliders[ci];
    Remove(followers, ci);
    if (c.object) {
      if (c.object->getBroadphaseHandle()) {
        WakeAround(c.object.get());
        world.removeCollisionObject(c.object.get());
      }
      c.object.reset();
    }
    c.inWorld = false;
    if (c.body != kNone) {
      BodySlot& b = *bodies[c.body];
      Remove(b.colliders, ci);
      RebuildBodyShape(c.body);
    }
    c.childIndex = -1;
  }

  // Copies a material into the Bullet object that carries it. A body has one restitution and
  // friction, so its first solid collider's material speaks for all of them.
  void ApplyMaterial(uint32_t ci, bool force) {
    ColliderSlot& c = *colliders[ci];
    btCollisionObject* o = c.object.get();
    if (!o && c.body != kNone) {
      BodySlot& b = *bodies[c.body];
      if (b.solids.empty() || b.solids[0] != ci) return;
      o = b.rb.get();
    }
    if (!o) return;
    PhysicsMaterial m = c.material ? *c.material : PhysicsMaterial{};
    btScalar bounce = std::clamp(m.bounciness, 0.0f, 1.0f), friction = std::max(0.0f, m.friction);
    if (force || o->getRestitution() != bounce) o->setRestitution(bounce);
    if (force || o->getFriction() != friction) o->setFriction(friction);
  }
};

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>()) {
  // Process-wide in Bullet; every world of ours wants the average.
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  for (uint32_t& row : impl_->matrix) row = kAllLayers;
  impl_->filter.matrix = impl_->matrix;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.getPairCache()->setInternalGhostPairCallback(&impl_->triggerPairs);
  // Predictive contacts of fast bodies bounce like ordinary ones.
  impl_->world.setApplySpeculativeContactRestitution(true);
  // Static AABBs are refreshed when they move, not every step.
  impl_->world.setForceUpdateAllAabbs(false);
  btContactSolverInfo& solver = impl_->world.getSolverInfo();
  solver.m_numIterations = std::clamp(settings.solverIterations, 1, 100);
  // Resolve every penetration by position only: Bullet's default feeds shallow ones back as
  // velocity, which makes a ball of bounciness 0 hop off the floor.
  solver.m_splitImpulse = 1;
  solver.m_splitImpulsePenetrationThreshold = 0;
  SetGravity(settings.gravity);
}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (auto& c : w.colliders)
    if (c->object && c->object->getBroadphaseHandle()) w.world.removeCollisionObject(c->object.get());
  for (auto& b : w.bodies)
    if (b->rb && b->rb->getBroadphaseHandle()) w.world.removeRigidBody(b->rb.get());
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->alive && b->props.useGravity) b->rb->setGravity(ToBt(g));
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
    Log::Warn("physics: layer out of range in SetLayersCollide");
    return;
  }
  uint32_t* m = impl_->matrix;
  uint32_t before = m[a];
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  if (m[a] != before) impl_->RefilterAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (impl_->matrix[a] >> b) & 1u;
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }
int PhysicsWorld::colliderCount() const { return impl_->liveColliders; }

namespace {
// Reuses a freed slot when there is one; slots are never moved, so pointers to them stay valid.
template <class Slot>
uint32_t AcquireSlot(std::vector<std::unique_ptr<Slot>>& slots, std::vector<uint32_t>& freeList) {
  if (!freeList.empty()) {
    const uint32_t index = freeList.back();
    freeList.pop_back();
    return index;
  }
  slots.push_back(std::make_unique<Slot>());
  return uint32_t(slots.size() - 1);
}
}  // namespace

// =============================================================================================
// [SECTION] Bodies
// =============================================================================================
BodyId PhysicsWorld::CreateBody(const BodySettings& s) {
  Impl& w = *impl_;
  const uint32_t index = AcquireSlot(w.bodies, w.freeBodies);
  BodySlot& b = *w.bodies[index];
  b.alive = true;
  b.props = s.properties;
  b.userData = s.userData;
  b.colliders.clear();
  b.solids.clear();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.empty);
  info.m_startWorldTransform = ToBt(s.pose);
  b.rb = std::make_unique<btRigidBody>(info);
  b.entry = Entry{index, kNone, 0, false, !s.properties.kinematic, false};
  b.rb->setUserPointer(&b.entry);
  b.previous = ToBt(s.pose);
  w.ApplyMassAndMode(b);
  w.AddBody(b.rb.get());
  if (!b.props.kinematic) w.dynamicBodies.push_back(index);
  ++w.liveBodies;
  return {index, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* b = w.Body(id);
  if (!b) return;
  btTransform t = b->rb->getWorldTransform();
  // Survivors stay where they are, as static colliders.
  std::vector<uint32_t> attached = b->colliders;
  for (uint32_t ci : attached) {
    ColliderSlot& c = *w.colliders[ci];
    Pose world = ToPose(t * ToBt(c.pose));
    w.Unplace(ci);
    c.body = kNone;
    c.pose = world;
    w.Place(ci);
  }
  w.WakeAround(b->rb.get());
  w.world.removeRigidBody(b->rb.get());
  b->rb.reset();
  b->compound.reset();
  b->alive = false;
  if (++b->generation == 0) b->generation = 1;
  Impl::Remove(w.dynamicBodies, id.index);
  w.freeBodies.push_back(id.index);
  --w.liveBodies;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Body(id) != nullptr; }

const BodyProperties& PhysicsWorld::bodyProperties(BodyId id) const {
  static const BodyProperties kNoBody{};
  const BodySlot* b = impl_->Body(id);
  return b ? b->props : kNoBody;
}

void PhysicsWorld::SetBodyProperties(BodyId id, const BodyProperties& p) {
  Impl& w = *impl_;
  BodySlot* b = w.Body(id);
  if (!b) return;
  bool modeChanged = p.kinematic != b->props.kinematic;
  b->props = p;
  w.ApplyMassAndMode(*b);
  if (modeChanged) {
    Impl::Remove(w.dynamicBodies, id.index);
    if (!p.kinematic) w.dynamicBodies.push_back(id.index);
    std::sort(w.dynamicBodies.begin(), w.dynamicBodies.end());  // stable step order
    w.Refilter(b->rb.get());
    for (uint32_t ci : b->colliders) {
      ColliderSlot& c = *w.colliders[ci];
      if (c.object) w.Refilter(c.object.get());
    }
  }
}

uint64_t PhysicsWorld::bodyUserData(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? b->userData : 0;
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? ToPose(b->rb->getWorldTransform()) : Pose{};
}

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  BodySlot* b = w.Body(id);
  if (!b) return;
  btTransform t = ToBt(pose);
  b->rb->setWorldTransform(t);
  // Both, so a kinematic body gains no velocity from the jump.
  b->rb->setInterpolationWorldTransform(t);
  b->previous = t;
  b->frozenAt = t.getOrigin();
  if (b->rb->getBroadphaseHandle()) w.world.updateSingleAabb(b->rb.get());
  for (uint32_t ci : b->colliders) {
    ColliderSlot& c = *w.colliders[ci];
    if (c.object && c.object->getBroadphaseHandle()) {
      c.object->setWorldTransform(t * ToBt(c.pose));
      w.world.updateSingleAabb(c.object.get());
    }
  }
  b->rb->activate();
}

Pose PhysicsWorld::InterpolatedBodyPose(BodyId id, float alpha) const {
  const BodySlot* b = impl_->Body(id);
  if (!b) return {};
  Pose now = ToPose(b->rb->getWorldTransform());
  if (b->props.kinematic) return now;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  Pose before = ToPose(b->previous);
  return {glm::mix(before.position, now.position, alpha), glm::slerp(before.rotation, now.rotation, alpha)};
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 v) {
  BodySlot* b = impl_->Body(id);
  if (!b || b->props.kinematic) return;
  b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
  b->rb->activate();
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 v) {
  BodySlot* b = impl_->Body(id);
  if (!b || b->props.kinematic) return;
  b->rb->setAngularVelocity(ToBt(v));
  b->rb->activate();
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 f, ForceMode mode) {
  BodySlot* b = impl_->Body(id);
  if (!b || b->props.kinematic) return;
  if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) {
    Log::Warn("physics: non-finite force ignored");
    return;
  }
  btRigidBody* rb = b->rb.get();
  btScalar mass = rb->getMass();
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: rb->applyCentralForce(ToBt(f) * mass); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(ToBt(f) * mass); break;
  }
  rb->activate();
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
  if (BodySlot* b = impl_->Body(id)) b->rb->activate(true);
}

// =============================================================================================
// [SECTION] Colliders
// =============================================================================================
ColliderId PhysicsWorld::CreateCollider(const ColliderSettings& s) {
  Impl& w = *impl_;
  const uint32_t index = AcquireSlot(w.colliders, w.freeColliders);
  ColliderSlot& c = *w.colliders[index];
  c.alive = true;
  c.shape = s.shape;
  c.btShape = MakeShape(s.shape);
  BodySlot* body = s.body ? w.Body(s.body) : nullptr;
  if (s.body && !body) Log::Warn("physics: collider attached to a destroyed body is static");
  c.body = body ? s.body.index : kNone;
  c.pose = s.pose;
  c.layer = std::clamp(s.layer, 0, kLayerCount - 1);
  c.trigger = s.isTrigger;
  c.enabled = s.enabled;
  c.material = s.material;
  c.userData = s.userData;
  c.inWorld = false;
  c.childIndex = -1;
  c.entry = Entry{c.body, index, uint8_t(c.layer), c.trigger, false, true};
  if (c.material) w.withMaterial.push_back(index);
  if (body) body->colliders.push_back(index);
  w.Place(index);
  ++w.liveColliders;
  return {index, c.generation};
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  w.Unplace(id.index);
  Impl::Remove(w.withMaterial, id.index);
  c->btShape.reset();
  c->material.reset();
  c->alive = false;
  c->body = kNone;
  if (++c->generation == 0) c->generation = 1;
  w.freeColliders.push_back(id.index);
  --w.liveColliders;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Collider(id) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  if (c->object) w.SyncOwnedObject(id.index);
  else if (c->body != kNone) {
    if (!enabled) c->inWorld = false;
    w.RebuildBodyShape(c->body);
  }
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c && c->enabled;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const Shape& shape) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  // Swap the shape in place; the collider keeps its pairs.
  bool wasIn = c->inWorld;
  uint32_t contactId = c->contactId;
  w.Unplace(id.index);
  c->shape = shape;
  c->btShape = MakeShape(shape);
  if (c->body != kNone) w.bodies[c->body]->colliders.push_back(id.index);
  w.Place(id.index);
  if (wasIn && c->inWorld) {
    c->contactId = contactId;
    if (c->object) w.Index(c->object.get());
    else if (c->body != kNone) w.Index(w.bodies[c->body]->rb.get());
  }
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  c->pose = pose;
  if (c->body == kNone) {
    if (c->object && c->object->getBroadphaseHandle()) {
      w.WakeAround(c->object.get());
      c->object->setWorldTransform(ToBt(pose));
      w.world.updateSingleAabb(c->object.get());
      w.WakeAround(c->object.get());
    }
    return;
  }
  BodySlot& b = *w.bodies[c->body];
  if (c->object) {
    if (c->object->getBroadphaseHandle()) {
      c->object->setWorldTransform(b.rb->getWorldTransform() * ToBt(pose));
      w.world.updateSingleAabb(c->object.get());
    }
  } else if (c->childIndex >= 0 && b.compound) {
    b.compound->updateChildTransform(c->childIndex, ToBt(pose));
    if (b.rb->getBroadphaseHandle()) w.world.updateSingleAabb(b.rb.get());
  } else {
    w.RebuildBodyShape(c->body);  // it may need a compound now
  }
}

Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
  const Impl& w = *impl_;
  const ColliderSlot* c = w.Collider(id);
  if (!c) return {};
  if (c->body == kNone) return c->pose;
  return ToPose(w.bodies[c->body]->rb->getWorldTransform() * ToBt(c->pose));
}

void PhysicsWorld::AttachCollider(ColliderId id, BodyId bodyId, const Pose& pose) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  BodySlot* body = bodyId ? w.Body(bodyId) : nullptr;
  uint32_t target = body ? bodyId.index : kNone;
  if (target == c->body) {
    SetColliderPose(id, pose);
    return;
  }
  w.Unplace(id.index);
  c->body = target;
  c->pose = pose;
  if (body) body->colliders.push_back(id.index);
  w.Place(id.index);
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  if (!c || c->body == kNone) return {};
  return {c->body, impl_->bodies[c->body]->generation};
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  layer = std::clamp(layer, 0, kLayerCount - 1);
  if (c->layer == layer) return;
  c->layer = layer;
  c->entry.layer = uint8_t(layer);
  if (c->object) w.Refilter(c->object.get());
  else if (c->body != kNone) {
    BodySlot& b = *w.bodies[c->body];
    b.entry.layer = b.solids.empty() ? 0 : uint8_t(w.colliders[b.solids[0]]->layer);
    w.Refilter(b.rb.get());
  }
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c || c->trigger == isTrigger) return;
  w.Unplace(id.index);
  c->trigger = isTrigger;
  if (c->body != kNone) w.bodies[c->body]->colliders.push_back(id.index);
  w.Place(id.index);
}

bool PhysicsWorld::colliderIsTrigger(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c && c->trigger;
}

void PhysicsWorld::SetColliderMaterial(ColliderId id, std::shared_ptr<PhysicsMaterial> material) {
  Impl& w = *impl_;
  ColliderSlot* c = w.Collider(id);
  if (!c) return;
  Impl::Remove(w.withMaterial, id.index);
  c->material = std::move(material);
  if (c->material) w.withMaterial.push_back(id.index);
  w.ApplyMaterial(id.index, true);
}

const std::shared_ptr<PhysicsMaterial>& PhysicsWorld::colliderMaterial(ColliderId id) const {
  static const std::shared_ptr<PhysicsMaterial> kNoMaterial;
  const ColliderSlot* c = impl_->Collider(id);
  return c ? c->material : kNoMaterial;
}

uint64_t PhysicsWorld::colliderUserData(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c ? c->userData : 0;
}

// =============================================================================================
// [SECTION] Step and contact pairs
// =============================================================================================
namespace {

uint64_t PairKey(uint32_t lo, uint32_t hi) { return (uint64_t(lo) << 32) | hi; }

// A predictive point holds the swept body's centre at the time of impact; the contact is where
// its surface meets the other along the normal.
glm::vec3 PredictedContactPoint(const btPersistentManifold* m, const btManifoldPoint& cp) {
  const btCollisionObject* swept = m->getBody0();
  btVector3 centre = cp.getPositionWorldOnB();
  const btCollisionShape* shape = swept->getCollisionShape();
  btVector3 towardOther = -cp.m_normalWorldOnB;
  if (shape->isConvex()) {
    const btMatrix3x3& basis = swept->getWorldTransform().getBasis();
    auto* convex = static_cast<const btConvexShape*>(shape);
    btVector3 local = convex->localGetSupportingVertex(basis.transpose() * towardOther);
    return ToGlm(centre + basis * local);
  }
  return ToGlm(centre + towardOther * (swept->getCcdSweptSphereRadius() / 0.95f));
}

}  // namespace

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  w.events.clear();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;

  // Before: materials, drag, and the state the step starts from.
  for (uint32_t ci : w.withMaterial) w.ApplyMaterial(ci, false);
  for (uint32_t bi : w.dynamicBodies) {
    BodySlot& b = *w.bodies[bi];
    btRigidBody* rb = b.rb.get();
    if (b.dampingDt != dt) {
      rb->setDamping(DampingFor(b.props.drag, dt), DampingFor(b.props.angularDrag, dt));
      b.dampingDt = dt;
    }
    b.previous = rb->getWorldTransform();
    b.velocityBefore = rb->getLinearVelocity();
    b.frozenAt = rb->getWorldTransform().getOrigin();
  }
  for (uint32_t ci : w.followers) {
    ColliderSlot& c = *w.colliders[ci];
    c.object->setWorldTransform(w.bodies[c.body]->rb->getWorldTransform() * ToBt(c.pose));
    w.world.updateSingleAabb(c.object.get());
  }

  w.world.stepSimulation(dt, 0);

  // After: hold frozen axes exactly, so drift cannot creep in through the solver.
  for (uint32_t bi : w.dynamicBodies) {
    BodySlot& b = *w.bodies[bi];
    glm::bvec3 f = b.props.freezePosition;
    if (!f.x && !f.y && !f.z) continue;
    btRigidBody* rb = b.rb.get();
    btTransform t = rb->getWorldTransform();
    btVector3 p = t.getOrigin(), v = rb->getLinearVelocity();
    for (int axis = 0; axis < 3; ++axis) {
      if (!f[axis]) continue;
      p[axis] = b.frozenAt[axis];
      v[axis] = 0;
    }
    t.setOrigin(p);
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    rb->setLinearVelocity(v);
  }
  for (uint32_t ci : w.followers) {
    ColliderSlot& c = *w.colliders[ci];
    c.object->setWorldTransform(w.bodies[c.body]->rb->getWorldTransform() * ToBt(c.pose));
    w.world.updateSingleAabb(c.object.get());
  }

  // Solid pairs that touched in this step, from the manifolds the step left behind (predictive
  // ones of fast bodies included: the solver may have bounced a ball on one before it touched).
  w.current.clear();
  auto sideCollider = [&](const btCollisionObject* o, int childIndex) -> uint32_t {
    if (o->getUserIndex() >= 0) return uint32_t(o->getUserIndex());
    auto* e = static_cast<const Entry*>(o->getUserPointer());
    if (!e) return kNone;
    if (e->collider != kNone) return e->collider;
    if (e->body == kNone) return kNone;
    const BodySlot& b = *w.bodies[e->body];
    if (b.solids.empty()) return kNone;
    if (!b.compound) return b.solids[0];
    return childIndex >= 0 && size_t(childIndex) < b.solids.size() ? b.solids[size_t(childIndex)] : kNone;
  };
  const std::vector<const btPersistentManifold*>& predictive = w.world.PredictiveManifolds();
  auto touching = [](const btManifoldPoint& cp) { return cp.getDistance() <= kTouchSlop || cp.getAppliedImpulse() > 0.0f; };
  int manifolds = w.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool isPredictive = !predictive.empty() && std::binary_search(predictive.begin(), predictive.end(), m);
    if (o0->getUserIndex() >= 0 && o1->getUserIndex() >= 0) {
      // One collider a side: one touching point settles it; the contact is read only if new.
      int k = 0;
      while (k < n && !touching(m->getContactPoint(k))) ++k;
      if (k == n) continue;
      uint32_t id0 = uint32_t(o0->getUserIndex2()), id1 = uint32_t(o1->getUserIndex2());
      bool flip = id1 < id0;
      Pair p{flip ? PairKey(id1, id0) : PairKey(id0, id1),
             uint32_t(flip ? o1->getUserIndex() : o0->getUserIndex()),
             uint32_t(flip ? o0->getUserIndex() : o1->getUserIndex()), false, flip, isPredictive, -1, m};
      w.current.push_back(p);
      continue;
    }
    // A compound side: each touching point names its own pair of colliders.
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& cp = m->getContactPoint(k);
      if (!touching(cp)) continue;
      uint32_t c0 = sideCollider(o0, cp.m_index0), c1 = sideCollider(o1, cp.m_index1);
      if (c0 == kNone || c1 == kNone || c0 == c1) continue;
      uint32_t id0 = w.colliders[c0]->contactId, id1 = w.colliders[c1]->contactId;
      bool flip = id1 < id0;
      Pair p{flip ? PairKey(id1, id0) : PairKey(id0, id1), flip ? c1 : c0, flip ? c0 : c1, false, flip, isPredictive, k, m};
      w.current.push_back(p);
    }
  }

  // Trigger pairs: an exact test of every broadphase pair with a trigger in it, at the poses
  // the step ended with.
  for (auto [proxy0, proxy1] : w.triggerPairs.pairs) {
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    ForEachPiece(o0, [&](const btConvexShape* s0, const btTransform& t0, int i0) {
      ForEachPiece(o1, [&](const btConvexShape* s1, const btTransform& t1, int i1) {
        if (!Overlap(s0, t0, s1, t1)) return;
        uint32_t c0 = sideCollider(o0, i0), c1 = sideCollider(o1, i1);
        if (c0 == kNone || c1 == kNone || c0 == c1) return;
        bool swap = w.colliders[c1]->contactId < w.colliders[c0]->contactId;
        Pair p{};
        p.a = swap ? c1 : c0;
        p.b = swap ? c0 : c1;
        p.key = PairKey(w.colliders[p.a]->contactId, w.colliders[p.b]->contactId);
        p.trigger = true;
        w.current.push_back(p);
      });
    });
  }
  std::sort(w.current.begin(), w.current.end(), [](const Pair& x, const Pair& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.predictive < y.predictive;  // a real contact describes a pair better than a swept one
  });
  w.current.erase(std::unique(w.current.begin(), w.current.end(),
                              [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  w.current.end());

  // Compare with the last step: arrivals, stays, departures.
  auto emit = [&](ContactEventType type, const Pair& p) {
    const ColliderSlot& a = *w.colliders[p.a];
    const ColliderSlot& b = *w.colliders[p.b];
    if (!a.alive || !b.alive) return;  // a destroyed side says nothing
    ContactEvent e{type, w.IdOf(p.a), w.IdOf(p.b), a.userData, b.userData};
    if (type == ContactEventType::CollisionEnter) {
      const btPersistentManifold* m = p.manifold;
      int k = p.point;
      if (k < 0) {  // the strongest touching point
        for (int q = 0; q < m->getNumContacts(); ++q) {
          const btManifoldPoint& cp = m->getContactPoint(q);
          if (!(cp.getDistance() <= kTouchSlop || cp.getAppliedImpulse() > 0.0f)) continue;
          if (k < 0 || cp.getAppliedImpulse() > m->getContactPoint(k).getAppliedImpulse()) k = q;
        }
      }
      const btManifoldPoint& cp = m->getContactPoint(k);
      e.point = p.predictive ? PredictedContactPoint(m, cp)
                             : ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5));
      glm::vec3 normal = ToGlm(cp.m_normalWorldOnB);  // from body 1 towards body 0
      e.normal = p.flipped ? -normal : normal;
      auto velocityOf = [&](const ColliderSlot& c) {
        if (c.body == kNone) return glm::vec3(0.0f);
        const BodySlot& body = *w.bodies[c.body];
        return body.props.kinematic ? ToGlm(body.rb->getLinearVelocity()) : ToGlm(body.velocityBefore);
      };
      e.relativeVelocity = velocityOf(b) - velocityOf(a);
    }
    w.events.push_back(e);
  };
  size_t i = 0, j = 0;
  while (i < w.previous.size() || j < w.current.size()) {
    if (j == w.current.size() || (i < w.previous.size() && w.previous[i].key < w.current[j].key)) {
      if (w.previous[i].trigger) emit(ContactEventType::TriggerExit, w.previous[i]);
      ++i;
    } else if (i == w.previous.size() || w.current[j].key < w.previous[i].key) {
      emit(w.current[j].trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter, w.current[j]);
      ++j;
    } else {
      if (w.current[j].trigger) emit(ContactEventType::TriggerStay, w.current[j]);
      ++i;
      ++j;
    }
  }
  std::swap(w.previous, w.current);
}

// =============================================================================================
// [SECTION] Casts
// =============================================================================================
namespace {

struct CastScope {
  const std::vector<std::unique_ptr<ColliderSlot>>* colliders;
  const std::vector<std::unique_ptr<BodySlot>>* bodies;
  CastFilter filter;
  // Objects that already overlap the start: (object, child or -1 for all of it).
  std::vector<std::pair<const btCollisionObject*, int>> skip;

  bool Admits(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* e = static_cast<const Entry*>(o->getUserPointer());
    if (!e || !e->hasShape) return false;
    if (e->trigger && !filter.hitTriggers) return false;
    // A compound body is tested per child in Resolve; let it through if any child may pass.
    if (e->collider == kNone) return true;
    return (filter.mask >> e->layer) & 1u;
  }

  // The collider hit, or kNone when the filter or the start overlap rules it out.
  uint32_t Resolve(const btCollisionObject* o, int child) const {
    for (auto& [obj, c] : skip)
      if (obj == o && (c < 0 || c == child)) return kNone;
    auto* e = static_cast<const Entry*>(o->getUserPointer());
    uint32_t ci = e->collider;
    if (ci == kNone) {
      const BodySlot& b = *(*bodies)[e->body];
      if (b.solids.empty()) return kNone;
      if (!b.compound) ci = b.solids[0];
      else if (child >= 0 && size_t(child) < b.solids.size()) ci = b.solids[size_t(child)];
      else return kNone;
    }
    return ((filter.mask >> (*colliders)[ci]->layer) & 1u) ? ci : kNone;
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  const CastScope* scope;
  uint32_t collider = kNone;
  btVector3 normal{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* proxy) const override { return scope->Admits(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    uint32_t ci = scope->Resolve(r.m_collisionObject, child);
    if (ci == kNone) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = ci;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  const CastScope* scope;
  uint32_t collider = kNone;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* proxy) const override { return scope->Admits(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    uint32_t ci = scope->Resolve(r.m_hitCollisionObject, child);
    if (ci == kNone) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = ci;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const CastScope* scope;
  const btCollisionObject* probe;
  std::vector<std::pair<const btCollisionObject*, int>>* out;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return scope->Admits(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() >= 0) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    out->emplace_back(other, probeFirst ? i1 : i0);
    return 0;
  }
};

// Normalised direction and a finite length, or false when there is nothing to cast.
bool CastPath(glm::vec3 direction, float maxDistance, glm::vec3& dir, float& length) {
  float len = glm::length(direction);
  if (!(len > 1.0e-6f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
  dir = direction / len;
  length = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxCastDistance) : kMaxCastDistance;
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, CastHit* hit,
                           CastFilter filter) const {
  const Impl& w = *impl_;
  glm::vec3 dir;
  float length;
  if (!CastPath(direction, maxDistance, dir, length)) return false;
  CastScope scope{&w.colliders, &w.bodies, filter, {}};
  // A ray that starts inside a collider does not hit it: find those with a tiny probe.
  {
    btSphereShape point(1.0e-4f);
    btCollisionObject probe;
    probe.setCollisionShape(&point);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    OverlapCallback overlaps;
    overlaps.scope = &scope;
    overlaps.probe = &probe;
    overlaps.out = &scope.skip;
    const_cast<DynamicsWorld&>(w.world).contactTest(&probe, overlaps);
  }
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb;
  cb.scope = &scope;
  w.world.rayTest(from, to, cb);
  if (cb.collider == kNone) return false;
  if (hit) {
    hit->collider = w.IdOf(cb.collider);
    hit->userData = w.colliders[cb.collider]->userData;
    hit->distance = cb.m_closestHitFraction * length;
    hit->point = origin + dir * hit->distance;
    hit->normal = glm::normalize(ToGlm(cb.normal));
  }
  return true;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              CastHit* hit, CastFilter filter) const {
  const Impl& w = *impl_;
  glm::vec3 dir;
  float length;
  if (!CastPath(direction, maxDistance, dir, length)) return false;
  if (!(radius > 0.0f) || !std::isfinite(radius)) return Raycast(origin, direction, maxDistance, hit, filter);
  CastScope scope{&w.colliders, &w.bodies, filter, {}};
  btSphereShape sphere(radius);
  {
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    OverlapCallback overlaps;
    overlaps.scope = &scope;
    overlaps.probe = &probe;
    overlaps.out = &scope.skip;
    const_cast<DynamicsWorld&>(w.world).contactTest(&probe, overlaps);
  }
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  SweepCallback cb;
  cb.scope = &scope;
  w.world.convexSweepTest(&sphere, from, to, cb);
  if (cb.collider == kNone) return false;
  if (hit) {
    hit->collider = w.IdOf(cb.collider);
    hit->userData = w.colliders[cb.collider]->userData;
    hit->distance = cb.m_closestHitFraction * length;
    hit->point = ToGlm(cb.point);
    hit->normal = glm::normalize(ToGlm(cb.normal));
  }
  return true;
}

}  // namespace platform
