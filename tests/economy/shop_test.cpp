// The shop in the game scene, played by taps on its buttons: the purchase draw, refusals, the
// badge, the tabs, and the chosen ball being the one thrown, also after a relaunch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/shop.h"
#include "game/game_manager.h"
#include "support/game_scene.h"
#include "level/level_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/kit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/event_system.h"
#include "player/player.h"

namespace {

using game::LevelManager;
using game::Player;
using game::Shop;
using testsupport::GameScene;
using testsupport::SceneOptions;

platform::Object* Find(const std::string& name) { return platform::Engine::Current().FindObject(name); }

// The launch splash covers the menu for its first moments.
void WaitForMenu(GameScene& scene) {
  // A splash that is gone and one that is merely inactive both count as over. ASSERT macros return
  // without a value, so helpers that use them must return void.
  ASSERT_TRUE(scene.app().StepUntil([] { 
    auto* splash = Find("SplashBackground");
    return !splash || !splash->activeInHierarchy();
  }, 600));
}

// The words the screen shows in the text of that name.
std::string Shown(const char* name) {
  platform::Object* o = platform::Engine::Current().FindObject(name);
  const auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
  return text ? text->text : "(no text " + std::string(name) + ")";
}

void Tap(GameScene& scene, const std::string& name) {
  // Only the shop button lies on the menu under the splash. Other controls are tapped after the
  // shop is open, so they need no wait.
  if (name == "ShopButton") WaitForMenu(scene);
  auto* o = Find(name);
  ASSERT_NE(o, nullptr) << name;
  ASSERT_TRUE(o->activeInHierarchy()) << name << " is not on screen";
  // The touch goes to the control's place on the screen, not straight to its handler, so it takes
  // the same route as a player's finger.
  scene.app().Tap(o->GetComponent<platform::RectTransform>()->ScreenRect().center());
}

int UnlockedCount() {
  // Counts the flags themselves, independently of the shop's own ballsUnlockedAmount.
  const auto& v = Shop::shop->unlockedBalls.values;
  return static_cast<int>(std::count(v.begin(), v.end(), true));
}

// The one model of the player's ball group that shows.
int ShownBall() {
  // Reads which model is active in the scene rather than the selected number, so tests can compare
  // the two. Returns -1 when no model shows.
  auto* group = Player::player->meshy.get();
  int shown = -1;
  for (int i = 0; i < group->childCount(); ++i)
    if (group->child(i)->activeSelf()) {
      EXPECT_EQ(shown, -1) << "two ball models show";
      shown = i;
    }
  return shown;
}

// Selection is locked while a draw runs, so this flag turning true again marks the end of the
// draw. It is also true when no draw has started.
bool DrawOver() { return Shop::shop->canSelectInShop; }

// A save with the given balls unlocked, the given one selected, and coins.
game::GameData SaveWith(std::vector<bool> balls, int selected, int coins) {
  // The index in `balls` is the ball's number, and `selected` should be one of the unlocked ones.
  // Only the first of the 12 characters is unlocked.
  game::GameData d = testsupport::SavedAt(3);
  d.savedPowerUpsUnlocked = 7;  // no daily gift screen over the menu
  game::BoolList list;
  list.values = std::move(balls);
  d.savedUnlockedBalls = list;
  game::BoolList characters;
  characters.values.assign(12, false);
  characters.values[0] = true;
  d.savedUnlockedCharacters = characters;
  d.savedCurrentSelectedBallNumber = selected;
  d.savedCoinAmount = coins;
  return d;
}

// FirstUnlocked(4) unlocks balls 0 to 3 and leaves 4 to 11 locked. `n` must not exceed 12.
std::vector<bool> FirstUnlocked(int n) {
  std::vector<bool> v(12, false);
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = true;
  return v;
}

TEST(Shop, APurchaseUnlocksOneLockedBallSelectsItTakesThePriceAndSaves) {
  GameScene scene;
  auto& shop = *Shop::shop;
  Tap(scene, "ShopButton");
  ASSERT_TRUE(shop.shopScreen->activeInHierarchy());
  const int price = shop.ballCost;
  ASSERT_GT(price, 0);
  LevelManager::levelManager->RestoreCoins(price + 7);

  Tap(scene, "UnlockBallButton");
  EXPECT_FALSE(DrawOver());
  EXPECT_EQ(LevelManager::levelManager->Coins(), 7) << "paid when the draw starts";
  EXPECT_GT(shop.ballCost, price) << "the next price shows at once";
  EXPECT_EQ(Shown("BallUnlockCostText"), std::to_string(shop.ballCost));
  EXPECT_EQ(Shown("BallsUnlockedAmountText"), "1 / 12") << "the count changes when the draw ends";
  // Taps during the draw change nothing: no second draw, the shop stays open on its tab.
  LevelManager::levelManager->RestoreCoins(100000);
  Tap(scene, "UnlockBallButton");
  Tap(scene, "ShopScreenClose");
  Tap(scene, "CharactersTab");
  EXPECT_EQ(LevelManager::levelManager->Coins(), 100000);
  EXPECT_TRUE(shop.shopScreen->activeInHierarchy());
  EXPECT_TRUE(shop.shopScreenBalls->activeSelf());
  LevelManager::levelManager->RestoreCoins(7);

  ASSERT_TRUE(scene.app().StepUntil(DrawOver, 600));
  EXPECT_EQ(UnlockedCount(), 2);
  const int won = shop.currentBallSelectedNumber;
  EXPECT_NE(won, 0);
  EXPECT_TRUE(shop.unlockedBalls.values[static_cast<std::size_t>(won)]);
  EXPECT_EQ(shop.currentBallSelected.get(), shop.ballItems[static_cast<std::size_t>(won)].get());
  EXPECT_EQ(shop.ballSelectedOutline->transform().parent(), &shop.ballItems[static_cast<std::size_t>(won)]->transform());
  EXPECT_EQ(ShownBall(), won) << "the ball in the hands is the new one";
  EXPECT_EQ(Shown("BallsUnlockedAmountText"), "2 / 12");
  EXPECT_FALSE(shop.shopNotifications[0]->activeSelf()) << "7 coins buy nothing";

  ASSERT_TRUE(scene.saveExists());
  const auto saved = scene.ReadSave();
  EXPECT_EQ(saved.savedCoinAmount, 7);
  EXPECT_EQ(saved.savedCurrentSelectedBallNumber, won);
  ASSERT_TRUE(saved.savedUnlockedBalls);
  EXPECT_EQ(saved.savedUnlockedBalls->values, shop.unlockedBalls.values);
}

TEST(Shop, TooFewCoinsOnlyRefuses) {
  GameScene scene;
  auto& shop = *Shop::shop;
  Tap(scene, "ShopButton");
  LevelManager::levelManager->RestoreCoins(shop.ballCost - 1);
  const auto before = shop.unlockedBalls.values;
  auto& button = shop.unlockBallButton->transform();
  Tap(scene, "UnlockBallButton");
  EXPECT_NE(button.localPosition().x, 0.0f) << "the button shakes";
  scene.app().StepSeconds(3);
  EXPECT_EQ(button.localPosition().x, 0.0f) << "and comes back to rest";
  EXPECT_TRUE(DrawOver());
  EXPECT_EQ(LevelManager::levelManager->Coins(), shop.ballCost - 1);
  EXPECT_EQ(shop.unlockedBalls.values, before);
  EXPECT_EQ(shop.currentBallSelectedNumber, 0);
  EXPECT_FALSE(scene.saveExists());
}

TEST(Shop, TheLastLockedBallIsTheOneDrawnAndThenThePurchaseButtonGoes) {
  {
    GameScene scene(SceneOptions{.before = testsupport::WithSave(SaveWith(std::vector<bool>(12, true), 4, 1000000))});
    Tap(scene, "ShopButton");
    EXPECT_FALSE(Shop::shop->unlockBallButton->object().activeSelf());
    EXPECT_FALSE(Shop::shop->shopNotifications[0]->activeSelf()) << "nothing left to buy";
  }
  std::vector<bool> balls(12, true);
  balls[7] = false;
  GameScene scene(SceneOptions{.before = testsupport::WithSave(SaveWith(balls, 2, 1000000))});
  auto& shop = *Shop::shop;
  EXPECT_EQ(shop.ballsUnlockedAmount, 11);
  EXPECT_EQ(ShownBall(), 2);
  Tap(scene, "ShopButton");
  Tap(scene, "UnlockBallButton");
  ASSERT_TRUE(scene.app().StepUntil(DrawOver, 600));
  EXPECT_EQ(shop.currentBallSelectedNumber, 7);
  EXPECT_EQ(shop.ballsUnlockedAmount, 12);
  EXPECT_EQ(Shown("BallsUnlockedAmountText"), "12 / 12");
  Tap(scene, "ShopScreenClose");
  EXPECT_FALSE(shop.shopScreen->activeSelf());
  Tap(scene, "ShopButton");
  EXPECT_FALSE(shop.unlockBallButton->object().activeSelf());

}

TEST(Shop, TheBadgeShowsWhenTheCoinsReachThePrice) {
  // The expectation follows the real ballCost, so the amounts need no change if the price does. At
  // a price of 200, the values 199 and 200 test both sides of the limit, and equality is enough to
  // show the badge.
  for (const int coins : {199, 200, 5000}) {
    GameScene scene(SceneOptions{.before = testsupport::WithSave(SaveWith(FirstUnlocked(1), 0, coins))});
    const int price = Shop::shop->ballCost;
    EXPECT_EQ(Shop::shop->shopNotifications[0]->activeSelf(), coins >= price) << coins << " coins, price " << price;
  }
}

// Every view of the balance (the HUD's coin panel, the shop's balance, the price's colour)
// changes in the frame the balance does, earning or spending, and only then: none of them
// rewrites itself each frame.
TEST(Shop, EveryViewOfTheBalanceChangesWithItAndNoneRefreshesItself) {
  GameScene scene;
  auto& shop = *Shop::shop;
  auto& levels = *LevelManager::levelManager;
  Tap(scene, "ShopButton");
  const int price = shop.ballCost;
  auto* hud = Find("CoinAmountText")->GetComponent<platform::Text>();
  auto* balance = Find("CoinBalance")->GetComponent<platform::Text>();
  auto* priceText = Find("BallUnlockCostText")->GetComponent<platform::Text>();
  const platform::Vec4 affordable = platform::ui::palette::kWhite;

  levels.RestoreCoins(price - 1);
  EXPECT_EQ(hud->text, std::to_string(price - 1));
  EXPECT_EQ(balance->text, std::to_string(price - 1));
  EXPECT_NE(priceText->color, affordable) << "one coin short";
  levels.EarnCoins(1);
  EXPECT_EQ(hud->text, std::to_string(price));
  EXPECT_EQ(balance->text, std::to_string(price));
  EXPECT_EQ(priceText->color, affordable);

  Tap(scene, "UnlockBallButton");
  ASSERT_EQ(levels.Coins(), 0) << "the draw has started";
  EXPECT_EQ(hud->text, "0");
  EXPECT_EQ(balance->text, "0");
  EXPECT_NE(priceText->color, affordable) << "the next price is out of reach";

  // Written over, a view stays so until the balance next moves: nothing polls it.
  hud->text = balance->text = "stale";
  priceText->color = affordable;
  scene.Step(10);
  EXPECT_EQ(hud->text, "stale");
  EXPECT_EQ(balance->text, "stale");
  EXPECT_EQ(priceText->color, affordable);
  levels.EarnCoins(5);
  EXPECT_EQ(hud->text, "5");
  EXPECT_EQ(balance->text, "5");
  EXPECT_NE(priceText->color, affordable);
}

TEST(Shop, TappingABallSelectsItAtOnceAndALockedOneDoesNothing) {
  // Balls 0 to 3 are unlocked and 1 is selected, so ball 3 is a real change and ball 9 is locked.
  GameScene scene(SceneOptions{.before = testsupport::WithSave(SaveWith(FirstUnlocked(4), 1, 0))});
  auto& shop = *Shop::shop;
  EXPECT_EQ(ShownBall(), 1);
  Tap(scene, "ShopButton");
  Tap(scene, "BallItem3");
  EXPECT_EQ(shop.currentBallSelectedNumber, 3);
  EXPECT_EQ(ShownBall(), 3);
  Tap(scene, "BallItem9");
  EXPECT_EQ(shop.currentBallSelectedNumber, 3) << "a locked ball cannot be chosen";
  EXPECT_EQ(ShownBall(), 3);
}

TEST(Shop, CharactersTabShowsTheUnlockedCharactersInPairs) {
  game::GameData d = SaveWith(FirstUnlocked(1), 0, 0);
  d.savedCurrentCharacterUnlockedAmount = 7;  // an odd count shows the whole pairs only
  GameScene scene(SceneOptions{.before = testsupport::WithSave(d)});
  auto& shop = *Shop::shop;
  Tap(scene, "ShopButton");
  Tap(scene, "CharactersTab");
  EXPECT_TRUE(shop.shopScreenCharacters->activeSelf());
  EXPECT_FALSE(shop.shopScreenBalls->activeSelf());
  auto face = [](const char* tab) { return Find(tab)->GetComponent<platform::ui::RoundedBox>()->color; };
  EXPECT_EQ(face("CharactersTab"), platform::ui::palette::kOrange) << "the tab of the page shown is bright";
  EXPECT_NE(face("BallsTab"), platform::ui::palette::kOrange);
  EXPECT_EQ(Shown("CharactersUnlockedAmountText"), "3 / 12");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(shop.characterItems[static_cast<std::size_t>(i)]->child(0)->activeSelf(), i < 3) << i;
  Tap(scene, "BallsTab");
  EXPECT_TRUE(shop.shopScreenBalls->activeSelf());
  EXPECT_EQ(face("BallsTab"), platform::ui::palette::kOrange);
}

// A purchase the coins cannot pay says why for a moment, on the toast's dark face; then both go.
TEST(Shop, ARefusedPurchaseSaysWhyOnTheToastForAMoment) {
  GameScene scene;
  Tap(scene, "ShopButton");
  LevelManager::levelManager->RestoreCoins(0);
  const auto* face = Find("ShopNotePanel")->GetComponent<platform::ui::RoundedBox>();
  const auto* words = Find("ShopNote")->GetComponent<platform::Text>();
  EXPECT_FALSE(face->enabled() || words->enabled()) << "no toast before a refusal";
  Tap(scene, "UnlockBallButton");
  scene.Step(1);
  EXPECT_TRUE(face->enabled());
  EXPECT_TRUE(words->enabled());
  EXPECT_EQ(words->text, "Not enough coins: the next ball costs " + std::to_string(Shop::shop->ballCost));
  scene.app().StepSeconds(3);
  EXPECT_FALSE(face->enabled()) << "the face goes with its words";
  EXPECT_FALSE(words->enabled());
}

TEST(Shop, ThisLevelsUnsavedCoinsPayWhatTheSavedOnesCannotAndTheSaveStaysAtZero) {
  GameScene scene;
  auto* levels = LevelManager::levelManager;
  Tap(scene, "ShopButton");
  const int price = Shop::shop->ballCost;
  levels->RestoreCoins(price + 50);  // 100 of them saved, the rest picked up in a failed run
  levels->coinsAmountCollectedInLevel = price - 50;
  Tap(scene, "UnlockBallButton");
  ASSERT_TRUE(scene.app().StepUntil(DrawOver, 600));
  EXPECT_EQ(levels->Coins(), 50);
  EXPECT_EQ(scene.ReadSave().savedCoinAmount, 0);
}

TEST(Shop, ARelaunchKeepsTheChosenBallAndThrowsIt) {
  game::GameData saved;
  {
    GameScene scene;
    Tap(scene, "ShopButton");
    LevelManager::levelManager->RestoreCoins(Shop::shop->ballCost);
    Tap(scene, "UnlockBallButton");
    ASSERT_TRUE(scene.app().StepUntil(DrawOver, 600));
    saved = scene.ReadSave();
  }
  const int chosen = saved.savedCurrentSelectedBallNumber;
  ASSERT_NE(chosen, 0);
  GameScene relaunched(SceneOptions{.before = testsupport::WithSave(saved)});
  EXPECT_EQ(Shop::shop->currentBallSelectedNumber, chosen);
  EXPECT_EQ(ShownBall(), chosen);
  WaitForMenu(relaunched);
  relaunched.app().Drag({300, 1000}, {450, 1160}, 15);
  relaunched.Step(10);
  ASSERT_TRUE(Player::player->hasShot);
  EXPECT_EQ(ShownBall(), chosen) << "the ball in flight";
}

}  // namespace
