#pragma once
// The continue screen, shown after a failed throw while a video is there and the level has not
// been continued yet: a ring drains and a number counts down while the video offer stands; after
// a short delay a restart option is armed for those who decline. When the ring is empty the offer
// lapses and the level starts over, as a decline does. Counts in game time, so it waits while an
// ad is on screen.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_observed.h"
#include "ui/widgets.h"

namespace game {

// What the continue screen shows as the offer runs, for its declaration to follow: the whole
// seconds left and the ring's fill, 1 down to 0.
struct ContinueShown {
  platform::ui::Observed<int> seconds{5};
  platform::ui::Observed<float> ring{1.0f};
};

class ContinueScreen : public platform::Component {
 public:
  static inline ContinueScreen* continueScreen = nullptr;

  ContinueShown* shown = nullptr;  // the interface manager's, given as the screen is built
  platform::Ref<Text> tapToRestart;                     // dimmed until the restart is armed
  platform::Ref<Button> restartButton;
  platform::Ref<platform::Object> continueButton;       // the video offer
  float tapToRestartTimer = 0;
  float continueTimerSpeed = 0.2f;  // ring fill lost per second: empty after 1 / speed seconds
  float tapToRestartTimerMax = 1.5f;
  float continueTimer = 0;
  float continueTimerMax = 5;
  // What the lapse does: the restart a decline makes (the game flow's retry, set by the scene).
  std::function<void()> onLapse;
  // HUD pieces the card's title ribbon would cut through on a phone: hidden while the offer is up.
  std::vector<platform::Ref<platform::Object>> coveredHud;

  void OnCreate() override { continueScreen = this; }
  void OnDestroy() override {
    if (continueScreen == this) continueScreen = nullptr;
  }
  void OnFirstActive() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  // Back to a full ring, a full count and an unarmed restart, and hidden.
  void RestartContinueScreen();

 private:
  void Show();
  float ring_ = 1;  // the fill left: the offer lapses when it is empty
  bool lapsed_ = false;
  std::vector<platform::Ref<platform::Object>> hidden_;  // what this showing hid, to give back
  bool armed_ = false;   // the restart is armed and its label fading in  // the offer ran out in this showing: the retry is asked for once
};

}  // namespace game
