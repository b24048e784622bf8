#pragma once
// Game moments as events for the analytics service (progression with the level number and the
// score, run-count milestones) and the install-attribution service (watched interstitials and
// rewarded videos). The A/B group's custom dimension is set by the save-file load.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {
class AttributionInstance;
}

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

  // The attribution instance the service start-up connected (set once per launch).
  static inline platform::AttributionInstance* attribution = nullptr;

  // Start of `level`; then the milestone of the run count, if it is one.
  void AddRunPlayedToAnalytics(int level, int runsPlayed);
  void AddLevelCompletedToAnalytics(int level, int score);
  void AddLevelDeathToAnalytics(int level, int score);
  void SendInterstitialWatched();
  // Every granted reward counts; the count is saved with the game.
  void SendRewardedVideoWatched();
  void SendRewardedVideosWatched();

  void OnGameStarted(const std::string& levelNumber);
  void OnGameFinished(float score);
  void OnGameFinished(const std::string& levelNumber, float score);
  void OnGameFinished(const std::string& levelNumber, bool levelComplete, float score);

  // The design event for a run count, or "" when the count is no milestone.
  static std::string RunMilestone(int runsPlayed);

 private:
  static void SendAttribution(const std::string& name);
};

}  // namespace game
