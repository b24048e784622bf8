/*
 * Passes each event's name to NotBuiltYet; the rewarded-video event also raises its counter, and
 * does so before that call, so the count goes up whatever becomes of the event.
 */
#include "services/ga_manager.h"

#include "game/not_built.h"

namespace game {

void GA_Manager::AddRunPlayedToAnalytics() { NotBuiltYet("GA_Manager.AddRunPlayedToAnalytics"); }
void GA_Manager::AddLevelCompletedToAnalytics() { NotBuiltYet("GA_Manager.AddLevelCompletedToAnalytics"); }
void GA_Manager::AddLevelDeathToAnalytics() { NotBuiltYet("GA_Manager.AddLevelDeathToAnalytics"); }
void GA_Manager::SendInterstitialWatched() { NotBuiltYet("GA_Manager.SendInterstitialWatched"); }
void GA_Manager::SendRewardedVideoWatched() {
  rewardedVideosWatched += 1;
  NotBuiltYet("GA_Manager.SendRewardedVideoWatched event");
}

}  // namespace game
