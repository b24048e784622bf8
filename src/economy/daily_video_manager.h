#pragma once
// The daily power-up gift, as far as the game flow and the level builder reach it now.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class DailyVideoManager : public platform::Component {
 public:
  static inline DailyVideoManager* dailyVideoManager = nullptr;

  bool isDailyReward = false;
  platform::Ref<platform::Object> powerUpBurst;

  void OnCreate() override { dailyVideoManager = this; }
  void OnDestroy() override {
    if (dailyVideoManager == this) dailyVideoManager = nullptr;
  }

  void CheckDailyReward();
  // Started by the level builder on itself for the daily gift level.
  platform::Routine ActivateDailyGift(int day);
};

}  // namespace game
