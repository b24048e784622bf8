#pragma once
// The offers of the screens: each names the placement of its video, keeps the name where the
// reward dispatch looks for it, and asks the ad network to show a video for it. Also the game's
// own rate screen's two buttons and a plain close button.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class RewardedVideoButton : public platform::Component {
 public:
  // "levelskip_ingame" or "levelskip_levelfail", as the offer passes it.
  void OnRewardLevelSkipButtonPressed(const std::string& placementTag);
  void OnRewardContinueButtonPressed();
  void OnRewardDoubleCoinsButtonPressed();
  void OnRewardPowerupButtonPressed();
  // "more_keys" before the chest's keys have ever run out, "more_keys2" after. No click: the
  // chest screen plays its own sounds.
  void OnRewardMoreKeysPressed(int timesKeysRanOut);
  // A ball on levels 1 to 5; later a ball or coins while a ball is still locked.
  void OnRewardGiftButtonPressed();
  void OnRewardExtraCoinsButtonPressed();
  void OnRewardSkinClaimedButtonPressed();

  // One more character pair, without a video.
  void AddCharacterAmountUnlocked();
  // The rate screen: accepting opens the game's store page; either answer is kept, so the
  // screen is not offered again.
  void GoToPlayStore();
  void DenyGoToPlaystore();
  void CloseScreen(std::string_view screen);

  // The placement a gift request names for a unit draw `r`.
  static std::string GiftPlacement(float r);
  static std::string MoreKeysPlacement(int timesKeysRanOut);
  // The character bar starting again once a pair is added; the screens set it.
  static inline std::function<void()> onCharacterPairAdded;

 private:
  static void RequestVideo(const std::string& placement, bool click = true);
};

}  // namespace game
