// The level builder in the game scene: which kind of level each level number gets, the
// procedural layout and medal goals, and the counters.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/level_library.h"
#include "economy/daily_video_manager.h"
#include "game/game_manager.h"
#include "support/game_scene.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "player/player.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "player/bob.h"
#include "ui/ui_manager.h"

namespace {

using game::LevelManager;
using platform::Object;
using platform::Vec3;
using testsupport::GameScene;
using testsupport::SceneOptions;

// Options for a scene that starts from a save. The actual argument is the index of the stage
// level, counted from 0, and can differ from the level number the player has reached.
SceneOptions At(int level, int actual, int powerUps, int area = 0) {
  auto save = testsupport::SavedAt(level);
  save.savedActualCurrentLevel = actual;
  save.savedPowerUpsUnlocked = powerUps;
  save.savedAreaColorNumber = area;
  SceneOptions o;
  o.before = testsupport::WithSave(save);
  return o;
}

TEST(LevelBuilder, LevelNumbersWithinTheStageCountGetTheirLevel) {
  struct Case {
    int level, actual, powerUps;
    const char* built;
    bool daily, giftStarts;
  };
  for (const Case c : {Case{1, 0, 0, "Stage 1", false, false}, Case{2, 1, 0, "Stage 2", false, false},
                       Case{3, 2, 0, "Daily Gift 1", true, true}, Case{3, 2, 1, "Daily Gift 2", true, false},
                       Case{4, 0, 0, "Daily Gift 1", true, true}, Case{9, 1, 0, "Daily Gift 1", true, true},
                       // more power-ups than gift levels (set from the developer menu): the last one
                       Case{3, 2, 9, "Daily Gift 7", true, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.powerUps) + " power-ups");
    GameScene scene(At(c.level, c.actual, c.powerUps));
    auto* levels = LevelManager::levelManager;
    EXPECT_EQ(levels->level->name, c.built);
    EXPECT_EQ(game::DailyVideoManager::dailyVideoManager->isDailyReward, c.daily);
    EXPECT_FALSE(levels->levelIsProcedural);
    // The goal is child 1 and the HUD shows the template's medal goals.
    EXPECT_EQ(levels->goal.get(), levels->level->child(1));
    const auto& medals = levels->m_CurrentLevel->medalGoalAmounts;
    EXPECT_EQ(game::UI_Manager::uiManager->levelMedalsAmount[0]->text, std::to_string(medals[0]));
    EXPECT_EQ(game::UI_Manager::uiManager->levelMedalsAmount[2]->text, std::to_string(medals[2]));
    EXPECT_FLOAT_EQ(levels->levelSlider->maxValue, levels->goalDistance);
    EXPECT_GT(levels->goalDistance, 0.0f);
    EXPECT_FALSE(levels->level->GetComponentsInChildren<game::Bob>().empty());
    scene.Step(12);  // past the gift's short wait
    EXPECT_EQ(game::GameManager::gameManager->powerUpsUnlocked, c.powerUps + (c.giftStarts ? 1 : 0));
  }
}

TEST(LevelBuilder, PastTheStageCountSevenInTenLevelsAreProcedural) {
  // One power-up is unlocked because with none the builder would give the first daily gift, as it
  // does for level 9 above, and there would be no draw to measure.
  GameScene scene(At(50, 0, 1));  // well past the shipped stage levels
  auto* levels = LevelManager::levelManager;
  int procedural = 0;
  const int runs = 400;
  for (int seed = 0; seed < runs; ++seed) {
    // The last level and goal are destroyed and a frame is stepped before the next build, so that
    // 400 levels do not pile up in one scene.
    if (auto* old = levels->level.get()) platform::Destroy(*old);
    if (auto* old = levels->goal.get()) platform::Destroy(*old);
    scene.Step(1);
    // Cleared by hand so that a true left by the last draw cannot be counted again for this one.
    levels->levelIsProcedural = false;
    // Each draw has its own fixed seed, which makes the measured share repeatable.
    platform::Random::InitState(static_cast<uint64_t>(seed) + 1000);
    levels->SetLevel();
    if (levels->levelIsProcedural) {
      ++procedural;
    } else {
      EXPECT_EQ(levels->level->name.rfind("Stage ", 0), 0u) << levels->level->name;
    }
  }
  // The tolerance accepts 252 to 308 procedural levels out of 400. One standard deviation is about
  // 0.023 here, so 0.07 is roughly three of them.
  EXPECT_NEAR(procedural / double(runs), 0.7, 0.07);
}

// ---- procedural layout, with chunks whose passer counts are known

platform::Template Chunk(const std::string& name, int passers, float length) {
  // The order of creation matters: the exit becomes child 0 and the passer group child 1, and the
  // tests reach both by index. The two numbers are captured by copy because the function runs
  // later, when the builder makes the chunk.
  return {name, [passers, length](Object& root) {
            platform::CreateObject("ExitPoint", &root).transform().SetLocalPosition({length, 0, 0});
            Object& group = platform::CreateObject("Passers", &root);
            for (int i = 0; i < passers; ++i) platform::CreateObject("Bob", &group).AddComponent<game::Bob>();
          }};
}

TEST(LevelBuilder, ProceduralMedalGoalsCountThePassers) {
  GameScene scene;
  auto* levels = LevelManager::levelManager;
  const platform::Template three = Chunk("Three", 3, 9), four = Chunk("Four", 4, 12);
  levels->proceduralChunks = {&three, &four};
  levels->chunkCounts = {2};
  bool sawWorkedExample = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (auto& o : scene.app().engine().objects())
      if (!o->parent() && (o->GetComponent<game::TheLevel>() || o->name == "Three" || o->name == "Four" ||
                           o->name == "GoalPost"))
        platform::Destroy(*o);
    scene.Step(1);
    platform::Random::InitState(seed);
    auto* built = levels->MakeLevelProcedural();
    ASSERT_NE(built, nullptr);
    int c = 1;  // the start passer
    for (auto& o : scene.app().engine().objects())
      if (!o->isBeingDestroyed() && (o->name == "Three" || o->name == "Four")) c += o->child(1)->childCount();
    const int f = c * 4 / 10;
    EXPECT_EQ(built->medalGoalAmounts, (std::array<int, 3>{c + f, c, c - f})) << "c = " << c;
    if (c == 8) {
      // The worked example: chunks of 3 and 4 passers allow 11, 8 and 5 throws.
      EXPECT_EQ(built->medalGoalAmounts, (std::array<int, 3>{11, 8, 5}));
      EXPECT_EQ(game::UI_Manager::uiManager->levelMedalsAmount[0]->text, "11");
      sawWorkedExample = true;
    }
  }
  EXPECT_TRUE(sawWorkedExample);
}

