#pragma once
// How the splash leaves on the first scene of a launch: it steps aside after a moment, or at
// once when the player touches the screen (the splash never takes touches: the one that sends
// it away reaches the game). It is only hidden, not removed, so everything that waits for the
// removal (the game's own rate screen) still waits for the next scene load, which removes it.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/input/input.h"

namespace game {

class SplashFade : public platform::Component {
 public:
  float seconds = 1.5f;  // real time: the splash goes even while the game is paused

  void OnFirstActive() override { StartRoutine(StepAside()); }
  void OnFrame() override {
    if (platform::Input::touchCount() > 0) object().SetActive(false);
  }

 private:
  platform::Routine StepAside() {
    co_await platform::WaitRealtime(seconds);
    object().SetActive(false);
  }
};

}  // namespace game
