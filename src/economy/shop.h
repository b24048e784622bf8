#pragma once
// The store of cosmetic unlocks: which balls and characters are unlocked, the ball the player
// throws, the price of the next ball, and the shop screen with its balls and characters tabs.
// Balls are bought by a short draw over the still-locked ones; characters are only shown.

#include <functional>
#include <string>
#include <vector>

#include "game/nrbf/bool_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/kit_observed.h"
#include "platform/ui/sprite.h"
#include "services/shop_choices.h"

namespace game {

using Curve = std::function<float(float)>;

class Shop : public platform::Component, public ShopChoices {
 public:
  static inline Shop* shop = nullptr;
  static constexpr int kBallCount = 12;

  platform::Ref<platform::Button> unlockBallButton;
  platform::Ref<platform::Button> buyCoinsButton;
  platform::Ref<platform::Object> shopScreen, shopScreenBalls, shopScreenCharacters;
  platform::Ref<platform::Object> ballSelectedOutline;
  // Whether the balls page is the one shown (else the characters page), for the tabs.
  platform::ui::Observed<bool> ballsPageShown{true};
  std::vector<platform::Ref<platform::Object>> ballItems;
  std::vector<platform::Ref<platform::Object>> characterItems;
  int randomIterations = 12;
  float iterationDelayTime = 0.1f;
  BoolList unlockedBalls;
  BoolList unlockedCharacters;
  platform::Ref<platform::Object> currentBallSelected;
  bool canSelectInShop = true;
  Curve ballUnlockCostCurve;
  Curve characterPercentageIncreaseCurve;
  int ballsUnlockedAmount = 0;
  // What the screen shows: the price of the next ball and the counts, as they change.
  platform::ui::Observed<std::string> ballCostShown{"0"};
  platform::ui::Observed<std::string> ballsUnlockedShown{"1 / 12"};
  platform::ui::Observed<std::string> charactersUnlockedShown{"1 / 12"};
  int ballCost = 0;
  std::vector<platform::Ref<platform::Object>> shopNotifications;

  void OnCreate() override;
  void OnDestroy() override {
    if (shop == this) shop = nullptr;
    if (current == this) current = nullptr;
  }

  void UnlockBallItem(int itemNumber);
  void UnlockCharacterItem(int itemNumber);
  void SelectBall(int itemNumber);
  void SelectBuyBall(int itemNumber);
  void OpenShop();
  void CloseShop();
  void OpenBallsScreen();
  void OpenCharacterScreen();
  void SetCost();
  // The one affordability check: the balance pays for the next ball.
  bool CanAffordBall() const;
  // A purchase would go ahead now: affordable, and a ball is still locked.
  bool CanBuyBall() const;
  // The badges on the shop's button say whether a ball can be bought; they follow the balance
  // and the price from FollowBalance on.
  void ShowNotifications();
  void FollowBalance(const platform::ui::Observed<int>& coins);
  void EnableNotifications();
  void DisableNotifications();
  void BuyBall();
  platform::Routine RandomizeBallSelect();

  // Says why a tap did nothing (not enough coins, a locked item): a text key and the number in
  // it. Set by the screen; unset, refusals are only heard and seen as a shake.
  std::function<void(const std::string& key, int number)> showNote;
  void ExplainLockedBall();
  void ExplainLockedCharacter();

  // Puts the highlight frame on a ball item (the selection, or a candidate of the draw).
  void PlaceOutline(platform::Object* item);
  void ShowBallsUnlockedAmount();

 private:
  void Select(int itemNumber, bool withSound);
  void RefusePurchase();
  void ShowTab(bool balls);
  int CostAt(int unlocked) const;
  platform::ui::Subscription balanceFollowed_, priceFollowed_;
};

}  // namespace game
