#include "economy/shop.h"

#include <cmath>
#include <string>

#include "economy/growing_list.h"
#include "game/game_manager.h"
#include "game/not_built.h"
#include "level/ball_item.h"
#include "player/player.h"

namespace game {

namespace {
platform::Object* ItemAt(const std::vector<platform::Ref<platform::Object>>& items, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)].get() : nullptr;
}

// Child 0 is an item's unlocked look, child 1 its locked look.
void ShowUnlockedLook(platform::Object& item) {
  if (item.childCount() > 0) item.child(0)->SetActive(true);
  if (item.childCount() > 1) item.child(1)->SetActive(false);
}
}  // namespace

void Shop::OnCreate() {
  shop = this;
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
    if (auto* button = item->GetComponent<Button>()) button->interactable = true;
  }
  if (i >= 0) ListSet(unlockedBalls, static_cast<std::size_t>(i), true);
}

void Shop::UnlockCharacterItem(int i) {
  if (auto* item = ItemAt(characterItems, i)) ShowUnlockedLook(*item);
  if (i >= 0) ListSet(unlockedCharacters, static_cast<std::size_t>(i), true);
}

void Shop::SelectBall(int i) {
  if (!canSelectInShop || ItemAt(ballItems, i) == currentBallSelected.get()) return;
  Select(i, true);
}

void Shop::SelectBuyBall(int i) { Select(i, false); }

void Shop::Select(int i, bool withSound) {
  currentBallSelected = ItemAt(ballItems, i);
  currentBallSelectedNumber = i;
  if (auto* outline = ballSelectedOutline.get())
    if (auto* item = currentBallSelected.get()) outline->transform().SetPosition(item->transform().position());
  if (Player::player) {
    if (withSound) GameManager::PlayClick();
    NotBuiltYet("Shop.SelectBall ball model swap");
  }
}

void Shop::SetCost() {
  const float cost = ballUnlockCostCurve ? ballUnlockCostCurve(static_cast<float>(ballsUnlockedAmount)) : 0.0f;
  ballCost = static_cast<int>(std::trunc(cost));
  if (auto* t = ballUnlockCostText.get()) t->text = std::to_string(ballCost);
}

void Shop::EnableNotifications() {
  for (auto& n : shopNotifications)
    if (auto* o = n.get()) o->SetActive(true);
}

void Shop::DisableNotifications() {
  for (auto& n : shopNotifications)
    if (auto* o = n.get()) o->SetActive(false);
}

}  // namespace game
