// The quintaro executable: the game scene, windowed when a display is there (or offscreen for
// --screenshot), headless otherwise. Desktop and test flags as in platform/app/options.h, plus
// --dump-state FILE: at exit, write the live game state as one JSON object;
// --record FILE: write the seed and every touch with its frame; --replay FILE: play one back.

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/auto_player.h"
#include "content/level_library.h"
#include "platform/app/replay.h"
#include "content/scene.h"
#include "content/state_dump.h"
#include "platform/app/options.h"
#include "platform/app/window.h"
#include "platform/app/window_loop.h"
#include "platform/audio/sound_source.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/effects/effects_module.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/sdk/services_module.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"

namespace {

struct GameArgs {
  platform::AppOptions app;
  std::string dumpState;
  std::string record;
  std::string replayFile;
  std::string autoplayReport;
  std::optional<platform::Replay> replay;
};

GameArgs Parse(int argc, char** argv) {
  GameArgs args;
  std::vector<const char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dump-state" || a == "--record" || a == "--replay" || a == "--autoplay-report") {
      if (i + 1 >= argc) {
        args.app.error = a + " needs a file";
        return args;
      }
      (a == "--dump-state"  ? args.dumpState
       : a == "--record"    ? args.record
       : a == "--replay"    ? args.replayFile
                            : args.autoplayReport) = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  args.app = platform::ParseAppOptions(static_cast<int>(rest.size()), rest.data());
  if (args.app.error.empty() && !args.replayFile.empty()) {
    std::string why;
    args.replay = platform::Replay::Load(args.replayFile, &why);
    if (!args.replay) args.app.error = "--replay: " + why;
  }
  return args;
}

// Keeps the latest state of each frame and writes it when the engine goes, so the file holds
// the state at exit however the run ended (frame count, closed window).
class StateDumpModule : public platform::EngineModule {
 public:
  explicit StateDumpModule(std::string path) : path_(std::move(path)) {}
  ~StateDumpModule() override {
    std::ofstream out(path_, std::ios::trunc);
    out << last_.dump(2) << "\n";
    if (!out) platform::Log::Error("cannot write state to " + path_);
  }
  void LateFrame() override { last_ = game::DumpState(); }

 private:
  std::string path_;
  nlohmann::json last_ = nlohmann::json::object();
};

// After the input module: the recorder sees the frame's touches, the player feeds the next's.
void AddGameModules(platform::Engine& engine, const GameArgs& args, uint64_t seed) {
  engine.AddModule(std::make_unique<platform::PhysicsModule>());
  platform::ServicesModule::Install(engine);
  platform::EffectsModule::Install(engine);
  if (!args.dumpState.empty()) engine.AddModule(std::make_unique<StateDumpModule>(args.dumpState));
  if (!args.record.empty())
    engine.AddModule(std::make_unique<platform::ReplayRecorder>(args.record, seed, args.app.windowWidth, args.app.windowHeight));
  if (args.replay) engine.AddModule(std::make_unique<platform::ReplayPlayer>(*args.replay));
  if (args.app.autoplayLevels > 0) {
    bot::AutoPlayerOptions o;
    o.levels = args.app.autoplayLevels;
    o.touchOrigin = {args.app.windowWidth * 0.2f, args.app.windowHeight * 0.25f};
    engine.AddModule(std::make_unique<bot::AutoPlayer>(o));
  }
}

// The autoplayer's table once it has played its levels, or as far as it got.
int ReportAutoplay(platform::Engine& engine, const std::string& file) {
  auto* player = engine.GetModule<bot::AutoPlayer>();
  if (!player) return 0;
  std::fputs(bot::FormatReport(player->reports()).c_str(), stdout);
  if (!file.empty()) {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& r : player->reports()) all.push_back(bot::ToJson(r));
    if (!platform::WriteFileAtomic(file, all.dump(1) + "\n")) platform::Log::Error("cannot write " + file);
  }
  return player->done() ? 0 : 1;
}

// Headless: the same modules without a window, at a fixed frame time, for --frames frames.
int RunHeadless(const GameArgs& args, uint64_t seed) {
  platform::Engine engine;
  engine.AddModule(std::make_unique<platform::InputModule>());
  engine.AddModule(std::make_unique<platform::TweenModule>());
  engine.AddModule(std::make_unique<platform::UiModule>());
  engine.AddModule(std::make_unique<platform::AudioModule>(true));
  AddGameModules(engine, args, seed);
  engine.AddModule(std::make_unique<platform::RenderModule>(nullptr));
  engine.RegisterScene(0, game::BuildGameScene);
  engine.LoadSceneNow(0);
  // A replay runs at its recorded frame times, to its end at least.
  const std::vector<float>* times = args.replay ? &args.replay->frameTimes : nullptr;
  int64_t frames = args.app.frames;
  if (args.replay) frames = std::max<int64_t>(frames, platform::ReplayPlayer(*args.replay).length());
  auto* autoplayer = engine.GetModule<bot::AutoPlayer>();
  // Autoplay runs until its levels are played, with a generous bound of ten minutes of game
  // time per level so a level it cannot finish still ends the run.
  if (autoplayer) frames = std::max<int64_t>(frames, int64_t{args.app.autoplayLevels} * 36000);
  for (int64_t frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
    if (autoplayer && autoplayer->done()) break;
    const bool recorded = times && frame < static_cast<int64_t>(times->size());
    engine.Frame(recorded ? (*times)[static_cast<std::size_t>(frame)] : 1.0f / 60.0f);
  }
  return ReportAutoplay(engine, args.autoplayReport);
}

}  // namespace

int main(int argc, char** argv) {
  GameArgs args = Parse(argc, argv);
  if (!args.app.error.empty() || args.app.help) {
    std::fprintf(args.app.help ? stdout : stderr, "%s%s%s\n  --dump-state FILE at exit, write the game state as JSON\n"
                 "  --record FILE     write the seed and every touch with its frame\n"
                 "  --replay FILE     play a recording back (headless: at its own frame times)\n"
                 "  --autoplay-report FILE  with --autoplay: write each level's result as JSON\n",
                 args.app.error.c_str(), args.app.error.empty() ? "" : "\n", platform::AppOptionsUsage());
    return args.app.help ? 0 : 2;
  }
  if (!args.app.dataDir.empty()) platform::Paths::SetPersistentDataPath(args.app.dataDir);
  platform::Clock::SetOffset(std::chrono::seconds(args.app.clockOffsetSeconds));
  if (!args.app.levelFile.empty()) game::LevelLibrary::SetSingleLevelFile(args.app.levelFile);
  const uint64_t seed = args.replay ? args.replay->seed
                                    : args.app.seed.value_or(
                                          static_cast<uint64_t>(platform::Clock::Now().time_since_epoch().count()) ^ 0x5EEDull);
  platform::Random::InitState(seed);

  std::string why;
  const bool windowed = !args.app.headless && (!args.app.screenshotFile.empty() || platform::DisplayAvailable(&why));
  if (!windowed) {
    if (!args.app.headless) platform::Log::Info("running headless: " + why);
    return RunHeadless(args, seed);
  }
  platform::WindowLoopConfig config;
  config.setup = [&args, seed](platform::Engine& engine) { AddGameModules(engine, args, seed); };
  config.scenes = [](platform::Engine& engine) { engine.RegisterScene(0, game::BuildGameScene); };
  return platform::RunWindowLoop(args.app, config).exitCode;
}
