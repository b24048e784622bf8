#include "economy/shop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/growing_list.h"
#include "level/ball_item.h"
#include "level/level_manager.h"
#include "platform/core/check.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/screen_stack.h"
#include "player/player.h"
#include "services/game_flow.h"
#include "services/ios_haptic_controller.h"
#include "services/screen_names.h"

namespace game {

namespace {
// Null for an index outside the list as well as for an empty slot, so callers need one check.
platform::Object* ItemAt(const std::vector<platform::Ref<platform::Object>>& items, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)].get() : nullptr;
}

// Child 0 is an item's unlocked look, child 1 its locked look.
void ShowUnlockedLook(platform::Object& item) {
  if (item.childCount() > 0) item.child(0)->SetActive(true);
  if (item.childCount() > 1) item.child(1)->SetActive(false);
}

void HeavyImpact() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactHeavy();
}
}  // namespace

// =====================================================================================
// Creation, unlock looks and the selection
// =====================================================================================

void Shop::OnCreate() {
  shop = this;
  current = this;
  unlockedBalls = {};
  unlockedCharacters = {};
  for (std::size_t i = 0; i < ballItems.size(); ++i) {
    ListAdd(unlockedBalls, false);
    if (auto* item = ballItems[i].get())
      if (auto* marker = item->GetComponent<Ball_Item>()) marker->itemNumber = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < characterItems.size(); ++i) ListAdd(unlockedCharacters, false);
  charactersUnlockedAmount = 2;
  UnlockBallItem(0);
  UnlockCharacterItem(0);
  SelectBall(0);
}

void Shop::UnlockBallItem(int i) {
  if (auto* item = ItemAt(ballItems, i)) {
    ShowUnlockedLook(*item);
    if (auto* button = item->GetComponent<platform::Button>()) button->interactable = true;
  }
  if (i >= 0) ListSet(unlockedBalls, static_cast<std::size_t>(i), true);
}

void Shop::UnlockCharacterItem(int i) {
  if (auto* item = ItemAt(characterItems, i)) ShowUnlockedLook(*item);
  if (i >= 0) ListSet(unlockedCharacters, static_cast<std::size_t>(i), true);
}

void Shop::SelectBall(int i) {
  // Choosing the current ball again does nothing, not even a click.
  if (!canSelectInShop || ItemAt(ballItems, i) == currentBallSelected.get()) return;
  Select(i, true);
}

// Skips the canSelectInShop test because the draw selects its winner while that lock is still on.
void Shop::SelectBuyBall(int i) { Select(i, false); }

void Shop::Select(int i, bool withSound) {
  currentBallSelected = ItemAt(ballItems, i);
  currentBallSelectedNumber = i;
  PlaceOutline(currentBallSelected.get());
  if (auto* p = Player::player) {
    if (withSound) Player::PlayClick();
    p->ShowSelectedBall();  // the ball in the hands changes at once
  }
}

// The frame rides on the item itself, drawn over its picture, so it follows the grid's layout
// on every window shape.
void Shop::PlaceOutline(platform::Object* item) {
  auto* outline = ballSelectedOutline.get();
  if (!outline || !item) return;
  outline->transform().SetParent(&item->transform(), false);
  outline->transform().SetLocalPosition(platform::Vec3(0.0f));
}

void Shop::ShowBallsUnlockedAmount() {
  ballsUnlockedShown.Set(std::to_string(ballsUnlockedAmount) + " / 12");
}

// =====================================================================================
// The screen
// =====================================================================================

void Shop::OpenShop() {
  if (!canSelectInShop) return;
  Player::PlayClick();
  auto* screens = platform::ui::ScreenStack::Find();
  CHECK_OR_RETURN(screens, "the screen stack");
  if (ballsUnlockedAmount == kBallCount)
    if (auto* b = unlockBallButton.get()) b->object().SetActive(false);
  SetCost();
  charactersUnlockedShown.Set(std::to_string(charactersUnlockedAmount / 2) + " / 12");
  screens->Show(screens::kShop);
  if (charactersUnlockedAmount >= 2)
    for (int i = 0; i < charactersUnlockedAmount / 2; ++i) UnlockCharacterItem(i);
}

void Shop::CloseShop() {
  if (!canSelectInShop) return;
  Player::PlayClick();
  auto* screens = platform::ui::ScreenStack::Find();
  CHECK_OR_RETURN(screens, "the screen stack");
  screens->Close(screens::kShop);
}

void Shop::OpenBallsScreen() { ShowTab(true); }
void Shop::OpenCharacterScreen() { ShowTab(false); }

void Shop::ShowTab(bool balls) {
  if (!canSelectInShop) return;
  Player::PlayClick();
  platform::SetActive(shopScreenBalls, balls);
  platform::SetActive(shopScreenCharacters, !balls);
  ballsPageShown.Set(balls);
}

