// Scene tests of the flow controller: first launch, runs, deaths, the next level and reload,
// the rating prompt and sound.

#include <gtest/gtest.h>

#include "economy/daily_video_manager.h"
#include "game/game_manager.h"
#include "game/game_timer.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "services/sound_switch.h"
#include "support/game_scene.h"
#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/ui_query.h"
#include "player/player.h"
#include "ui/ui_manager.h"

namespace {

using game::GameManager;
using game::LevelManager;
using game::UI_Manager;
using testsupport::GameScene;
using testsupport::SceneOptions;

TEST(GameFlow, FirstLaunchStartsAtLevelOneWithoutWritingASave) {
  GameScene scene;
  auto* gm = GameManager::gameManager;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 1);
  EXPECT_EQ(LevelManager::levelManager->level->name, "Stage 1");
  EXPECT_FALSE(gm->gameHasStarted);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  // Idle frames alone must not create a save, so the scene runs for a while without a touch before
  // the file is looked for.
  scene.Step(120);
  EXPECT_FALSE(scene.saveExists());
}

TEST(GameFlow, RemindersAreRequestedOnTheFirstRunOnly) {
  GameScene scene;
  auto* gm = GameManager::gameManager;
  // The capture starts after the scene is built, so the counts below cover what StartGame and Die
  // log and nothing from the launch.
  platform::LogCapture log;
  gm->StartGame();
  EXPECT_EQ(log.Count("reminder "), 4);
  EXPECT_TRUE(log.Contains("reminder 168 requested in 168 h"));
  EXPECT_EQ(gm->runsPlayed, 1);
  EXPECT_EQ(game::GameTimer::gameTimer->amountOfGamesStarted, 1);
  EXPECT_FALSE(UI_Manager::uiManager->mainMenu->activeSelf());

  gm->Die();
  EXPECT_TRUE(UI_Manager::uiManager->mainMenu->activeSelf());
  gm->StartGame();
  // The count is cumulative over both runs, so a total that is still 4 means the second StartGame
  // requested nothing.
  EXPECT_EQ(log.Count("reminder "), 4);
  EXPECT_EQ(gm->runsPlayed, 2);
  EXPECT_EQ(game::GameTimer::gameTimer->amountOfGamesStarted, 2);
}

// The level-skip offer needs enough deaths in the level and a rewarded video to show.
TEST(GameFlow, LevelSkipOfferFollowsDeathsAndVideoAvailability) {
  struct Case {
    int deathsMax;
    bool fill;
    bool shownAfterFirst, shownAfterSecond;
  };
  // With a limit of 1 and a video the offer shows after both deaths; with a limit of 2 it waits
  // for the second. Without a video it stays hidden although the limit of 1 is reached.
  for (const Case c : {Case{1, true, true, true}, Case{2, true, false, true}, Case{1, false, false, false}}) {
    SCOPED_TRACE("deathsMax " + std::to_string(c.deathsMax) + (c.fill ? " with video" : " without video"));
    SceneOptions options;
    options.adsFill = c.fill;
    GameScene scene(options);
    auto* gm = GameManager::gameManager;
    auto& skip = *UI_Manager::uiManager->levelSkip;
    gm->playerDeathsMax = c.deathsMax;
    gm->StartGame();
    gm->Die();
    EXPECT_EQ(skip.activeSelf(), c.shownAfterFirst);
    EXPECT_TRUE(UI_Manager::uiManager->inGameResetButton->activeSelf());
    gm->StartGame();
    gm->Die();
    EXPECT_EQ(skip.activeSelf(), c.shownAfterSecond);
    // Deaths add up across runs in the same scene, which is how a limit of 2 can be reached
    // although StartGame is called between them.
    EXPECT_EQ(gm->playerDeaths, 2);
  }
}

TEST(GameFlow, DyingKeepsPowerUpsOnlyInTheDailyGiftLevel) {
  {
    auto save = testsupport::SavedAt(3);
    save.savedPowerUpsUnlocked = 1;
    save.savedHasPowerUp = true;
    SceneOptions options;
    options.before = testsupport::WithSave(save);
    GameScene scene(options);
    auto* gm = GameManager::gameManager;
    // The first half rests on level 3 being a daily gift level. Asserting it here makes a change
    // in the level order fail at this line and not as a puzzling power-up result.
    ASSERT_TRUE(game::DailyVideoManager::dailyVideoManager->isDailyReward);
    gm->StartGame();
    gm->Die();
    EXPECT_TRUE(gm->hasPowerUp);
    // The button mirrors the power-up: it stays hidden while the player still holds one, and in
    // the level 2 half below it is back once death has taken the power-up away.
    EXPECT_FALSE(gm->powerUpButton->activeSelf());
  }
  {
    auto save = testsupport::SavedAt(2);
    save.savedPowerUpsUnlocked = 1;
    save.savedHasPowerUp = true;
    SceneOptions options;
    options.before = testsupport::WithSave(save);
    GameScene scene(options);
    auto* gm = GameManager::gameManager;
    gm->StartGame();
    gm->Die();
    EXPECT_FALSE(gm->hasPowerUp);
    EXPECT_TRUE(gm->powerUpButton->activeSelf());
  }
}

