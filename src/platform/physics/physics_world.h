#pragma once
// The rigid-body world, by handle, with no knowledge of objects or components. Bullet stays
// behind the pimpl so that nothing including this header sees it.
//
// Contract:
//  - Bodies carry mass, drag and flags; colliders carry a shape, a layer, a trigger flag and a
//    material. A collider attached to a body moves with it; an unattached collider is static.
//  - Step(dt) advances one fixed step. Contacts found during the step are buffered and handed
//    out afterwards through events(): each pair at most once per step, in a stable order.
//  - Disabling a collider that overlaps a trigger gives that pair's exit on the next step;
//    enabling it again counts as a new arrival. Destroying a collider drops its pairs silently.
//  - The same calls in the same order give the same results bit for bit on one machine.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// Generational handles: zero is null, a stale handle is detected rather than reused.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(BodyId, BodyId) = default;
};
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

inline constexpr int kLayerCount = 32;
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Pass as a cast's maximum distance for no limit.
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Shared between colliders on purpose: changing a field changes every user from the next step.
struct PhysicsMaterial {
  float bounciness = 0.0f;  // 0 = no rebound, 1 = full; a pair uses the average of both
  float friction = 0.6f;    // a pair uses the average of both
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// Final world-space dimensions (scale already applied).
struct Shape {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule: end to end, caps included
  int axis = 1;                 // capsule: 0 = x, 1 = y, 2 = z

  static Shape Box(glm::vec3 halfExtents) { return {ShapeType::Box, halfExtents, 0.5f, 2.0f, 1}; }
  static Shape Sphere(float radius) { return {ShapeType::Sphere, glm::vec3(radius), radius, 2 * radius, 1}; }
  static Shape Capsule(float radius, float height, int axis = 1) {
    return {ShapeType::Capsule, glm::vec3(radius), radius, height, axis};
  }
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyProperties {
  float mass = 1.0f;
  float drag = 0.0f;          // per second: each step scales velocity by (1 - drag * dt)
  float angularDrag = 0.05f;  // the same for angular velocity
  bool kinematic = false;     // moved only by SetBodyPose; pushes others, is not pushed
  bool useGravity = true;
  bool continuousCollision = true;  // sweeps fast bodies so they cannot pass through thin walls
  glm::bvec3 freezePosition{false};
};

struct BodySettings {
  Pose pose;
  BodyProperties properties;
  uint64_t userData = 0;
};

struct ColliderSettings {
  Shape shape;
  BodyId body;  // null: a static collider
  Pose pose;    // world pose when static, pose in the body's frame when attached
  int layer = 0;
  bool isTrigger = false;
  bool enabled = true;
  std::shared_ptr<PhysicsMaterial> material;  // null: the default material
  uint64_t userData = 0;
};

enum class ForceMode : uint8_t {
  Force,           // mass * distance / s², spread over the next step
  Acceleration,    // distance / s², spread over the next step, ignores mass
  Impulse,         // mass * distance / s, applied at once
  VelocityChange,  // distance / s, applied at once, ignores mass
};

enum class ContactEventType : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct ContactEvent {
  ContactEventType type;
  ColliderId a, b;
  uint64_t userA = 0, userB = 0;
  // Collision enter only.
  glm::vec3 point{0.0f};             // world space
  glm::vec3 normal{0.0f};            // unit, pointing from b towards a
  glm::vec3 relativeVelocity{0.0f};  // velocity of b minus velocity of a, before the step
};

struct CastFilter {
  LayerMask mask = kAllLayers;
  bool hitTriggers = false;
};

struct CastHit {
  ColliderId collider;
  uint64_t userData = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // how far the ray, or the sphere's centre, travelled
};

struct WorldSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int solverIterations = 10;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- world ---
  void SetGravity(glm::vec3 gravity);
  glm::vec3 gravity() const;
  // Symmetric; every pair of layers collides by default.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  void Step(float dt);
  // From the last Step, valid until the next one.
  const std::vector<ContactEvent>& events() const;

  // --- bodies ---
  BodyId CreateBody(const BodySettings& settings);
  // Colliders still attached become static where they are.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  const BodyProperties& bodyProperties(BodyId body) const;
  void SetBodyProperties(BodyId body, const BodyProperties& properties);
  uint64_t bodyUserData(BodyId body) const;
  // The simulated pose, after the last step or SetBodyPose.
  Pose bodyPose(BodyId body) const;
  // Teleports; velocities are kept.
  void SetBodyPose(BodyId body, const Pose& pose);
  // Between the poses before and after the last step, alpha in [0, 1]: for drawing only.
  Pose InterpolatedBodyPose(BodyId body, float alpha) const;
  glm::vec3 velocity(BodyId body) const;
  void SetVelocity(BodyId body, glm::vec3 velocity);
  glm::vec3 angularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, glm::vec3 angularVelocity);
  void AddForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
  bool IsSleeping(BodyId body) const;
  void WakeUp(BodyId body);

  // --- colliders ---
  ColliderId CreateCollider(const ColliderSettings& settings);
  void DestroyCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  void SetColliderEnabled(ColliderId collider, bool enabled);
  bool colliderEnabled(ColliderId collider) const;
  void SetColliderShape(ColliderId collider, const Shape& shape);
  // World pose when static, pose in the body's frame when attached.
  void SetColliderPose(ColliderId collider, const Pose& pose);
  Pose colliderWorldPose(ColliderId collider) const;
  // body null makes it static; pose as for SetColliderPose.
  void AttachCollider(ColliderId collider, BodyId body, const Pose& pose);
  BodyId colliderBody(ColliderId collider) const;
  void SetColliderLayer(ColliderId collider, int layer);
  void SetColliderTrigger(ColliderId collider, bool isTrigger);
  bool colliderIsTrigger(ColliderId collider) const;
  void SetColliderMaterial(ColliderId collider, std::shared_ptr<PhysicsMaterial> material);
  const std::shared_ptr<PhysicsMaterial>& colliderMaterial(ColliderId collider) const;
  uint64_t colliderUserData(ColliderId collider) const;

  // --- casts ---
  // Colliders that already contain the start (or overlap the starting sphere) are not hit.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, CastHit* hit = nullptr,
               CastFilter filter = {}) const;
  bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                  CastHit* hit = nullptr, CastFilter filter = {}) const;

  int bodyCount() const;
  int colliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
