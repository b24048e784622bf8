/*
 * Forwards a component's calls to its object and the current engine, which holds the routines and
 * runs the enable and disable hooks.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::SetEnabled(bool enabled) {
  // An unchanged flag returns before Engine::Current, which asserts that an engine exists.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Current().UpdateLive(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(*this, id); }

void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(*this); }

}  // namespace platform
