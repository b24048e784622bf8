// Every colour theme as drawn: the first level of each theme rendered offscreen by the game's
// own renderer (its light, fog, sky and the stripes on what kills), then seen through the three
// dichromacies. Each thing is found by drawing the frame again without it: the pixels that
// change are the thing, and what shows there instead is what lies behind it. The death floor,
// the goal, the ball and the passers must differ from each other and from what is behind them
// by a CIEDE2000 difference of at least 10 in every vision (see theme_contrast_test.cpp for why
// this measure and this threshold).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/shared_looks.h"
#include "level/level_manager.h"
#include "platform/app/window.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "player/bob.h"
#include "player/player.h"
#include "support/colour_vision.h"
#include "support/game_scene.h"

namespace {

using testsupport::Vision;

constexpr int kWidth = 270, kHeight = 480;
constexpr float kMinDifference = 10.0f;

struct Frame {
  std::vector<uint8_t> rgba;
};

// One hidden offscreen window for the whole test, drawn into by each scene's render module.
platform::Window* SharedWindow() {
  static std::unique_ptr<platform::Window> window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto w = platform::Window::Create({.title = "themes", .width = kWidth, .height = kHeight, .resizable = false, .hidden = true}, &error);
    EXPECT_NE(w, nullptr) << error;
    return w;
  }();
  return window.get();
}

struct Thing {
  std::string name;
  std::vector<platform::MeshRenderer*> looks;
};

struct Seen {
  glm::vec3 colour{0.0f}, behind{0.0f};
  int pixels = 0;
};

TEST(ThemeContrast, EveryThemeAsDrawnKeepsFloorGoalBallAndPassersApartInEveryVision) {
  platform::Window* window = SharedWindow();
  ASSERT_NE(window, nullptr);
  const int themes = 5;
  for (int theme = 0; theme < themes; ++theme) {
    const int level = theme * 4 + 2;  // the second level of the theme's area: a stage level
    game::GameData save = testsupport::SavedAt(level);
    save.savedColorNumber = theme;
    save.savedAreaColorNumber = (level - 1) % 4;
    save.savedUILevel = theme + 1;
    save.savedPowerUpsUnlocked = 7;  // the stage level, not the daily gift
    save.savedHasRated = true;
    platform::RenderModule* render = nullptr;
    Frame captured;
    testsupport::GameScene scene(testsupport::SceneOptions{
        .screenWidth = kWidth, .screenHeight = kHeight, .before = testsupport::WithSave(save), .setup = [&](platform::Engine& e) {
          render = &e.AddModule(std::make_unique<platform::RenderModule>(window));
          render->SetFrameCapture([&](glm::ivec2, const std::vector<uint8_t>& rgba) { captured.rgba = rgba; });
        }});
    auto& app = scene.app();
    ASSERT_TRUE(render && render->ready());
    app.StepSeconds(2.5);
    // The world alone: the interface and shadows would move with what is hidden.
    for (const char* canvas : {"Canvas", "OverlayCanvas", "SplashScreen"})
      if (platform::Object* c = platform::Engine::Current().FindObject(canvas)) c->SetActive(false);
    if (platform::Light* sun = platform::Light::main()) sun->shadows = false;
    auto draw = [&] {
      render->Invalidate();
      app.Step();
      return captured;
    };

    std::vector<Thing> things{{"death floor", {}}, {"goal", {}}, {"ball", {}}, {"passers", {}}};
    platform::Object* root = game::LevelManager::levelManager->level.get();
    ASSERT_NE(root, nullptr);
    const auto deadly = game::SharedMaterial("groundDeadly").get(), danger = game::SharedMaterial("danger").get();
    for (auto* r : root->GetComponentsInChildren<platform::MeshRenderer>()) {
      if (r->sharedMaterial.get() == deadly || r->sharedMaterial.get() == danger) things[0].looks.push_back(r);
    }
    for (auto* r : root->child(1)->GetComponentsInChildren<platform::MeshRenderer>()) things[1].looks.push_back(r);
    for (auto* r : game::Player::player->object().GetComponentsInChildren<platform::MeshRenderer>()) things[2].looks.push_back(r);
    for (auto* r : root->child(0)->GetComponentsInChildren<platform::MeshRenderer>()) things[3].looks.push_back(r);

    const Frame all = draw();
    std::vector<Seen> seen(things.size());
    for (std::size_t t = 0; t < things.size(); ++t) {
      ASSERT_FALSE(things[t].looks.empty()) << "theme " << theme << ": no " << things[t].name;
      for (auto* r : things[t].looks) r->SetEnabled(false);
      const Frame without = draw();
      for (auto* r : things[t].looks) r->SetEnabled(true);
      glm::dvec3 sum(0.0), behind(0.0);
      for (std::size_t i = 0; i + 3 < all.rgba.size(); i += 4) {
        const glm::ivec3 a(all.rgba[i], all.rgba[i + 1], all.rgba[i + 2]), b(without.rgba[i], without.rgba[i + 1], without.rgba[i + 2]);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12) continue;
        sum += glm::dvec3(a) / 255.0;
        behind += glm::dvec3(b) / 255.0;
        ++seen[t].pixels;
      }
      ASSERT_GT(seen[t].pixels, 20) << "theme " << theme << ": the " << things[t].name << " is not in view";
      seen[t].colour = glm::vec3(sum / static_cast<double>(seen[t].pixels));
      seen[t].behind = glm::vec3(behind / static_cast<double>(seen[t].pixels));
    }
    for (const Vision v : {Vision::Typical, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
      auto as = [&](glm::vec3 c) { return testsupport::Simulate(c, v); };
      const std::string where = "theme " + std::to_string(theme) + ", vision " + std::to_string(static_cast<int>(v)) + ": ";
      for (std::size_t a = 0; a < seen.size(); ++a) {
        EXPECT_GE(testsupport::DeltaE2000(as(seen[a].colour), as(seen[a].behind)), kMinDifference)
            << where << things[a].name << " against what is behind it";
        for (std::size_t b = a + 1; b < seen.size(); ++b)
          EXPECT_GE(testsupport::DeltaE2000(as(seen[a].colour), as(seen[b].colour)), kMinDifference)
              << where << things[a].name << " and " << things[b].name;
      }
    }
  }
}

}  // namespace