TEST(LevelBuilder, AProceduralLevelWithoutChunksHasOneThrowForEveryMedal) {
  GameScene scene;
  auto* levels = LevelManager::levelManager;
  levels->chunkCounts = {};
  auto* built = levels->MakeLevelProcedural();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->medalGoalAmounts, (std::array<int, 3>{1, 1, 1}));
  const Vec3 exit = levels->level->child(0)->transform().position();
  EXPECT_NEAR(levels->goal->transform().position().y, exit.y + 4.96f, 1e-4f);
}

TEST(LevelBuilder, ProceduralPiecesChainFromExitToExitAndTheGoalFollowsTheLast) {
  std::set<int> countsDrawn, countsListed;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GameScene scene;
    auto* levels = LevelManager::levelManager;
    platform::Destroy(*levels->level);
    scene.Step(1);
    platform::Random::InitState(seed);
    levels->MakeLevelProcedural();
    Object* start = levels->level.get();
    ASSERT_NE(start, nullptr);
    // Chunks are roots created after the start piece, in order.
    std::vector<Object*> pieces{start};
    bool after = false;
    for (auto& o : scene.app().engine().objects()) {
      if (o.get() == start) after = true;
      if (after && !o->parent() && o->name.rfind("Chunk", 0) == 0) pieces.push_back(o.get());
    }
    countsListed.insert(levels->chunkCounts.begin(), levels->chunkCounts.end());
    const int chunks = static_cast<int>(pieces.size()) - 1;
    ASSERT_TRUE(countsListed.contains(chunks)) << chunks << " chunks";
    countsDrawn.insert(chunks);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const Vec3 exit = pieces[i - 1]->child(0)->transform().position();
      const Vec3 at = pieces[i]->transform().position();
      EXPECT_GE(at.x - exit.x, levels->chunkDistanceMin - 1e-4f);
      EXPECT_LE(at.x - exit.x, levels->chunkDistanceMax + 1e-4f);
      EXPECT_FLOAT_EQ(at.y, exit.y);
    }
    Object* goal = levels->goal.get();
    ASSERT_NE(goal, nullptr);
    const Vec3 lastExit = pieces.back()->child(0)->transform().position();
    EXPECT_NEAR(goal->transform().position().y, lastExit.y + 4.96f, 1e-4f);
    EXPECT_NEAR(goal->transform().position().x, lastExit.x, 1e-4f);
    const float netShift = goal->child(0)->transform().position().x - goal->transform().position().x;
    EXPECT_GE(netShift, 7.0f - 1e-4f);
    EXPECT_LT(netShift, 12.0f);
    EXPECT_FLOAT_EQ(netShift, std::round(netShift));
    EXPECT_EQ(goal->childCount(), 1) << "the goal's second part is left behind where it was built";
    EXPECT_NEAR(levels->goalDistance, goal->transform().position().x - game::Player::player->transform().position().x, 1e-3f);
  }
  EXPECT_EQ(countsDrawn, countsListed) << "every chunk count the list holds is drawn";
}

