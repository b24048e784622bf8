#pragma once
// The one object that outlives scene reloads: it starts the outside services once per launch,
// measures the time since launch and keeps the interstitial cool-down. Each reload brings a
// new copy of it with the scene; the copy removes itself.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class AttributionInstance;
}

namespace game {

// The outside services' keys: build settings (QUINTARO_ATTRIBUTION_API_KEY, QUINTARO_ADS_APP_KEY)
// that the scene hands to the timer.
struct ServiceKeys {
  std::string attributionApiKey;
  std::string adsAppKey;
};

class GameTimer : public platform::Component {
 public:
  static inline GameTimer* gameTimer = nullptr;

  float gameTime = 0;
  int amountOfGamesStarted = 0;
  platform::Ref<platform::Object> tutorial;
  float interstitialTimer = 0;
  float interstitialTimerMax = 30;
  bool canDestroySplashScreen = false;
  platform::AttributionInstance* attribution = nullptr;
  ServiceKeys keys;

  float GameTime() const { return gameTime; }
  int AmountOfGamesStarted() const { return amountOfGamesStarted; }

  void OnCreate() override;
  void OnFirstActive() override;
  void OnFrame() override;
  void OnDestroy() override;

  void SetSDKS();

 private:
  platform::Routine LoadBanner();
  bool primary_ = false;
};

}  // namespace game
