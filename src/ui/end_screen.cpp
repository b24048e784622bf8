// UI_Manager: the end of a level. After the goal the sequence picks the lose, key-chest, gift or
// win screen; the win screen counts the medals up and pays their coins, fills the character bar
// and offers a reward; the continue-style buttons arm after a delay on one shared countdown.

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/shop.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics_module.h"
#include "platform/tween/tween.h"
#include "platform/ui/screen_stack.h"
#include "player/player.h"
#include "services/developer_switches.h"
#include "services/ios_haptic_controller.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "services/screen_names.h"
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"
#include "ui/ui_space.h"

namespace game {

namespace {

using platform::Vec3;
using platform::Vec4;

constexpr int kAllCharacters = 24;
// The new character grows into the room its bar leaves, under the medals, praise and coins
// (canvas units and times its own size).
constexpr float kRevealDrop = 40;
constexpr float kRevealScale = 1.45f;

// What one medal adds. The coins are summed over the medals earned, so gold brings 15 + 25 + 60 =
// 100. The sound is a pointer to a member, so the table needs no player; Play finds the source on
// the current one.
struct MedalRow {
  int coins;
  Player::Sound Player::*sound;
  const char* compliment;
};
// Bronze, silver, gold: the order of the level's medal goals.
constexpr MedalRow kMedalTable[] = {
    {15, &Player::sfx_UI_MedalBronze, "goal_nice"},
    {25, &Player::sfx_UI_MedalSilver, "goal_great"},
    {60, &Player::sfx_UI_MedalGold, "goal_perfect"},
};

enum class Haptic { Light, Medium, Heavy };
void Impulse(Haptic h) {
  auto* haptics = iOSHapticController::instance;
  if (!haptics) return;
  if (h == Haptic::Light) haptics->TriggerImpactLight();
  if (h == Haptic::Medium) haptics->TriggerImpactMedium();
  if (h == Haptic::Heavy) haptics->TriggerImpactHeavy();
}

void Punch(platform::Object& o, float amount, float duration, bool smooth = false) {
  auto t = platform::Tweens::PunchScale(o.transform(), Vec3(amount), duration, 10, 1);
  if (smooth) t.SetEase(platform::Ease::InOutSine);
}
// For a Ref to an Object this overload wins over the template below, which reaches the object
// through its widget. Empty references are skipped.
void Punch(const platform::Ref<platform::Object>& ref, float amount, float duration, bool smooth = false) {
  if (auto* o = ref.get()) Punch(*o, amount, duration, smooth);
}
template <class W>
void Punch(const platform::Ref<W>& ref, float amount, float duration, bool smooth = false) {
  if (auto* w = ref.get()) Punch(w->object(), amount, duration, smooth);
}

// Switches the widget itself, not its object, as SetActive does.
template <class W>
void Enable(const platform::Ref<W>& ref, bool on) {
  if (auto* w = ref.get()) w->SetEnabled(on);
}

const TheLevel* CurrentLevel() {
  auto* levels = LevelManager::levelManager;
  return levels ? levels->m_CurrentLevel.get() : nullptr;
}

int ShotAmount() { return Player::player ? Player::player->shotAmount : 0; }

// Without a shop the count falls back to 2, which SetCharacterNumber turns into picture index 1.
int CharactersUnlocked() { return Shop::shop ? Shop::shop->charactersUnlockedAmount : 2; }

// The label is the first child's text; it fades in when its button arms.
Text* Label(Button& butt) { return butt.label(); }

}  // namespace

// =====================================================================================
// The sequence
// =====================================================================================

// The level is over once an end screen is up, whether or not it is on top (the shop may be
// over it): the world behind stands still, so nothing there keeps a screen that waits for the
// player from resting. Going on (the next level, a retry, a second chance) lets it go again.
void UI_Manager::OnFrame() {
  auto* physics = platform::PhysicsModule::Current();
  auto* screens = platform::ui::ScreenStack::Find();
  if (!physics || !screens) return;
  bool ended = false;
  for (std::string_view name : {screens::kEndWin, screens::kEndLose, screens::kGift, screens::kKeyChest})
    ended = ended || screens->IsShown(name);
  physics->SetPaused(ended);
}

platform::Routine UI_Manager::SetEndScreen(float delay) {
  if (endSequenceStarted_) co_return;
  endSequenceStarted_ = true;
  if (CharactersUnlocked() >= kAllCharacters) SetActive(skinUI_EndScreen, false);
  co_await platform::Wait(delay);
  auto* screens = platform::ui::ScreenStack::Find();
  CHECK_OR_CO_RETURN(screens, "the screen stack");

  const TheLevel* level = CurrentLevel();
  if (level && level->MedalsFor(ShotAmount()) == 0) {
    // The goal reached with more throws than bronze allows is a lost level.
    screens->Show(screens::kEndLose);
    co_await platform::Wait(0.5);
    StartRoutine(SetNextLevelButton(endMenuResetButton, tapToRestartTimerMax, screens::kEndLose));
    co_return;
  }
  auto* levels = LevelManager::levelManager;
  if (levels && levels->keyAmount == 3) {
    screens->Show(screens::kKeyChest);
    levels->keyAmount = 0;
    co_return;
  }
  if (ColorManager::colorManager && ColorManager::colorManager->areaColorNumber == 3) {
    Player::PlaySound(&Player::sfx_ballCatch, platform::Random::Range(0.9f, 1.1f));
    screens->Show(screens::kGift);
    // The box pops by a tenth of its size. A punch of 10 flung it to eleven times its size for a
    // flicker: ours is drawn at scale 1.
    if (auto* box = giftBoxAnimator.get()) Punch(box->object(), 0.1f, 0.4f);
    StartRoutine(SetNextLevelButton(nextLevelButtonGift, 2.8f, screens::kGift));
    co_return;
  }
  screens->Show(screens::kEndWin);
  co_await platform::Wait(0.2);
  ShowLevelCompleted();
  co_await platform::Wait(0.3);
  StartRoutine(CalculateMedals());
}

void UI_Manager::SetWinScreenAfterGiftCancel() { StartRoutine(SetWinAfterGift()); }

platform::Routine UI_Manager::SetWinAfterGift() {
  // The way back from the chest or gift can be tapped twice; the medals are paid once.
  if (winAfterGiftStarted_) co_return;
  winAfterGiftStarted_ = true;
  auto* screens = platform::ui::ScreenStack::Find();
  CHECK_OR_CO_RETURN(screens, "the screen stack");
  screens->Replace(screens::kEndWin);
  co_await platform::Wait(0.2);
  ShowLevelCompleted();
  co_await platform::Wait(0.3);
  StartRoutine(CalculateMedals());
}

void UI_Manager::ShowLevelCompleted() {
  Enable(levelCompleted, true);
  Punch(levelCompleted, 0.3f, 0.7f, true);
}

platform::Routine UI_Manager::CalculateMedals() {
  SetCharacterNumber();
  co_await platform::Wait(0.4);
  const TheLevel* level = CurrentLevel();
  for (std::size_t i = 0; i < endScreenMedalsAmount.size(); ++i) {
    const bool earned = (level = CurrentLevel()) && static_cast<int>(i) < level->MedalsFor(ShotAmount());
    if (!earned) {
      CoinPayout();
      break;
    }
    Impulse(Haptic::Light);
    SetActiveAt(endScreenMedals, i, true);
    if (i < endScreenMedals.size()) Punch(endScreenMedals[i], 0.4f, 0.3f);
    if (i < std::size(kMedalTable)) {
      const MedalRow& row = kMedalTable[i];
      coinReward += row.coins;
      Player::PlaySound(row.sound);
      if (auto* t = endScreenPerfectText.get()) {
        t->SetEnabled(true);
        if (auto* compliment = t->GetComponent<LocalizedTextCompliment>()) compliment->SetTextWithKey(row.compliment);
      }
      Punch(endScreenPerfectText, 0.4f, 0.3f, true);
      if (i == 2) CoinPayout();
    }
    co_await platform::Wait(0.5);
  }
  StartRoutine(AddPercentage());
}

// Exactly once per medal count: after gold, or at the first medal missed.
void UI_Manager::CoinPayout() {
  if (auto* coins = CoinReward::coinReward) {
    coins->AddEndScreenCoins(coinReward);
    if (auto* win = endScreenWin.get()) coins->DisperseCoins(UiPoint(*win), 3);
  }
  Impulse(Haptic::Medium);
  coinsWonShown.Set("+" + std::to_string(coinReward));
  if (auto* t = coinRewardText.get()) t->object().SetActive(true);
  Punch(coinRewardText, 0.2f, 0.3f, true);
  Player::PlaySound(&Player::sfx_UI_Reward);
}

platform::Routine UI_Manager::AddPercentage() {
  const auto* shop = Shop::shop;
  const float curve = shop && shop->characterPercentageIncreaseCurve
                          ? shop->characterPercentageIncreaseCurve(static_cast<float>(CharactersUnlocked() / 2))
                          : 0.0f;
  int amountToAdd = static_cast<int>(std::trunc(curve));
  while (amountToAdd > 0 && skinUI_EndScreen && skinUI_EndScreen->activeInHierarchy()) {
    amountToAdd -= 1;
    skinPercentateUnlockFill += 1;
    SetCharacterFills(static_cast<float>(skinPercentateUnlockFill) / 100.0f);
    skinPercentateUnlockFill = std::min(skinPercentateUnlockFill, 100);
    characterPercentShown.Set(std::to_string(skinPercentateUnlockFill) + "%");
    co_await platform::NextFrame();
  }
  ActivateReward();
}

void UI_Manager::ActivateReward() {
  float delay = tapToRestartTimerMax;
  if (skinPercentateUnlockFill < 100) {
    rewardButton = doubleCoinsRewardButton;
    if (auto* t = rewardScreenText.get())
      if (auto* localized = t->GetComponent<LocalizedText>()) {
        localized->number = coinReward * 4;
        localized->SetText();
      }
    doubleCoinsShown.Set("+" + std::to_string(coinReward * 4));
    SetActive(rewardButton, true);
  } else {
    Player::PlaySound(&Player::sfx_collectRing);
    Impulse(Haptic::Heavy);
    // The medals, the praise and the coins just earned stay in view: the new character takes
    // the bar's place below them.
    Enable(percentageText, false);
    if (auto* t = areaCompleteText.get()) {
      auto* localized = t->GetComponent<LocalizedText>();
      if (!localized) {
        localized = &t->object().AddComponent<LocalizedText>();
        localized->key = "goal_newcharacter";
      }
      localized->SetTextWithKey("goal_newcharacter");
    }
    if (auto* panel = characterUnlockWinPanel.get()) {
      if (rewardBurst) platform::Instantiate(*rewardBurst, UiPoint(*panel), platform::kIdentityRotation, &object());
      if (panel->childCount() > 4) panel->child(4)->SetActive(false);
      platform::Tweens::Move(panel->transform(), Vec3(0, -kRevealDrop, 0), 0.2f).SetRelative();
      platform::Tweens::Scale(panel->transform(), kRevealScale, 0.4f).SetEase(platform::Ease::OutBounce);
    }
    Enable(objectiveText, false);
    rewardButton = claimSkinRewardButton;
    SetActive(rewardButton, true);
    delay = 2.8f;
  }
  StartRoutine(SetNextLevelButton(nextLevelButton, delay, screens::kEndWin));
  Punch(rewardButton, 0.2f, 0.3f, true);
}

// =====================================================================================
// Delayed buttons
// =====================================================================================

// Every countdown shares one timer: a second one started meanwhile resets it for both, and both
// then count it down, so both arm together.
// The arming is logged once a showing (a button already armed is not armed again), so a watcher
// knows from when the screen only waits for a tap.
platform::Routine UI_Manager::SetNextLevelButton(platform::Ref<Button> butt, float timer, std::string_view screen) {
  tapToRestartTimer = timer;
  while (tapToRestartTimer > 0) {
    tapToRestartTimer -= platform::Time::deltaTime;
    co_await platform::NextFrame();
  }
  if (auto* b = butt.get()) {
    if (!b->interactable) platform::Log::Info("buttons armed: " + std::string(screen));
    b->interactable = true;
    ColorContinueButton(*b);
  }
}

void UI_Manager::ColorContinueButton(Button& butt) {
  Text* label = Label(butt);
  if (!label) return;
  // The tween runs on after this method returns, so it holds a Ref and checks it on each step.
  platform::Ref<Text> fading = label;
  platform::Tweens::Color(
      *label, [fading] { return fading ? fading->color : Vec4(1.0f); },
      [fading](Vec4 c) {
        if (fading) fading->color = c;
      },
      Vec4(1.0f), 0.5f)
      .SetEase(platform::Ease::OutSine);
}

void UI_Manager::SetLoseScreen() { StartRoutine(SetNextLevelButton(endMenuResetButton, tapToRestartTimerMax, screens::kEndLose)); }

void UI_Manager::RestartEndScreen() {
  StopAllRoutines();
  endSequenceStarted_ = false;
  Enable(endScreenPerfectText, false);
  Enable(objectiveText, true);
  Enable(levelCompleted, false);
  if (auto* screens = platform::ui::ScreenStack::Find()) {
    screens->Reset(screens::kGame);
    // The developer menu's hidden interface stays hidden.
    if (DeveloperSwitches::current != nullptr && !DeveloperSwitches::current->uiVisible) screens->Close(screens::kGame);
  }
  if (auto* b = endMenuResetButton.get()) ShowWaiting(*b);
  tapToRestartTimer = tapToRestartTimerMax;
}

// =====================================================================================
// The character bar
// =====================================================================================

void UI_Manager::SetCharacterNumber() {
  const int unlocked = CharactersUnlocked();
  const int index = unlocked < kAllCharacters ? unlocked / 2 : 11;
  auto sprite = [index](const std::vector<SpritePtr>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
  };
  for (auto& empty : newCharacterEmpties)
    if (auto* image = empty.get()) image->sprite = sprite(charactersLocked);
  for (auto& fill : newCharacterFills)
    if (auto* image = fill.get()) image->sprite = sprite(charactersUnlocked);
}

void UI_Manager::SetCharacterFills(float amount) {
  for (auto& fill : newCharacterFills)
    if (auto* image = fill.get()) image->fillAmount = amount;
  characterShare.Set(std::min(1.0f, amount));
}

}  // namespace game
