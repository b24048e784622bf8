// The end of a level in the game scene: the screen the sequence picks, the medals and their
// coins, the character bar and its reward, the delayed buttons, the gift and the way on to the
// next level.

#include <gtest/gtest.h>

#include "platform/ui/ui_query.h"

#include <string>

#include "economy/shop.h"
#include "game/game_manager.h"
#include "support/game_scene.h"
#include "support/layout_check.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_module.h"
#include "platform/ui/kit.h"
#include "platform/ui/rect_transform.h"
#include "player/player.h"
#include "services/localized_text.h"
#include "ui/coin_reward.h"
#include "ui/gift.h"
#include "ui/iphone_x_fix.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace {

using game::UI_Manager;
using testsupport::GameScene;

// What the HUD's coin panel reads.
std::string HudCoins() {
  const platform::Object* o = platform::Engine::Current().FindObject("CoinAmountText");
  const auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
  return text ? text->text : "(no coin panel)";
}

struct EndOfLevel {
  GameScene scene;
  UI_Manager& ui = *UI_Manager::uiManager;
  game::Player& player = *game::Player::player;
  game::LevelManager& levels = *game::LevelManager::levelManager;

  EndOfLevel() { scene.app().StepSeconds(2); }  // past the splash, which takes every touch

  // The goal reached with `shots` throws on a level whose medals allow `goals`.
  void Finish(int shots, std::array<int, 3> goals = {5, 4, 3}) {
    levels.m_CurrentLevel->medalGoalAmounts = goals;
    player.shotAmount = shots;
    player.levelCompleted = true;
    player.StartRoutine(ui.SetEndScreen(2));
  }
  void Seconds(double s) { scene.app().StepSeconds(s); }
  void OwnEveryBall() {
    auto* shop = game::Shop::shop;
    for (int i = 0; i < 12; ++i) shop->UnlockBallItem(i);
    shop->ballsUnlockedAmount = 12;
  }
  // The last level of an area finished with `shots` throws, and the gift opened by its video.
  void OpenTheGift(int shots) {
    game::ColorManager::colorManager->areaColorNumber = 3;
    Finish(shots);
    Seconds(2.2);
    Tap(ui.giftButton);  // the test network plays its video at once
    Seconds(2);
  }
  bool Armed(const platform::Ref<game::Button>& b) { return b && b->interactable && b->label() && b->label()->color.a > 0.99f; }
  // Before it arms a delayed button still reads: its word shows, dimmed, on a pill that takes no tap.
  bool Waiting(const platform::Ref<game::Button>& b) {
    return b && !b->interactable && b->label() && b->label()->color.a > 0.4f && b->label()->color.a < 0.9f;
  }
  // A finger on the middle of the button.
  void Tap(const platform::Ref<game::Button>& b) {
    ASSERT_TRUE(b && b->isActiveAndEnabled()) << "the button is on screen";
    scene.app().Tap(b->GetComponent<platform::RectTransform>()->ScreenRect().center());
  }
};

