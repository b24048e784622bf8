// Rewarded videos on the local test network: each placement pays its reward once however its
// events arrive, a skipped video or one that fails to show pays nothing and gives the game back
// its time and sound, and interstitials keep to the ad group and stay away after a video.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/rewarded_video_script.h"
#include "economy/shop.h"
#include "game/game_manager.h"
#include "game/game_timer.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/ui/ui_query.h"
#include "platform/audio/sound_source.h"
#include "platform/core/time.h"
#include "platform/sdk/service_screens.h"
#include "platform/sdk/services_module.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/ui/rect_transform.h"
#include "player/player.h"
#include "support/course.h"
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"

namespace {

using game::GameManager;
using game::UI_Manager;
using testsupport::Course;
using testsupport::GameScene;
using testsupport::SceneOptions;

platform::TestAdNetwork& Network() { return static_cast<platform::TestAdNetwork&>(platform::AdNetwork::Get()); }

// The network reports the reward of the video just shown once more, as a faulty one might.
void RewardAgain() { Network().events.rewardedRewarded.Fire(platform::AdPlacementInfo{"again"}); }

bool SoundHeld() {
  auto* audio = platform::AudioModule::Find();
  return audio && audio->mixer().paused();
}

// A level failed once: the continue screen is up (the course's first throw into the ground).
void FailOnce(Course& c) {
  c.Drag(100, -10);
  c.app().StepUntil([&] { return c.player().dead; }, 300);
  c.StepSeconds(1.3);
}

void Win(GameScene& scene, int shots = 3) {
  auto& ui = *UI_Manager::uiManager;
  auto& player = *game::Player::player;
  game::LevelManager::levelManager->m_CurrentLevel->medalGoalAmounts = {5, 4, 3};
  player.shotAmount = shots;
  player.levelCompleted = true;
  player.StartRoutine(ui.SetEndScreen(2));
  scene.app().StepSeconds(7);
}

TEST(RewardedVideo, EachOfferPaysItsRewardOnceEvenWhenTheRewardIsReportedAgain) {
  // Continue: the run goes on from where it failed, once.
  {
    Course c;
    auto& ui = *UI_Manager::uiManager;
    FailOnce(c);
    ASSERT_TRUE(ui.continueScreen->activeSelf());
    ASSERT_TRUE(c.app().TapControl("ContinueButton"));
    c.Step(3);
    EXPECT_EQ(GameManager::gameManager->rewardAdName, "continue_levelfail");
    EXPECT_FALSE(ui.continueScreen->activeSelf());
    EXPECT_FALSE(c.player().dead);
    EXPECT_TRUE(game::LevelManager::levelManager->isRevived);
    RewardAgain();
    c.Step(2);
    EXPECT_FALSE(ui.continueScreen->activeSelf());
    EXPECT_FALSE(c.player().dead);
    EXPECT_EQ(game::RewardedVideoScript::rewardedVideoScript->rewardsGranted(), 1);
  }
  // The coin bonus: four times the medal coins, from its own reward screen, once.
  {
    GameScene scene;
    scene.app().StepSeconds(2);
    auto& ui = *UI_Manager::uiManager;
    const auto& coins = game::LevelManager::levelManager->coins();
    Win(scene);
    const int afterMedals = coins.get();
    ASSERT_TRUE(scene.app().TapControl("DoubleCoinsRewardButton"));
    scene.Step(3);
    ASSERT_TRUE(ui.rewardScreenDoubleCoins->activeSelf());
    ASSERT_TRUE(scene.app().TapControl("DoubleCoinsClaim"));
    RewardAgain();
    scene.app().StepSeconds(1);
    EXPECT_FALSE(ui.rewardScreenDoubleCoins->activeSelf()) << "a second report does not open the screen again";
    GameManager::gameManager->RewardedVideoDoubleCoinsContinue();
    scene.app().StepSeconds(1);
    EXPECT_EQ(coins.get(), afterMedals + 4 * 100);
  }
  // The shop's free coins: its reward screen over the shop, paid once per video.
  {
    GameScene scene;
    scene.app().StepSeconds(2);
    auto& ui = *UI_Manager::uiManager;
    const auto& coins = game::LevelManager::levelManager->coins();
    game::Shop::shop->OpenShop();
    scene.Step(20);
    for (int video = 1; video <= 2; ++video) {
      const int before = coins.get();
      ASSERT_TRUE(scene.app().TapControl("BuyCoinsButton")) << "video " << video;
      scene.Step(3);
      ASSERT_TRUE(ui.rewardScreenExtraCoinShop->activeSelf());
      const platform::Vec2 claim = *platform::ui::TapPoint("ExtraCoinsClaim");
      scene.app().Tap(claim);
      scene.app().Tap(claim);  // a second tap as the screen goes
      RewardAgain();
      GameManager::gameManager->RewardedVideoExtraCoinsContinue(150);
      scene.Step(3);
      EXPECT_FALSE(ui.rewardScreenExtraCoinShop->activeSelf());
      EXPECT_EQ(coins.get(), before + 150) << "video " << video;
      EXPECT_TRUE(game::Shop::shop->shopScreen->activeSelf()) << "back in the shop";
    }
  }
  // The power-up balls for this run, from the button shown after a failed run.
  {
    GameScene scene;
    scene.app().StepSeconds(2);
    auto* gm = GameManager::gameManager;
    gm->powerUpsUnlocked = 2;
    gm->powerUpButton->SetActive(true);
    scene.Step(2);
    ASSERT_TRUE(scene.app().TapControl("PowerUpButton"));
    scene.Step(3);
    EXPECT_TRUE(gm->hasPowerUp);
    EXPECT_FALSE(gm->powerUpButton->activeSelf());
    gm->hasPowerUp = false;  // as if the run had failed since
    RewardAgain();
    gm->ActivatePowerup();
    EXPECT_FALSE(gm->hasPowerUp) << "with the offer gone, nothing more is given";
  }
  // The level skip: on to the next level, once.
  {
    GameScene scene;
    scene.app().StepSeconds(2);
    UI_Manager::uiManager->levelSkip->SetActive(true);
    scene.Step(2);
    ASSERT_TRUE(scene.app().TapControl("LevelSkipButton"));
    scene.Step(4);
    EXPECT_EQ(game::LevelManager::levelManager->currentLevel, 2);
    RewardAgain();
    GameManager::gameManager->RewardedVideoAdLevelSkip();
    scene.Step(4);
    EXPECT_EQ(game::LevelManager::levelManager->currentLevel, 2);
    EXPECT_EQ(Network().overlay().kind, platform::AdKind::None) << "a skipped level shows no interstitial";
  }
}

TEST(RewardedVideo, ASkippedOrFailedVideoPaysNothingAndGivesTheGameBack) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "show failed" : "skipped");
    Course c;
    auto& ui = *UI_Manager::uiManager;
    FailOnce(c);
    ASSERT_TRUE(ui.continueScreen->activeSelf());
    (fails ? Network().settings().failShow : Network().settings().skipRewarded) = true;
    ASSERT_TRUE(c.app().TapControl("ContinueButton"));
    c.Step(3);
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
    EXPECT_FALSE(SoundHeld());
    EXPECT_TRUE(c.player().dead) << "no continue";
    EXPECT_FALSE(game::LevelManager::levelManager->isRevived);
    EXPECT_TRUE(ui.continueScreen->activeSelf()) << "the offer still counts down";
    c.StepSeconds(6);
    EXPECT_FALSE(ui.continueScreen->activeSelf()) << "and lapses";
    EXPECT_FALSE(c.player().dead);
  }
}

