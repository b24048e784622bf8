#include "game/game_manager.h"

#include "economy/daily_video_manager.h"
#include "game/cheats.h"
#include "game/game_timer.h"
#include "game/notification_manager.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "game/splash_screen.h"
#include "level/box.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/app_rating.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "services/screen_names.h"
#include "ui/continue_screen.h"
#include "ui/ui_manager.h"

namespace game {

// =====================================================================================
// Scene start
// =====================================================================================

void GameManager::OnCreate() {
  minLevelPlayedBeforeAd = 2;
  platform::Time::timeScale = 1;
  gameManager = this;
  current = this;
  platform::Time::targetFrameRate = 60;
  // On the first load after launch the timer is not active yet, so the splash stays.
  if (GameTimer::gameTimer && GameTimer::gameTimer->canDestroySplashScreen) DestroySplashScreen();
}

void GameManager::OnDestroy() {
  // Quitting: the last save lands before the game goes (a scene reload does not wait; the next
  // scene plays on from the record in memory).
  if (const auto* engine = platform::Engine::CurrentOrNull(); engine && engine->quitRequested()) FlushSave();
  if (gameManager == this) gameManager = nullptr;
  if (current == this) current = nullptr;
}

// The order is the contract: later first-active steps (the player, the passers, the screens)
// read what these restore and build.
void GameManager::OnFirstActive() {
  Load();
  // Must follow Load: the menu fields are filled from the current level and area color.
  if (Cheats::cheats) Cheats::cheats->LoadCheats();
  auto* levels = LevelManager::levelManager;
  if (levels && levels->currentLevel >= 4 && DailyVideoManager::dailyVideoManager)
    DailyVideoManager::dailyVideoManager->CheckDailyReward();
  if (ColorManager::colorManager) ColorManager::colorManager->ChangeColorAtStart();
  if (auto* settings = SettingsManager::settingsManager) {
    settings->SetHaptic();
    settings->SetSound();
  }
  if (levels) levels->SetLevel();
  StartRoutine(ShowBanner());
  if (levels && levels->currentLevel >= 5) StartRoutine(ShowRater());
}

void GameManager::OnFrame() {
  gameTime += platform::Time::deltaTime;
  FollowSaveResults();
}

platform::Routine GameManager::ShowBanner() {
  co_await platform::Wait(0.1);
  platform::AdNetwork::Get().DisplayBanner();
}

platform::Routine GameManager::ShowRater() {
  co_await platform::Wait(0.3);
  platform::AppRating::TryShow();
}

void GameManager::DestroySplashScreen() {
  if (auto* splash = splashScreen.get()) platform::Destroy(*splash);
}

// =====================================================================================
// Runs
// =====================================================================================

namespace {
// What the analytics events carry: the level number as the player counts it, and the score.
int AnalyticsLevel() { return LevelManager::levelManager ? LevelManager::levelManager->currentLevel : 1; }
int AnalyticsScore() { return ScoringSystem::scoringSystem ? ScoringSystem::scoringSystem->score : 0; }
}  // namespace

void GameManager::StartGame() {
  platform::AdNetwork::Get().LoadInterstitial();
  SetGameStarted(true);
  if (GameTimer::gameTimer) GameTimer::gameTimer->amountOfGamesStarted += 1;
  if (runsPlayed == 0) {
    NotificationManager::SendNotification("24", 24);
    NotificationManager::SendNotification("48", 48);
    NotificationManager::SendNotification("72", 72);
    NotificationManager::SendNotification("168", 168);
  }
  runsPlayed += 1;
  if (GA_Manager::gA_Manager) GA_Manager::gA_Manager->AddRunPlayedToAnalytics(AnalyticsLevel(), runsPlayed);
  if (UI_Manager::uiManager) UI_Manager::uiManager->ToggleMainMenu(false);
}

void GameManager::Die() {
  const bool isDailyReward = DailyVideoManager::dailyVideoManager && DailyVideoManager::dailyVideoManager->isDailyReward;
  hasPowerUp = isDailyReward;
  if (auto* levels = LevelManager::levelManager) {
    for (auto& boxObject : levels->boxes)
      if (auto* o = boxObject.get())
        if (auto* box = o->GetComponent<Box>()) box->ResetPosition();
  }
  playerDeaths += 1;
  auto* ui = UI_Manager::uiManager;
  if (ui) SetActive(ui->inGameResetButton, true);
  if (GA_Manager::gA_Manager) GA_Manager::gA_Manager->AddLevelDeathToAnalytics(AnalyticsLevel(), AnalyticsScore());
  SetGameStarted(false);
  if (ScoringSystem::scoringSystem) ScoringSystem::scoringSystem->ResetScore();
  if (playerDeaths >= playerDeathsMax && platform::AdNetwork::Get().IsRewardedVideoAvailable() && ui)
    SetActive(ui->levelSkip, true);
  if (!hasPowerUp && powerUpsUnlocked > 0 && !isDailyReward) SetActive(powerUpButton, true);
}

void GameManager::NextLevel(bool isRewarded) {
  // Two presses before the reload would advance two levels.
  if (levelAdvanceStarted_) return;
  levelAdvanceStarted_ = true;
  if (GameTimer::gameTimer) GameTimer::gameTimer->canDestroySplashScreen = true;
  if (!isRewarded) ShowInterstitial("level complete");
  if (ColorManager::colorManager) ColorManager::colorManager->IncreaseColorNumber();
  if (GA_Manager::gA_Manager) GA_Manager::gA_Manager->AddLevelCompletedToAnalytics(AnalyticsLevel(), AnalyticsScore());
  if (LevelManager::levelManager) LevelManager::levelManager->SetNewLevel();
  Save(true);
  platform::LoadScene(0);
}

void GameManager::ShowInterstitial(const std::string& placement) {
  auto& ads = platform::AdNetwork::Get();
  auto* timer = GameTimer::gameTimer;
  const int level = LevelManager::levelManager ? LevelManager::levelManager->currentLevel : 0;
  // Without a Cheats object ads count as switched on.
  const bool adsOn = Cheats::cheats == nullptr || Cheats::cheats->adsVisible;
  // One failed condition is enough to skip the ad. With the minimum at 2, levels 0 to 2 show none
  // and level 3 is the first that can; a missing timer also blocks it.
  if (!ads.IsInterstitialReady() || noInterstitial || level <= minLevelPlayedBeforeAd || !adsOn || !timer ||
      timer->interstitialTimer < timer->interstitialTimerMax)
    return;
  ads.ShowInterstitial(placement);
  if (GA_Manager::gA_Manager) GA_Manager::gA_Manager->SendInterstitialWatched();
}

void GameManager::RestartInterstitialCoolDown() {
  if (auto* timer = GameTimer::gameTimer) timer->interstitialTimer = 0;
}

void GameManager::AddScore(int amount) {
  if (auto* scores = ScoringSystem::scoringSystem) scores->AddScore(amount);
}

// =====================================================================================
// Buttons
// =====================================================================================

void GameManager::NextLevelButton() {
  Player::PlayClick();
  NextLevel(false);
}

void GameManager::RetryButton() {
  Player::PlayClick();
  if (!gameHasStarted) return;
  auto* player = Player::player;
  auto* ui = UI_Manager::uiManager;
  CHECK_OR_RETURN(player, "the player");
  CHECK_OR_RETURN(ui, "the interface manager");
  if (player->dead) {
    if (ContinueScreen::continueScreen) ContinueScreen::continueScreen->RestartContinueScreen();
    screens::Close(screens::kContinue);
    ui->RestartEndScreen();
    player->ResetDie();
  } else if (player->levelCompleted) {
    ui->RestartEndScreen();
    player->ResetDie();
  }
}

void GameManager::RetryButtonInGame() {
  Player::PlayClick();
  auto* player = Player::player;
  CHECK_OR_RETURN(player, "the player");
  if (gameHasStarted && !player->dead) player->StartRoutine(player->Die());
}

void GameManager::ActivateSettings() {
  Player::PlayClick();
  screens::Show(screens::kSettings);
}

void GameManager::ActivateRateScreen() { StartRoutine(RateScreenRoutine()); }

platform::Routine GameManager::RateScreenRoutine() {
  if (!LevelManager::levelManager || LevelManager::levelManager->currentLevel != 5) co_return;
  co_await platform::Wait(0.5);
  screens::Show(screens::kRate);
}

}  // namespace game
