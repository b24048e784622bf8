/*
 * Connects the ad network's events to the game's time scale and reward screens. Opening an ad
 * stops time, and closing it or failing to show it starts time again. The reward event picks a
 * screen from the placement name that the request left in GameManager. Gifts take two steps: the
 * reward event sets canReceiveGift, and the close event opens the gift screen.
 */
#include "economy/rewarded_video_script.h"

#include <string>

#include "game/game_manager.h"
#include "game/game_timer.h"
#include "game/not_built.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
void SetTimeScale(float scale) { platform::Time::timeScale = scale; }

// No interstitial follows a rewarded video in this scene.
void BlockInterstitials() {
  if (auto* timer = GameTimer::gameTimer) timer->interstitialTimer = 0;
  if (auto* gm = GameManager::gameManager) gm->noInterstitial = true;
}
}  // namespace

// The subscriptions are kept as members because they hold the handlers in place; these handlers
// capture this, so they must not outlive the component.
void RewardedVideoScript::OnFirstActive() {
  auto& e = platform::AdNetwork::Get().events;
  rewarded_.push_back(e.rewardedOpened.Scoped([this] { RewardedVideoAdOpenedEvent(); }));
  rewarded_.push_back(e.rewardedStarted.Scoped([this] { RewardedVideoAdStartedEvent(); }));
  rewarded_.push_back(e.rewardedEnded.Scoped([this] { RewardedVideoAdEndedEvent(); }));
  rewarded_.push_back(e.rewardedClosed.Scoped([this] { RewardedVideoAdClosedEvent(); }));
  rewardedRewarded_ = e.rewardedRewarded.Scoped([this](const platform::AdPlacementInfo&) { RewardedVideoAdRewardedEvent(); });
  rewardedShowFailed_ = e.rewardedShowFailed.Scoped([this](const platform::AdError&) { RewardedVideoAdShowFailedEvent(); });
}

void RewardedVideoScript::OnEnable() {
  // Enabling can happen repeatedly, while the subscriptions are dropped only in OnDestroy. Without
  // this test each enabling would add a second set of handlers.
  if (!interstitial_.empty()) return;
  auto& e = platform::AdNetwork::Get().events;
  interstitial_.push_back(e.interstitialShowSucceeded.Scoped([] { SetTimeScale(0); }));
  interstitial_.push_back(e.interstitialClicked.Scoped([] { SetTimeScale(1); }));
  interstitial_.push_back(e.interstitialOpened.Scoped([] { SetTimeScale(0); }));
  interstitial_.push_back(e.interstitialClosed.Scoped([] { SetTimeScale(1); }));
  // Failures restore time too, so an ad that never appears cannot leave the game frozen.
  interstitialLoadFailed_ = e.interstitialLoadFailed.Scoped([](const platform::AdError&) { SetTimeScale(1); });
  interstitialShowFailed_ = e.interstitialShowFailed.Scoped([](const platform::AdError&) { SetTimeScale(1); });
}

void RewardedVideoScript::OnDestroy() {
  rewarded_.clear();
  interstitial_.clear();
  rewardedRewarded_.Reset();
  rewardedShowFailed_.Reset();
  interstitialLoadFailed_.Reset();
  interstitialShowFailed_.Reset();
}

void RewardedVideoScript::RewardedVideoAdOpenedEvent() { SetTimeScale(0); }
void RewardedVideoScript::RewardedVideoAdStartedEvent() { SetTimeScale(0); }
void RewardedVideoScript::RewardedVideoAdEndedEvent() { BlockInterstitials(); }
void RewardedVideoScript::RewardedVideoAdShowFailedEvent() { SetTimeScale(1); }

// The name is matched against what the last request stored. The two gift placements match no
// branch here: they only need the flag set at the end, and their screen waits for the close event.
void RewardedVideoScript::RewardedVideoAdRewardedEvent() {
  auto* gm = GameManager::gameManager;
  auto* ui = UI_Manager::uiManager;
  const std::string name = gm ? gm->rewardAdName : "";
  if (gm && ui) {
    if (name == "levelskip_ingame" || name == "levelskip_levelfail") {
      NotBuiltYet("GameManager.RewardedVideoAdLevelSkip");
    } else if (name == "continue_levelfail") {
      NotBuiltYet("GameManager.RewardedVideoAdContinue");
    } else if (name == "doublecoins_levelcomplete") {
      gm->ActivateRewardScreen(ui->rewardScreenDoubleCoins);
    } else if (name == "extracoins_shop") {
      gm->ActivateRewardScreen(ui->rewardScreenExtraCoinShop);
    } else if (name == "skinclaim_levelcomplete") {
      gm->ActivateRewardScreen(ui->rewardScreenCharacterUnlock);
    } else if (name == "more_keys" || name == "more_keys2") {
      NotBuiltYet("ChestScreen.AddKeys");
    } else if (name == "powerup") {
      NotBuiltYet("GameManager.ActivatePowerup");
    }
  }
  canReceiveGift = true;
}

void RewardedVideoScript::RewardedVideoAdClosedEvent() {
  // Blocking and resuming come before the early returns, so time runs again after any rewarded
  // video, whether or not it earned something.
  BlockInterstitials();
  SetTimeScale(1);
  auto* gm = GameManager::gameManager;
  auto* ui = UI_Manager::uiManager;
  // The flag is set by the reward event, so a video closed before any reward has arrived opens no
  // gift.
  if (!gm || !ui || !canReceiveGift) return;
  const bool coins = gm->rewardAdName == "gift_chest_coins";
  // Only the two gift names go further. After "doublecoins_levelcomplete", for example, the
  // handler stops here, since its screen was opened by the reward event.
  if (!coins && gm->rewardAdName != "gift_chest_ball") return;
  // The box animation is optional: without an animator the gift screen still opens.
  if (auto* box = ui->giftBoxAnimator.get()) box->SetBool("Open", true);
  gm->ActivateTheGiftScreen(coins ? ui->rewardGiftScreenCoins : ui->rewardGiftScreenBall);
}

}  // namespace game
