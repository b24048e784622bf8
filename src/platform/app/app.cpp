#include "platform/app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/app/replay.h"
#include "platform/app/termination.h"
#include "platform/app/window.h"
#include "platform/app/window_loop.h"
#include "platform/audio/sound_source.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/effects/effects_module.h"
#include "platform/input/input.h"
#include "platform/render/render_module.h"
#include "platform/storage/device_locale.h"
#include "platform/storage/paths.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"

namespace platform {

void InstallModules(Engine& engine, const AppDesc& desc, Host host, render::Surface* surface,
                    const ReplaySetup& replays, bool audio) {
  engine.AddModule(std::make_unique<InputModule>());
  engine.AddModule(std::make_unique<TweenModule>());
  engine.AddModule(std::make_unique<UiModule>());
  if (audio) engine.AddModule(std::make_unique<AudioModule>(host != Host::Window));
  EffectsModule::Install(engine);
  // After the input module: the recorder sees the frame's touches, the player feeds the next's.
  if (!replays.recordFile.empty())
    engine.AddModule(std::make_unique<ReplayRecorder>(replays.recordFile, replays.seed, replays.width, replays.height));
  if (replays.replay) engine.AddModule(std::make_unique<ReplayPlayer>(*replays.replay));
  if (desc.modules) desc.modules(engine, host);
  if (host != Host::Test) engine.AddModule(std::make_unique<RenderModule>(surface));
}

namespace {

// Headless: the standard modules without a window, at a fixed frame time (a replay's own
// times while it lasts), for --frames frames or as long as a replay or the app asks.
AppResult RunHeadless(const AppDesc& desc, const AppOptions& options, const ReplaySetup& replays) {
  Engine engine;
  InstallModules(engine, desc, Host::Headless, nullptr, replays, !options.noAudio);
  if (desc.scenes) desc.scenes(engine);
  engine.LoadSceneNow(desc.firstScene);
  const std::vector<float>* times = replays.replay ? &replays.replay->frameTimes : nullptr;
  int64_t frames = options.frames;
  if (replays.replay) frames = std::max<int64_t>(frames, ReplayPlayer(*replays.replay).length());
  if (desc.headlessFrames) frames = std::max<int64_t>(frames, desc.headlessFrames(engine));
  for (int64_t frame = 0; frame < frames && !engine.quitRequested() && !TerminationRequested(); ++frame) {
    if (desc.finished && desc.finished(engine)) break;
    const bool recorded = times && frame < static_cast<int64_t>(times->size());
    engine.Frame(recorded ? (*times)[static_cast<std::size_t>(frame)] : 1.0f / 60.0f);
  }
  AppResult result;
  if (desc.headlessExitCode) result.exitCode = desc.headlessExitCode(engine);
  return result;
}

}  // namespace

AppResult RunApp(const AppDesc& desc, const AppOptions& options) {
  InstallTerminationHandler();
  if (!options.assetDir.empty()) Paths::SetAssetPath(options.assetDir);
  // The data folder first: a run that may not use it stops before anything has started.
  if (!options.dataDir.empty()) {
    Paths::SetPersistentDataPath(options.dataDir);
  } else {
    Paths::SetAppName(desc.name);
  }
  // One game per data folder: a second one would save over the first one's progress.
  if (Paths::DataFolderInUseByAnother()) {
    std::fprintf(stderr,
                 "%s: %s.\nClose the game that is running first, or start this one with --data-dir and another "
                 "folder.\n",
                 desc.title && *desc.title ? desc.title : desc.name, Paths::DataFolderLockProblem().c_str());
    return {.exitCode = 3};
  }
  if (!Paths::DataFolderLockProblem().empty()) Log::Info("data folder: " + Paths::DataFolderLockProblem());
  std::optional<Replay> replay;
  if (!options.replayFile.empty()) {
    std::string why;
    replay = Replay::Load(options.replayFile, &why);
    if (!replay) {
      std::fprintf(stderr, "--replay: %s\n", why.c_str());
      return {.exitCode = 2};
    }
  }
  // After every early return: the workers it starts must find the run going on.
  if (desc.prepare) desc.prepare(!options.noAudio);
  Clock::SetOffset(std::chrono::seconds(options.clockOffsetSeconds));
  DeviceLocale::SetChosen(options.language);
  const uint64_t seed = replay ? replay->seed
                               : options.seed.value_or(
                                     static_cast<uint64_t>(Clock::Now().time_since_epoch().count()) ^ 0x5EEDull);
  Random::InitState(seed);
  const ReplaySetup replays{.recordFile = options.recordFile,
                            .seed = seed,
                            .width = options.windowWidth,
                            .height = options.windowHeight,
                            .replay = replay ? &*replay : nullptr};

  std::string why;
  const bool windowed = !options.headless && (!options.screenshotFile.empty() || DisplayAvailable(&why));
  // A window that can show why asks once it is open (RunWindowLoop), so what the answer waits
  // for (files read on the workers `prepare` started) is made while the window and driver start.
  const bool windowAsks = windowed && desc.errorScene >= 0;
  if (const std::string cannot = desc.cannotRun && !windowAsks ? desc.cannotRun() : std::string(); !cannot.empty()) {
    Log::Error("cannot start: " + cannot);
    std::fprintf(stderr, "%s: cannot start: %s\n", desc.title && *desc.title ? desc.title : desc.name, cannot.c_str());
    return {.exitCode = 4};
  }
  if (!windowed) {
    if (!options.headless) Log::Info("running headless: " + why);
    return RunHeadless(desc, options, replays);
  }
  return RunWindowLoop(desc, options, replays);
}

}  // namespace platform
