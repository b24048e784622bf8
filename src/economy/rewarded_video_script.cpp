#include "economy/rewarded_video_script.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_source.h"
#include "platform/core/check.h"
#include "platform/core/time.h"
#include "services/game_flow.h"
#include "services/hud.h"
#include "services/screen_names.h"

namespace game {

namespace {
// No interstitial follows a rewarded video in this scene.
void BlockInterstitials() {
  if (auto* gm = GameFlow::current) {
    gm->RestartInterstitialCoolDown();
    gm->noInterstitial = true;
  }
}
}  // namespace

void RewardedVideoScript::HoldGame(bool hold) {
  platform::Time::timeScale = hold ? 0.0f : 1.0f;
  if (auto* audio = platform::AudioModule::Find()) audio->mixer().SetPaused(hold, platform::Mixer::PauseCause::Overlay);
}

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
  if (!interstitial_.empty()) return;
  auto& e = platform::AdNetwork::Get().events;
  interstitial_.push_back(e.interstitialShowSucceeded.Scoped([] { HoldGame(true); }));
  interstitial_.push_back(e.interstitialClicked.Scoped([] { HoldGame(false); }));
  interstitial_.push_back(e.interstitialOpened.Scoped([] { HoldGame(true); }));
  interstitial_.push_back(e.interstitialClosed.Scoped([] { HoldGame(false); }));
  interstitialLoadFailed_ = e.interstitialLoadFailed.Scoped([](const platform::AdError&) { HoldGame(false); });
  interstitialShowFailed_ = e.interstitialShowFailed.Scoped([](const platform::AdError&) { HoldGame(false); });
}

void RewardedVideoScript::OnDestroy() {
  rewarded_.clear();
  interstitial_.clear();
  rewardedRewarded_.Reset();
  rewardedShowFailed_.Reset();
  interstitialLoadFailed_.Reset();
  interstitialShowFailed_.Reset();
  if (rewardedVideoScript == this) rewardedVideoScript = nullptr;
}

// A new video: nothing paid for it yet.
void RewardedVideoScript::RewardedVideoAdOpenedEvent() {
  videoPaid_ = false;
  canReceiveGift = false;
  HoldGame(true);
}
void RewardedVideoScript::RewardedVideoAdStartedEvent() { HoldGame(true); }
void RewardedVideoScript::RewardedVideoAdEndedEvent() { BlockInterstitials(); }
void RewardedVideoScript::RewardedVideoAdShowFailedEvent() { HoldGame(false); }

void RewardedVideoScript::RewardedVideoAdRewardedEvent() {
  if (videoPaid_) return;  // the same video's reward again
  videoPaid_ = true;
  ++rewardsGranted_;
  auto* gm = GameFlow::current;
  auto* hud = Hud::current;
  const std::string name = gm ? gm->rewardAdName : "";
  // The video has played: a reward with nobody to pay it says so.
  if (!gm) platform::Missing("the flow controller, for a rewarded video's reward");
  else if (!hud) platform::Missing("the HUD, for the reward of \"" + name + "\"");
  if (gm && hud) {
    if (name == "levelskip_ingame" || name == "levelskip_levelfail") {
      gm->RewardedVideoAdLevelSkip();
    } else if (name == "continue_levelfail") {
      gm->RewardedVideoAdContinue();
    } else if (name == "doublecoins_levelcomplete") {
      gm->ActivateRewardScreen(screens::kRewardDoubleCoins);
    } else if (name == "extracoins_shop") {
      gm->ActivateRewardScreen(screens::kRewardExtraCoins);
    } else if (name == "skinclaim_levelcomplete") {
      gm->ActivateRewardScreen(screens::kRewardCharacter);
    } else if (name == "more_keys" || name == "more_keys2") {
      if (grantMoreKeys) grantMoreKeys();
    } else if (name == "powerup") {
      gm->ActivatePowerup();
    }
  }
  canReceiveGift = true;
}

void RewardedVideoScript::RewardedVideoAdClosedEvent() {
  BlockInterstitials();
  HoldGame(false);
  if (!canReceiveGift) return;
  auto* gm = GameFlow::current;
  auto* hud = Hud::current;
  CHECK_OR_RETURN(gm, "the flow controller");
  CHECK_OR_RETURN(hud, "the HUD");
  // The gift of this video is opened once, even if the close were reported twice.
  canReceiveGift = false;
  const bool coins = gm->rewardAdName == "gift_chest_coins";
  if (!coins && gm->rewardAdName != "gift_chest_ball") return;
  hud->OpenGiftBox();
  gm->ActivateTheGiftScreen(coins ? screens::kGiftCoins : screens::kGiftBall);
}

}  // namespace game
