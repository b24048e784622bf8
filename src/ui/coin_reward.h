#pragma once
// Adds coins to the player's total and makes them seen: coins popping out of a pickup in the
// world, coin icons flying across the interface into the coin panel, and the counter climbing
// coin by coin. The coin power-up doubles small rewards.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "services/coin_pops.h"

namespace game {

class CoinReward : public platform::Component, public CoinPops {
 public:
  static inline CoinReward* coinReward = nullptr;

  const platform::Template* coinIcon = nullptr;  // the interface coin flying to the panel
  int coinComboIncrement = 3;
  int coinComboStart = 3;
  int coinsSkippedCollected = 0;
  int currentCoinCombo = 3;
  platform::Ref<platform::Object> coinUIPos;

  void OnCreate() override {
    coinReward = this;
    CoinPops::current = this;
  }
  void OnFirstActive() override { currentCoinCombo = 3; }
  void OnDestroy() override {
    if (coinReward == this) coinReward = nullptr;
    if (CoinPops::current == this) CoinPops::current = nullptr;
  }

  platform::Routine AddComboCoins(platform::Ref<platform::Object> coinSpawn, int coinAmount, bool increaseCombo) override;
  void AddEndScreenCoins(int amount);
  void DisperseCoins(platform::Vec3 startPos, int amount);
  platform::Routine IncreaseCoins(int amount);
  platform::Routine DispenseCoins(platform::Vec3 startPos, int amount);
  platform::Routine SetCoinBurstDelayed(platform::Ref<platform::Object> coinpos);
  void ResetCoinCombo();

  // Coins on their way into the total: the counter is still climbing while this is above 0.
  int pendingCoins() const { return pending_; }

  // The count a reward of `amount` gives: small ones double with the coin power-up.
  int RewardCount(int amount) const { return canDoubleCoin && amount < 10 ? amount * 2 : amount; }

 private:
  int pending_ = 0;
};

}  // namespace game
