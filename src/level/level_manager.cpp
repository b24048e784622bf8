#include "level/level_manager.h"

#include <algorithm>
#include <string>

#include "level/color_manager.h"
#include "level/level_parts.h"
#include "level/the_level.h"
#include "level/tutorial.h"
#include "level/tween_animation.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "services/ball_start.h"
#include "services/daily_gift.h"
#include "services/game_flow.h"
#include "services/hud.h"
#include "services/screen_names.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec3;

namespace parts = level_parts;

}  // namespace

// ---- coins

void LevelManager::PickUpCoins(int n) {
  coinsAmountCollectedInLevel += n;
  EarnCoins(n);
}

bool LevelManager::SpendCoins(int n) {
  if (n > Coins()) return false;
  // What is spent beyond the saved coins comes out of those picked up in this level, so the
  // saved balance never goes below zero.
  const int banked = Coins() - coinsAmountCollectedInLevel;
  if (n > banked) coinsAmountCollectedInLevel -= n - std::max(0, banked);
  coins_.Set(Coins() - n);
  return true;
}

// ---- counters and HUD

void LevelManager::SetNewLevel() {
  currentLevel += 1;
  actualCurrentLevel += 1;
  // currentLevel keeps growing while this index wraps: with 10 stage levels, 9 goes to 0.
  if (actualCurrentLevel >= static_cast<int>(stageLevels.size())) actualCurrentLevel = 0;
}

void LevelManager::AddKey() {
  keyAmount += 1;
  ShowKeys();
}

void LevelManager::ShowKeys() {
  if (auto* hud = Hud::current) hud->ShowKeys(keyAmount);
}

void LevelManager::ResetSlider() {
  if (auto* s = levelSlider.get()) s->SetValueWithoutNotify(0);
}

void LevelManager::MeasureGoal() {
  const float playerX = BallStart::current ? BallStart::current->BallPosition().x : 0.0f;
  goalDistance = goal ? goal->transform().position().x - playerX : 0.0f;
  if (auto* s = levelSlider.get()) s->maxValue = goalDistance;
}

void LevelManager::ShowMedalGoals(const TheLevel* built) {
  if (auto* hud = Hud::current; hud && built) hud->ShowMedalGoals(built->medalGoalAmounts);
}

// ---- building

void LevelManager::SetLevel() {
  auto* gm = GameFlow::current;
  const int powerUps = gm ? gm->powerUpsUnlocked : 0;
  const int stageCount = static_cast<int>(stageLevels.size());

  TheLevel* built = nullptr;
  if (currentLevel == 3 || (currentLevel >= 4 && powerUps == 0)) {
    auto* daily = DailyGift::current;
    if (daily) daily->isDailyReward = true;
    if (gm) SetActive(gm->powerUpButton, false);
    if (powerUps <= 0 && daily) StartRoutine(daily->ActivateDailyGift(0));
    if (!dailyRewardLevels.empty()) {
      // More power-ups than gift levels (a save from the developer menu): the last one is
      // played rather than no level at all, which would leave nothing to throw to.
      const int last = static_cast<int>(dailyRewardLevels.size()) - 1;
      if (powerUps > last)
        platform::Log::Warn("level: no daily gift level for " + std::to_string(powerUps) + " power-ups; playing the last");
      level = &platform::Instantiate(*dailyRewardLevels[static_cast<std::size_t>(std::clamp(powerUps, 0, last))], Vec3(0.0f));
      goal = parts::Part(level.get(), parts::kStageGoal, "goal");
      MeasureGoal();
      built = level->GetComponent<TheLevel>();
      ShowMedalGoals(built);
    } else {
      platform::Log::Error("level: no daily gift levels");
    }
  } else if (currentLevel <= stageCount) {
    built = MakeLevelNormal(actualCurrentLevel);
  } else if (platform::Random::value() > 0.3f) {
    built = MakeLevelProcedural();
  } else {
    built = MakeLevelNormal(platform::Random::Range(0, stageCount));
  }
  m_CurrentLevel = built;

  if (Tutorial::tutorial) SetActive(Tutorial::tutorial->tutNormal, true);

  if (auto* hud = Hud::current) {
    hud->ShowArea(ColorManager::colorManager ? ColorManager::colorManager->areaColorNumber : 0);
    hud->ShowKeys(keyAmount);
  }
  ResetSlider();
  levelShown.Set(uiLevel);
  nextLevelShown.Set(uiLevel + 1);

  if (currentLevel >= 5 && gm && !gm->hasRated) StartRoutine(StartRateScreen(0.5f));
}

