// GameManager: the rewards the end screens grant once their video has been watched. Each pays
// once per level, whatever else was given first.

#include "economy/shop.h"
#include "game/game_manager.h"
#include "game/ios_haptic_controller.h"
#include "platform/anim/animator.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "ui/coin_reward.h"
#include "ui/confetti_burst.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace game {

namespace {
void VideoWatched() {
  if (auto* ga = GA_Manager::gA_Manager) ga->SendRewardedVideoWatched();
}

void BurstAt(const platform::Ref<platform::Object>& screen) {
  auto* ui = UI_Manager::uiManager;
  auto* o = screen.get();
  if (ui && o && ui->rewardBurst) platform::Instantiate(*ui->rewardBurst, UiPoint(*o), platform::kIdentityRotation, &ui->object());
}
}  // namespace

void GameManager::ActivateRewardScreen(platform::Ref<platform::Object> screen) {
  if (screen && !screen->activeSelf()) VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Reward);
  SetActive(screen, true);
}

void GameManager::RewardedVideoDoubleCoinsContinue() {
  if (rewardIsGiven && doubleCoinsGiven) return;
  VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Button);
  Player::PlaySound(&Player::sfx_collectRing);
  rewardIsGiven = doubleCoinsGiven = true;
  auto* ui = UI_Manager::uiManager;
  if (!ui) return;
  if (auto* coins = CoinReward::coinReward) {
    coins->AddEndScreenCoins(4 * ui->coinReward);
    if (auto* win = ui->endScreenWin.get()) coins->DisperseCoins(UiPoint(*win), 10);
  }
  BurstAt(ui->rewardScreenDoubleCoins);
  SetActive(ui->rewardScreenDoubleCoins, false);
  SetActive(ui->doubleCoinsRewardButton, false);
}

void GameManager::RewardedVideoSkinContinue() {
  if (rewardIsGiven && skinGiven) return;
  VideoWatched();
  Player::PlaySound(&Player::sfx_UI_Button);
  auto* ui = UI_Manager::uiManager;
  if (ui) SetActive(ui->rewardScreenCharacterUnlock, true);
  rewardIsGiven = skinGiven = true;
  if (auto* shop = Shop::shop) shop->charactersUnlockedAmount += 2;
  if (!ui) return;
  BurstAt(ui->rewardScreenCharacterUnlock);
  SetActive(ui->claimSkinRewardButton, false);
  ui->skinPercentateUnlockFill = 0;
}

void GameManager::ActivateTheGiftScreen(platform::Ref<platform::Object> theScreen) { StartRoutine(ActivateGiftScreen(theScreen)); }

platform::Routine GameManager::ActivateGiftScreen(platform::Ref<platform::Object> theScreen) {
  auto* ui = UI_Manager::uiManager;
  if (!ui) co_return;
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
  SetActive(theScreen, true);
  if (auto* box = ui->giftBoxAnimator.get()) box->object().SetActive(false);
}

}  // namespace game
