#pragma once
// What the ball asks of the coin rewards: coins popping out of a pickup and counted, the world
// coin a magnet ball draws in, and whether the coin power-up doubles them. The coin rewards
// (ui/coin_reward.h) are the one implementation and are `current` while they exist.

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class CoinPops {
 public:
  static inline CoinPops* current = nullptr;

  // The world coin popping from a pickup, and flying to a magnet ball.
  const platform::Template* coinGet = nullptr;
  bool canDoubleCoin = false;

  // Pops and counts coins one by one at `coinSpawn`; the caller starts it as its own routine.
  virtual platform::Routine AddComboCoins(platform::Ref<platform::Object> coinSpawn, int coinAmount, bool increaseCombo) = 0;

 protected:
  CoinPops() = default;
  ~CoinPops() = default;
};

}  // namespace game
