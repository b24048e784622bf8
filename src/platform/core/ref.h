#pragma once
// Generational handles for objects and components. Anything that may outlive its target
// (physics user data, tweens, routines, callbacks, game fields) holds a Ref, never a raw pointer:
// once the target is destroyed its slot's generation moves on and get() returns nullptr.
// Generation 0 is never issued, so a default Ref is null.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace platform {

class Tracked;

class Registry {
 public:
  struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
  };

  static void Add(Tracked& t);
  static void Remove(Tracked& t);
  static Tracked* Resolve(uint32_t slot, uint32_t generation) {
    if (generation == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.target : nullptr;
  }
  static std::size_t LiveCount() { return slots_.size() - free_.size(); }

 private:
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
};

// Base of Object and Component: a slot in the registry for as long as it lives.
class Tracked {
 public:
  Tracked() { Registry::Add(*this); }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { Registry::Remove(*this); }

  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }

 private:
  friend class Registry;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit, as with a pointer
    if (target) {
      slot_ = target->handleSlot();
      generation_ = target->handleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(Registry::Resolve(slot_, generation_)); }
  T* operator->() const {
    T* t = get();
    PLATFORM_ASSERT(t, "dereferenced a null or destroyed Ref");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { slot_ = generation_ = 0; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

inline void Registry::Add(Tracked& t) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].target = &t;
  t.slot_ = index;
  t.generation_ = slots_[index].generation;
}

inline void Registry::Remove(Tracked& t) {
  Slot& s = slots_[t.slot_];
  PLATFORM_ASSERT(s.target == &t, "registry slot does not belong to this target");
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;  // wrapped: skip the null generation
  free_.push_back(t.slot_);
}

}  // namespace platform