// The splash is only a picture: the first touch after launch reaches the menu beneath and sends
// the splash away, rather than waiting for it to go.
TEST(GameFlow, ATapAtLaunchReachesTheMenuThroughTheSplash) {
  GameScene scene;
  // A Ref turns false once its object is destroyed, so the splash can still be asked about after
  // the tap, where a raw pointer could dangle.
  platform::Ref<platform::Object> splash = GameManager::gameManager->splashScreen;
  ASSERT_TRUE(splash && splash->activeSelf());
  ASSERT_TRUE(scene.app().TapControl("SettingsButton"));
  scene.Step(2);
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_TRUE(platform::ui::TapPoint("CheatButton").has_value()) << "the settings screen opened";
}

TEST(GameFlow, NextLevelSavesAdvancesAndRebuildsTheScene) {
  GameScene scene;
  auto* timer = game::GameTimer::gameTimer;
  auto* oldGm = GameManager::gameManager;
  // The level and the splash are held through Ref because the reload destroys objects: the checks
  // below test these handles for false, which a raw pointer could not show.
  platform::Ref<platform::Object> oldLevel = LevelManager::levelManager->level;
  platform::Ref<platform::Object> splash = oldGm->splashScreen;
  ASSERT_TRUE(splash) << "the splash stays on the first load after launch";
  scene.app().StepSeconds(2);
  EXPECT_TRUE(splash) << "it steps aside but is not removed";
  EXPECT_FALSE(splash->activeSelf());

  // After the step that follows, oldGm may point to a destroyed manager, so it must not be
  // dereferenced from there on; the checks go through GameManager::gameManager again.
  oldGm->NextLevel(false);
  scene.Step(2);

  // The timer must be the very same object as before the reload, hence the comparison of addresses
  // and not of contents.
  EXPECT_EQ(game::GameTimer::gameTimer, timer);
  EXPECT_NE(GameManager::gameManager, nullptr);
  EXPECT_FALSE(oldLevel) << "the old level went with the old scene";
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 2);
  // The two numbers differ by one here: currentLevel 2 is what the save holds, while
  // actualCurrentLevel 1 is the index at which "Stage 2" lies.
  EXPECT_EQ(LevelManager::levelManager->actualCurrentLevel, 1);
  EXPECT_EQ(LevelManager::levelManager->level->name, "Stage 2");
  ASSERT_TRUE(scene.saveExists());
  auto saved = scene.ReadSave();
  EXPECT_TRUE(saved.isCompleted);
  EXPECT_EQ(saved.savedCurrentLevel, 2);
  EXPECT_EQ(saved.timesSaved, 1);
  EXPECT_FALSE(GameManager::gameManager->splashScreen) << "later loads remove the splash at once";
  // Only one timer exists: the reload's copy removed itself.
  int timers = 0;
  // Objects already marked for destruction can still be in the engine's list, so they are skipped;
  // otherwise a copy on its way out would be counted as a second timer.
  for (auto& o : scene.app().engine().objects())
    if (!o->isBeingDestroyed() && o->GetComponent<game::GameTimer>()) ++timers;
  EXPECT_EQ(timers, 1);
}

TEST(GameFlow, RewardedSkipAdvancesWithoutAnInterstitial) {
  GameScene scene;
  // The cast is unchecked, so it is valid only while the test scene installs a TestAdNetwork as
  // the active network.
  auto& ads = static_cast<platform::TestAdNetwork&>(platform::AdNetwork::Get());
  ads.LoadInterstitial();
  ads.Poll(1);
  ASSERT_TRUE(ads.IsInterstitialReady());
  // An interstitial is loaded and the timer is set to the value with which the next test does get
  // one shown, so the rewarded skip is what keeps the overlay empty.
  game::GameTimer::gameTimer->interstitialTimer = 1000;

  GameManager::gameManager->NextLevel(true);
  scene.Step(2);
  EXPECT_EQ(ads.overlay().kind, platform::AdKind::None);
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 2);
  EXPECT_TRUE(scene.saveExists());
}