TheLevel* LevelManager::MakeLevelNormal(int num) {
  if (num < 0 || num >= static_cast<int>(stageLevels.size())) {
    platform::Log::Error("level: no stage level " + std::to_string(num));
    return nullptr;
  }
  level = &platform::Instantiate(*stageLevels[static_cast<std::size_t>(num)], Vec3(0.0f));
  goal = parts::Part(level.get(), parts::kStageGoal, "goal");
  MeasureGoal();
  auto* built = level->GetComponent<TheLevel>();
  ShowMedalGoals(built);
  return built;
}

TheLevel* LevelManager::MakeLevelProcedural() {
  levelIsProcedural = true;
  if (!proceduralLevelStart) {
    platform::Log::Error("level: no procedural start piece");
    return nullptr;
  }
  // The start piece's template carries its own placement: its root is built at the origin and
  // the builder keeps that pose.
  Object& start = platform::Instantiate(*proceduralLevelStart, Vec3(0.0f));
  level = &start;
  if (BallStart::current)
    if (auto* passer = parts::Part(parts::Part(&start, parts::kStartPassers, "passers"), 0, "first passer")) BallStart::current->StartWith(*passer);
  goal = parts::Part(&start, parts::kStartGoal, "goal");

  const int n = chunkCounts.empty() ? 0 : chunkCounts[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(chunkCounts.size())))];
  int c = 1;
  Object* previous = &start;
  for (int i = 0; i < n && !proceduralChunks.empty(); ++i) {
    const auto& chunkTemplate = *proceduralChunks[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(proceduralChunks.size())))];
    Object& chunk = platform::Instantiate(chunkTemplate, transform().position() + Vec3(100, 0, 0));
    Object* exit = parts::Part(previous, previous == &start ? parts::kStartExit : parts::kChunkExit, "exit point");
    const float d = platform::Random::Range(chunkDistanceMin, chunkDistanceMax);
    chunk.transform().SetPosition((exit ? exit->transform().position() : previous->transform().position()) +
                                  Vec3(d, 0, 0));
    if (auto* passers = parts::Part(&chunk, parts::kChunkPassers, "passers")) c += passers->childCount();
    previous = &chunk;
  }

  auto* built = start.GetComponent<TheLevel>();
  if (built) {
    const int f = static_cast<int>(static_cast<float>(c) * 0.4f);
    built->medalGoalAmounts = {c + f, c, c - f};
    ShowMedalGoals(built);
  }

  if (auto* g = goal.get()) {
    Object* lastExit = parts::Part(previous, previous == &start ? parts::kStartExit : parts::kChunkExit, "exit point");
    g->transform().SetPosition((lastExit ? lastExit->transform().position() : previous->transform().position()) +
                               Vec3(0, 4.96f, 0));
    Object* net = parts::GoalNet(g);
    if (net) net->transform().SetPosition(net->transform().position() + Vec3(platform::Random::Range(7, 12), 0, 0));
    placeNetLower = platform::Random::value() > 0.7f;
    if (placeNetLower) {
      if (net) net->transform().SetPosition(net->transform().position() - Vec3(0, platform::Random::Range(0.0f, 4.0f), 0));
    } else if (platform::Random::value() > 0.6f) {
      if (auto* motion = g->GetComponent<TweenAnimation>()) motion->Play();
    }
    if (auto* stays = parts::Part(g, parts::kGoalStays, "part that stays")) stays->transform().SetParent(nullptr, true);
  }
  MeasureGoal();
  return built;
}

platform::Routine LevelManager::StartRateScreen(float timer) {
  co_await platform::Wait(timer);
  auto* gm = GameFlow::current;
  if (gm && !gm->splashScreen) screens::Show(screens::kRate);
}

}  // namespace game
