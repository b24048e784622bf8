// The continue and chest screens as a player meets them: the continue offer's ring, count and
// delayed restart, and its lapse; the nine chests, their prizes and the two more-keys offers;
// Back on both; and the banner's strip kept clear of every control at every window shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "economy/shop.h"
#include "game/game_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/service_screens.h"
#include "platform/sdk/services_module.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/ui/kit.h"
#include "platform/ui/ui_query.h"
#include "player/player.h"
#include "support/course.h"
#include "ui/chest_screen.h"
#include "ui/continue_screen.h"
#include "ui/ui_manager.h"

namespace {

using game::ChestScreen;
using game::ContinueScreen;
using game::UI_Manager;
using testsupport::Course;
using testsupport::GameScene;
using testsupport::SceneOptions;

void FailOnce(Course& c) {
  c.Drag(100, -10);
  c.app().StepUntil([&] { return c.player().dead; }, 300);
  c.StepSeconds(1.3);
}

template <class C>
C* Part(const std::string& name) {
  platform::Object* o = platform::Engine::Current().FindObject(name);
  return o ? o->GetComponent<C>() : nullptr;
}
// What the text of that name reads.
std::string Shown(const std::string& name) {
  const auto* t = Part<game::Text>(name);
  return t ? t->text : "(no text " + name + ")";
}
float RingFill() { return Part<platform::ui::ProgressRing>("ContinueRing")->value; }

TEST(ContinueScreen, TheRingDrainsTheCountFallsTheRestartArmsLaterAndTheOfferLapses) {
  Course c;
  auto& ui = *UI_Manager::uiManager;
  auto& screen = *ContinueScreen::continueScreen;
  platform::LogCapture log;
  FailOnce(c);
  ASSERT_TRUE(ui.continueScreen->activeSelf());
  platform::Object* medals = ui.gameScreen->Find("MedalPanel");
  ASSERT_NE(medals, nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "first failure" : "second failure");
    EXPECT_FALSE(medals->activeSelf()) << "the card's title would cut through the medal panel";
    EXPECT_EQ(Shown("ContinueTimerText"), "5");
    EXPECT_GT(RingFill(), 0.95f);
    EXPECT_FALSE(screen.restartButton->interactable);
    const float waiting = screen.tapToRestart->color.a;
    EXPECT_TRUE(waiting > 0.4f && waiting < 0.9f) << "its word reads, dimmed, before it arms: " << waiting;
    c.StepSeconds(0.6);
    EXPECT_EQ(Shown("ContinueTimerText"), "4");
    c.StepSeconds(1.0);
    EXPECT_TRUE(screen.restartButton->interactable) << "armed after its own delay";
    EXPECT_EQ(log.Count("buttons armed: Continue"), attempt + 1) << "said once a showing";
    EXPECT_NEAR(RingFill(), 1.0f - 1.6f * screen.continueTimerSpeed, 0.03f);
    c.StepSeconds(3.0);
    EXPECT_EQ(Shown("ContinueTimerText"), "0") << "never below zero";
    EXPECT_TRUE(ui.continueScreen->activeSelf());
    c.StepSeconds(0.6);
    EXPECT_FALSE(ui.continueScreen->activeSelf()) << "the ring ran out: the offer lapsed";
    EXPECT_TRUE(medals->activeSelf()) << "and the medal panel is back for the new attempt";
    EXPECT_FALSE(c.player().dead) << "and the level started over, as a decline does";
    EXPECT_EQ(c.player().shotAmount, 0);
    EXPECT_FALSE(game::LevelManager::levelManager->isRevived);
    if (attempt == 0) {
      c.Step(30);
      FailOnce(c);
      ASSERT_TRUE(ui.continueScreen->activeSelf()) << "a new failure, a new offer";
    }
  }
}

TEST(ContinueScreen, BackDeclinesAsTheRestartDoes) {
  Course c;
  FailOnce(c);
  ASSERT_TRUE(UI_Manager::uiManager->continueScreen->activeSelf());
  c.app().PressBack();
  c.Step(3);
  EXPECT_FALSE(UI_Manager::uiManager->continueScreen->activeSelf());
  EXPECT_FALSE(c.player().dead);
  EXPECT_EQ(c.player().transform().position(), c.player().startPosition);
}

struct ChestRun {
  GameScene scene;
  UI_Manager& ui = *UI_Manager::uiManager;
  ChestScreen& chest = *ChestScreen::chestScreen;
  const platform::ui::Observed<int>& coins = game::LevelManager::levelManager->coins();

  explicit ChestRun(SceneOptions o = {}) : scene(o) {
    scene.app().StepSeconds(2);
    auto& levels = *game::LevelManager::levelManager;
    levels.m_CurrentLevel->medalGoalAmounts = {5, 4, 3};
    levels.keyAmount = 3;
    auto& player = *game::Player::player;
    player.shotAmount = 3;
    player.levelCompleted = true;
    player.StartRoutine(ui.SetEndScreen(2));
    scene.app().StepSeconds(2.5);
  }
  bool OpenAChest() {
    for (int i = 0; i < 9; ++i)
      if (scene.app().TapControl("Chest" + std::to_string(i))) {
        scene.Step(2);
        return true;
      }
    return false;
  }
};

