#pragma once
// The store of cosmetic unlocks, as far as start-up and the save file reach it now: the unlock
// lists, the selected ball, the ball price and the affordability badges.

#include <functional>
#include <vector>

#include "game/nrbf/bool_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "ui/widgets.h"

namespace game {

using Curve = std::function<float(float)>;

class Shop : public platform::Component {
 public:
  static inline Shop* shop = nullptr;

  platform::Ref<Button> unlockBallButton;
  platform::Ref<Button> buyCoinsButton;
  platform::Ref<platform::Object> shopScreen, shopScreenBalls, shopScreenCharacters;
  platform::Ref<platform::Object> ballSelectedOutline;
  platform::Ref<Image> ballsTab, charactersTab;
  SpritePtr tabOn, tabOff;
  std::vector<platform::Ref<platform::Object>> ballItems;
  std::vector<platform::Ref<platform::Object>> characterItems;
  int randomIterations = 12;
  float iterationDelayTime = 0.1f;
  BoolList unlockedBalls;
  BoolList unlockedCharacters;
  platform::Ref<platform::Object> currentBallSelected;
  int currentBallSelectedNumber = 0;
  bool canSelectInShop = true;
  Curve ballUnlockCostCurve;
  Curve characterPercentageIncreaseCurve;
  int ballsUnlockedAmount = 0;
  int charactersUnlockedAmount = 2;
  platform::Ref<Text> ballUnlockCostText;
  platform::Ref<Text> ballsUnlockedAmountText;
  platform::Ref<Text> charactersUnlockedAmountText;
  int ballCost = 0;
  std::vector<platform::Ref<platform::Object>> shopNotifications;
  platform::Ref<Text> rewardScreenText;

  void OnCreate() override;
  void OnDestroy() override {
    if (shop == this) shop = nullptr;
  }

  void UnlockBallItem(int itemNumber);
  void UnlockCharacterItem(int itemNumber);
  void SelectBall(int itemNumber);
  void SelectBuyBall(int itemNumber);
  void SetCost();
  void EnableNotifications();
  void DisableNotifications();

 private:
  void Select(int itemNumber, bool withSound);
};

}  // namespace game
