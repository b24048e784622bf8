#pragma once
// What the level builder and the ball know of the daily gift: whether this level is the gift
// level, and the gift the builder starts with it. The daily gift manager
// (economy/daily_video_manager.h) is the one implementation and is `current` while it exists.

#include "platform/core/routine.h"

namespace game {

class DailyGift {
 public:
  static inline DailyGift* current = nullptr;

  bool isDailyReward = false;

  // Shows the daily power-up screen for the gift of `day` (started on the caller).
  virtual platform::Routine ActivateDailyGift(int day) = 0;

 protected:
  DailyGift() = default;
  ~DailyGift() = default;
};

}  // namespace game
