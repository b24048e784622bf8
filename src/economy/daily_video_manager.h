#pragma once
// The daily power-up gift: the fire ball comes with the daily gift level, and each later power-up
// with the first level start, from level 4 on, a day or more after the previous timed gift. A
// gift shows the daily power-up screen (the new power-up's clip, its name and the strip of seven
// day markers); claiming it turns the power-ups on for this run.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/sdk/daily_reward_timer.h"
#include "platform/ui/graphic.h"
#include "platform/video/video_player_component.h"
#include "services/daily_gift.h"

namespace game {

class DailyVideoManager : public platform::Component, public DailyGift {
 public:
  static inline DailyVideoManager* dailyVideoManager = nullptr;

  // Clip k - 1 shows power-up k (asset paths).
  std::vector<std::string> videos;
  platform::Ref<platform::VideoPlayerComponent> videoPlayer;
  platform::Ref<platform::Object> dailyPowerUpScreen;
  // Placed on the day just unlocked.
  platform::Ref<platform::Object> currentDaySelect;
  // One marker per power-up in order; each marker's child 0 is the "not yet" look, child 1 the
  // "unlocked" look.
  platform::Ref<platform::Object> daysGroup;
  platform::Ref<platform::Text> powerUpText;
  const platform::Template* powerUpBurst = nullptr;

  // The name key of the power-up a gift brings, by the count unlocked before it (0 to 6).
  static const char* PowerUpKey(int unlockedBefore);
  static constexpr const char* kTimerName = "daily";
  static constexpr int kTimerCycle = 6;

  void OnCreate() override {
    dailyVideoManager = this;
    current = this;
  }
  void OnDestroy() override {
    if (dailyVideoManager == this) dailyVideoManager = nullptr;
    if (current == this) current = nullptr;
  }

  void CheckDailyReward();
  // Started by the level builder on itself for the daily gift level, and by the timer's firing.
  platform::Routine ActivateDailyGift(int day) override;
  void PowerUpCloseReward();
  void SetVideo(int unlockNumber);
  void StopVideo();

  // The gift granted in this scene start, if any (0 when none).
  int grantedThisScene() const { return grantedThisScene_; }

 private:
  void MarkDays(int unlocked);

  std::unique_ptr<platform::DailyRewardTimer> timeR;
  // The level builder and the timer may both start a gift in one scene start; only one grants.
  int grantedThisScene_ = 0;
};

}  // namespace game
