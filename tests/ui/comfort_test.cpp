// The comfort options as a player meets them: set in the comfort panel, kept in the settings
// store, and put to work by the engine: no shake or punch with reduced motion through a whole
// autoplayed level, a mirrored HUD and larger text that still hold together on every window shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "autoplay/auto_player.h"
#include "game/comfort_options.h"
#include "game/settings_manager.h"
#include "game/game_manager.h"
#include "platform/audio/sound_source.h"
#include "platform/core/comfort.h"
#include "platform/effects/camera_shake_component.h"
#include "platform/render/camera.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/confetti.h"
#include "platform/ui/ui_query.h"
#include "player/player.h"
#include "ui/ui_manager.h"
#include "support/game_scene.h"
#include "support/layout_check.h"

namespace {

using platform::ui::UiElement;
using platform::ui::UiSnapshot;
using testsupport::GameScene;
using testsupport::SceneOptions;

// A data folder whose settings store holds `json` before the game starts.
std::function<void(const std::string&)> WithSettings(std::string json) {
  return [json](const std::string& dir) { std::ofstream(dir + "/settings.json") << json; };
}

std::optional<UiElement> Find(const UiSnapshot& s, const std::string& name) {
  auto it = std::find_if(s.elements.begin(), s.elements.end(), [&](const UiElement& e) { return e.name == name; });
  return it == s.elements.end() ? std::nullopt : std::optional<UiElement>(*it);
}

struct MotionSeen {
  platform::MotionShown shown;
  int shakingFrames = 0, burstFrames = 0, confettiFrames = 0;
  bool won = false;
};

// One level autoplayed from the first touch to the next level's start, watching every frame.
MotionSeen PlayLevelOne(bool reduced) {
  GameScene scene(SceneOptions{.before = WithSettings(std::string("{\"comfortReducedMotion\":") + (reduced ? "1" : "0") + "}")});
  auto& app = scene.app();
  app.StepSeconds(2);
  EXPECT_EQ(platform::Comfort::reducedMotion, reduced);
  platform::Comfort::shown = {};
  MotionSeen seen;
  bot::AutoPlayerOptions o;
  o.levels = 1;
  auto& autoplayer = app.engine().AddModule(std::make_unique<bot::AutoPlayer>(o));
  auto watch = [&] {
    if (auto* cam = platform::Camera::main())
      if (auto* shake = cam->object().GetComponent<platform::CameraShake>(); shake && shake->shaker.activeCount() > 0) ++seen.shakingFrames;
    if (auto* p = game::Player::player) {
      bool bursting = p->celebrationBurst && p->celebrationBurst->isAlive();
      for (auto& b : p->perfectCelebrationBursts) bursting = bursting || (b && b->isAlive());
      if (bursting) ++seen.burstFrames;
    }
    for (const UiElement& e : platform::ui::QueryUi().elements)
      if (e.name == "Confetti") {
        ++seen.confettiFrames;
        break;
      }
  };
  // Through the win screen's sequence too: it is part of the level as the player sees it.
  app.StepUntil([&] {
    watch();
    return autoplayer.done();
  }, 60 * 120);
  seen.won = !autoplayer.reports().empty() && autoplayer.reports()[0].won;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    app.Step();
    watch();
  }
  seen.shown = platform::Comfort::shown;
  return seen;
}

TEST(Comfort, ReducedMotionShowsNoShakeNoPunchNoBurstThroughAWholeAutoplayedLevel) {
  // The same level with motion as usual shows all of them, so the watch sees what it looks for.
  const MotionSeen usual = PlayLevelOne(false);
  ASSERT_TRUE(usual.won);
  EXPECT_GT(usual.shown.shakes, 0);
  EXPECT_GT(usual.shakingFrames, 0);
  EXPECT_GT(usual.shown.punches, 0);
  EXPECT_GT(usual.burstFrames + usual.confettiFrames, 0);

  const MotionSeen calm = PlayLevelOne(true);
  ASSERT_TRUE(calm.won) << "the level is still won with reduced motion";
  EXPECT_EQ(calm.shown.shakes, 0);
  EXPECT_EQ(calm.shakingFrames, 0);
  EXPECT_EQ(calm.shown.punches, 0);
  EXPECT_EQ(calm.burstFrames, 0);
  EXPECT_EQ(calm.confettiFrames, 0);
}