TEST(ChestScreen, NineChestsOpenWithExactlyTwoMoreKeysOffersAndTheScreenClosesIntoTheWin) {
  ChestRun run;
  ASSERT_TRUE(run.ui.keyChestScreen->activeSelf());
  EXPECT_EQ(game::LevelManager::levelManager->keyAmount, 0) << "the three keys are spent here";
  const int before = run.coins.get();
  const int ballsBefore = game::Shop::shop->ballsUnlockedAmount;
  int offers = 0;
  for (int set = 0; set < 3; ++set) {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(run.OpenAChest()) << "set " << set << " key " << k;
    EXPECT_FALSE(run.OpenAChest()) << "no key: no chest takes a tap";
    if (run.scene.app().TapControl("MoreKeysButton")) {
      ++offers;
      run.scene.Step(3);
      EXPECT_EQ(run.chest.keyAmount, 3);
      // The same video reported again, or a second video for it: no more keys.
      run.chest.AddKeys();
      EXPECT_EQ(run.chest.keyAmount, 3);
    }
  }
  EXPECT_EQ(offers, 2);
  EXPECT_EQ(run.chest.chestsOpened, 9);
  EXPECT_TRUE(run.chest.availableRewardNumbers.empty()) << "every prize drawn once";
  run.scene.app().StepSeconds(1.2);
  EXPECT_FALSE(run.ui.keyChestScreen->activeSelf()) << "closed by itself";
  EXPECT_TRUE(run.ui.endScreenWin->activeSelf());
  run.scene.app().StepSeconds(6);
  EXPECT_EQ(run.chest.coinsPaid(), 850);
  int shown = 0;
  for (const auto& chest : run.chest.chests) {
    const platform::Object* coins = chest->Find("PrizeCoins");
    if (coins && coins->activeSelf()) shown += std::stoi(coins->Find("PrizeAmount")->GetComponent<game::Text>()->text);
  }
  EXPECT_EQ(shown, 850) << "each coin chest shows its prize";
  EXPECT_EQ(game::Shop::shop->ballsUnlockedAmount, ballsBefore + 1) << "and the ball";
  EXPECT_EQ(game::Shop::shop->currentBallSelectedNumber, run.chest.ballWon());
  EXPECT_EQ(run.coins.get(), before + 850 + 100) << "the chests and then the medals";
}

TEST(ChestScreen, WithEveryBallOwnedTheBallPrizeIsFourHundredCoins) {
  ChestRun run;
  auto* shop = game::Shop::shop;
  for (int i = 0; i < 12; ++i) shop->UnlockBallItem(i);
  shop->ballsUnlockedAmount = 12;
  // The screen's first showing chose before: choose again as a fresh screen would.
  run.chest.OnFirstActive();
  EXPECT_TRUE(run.chest.bestPrizeMoney->activeSelf());
  for (int set = 0; set < 3; ++set) {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(run.OpenAChest());
    run.scene.app().TapControl("MoreKeysButton");
    run.scene.Step(3);
  }
  EXPECT_EQ(run.chest.coinsPaid(), 850 + 400);
  EXPECT_EQ(run.chest.ballWon(), -1);
}

TEST(ChestScreen, BackLeavesOnlyOnceTheWayOnIsThere) {
  ChestRun run;
  run.scene.app().PressBack();
  run.scene.Step(3);
  EXPECT_TRUE(run.ui.keyChestScreen->activeSelf()) << "with keys left, Back does not throw them away";
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(run.OpenAChest());
  run.scene.app().StepSeconds(3);
  run.scene.app().PressBack();
  run.scene.Step(3);
  EXPECT_FALSE(run.ui.keyChestScreen->activeSelf());
  run.scene.app().StepSeconds(1);
  EXPECT_TRUE(run.ui.endScreenWin->activeSelf());
}

// With the banner on screen, no control of the play screen, the continue offer or the chests sits
// under its strip, at any window shape.
TEST(Banner, ItsStripIsKeptClearOfEveryControl) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1080, 1920}, Size{1440, 3120}, Size{1536, 2048}, Size{1920, 1080}}) {
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    ChestRun run(SceneOptions{.screenWidth = size.w, .screenHeight = size.h});
    auto* screens = platform::Engine::Current().GetModule<platform::ServicesModule>()->screens();
    ASSERT_TRUE(screens->bannerStrip()->activeInHierarchy()) << "the banner is up";
    const auto strip = screens->bannerStrip()->GetComponent<platform::RectTransform>()->ScreenRect();
    // The chest screen (its offer and way on as well), then the win screen it closes into.
    for (int k = 0; k < 3; ++k) run.OpenAChest();
    run.scene.app().StepSeconds(3.5);
    for (int look = 0; look < 2; ++look) {
      for (const auto& e : platform::ui::QueryUi().elements) {
        if (!e.isControl() || e.path.find("ServiceScreens") != std::string::npos) continue;
        EXPECT_GE(e.rect.min.y, strip.max().y - 0.5f) << e.path << " reaches under the banner";
      }
      run.scene.app().TapControl("NoThanksButton");
      run.scene.app().StepSeconds(8);
    }
  }
}

}  // namespace
