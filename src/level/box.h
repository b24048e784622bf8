#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/rigid_body.h"

namespace game {

// A physics box the ball can push; it goes back to where it started after a failed run.
class Box : public platform::Component {
 public:
  platform::Ref<platform::RigidBody> body;
  platform::Vec3 startPosition{0.0f};

  void OnFirstActive() override;
  void ResetPosition();
};

}  // namespace game
