#pragma once
// The offers of the end screens: each names the placement of its video, keeps the name where the
// reward dispatch looks for it, and asks the ad network to show a video for it.

#include <string>

#include "platform/core/component.h"

namespace game {

class RewardedVideoButton : public platform::Component {
 public:
  void OnRewardDoubleCoinsButtonPressed();
  void OnRewardSkinClaimedButtonPressed();
  void OnRewardExtraCoinsButtonPressed();
  // A ball on levels 1 to 5; later a ball or coins while a ball is still locked.
  void OnRewardGiftButtonPressed();

  // The placement a gift request names for a unit draw `r`.
  static std::string GiftPlacement(float r);

 private:
  static void RequestVideo(const std::string& placement, bool click = true);
};

}  // namespace game
