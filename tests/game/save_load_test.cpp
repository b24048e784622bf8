// Scene tests of the save file: what a save holds, what a load restores, and how the score
// carries over between levels and launches.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "economy/shop.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "game/nrbf/record_codec.h"
#include "game/nrbf/save_file.h"
#include "game/game_timer.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "support/game_scene.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/core/time.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_manager.h"

namespace {

using game::GameManager;
using game::LevelManager;
using game::ScoringSystem;
using game::UI_Manager;
using testsupport::GameScene;
using testsupport::SceneOptions;

TEST(SaveLoad, AFailedRunKeepsThisLevelsCoinsOutOfTheSave) {
  GameScene scene;
  auto* levels = LevelManager::levelManager;
  levels->RestoreCoins(100);
  levels->coinsAmountCollectedInLevel = 30;
  GameManager::gameManager->StartGame();
  GameManager::gameManager->Die();
  auto failed = scene.ReadSave();
  EXPECT_FALSE(failed.isCompleted);
  EXPECT_EQ(failed.savedCoinAmount, 70);

  GameManager::gameManager->NextLevel(true);
  EXPECT_EQ(scene.ReadSave().savedCoinAmount, 100);
}

// The numbers differ so that two fields swapped in the save would fail the checks; only the keys
// and the power-ups share a value, 2.
TEST(SaveLoad, SaveMirrorsTheLiveValues) {
  GameScene scene;
  auto* gm = GameManager::gameManager;
  auto* levels = LevelManager::levelManager;
  levels->keyAmount = 2;
  levels->uiLevel = 7;
  game::ColorManager::colorManager->areaColorNumber = 3;
  game::ColorManager::colorManager->colorNumber = 1;
  ScoringSystem::scoringSystem->score = 55;
  ScoringSystem::scoringSystem->highScore = 90;
  game::SettingsManager::settingsManager->isSoundOn = false;
  UI_Manager::uiManager->skinPercentateUnlockFill = 40;
  gm->hasRated = true;
  gm->powerUpsUnlocked = 2;
  game::Shop::shop->UnlockBallItem(5);
  gm->Save(false);

  auto d = scene.ReadSave();
  EXPECT_EQ(d.savedKeysAmount, 2);
  EXPECT_EQ(d.savedUILevel, 7);
  EXPECT_EQ(d.savedAreaColorNumber, 3);
  EXPECT_EQ(d.savedColorNumber, 1);
  EXPECT_EQ(d.savedLevelScore, 55);
  // One live score feeds two saved fields, so both expect 55.
  EXPECT_EQ(d.savedPreviousScore, 55);
  EXPECT_EQ(d.savedHighScore, 90);
  EXPECT_FALSE(d.savedIsSoundOn);
  EXPECT_EQ(d.savedSkinPercentageUnlock, 40);
  EXPECT_TRUE(d.savedHasRated);
  EXPECT_EQ(d.savedPowerUpsUnlocked, 2);
  // The group was drawn at random when the scene started, so the test cannot name it and compares
  // with the live value instead.
  EXPECT_EQ(d.savedAbGroupAdsName, gm->rewardAdName);
  // The list is optional in the record, and the checks below dereference it, so the test stops
  // here if it is absent.
  ASSERT_TRUE(d.savedUnlockedBalls);
  // The list holds a flag for each of the shop's 12 balls, locked ones included. Flag 0 is set
  // without an unlock in this test, and flag 5 comes from the UnlockBallItem call above.
  EXPECT_EQ(d.savedUnlockedBalls->values.size(), 12u);
  EXPECT_TRUE(d.savedUnlockedBalls->values[0]);
  EXPECT_TRUE(d.savedUnlockedBalls->values[5]);
  // Twelve appends grow the backing array to 16, as the runtime's own list does.
  EXPECT_EQ(d.savedUnlockedBalls->capacity(), 16u);
}

// Stored values that the load reads back differently.
TEST(SaveLoad, RestoredValuesFollowTheLoadRules) {
  struct Case {
    const char* what;
    void (*edit)(game::GameData&);
    void (*check)();
  };
  const Case cases[] = {
      {"level 0 is level 1", [](game::GameData& d) { d.savedCurrentLevel = 0; },
       [] { EXPECT_EQ(LevelManager::levelManager->currentLevel, 1); }},
      {"three keys are dropped", [](game::GameData& d) { d.savedKeysAmount = 3; },
       [] { EXPECT_EQ(LevelManager::levelManager->keyAmount, 0); }},
      {"two keys stay", [](game::GameData& d) { d.savedKeysAmount = 2; },
       [] {
         EXPECT_EQ(LevelManager::levelManager->keyAmount, 2);
         EXPECT_TRUE(UI_Manager::uiManager->keys[1]->activeSelf());
         EXPECT_FALSE(UI_Manager::uiManager->keys[2]->activeSelf());
       }},
      {"no characters means two",
       [](game::GameData& d) {
         d.savedUnlockedBalls = game::BoolList{{true, false, true}, {false}, 3};
         d.savedUnlockedCharacters = game::BoolList{{true, true, false}, {false}, 2};
         d.savedCurrentCharacterUnlockedAmount = 0;
       },
       [] {
         EXPECT_EQ(game::Shop::shop->charactersUnlockedAmount, 2);
         EXPECT_EQ(game::Shop::shop->ballsUnlockedAmount, 2);
         EXPECT_TRUE(game::Shop::shop->ballItems[2]->child(0)->activeSelf());
       }},
      {"full skin progress starts over", [](game::GameData& d) { d.savedSkinPercentageUnlock = 100; },
       [] {
         EXPECT_EQ(UI_Manager::uiManager->skinPercentateUnlockFill, 0);
         EXPECT_EQ(UI_Manager::uiManager->percentageText->text, "0%");
       }},
      {"partial skin progress stays", [](game::GameData& d) { d.savedSkinPercentageUnlock = 60; },
       [] {
         // The lose card shows it too.
         auto* lose = platform::Engine::Current().FindObject("PercentageTextLose");
         ASSERT_NE(lose, nullptr);
         EXPECT_EQ(lose->GetComponent<platform::Text>()->text, "60%");
       }},
      {"a record never saved turns sound on",
       [](game::GameData& d) {
         d.timesSaved = 0;
         d.savedIsSoundOn = false;
       },
       [] { EXPECT_TRUE(game::SettingsManager::settingsManager->isSoundOn); }},
      {"a saved record keeps sound off", [](game::GameData& d) { d.savedIsSoundOn = false; },
       [] {
         EXPECT_FALSE(game::SettingsManager::settingsManager->isSoundOn);
         auto* s = game::SettingsManager::settingsManager;
         EXPECT_EQ(s->soundIcon->sprite, s->soundToggleOff);
       }},
      {"an empty ball list leaves the shop as it started",
       [](game::GameData& d) {
         d.savedUnlockedBalls = game::BoolList{};
         d.savedCurrentSelectedBallNumber = 4;
       },
       [] {
         EXPECT_EQ(game::Shop::shop->currentBallSelectedNumber, 0);
         EXPECT_EQ(game::Shop::shop->unlockedBalls.values.size(), 12u);
       }},
      {"a selected ball outside the items keeps ball 0",
       [](game::GameData& d) {
         d.savedUnlockedBalls = game::BoolList{{true}, {}, 1};
         d.savedCurrentSelectedBallNumber = 40;
       },
       [] { EXPECT_EQ(game::Shop::shop->currentBallSelectedNumber, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto save = testsupport::SavedAt(2);
    c.edit(save);
    SceneOptions options;
    options.before = testsupport::WithSave(save);
    GameScene scene(options);
    c.check();
  }
}

// The ad group is drawn when none is stored (first run, or a rewarded placement name stored in
// its place) and decides from which level interstitials may show.
TEST(SaveLoad, AdGroupIsDrawnAndSetsTheMinimumLevel) {
  int level1 = 0, level3 = 0;
  // Odd seeds start without a save and even seeds with a placement name in the group's field, so
  // both ways into the draw are covered. A fair draw over 40 seeds gives about 20 of each group,
  // so asking for more than 8 leaves wide room for chance.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SceneOptions options;
    options.seed = seed;
    if (seed % 2 == 0) {
      auto save = testsupport::SavedAt(2);
      save.savedAbGroupAdsName = "continue_levelfail";
      options.before = testsupport::WithSave(save);
    }
    GameScene scene(options);
    auto* gm = GameManager::gameManager;
    if (gm->rewardAdName == "Level1_Ads") {
      ++level1;
      EXPECT_EQ(gm->minLevelPlayedBeforeAd, 0);
    } else {
      // Any third name ends the test here, including the placement name that the even seeds
      // stored.
      ASSERT_EQ(gm->rewardAdName, "Level3_Ads");
      ++level3;
      // The minimum is one less than the level in the group's name: Level1_Ads gives 0 and
      // Level3_Ads gives 2.
      EXPECT_EQ(gm->minLevelPlayedBeforeAd, 2);
    }
  }
  EXPECT_GT(level1, 8);
  EXPECT_GT(level3, 8);

  // A group name that is already stored is kept, so a player does not change group from one launch
  // to the next.
  auto save = testsupport::SavedAt(2);
  save.savedAbGroupAdsName = "Level3_Ads";
  SceneOptions options;
  options.before = testsupport::WithSave(save);
  GameScene kept(options);
  EXPECT_EQ(GameManager::gameManager->rewardAdName, "Level3_Ads");
}

TEST(SaveLoad, ScoreCarriesAcrossWonLevelsButNotAcrossLaunches) {
  // These raw bytes are all that passes from the first launch to the second. The first scene ends
  // with the inner block, before the second one is built.
  std::string bytes;
  {
    GameScene scene;
    scene.Step(20);  // past the launch window in which a load always starts at 0
    ScoringSystem::scoringSystem->AddScore(15);
    // This is set after AddScore and below the score of 15, so a win that updated the best score
    // would turn 10 into 15 and fail the check below.
    ScoringSystem::scoringSystem->highScore = 10;
    GameManager::gameManager->NextLevel(false);
    // The steps give the scene reload that follows a win time to happen. The score read next is
    // therefore the one restored in the new scene.
    scene.Step(2);
    EXPECT_EQ(ScoringSystem::scoringSystem->score, 15);
    EXPECT_EQ(UI_Manager::uiManager->scoreText->text, "15");
    EXPECT_EQ(ScoringSystem::scoringSystem->highScore, 10) << "winning never touches the best score";
    bytes = scene.ReadSaveBytes();
  }
  SceneOptions relaunch;
  // The bytes are captured by copy and written into the new scene's own directory before it loads.
  relaunch.before = [bytes](const std::string& dir) {
    ASSERT_TRUE(platform::WriteFileAtomic(dir + game::kGameSaveFileName, bytes));
  };
  GameScene scene(relaunch);
  // The relaunch takes level 2 and the best score of 10 from the file, but the 15 points are not
  // carried over, since this load falls inside the launch window.
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 2);
  EXPECT_EQ(ScoringSystem::scoringSystem->score, 0);
  EXPECT_EQ(ScoringSystem::scoringSystem->highScore, 10);
  EXPECT_EQ(UI_Manager::uiManager->highScoreText->text, "Best: 10");
}

TEST(SaveLoad, AReloadAfterAFailedRunShowsItsScoreAsThePreviousOne) {
  GameScene scene;
  // Stepping past the launch window matters here: the score of 0 after the reload must come from
  // the failed run and not from the rule for a fresh launch.
  scene.Step(20);
  ScoringSystem::scoringSystem->AddScore(8);
  GameManager::gameManager->StartGame();
  GameManager::gameManager->Die();
  platform::LoadScene(0);  // as the developer options' reload does, with no save first
  scene.Step(2);
  // The death ended a run of 8 points, so the reload starts at 0, shows 8 as the previous score
  // and has 8 as the best. A lost run raises the best score, unlike the win in the test above.
  EXPECT_EQ(ScoringSystem::scoringSystem->score, 0);
  EXPECT_EQ(UI_Manager::uiManager->previousScoreText->text, "Score: 8");
  EXPECT_EQ(ScoringSystem::scoringSystem->highScore, 8);
}

TEST(SaveLoad, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
  SceneOptions options;
  options.before = [](const std::string& dir) {
    // An ASSERT inside a lambda leaves only the lambda, so after a failed write the scene would
    // still start and the later checks would run.
    ASSERT_TRUE(platform::WriteFileAtomic(dir + game::kGameSaveFileName, std::string("not a save file")));
  };
  GameScene scene(options);
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 1);
  // The bad file no longer stands at the save path; it is found under the same name with
  // .unreadable added, so the next save cannot overwrite it.
  EXPECT_FALSE(scene.saveExists());
  EXPECT_TRUE(std::filesystem::exists(scene.savePath() + ".unreadable"));
}

TEST(SaveLoad, DeleteRemovesTheFileAndReloadsAsAFirstRun) {
  GameScene scene;
  GameManager::gameManager->NextLevel(true);
  scene.Step(2);
  // Being at level 2 first is what gives meaning to the return to level 1 below.
  ASSERT_EQ(LevelManager::levelManager->currentLevel, 2);
  GameManager::gameManager->Delete();
  scene.Step(2);
  EXPECT_FALSE(scene.saveExists());
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 1);
  GameManager::gameManager->Delete();  // nothing to delete: no reload, no error
  scene.Step(1);
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 1);
}

