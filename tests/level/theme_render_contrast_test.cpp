// Every colour theme as drawn: a stage level of each theme rendered offscreen by the game's own
// renderer (its light, fog, sky, the ball's picture and the stripes on what kills), then seen
// through the three dichromacies. Each thing is found by drawing the frame again without it: the
// pixels that change are the thing, and what shows there instead is what lies behind it. The
// ball, the passers (their characters and stands) and the floor are seen as the level opens,
// the goal with the camera over it. The four must differ from each other (their mean colours)
// and from what is behind them (the median over their pixels) by a CIEDE2000 difference of at
// least 10 in every vision (theme_contrast_test.cpp says why this measure and this threshold).

#include <gtest/gtest.h>

#include <algorithm>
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
#include "level/smooth_follow.h"
#include "player/player.h"
#include "support/colour_vision.h"
#include "support/game_scene.h"

namespace {

using testsupport::Vision;

constexpr int kWidth = 360, kHeight = 640;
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
  glm::vec3 colour{0.0f};                           // the mean over the thing's pixels
  std::vector<std::pair<glm::vec3, glm::vec3>> px;  // each pixel of it, and what is behind it there
  int pixels = 0;
};

// The difference from what is behind, pixel by pixel: the median, so an edge that happens to
// match its background does not hide a thing that stands out everywhere else.
float MedianAgainstBehind(const Seen& s, Vision v) {
  if (s.px.empty()) return 0.0f;
  std::vector<float> d;
  d.reserve(s.px.size());
  for (const auto& [fg, bg] : s.px) d.push_back(testsupport::DeltaE2000(testsupport::Simulate(fg, v), testsupport::Simulate(bg, v)));
  std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
  return d[d.size() / 2];
}

// The pixels that differ between a frame with a thing and one without it: the thing as drawn,
// and what shows there instead.
Seen Compare(const Frame& with, const Frame& without) {
  Seen s;
  glm::dvec3 sum(0.0);
  for (std::size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
    const glm::ivec3 a(with.rgba[i], with.rgba[i + 1], with.rgba[i + 2]), b(without.rgba[i], without.rgba[i + 1], without.rgba[i + 2]);
    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12) continue;
    sum += glm::dvec3(a) / 255.0;
    s.px.emplace_back(glm::vec3(a) / 255.0f, glm::vec3(b) / 255.0f);
    ++s.pixels;
  }
  if (s.pixels > 0) s.colour = glm::vec3(sum / static_cast<double>(s.pixels));
  return s;
}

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
    // The net with its rim, flag and floor; the post under it is ground, like the floor it stands on.
    platform::Object& goal = *root->child(1);
    for (auto* r : goal.child(0)->GetComponentsInChildren<platform::MeshRenderer>()) things[1].looks.push_back(r);
    for (auto* r : game::Player::player->object().GetComponentsInChildren<platform::MeshRenderer>()) things[2].looks.push_back(r);
    for (auto* r : root->child(0)->GetComponentsInChildren<platform::MeshRenderer>()) things[3].looks.push_back(r);

    // The ball, the passers and the floor as the level opens; the goal with the camera over it,
    // where the player sees it at the end of the course.
    std::vector<Seen> seen(things.size());
    auto measure = [&](std::size_t t) {
      const Frame all = draw();
      for (auto* r : things[t].looks) r->SetEnabled(false);
      const Frame without = draw();
      for (auto* r : things[t].looks) r->SetEnabled(true);
      seen[t] = Compare(all, without);
      EXPECT_GT(seen[t].pixels, 100) << "theme " << theme << ": the " << things[t].name << " is not in view";
    };
    for (std::size_t t : {0, 2, 3}) measure(t);
    auto* follow = game::SmoothFollow::smoothFollow;
    follow->target = nullptr;
    follow->transform().SetPosition(follow->DesiredPosition(goal.transform().position()));
    measure(1);
    for (const Vision v : {Vision::Typical, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
      auto as = [&](glm::vec3 c) { return testsupport::Simulate(c, v); };
      const std::string where = "theme " + std::to_string(theme) + ", vision " + std::to_string(static_cast<int>(v)) + ": ";
      for (std::size_t a = 0; a < seen.size(); ++a) {
        EXPECT_GE(MedianAgainstBehind(seen[a], v), kMinDifference) << where << things[a].name << " against what is behind it";
        for (std::size_t b = a + 1; b < seen.size(); ++b) {
          EXPECT_GE(testsupport::DeltaE2000(as(seen[a].colour), as(seen[b].colour)), kMinDifference)
              << where << things[a].name << " and " << things[b].name;
        }
      }
    }
  }
}

}  // namespace
