#pragma once
// Holder of the tutorial hint objects that the player shows and hides.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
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

namespace game {

// Teaches the throw again when a drag cannot throw: while a drag heads left, straight up or
// down (it aims nothing), and for a moment after a release that threw nothing, the hint shows
// the stroke that works, with a word on it.
class AimCoach : public platform::Component {
 public:
  static constexpr float kMinDrag = 40;     // pixels: a drag this long that aims nothing is a wrong gesture
  static constexpr float kShowAfter = 2.5f;  // seconds the hint stays after a refused release
  platform::Ref<platform::Object> hint;      // the finger and its word (inactive while not needed)
  // What the coach reads of the ball each frame, given by the scene (the player sits above
  // this folder); false while there is no ball.
  struct Aim {
    bool touched = false, hasShot = false, ended = false;
    platform::Vec3 start{0.0f}, now{0.0f};
    int refusedReleases = 0;
  };
  std::function<bool(Aim&)> read;

  void OnFrame() override;
  // The drag from `start` to `now` (screen pixels) aims nothing although it is a gesture.
  static bool AimsNothing(platform::Vec3 start, platform::Vec3 now);
  bool showing() const { return hint && hint->activeSelf(); }

 private:
  int seenRefusals_ = -1;
  float showFor_ = 0;
};

}  // namespace game

