// quintaro-ad-demo MODE [app flags]: the demo scene with a service screen on top, to look at the
// built-in ad network and the rating prompt. MODE is rewarded, interstitial, banner or rating.
//
//   SDL_VIDEODRIVER=offscreen quintaro-ad-demo rewarded --screenshot ad.png --frames 30

#include <cstdio>
#include <string>
#include <vector>

#include "demo_scene.h"
#include "platform/app/app.h"
#include "platform/app/options.h"
#include "platform/core/object.h"
#include "platform/sdk/app_rating.h"
#include "platform/sdk/services_module.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/storage/settings.h"

namespace {

enum class Mode { Rewarded, Interstitial, Banner, Rating };

// Asks for the screen once the scene runs, as game code would.
struct Trigger : platform::Component {
  Mode mode = Mode::Rewarded;
  void OnFirstActive() override {
    auto& ads = platform::AdNetwork::Get();
    ads.Init("demo");
    ads.LoadBanner(platform::BannerSize::Adaptive, platform::BannerPosition::Bottom);
    ads.DisplayBanner();
    switch (mode) {
      case Mode::Rewarded: ads.ShowRewardedVideo("doublecoins_levelcomplete"); break;
      case Mode::Interstitial: ads.LoadInterstitial(); break;
      case Mode::Banner: break;
      case Mode::Rating:
        // Past the quiet launches, never asked: the prompt's own rules let it show.
        platform::Settings::SetInt(platform::AppRating::kLaunchesKey, platform::AppRating::kQuietLaunches + 1);
        platform::AppRating::TryShow();
        break;
    }
  }
  void OnFrame() override {
    auto& ads = platform::AdNetwork::Get();
    if (mode == Mode::Interstitial && ads.IsInterstitialReady()) ads.ShowInterstitial("level complete");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::pair<std::string, Mode>> modes = {
      {"rewarded", Mode::Rewarded}, {"interstitial", Mode::Interstitial}, {"banner", Mode::Banner}, {"rating", Mode::Rating}};
  Mode mode = Mode::Rewarded;
  bool known = false;
  if (argc >= 2) {
    for (const auto& [name, m] : modes) {
      if (name == argv[1]) {
        mode = m;
        known = true;
      }
    }
  }
  if (!known) {
    std::fprintf(stderr, "usage: quintaro-ad-demo rewarded|interstitial|banner|rating [flags]\n%s\n",
                 platform::AppOptionsUsage());
    return 2;
  }
  const platform::AppOptions options = platform::ParseAppOptions(argc - 1, argv + 1);
  if (!options.error.empty() || options.help) {
    std::fprintf(stderr, "%s\n%s\n", options.error.c_str(), platform::AppOptionsUsage());
    return options.help ? 0 : 2;
  }
  platform::TestAdSettings settings;
  settings.loadSeconds = 0;
  settings.interstitialSeconds = 0.25;  // the close button is up by the screenshot
  platform::AdNetwork::Set(std::make_unique<platform::TestAdNetwork>(settings));

  const platform::AppDesc desc{
      .name = "quintaro-ad-demo",
      .title = "Quintaro ad demo",
      .modules = [](platform::Engine& engine, platform::Host) { platform::ServicesModule::Install(engine); },
      .scenes =
          [mode](platform::Engine& engine) {
            engine.RegisterScene(0, [mode] {
              demo::BuildDemoScene();
              platform::CreateObject("trigger").AddComponent<Trigger>().mode = mode;
            });
          },
  };
  return platform::RunApp(desc, options).exitCode;
}