// "Level1_Ads" may show from level 1 on, "Level3_Ads" only once the level is above 2, and never
// after a rewarded video in the same level.
TEST(GameFlow, InterstitialsFollowTheAdGroupAndTheRewardedBlock) {
  struct Case {
    const char* group;
    int level;
    bool rewardedWatched;
    bool shown;
  };
  // Levels 2 and 3 sit on either side of the "Level3_Ads" limit. The last case would show by group
  // and level, so the watched video alone blocks it.
  for (const Case c : {Case{"Level1_Ads", 1, false, true}, Case{"Level3_Ads", 2, false, false},
                       Case{"Level3_Ads", 3, false, true}, Case{"Level1_Ads", 4, true, false}}) {
    SCOPED_TRACE(std::string(c.group) + " level " + std::to_string(c.level));
    auto save = testsupport::SavedAt(c.level);
    save.savedAbGroupAdsName = c.group;
    save.savedPowerUpsUnlocked = 1;
    SceneOptions options;
    options.before = testsupport::WithSave(save);
    GameScene scene(options);
    auto& ads = static_cast<platform::TestAdNetwork&>(platform::AdNetwork::Get());
    ads.LoadInterstitial();
    ads.Poll(1);
    auto* gm = GameManager::gameManager;
    // The flag is set on the live manager after the scene start, just before the call that reads
    // it, so it cannot be overwritten by scene loading.
    gm->noInterstitial = c.rewardedWatched;
    game::GameTimer::gameTimer->interstitialTimer = 1000;
    gm->ShowInterstitial("level complete");
    // Comparing the two booleans checks both directions: an ad that should show and does not fails
    // just like one that shows uninvited.
    EXPECT_EQ(ads.overlay().kind == platform::AdKind::Interstitial, c.shown);
  }
}

TEST(GameFlow, RetryInGameBeforeTheFirstTouchDoesNothing) {
  GameScene scene;
  platform::LogCapture log;
  GameManager::gameManager->RetryButtonInGame();
  GameManager::gameManager->RetryButton();
  scene.Step(1);
  // Both messages have to be looked for, since "Player.Die" is not a substring of
  // "Player.ResetDie" and would not catch it.
  EXPECT_FALSE(log.Contains("Player.Die"));
  EXPECT_FALSE(log.Contains("Player.ResetDie"));
  EXPECT_EQ(GameManager::gameManager->playerDeaths, 0);
}

TEST(GameFlow, SoundOffNeitherPlaysNorChangesThePitch) {
  GameScene scene;
  auto* click = game::Player::player->sfx_UI_Button.get();
  ASSERT_NE(click, nullptr);
  click->pitch = 1.0f;
  game::SettingsManager::settingsManager->isSoundOn = false;
  game::SoundSwitch::Play(click, 1.3f);
  EXPECT_EQ(click->pitch, 1.0f);

  game::SettingsManager::settingsManager->isSoundOn = true;
  game::SoundSwitch::Play(click, 1.3f);
  EXPECT_EQ(click->pitch, 1.3f);
}

// The platform prompt has its own rules; here it would show, so only the level decides.
TEST(GameFlow, RatingPromptIsAskedFromLevelFiveOn) {
  for (int level : {1, 4, 5, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    SceneOptions options;
    options.before = [level](const std::string& dir) {
      auto save = testsupport::SavedAt(level);
      save.savedPowerUpsUnlocked = 1;
      // WithSave returns a function that writes the save, so it is called at once with this
      // folder, which leaves room in the same hook for the launches counted next.
      testsupport::WithSave(save)(dir);
      for (int i = 0; i < 5; ++i) platform::AppRating::CountLaunch();
    };
    GameScene scene(options);
    scene.Step(30);
    // Levels 4 and 5 are the two sides of the limit: 4 must give no prompt and 5 must give one,
    // with five launches counted in each case.
    EXPECT_EQ(platform::AppRating::isShowing(), level >= 5);
  }
}

TEST(GameFlow, OwnRateScreenWaitsForTheSplashToGo) {
  auto save = testsupport::SavedAt(6);
  save.savedPowerUpsUnlocked = 1;
  SceneOptions options;
  options.before = testsupport::WithSave(save);
  GameScene scene(options);
  scene.Step(60);
  EXPECT_FALSE(UI_Manager::uiManager->rateScreen->activeSelf()) << "splash still there on the first load";
  // A second load is needed because the splash object outlives the first one even when hidden.
  // Passing true takes the rewarded path, so no interstitial gets in the way of the rate screen.
  GameManager::gameManager->NextLevel(true);
  scene.Step(60);
  EXPECT_TRUE(UI_Manager::uiManager->rateScreen->activeSelf());
}

}  // namespace
