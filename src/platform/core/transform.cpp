/*
 * Stores only local poses and works out world poses on demand by walking up the parents, so moving
 * a parent needs no update of its children. World setters convert into the parent's space and go
 * through the local setters, which stamp a new version.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

Mat4 Transform::localMatrix() const {
  // Applied to a point, scale comes first, then rotation, then translation.
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  // A per-axis product that ignores rotation, so it is inexact when a rotated child sits under
  // unevenly scaled parents.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Transform* Transform::child(int index) const {
  PLATFORM_ASSERT(index >= 0 && index < childCount(), "child index out of range");
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Counts a transform as its own child, which lets SetParent also refuse parenting to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  PLATFORM_ASSERT(!newParent || !newParent->IsChildOf(*this), "a transform cannot become its own descendant");
  const bool wasActive = owner_.activeInHierarchy();
  // The world pose must be read before the links change, as it depends on the old parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 2 under a parent of scale 4 becomes local 0.5; a zero parent axis gives 0
    // instead of a division by zero.
    SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  // Needed when the local pose is kept, as no setter has stamped the move.
  Touch();
  owner_.OnHierarchyActiveMaybeChanged(wasActive);
}

// With own version 3 and parent version 7 this gives 7; detaching stamps at least 8, so the result
// does not fall back to 3.
uint64_t Transform::changeCount() const {
  uint64_t newest = 0;
  for (const Transform* t = this; t; t = t->parent_) newest = std::max(newest, t->version_);
  return newest;
}

}  // namespace platform
