#pragma once
// Colliders: a shape on an object. Without a RigidBody on the object or a parent, a collider is
// static and follows its transform; with one, it is part of that body.
//
// The fields are plain: set them any time, they reach the simulation before the next physics
// step (and before any cast). `enabled` (Component) takes the collider out of the simulation at
// once; a trigger it was inside reports the exit after the next step.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

namespace platform {

class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0.0f};  // in the object's local space
  // Shared by design: changing a field of it changes every collider that uses it.
  std::shared_ptr<PhysicsMaterial> material;

  // The body this collider is part of, or nullptr when static.
  RigidBody* attachedRigidbody() const { return body_.get(); }
  ColliderId colliderId() const { return id_; }

 protected:
  // Shape fields as a small key, so a change is seen without computing the shape.
  virtual Vec4 ShapeKey() const = 0;
  virtual Shape MakeShape(Vec3 lossyScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsModule;
  friend class RigidBody;

  // Where the collider sits: world pose when static, pose in the body's frame otherwise.
  Pose PoseFor(const RigidBody* body) const;
  // Finds the body this collider belongs to now and moves it there.
  void Reattach();
  // Copies changed fields and transform into the world.
  void Sync();

  ColliderId id_;
  Ref<RigidBody> body_;
  Pose syncedPose_;
  uint64_t syncedStamp_ = 0;
  Vec4 syncedKey_{0.0f};
  Vec3 syncedCenter_{0.0f};
  Vec3 syncedScale_{1.0f};
  bool syncedTrigger_ = false;
  int syncedLayer_ = 0;
  const PhysicsMaterial* syncedMaterial_ = nullptr;
  int listIndex_ = -1;  // place in the module's list of live colliders
};

// size: full edge lengths in local space.
class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};

 protected:
  Vec4 ShapeKey() const override { return Vec4(size, 0.0f); }
  Shape MakeShape(Vec3 lossyScale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  Vec4 ShapeKey() const override { return Vec4(radius, 0.0f, 0.0f, 1.0f); }
  Shape MakeShape(Vec3 lossyScale) const override;
};

// height is end to end, caps included; direction is the long axis: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  Vec4 ShapeKey() const override { return Vec4(radius, height, float(direction), 2.0f); }
  Shape MakeShape(Vec3 lossyScale) const override;
};

// What a solid contact reports to each side; `collider` is the other one.
struct Collision {
  Collider* collider = nullptr;
  Vec3 point{0.0f};             // world space
  Vec3 normal{0.0f};            // unit, pointing from the other collider towards this one
  Vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's, just before impact

  Object& object() const { return collider->object(); }
  Transform& transform() const { return collider->transform(); }
  RigidBody* rigidbody() const { return collider->attachedRigidbody(); }
};

}  // namespace platform
