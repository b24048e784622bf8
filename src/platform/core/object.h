#pragma once
// A thing in the scene: name, tag, layer, active flag, a transform and components.
// Objects are owned by the engine; hold a Ref<Object> where one may be destroyed under you.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;

class Object : public Tracked {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0–31

  explicit Object(std::string objectName = "Object");
  ~Object() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True from Destroy until the end of the frame, when the object goes.
  bool isBeingDestroyed() const { return destroyPending_; }

  Object* parent() const;
  int childCount() const { return transform_.childCount(); }
  Object* child(int index) const { return &transform_.child(index)->object(); }
  // The first child (depth first) with this name, or nullptr.
  Object* Find(std::string_view childName) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Called when the parent link changes; updates the cached activity of this subtree.
  void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);

 private:
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> c, uint8_t hooks);
  void PropagateActivity();

  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
  bool dead_ = false;  // destroyed this frame, freed when the destroy batch ends
};

// ---- templates

namespace detail {
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= 1;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) hooks |= 2;
  return hooks;
}
}  // namespace detail

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AttachComponent(std::move(component), detail::HooksOf<T>());
  return ref;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < childCount(); ++i)
    if (auto* t = child(i)->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent())
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  auto visit = [&](auto& self, const Object& o) -> void {
    if (!includeInactive && !o.activeInHierarchy_) return;
    for (auto& c : o.components_)
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    for (int i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  visit(visit, *this);
  return found;
}

// Shows or hides what a handle points at; a handle to something gone, or an index past the
// end of a list, does nothing (scene references are optional in built and loaded scenes).
inline void SetActive(const Ref<Object>& ref, bool on) {
  if (auto* o = ref.get()) o->SetActive(on);
}
inline void SetActiveAt(const std::vector<Ref<Object>>& list, std::size_t i, bool on) {
  if (i < list.size()) SetActive(list[i], on);
}

}  // namespace platform