TEST(Comfort, ThePanelSetsEachOptionAtOnceAndTheSettingsStoreKeepsIt) {
  std::string stored;
  {
    GameScene scene;
    auto& app = scene.app();
    app.StepSeconds(2);
    EXPECT_FALSE(platform::Comfort::reducedMotion);
    EXPECT_FALSE(platform::Comfort::mirrored);
    EXPECT_EQ(platform::Comfort::textScale, 1.0f);
    ASSERT_TRUE(app.TapControl("SettingsButton"));
    app.StepSeconds(0.5);
    ASSERT_TRUE(app.TapControl("ComfortButton"));
    app.StepSeconds(0.5);
    EXPECT_FALSE(platform::ui::TapPoint("SoundToggle")) << "the comfort panel lies over the settings";
    for (const char* toggle : {"ReducedMotionToggle", "LeftHandedToggle", "LargerTextToggle"}) {
      ASSERT_TRUE(app.TapControl(toggle)) << toggle;
      app.Step(2);
    }
    EXPECT_TRUE(platform::Comfort::reducedMotion);
    EXPECT_TRUE(platform::Comfort::mirrored);
    EXPECT_EQ(platform::Comfort::textScale, platform::Comfort::kLargerText);
    // A touch on a slider sets it there: the middle is half.
    ASSERT_TRUE(app.TapControl("MusicVolume"));
    app.Step(2);
    auto& mixer = platform::AudioModule::Find()->mixer();
    EXPECT_NEAR(mixer.busVolume(platform::AudioBus::Music), 0.5f, 0.02f);
    EXPECT_EQ(mixer.busVolume(platform::AudioBus::Effects), 1.0f);
    app.PressBack();  // closes the comfort panel, and writes the volume
    app.StepSeconds(0.5);
    EXPECT_TRUE(platform::ui::TapPoint("SoundToggle")) << "Back leads to the settings card";
    stored = platform::ReadFile(app.dataDir() + "/settings.json").value_or("");
  }
  ASSERT_FALSE(stored.empty());
  GameScene relaunch(SceneOptions{.before = WithSettings(stored)});
  relaunch.app().StepSeconds(1);
  const game::ComfortOptions& o = game::SettingsManager::settingsManager->comfort;
  EXPECT_TRUE(o.reducedMotion && o.leftHanded && o.largerText);
  EXPECT_NEAR(o.musicVolume, 50, 2);
  EXPECT_TRUE(platform::Comfort::mirrored);
  EXPECT_NEAR(platform::AudioModule::Find()->mixer().busVolume(platform::AudioBus::Music), o.musicVolume / 100.0f, 1e-4f);
}

TEST(Comfort, StoredValuesThatMakeNoSenseReadAsTheDefaults) {
  GameScene scene(SceneOptions{.before = WithSettings(
                                   R"({"comfortReducedMotion":7,"comfortLeftHanded":"yes","comfortLargerText":-1,)"
                                   R"("musicVolume":250,"effectsVolume":-3})")});
  const game::ComfortOptions& o = game::SettingsManager::settingsManager->comfort;
  const game::ComfortOptions d;
  EXPECT_EQ(o.reducedMotion, d.reducedMotion);
  EXPECT_EQ(o.leftHanded, d.leftHanded);
  EXPECT_EQ(o.largerText, d.largerText);
  EXPECT_EQ(o.musicVolume, d.musicVolume);
  EXPECT_EQ(o.effectsVolume, d.effectsVolume);
}

