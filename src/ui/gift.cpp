#include "ui/gift.h"

#include "economy/shop.h"
#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "player/player.h"
#include "services/game_flow.h"
#include "services/localized_text.h"
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace game {

namespace {
// Adds a LocalizedText to a note that has none, so the scene need not supply one.
void ShowNote(Text* note, const std::string& key) {
  if (!note) return;
  LocalizedText* localized = note->GetComponent<LocalizedText>();
  if (!localized) localized = &note->object().AddComponent<LocalizedText>();
  localized->SetTextWithKey(key);
}
}  // namespace

void Gift::OnFirstActive() {
  Player::PlaySound(&Player::sfx_collectRing);
  if (auto* gm = GameFlow::current) gm->rewardIsGiven = true;
  if (auto* t = cancelText.get()) Localize(*t, "gift_continue");
  if (isBallGift) {
    auto* shop = Shop::shop;
    std::vector<int> locked;
    if (shop)
      for (std::size_t i = 0; i < shop->ballItems.size(); ++i)
        if (i >= shop->unlockedBalls.values.size() || !shop->unlockedBalls.values[i]) locked.push_back(static_cast<int>(i));
    if (locked.empty()) {
      // Every ball is owned already: the screen says so instead of showing a ball.
      platform::Log::Info("gift: every ball is owned; no ball to give");
      if (auto* image = ballImage.get()) image->SetEnabled(false);
      ShowNote(noteText.get(), "gift_ball_none");
      return;
    }
    ballWon_ = locked[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(locked.size())))];
    shop->ballsUnlockedAmount += 1;
    shop->UnlockBallItem(ballWon_);
    shop->SelectBuyBall(ballWon_);
    auto* ui = UI_Manager::uiManager;
    if (auto* image = ballImage.get(); image && ui && static_cast<std::size_t>(ballWon_) < ui->balls.size())
      image->sprite = ui->balls[static_cast<std::size_t>(ballWon_)];
    ShowNote(noteText.get(), "gift_ball_selected");
  } else if (!coinRewards.empty()) {
    coinReward = coinRewards[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(coinRewards.size())))];
    if (auto* t = coinAmountText.get())
      if (auto* localized = t->GetComponent<LocalizedText>()) {
        localized->number = coinReward;
        localized->SetText();
      }
  }
}

void Gift::RewardedVideoGiftCoinsContinue() {
  // A second tap on collect pays nothing more.
  if (coinsPaid_) return;
  coinsPaid_ = true;
  Player::PlaySound(&Player::sfx_collectRing);
  auto* ui = UI_Manager::uiManager;
  CHECK_OR_RETURN(ui, "the interface manager");
  platform::Vec3 at = UiPoint(object());
  if (auto* screen = ui->rewardScreenExtraCoinShop.get()) at = UiPoint(*screen);
  if (ui->rewardBurst) platform::Instantiate(*ui->rewardBurst, at, platform::kIdentityRotation, &ui->object());
  if (auto* coins = CoinReward::coinReward) coins->DisperseCoins(at, 20);
  if (auto* button = ui->giftButton.get()) button->object().SetActive(false);
  if (auto* coins = CoinReward::coinReward) coins->AddEndScreenCoins(coinReward);
}

}  // namespace game
