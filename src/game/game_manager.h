#pragma once
// The game flow controller: restores progress when the scene starts, builds the level through
// the level builder, starts and fails runs, advances and reloads, and owns the one way every
// sound is played. The scene is rebuilt for every level, so every per-level flag here starts
// from its default at each load.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "services/game_flow.h"

namespace game {

struct GameData;

class GameManager : public platform::Component, public GameFlow {
 public:
  static inline GameManager* gameManager = nullptr;

  float gameTime = 0;
  int runsPlayed = 0;
  platform::Ref<platform::Object> settingsScreen;
  int playerDeathsMax = 1;
  int playerDeaths = 0;
  int minLevelPlayedBeforeAd = 2;
  bool doubleCoinsGiven = false;
  bool skinGiven = false;
  // A plain text shown while the last save failed (and until one succeeds).
  platform::Ref<platform::Object> saveFailedNotice;

  float GameTime() const { return gameTime; }
  int RunsPlayed() const { return runsPlayed; }
  bool GameHasStarted() const { return gameHasStarted; }

  void OnCreate() override;
  void OnFirstActive() override;
  void OnFrame() override;
  void OnDestroy() override;

  void StartGame() override;
  void Die() override;
  void NextLevel(bool isRewarded);
  void NextLevelButton();
  void RetryButton();
  void RetryButtonInGame();
  void ActivateSettings();
  void DestroySplashScreen();
  void ActivateRateScreen();
  void ShowInterstitial(const std::string& placement) override;
  void RestartInterstitialCoolDown() override;
  void AddScore(int amount) override;

  // Reward continuations, called once a video has earned its reward (game_manager_rewards.cpp).
  void RewardedVideoAdLevelSkip() override;
  void RewardedVideoAdContinue() override;
  void ActivatePowerup() override;
  void ActivateRewardScreen(std::string_view screen) override;
  void RewardedVideoDoubleCoinsContinue();
  void RewardedVideoExtraCoinsContinue(int rewardAmount);
  void RewardedVideoSkinContinue();
  void ActivateTheGiftScreen(std::string_view screen) override;

  // Save file (game_manager_save.cpp).
  void Save(bool levelCompleted) override;
  void Load();
  void Delete();
  // The record Save would write now; also what a state dump reports.
  GameData MakeRecord(bool levelCompleted) const;
  // True while the latest record lives only in memory: waiting to be written, being written,
  // or its write failed. Saves are written off the frame.
  static bool SaveIsPending();
  // Waits until the latest record is written; true when it is on disk.
  static bool FlushSave();
  bool WaitForSave() override { return FlushSave(); }
  // Text keys of the notice shown while saves fail.
  static constexpr const char* kStorageFullNoticeKey = "save_failed_full";
  static constexpr const char* kSaveFailedNoticeKey = "save_failed";


 private:
  platform::Routine ShowBanner();
  platform::Routine ShowRater();
  platform::Routine RateScreenRoutine();
  platform::Routine ActivateGiftScreen(std::string screen);
  bool levelAdvanceStarted_ = false;  // the scene reloads once, however many next buttons are pressed
  // The notice follows the save writer's results; focus loss waits for the write.
  void FollowSaveResults();
  uint64_t shownSaveResults_ = 0;
  bool hadFocus_ = true;
  void DrawAdGroup();
  void ApplyAdGroup();
  void ShowSaveNotice();
};

}  // namespace game