TEST(Comfort, LeftHandedAndLargerTextLayoutsHoldTogetherOnEveryWindowShape) {
  struct Size {
    int w, h;
  };
  struct Option {
    const char* name;
    const char* json;
  };
  for (const testsupport::Shape& density : testsupport::Shapes()) {
    const Size size{density.width, density.height};
    const std::string shape = density.name();
    // Where the right-handed HUD puts its controls, to find them mirrored.
    std::map<std::string, float> rightHanded;
    float hintTextSize = 0;
    for (const Option option : {Option{"right-handed", "{}"}, Option{"left-handed", R"({"comfortLeftHanded":1})"},
                                Option{"larger text", R"({"comfortLargerText":1})"},
                                Option{"both", R"({"comfortLeftHanded":1,"comfortLargerText":1})"}}) {
      const std::string where = shape + " " + option.name;
      GameScene scene(SceneOptions{.screenWidth = size.w, .screenHeight = size.h, .before = WithSettings(option.json)});
      auto& app = scene.app();
      app.StepSeconds(2);
      // About 9 mm on a side: a hundred pixels on the 1080 x 1920 phone, the same canvas units on any other.
      const platform::Canvas* canvas = game::UI_Manager::uiManager->object().GetComponentInParent<platform::Canvas>();
      const float minSide = 88.0f * canvas->scaleFactor();
      const UiSnapshot menu = platform::ui::QueryUi();
      testsupport::ExpectLayoutHolds(menu, where + " menu", minSide);
      testsupport::ExpectSizesAFingerAndAnEyeUse(menu, where + " menu", density);
      game::GameManager::gameManager->StartGame();
      game::GameManager::gameManager->Die();
      app.Step(2);
      const UiSnapshot play = platform::ui::QueryUi();
      testsupport::ExpectLayoutHolds(play, where + " in play after a retry", minSide);
      testsupport::ExpectSizesAFingerAndAnEyeUse(play, where + " in play after a retry", density);

      const bool mirrored = std::string(option.json).find("LeftHanded") != std::string::npos;
      // The medal line keeps its order: a medal's place within its panel stays, the panel's is mirrored.
      const auto medalPanel = Find(play, "MedalPanel");
      ASSERT_TRUE(medalPanel) << where;
      for (const char* control : {"InGameResetButton", "CoinAmountText", "MedalPanel", "LevelMedalAmount2"}) {
        const auto e = Find(play, control);
        ASSERT_TRUE(e) << where << ": " << control;
        const bool inPanel = std::string(control) == "LevelMedalAmount2";
        const float x = e->rect.center().x - (inPanel ? medalPanel->rect.center().x : 0.0f);
        if (std::string(option.name) == "right-handed") {
          rightHanded[control] = x;
        } else if (mirrored && !inPanel) {
          EXPECT_NEAR(x, size.w - rightHanded[control], 1.5f) << where << ": " << control << " is mirrored";
        } else {
          EXPECT_NEAR(x, rightHanded[control], 1.5f) << where << ": " << control << " stays";
        }
      }
      // The hint grows with larger text, as far as its box allows.
      if (auto* hint = canvas->object().Find("DragHint")) {
        auto& text = *hint->GetComponent<platform::Text>();
        const auto* rect = text.GetComponent<platform::RectTransform>();
        const int px = text.Layout(rect->ScreenRect(), canvas->scaleFactor()).pixelSize;
        if (std::string(option.name) == "right-handed") hintTextSize = static_cast<float>(px);
        if (std::string(option.name) == "larger text") {
          EXPECT_GT(px, hintTextSize * 1.1f) << where;
        }
      }

      ASSERT_TRUE(app.TapControl("SettingsButton")) << where;
      app.StepSeconds(0.5);
      const UiSnapshot settings = platform::ui::QueryUi();
      testsupport::ExpectLayoutHolds(settings, where + " settings", minSide);
      testsupport::ExpectSizesAFingerAndAnEyeUse(settings, where + " settings", density);
      ASSERT_TRUE(app.TapControl("ComfortButton")) << where;
      app.StepSeconds(0.5);
      const UiSnapshot comfort = platform::ui::QueryUi();
      testsupport::ExpectLayoutHolds(comfort, where + " comfort", minSide);
      testsupport::ExpectSizesAFingerAndAnEyeUse(comfort, where + " comfort", density);
      EXPECT_TRUE(app.TapControl("ComfortScreenClose")) << where;
    }
  }
}

}  // namespace
