#pragma once
// One description of an application and one way to start it, whatever the host: a desktop
// window (or a hidden one for --screenshot), a headless run, or the test harness. Every host
// gets the same standard modules, so what a test taps is what a player taps.
//
//   const platform::AppDesc desc{
//       .name = "mygame",
//       .title = "My Game",
//       .modules = [](platform::Engine& e, platform::Host) { e.AddModule(std::make_unique<PhysicsModule>()); },
//       .scenes = [](platform::Engine& e) { e.RegisterScene(0, BuildScene); },
//   };
//   return platform::RunApp(desc, platform::ParseAppOptions(argc, argv)).exitCode;

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace platform {

namespace render {
class Surface;
}

enum class Host {
  Window,     // a desktop window, paced to Time::targetFrameRate, asleep while nothing moves
  Offscreen,  // a hidden window stepped at a fixed frame time, for --screenshot
  Headless,   // no window: a fixed frame time (or a replay's), for --frames frames
  Test,       // the test harness (TestApp)
};

struct AppDesc {
  const char* name = "app";  // names the per-user data folder and the test harness's folders
  const char* title = "";    // the window title
  // The application's own modules, installed after the standard ones and before rendering.
  std::function<void(Engine&, Host)> modules;
  // Runs first, before the window opens: starts on workers what the first scene will need, so it
  // is made while the window and driver start up. Called once per run (not by the test harness,
  // whose scenes make the same things when they need them); it should not block. `audio` is
  // false when the run has no audio (--no-audio): no sound need be made.
  std::function<void(bool audio)> prepare;
  // Registers the scenes; `firstScene` is built before the first frame.
  std::function<void(Engine&)> scenes;
  int firstScene = 0;
  // Asked once `prepare` has run (a window with an `errorScene` asks once it is open): why the
  // app cannot run at all (empty: it can). A headless run then refuses at once with the reason
  // on standard error; a window shows `errorScene` instead of the first scene. Either way the
  // run exits with 4.
  std::function<std::string()> cannotRun;
  int errorScene = -1;
  // A window presents this colour the moment it opens, before anything loads, so the player
  // sees the app at once (the first scene's splash usually wears it too). Alpha 0: no such frame.
  glm::vec4 firstFrameColor{0.0f};
  // Headless runs last --frames frames, or longer when a replay or this asks for more...
  std::function<int64_t(Engine&)> headlessFrames;
  // ...and end early, before a frame, once this holds.
  std::function<bool(Engine&)> finished;
  // The exit status of a headless run, asked while the engine is still there.
  std::function<int(Engine&)> headlessExitCode;
};

struct AppResult {
  int exitCode = 0;              // 0; 1 when no window, GL or screenshot could be had; 2 for a bad replay;
                                 // 3 when another running game holds the data folder; 4 when the app
                                 // cannot run (AppDesc::cannotRun)
  render::FrameStats lastFrame;  // draw calls of the last frame (3D passes and interface), windowed
  uint64_t presentedFrames = 0;  // windowed: frames drawn and shown (a still screen shows none)
};

struct Replay;

// What a run records (--record) or plays back (--replay).
struct ReplaySetup {
  std::string recordFile;  // empty: nothing recorded
  uint64_t seed = 0;
  int width = 0, height = 0;
  const Replay* replay = nullptr;  // null: nothing played back
};

// The standard modules, in frame order: input, tweens, the interface's event system, audio (on
// a silent device unless in a visible window; none without `audio`), engine effects, the replay recorder and player
// when asked for, then desc.modules, then rendering into `surface` (no rendering module in the
// test harness; without a surface it draws nothing but still advances particles and trails).
void InstallModules(Engine& engine, const AppDesc& desc, Host host, render::Surface* surface = nullptr,
                    const ReplaySetup& replays = {}, bool audio = true);

// Seeds chance (from --seed, a replay, or the clock), sets the data folder (--data-dir, or the
// per-user folder named after desc.name), installs the modules, builds the first scene and runs
// frames: in a window while it is open, offscreen up to the screenshot, headless for its frames.
// Without a display (and no --screenshot) it says why and runs headless.
AppResult RunApp(const AppDesc& desc, const AppOptions& options);

}  // namespace platform