// Extreme stored values (a file not written by us) are clamped on load: a level is built, and
// winning it counts on from there without overflow.
TEST(SaveLoad, ExtremeSavedValuesAreClampedAndALevelIsBuilt) {
  SceneOptions options;
  options.before = [](const std::string& dir) {
    // The extremes are chosen for what follows: a count at INT32_MAX would overflow on the next
    // increment, and INT32_MIN would be a negative index or amount. Setting timesSaved to 1 makes
    // this a record that has been saved.
    game::GameData d;
    d.timesSaved = 1;
    d.savedCurrentLevel = INT32_MIN;
    d.savedActualCurrentLevel = INT32_MIN;
    d.savedUILevel = INT32_MAX;
    d.savedAreaColorNumber = INT32_MAX;
    d.savedRunsPlayed = INT32_MAX;
    d.savedCoinAmount = INT32_MAX;
    d.savedCurrentCharacterUnlockedAmount = INT32_MIN;
    ASSERT_TRUE(platform::WriteFileAtomic(dir + game::kGameSaveFileName, game::Encode(d)));
  };
  GameScene scene(options);
  auto* levels = LevelManager::levelManager;
  EXPECT_EQ(levels->currentLevel, 1);
  // This number picks the stage level, so a negative value left unclamped would index before the
  // start of the list.
  EXPECT_GE(levels->actualCurrentLevel, 0);
  EXPECT_TRUE(levels->m_CurrentLevel);
  EXPECT_GE(game::Shop::shop->charactersUnlockedAmount, 2);
  GameManager::gameManager->StartGame();
  GameManager::gameManager->NextLevel(true);
  scene.Step(2);
  // The manager is looked up again and the local pointer is not used, because the reload after a
  // win replaces the scene's objects. Values still above 0 show that the counters did not wrap
  // round.
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 2);
  EXPECT_GT(LevelManager::levelManager->uiLevel, 0);
  EXPECT_GT(GameManager::gameManager->runsPlayed, 0);
}