TEST(EndScreen, MedalsPayTheirCoinsOnceAndTooManyThrowsLose) {
  struct Case {
    int shots;
    int medals;  // -1: the lose screen
    int coins;
    const char* compliment;
  };
  for (const Case c : {Case{3, 3, 100, "Perfect!"}, Case{2, 3, 100, "Perfect!"}, Case{4, 2, 40, "Great!"},
                       Case{5, 1, 15, "Nice!"}, Case{6, -1, 0, ""}}) {
    SCOPED_TRACE("throws " + std::to_string(c.shots));
    EndOfLevel end;
    const int before = end.levels.Coins();
    platform::LogCapture log;
    end.Finish(c.shots);
    end.Seconds(1.9);
    EXPECT_TRUE(end.ui.gameScreen->activeSelf()) << "the celebration plays out first";
    end.Seconds(6);
    EXPECT_FALSE(end.ui.gameScreen->activeSelf());
    EXPECT_EQ(end.ui.endScreenLose->activeSelf(), c.medals < 0);
    EXPECT_EQ(end.ui.endScreenWin->activeSelf(), c.medals > 0);
    EXPECT_EQ(end.levels.Coins(), before + c.coins) << "the counter ends on the exact total";
    EXPECT_EQ(HudCoins(), std::to_string(before + c.coins));
    EXPECT_EQ(log.Count(c.medals < 0 ? "buttons armed: EndLose" : "buttons armed: EndWin"), 1) << "one line when the way on arms";
    EXPECT_EQ(log.Count("buttons armed: "), 1);
    if (c.medals < 0) {
      EXPECT_TRUE(end.Armed(end.ui.endMenuResetButton));
      continue;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(end.ui.endScreenMedals[i]->activeSelf(), i < c.medals) << "medal " << i;
    EXPECT_EQ(end.ui.coinReward, c.coins);
    EXPECT_EQ(end.ui.coinRewardText->text, "+" + std::to_string(c.coins));
    EXPECT_EQ(end.ui.endScreenPerfectText->text, c.compliment);
    EXPECT_TRUE(end.ui.levelCompleted->enabled());
    EXPECT_TRUE(end.ui.doubleCoinsRewardButton->activeSelf()) << "the coin bonus is offered";
    EXPECT_EQ(end.ui.doubleCoinsRewardButton->GetComponent<platform::Button>()->label()->text, "+" + std::to_string(4 * c.coins));
    EXPECT_TRUE(end.Armed(end.ui.nextLevelButton));
  }
}

TEST(EndScreen, TheLoseScreenArmsItsRetryAfterTheDelayAndTheRetryStartsOver) {
  EndOfLevel end;
  end.ui.tapToRestartTimerMax = 1.5f;
  platform::LogCapture log;
  end.Finish(9);
  end.Seconds(2.0 + 0.5 + 1.3);
  EXPECT_TRUE(end.ui.endScreenLose->activeSelf());
  EXPECT_TRUE(end.Waiting(end.ui.endMenuResetButton));
  EXPECT_FALSE(log.Contains("buttons armed: "));
  end.Seconds(0.8);
  ASSERT_TRUE(end.Armed(end.ui.endMenuResetButton));
  EXPECT_EQ(log.Count("buttons armed: EndLose"), 1);
  game::GameManager::gameManager->gameHasStarted = true;
  end.Tap(end.ui.endMenuResetButton);
  EXPECT_FALSE(end.ui.endScreenLose->activeSelf());
  EXPECT_TRUE(end.ui.gameScreen->activeSelf());
  EXPECT_TRUE(end.Waiting(end.ui.endMenuResetButton)) << "waiting again for the next loss";
  EXPECT_EQ(end.player.shotAmount, 0) << "the level is played again";
  end.player.levelCompleted = false;
  end.Finish(9);
  end.Seconds(2.0 + 0.5 + 1.5 + 0.5);
  ASSERT_TRUE(end.Armed(end.ui.endMenuResetButton));
  EXPECT_EQ(log.Count("buttons armed: EndLose"), 2) << "a second showing arms, and says so, again";
}

TEST(EndScreen, AFullCharacterBarOffersTheNewCharacterAndArmsNextLater) {
  EndOfLevel end;
  end.ui.skinPercentateUnlockFill = 70;  // the first pair gains 50 a level
  end.Finish(3);
  end.Seconds(2.0 + 0.5 + 0.4 + 1.5 + 1.2);
  EXPECT_EQ(end.ui.skinPercentateUnlockFill, 100) << "points past 100 are used up";
  EXPECT_EQ(end.ui.percentageText->text, "100%");
  EXPECT_GE(end.ui.newCharacterFills[0]->fillAmount, 1.0f);
  EXPECT_EQ(end.ui.characterUnlockWinPanel->Find("CharacterProgress")->GetComponent<platform::ui::ProgressBar>()->value, 1.0f)
      << "the bar follows the share";
  EXPECT_TRUE(end.ui.claimSkinRewardButton->activeSelf());
  EXPECT_FALSE(end.ui.doubleCoinsRewardButton->activeSelf());
  // The character takes the bar's place: the medals, the praise and the coins stay in view.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(end.ui.endScreenMedals[i]->activeInHierarchy()) << "medal " << i;
  EXPECT_TRUE(end.ui.endScreenPerfectText->enabled());
  {
    const platform::ui::UiSnapshot shown = platform::ui::QueryUi();
    auto rectOf = [&](const std::string& name) -> const platform::ui::UiElement* {
      for (const auto& e : shown.elements)
        if (e.name == name) return &e;
      return nullptr;
    };
    const auto* disc = rectOf("CharacterDisc");
    ASSERT_NE(disc, nullptr);
    for (const char* earned : {"EndScreenMedal0", "EndScreenMedal2", "EndScreenPerfectText", "CoinRewardText"}) {
      const auto* e = rectOf(earned);
      ASSERT_NE(e, nullptr) << earned << " is shown";
      const platform::Vec2 lo = glm::max(disc->rect.min, e->rect.min), hi = glm::min(disc->rect.max(), e->rect.max());
      EXPECT_FALSE(hi.x - lo.x > 1 && hi.y - lo.y > 1) << "the new character covers " << earned;
    }
  }
  EXPECT_EQ(end.ui.areaCompleteText->text, "New character!");
  end.Seconds(1.6);
  EXPECT_FALSE(end.Armed(end.ui.nextLevelButton)) << "a new character holds the button 2.8 s";
  end.Seconds(1.8);
  EXPECT_TRUE(end.Armed(end.ui.nextLevelButton));

  // The claim's video shows the reward's own card in place of this one, which returns after.
  end.Tap(end.ui.claimSkinRewardButton->GetComponent<game::Button>());
  end.Seconds(0.5);
  ASSERT_TRUE(end.ui.rewardScreenCharacterUnlock->activeSelf());
  EXPECT_FALSE(end.ui.endScreenWin->child(0)->activeSelf()) << "no two cards stacked";
  auto picture = [](platform::Object* o) { return o->GetComponent<game::Image>()->sprite; };
  EXPECT_EQ(picture(end.ui.rewardScreenCharacterUnlock->Find("CharacterRewardIcon")),
            picture(end.ui.endScreenWin->Find("NewCharacterFill")))
      << "the reward shows the character won";
  end.Tap(end.ui.rewardScreenCharacterUnlock->Find("CharacterClaim")->GetComponent<game::Button>());
  end.Seconds(0.5);
  EXPECT_FALSE(end.ui.rewardScreenCharacterUnlock->activeSelf());
  EXPECT_TRUE(end.ui.endScreenWin->child(0)->activeSelf());
  EXPECT_TRUE(end.Armed(end.ui.nextLevelButton)) << "the way on is still there";
}

TEST(EndScreen, WithEveryCharacterUnlockedTheBarStaysHiddenAndCoinsAreOffered) {
  EndOfLevel all;
  // Has to be set before Finish. The bar starts at 70, as in the test before, where one level
  // filled it, so a value still at 70 shows that no points were added.
  game::Shop::shop->charactersUnlockedAmount = 24;
  all.ui.skinPercentateUnlockFill = 70;
  all.Finish(3);
  all.Seconds(6);
  EXPECT_FALSE(all.ui.skinUI_EndScreen->activeSelf());
  EXPECT_EQ(all.ui.skinPercentateUnlockFill, 70);
  EXPECT_TRUE(all.ui.doubleCoinsRewardButton->activeSelf());
}

TEST(EndScreen, NextTappedTwiceAdvancesOneLevelAndSavesTheWin) {
  EndOfLevel end;
  end.Finish(3);
  end.Seconds(1.9);
  EXPECT_FALSE(platform::PhysicsModule::Current()->paused()) << "the celebration plays out in the world";
  end.Seconds(5.1);
  // Behind the card the world holds still; the next level plays again.
  EXPECT_TRUE(platform::PhysicsModule::Current()->paused());
  const int coins = end.levels.Coins();
  ASSERT_TRUE(end.Armed(end.ui.nextLevelButton));
  auto next = end.ui.nextLevelButton;
  end.scene.app().TouchDown(next->GetComponent<platform::RectTransform>()->ScreenRect().center());
  end.scene.app().TouchUp(next->GetComponent<platform::RectTransform>()->ScreenRect().center());
  // A second press of the same button before the scene goes.
  game::GameManager::gameManager->NextLevelButton();
  end.scene.Step(3);
  EXPECT_EQ(game::LevelManager::levelManager->currentLevel, 2);
  EXPECT_FALSE(platform::PhysicsModule::Current()->paused());
  const auto saved = end.scene.ReadSave();
  EXPECT_EQ(saved.savedCurrentLevel, 2);
  EXPECT_EQ(saved.savedCoinAmount, coins);
  EXPECT_TRUE(saved.isCompleted);
}

TEST(EndScreen, TheLastLevelOfAnAreaGivesAGiftThatLeadsBackToTheMedals) {
  EndOfLevel end;
  game::ColorManager::colorManager->areaColorNumber = 3;
  auto* shop = game::Shop::shop;
  const int ballsBefore = shop->ballsUnlockedAmount;
  end.Finish(3);
  float largest = 0;  // the box pops as the screen opens, and stays within its card
  for (int frame = 0; frame < 126; ++frame) {
    end.scene.Step(1);
    largest = std::max(largest, end.ui.giftBoxAnimator->transform().localScale().x);
  }
  ASSERT_TRUE(end.ui.giftScreen->activeSelf());
  EXPECT_GT(largest, 1.01f);
  EXPECT_LT(largest, 1.25f);
  EXPECT_FALSE(end.ui.endScreenWin->activeSelf());
  EXPECT_TRUE(end.Waiting(end.ui.nextLevelButtonGift));
  end.Seconds(3.4);
  EXPECT_TRUE(end.Armed(end.ui.nextLevelButtonGift));

  end.Tap(end.ui.giftButton);  // the test network plays its video at once
  end.Seconds(2);
  ASSERT_TRUE(end.ui.rewardGiftScreenBall->activeSelf()) << "below level 6 a gift is a ball";
  auto* gift = end.ui.rewardGiftScreenBall->GetComponent<game::Gift>();
  ASSERT_GE(gift->ballWon(), 1);
  EXPECT_EQ(shop->ballsUnlockedAmount, ballsBefore + 1);
  EXPECT_EQ(shop->currentBallSelectedNumber, gift->ballWon());
  EXPECT_TRUE(shop->unlockedBalls.values[static_cast<std::size_t>(gift->ballWon())]);
  EXPECT_EQ(gift->cancelText->text, "Continue");
  EXPECT_EQ(gift->noteText->text, game::LocalizedText::Lookup("gift_ball_selected"));
  EXPECT_FALSE(end.ui.giftScreen->child(0)->activeSelf()) << "the result takes the gift card's place";

  const int coins = end.levels.Coins();
  auto back = end.ui.rewardGiftScreenBall->Find("BallGiftContinue")->GetComponent<game::Button>();
  const platform::Vec2 at = back->GetComponent<platform::RectTransform>()->ScreenRect().center();
  end.Tap(back);
  end.scene.app().Tap(at);  // a second tap as the screen goes does nothing more
  end.ui.SetWinScreenAfterGiftCancel();
  end.Seconds(4);
  EXPECT_FALSE(end.ui.rewardGiftScreenBall->activeSelf());
  EXPECT_TRUE(end.ui.endScreenWin->activeSelf());
  EXPECT_EQ(end.levels.Coins(), coins + 100) << "the medals are paid once";
}

TEST(EndScreen, ABallGiftWithEveryBallOwnedSaysSoAndGivesNothing) {
  EndOfLevel end;
  auto* shop = game::Shop::shop;
  end.OwnEveryBall();
  // Read after the balls are unlocked, so it is the selection that the gift has to leave alone.
  const int selected = shop->currentBallSelectedNumber;
  end.OpenTheGift(3);
  ASSERT_TRUE(end.ui.rewardGiftScreenBall->activeSelf()) << "below level 6 a gift is a ball, even with none left";
  auto* gift = end.ui.rewardGiftScreenBall->GetComponent<game::Gift>();
  EXPECT_EQ(gift->ballWon(), -1);
  EXPECT_EQ(shop->ballsUnlockedAmount, 12);
  EXPECT_EQ(shop->currentBallSelectedNumber, selected);
  EXPECT_FALSE(gift->ballImage->enabled());
  EXPECT_EQ(gift->noteText->text, game::LocalizedText::Lookup("gift_ball_none"));
}

TEST(EndScreen, ACoinGiftPaysItsAmountOnceAfterOneFrame) {
  EndOfLevel end;
  end.levels.currentLevel = 8;
  end.OwnEveryBall();
  end.OpenTheGift(5);
  ASSERT_TRUE(end.ui.rewardGiftScreenCoins->activeSelf()) << "with every ball owned a gift is coins";
  auto* gift = end.ui.rewardGiftScreenCoins->GetComponent<game::Gift>();
  EXPECT_TRUE(gift->coinReward == 400 || gift->coinReward == 500 || gift->coinReward == 600 || gift->coinReward == 700);
  EXPECT_EQ(gift->coinAmountText->text, std::to_string(gift->coinReward));

  game::CoinReward::coinReward->canDoubleCoin = true;  // a big gift is never doubled
  const int before = end.levels.Coins();
  gift->RewardedVideoGiftCoinsContinue();
  gift->RewardedVideoGiftCoinsContinue();
  end.scene.Step(1);
  EXPECT_EQ(end.levels.Coins(), before + gift->coinReward);
  EXPECT_FALSE(end.ui.giftButton->object().activeSelf());
}

TEST(CoinReward, TheCounterClimbsCoinByCoinAndSmallRewardsDoubleWithThePowerUp) {
  GameScene scene;
  auto& coins = *game::CoinReward::coinReward;
  auto& levels = *game::LevelManager::levelManager;
  levels.RestoreCoins(0);
  coins.AddEndScreenCoins(100);
  scene.Step(99);
  EXPECT_EQ(levels.Coins(), 99) << "one coin a frame";
  scene.Step(1);
  EXPECT_EQ(levels.Coins(), 100);
  EXPECT_EQ(HudCoins(), "100");
  coins.AddEndScreenCoins(101);
  scene.Step(1);
  EXPECT_EQ(levels.Coins(), 201) << "more than 100 at once";

  coins.canDoubleCoin = true;
  struct Case {
    int amount, adds;
  };
  for (const Case c : {Case{5, 10}, Case{9, 18}, Case{10, 10}, Case{0, 0}}) {
    const int before = levels.Coins();
    coins.AddEndScreenCoins(c.amount);
    scene.Step(30);
    EXPECT_EQ(levels.Coins() - before, c.adds) << c.amount;
  }
  // Two climbs at once still end on the sum.
  const int before = levels.Coins();
  coins.AddEndScreenCoins(40);
  coins.AddEndScreenCoins(3);
  scene.Step(60);
  EXPECT_EQ(levels.Coins(), before + 46);
  EXPECT_EQ(HudCoins(), std::to_string(levels.Coins()));

  const auto icons = [] {
    return UI_Manager::uiManager->object().GetComponentsInChildren<game::Image>().size();
  };
  coins.DisperseCoins({540, 960, 0}, 3);
  scene.Step(7);
  EXPECT_EQ(icons(), 6u) << "three icons, doubled";
  scene.app().StepSeconds(1);
  EXPECT_EQ(icons(), 0u) << "they land in the panel and go";
}

// Flying coins hang under the interface manager: they set off from the point they are sent
// from and land on the coin panel, whatever the window's shape.
TEST(CoinReward, FlyingCoinsSetOffFromTheirPointAndLandOnThePanelAtEveryShape) {
  for (const testsupport::Shape& shape : testsupport::Shapes()) {
    GameScene scene(testsupport::SceneOptions{.screenWidth = shape.width, .screenHeight = shape.height});
    scene.app().StepSeconds(2);
    auto* hud = UI_Manager::uiManager;
    ASSERT_TRUE(hud && hud->scoreText && hud->coinPanel);
    const auto centre = [](const platform::Object& o) { return o.GetComponent<platform::RectTransform>()->ScreenRect().center(); };
    const platform::Vec2 from = centre(hud->scoreText->object());
    game::CoinReward::coinReward->DisperseCoins(game::UiPoint(hud->scoreText->object()), 1);
    scene.Step(1);
    const auto icons = hud->object().GetComponentsInChildren<game::Image>();
    ASSERT_FALSE(icons.empty()) << shape.name();
    platform::Ref<platform::Object> coin = &icons.front()->object();
    EXPECT_LT(glm::distance(centre(*coin), from), 0.05f * static_cast<float>(shape.height)) << shape.name() << ": sets off at the score";
    scene.app().StepSeconds(0.75);
    ASSERT_TRUE(coin) << shape.name();
    const platform::ui::Rect panel = hud->coinPanel->GetComponent<platform::RectTransform>()->ScreenRect();
    const platform::Vec2 at = centre(*coin);
    EXPECT_TRUE(at.x >= panel.min.x && at.x <= panel.max().x && at.y >= panel.min.y && at.y <= panel.max().y)
        << shape.name() << ": lands on the coin panel, at " << at.x << "," << at.y;
  }
}

TEST(CoinReward, ARingPopsFourCoinsAndRaisesThePitchAsTheyCome) {
  GameScene scene;
  auto& coins = *game::CoinReward::coinReward;
  auto& levels = *game::LevelManager::levelManager;
  auto* sound = game::Player::player->sfx_collectCoin.get();
  sound->pitch = 1.0f;
  const int before = levels.Coins();
  platform::Object& ring = platform::CreateObject("Ring");
  game::Player::player->StartRoutine(coins.AddComboCoins(&ring, 4, false));
  platform::Destroy(ring);  // the pickup goes; its coins still pop
  scene.app().StepSeconds(1.2);
  EXPECT_EQ(levels.Coins(), before + 4);
  EXPECT_NEAR(sound->pitch, 1.1f, 1e-4f);
  EXPECT_EQ(game::LevelManager::levelManager->coinsAmountCollectedInLevel, 0) << "ring coins are not level pickups";
}

TEST(LargeScreenFix, OnlyLargeSquarishScreensShrinkTheEndScreens) {
  struct Case {
    int w, h;
    float dpi;
    bool shrinks;
  };
  // With a dpi of 0 the shape still decides: 1536x2048 is 4:3 and shrinks, 1080x2400 is 20:9 and
  // does not. 799x700 at 10 dpi works out at over 100 inches across and nearly square, yet must
  // not shrink, so few pixels rule a screen out.
  for (const Case c : {Case{2048, 1536, 264, true}, Case{1125, 2436, 458, false}, Case{1440, 2560, 400, true},
                       Case{1080, 2340, 400, false}, Case{799, 700, 10, false}, Case{1536, 2048, 0, true},
                       Case{1080, 2400, 0, false}}) {
    EXPECT_EQ(game::iPhoneXFix::Shrinks(c.w, c.h, c.dpi), c.shrinks) << c.w << "x" << c.h << " at " << c.dpi;
  }
}

}  // namespace
