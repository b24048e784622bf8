#pragma once

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace game {

// The coin reward, as far as the game flow reaches it now.
class CoinReward : public platform::Component {
 public:
  static inline CoinReward* coinReward = nullptr;
  bool canDoubleCoin = false;  // every picked-up coin counts twice
  const platform::Template* coinGet = nullptr;  // the coin that flies to a magnet ball
  void OnCreate() override { coinReward = this; }
  void OnDestroy() override {
    if (coinReward == this) coinReward = nullptr;
  }
};

}  // namespace game
