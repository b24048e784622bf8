#pragma once
// Colliders: a shape on an object. Without a RigidBody on the object or a parent, a collider is
// static and follows its transform; with one, it is part of that body.
//
// Setters take effect at once; values set before the component is enabled are kept for when it
// is. Moving the object, or changing its layer, reaches the simulation before the next physics
// step (and before any cast). Disabling the collider takes it out of the simulation at once; a
// trigger it was inside reports the exit after the next step.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

namespace platform {

class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool isTrigger);
  // Offset of the shape in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  // Shared by design: changing a field of it changes every collider that uses it, from the next
  // step. Null means the default (bounciness 0, friction 0.6).
  const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<PhysicsMaterial> material);

  // The body this collider is part of, or nullptr when static.
  RigidBody* attachedRigidbody() const { return body_.get(); }
  ColliderId colliderId() const { return id_; }

 protected:
  virtual Shape MakeShape(Vec3 lossyScale) const = 0;
  // Derived setters call this after changing a dimension.
  void ShapeChanged();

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
  // Copies a moved transform or a changed layer into the world.
  void Sync();
  PhysicsWorld* LiveWorld() const;

  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  std::shared_ptr<PhysicsMaterial> material_;

  ColliderId id_;
  Ref<RigidBody> body_;
  Pose syncedPose_;
  uint64_t syncedStamp_ = 0;
  Vec3 syncedScale_{1.0f};
  int syncedLayer_ = 0;
  int listIndex_ = -1;  // place in the module's list of live colliders
};

// Edge lengths in local space.
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);

 protected:
  Shape MakeShape(Vec3 lossyScale) const override;

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  Shape MakeShape(Vec3 lossyScale) const override;

 private:
  float radius_ = 0.5f;
};

// Height is end to end, caps included; direction is the long axis: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int direction);

 protected:
  Shape MakeShape(Vec3 lossyScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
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
