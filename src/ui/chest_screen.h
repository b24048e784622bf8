#pragma once
// The key-chest screen: nine closed chests and three keys. Each tap on a chest spends a key and
// reveals a prize drawn from those still hidden (coins, or once a ball of the shop). When the
// keys run out a video may bring three more, twice at most, which opens all nine; the screen
// then closes itself into the win screen.

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/kit_observed.h"
#include "ui/widgets.h"

namespace game {

// Sits on the chest screen's own object: its first activation chooses the ball.
class ChestScreen : public platform::Component {
 public:
  static inline ChestScreen* chestScreen = nullptr;
  static constexpr int kChests = 9;
  static constexpr int kBallPrize = -1;
  static constexpr int kBallPrizeCoins = 400;  // the ball prize when every ball is owned
  // Each chest's coin prize once it opens, in chest order, for the screen's declaration to show.
  using PrizesShown = std::array<platform::ui::Observed<int>, kChests>;

  // Each chest is a button with child 0 (closed), child 1 (opened) and child 2 (the prize: its
  // child 0 the ball picture, its child 1 the coin prize, which shows its amount).
  std::vector<platform::Ref<platform::Object>> chests;
  std::vector<platform::Ref<platform::Object>> availableKeys;
  PrizesShown* prizesShown = nullptr;  // the interface manager's, given as the screen is built
  platform::Ref<platform::Object> noThanksButton;
  // A haptic impulse, heavy for the ball and light for coins; the scene gives the device's.
  std::function<void(bool heavy)> impulse;
  platform::Ref<platform::Object> closeButton;
  std::vector<int> availableRewardNumbers;
  int keyAmount = 3;
  std::map<int, int> prizes;
  // Shown when the keys run out with chests left; child 0 is the more-keys offer.
  platform::Ref<platform::Object> chestButtons;
  platform::Ref<Image> bestPrize;
  bool extraKeysReceived = false;
  int ballNumber = 0;
  int chestsOpened = 0;
  platform::Ref<platform::Object> ballInChest;
  platform::Ref<platform::Object> bestPrizeMoney;
  int RVsPressed = 0;
  bool dontAddKeys = false;

  void OnCreate() override;
  void OnFirstActive() override;
  void OnDestroy() override {
    if (chestScreen == this) chestScreen = nullptr;
  }

  void ChestButtonPressed(int chestNumber);
  void AddKeys();
  void CloseChestScreen();

  // Coins paid by the chests opened so far (a won ball pays none).
  int coinsPaid() const { return coinsPaid_; }
  // The ball won from a chest, or -1.
  int ballWon() const { return ballWon_; }

 private:
  platform::Routine CloseRoutine();
  void SetClosedChestsTappable(bool on);
  int coinsPaid_ = 0;
  int ballWon_ = -1;
  bool closing_ = false;
};

}  // namespace game
