#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/frame_pacer.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"

namespace platform {
namespace {

void PushMouse(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = 50;
  e.button.y = 50;
  SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

AppOptions SmallWindow() {
  AppOptions options;
  options.windowWidth = 200;
  options.windowHeight = 300;
  // One folder per test process: ctest runs these side by side, and a data folder takes one game.
  options.dataDir = (std::filesystem::temp_directory_path() / ("quintaro-window-loop-test-" + std::to_string(::getpid()))).string();
  return options;
}

// Counts the loop's frames and notes the first one that sees a finger down.
class TouchProbe : public Component {
 public:
  static inline int frames = 0, firstTouchFrame = -1;
  void OnFrame() override {
    if (firstTouchFrame < 0 && Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) firstTouchFrame = frames;
    if (++frames >= 8) Engine::Current().RequestQuit();
  }
};

// A press that arrives while the loop waits out a frame is read right after the wait, so the
// frame drawn next is the one that answers it: the touch shows in the next swap, not the second.
TEST(WindowLoop, ReadsInputAfterTheFrameWaitSoATouchShowsInTheNextFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  int waits = 0, pressedDuringWait = -1;
  FramePacer::SetWaitForTests([&](FramePacer::Clock::time_point deadline) {
    if (++waits == 3) {
      PushMouse(SDL_MOUSEBUTTONDOWN);
      pressedDuringWait = waits;
    }
    std::this_thread::sleep_until(deadline);
  });
  FramePacer::SetIdleWaitForTests([&](double) { ++waits; });
  const AppDesc desc{.name = "quintaro-window-loop-test",
                     .scenes = [](Engine& e) { e.RegisterScene(0, [] { CreateObject("Probe").AddComponent<TouchProbe>(); }); }};
  AppOptions options;
  options.windowWidth = 200;
  options.windowHeight = 300;
  const auto data = std::filesystem::temp_directory_path() / ("quintaro-window-loop-test-" + std::to_string(::getpid()));
  options.dataDir = data.string();
  EXPECT_EQ(RunApp(desc, options).exitCode, 0);
  FramePacer::SetWaitForTests(nullptr);
  FramePacer::SetIdleWaitForTests(nullptr);
  std::filesystem::remove_all(data);
  ASSERT_EQ(TouchProbe::frames, 8);
  // Frame 0 goes at once; wait k comes before frame k.
  EXPECT_EQ(waits, 7);
  EXPECT_EQ(TouchProbe::firstTouchFrame, pressedDuringWait);
}

// A lit box before a camera; `Drive` does what the test needs each frame and ends the run.
class Drive : public Component {
 public:
  static inline std::function<void(Drive&)> step;
  static inline int frames = 0;
  void OnFrame() override {
    step(*this);
    ++frames;
  }
};

AppResult RunBoxScene(std::function<void(Drive&)> step, AppOptions options = SmallWindow()) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Drive::step = std::move(step);
  Drive::frames = 0;
  const AppDesc desc{.name = "quintaro-window-loop-test", .scenes = [](Engine& e) {
                       e.RegisterScene(0, [] {
                         Object& cam = CreateObject("Main Camera");
                         cam.tag = "MainCamera";
                         cam.transform().SetPosition({0, 0, -5});
                         cam.AddComponent<Camera>();
                         CreateObject("Sun").AddComponent<Light>();
                         Object& box = CreateObject("Box");
                         auto& mesh = box.AddComponent<MeshRenderer>();
                         mesh.mesh = render::primitives::Box();
                         mesh.sharedMaterial = std::make_shared<render::Material>("box", glm::vec4(1, 0.5f, 0.2f, 1));
                         box.AddComponent<Drive>();
                       });
                     }};
  AppResult result = RunApp(desc, options);
  std::filesystem::remove_all(options.dataDir);
  return result;
}

// A screen where nothing changes is drawn once; after that the loop sleeps between frames
// (waits longer than a frame) instead of drawing the same picture again.
TEST(WindowLoop, AStillScreenIsPresentedOnceAndTheLoopSleeps) {
  std::vector<double> sleeps;
  FramePacer::SetIdleWaitForTests([&](double seconds) { sleeps.push_back(seconds); });
  const AppResult result = RunBoxScene([](Drive&) {
    if (Drive::frames >= 10) Engine::Current().RequestQuit();
  });
  FramePacer::SetIdleWaitForTests(nullptr);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.presentedFrames, 1u);
  ASSERT_FALSE(sleeps.empty());
  for (double s : sleeps) EXPECT_GT(s, 1.0 / 60);
}

// What moves is drawn every frame, and a frame where nothing moved shows nothing new.
TEST(WindowLoop, EveryFrameThatChangesIsPresentedAndOnlyThose) {
  int sleeps = 0;
  FramePacer::SetIdleWaitForTests([&](double) { ++sleeps; });
  const AppResult result = RunBoxScene([](Drive& d) {
    if (Drive::frames < 6) d.transform().SetPosition({0.1f * static_cast<float>(Drive::frames), 0, 0});
    if (Drive::frames >= 12) Engine::Current().RequestQuit();
  });
  FramePacer::SetIdleWaitForTests(nullptr);
  EXPECT_EQ(result.presentedFrames, 6u);  // frames 0-5 moved the box; 6-11 showed the same
  EXPECT_GT(sleeps, 0);
}

// A touch ends the sleep at once and the frame that follows reads it; minimised, the window
// draws nothing, and coming back draws again even though nothing moved.
TEST(WindowLoop, InputWakesTheSleepingLoopAndNothingIsDrawnWhileMinimised) {
  int sleeps = 0, sleepBeforeTouch = -1, touchFrame = -1, framesAtTouchSleep = -1;
  FramePacer::SetIdleWaitForTests([&](double) {
    if (++sleeps == 3) {
      PushMouse(SDL_MOUSEBUTTONDOWN);
      sleepBeforeTouch = sleeps;
      framesAtTouchSleep = Drive::frames;
    }
  });
  uint64_t presentedWhileMinimised = 0;
  const AppResult result = RunBoxScene([&](Drive& d) {
    auto& render = *Engine::Current().GetModule<RenderModule>();
    if (touchFrame < 0 && Input::touchCount() > 0) {
      touchFrame = Drive::frames;
      PushMouse(SDL_MOUSEBUTTONUP);
      PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    }
    if (touchFrame >= 0 && Drive::frames > touchFrame + 1 && Drive::frames < touchFrame + 6) {
      d.transform().SetPosition({0.1f * static_cast<float>(Drive::frames), 0, 0});  // moves, unseen
      presentedWhileMinimised += render.presentedLastFrame() ? 1 : 0;
    }
    if (touchFrame >= 0 && Drive::frames == touchFrame + 6) PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    if (touchFrame >= 0 && Drive::frames == touchFrame + 9) Engine::Current().RequestQuit();
  });
  FramePacer::SetIdleWaitForTests(nullptr);
  EXPECT_EQ(result.exitCode, 0);
  ASSERT_EQ(sleepBeforeTouch, 3);
  EXPECT_EQ(touchFrame, framesAtTouchSleep);  // the first frame after the sleep
  EXPECT_EQ(presentedWhileMinimised, 0u);
  // The first frame, and the first frame back (the touch itself changes nothing on screen).
  EXPECT_EQ(result.presentedFrames, 2u);
}

// Frames far over their period bring the world's scale down within a few frames, as far as their
// overrun asks; the world is then drawn into fewer pixels and stretched to the window.
TEST(WindowLoop, SlowFramesDrawTheWorldAtALowerScale) {
  float scale = 1;
  int lowestFrom = -1;
  int64_t worldPixels = 0;
  const AppResult result = RunBoxScene([&](Drive& d) {
    auto& render = *Engine::Current().GetModule<RenderModule>();
    d.transform().SetPosition({0.01f * static_cast<float>(Drive::frames), 0, 0});  // every frame is drawn
    std::this_thread::sleep_for(std::chrono::milliseconds(35));  // every frame over twice its period
    scale = render.worldScale();
    if (scale <= 0.5f && lowestFrom < 0) lowestFrom = Drive::frames;
    if (Drive::frames >= 24) Engine::Current().RequestQuit();
  });
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scale, 0.5f);
  EXPECT_GE(lowestFrom, 0);
  EXPECT_LT(lowestFrom, 18);  // two judgements, not a step per twenty frames
  worldPixels = result.lastFrame.worldPixels;
  EXPECT_LT(worldPixels, 200 * 300);
  EXPECT_GT(worldPixels, 0);
}

// A launch does not know the device: a large window starts its world no larger than a
// 540x960 window's, where a small one starts at its full size.
TEST(WindowLoop, TheWorldStartsNoLargerThanAPhoneWindowsAndSmallWindowsDrawItWhole) {
  struct Case {
    int width, height;
    float firstScale;
  };
  for (const Case c : {Case{200, 300, 1.0f}, Case{1080, 1920, 0.5f}, Case{720, 1280, 0.7f}}) {
    AppOptions options = SmallWindow();
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    float firstScale = 0;
    const AppResult result = RunBoxScene(
        [&](Drive&) {
          if (Drive::frames == 1) firstScale = Engine::Current().GetModule<RenderModule>()->worldScale();
          if (Drive::frames >= 2) Engine::Current().RequestQuit();
        },
        options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(firstScale, c.firstScale) << c.width << "x" << c.height;
    EXPECT_LE(result.lastFrame.worldPixels, RenderModule::kStartWorldPixels) << c.width << "x" << c.height;
    EXPECT_GT(result.lastFrame.worldPixels, 0) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace platform
