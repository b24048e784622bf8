#pragma once
// Base of every behaviour. The engine calls the hooks; a component overrides what it needs.
//
// Lifecycle (see engine.h for the frame order):
//   OnCreate        once, after the object tree that holds it is built (also on inactive objects)
//   OnEnable        each time it becomes enabled while its object is active in the hierarchy
//   OnFirstActive   once, the first time it is active and enabled, before its first frame call
//   OnFrame         every frame;  OnPhysicsStep every fixed step  (only for overriders)
//   OnTrigger*/OnCollisionEnter   contacts, after the physics step
//   OnDisable       when it stops being active and enabled
//   OnDestroy       once, when the object (or the component) is destroyed

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Object;
class Transform;
class Collider;
struct Collision;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Object& object() const { return *object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, created, not being destroyed, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine to its first wait now; it then resumes in the routine phase of each frame.
  // A routine started on an inactive object does not run.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstActive() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Engine;

  enum Hook : uint8_t { kFrameHook = 1, kPhysicsHook = 2 };

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool firstActiveQueued_ = false;
  bool firstActiveDone_ = false;
  bool destroyed_ = false;
  bool ticking_ = false;  // live, first-activated, not being destroyed: the one flag the walks read
  uint8_t hooks_ = 0;
  uint32_t routineCount_ = 0;  // skips the routine scan on deactivation when none run
  int32_t frameIndex_ = -1;    // place in the engine's per-frame list
  int32_t physicsIndex_ = -1;  // place in the engine's per-step list
};

}  // namespace platform
