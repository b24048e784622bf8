#include "content/game_app.h"

#include <memory>

#include "content/level_library.h"
#include "content/no_world_screen.h"
#include "content/scene.h"
#include "content/scene_values.h"
#include "content/sound_effects.h"
#include "platform/physics/physics_module.h"
#include "platform/sdk/app_rating.h"
#include "platform/sdk/services_module.h"

namespace game {

namespace {

// Counts the launch once the first frame is on screen: the count is saved, and a save waits for
// the disk, which the first picture should not.
class LaunchCount : public platform::EngineModule {
 public:
  void Render() override {
    if (++frames_ == 2) platform::AppRating::CountLaunch();
  }

 private:
  int frames_ = 0;
};

}  // namespace

platform::AppDesc GameApp() {
  return {
      .name = "quintaro",
      .title = "Quintaro",
      .modules =
          [](platform::Engine& engine, platform::Host host) {
            engine.AddModule(std::make_unique<platform::PhysicsModule>());
            platform::ServicesModule::Install(engine);
            // The rating prompt's rules count launches; a screenshot or a test is not one.
            if (host == platform::Host::Window) engine.AddModule(std::make_unique<LaunchCount>());
          },
      .prepare =
          [](bool audio) {
            if (audio) PrepareSoundEffects();
            LevelLibrary::PrepareShipped();
          },
      .scenes =
          [](platform::Engine& engine) {
            engine.RegisterScene(0, BuildGameScene, BuildGameSceneCover);
            engine.RegisterScene(kNoWorldScene, BuildNoWorldScene);
          },
      .cannotRun = WhyNoPlayableLevel,
      .errorScene = kNoWorldScene,
      .firstFrameColor = scene_values::kSplashColor,
  };
}

}  // namespace game
