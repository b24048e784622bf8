#include "economy/rewarded_video_button.h"

#include "economy/shop.h"
#include "level/level_manager.h"
#include "platform/core/check.h"
#include "platform/core/random.h"
#include "platform/net/open_url.h"
#include "platform/sdk/ad_network.h"
#include "player/player.h"
#include "services/game_flow.h"
#include "services/screen_names.h"

namespace game {

void RewardedVideoButton::RequestVideo(const std::string& placement, bool click) {
  if (click) Player::PlayClick();
  auto& ads = platform::AdNetwork::Get();
  // Nothing to show: the press did nothing but its click.
  if (!ads.IsRewardedVideoAvailable()) return;
  if (auto* gm = GameFlow::current) gm->rewardAdName = placement;
  ads.ShowRewardedVideo(placement);
}

void RewardedVideoButton::OnRewardLevelSkipButtonPressed(const std::string& placementTag) { RequestVideo(placementTag); }

void RewardedVideoButton::OnRewardContinueButtonPressed() { RequestVideo("continue_levelfail"); }

void RewardedVideoButton::OnRewardDoubleCoinsButtonPressed() { RequestVideo("doublecoins_levelcomplete"); }

void RewardedVideoButton::OnRewardPowerupButtonPressed() { RequestVideo("powerup"); }

std::string RewardedVideoButton::MoreKeysPlacement(int timesKeysRanOut) { return timesKeysRanOut == 0 ? "more_keys" : "more_keys2"; }

void RewardedVideoButton::OnRewardMoreKeysPressed(int timesKeysRanOut) { RequestVideo(MoreKeysPlacement(timesKeysRanOut), false); }

void RewardedVideoButton::OnRewardSkinClaimedButtonPressed() { RequestVideo("skinclaim_levelcomplete"); }

void RewardedVideoButton::OnRewardExtraCoinsButtonPressed() { RequestVideo("extracoins_shop"); }

std::string RewardedVideoButton::GiftPlacement(float r) {
  const int balls = Shop::shop ? Shop::shop->ballsUnlockedAmount : 0;
  const int level = LevelManager::levelManager ? LevelManager::levelManager->currentLevel : 1;
  // Below level 6 the answer is a ball whatever the draw. At level 8 with 5 balls, 0.7 gives a
  // ball and 0.3 coins; with 12 balls both give coins.
  return (r > 0.4f && balls < 12) || level < 6 ? "gift_chest_ball" : "gift_chest_coins";
}

void RewardedVideoButton::OnRewardGiftButtonPressed() { RequestVideo(GiftPlacement(platform::Random::value())); }

void RewardedVideoButton::AddCharacterAmountUnlocked() {
  if (auto* shop = Shop::shop) shop->charactersUnlockedAmount += 2;
  if (onCharacterPairAdded) onCharacterPairAdded();
}

void RewardedVideoButton::GoToPlayStore() {
  auto* gm = GameFlow::current;
  CHECK_OR_RETURN(gm, "the flow controller");
  gm->hasRated = true;
  gm->Save(false);
  platform::OpenUrl::OpenStorePage(gm->storePageId);
}

void RewardedVideoButton::DenyGoToPlaystore() {
  auto* gm = GameFlow::current;
  CHECK_OR_RETURN(gm, "the flow controller");
  gm->hasRated = true;
  gm->Save(false);
}

void RewardedVideoButton::CloseScreen(std::string_view screen) {
  Player::PlayClick();
  screens::Close(screen);
}

}  // namespace game