TEST(LevelBuilder, CountersAdvanceAndTheStageIndexWraps) {
  // Starting on the last stage index makes the first advance wrap to 0 and the second go on to 1,
  // while the level number keeps rising from 2 to 3.
  const int last = static_cast<int>(game::LevelLibrary::Shipped().stageLevels.size()) - 1;
  GameScene scene(At(2, last, 1));
  auto* levels = LevelManager::levelManager;
  levels->SetNewLevel();
  EXPECT_EQ(levels->currentLevel, 3);
  EXPECT_EQ(levels->actualCurrentLevel, 0);
  levels->SetNewLevel();
  EXPECT_EQ(levels->actualCurrentLevel, 1);
}

TEST(LevelBuilder, HudShowsAreaProgressAndKeys) {
  auto options = At(2, 1, 0, 2);
  GameScene scene(options);
  auto* ui = game::UI_Manager::uiManager;
  EXPECT_TRUE(ui->checkmarks[0]->activeSelf());
  EXPECT_TRUE(ui->checkmarks[1]->activeSelf());
  EXPECT_FALSE(ui->checkmarks[2]->activeSelf());
  EXPECT_EQ(ui->currentDot->transform().position(), ui->checkmarks[2]->transform().position());
  LevelManager::levelManager->AddKey();
  EXPECT_TRUE(ui->keys[0]->activeSelf());
  EXPECT_FALSE(ui->keys[1]->activeSelf());
  const auto shown = [](const char* name) { return platform::Engine::Current().FindObject(name)->GetComponent<platform::Text>()->text; };
  EXPECT_EQ(shown("CurrentLevelText"), "1");
  EXPECT_EQ(shown("NextLevelText"), "2");
}

}  // namespace

namespace {

// Fifty won levels in a row (past the forty stage levels) through the real flow: every scene builds a playable level with
// sane medal goals, and the save follows. One power-up is unlocked, so past the stage levels
// the builder draws procedural and replayed levels rather than the first daily gift.
TEST(LevelBuilder, FiftyLevelsInARowEachBuildAPlayableLevel) {
  GameScene scene(At(1, 0, 1));
  int procedural = 0;
  for (int level = 1; level <= 50; ++level) {
    auto* levels = LevelManager::levelManager;
    ASSERT_EQ(levels->currentLevel, level);
    ASSERT_TRUE(levels->level) << "level " << level;
    ASSERT_TRUE(levels->goal);
    ASSERT_TRUE(levels->m_CurrentLevel);
    const auto& m = levels->m_CurrentLevel->medalGoalAmounts;
    EXPECT_TRUE(m[0] >= m[1] && m[1] >= m[2] && m[2] >= 1) << "level " << level;
    EXPECT_GT(levels->goalDistance, 0.0f) << "level " << level;
    procedural += levels->levelIsProcedural ? 1 : 0;
    game::GameManager::gameManager->NextLevel(false);
    scene.Step(2);
    EXPECT_EQ(scene.ReadSave().savedCurrentLevel, level + 1);
  }
  EXPECT_GT(procedural, 0);
}

}  // namespace
