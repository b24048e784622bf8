#include "content/service_texts.h"

#include "platform/core/engine.h"
#include "platform/sdk/service_screens.h"
#include "platform/sdk/services_module.h"
#include "services/localization_manager.h"

namespace game {

void ServiceTexts::OnFrame() {
  auto* module = platform::Engine::Current().GetModule<platform::ServicesModule>();
  auto* screens = module ? module->screens() : nullptr;
  auto* manager = LocalizationManager::localizationManager;
  if (!screens || !manager || (screens == filled_ && manager->languageIndex() == language_)) return;
  filled_ = screens;
  language_ = manager->languageIndex();
  auto& t = screens->texts;
  // The network's countdowns keep "{}" for the seconds.
  t.rewardedKind = Localized("ad_rewarded");
  t.interstitialKind = Localized("ad_interstitial");
  t.rewardCountdown = Localized("ad_reward_in");
  t.closeCountdown = Localized("ad_close_in");
  t.rewardGranted = Localized("ad_reward_granted");
  t.learnMore = Localized("ad_learn_more");
  t.banner = Localized("ad_banner");
  t.ratingTitle = Localized("rating_title");
  t.ratingBody = Localized("rating_body");
  t.rate = Localized("rating_rate");
  t.decline = Localized("rating_decline");
}

}  // namespace game
