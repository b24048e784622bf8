#pragma once
// The registry of every screen, text, button and icon of the interface, and the small feedback
// operations during play: score texts, the main menu, and the pop-up texts. Every reference is
// set by the scene; the code never creates them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/kit_observed.h"
#include "services/hud.h"
#include "ui/chest_screen.h"
#include "ui/continue_screen.h"
#include "ui/widgets.h"

namespace game {

class UI_Manager : public platform::Component, public Hud {
 public:
  using ObjectRef = platform::Ref<platform::Object>;
  using TextRef = platform::Ref<Text>;

  static inline UI_Manager* uiManager = nullptr;

  TextRef highScoreText;
  TextRef levelCompleted;
  TextRef previousScoreText;
  TextRef scoreText;
  TextRef plusScoreText;
  ObjectRef mainMenu;
  platform::Ref<Button> nextLevelButton;
  platform::Ref<Button> endMenuResetButton;
  platform::Ref<Button> nextLevelButtonGift;
  platform::Ref<Button> giftButton;
  TextRef awesomeText;
  std::vector<TextRef> compliments;
  ObjectRef coinPanel;
  std::vector<ObjectRef> keys;
  ObjectRef gameScreen;
  ObjectRef endScreenWin;
  ObjectRef giftScreen;
  ObjectRef rewardGiftScreenBall;
  ObjectRef rateScreen;
  ObjectRef keyChestScreen;
  ObjectRef rewardGiftScreenCoins;
  ObjectRef endScreenLose;
  ObjectRef levelSkip;
  ObjectRef continueScreen;
  ObjectRef rewardScreenExtraCoinShop;
  ObjectRef rewardScreenDoubleCoins;
  ObjectRef rewardScreenCharacterUnlock;
  ObjectRef characterUnlockWinPanel;
  ObjectRef doubleCoinsRewardButton;
  ObjectRef claimSkinRewardButton;
  std::vector<TextRef> endScreenMedalsAmount;
  std::vector<TextRef> levelMedalsAmount;
  std::vector<ObjectRef> endScreenMedals;
  TextRef objectiveText;
  TextRef endScreenPerfectText;
  TextRef shotsText;
  TextRef perfectSwish;
  std::vector<ObjectRef> levelCheckMarks;
  std::vector<ObjectRef> levelXs;
  ObjectRef inGameResetButton;
  ObjectRef skinUI_EndScreen;
  std::vector<ObjectRef> checkmarks;
  ObjectRef currentDot;
  int coinReward = 0;
  TextRef coinRewardText;
  ObjectRef rewardButton;
  TextRef percentageText;
  // What the end screens show, set by the end sequence (the win card's payout, the double-coins
  // offer, and the character bar on the win and lose cards).
  platform::ui::Observed<std::string> coinsWonShown{"+0"};
  platform::ui::Observed<std::string> doubleCoinsShown;
  platform::ui::Observed<std::string> characterPercentShown{"0%"};
  platform::ui::Observed<float> characterShare;
  ContinueShown continueShown;
  ChestScreen::PrizesShown chestPrizesShown;
  TextRef rewardScreenText;  // the double-coins reward's amount
  int skinPercentateUnlockFill = 0;
  const platform::Template* rewardBurst = nullptr;
  ObjectRef giftBurst;
  std::vector<platform::Ref<Image>> newCharacterFills;
  std::vector<platform::Ref<Image>> newCharacterEmpties;
  std::vector<SpritePtr> charactersUnlocked;
  std::vector<SpritePtr> charactersLocked;
  std::vector<SpritePtr> balls;
  float tapToRestartTimer = 0;
  float tapToRestartTimerMax = 1;
  TextRef areaCompleteText;
  platform::Ref<platform::Animator> giftBoxAnimator;
  ObjectRef keysHUD;
  std::vector<ObjectRef> progressionMedals;

  void OnCreate() override {
    uiManager = this;
    Hud::current = this;
  }
  void OnDestroy() override {
    if (uiManager == this) uiManager = nullptr;
    if (Hud::current == this) Hud::current = nullptr;
  }
  // Holds the world still while an end screen is up (end_screen.cpp).
  void OnFrame() override;

  void ToggleMainMenu(bool on);
  void UpdateHighScoreText(int amountToChange);
  void UpdateScoreText(int amountToChange);
  void UpdatePreviousScoreText(int amountToChange);
  void ShowAwesomeText(platform::Vec3 pos) override;
  void ShowPerfectSwish();
  void AnimatePlusScore(int amount);

  // ---- the end of a level (end_screen.cpp)
  // The end sequence after the goal: lose, key chest, gift or win screen once `delay` has passed.
  // The player starts it as a routine of its own.
  platform::Routine SetEndScreen(float delay) override;
  void SetWinScreenAfterGiftCancel();
  platform::Routine SetWinAfterGift();
  platform::Routine CalculateMedals();
  platform::Routine AddPercentage();
  void ActivateReward();
  // Arms `butt` once the shared countdown, set to `timer`, has run out; `screen` names the screen
  // it is on in the log.
  platform::Routine SetNextLevelButton(platform::Ref<Button> butt, float timer, std::string_view screen);
  void SetLoseScreen();
  void RestartEndScreen();
  void ShowLevelCompleted();
  void SetCharacterNumber();
  void SetCharacterFills(float amount);

  // ---- what play shows on the HUD (ui_manager_hud.cpp)
  void ShowKeys(int count) override;
  void ShowMedalGoals(const std::array<int, 3>& goals) override;
  void ShowArea(int area) override;
  void ShowShots(int shots) override;
  void LoseMedal(int medal) override;
  void ResetMedals() override;
  void HideLevelSkip() override;
  void HideInGameReset() override;
  void OpenGiftBox() override;

 private:
  platform::Routine TempPlusScoreActive(TextRef textToSwap, float time);
  void ColorContinueButton(Button& butt);
  void CoinPayout();
  // One end sequence per attempt and one way back from the gift: a second start does nothing.
  bool endSequenceStarted_ = false;
  bool winAfterGiftStarted_ = false;
};

}  // namespace game