TEST(RewardedVideo, TimeAndSoundStopWhileTheVideoIsOnScreenAndBackClosesIt) {
  Course c;
  auto& ui = *UI_Manager::uiManager;
  FailOnce(c);
  auto& net = Network();
  net.settings().instant = false;
  ASSERT_TRUE(c.app().TapControl("ContinueButton"));
  c.Step(3);
  ASSERT_EQ(net.overlay().kind, platform::AdKind::Rewarded);
  EXPECT_EQ(platform::Time::timeScale, 0.0f);
  EXPECT_TRUE(SoundHeld());
  const float ring = ui.continueScreen->GetComponentInChildren<platform::ui::ProgressRing>()->value;
  c.StepSeconds(1);
  EXPECT_EQ(ui.continueScreen->GetComponentInChildren<platform::ui::ProgressRing>()->value, ring) << "the offer waits";
  auto* screens = platform::Engine::Current().GetModule<platform::ServicesModule>()->screens();
  EXPECT_EQ(screens->placementText(), "Continue your run") << "a title a player reads, not the placement's id";
  EXPECT_NE(screens->countdownText().find_first_of("0123456789"), std::string::npos) << screens->countdownText();
  c.app().PressBack();  // skips: before the end, closing forgoes the reward
  c.Step(3);
  EXPECT_EQ(net.overlay().kind, platform::AdKind::None);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  EXPECT_FALSE(SoundHeld());
  EXPECT_TRUE(c.player().dead);
  EXPECT_TRUE(ui.continueScreen->activeSelf()) << "Back closed the video, not the offer under it";
}

// Level ends in the "Level3_Ads" group: none after levels 1 and 2, one may come after level 3;
// after a rewarded video in a level, none at its end.
TEST(RewardedVideo, InterstitialsKeepToTheAdGroupAndStayAwayAfterAVideo) {
  auto save = testsupport::SavedAt(1);
  save.savedAbGroupAdsName = "Level3_Ads";
  SceneOptions options;
  options.before = testsupport::WithSave(save);
  GameScene scene(options);
  int shown = 0;
  auto counting = Network().events.interstitialOpened.Scoped([&] { ++shown; });
  std::vector<int> afterLevel;
  for (int level = 1; level <= 4; ++level) {
    ASSERT_EQ(game::LevelManager::levelManager->currentLevel, level);
    scene.app().StepSeconds(2);
    Network().LoadInterstitial();
    scene.Step(2);
    if (level == 4) {
      // A video watched in this level: the level's end shows none, however long ago it was.
      UI_Manager::uiManager->levelSkip->SetActive(false);
      game::RewardedVideoScript::rewardedVideoScript->RewardedVideoAdClosedEvent();
      game::GameTimer::gameTimer->interstitialTimer = 1000;
    }
    const int before = shown;
    GameManager::gameManager->NextLevelButton();
    scene.Step(4);
    afterLevel.push_back(shown - before);
  }
  EXPECT_EQ(afterLevel, (std::vector<int>{0, 0, 1, 0}));
}

}  // namespace
