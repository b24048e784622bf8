#pragma once
// Draws a character's pose from its animator: arms up while holding, a forward swing while
// throwing, and three idle sways. The parts are the rig's children: 0 body, 1 left arm, 2 right arm.

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace game {

class CharacterRig : public platform::Component {
 public:
  platform::Ref<platform::Animator> animator;

  void OnFrame() override {
    auto* a = animator.get();
    if (!a || object().childCount() < 3) return;
    float arm = 20;  // degrees about z, raised from hanging
    float lean = 0;
    const float t = static_cast<float>(platform::Time::time) * a->speed;
    if (a->GetBool("Throw")) {
      arm = 200;
      lean = -12;
    } else if (a->GetBool("Hold")) {
      arm = 160;
    } else if (a->GetBool("Idle2")) {
      arm = 30 + 10 * std::sin(t * 3);
    } else if (a->GetBool("Idle3")) {
      lean = 5 * std::sin(t * 2);
    } else {
      arm = 20 + 5 * std::sin(t * 2);
    }
    // Ease towards the pose so switches read as movement, not jumps.
    const float k = 1 - std::exp(-platform::Time::deltaTime * 14);
    arm_ += (arm - arm_) * k;
    lean_ += (lean - lean_) * k;
    object().child(0)->transform().SetLocalEulerAngles({0, 0, lean_});
    object().child(1)->transform().SetLocalEulerAngles({0, 0, -arm_});
    object().child(2)->transform().SetLocalEulerAngles({0, 0, arm_});
  }

 private:
  float arm_ = 20, lean_ = 0;
};

}  // namespace game