// =====================================================================================
// Price and badges
// =====================================================================================

// Never below zero: a price is what a purchase takes from the balance.
int Shop::CostAt(int unlocked) const {
  // Without a curve the price is 0. The fraction is dropped, so 149.9 costs 149, and -3.5 becomes
  // -3 and then 0.
  const float cost = ballUnlockCostCurve ? ballUnlockCostCurve(static_cast<float>(unlocked)) : 0.0f;
  return std::max(0, static_cast<int>(std::trunc(cost)));
}

void Shop::SetCost() {
  ballCost = CostAt(ballsUnlockedAmount);
  ballCostShown.Set(std::to_string(ballCost));
}

bool Shop::CanAffordBall() const {
  const auto* levels = LevelManager::levelManager;
  return levels && levels->Coins() >= ballCost;
}

bool Shop::CanBuyBall() const {
  const bool anyLocked = std::find(unlockedBalls.values.begin(), unlockedBalls.values.end(), false) != unlockedBalls.values.end();
  return CanAffordBall() && ballsUnlockedAmount < kBallCount && anyLocked;
}

void Shop::ShowNotifications() {
  if (CanBuyBall())
    EnableNotifications();
  else
    DisableNotifications();
}

void Shop::EnableNotifications() {
  for (auto& n : shopNotifications) platform::SetActive(n, true);
}

void Shop::DisableNotifications() {
  for (auto& n : shopNotifications) platform::SetActive(n, false);
}

void Shop::ExplainLockedBall() {
  Player::PlaySound(&Player::sfx_block);
  if (showNote) showNote("shop_locked_ball", ballCost);
}

void Shop::ExplainLockedCharacter() {
  Player::PlaySound(&Player::sfx_block);
  if (showNote) showNote("shop_locked_character", 0);
}

// =====================================================================================
// The purchase draw
// =====================================================================================

void Shop::BuyBall() {
  Player::PlayClick();
  if (!canSelectInShop) return;  // a tap during the draw: the draw already running decides
  if (CanBuyBall()) {
    StartRoutine(RandomizeBallSelect());
    return;
  }
  RefusePurchase();
}

// A short sideways shake of the purchase button, a dull knock and a note of the price: not
// enough coins (or nothing left to draw).
void Shop::RefusePurchase() {
  Player::PlaySound(&Player::sfx_block);
  // Refused with the coins in hand: nothing is left to draw.
  if (showNote) showNote(CanAffordBall() ? "shop_all_balls" : "shop_not_enough_coins", ballCost);
  auto* button = unlockBallButton.get();
  if (!button) return;
  platform::Transform& t = button->transform();
  platform::Tweens::Kill(t);
  const platform::Vec3 rest = t.localPosition();
  platform::Ref<platform::Button> held = button;
  platform::Tweens::Float(
      *button, [] { return 0.0f; },
      [held, rest](float k) {
        if (!held) return;
        const float swing = std::sin(k * 3.14159265f * 6.0f) * (1.0f - k) * 24.0f;
        held->transform().SetLocalPosition(rest + platform::Vec3(swing, 0, 0));
      },
      1.0f, 0.4f)
      .SetUpdateRealtime();
}

platform::Routine Shop::RandomizeBallSelect() {
  canSelectInShop = false;
  std::vector<platform::Ref<platform::Object>> pool;
  for (std::size_t i = 0; i < ballItems.size(); ++i)
    if (!ListGet(unlockedBalls, i)) pool.push_back(ballItems[i]);
  auto* levels = LevelManager::levelManager;
  // Nothing left to draw, or the balance short: refused before any coin is taken.
  if (pool.empty() || !levels || !levels->SpendCoins(ballCost)) {
    canSelectInShop = true;
    co_return;
  }

  ballsUnlockedAmount += 1;
  SetCost();  // the next price shows at once, before the draw ends

  platform::Ref<platform::Object> winner;
  for (int hop = 0; hop < std::max(1, randomIterations); ++hop) {
    Player::PlaySound(&Player::sfx_ballCatch, platform::Random::Range(0.9f, 1.1f));
    HeavyImpact();
    winner = pool[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(pool.size())))];
    PlaceOutline(winner.get());
    co_await platform::Wait(iterationDelayTime);
  }

  HeavyImpact();
  Player::PlaySound(&Player::sfx_UI_Reward);
  const auto* marker = winner ? winner->GetComponent<Ball_Item>() : nullptr;
  const int won = marker ? marker->itemNumber : -1;
  UnlockBallItem(won);
  SelectBuyBall(won);
  ShowBallsUnlockedAmount();
  if (auto* gm = GameFlow::current) gm->Save(false);
  ShowNotifications();

  co_await platform::Wait(0.5f);
  canSelectInShop = true;
}

}  // namespace game
