#pragma once
// What the parts below the flow controller read of the run and ask of it: the state a run
// shares and the operations that call up. The flow controller (game/game_manager.h) is the one
// implementation and is `current` while it exists.

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/kit_observed.h"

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

  // A run is under way from its start until the ball is lost or reaches the goal; the pause
  // button shows only then. One value for the running scene, so the HUD, built before the flow
  // controller, can follow it.
  static const platform::ui::Observed<bool>& runUnderWay() { return runUnderWay_; }
  // The run starts (the first throw) or ends.
  void SetGameStarted(bool on) {
    gameHasStarted = on;
    runUnderWay_.Set(gameHasStarted && ballInPlay_);
  }
  // The player's side: false while the ball is lost or in the goal.
  void SetBallInPlay(bool on) {
    ballInPlay_ = on;
    runUnderWay_.Set(gameHasStarted && ballInPlay_);
  }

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
  // A new scene's flow starts with no run.
  GameFlow() { runUnderWay_.Set(false); }
  ~GameFlow() = default;

 private:
  bool ballInPlay_ = true;
  static inline platform::ui::Observed<bool> runUnderWay_{false};
};

}  // namespace game
