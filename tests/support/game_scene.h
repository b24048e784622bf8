#pragma once
// The real game in the headless harness, with the same modules as the executable: a fresh data
// folder (optionally seeded with a save before the scene loads), the instant test ad network,
// and a couple of frames stepped so every first-active step has run.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/game_app.h"
#include "game/game_manager.h"
#include "game/nrbf/game_data.h"
#include "game/nrbf/save_file.h"
#include "platform/app/test_app.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/app_rating.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/storage/device_locale.h"
#include "platform/storage/settings.h"

namespace testsupport {

struct SceneOptions {
  uint64_t seed = 1;
  bool adsFill = true;
  int screenWidth = 1080, screenHeight = 1920;
  std::string language = "en";  // as --lang would choose it; "" for the device's
  // Runs in the new data folder before the scene is built (write a save, set a rating state).
  std::function<void(const std::string& dataDir)> before;
  // Runs with the engine before the scene is built (add a module the harness leaves out).
  std::function<void(platform::Engine&)> setup;
};

class GameScene {
 public:
  explicit GameScene(SceneOptions options = {}) {
    platform::TestAppOptions o;
    o.seed = options.seed;
    o.screenWidth = options.screenWidth;
    o.screenHeight = options.screenHeight;
    o.loadImmediately = false;
    const bool fill = options.adsFill;
    o.setup = [fill, setup = options.setup](platform::Engine& engine) {
      if (setup) setup(engine);
      platform::TestAdSettings ads;
      ads.instant = true;
      ads.fill = fill;
      platform::AdNetwork::Set(std::make_unique<platform::TestAdNetwork>(ads));
    };
    app_ = std::make_unique<platform::TestApp>(game::GameApp(), o);
    platform::Settings::ReloadForTests();
    platform::AppRating::ResetSessionForTests();
    // Tests read the English texts, whatever the machine's locale.
    platform::DeviceLocale::SetChosen(options.language);
    if (options.before) options.before(app_->dataDir());
    app_->engine().LoadSceneNow(0);
    app_->Step(2);
  }
  ~GameScene() {
    game::GameManager::FlushSave();  // saves are written off the frame: the last one lands here
    // The SDK back ends write into the data folder they first saw: they go while it is there.
    platform::Analytics::SetBackend(nullptr);
    platform::Attribution::SetBackend(nullptr);
    app_.reset();
    platform::AdNetwork::Set(nullptr);
    platform::Settings::ReloadForTests();
    platform::DeviceLocale::SetChosen("");
  }

  platform::TestApp& app() { return *app_; }
  void Step(int frames = 1) { app_->Step(frames); }
  std::string savePath() const { return app_->dataDir() + game::kGameSaveFileName; }
  // What is on disk once the saves handed to the writer have landed.
  bool saveExists() const {
    game::GameManager::FlushSave();
    return std::filesystem::exists(savePath());
  }
  game::GameData ReadSave() const {
    game::GameManager::FlushSave();
    auto outcome = game::LoadRecord<game::GameData>(savePath());
    EXPECT_EQ(outcome.status, game::LoadStatus::Loaded);
    return outcome.record;
  }
  std::string ReadSaveBytes() const {
    game::GameManager::FlushSave();
    return platform::ReadFile(savePath()).value_or("");
  }

 private:
  std::unique_ptr<platform::TestApp> app_;
};

// A record as the game writes it after `level` levels, for seeding a data folder.
inline game::GameData SavedAt(int level) {
  game::GameData d;
  d.savedCurrentLevel = level;
  d.savedActualCurrentLevel = level - 1;
  d.savedUILevel = 1;
  d.savedAbGroupAdsName = "Level1_Ads";
  d.timesSaved = 1;
  d.SavedIsHapticOn = true;
  return d;
}

inline std::function<void(const std::string&)> WithSave(game::GameData d) {
  return [d](const std::string& dir) { game::SaveRecord(dir + game::kGameSaveFileName, d); };
}

}  // namespace testsupport
