#pragma once
// The camera trails its target with a critically damped follow. No target: it stands still.
// Within bounds: the followed point is held inside the level's box, so a ball that flies past
// the goal or falls off the world leaves the view while the level stays in it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

// One step of the critically damped spring toward `target` (the standard smooth-damp
// approximation); `velocity` carries over between calls. No speed limit.
platform::Vec3 SmoothDamp(platform::Vec3 current, platform::Vec3 target, platform::Vec3& velocity, float smoothTime,
                          float deltaTime);

class SmoothFollow : public platform::Component {
 public:
  static inline SmoothFollow* smoothFollow = nullptr;

  platform::Vec3 offset{0.0f};
  platform::Ref<platform::Object> target;
  float smoothTime = 0.3f;
  platform::Vec3 velocity{0.0f};
  // The box (world units) the followed point is held in; no box: the target is followed anywhere.
  bool hasBounds = false;
  platform::Vec3 boundsMin{0.0f}, boundsMax{0.0f};

  void OnCreate() override { smoothFollow = this; }
  void OnDestroy() override {
    if (smoothFollow == this) smoothFollow = nullptr;
  }
  void OnFrame() override;

  void SetOffset(platform::Object* theTarget);
  void SetBounds(platform::Vec3 min, platform::Vec3 max);
  // Where the camera heads for a target at `position`: the position held in the bounds, plus the offset.
  platform::Vec3 DesiredPosition(platform::Vec3 position) const;
};

}  // namespace game
