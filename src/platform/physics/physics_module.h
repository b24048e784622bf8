#pragma once
// Runs the physics world inside the engine's frame. Each fixed step: transform and collider
// changes go into the world, the world steps, simulated poses come back to the transforms, and
// the step's contacts are handed to the components of the objects involved.
//
// Contacts reach every live component of each collider's object and, for a collider on a child
// of a body, of the body's object too: OnTriggerEnter/Stay/Exit with the other collider,
// OnCollisionEnter with a Collision. Each pair is reported at most once per step.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace platform {

class Collider;
class RigidBody;

class PhysicsModule : public EngineModule {
 public:
  explicit PhysicsModule(const WorldSettings& settings = {});
  ~PhysicsModule() override;

  // The module of the running engine, or nullptr without one.
  static PhysicsModule* Current();
  // The component behind a world handle's user data, or nullptr once it is gone.
  static Collider* ColliderFromUserData(uint64_t userData);

  PhysicsWorld& world() { return *world_; }
  const PhysicsWorld& world() const { return *world_; }

  // Brings the world up to date with transforms and collider fields now. Steps and casts do
  // this themselves.
  void SyncTransforms();

  // For drawing: the world matrix of a transform, with bodies that the simulation moves shown
  // between their last two steps so motion looks smooth at any frame rate. Logic reads the
  // transform itself, which holds the simulated pose.
  Mat4 RenderMatrix(const Transform& transform) const;
  // How far the frame is between the last step and the next, in [0, 1].
  float interpolationAlpha() const;

  // Paused, the world holds still: no steps, no contacts, bodies drawn where they stand, and
  // nothing here keeps the frame awake. Loading another scene lets it go on again.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  void PollInput() override;
  void FixedStep(float dt) override;
  void OnSceneUnload() override;
  // 0 while a body the simulation moves is awake and scaled time runs.
  double SecondsUntilNeeded() const override;

 private:
  friend class Collider;
  friend class RigidBody;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void WriteBackPoses();
  void Dispatch();

  static inline PhysicsModule* current_ = nullptr;

  WorldSettings settings_;
  std::unique_ptr<PhysicsWorld> world_;
  // Live colliders, with what the per-step check reads kept side by side: most never move, and
  // this way checking them touches little memory.
  struct Watched {
    Collider* collider;
    const Transform* transform;
    const Object* object;
    uint64_t stamp;
    int layer;
  };
  std::vector<Watched> colliders_;
  std::vector<RigidBody*> bodies_;    // live, in enable order
  std::unordered_map<const Object*, const RigidBody*> bodyOfObject_;
  double accumulator_ = 0;
  bool paused_ = false;
  bool dispatching_ = false;
};

}  // namespace platform
