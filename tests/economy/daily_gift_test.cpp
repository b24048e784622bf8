// Scene tests of the daily power-up gift: the gift level's fire ball, the timer's firings as the
// clock moves (the same offset --clock-offset sets), the seventh gift, one gift per scene start,
// and the claim button.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "economy/daily_video_manager.h"
#include "game/game_manager.h"
#include "support/game_scene.h"
#include "level/level_manager.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/storage/atomic_file.h"
#include "player/player.h"
#include "services/localized_text.h"

namespace {

using game::DailyVideoManager;
using game::GameManager;
using testsupport::GameScene;
using testsupport::SceneOptions;
using namespace std::chrono;

SceneOptions SavedWith(int level, int unlocked) {
  game::GameData d = testsupport::SavedAt(level);
  d.savedPowerUpsUnlocked = unlocked;
  SceneOptions o;
  o.before = testsupport::WithSave(d);
  return o;
}

// The next scene start with the clock moved by `offset` from where the test started it, past the
// gift's 0.1 s wait.
void RestartAt(GameScene& scene, seconds offset) {
  platform::Clock::SetOffset(offset);
  platform::LoadScene(0);
  scene.Step(12);
}

std::string TimerFile(GameScene& scene) {
  return platform::ReadFile(scene.app().dataDir() + "/daily.dat").value_or("missing");
}

bool ScreenShown() {
  auto* daily = DailyVideoManager::dailyVideoManager;
  return daily && daily->dailyPowerUpScreen && daily->dailyPowerUpScreen->activeSelf();
}

int Unlocked() { return GameManager::gameManager->powerUpsUnlocked; }

// Day marker i shows its "unlocked" look and not its "not yet" one.
bool DayMarked(int i) {
  auto* marker = DailyVideoManager::dailyVideoManager->daysGroup->child(static_cast<std::size_t>(i));
  return !marker->child(0)->activeSelf() && marker->child(1)->activeSelf();
}

TEST(DailyGift, TheTimerGivesTheNextPowerUpADayAfterItsFirstWriteAndNotBefore) {
  struct Case {
    const char* name;
    seconds offset;
    bool gift;
  } cases[] = {
      {"a second short of a day", seconds(86399), false},
      {"exactly a day", seconds(86400), true},
      {"five days", hours(24 * 5), true},
      {"clock set back an hour", -hours(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene scene(SavedWith(5, 1));
    scene.Step(12);
    // The first check at level 4 or later only writes the timer's file.
    EXPECT_EQ(Unlocked(), 1);
    EXPECT_FALSE(ScreenShown());
    const std::string firstWrite = TimerFile(scene);
    ASSERT_NE(firstWrite, "missing");

    RestartAt(scene, c.offset);
    EXPECT_EQ(Unlocked(), c.gift ? 2 : 1);
    EXPECT_EQ(ScreenShown(), c.gift);
    EXPECT_EQ(scene.ReadSave().savedPowerUpsUnlocked, c.gift ? 2 : 1) << "a gift is saved at once";
    if (!c.gift) {
      EXPECT_EQ(TimerFile(scene), firstWrite) << "no firing writes nothing";
      continue;
    }
    auto* daily = DailyVideoManager::dailyVideoManager;
    EXPECT_EQ(daily->powerUpText->text, "Digger Ball");
    EXPECT_EQ(daily->videoPlayer->player().source(), "clips/digger.ivf");
    EXPECT_TRUE(DayMarked(0) && DayMarked(1) && !DayMarked(2));
    // However long the gap, one firing is one gift: the next start the same day brings none.
    RestartAt(scene, c.offset + seconds(60));
    EXPECT_EQ(Unlocked(), 2);
    EXPECT_FALSE(ScreenShown());
  }
}

// Every write from the timer's firing to the gift's save, cut short in turn as a kill would cut
// it (the write abandoned before its rename, and nothing after it written): the next start
// grants the due gift exactly once, whichever write was the last to land.
std::atomic<int> g_writes{0};
std::atomic<int> g_lastWrite{0};
bool LandsUntilTheKill(const std::filesystem::path&, const std::filesystem::path&) {
  return g_writes.fetch_add(1) < g_lastWrite.load();
}

TEST(DailyGift, AKillAtAnyWriteOfTheGiftNeitherLosesItNorGrantsItTwice) {
  int cuts = 0;
  for (int landed = 0;; ++landed) {
    SCOPED_TRACE("writes landed before the kill: " + std::to_string(landed));
    const auto kept = std::filesystem::temp_directory_path() / ("quintaro-gift-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(kept);
    bool cut = false;
    {
      GameScene scene(SavedWith(5, 1));
      scene.Step(12);  // the timer's first write
      g_writes = 0;
      g_lastWrite = landed;
      platform::SetBeforeRenameHookForTests(LandsUntilTheKill);
      RestartAt(scene, hours(24));  // the firing, the gift and its save
      platform::SetBeforeRenameHookForTests(nullptr);
      cut = g_writes.load() > landed;
      std::filesystem::copy(scene.app().dataDir(), kept, std::filesystem::copy_options::recursive);
    }
    // The next launch, on what the kill left on disk.
    SceneOptions next;
    next.before = [&kept](const std::string& dir) {
      std::filesystem::copy(kept, dir, std::filesystem::copy_options::recursive |
                                           std::filesystem::copy_options::overwrite_existing);
    };
    GameScene again(next);  // the harness starts its clock afresh: put it where the kill was
    RestartAt(again, hours(24));
    EXPECT_EQ(Unlocked(), 2) << "the due gift, once";
    EXPECT_EQ(again.ReadSave().savedPowerUpsUnlocked, 2);
    RestartAt(again, hours(24) + seconds(60));
    EXPECT_EQ(Unlocked(), 2) << "and no second one the same day";
    std::filesystem::remove_all(kept);
    if (!cut) break;  // every write landed: the kill came after the gift
    ++cuts;
  }
  EXPECT_GE(cuts, 2) << "the firing and the gift's save are written apart";
}

TEST(DailyGift, TheSeventhGiftIsTheCoinBallAndMarksEveryDayThenFiringsGiveNothing) {
  GameScene scene(SavedWith(9, 6));
  scene.Step(12);
  RestartAt(scene, hours(24));
  ASSERT_EQ(Unlocked(), 7);
  auto* daily = DailyVideoManager::dailyVideoManager;
  EXPECT_EQ(daily->powerUpText->text, "Coin Ball");
  EXPECT_EQ(daily->powerUpText->object().GetComponent<game::LocalizedText>()->key, "daily_coinball");
  EXPECT_EQ(daily->videoPlayer->player().source(), "clips/coin.ivf");
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(DayMarked(i)) << "day " << i + 1;
  // The select sits on the seventh day, where the player sees it.
  scene.Step(30);  // the panel has popped in
  const auto centre = [](platform::Object* o) { return o->GetComponent<platform::RectTransform>()->ScreenRect().center(); };
  const platform::Vec2 select = centre(daily->currentDaySelect.get()), day7 = centre(daily->daysGroup->child(6));
  EXPECT_NEAR(select.x, day7.x, 1.0f);
  EXPECT_NEAR(select.y, day7.y, 1.0f);
  EXPECT_GT(day7.x, centre(daily->daysGroup->child(5)).x + 50);

  const std::string afterSeventh = TimerFile(scene);
  RestartAt(scene, hours(48));
  EXPECT_EQ(Unlocked(), 7);
  EXPECT_FALSE(ScreenShown());
  EXPECT_NE(TimerFile(scene), afterSeventh) << "the firing still moves the timer on";
}

TEST(DailyGift, TheGiftLevelAndTheTimerFiringInOneStartGiveOnePowerUp) {
  GameScene scene(SavedWith(4, 0));
  scene.Step(12);
  ASSERT_EQ(Unlocked(), 1) << "level 4 with nothing unlocked is the gift level";
  // As after the developer menu took the power-ups away: the gift level comes again, and this
  // time the timer fires in the same start.
  GameManager::gameManager->powerUpsUnlocked = 0;
  GameManager::gameManager->Save(false);
  RestartAt(scene, hours(24));
  EXPECT_EQ(Unlocked(), 1);
  EXPECT_EQ(scene.ReadSave().savedPowerUpsUnlocked, 1);
  EXPECT_TRUE(ScreenShown());
}

TEST(DailyGift, LevelThreeGivesTheFireBallAndTheClaimButtonTurnsItOn) {
  GameScene scene(SavedWith(3, 0));
  scene.Step(12);
  EXPECT_EQ(game::LevelManager::levelManager->level->name, "Daily Gift 1");
  ASSERT_EQ(Unlocked(), 1);
  EXPECT_FALSE(std::filesystem::exists(scene.app().dataDir() + "/daily.dat")) << "no timer before level 4";
  auto* daily = DailyVideoManager::dailyVideoManager;
  EXPECT_EQ(daily->powerUpText->text, "Fire Ball");
  EXPECT_TRUE(DayMarked(0) && !DayMarked(1));
  ASSERT_TRUE(ScreenShown());

  scene.app().StepSeconds(1.6);  // the splash takes every touch while it is up
  // Every text on the screen is filled from its key once the screen shows.
  auto& engine = platform::Engine::Current();
  auto* title = engine.FindObject("DailyPowerUpScreenTitleText");
  auto* claimLabel = engine.FindObject("DailyClaimButton")->GetComponent<platform::Button>()->label();
  ASSERT_TRUE(title && claimLabel);
  EXPECT_EQ(title->GetComponent<platform::Text>()->text, "New power-up!");
  EXPECT_EQ(claimLabel->text, "Claim");
  // The screen takes the touches behind it: a throwing drag over it throws nothing.
  scene.app().Drag({200, 1700}, {500, 1850}, 20);
  scene.Step(5);
  EXPECT_TRUE(ScreenShown());
  EXPECT_FALSE(GameManager::gameManager->gameHasStarted);
  EXPECT_EQ(game::Player::player->shotAmount, 0);
  ASSERT_TRUE(scene.app().TapControl("DailyClaimButton"));
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(daily->videoPlayer->isPlaying());
  EXPECT_TRUE(game::Player::player->fireTrailGroup->activeSelf());
  EXPECT_NE(platform::Engine::Current().FindObject("PowerUpBurst"), nullptr);
}

}  // namespace
