#pragma once
// Position, rotation and scale of an object relative to its parent, and the parent/child links.
// Children are kept in creation order; games address them by index.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return owner_; }

  // ---- local pose
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  // ---- world pose
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const;  // degrees
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);
  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // ---- hierarchy
  Transform* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;
  // keepWorld keeps the world pose (the usual default); otherwise the local pose is kept.
  void SetParent(Transform* parent, bool keepWorld = true);

  // Grows whenever this pose or any ancestor's pose or parent changes: cheap "has it moved?".
  uint64_t changeCount() const;

 private:
  friend class Engine;
  // Versions come from one global counter, so the newest along the chain is a monotonic stamp.
  void Touch() { version_ = ++globalVersion_; }
  static inline uint64_t globalVersion_ = 0;

  Object& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kIdentityRotation;
  Vec3 localScale_{1.0f};
  uint64_t version_ = 0;
};

}  // namespace platform
