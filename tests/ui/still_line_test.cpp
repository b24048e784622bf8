#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/app/app.h"
#include "platform/app/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/screen_stack.h"
#include "ui/still_line.h"

namespace game {
namespace {

using platform::Engine;
using platform::Object;

// Moves the box in the frames the test asks, switches screens, and ends the run.
class Script : public platform::Component {
 public:
  static inline std::function<void(Script&, int)> step;
  static inline std::function<bool()> menuDone;  // the menu's still line waits for it
  void OnFrame() override { step(*this, frame_++); }

 private:
  int frame_ = 0;
};

// A box before a camera, a "Menu" screen with its still line and an "Over" screen that covers it.
platform::AppResult RunMenuScene(std::function<void(Script&, int)> step) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Script::step = std::move(step);
  const platform::AppDesc desc{.name = "quintaro-still-line-test", .scenes = [](Engine& e) {
                                 e.RegisterScene(0, [] {
                                   Object& cam = platform::CreateObject("Main Camera");
                                   cam.tag = "MainCamera";
                                   cam.transform().SetPosition({0, 0, -5});
                                   cam.AddComponent<platform::Camera>();
                                   platform::CreateObject("Sun").AddComponent<platform::Light>();
                                   Object& box = platform::CreateObject("Box");
                                   auto& mesh = box.AddComponent<platform::MeshRenderer>();
                                   mesh.mesh = platform::render::primitives::Box();
                                   mesh.sharedMaterial = std::make_shared<platform::render::Material>("box", glm::vec4(1, 0.5f, 0.2f, 1));
                                   box.AddComponent<Script>();
                                   Object& menu = platform::CreateObject("Menu");
                                   auto& still = menu.AddComponent<StillLine>();
                                   still.screen = "Menu";
                                   still.done = Script::menuDone;
                                   Object& over = platform::CreateObject("Over");
                                   auto& stack = platform::ui::ScreenStack::Get();
                                   stack.Register({.name = "Menu", .root = &menu, .covers = false});
                                   stack.Register({.name = "Over", .root = &over, .covers = true});
                                   stack.Reset("Menu");
                                 });
                               }};
  platform::AppOptions options;
  options.windowWidth = 200;
  options.windowHeight = 300;
  options.dataDir = (std::filesystem::temp_directory_path() / ("quintaro-still-line-test-" + std::to_string(::getpid()))).string();
  platform::FramePacer::SetIdleWaitForTests([](double) {});  // a still screen's sleeps, skipped
  platform::AppResult result = platform::RunApp(desc, options);
  platform::FramePacer::SetIdleWaitForTests(nullptr);
  std::filesystem::remove_all(options.dataDir);
  return result;
}

// The line comes once the menu on top has drawn nothing new for a few frames: never while
// something moves, not while another screen covers it, and again once it shows again.
TEST(StillLine, SaidOnceAShowingWhenTheScreenOnTopStopsChanging) {
  platform::LogCapture log;
  auto& stack = platform::ui::ScreenStack::Get;
  int linesWhileMoving = -1, linesSettled = -1, linesWhileCovered = -1;
  const platform::AppResult result = RunMenuScene([&](Script& s, int frame) {
    if (frame < 8) s.transform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
    if (frame == 8) linesWhileMoving = log.Count("screen still: ");
    if (frame == 8 + StillLine::kStillFrames + 1) linesSettled = log.Count("screen still: Menu");
    if (frame == 20) stack().Show("Over");
    if (frame == 21) s.transform().SetPosition({0, 0.3f, 0});  // the menu is hidden, so nothing else may speak
    if (frame == 30) {
      linesWhileCovered = log.Count("screen still: ");
      stack().Close("Over");
    }
    if (frame == 40) Engine::Current().RequestQuit();
  });
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(linesWhileMoving, 0);
  EXPECT_EQ(linesSettled, 1);
  EXPECT_EQ(linesWhileCovered, 1) << "nothing said for a screen that is not on top";
  EXPECT_EQ(log.Count("screen still: Menu"), 2) << "the menu shown again settles again";
}

// A screen at rest that is not done yet (its button still counting down) says nothing until it is.
TEST(StillLine, WaitsUntilTheScreenSaysItIsDone) {
  platform::LogCapture log;
  bool done = false;
  Script::menuDone = [&done] { return done; };
  int linesBeforeDone = -1, linesAfterDone = -1;
  const platform::AppResult result = RunMenuScene([&](Script&, int frame) {
    if (frame == 10) {
      linesBeforeDone = log.Count("screen still: ");
      done = true;
    }
    if (frame == 10 + StillLine::kStillFrames + 1) linesAfterDone = log.Count("screen still: Menu");
    if (frame == 20) Engine::Current().RequestQuit();
  });
  Script::menuDone = nullptr;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(linesBeforeDone, 0);
  EXPECT_EQ(linesAfterDone, 1);
}

}  // namespace
}  // namespace game
