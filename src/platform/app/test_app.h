#pragma once
// The headless harness every scene test uses: builds a scene without a window, with the standard
// modules of every host (input, tweens, interface, silent audio, effects), steps frames at a fixed
// frame time with a fixed seed, a temporary data folder and a frozen wall clock, and feeds
// touches the way a finger would.
//
//   TestApp app([] { BuildMyScene(); });      // or TestApp app(MyAppDesc());
//   app.Step(10);
//   app.Drag({100, 200}, {300, 260}, 12);

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app/app.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

struct TestAppOptions {
  float frameTime = 1.0f / 60.0f;
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // The wall clock starts frozen here; tests move it with AdvanceClock.
  Clock::TimePoint clockStart = Clock::TimePoint(std::chrono::seconds(1798761600));  // 2027-01-01 00:00 UTC
  // Adds modules (physics, rendering, services) after the application's, before the scene is built.
  std::function<void(Engine&)> setup;
  // Builds the first scene on construction; off to register more scenes or write files first.
  bool loadImmediately = true;
};

class TestApp {
 public:
  // A scene alone, as scene 0.
  explicit TestApp(SceneBuilder scene0, TestAppOptions options = {});
  // An application with its own modules and scenes.
  explicit TestApp(const AppDesc& desc, TestAppOptions options = {});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  float frameTime() const { return options_.frameTime; }

  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Steps until pred holds (checked after each frame); false if maxFrames ran out first.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames);

  // Pointer events land at the start of the next frame.
  void TouchDown(Vec2 position, int finger = 0);
  void TouchMove(Vec2 position, int finger = 0);
  void TouchUp(Vec2 position, int finger = 0);
  // Down, one frame, up, one frame.
  void Tap(Vec2 position, int finger = 0);
  // The Back button (Escape), then one frame.
  void PressBack();
  // Taps the visible control of that name (or path suffix) at its centre, as a person would;
  // false, with nothing tapped, when it is hidden, covered or not interactable.
  bool TapControl(std::string_view name, int finger = 0);
  // Down at from, moves in even steps over `frames` frames, up at to; one frame per event.
  void Drag(Vec2 from, Vec2 to, int frames, int finger = 0);

  void AdvanceClock(std::chrono::system_clock::duration d);

 private:
  AppDesc desc_;
  TestAppOptions options_;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform
