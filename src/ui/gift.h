#pragma once
// On each gift result screen: decides the gift when the screen is first shown (a ball, unlocked
// and selected at once, or an amount of coins), and pays the coins when they are collected.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ui/widgets.h"

namespace game {

class Gift : public platform::Component {
 public:
  bool isBallGift = false;
  std::vector<int> coinRewards{400, 500, 600, 700};
  int coinReward = 0;
  platform::Ref<Text> coinAmountText;
  platform::Ref<Image> ballImage;
  platform::Ref<Text> cancelText;
  // Under the ball: that it is now the ball thrown, or that every ball was owned already.
  platform::Ref<Text> noteText;

  void OnFirstActive() override;
  void RewardedVideoGiftCoinsContinue();

  // The ball won, or -1 when every ball was owned already.
  int ballWon() const { return ballWon_; }
  bool coinsPaid() const { return coinsPaid_; }

 private:
  int ballWon_ = -1;
  bool coinsPaid_ = false;
};

}  // namespace game
