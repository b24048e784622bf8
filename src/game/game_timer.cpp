#include "game/game_timer.h"

#include "game/cheats.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics.h"
#include "services/ga_manager.h"

namespace game {

// The first copy becomes the timer for the whole launch; the copy each reload brings removes
// itself before it ever becomes active.
void GameTimer::OnCreate() {
  if (gameTimer == nullptr) {
    gameTimer = this;
    primary_ = true;
    platform::DontDestroyOnLoad(object());
  } else if (gameTimer != this) {
    platform::Destroy(object());
  }
}

void GameTimer::OnDestroy() {
  if (gameTimer == this) gameTimer = nullptr;
}

void GameTimer::OnFirstActive() {
  if (!primary_ || object().isBeingDestroyed()) return;
  canDestroySplashScreen = true;
  SetSDKS();
}

void GameTimer::OnFrame() {
  interstitialTimer += platform::Time::deltaTime;
  gameTime += platform::Time::deltaTime;
}

void GameTimer::SetSDKS() {
  interstitialTimer = interstitialTimerMax;  // the first interstitial of a launch is not held back
  attribution = &platform::Attribution::GetInstance(keys.attributionApiKey);
  attribution->Connect();
  GA_Manager::attribution = attribution;
  const bool adsOn = Cheats::cheats == nullptr || Cheats::cheats->adsVisible;
  auto& ads = platform::AdNetwork::Get();
  if (adsOn) {
    ads.SetConsent(true);
    ads.Init(keys.adsAppKey);
  }
  platform::Analytics::Initialize();
  platform::Social::Initialize();
  if (auto* t = tutorial.get()) t->SetActive(true);
  if (adsOn) {
    ads.ShouldTrackNetworkState(true);
    ads.ValidateIntegration();
    StartRoutine(LoadBanner());
  }
}

platform::Routine GameTimer::LoadBanner() {
  co_await platform::Wait(1.5);
  platform::AdNetwork::Get().LoadBanner(platform::BannerSize::Adaptive, platform::BannerPosition::Bottom);
}

}  // namespace game
