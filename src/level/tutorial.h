#pragma once
// Holder of the tutorial hint objects that the player shows and hides.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class TweenAnimation;

class Tutorial : public platform::Component {
 public:
  static inline Tutorial* tutorial = nullptr;

  platform::Ref<platform::Object> tut1, tut2, tutNormal;
  platform::Ref<TweenAnimation> tut1Animation, tut2Animation;

  void OnCreate() override { tutorial = this; }
  void OnDestroy() override {
    if (tutorial == this) tutorial = nullptr;
  }
  // The overlay with its first hint, whose animation starts over (after a catch or a reset).
  void ShowFirstHint();
};

}  // namespace game

namespace game {

// The drag hint teaches the first levels only: on later levels the overlay still comes and
// goes with the first throw, but draws nothing.
class TutorialHint : public platform::Component {
 public:
  int lastLevel = 2;
  void OnEnable() override;
};

}  // namespace game
