#include "content/service_texts.h"

#include <string>
#include <utility>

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
  // The network's countdowns show the seconds where "{}" stands.
  const auto seconds = [](const std::string& key) {
    std::string s = Localized(key);
    if (const auto at = s.find("{NUMBER}"); at != std::string::npos) s.replace(at, 8, "{}");
    return s;
  };
  t.rewardedKind = Localized("ad_rewarded");
  t.interstitialKind = Localized("ad_interstitial");
  t.rewardCountdown = seconds("ad_reward_in");
  t.closeCountdown = seconds("ad_close_in");
  t.rewardGranted = Localized("ad_reward_granted");
  t.learnMore = Localized("ad_learn_more");
  t.close = Localized("ad_close");
  t.skip = Localized("ad_skip");
  t.banner = Localized("ad_banner");
  t.ratingTitle = Localized("rating_title");
  t.ratingBody = Localized("rating_body");
  t.rate = Localized("rating_rate");
  t.decline = Localized("rating_decline");
  // What each video is for, by placement.
  static const std::pair<const char*, const char*> kTitles[] = {
      {"levelskip_ingame", "ad_title_levelskip"},       {"levelskip_levelfail", "ad_title_levelskip"},
      {"continue_levelfail", "ad_title_continue"},      {"doublecoins_levelcomplete", "ad_title_doublecoins"},
      {"extracoins_shop", "ad_title_extracoins"},       {"skinclaim_levelcomplete", "ad_title_skinclaim"},
      {"more_keys", "ad_title_more_keys"},              {"more_keys2", "ad_title_more_keys"},
      {"powerup", "ad_title_powerup"},                  {"gift_chest_ball", "ad_title_gift"},
      {"gift_chest_coins", "ad_title_gift"},            {"level complete", "ad_title_level_complete"},
      {"level fail", "ad_title_level_fail"}};
  for (const auto& [placement, key] : kTitles) t.titles[placement] = Localized(key);
}

}  // namespace game
