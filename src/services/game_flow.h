#pragma once
// What the parts below the flow controller read of the run and ask of it: the state a run
// shares and the operations that call up. The flow controller (game/game_manager.h) is the one
// implementation and is `current` while it exists.

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class GameFlow {
 public:
  static inline GameFlow* current = nullptr;

  bool gameHasStarted = false;
  bool hasPowerUp = false;
  int powerUpsUnlocked = 0;
  // The placement of the rewarded video now showing: which reward its close pays.
  std::string rewardAdName;
  bool noInterstitial = false;
  bool rewardIsGiven = false;
  bool hasRated = false;
  // The game's own store listing, opened by the rate screen's accept button (a build setting).
  std::string storePageId;
  platform::Ref<platform::Object> splashScreen;
  platform::Ref<platform::Object> powerUpButton;

  virtual void StartGame() = 0;
  virtual void Die() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  // A rewarded video just played: the interstitial cool-down starts over.
  virtual void RestartInterstitialCoolDown() = 0;
  // A catch or a goal adds to the run's score.
  virtual void AddScore(int amount) = 0;
  virtual void Save(bool levelCompleted) = 0;
  // Waits until the latest record is written; true when it is on disk.
  virtual bool WaitForSave() = 0;

  // Reward continuations, called once a video has earned its reward.
  virtual void RewardedVideoAdLevelSkip() = 0;
  virtual void RewardedVideoAdContinue() = 0;
  virtual void ActivatePowerup() = 0;
  // The reward and gift screens by their names on the screen stack.
  virtual void ActivateRewardScreen(std::string_view screen) = 0;
  virtual void ActivateTheGiftScreen(std::string_view screen) = 0;

 protected:
  GameFlow() = default;
  ~GameFlow() = default;
};

}  // namespace game
