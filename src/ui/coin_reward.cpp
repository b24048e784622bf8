#include "ui/coin_reward.h"

#include "economy/shop.h"
#include "level/level_manager.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "player/player.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace game {

using platform::Vec3;

platform::Routine CoinReward::AddComboCoins(platform::Ref<platform::Object> coinSpawn, int coinAmount, bool increaseCombo) {
  const float lift = increaseCombo ? 2.5f : 0.5f;
  constexpr float kCoinLife = 0.25f;
  const int count = canDoubleCoin ? coinAmount * 2 : coinAmount;
  // A pickup that goes while its coins still pop leaves them where it was.
  Vec3 spawnAt = coinSpawn ? coinSpawn->transform().position() : Vec3(0.0f);
  for (int i = 0; i < count; ++i) {
    if (auto* levels = LevelManager::levelManager) levels->EarnCoins(1);
    if (auto* s = coinSpawn.get()) spawnAt = s->transform().position();
    if (coinGet) {
      platform::Object& coin = platform::Instantiate(*coinGet, spawnAt + Vec3(0, lift, 0));
      platform::Tweens::MoveY(coin.transform(), 2, 0.7f).SetRelative().SetEase(platform::Ease::OutBack);
      platform::Tweens::Scale(coin.transform(), 0.2f, 0.5f);
      platform::Destroy(coin, kCoinLife);
      StartRoutine(SetCoinBurstDelayed(&coin));
    }
    co_await platform::Wait(0.25);
  }
  if (increaseCombo) currentCoinCombo += coinComboIncrement;
}

platform::Routine CoinReward::SetCoinBurstDelayed(platform::Ref<platform::Object> coinpos) {
  co_await platform::Wait(0.2);
  auto* player = Player::player;
  if (!player) co_return;
  if (auto* s = player->sfx_collectCoin.get(); s && s->pitch < 1.5f) s->pitch += 0.025f;
  Player::PlaySound(&Player::sfx_collectCoin);
  auto* coin = coinpos.get();
  if (!player->coinBurst || !coin) co_return;
  platform::Object& burst = platform::Instantiate(*player->coinBurst, coin->transform().position());
  burst.transform().SetLocalScale(burst.transform().localScale() - Vec3(0.7f));
}

void CoinReward::AddEndScreenCoins(int amount) { StartRoutine(IncreaseCoins(amount)); }

void CoinReward::DisperseCoins(Vec3 startPos, int amount) { StartRoutine(DispenseCoins(startPos, amount)); }

platform::Routine CoinReward::IncreaseCoins(int amount) {
  const int count = RewardCount(amount);
  auto* levels = LevelManager::levelManager;
  pending_ += count;
  if (count > 100) {
    co_await platform::NextFrame();
    if ((levels = LevelManager::levelManager)) levels->EarnCoins(count);
    pending_ -= count;
  } else {
    for (int i = 0; i < count; ++i) {
      co_await platform::NextFrame();
      if ((levels = LevelManager::levelManager)) levels->EarnCoins(1);
      pending_ -= 1;
      }
  }
  auto* shop = Shop::shop;
  if (shop) shop->ShowNotifications();
}

platform::Routine CoinReward::DispenseCoins(Vec3 startPos, int amount) {
  const int count = RewardCount(amount);
  for (int i = 0; i < count; ++i) {
    auto* ui = UI_Manager::uiManager;
    if (coinIcon && ui) {
      platform::Object& icon = platform::Instantiate(*coinIcon, startPos, platform::kIdentityRotation, &ui->object());
      const Vec3 scatter(platform::Random::Range(-0.2f, 0.2f), platform::Random::Range(0.0f, 0.25f), 0);
      // The icon scatters for 0.4 seconds, and the move to the panel is delayed by the same 0.4 so
      // the two do not overlap. Both end at 0.8 seconds, when the icon is destroyed.
      platform::Tweens::Move(icon.transform(), scatter * kCanvasUnitsPerWorldUnit, 0.4f)
          .SetRelative()
          .SetEase(platform::Ease::InOutSine);
      // The panel's place when the coin sets off: it lands there even if the panel moves on.
      Vec3 panel = startPos;
      if (auto* p = ui->coinPanel.get()) panel = UiPoint(*p);
      platform::Tweens::Move(icon.transform(), panel + Vec3(-0.1f * kCanvasUnitsPerWorldUnit, 0, 0), 0.4f)
          .SetEase(platform::Ease::InOutSine)
          .SetDelay(0.4f);
      platform::Destroy(icon, 0.8f);
    }
    co_await platform::NextFrame();
  }
}

void CoinReward::ResetCoinCombo() {
  currentCoinCombo = coinComboStart;
}

}  // namespace game
