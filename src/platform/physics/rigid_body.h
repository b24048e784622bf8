#pragma once
// A body the simulation moves: put it on an object, and the colliders on that object and its
// children (down to the next RigidBody) become its shape. Setters take effect at once; values
// set before the component is enabled are kept for when it is.
//
// The object's transform shows the simulated pose after every physics step; moving the
// transform by hand teleports the body before the next step.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace platform {

class RigidBody : public Component {
 public:
  float mass() const { return props_.mass; }
  void SetMass(float mass);
  float drag() const { return props_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return props_.angularDrag; }
  void SetAngularDrag(float angularDrag);
  // On: the body stops and only follows its transform. Off: the simulation has it again.
  bool isKinematic() const { return props_.kinematic; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return props_.useGravity; }
  void SetUseGravity(bool useGravity);
  bool continuousCollision() const { return props_.continuousCollision; }
  void SetContinuousCollision(bool on);
  glm::bvec3 freezePosition() const { return props_.freezePosition; }
  void SetFreezePosition(bool x, bool y, bool z);

  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 angularVelocity);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();

  // The handle in the module's world while enabled; null otherwise.
  BodyId bodyId() const { return id_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsModule;
  void Apply();

  BodyProperties props_;
  BodyId id_;
  // Asked for before the body existed; handed over when it is made.
  Vec3 pendingVelocity_{0.0f};
  Vec3 pendingAngularVelocity_{0.0f};
  std::vector<std::pair<Vec3, ForceMode>> pendingForces_;
  uint64_t writtenStamp_ = 0;  // transform change count right after the module wrote the pose
  bool wasAwake_ = true;       // a body that slept through the last step has nothing to write
};

}  // namespace platform
