#pragma once
// Receives the ad network's events: pauses the game (time and sound) while an ad is on screen,
// and when a video has earned its reward grants what the last requested placement names. A
// gift opens when its video closes, and only when that video's reward reached this receiver.
// Each video pays once: a reward event repeated for the same video, or one arriving for a
// video that already paid, grants nothing.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/sdk/ad_network.h"

namespace game {

class RewardedVideoScript : public platform::Component {
 public:
  static inline RewardedVideoScript* rewardedVideoScript = nullptr;

  // True once the video now (or last) shown has earned its reward; a new video starts it over.
  bool canReceiveGift = false;

  void OnCreate() override { rewardedVideoScript = this; }
  void OnFirstActive() override;
  void OnEnable() override;
  void OnDestroy() override;

  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent();

  // Rewards granted by this receiver (one per video that paid): what tests and the autoplayer
  // compare with what the screens show.
  int rewardsGranted() const { return rewardsGranted_; }
  // The chest screen's three more keys; the screens set it (they sit above this folder).
  static inline std::function<void()> grantMoreKeys;
  // Time and sound held still because an ad covers the game.
  static void HoldGame(bool hold);

 private:
  using Subscriptions = std::vector<platform::AdEvent<>::Subscription>;
  Subscriptions rewarded_;
  platform::AdEvent<const platform::AdPlacementInfo&>::Subscription rewardedRewarded_;
  platform::AdEvent<const platform::AdError&>::Subscription rewardedShowFailed_;
  Subscriptions interstitial_;
  platform::AdEvent<const platform::AdError&>::Subscription interstitialLoadFailed_, interstitialShowFailed_;
  bool videoPaid_ = false;  // the video now (or last) shown has paid its reward
  int rewardsGranted_ = 0;
};

}  // namespace game
