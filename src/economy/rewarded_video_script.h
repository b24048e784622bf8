#pragma once
// Receives the ad network's events: pauses the game while an ad is on screen, and when a video
// has earned its reward grants what the last requested placement names. A gift opens when its
// video closes, and only once some reward has reached this receiver.

#include <vector>

#include "platform/core/component.h"
#include "platform/sdk/ad_network.h"

namespace game {

class RewardedVideoScript : public platform::Component {
 public:
  bool canReceiveGift = false;

  void OnFirstActive() override;
  void OnEnable() override;
  void OnDestroy() override;

  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent();

 private:
  using Subscriptions = std::vector<platform::AdEvent<>::Subscription>;
  Subscriptions rewarded_;
  platform::AdEvent<const platform::AdPlacementInfo&>::Subscription rewardedRewarded_;
  platform::AdEvent<const platform::AdError&>::Subscription rewardedShowFailed_;
  Subscriptions interstitial_;
  platform::AdEvent<const platform::AdError&>::Subscription interstitialLoadFailed_, interstitialShowFailed_;
};

}  // namespace game
