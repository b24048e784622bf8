#include "economy/daily_video_manager.h"

#include "game/not_built.h"

namespace game {

void DailyVideoManager::CheckDailyReward() { NotBuiltYet("DailyVideoManager.CheckDailyReward"); }

platform::Routine DailyVideoManager::ActivateDailyGift(int /*day*/) {
  NotBuiltYet("DailyVideoManager.ActivateDailyGift");
  co_return;
}

}  // namespace game