// A full disk: every save fails, yet the progress carries on from level to level in memory
// (the scene reload does not fall back to the old file), the notice stays on screen, and the
// first save once space returns writes it all and takes the notice away.
TEST(SaveLoad, OnAFullDiskProgressCarriesOnAndIsSavedOnceSpaceReturns) {
  GameScene scene;
  auto notice = [] {
    auto* o = GameManager::gameManager->saveFailedNotice.get();
    auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
    return o && o->activeInHierarchy() && text ? text->text : std::string();
  };
  auto winLevel = [&] {
    GameManager::gameManager->StartGame();
    GameManager::gameManager->NextLevel(true);
    scene.Step(2);
    GameManager::FlushSave();  // the notice follows the write, which is off the frame
  };
  EXPECT_EQ(notice(), "");
  platform::SetWriteFailureForTests(ENOSPC);
  winLevel();
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 2);
  EXPECT_EQ(notice(), "Progress could not be saved: storage is full");
  // It reads whole, along the top of the window.
  const platform::ui::Rect shown = GameManager::gameManager->saveFailedNotice->GetComponent<platform::RectTransform>()->ScreenRect();
  EXPECT_GE(shown.min.x, 0.0f);
  EXPECT_LE(shown.max().x, static_cast<float>(platform::Screen::width));
  EXPECT_GT(shown.min.y, 0.75f * static_cast<float>(platform::Screen::height));
  EXPECT_LE(shown.max().y, static_cast<float>(platform::Screen::height));
  winLevel();
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 3);
  EXPECT_EQ(notice(), "Progress could not be saved: storage is full");
  EXPECT_FALSE(scene.saveExists());

  platform::SetWriteFailureForTests(0);
  winLevel();
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 4);
  EXPECT_EQ(notice(), "");
  EXPECT_EQ(scene.ReadSave().savedCurrentLevel, 4);
  EXPECT_FALSE(GameManager::SaveIsPending());
}

