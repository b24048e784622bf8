#pragma once
// Analytics events, as far as the game flow reaches them now, and the A/B ad group names.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

class GA_Manager : public platform::Component {
 public:
  static inline GA_Manager* gA_Manager = nullptr;

  std::vector<std::string> abLevelInterstitialNames{"Level1_Ads", "Level3_Ads"};
  int rewardedVideosWatched = 0;

  void OnCreate() override { gA_Manager = this; }
  void OnDestroy() override {
    if (gA_Manager == this) gA_Manager = nullptr;
  }

  void AddRunPlayedToAnalytics();
  void AddLevelCompletedToAnalytics();
  void AddLevelDeathToAnalytics();
  void SendInterstitialWatched();
  // Every granted reward counts; the count is saved with the game.
  void SendRewardedVideoWatched();
};

}  // namespace game
