#include "ui/chest_screen.h"

#include "economy/shop.h"
#include "level/ball_item.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "services/screen_names.h"
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace game {

namespace {
platform::Object* Child(platform::Object* o, int i) {
  return o && i < static_cast<int>(o->childCount()) ? o->child(static_cast<std::size_t>(i)) : nullptr;
}
}  // namespace

void ChestScreen::OnCreate() {
  chestScreen = this;
  prizes = {{0, 50}, {1, 50}, {2, 50}, {3, 100}, {4, 100}, {5, 100}, {6, 200}, {7, 200}, {8, kBallPrize}};
  availableRewardNumbers.clear();
  for (int i = 0; i < kChests; ++i) availableRewardNumbers.push_back(i);
}

void ChestScreen::OnFirstActive() {
  auto* shop = Shop::shop;
  auto* ui = UI_Manager::uiManager;
  if (!shop || shop->ballsUnlockedAmount > 11) {
    SetActive(bestPrizeMoney, true);
    if (auto* image = bestPrize.get()) image->object().SetActive(false);
    return;
  }
  if (ui) SetActive(ui->keysHUD, false);
  std::vector<platform::Ref<platform::Object>> locked;
  for (std::size_t i = 0; i < shop->ballItems.size(); ++i)
    if (i >= shop->unlockedBalls.values.size() || !shop->unlockedBalls.values[i]) locked.push_back(shop->ballItems[i]);
  if (locked.empty()) {  // the count said a ball is left, the flags say none: coins it is
    SetActive(bestPrizeMoney, true);
    if (auto* image = bestPrize.get()) image->object().SetActive(false);
    return;
  }
  ballNumber = platform::Random::Range(0, static_cast<int>(locked.size()));
  ballInChest = locked[static_cast<std::size_t>(ballNumber)];
  SetActive(bestPrizeMoney, false);
  const auto* item = ballInChest ? ballInChest->GetComponent<Ball_Item>() : nullptr;
  if (auto* image = bestPrize.get(); image && ui && item && static_cast<std::size_t>(item->itemNumber) < ui->balls.size())
    image->sprite = ui->balls[static_cast<std::size_t>(item->itemNumber)];
}

void ChestScreen::ChestButtonPressed(int chestNumber) {
  dontAddKeys = false;
  if (keyAmount <= 0 || availableRewardNumbers.empty()) return;
  if (chestNumber < 0 || chestNumber >= static_cast<int>(chests.size())) return;
  platform::Object* chest = chests[static_cast<std::size_t>(chestNumber)].get();
  auto* button = chest ? chest->GetComponent<Button>() : nullptr;
  // A chest already open keeps its prize: a second tap on it spends nothing.
  if (!chest || !Child(chest, 0) || !Child(chest, 0)->activeSelf()) return;
  const std::size_t pick =
      static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(availableRewardNumbers.size())));
  const int prizeNumber = availableRewardNumbers[pick];
  availableRewardNumbers.erase(availableRewardNumbers.begin() + static_cast<std::ptrdiff_t>(pick));
  keyAmount -= 1;
  SetActiveAt(availableKeys, static_cast<std::size_t>(keyAmount), false);
  chestsOpened += 1;

  if (button) button->interactable = false;
  if (auto* closed = Child(chest, 0)) closed->SetActive(false);
  if (auto* opened = Child(chest, 1)) opened->SetActive(true);
  platform::Object* prize = Child(chest, 2);
  if (prize) prize->SetActive(true);
  platform::Tweens::PunchScale(chest->transform(), platform::Vec3(0.5f), 0.4f, 10, 1)
      .SetEase(platform::Ease::InOutSine)
      .SetUpdateRealtime();
  auto* ui = UI_Manager::uiManager;
  if (ui && ui->rewardBurst) platform::Instantiate(*ui->rewardBurst, UiPoint(*chest), platform::kIdentityRotation, &ui->object());

  int coins = prizes[prizeNumber];
  int icons = 10;
  if (coins == kBallPrize) {
    if (impulse) impulse(true);
    Player::PlaySound(&Player::sfx_UI_Reward);
    auto* shop = Shop::shop;
    const auto* item = ballInChest ? ballInChest->GetComponent<Ball_Item>() : nullptr;
    if (shop && item && shop->ballsUnlockedAmount < Shop::kBallCount) {
      shop->ballsUnlockedAmount += 1;
      shop->UnlockBallItem(item->itemNumber);
      shop->SelectBuyBall(item->itemNumber);
      ballWon_ = item->itemNumber;
      if (auto* picture = Child(prize, 0)) {
        if (auto* image = picture->GetComponent<Image>(); image && ui && static_cast<std::size_t>(item->itemNumber) < ui->balls.size())
          image->sprite = ui->balls[static_cast<std::size_t>(item->itemNumber)];
        picture->SetActive(true);
      }
      coins = 0;
    } else {
      coins = kBallPrizeCoins;
      icons = 30;
    }
  } else {
    if (impulse) impulse(false);
    Player::PlaySound(&Player::sfx_collectRing);
  }
  if (coins > 0) {
    platform::Object* coinPrize = Child(prize, 1);
    if (coinPrize) coinPrize->SetActive(true);
    if (prizesShown) (*prizesShown)[static_cast<std::size_t>(chestNumber)].Set(coins);
    if (auto* reward = CoinReward::coinReward) {
      reward->StartRoutine(reward->IncreaseCoins(coins));
      reward->StartRoutine(reward->DispenseCoins(UiPoint(*chest), icons));
    }
    coinsPaid_ += coins;
  }

  if (keyAmount == 0) {
    SetClosedChestsTappable(false);
    if (ui)
      if (auto* no = noThanksButton.get())
        if (auto* b = no->GetComponent<Button>()) StartRoutine(ui->SetNextLevelButton(b, 2.8f, screens::kKeyChest));
    if (RVsPressed == 2)
      if (auto* offer = Child(chestButtons.get(), 0)) offer->SetActive(false);
    RVsPressed += 1;
    if (chestsOpened >= kChests) CloseChestScreen();
    else SetActive(chestButtons, true);
  }
}

