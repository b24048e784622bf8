#pragma once
// Builds the level played in this scene (a stage level, a daily gift level or a procedural
// one), and holds the level counters, coins and keys that the save file keeps.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/kit_observed.h"

namespace game {

class TheLevel;

class LevelManager : public platform::Component {
 public:
  static inline LevelManager* levelManager = nullptr;

  // The level badges: the level as the player counts it, and the one after.
  platform::ui::Observed<int> levelShown{1}, nextLevelShown{2};
  platform::Ref<platform::Slider> levelSlider;
  const platform::Template* coin = nullptr;
  float goalDistance = 0;
  platform::Ref<platform::Object> goal;
  const platform::Template* proceduralLevelStart = nullptr;
  std::vector<const platform::Template*> stageLevels;
  std::vector<const platform::Template*> proceduralChunks;
  std::vector<const platform::Template*> dailyRewardLevels;
  std::vector<const platform::Template*> characters;
  platform::Ref<platform::Object> level;
  std::vector<platform::Ref<platform::Object>> boxes;
  // A procedural level's chunk count is drawn from this list: a count listed more often is
  // drawn more often.
  std::vector<int> chunkCounts{1, 2};
  float chunkDistanceMin = 3;
  float chunkDistanceMax = 6;
  bool placeNetLower = false;
  // Picked up in the level being played: saved only once it is won.
  int coinsAmountCollectedInLevel = 0;
  bool levelIsProcedural = false;
  bool isRevived = false;
  int keyAmount = 0;
  platform::Ref<TheLevel> m_CurrentLevel;
  // Counts from 1. Keys switch on from 3, and a tutorial hint draws up to its lastLevel, 2 by
  // default.
  int currentLevel = 1;
  int uiLevel = 1;
  int actualCurrentLevel = 0;

  int CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int v) { currentLevel = v; }
  int UILevel() const { return uiLevel; }
  void SetUILevel(int v) { uiLevel = v; }
  int ActualCurrentLevel() const { return actualCurrentLevel; }
  void SetActualCurrentLevel(int v) { actualCurrentLevel = v; }

  void OnCreate() override { levelManager = this; }
  void OnDestroy() override {
    // If another manager was created before this one goes, the pointer already names the newer one
    // and must be left alone.
    if (levelManager == this) levelManager = nullptr;
  }

  // The coin balance. Only these operations write it; every view follows `coins()`.
  const platform::ui::Observed<int>& coins() const { return coins_; }
  int Coins() const { return coins_.get(); }
  // Paid out: rewards, medals, gifts.
  void EarnCoins(int n) { coins_.Set(coins_.get() + n); }
  // Picked up in the level: kept only if it is won.
  void PickUpCoins(int n);
  // False, with nothing taken, when the balance is short.
  bool SpendCoins(int n);
  // The balance as stored (the save, or a test's setup).
  void RestoreCoins(int n) { coins_.Set(n); }

  void SetLevel();
  TheLevel* MakeLevelNormal(int num);
  TheLevel* MakeLevelProcedural();
  void SetNewLevel();
  void AddKey();
  void ResetSlider();
  void SetGoal(platform::Object* goalToTarget) { goal = goalToTarget; }
  platform::Routine StartRateScreen(float timer);

 private:
  void MeasureGoal();
  void ShowMedalGoals(const TheLevel* built);
  void ShowKeys();
  platform::ui::Observed<int> coins_;
};

}  // namespace game
