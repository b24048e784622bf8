#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

// Keeps its object at the offset from `target` that it had when it first became active.
class Offsetter : public platform::Component {
 public:
  platform::Vec3 offset{0.0f};
  platform::Ref<platform::Object> target;

  void OnFirstActive() override;
  void OnFrame() override;
};

}  // namespace game