// The save is written off the frame: the frame hands its record over and plays on while the
// write is still going, the next level starts from the record in memory, and records handed
// over meanwhile give way to the latest, which is the one that lands.
namespace held_write {
std::mutex mutex;
std::condition_variable changed;
bool release = false;
int writes = 0;
bool Hold(const std::filesystem::path&, const std::filesystem::path& target) {
  if (target.filename() != "gameSaveData.dat") return true;
  std::unique_lock<std::mutex> lock(mutex);
  ++writes;
  changed.notify_all();
  changed.wait(lock, [] { return release; });
  return true;
}
}  // namespace held_write

TEST(SaveLoad, SavesAreWrittenOffTheFrameAndTheLatestRecordLands) {
  GameScene scene;
  namespace h = held_write;
  h::release = false;
  h::writes = 0;
  platform::SetBeforeRenameHookForTests(&h::Hold);
  auto winLevel = [&] {
    GameManager::gameManager->StartGame();
    GameManager::gameManager->NextLevel(true);
    scene.Step(2);
  };
  winLevel();
  {
    std::unique_lock<std::mutex> lock(h::mutex);
    ASSERT_TRUE(h::changed.wait_for(lock, std::chrono::seconds(10), [] { return h::writes == 1; }));
  }
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 2) << "the next level is up while its save is on its way";
  EXPECT_TRUE(GameManager::SaveIsPending());
  winLevel();
  winLevel();
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 4) << "each level starts from the record in memory";
  {
    std::lock_guard<std::mutex> lock(h::mutex);
    EXPECT_EQ(h::writes, 1) << "one write in flight at a time";
    h::release = true;
    h::changed.notify_all();
  }
  EXPECT_TRUE(GameManager::FlushSave());
  platform::SetBeforeRenameHookForTests(nullptr);
  EXPECT_FALSE(GameManager::SaveIsPending());
  EXPECT_EQ(scene.ReadSave().savedCurrentLevel, 4);
  EXPECT_EQ(h::writes, 2) << "the records handed over meanwhile gave way to the latest";
}

}  // namespace
