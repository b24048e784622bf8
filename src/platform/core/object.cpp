/*
 * Keeps each object's cached activity in step with its own flag and its parent's, and tells the
 * engine about components whose state may have changed. SetActive and reparenting both lead to
 * PropagateActivity, which walks down the subtree.
 */
#include "platform/core/object.h"

#include "platform/core/engine.h"

namespace platform {

Object::Object(std::string objectName) : name(std::move(objectName)) {}

Object::~Object() = default;

Object* Object::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->object() : nullptr;
}

Object* Object::Find(std::string_view childName) const {
  for (int i = 0; i < childCount(); ++i) {
    Object* c = child(i);
    if (c->name == childName) return c;
    // Searches this child's whole subtree before its next sibling.
    if (Object* deeper = c->Find(childName)) return deeper;
  }
  return nullptr;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  OnHierarchyActiveMaybeChanged(was);
}

void Object::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
  const Object* p = parent();
  const bool now = activeSelf_ && (!p || p->activeInHierarchy_);
  if (now == wasActiveInHierarchy && now == activeInHierarchy_) return;
  PropagateActivity();
}

// Parent first, then children in order: enable calls run top-down, as do disable calls.
void Object::PropagateActivity() {
  const Object* p = parent();
  const bool now = activeSelf_ && (!p || p->activeInHierarchy_);
  // An unchanged object ends the walk here: a child switched off itself stays off when its parent
  // comes back, and so does everything below it.
  if (now == activeInHierarchy_) return;
  // Stored before the hooks and the children run, since children read it from their parent.
  activeInHierarchy_ = now;
  if (Engine* engine = Engine::CurrentOrNull()) {
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) engine->UpdateLive(*components_[i]);
  }
  for (int i = 0; i < childCount(); ++i) child(i)->PropagateActivity();
}

void Object::AttachComponent(std::unique_ptr<Component> c, uint8_t hooks) {
  // Owner and hook bits are set before the engine sees the component.
  c->object_ = this;
  c->hooks_ = hooks;
  Component& ref = *c;
  components_.push_back(std::move(c));
  Engine::Current().OnComponentAttached(ref);
}

}  // namespace platform
