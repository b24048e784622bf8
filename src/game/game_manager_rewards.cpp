// GameManager: the rewards granted once a video has been watched. Each pays once: the screen
// that offered it must still be up, or the level's own flag must still be clear.

#include "economy/daily_video_manager.h"
#include "economy/shop.h"
#include "game/game_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/check.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "services/ios_haptic_controller.h"
#include "services/screen_names.h"
#include "ui/coin_reward.h"
#include "ui/confetti_burst.h"
#include "ui/continue_screen.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace game {

namespace {
void VideoWatched() {
  if (auto* ga = GA_Manager::gA_Manager) ga->SendRewardedVideoWatched();
}

// The burst is parented to the UI manager's object, not to the screen, so hiding the screen right
// afterwards does not hide the burst.
void BurstAt(const platform::Ref<platform::Object>& screen) {
  auto* ui = UI_Manager::uiManager;
  auto* o = screen.get();
  if (ui && o && ui->rewardBurst) platform::Instantiate(*ui->rewardBurst, UiPoint(*o), platform::kIdentityRotation, &ui->object());
}
}  // namespace

void GameManager::RewardedVideoAdLevelSkip() {
  auto* ui = UI_Manager::uiManager;
  CHECK_OR_RETURN(ui, "the interface manager");
  if (!ui->levelSkip || !ui->levelSkip->activeSelf()) return;
  VideoWatched();
  SetActive(ui->levelSkip, false);
  NextLevel(true);
}

void GameManager::RewardedVideoAdContinue() {
  auto* ui = UI_Manager::uiManager;
  CHECK_OR_RETURN(ui, "the interface manager");
  if (!ui->continueScreen || !ui->continueScreen->activeSelf()) return;
  VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Button);
  if (auto* levels = LevelManager::levelManager) levels->isRevived = true;
  if (auto* screen = ContinueScreen::continueScreen) screen->RestartContinueScreen();
  screens::Close(screens::kContinue);
  if (auto* player = Player::player) player->EnablePlayerAfterContinueButton();
}

void GameManager::ActivatePowerup() {
  // The button is the offer: a reward arriving once it has gone (used, or the run started
  // over with the balls already on) gives nothing more.
  if (hasPowerUp || !powerUpButton || !powerUpButton->activeSelf()) return;
  SetActive(powerUpButton, false);
  auto* player = Player::player;
  if (player) player->UnlockPowerups();
  hasPowerUp = true;
  Player::PlaySound(&Player::sfx_collectRing);
  if (auto* haptics = iOSHapticController::instance) haptics->TriggerImpactHeavy();
  auto* daily = DailyVideoManager::dailyVideoManager;
  if (daily && daily->powerUpBurst && player)
    platform::Instantiate(*daily->powerUpBurst, player->transform().position(), platform::kIdentityRotation);
}

void GameManager::ActivateRewardScreen(std::string_view screen) {
  if (!screens::IsShown(screen)) VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Reward);
  screens::Show(screen);
}

void GameManager::RewardedVideoDoubleCoinsContinue() {
  if (rewardIsGiven && doubleCoinsGiven) return;
  VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Button);
  Player::PlaySound(&Player::sfx_collectRing);
  rewardIsGiven = doubleCoinsGiven = true;
  auto* ui = UI_Manager::uiManager;
  CHECK_OR_RETURN(ui, "the interface manager");
  if (auto* coins = CoinReward::coinReward) {
    coins->AddEndScreenCoins(4 * ui->coinReward);
    if (auto* win = ui->endScreenWin.get()) coins->DisperseCoins(UiPoint(*win), 10);
  }
  BurstAt(ui->rewardScreenDoubleCoins);
  screens::Close(screens::kRewardDoubleCoins);
  SetActive(ui->doubleCoinsRewardButton, false);
}

void GameManager::RewardedVideoExtraCoinsContinue(int rewardAmount) {
  auto* ui = UI_Manager::uiManager;
  // Paid from its own screen: a second tap as it closes, or a claim with no screen up, pays
  // nothing (each watched video opens the screen once, so each video pays once).
  CHECK_OR_RETURN(ui, "the interface manager");
  if (!ui->rewardScreenExtraCoinShop || !ui->rewardScreenExtraCoinShop->activeSelf()) return;
  VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Button);
  Player::PlaySound(&Player::sfx_collectRing);
  BurstAt(ui->rewardScreenExtraCoinShop);
  if (auto* coins = CoinReward::coinReward) coins->DisperseCoins(UiPoint(*ui->rewardScreenExtraCoinShop), 10);
  screens::Close(screens::kRewardExtraCoins);
  if (auto* coins = CoinReward::coinReward) coins->AddEndScreenCoins(rewardAmount);
}

void GameManager::RewardedVideoSkinContinue() {
  if (rewardIsGiven && skinGiven) return;
  VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Button);
  auto* ui = UI_Manager::uiManager;
  screens::Show(screens::kRewardCharacter);
  rewardIsGiven = skinGiven = true;
  if (auto* shop = Shop::shop) shop->charactersUnlockedAmount += 2;
  CHECK_OR_RETURN(ui, "the interface manager");
  BurstAt(ui->rewardScreenCharacterUnlock);
  SetActive(ui->claimSkinRewardButton, false);
  ui->skinPercentateUnlockFill = 0;
}

void GameManager::ActivateTheGiftScreen(std::string_view screen) { StartRoutine(ActivateGiftScreen(std::string(screen))); }

platform::Routine GameManager::ActivateGiftScreen(std::string screen) {
  auto* ui = UI_Manager::uiManager;
  CHECK_OR_CO_RETURN(ui, "the interface manager");
  if (auto* button = ui->giftButton.get())
    if (auto* offer = button->object().parent()) {
      if (offer->activeSelf()) VideoWatched();
      offer->SetActive(false);
    }
  if (auto* box = ui->giftBoxAnimator.get()) box->SetBool("Open", true);
  co_await platform::Wait(0.8);
  if ((ui = UI_Manager::uiManager) == nullptr) co_return;
  if (auto* o = ui->giftBurst.get())
    if (auto* burst = o->GetComponent<ConfettiBurst>()) burst->Play();
  if (auto* haptics = iOSHapticController::instance) haptics->TriggerImpactHeavy();
  Player::PlaySound(&Player::sfx_UI_Reward);
  co_await platform::Wait(1);
  if ((ui = UI_Manager::uiManager) == nullptr) co_return;
  screens::Show(screen);
  if (auto* box = ui->giftBoxAnimator.get()) box->object().SetActive(false);
}

}  // namespace game