// Without a key a chest cannot be opened, so it takes no tap until keys come again.
void ChestScreen::SetClosedChestsTappable(bool on) {
  for (auto& ref : chests) {
    auto* chest = ref.get();
    auto* button = chest ? chest->GetComponent<Button>() : nullptr;
    auto* closed = Child(chest, 0);
    if (button && closed && closed->activeSelf()) button->interactable = on;
  }
}

void ChestScreen::AddKeys() {
  if (dontAddKeys) return;
  // Two grants open every chest; a reward for a third offer (there is none) gives nothing.
  if (chestsOpened >= kChests || RVsPressed == 0 || RVsPressed > 2 || keyAmount > 0) return;
  dontAddKeys = true;
  if (auto* ga = GA_Manager::gA_Manager) ga->SendRewardedVideoWatched();
  keyAmount = 3;
  for (std::size_t i = 0; i < 3; ++i) SetActiveAt(availableKeys, i, true);
  SetClosedChestsTappable(true);
  SetActive(chestButtons, false);
  if (auto* no = noThanksButton.get())
    if (auto* b = no->GetComponent<Button>()) ShowWaiting(*b);
  extraKeysReceived = true;
}

void ChestScreen::CloseChestScreen() {
  if (closing_) return;
  closing_ = true;
  StartRoutine(CloseRoutine());
}

platform::Routine ChestScreen::CloseRoutine() {
  co_await platform::Wait(0.9);
  if (auto* ui = UI_Manager::uiManager) ui->SetWinScreenAfterGiftCancel();
  screens::Close(screens::kKeyChest);
}

}  // namespace game
