// quintaro-clips: makes the daily power-up screen's clip of one power-up. It plays the game scene
// offscreen on a small staged level with the power-up on, the autoplayer throwing by touch,
// records the frames the game's renderer draws (without the interface), blends the clip's end
// into its start so it loops without a jump, and encodes it with FFmpeg's libraries.
//   quintaro-clips                 all seven, from tools/clips/stages/ into the asset folder
//   quintaro-clips --power-up N --stage FILE --out FILE.mp4 [--seconds S]
// `make clips` runs the first. Each clip is made in a process of its own, as each is a launch.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "autoplay/auto_player.h"
#include "clip_encoder.h"
#include "content/daily_power_up_screen.h"
#include "content/level_library.h"
#include "content/scene.h"
#include "game/nrbf/game_data.h"
#include "game/nrbf/save_file.h"
#include "platform/app/options.h"
#include "platform/app/window_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/effects/effects_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "platform/sdk/services_module.h"
#include "platform/ui/canvas.h"

namespace {

struct ClipArgs {
  int powerUp = 0;
  std::string stage;
  std::string out;
  double seconds = 3.0;
};

constexpr int kGameRate = 60;
constexpr int kClipRate = 30;
// The last part of the recording is blended into the first, so the loop has no seam.
constexpr int kBlendFrames = 12;
constexpr float kClipFieldOfView = 20.0f;
constexpr float kClipPitch = 7.0f;

bool ParseArgs(int argc, char** argv, ClipArgs& a) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--power-up") a.powerUp = std::atoi(value.c_str());
    else if (flag == "--stage") a.stage = value;
    else if (flag == "--out") a.out = value;
    else if (flag == "--seconds") a.seconds = std::atof(value.c_str());
    else return false;
  }
  return a.powerUp >= 1 && a.powerUp <= 7 && !a.stage.empty() && !a.out.empty() && a.seconds >= 1 && a.seconds <= 10;
}

// Frames kept by the recorder; it outlives the engine that fills it.
struct Recording {
  int first = 0;  // game frames skipped before the first kept one
  int count = 0;  // frames wanted
  glm::ivec2 size{0};
  std::vector<std::vector<uint8_t>> frames;
  bool done() const { return static_cast<int>(frames.size()) >= count; }
};

// Records what the world camera draws: every canvas is switched off, every second game frame
// is kept, from `first` on.
class ClipRecorder : public platform::EngineModule {
 public:
  explicit ClipRecorder(Recording& out) : out_(out) {}

  void LateFrame() override {
    auto& engine = platform::Engine::Current();
    for (const auto& o : engine.objects())
      if (auto* canvas = o->GetComponent<platform::Canvas>(); canvas && canvas->enabled()) canvas->SetEnabled(false);
    // Closer than in play, where the view must show the way ahead: the clip is about the ball.
    // Looking less steeply down keeps the throw's arc, not the ground, in the middle.
    if (auto* camera = platform::Camera::main()) {
      camera->fieldOfView = kClipFieldOfView;
      camera->transform().SetLocalEulerAngles({kClipPitch, 0, 0});
    }
    if (hooked_) return;
    if (auto* render = engine.GetModule<platform::RenderModule>()) {
      // Holds only the recording, which outlives the engine and every module in it.
      render->SetFrameCapture([out = &out_, seen = 0](glm::ivec2 size, const std::vector<uint8_t>& rgba) mutable {
        const int frame = seen++;
        if (frame < out->first || (frame - out->first) % (kGameRate / kClipRate) != 0 || out->done()) return;
        out->size = size;
        out->frames.push_back(rgba);
      });
      hooked_ = true;
    }
  }

 private:
  Recording& out_;
  bool hooked_ = false;
};

// Frame i of the loop shows recorded frame i, except the first few, which fade from the frames
// that follow the loop's last one: played round, the end runs on into the start.
std::vector<uint8_t> LoopFrame(const std::vector<std::vector<uint8_t>>& recorded, int i, int loopLength) {
  if (i >= kBlendFrames) return recorded[static_cast<std::size_t>(i)];
  const auto& tail = recorded[static_cast<std::size_t>(loopLength + i)];
  const auto& head = recorded[static_cast<std::size_t>(i)];
  const float t = static_cast<float>(i + 1) / static_cast<float>(kBlendFrames + 1);
  std::vector<uint8_t> out(head.size());
  for (std::size_t k = 0; k < head.size(); ++k)
    out[k] = static_cast<uint8_t>(static_cast<float>(tail[k]) * (1.0f - t) + static_cast<float>(head[k]) * t + 0.5f);
  return out;
}

}  // namespace

// Runs this tool once per power-up, with the clip names the game plays.
int MakeAll(const char* self) {
  const auto& clips = game::PowerUpClips();
  int failed = 0;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const std::filesystem::path out = std::filesystem::path(QUINTARO_ASSET_DIR) / clips[i];
    const std::filesystem::path stage = std::filesystem::path(QUINTARO_CLIP_STAGES) / out.filename().replace_extension(".json");
    std::filesystem::create_directories(out.parent_path());
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string n = std::to_string(i + 1), stageArg = stage.string(), outArg = out.string();
      ::execl(self, self, "--power-up", n.c_str(), "--stage", stageArg.c_str(), "--out", outArg.c_str(), nullptr);
      ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  std::uintmax_t total = 0;
  for (const auto& clip : clips) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(QUINTARO_ASSET_DIR) / clip, ec);
    if (!ec) total += size;
  }
  std::printf("clips: %zu made, %d failed, %ju bytes in all\n", clips.size() - static_cast<std::size_t>(failed), failed,
              static_cast<std::uintmax_t>(total));
  return failed ? 1 : 0;
}

int main(int argc, char** argv) {
  if (argc == 1) return MakeAll(argv[0]);
  ClipArgs args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "usage: quintaro-clips [--power-up 1-7 --stage FILE --out FILE.mp4 [--seconds 1-10]]\n");
    return 2;
  }
  // A fresh data folder holding a save with this many power-ups on, so the staged level is
  // played with them.
  const auto data = std::filesystem::temp_directory_path() / ("quintaro-clips-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  game::GameData saved;
  saved.savedCurrentLevel = 1;
  saved.savedUILevel = 1;
  saved.savedAbGroupAdsName = "Level1_Ads";
  saved.timesSaved = 1;
  saved.savedPowerUpsUnlocked = args.powerUp;
  saved.savedHasPowerUp = true;
  if (!game::SaveRecord(data / "gameSaveData.dat", saved)) return 1;
  game::LevelLibrary::SetSingleLevelFile(args.stage);

  const int loopLength = static_cast<int>(args.seconds * kClipRate);
  // The splash steps aside after a second and a half; the autoplayer waits for it.
  const int first = 100;
  platform::AppOptions app;
  app.dataDir = data.string();
  app.windowWidth = 480;
  app.windowHeight = 360;
  app.seed = 7;
  app.screenshotFile = (data / "last.png").string();
  app.frames = first + (loopLength + kBlendFrames) * (kGameRate / kClipRate) + 2;

  Recording recording;
  recording.first = first;
  recording.count = loopLength + kBlendFrames;
  platform::WindowLoopConfig config;
  config.title = "Quintaro clips";
  config.setup = [&](platform::Engine& engine) {
    engine.AddModule(std::make_unique<platform::PhysicsModule>());
    platform::ServicesModule::Install(engine);
    platform::EffectsModule::Install(engine);
    bot::AutoPlayerOptions autoplay;
    autoplay.advance = false;
    autoplay.touchOrigin = {app.windowWidth * 0.2f, app.windowHeight * 0.25f};
    engine.AddModule(std::make_unique<bot::AutoPlayer>(autoplay));
    engine.AddModule(std::make_unique<ClipRecorder>(recording));
  };
  config.scenes = [](platform::Engine& engine) { engine.RegisterScene(0, game::BuildGameScene); };
  const auto result = platform::RunWindowLoop(app, config);
  int rc = 0;
  if (result.exitCode != 0 || !recording.done()) {
    std::fprintf(stderr, "clips: the game run ended before the clip was recorded (%zu of %d frames)\n",
                 recording.frames.size(), recording.count);
    rc = 1;
  } else {
    clips::ClipEncoder encoder;
    clips::EncoderSettings settings;
    settings.width = recording.size.x;
    settings.height = recording.size.y;
    settings.frameRate = kClipRate;
    std::string error;
    bool ok = encoder.Open(args.out, settings, error);
    for (int i = 0; ok && i < loopLength; ++i) ok = encoder.Add(LoopFrame(recording.frames, i, loopLength), error);
    ok = ok && encoder.Finish(error);
    if (!ok) {
      std::fprintf(stderr, "clips: %s: %s\n", args.out.c_str(), error.c_str());
      rc = 1;
    } else {
      std::printf("clips: wrote %s (%d frames, %ju bytes)\n", args.out.c_str(), loopLength,
                  static_cast<std::uintmax_t>(std::filesystem::file_size(args.out)));
    }
  }
  std::filesystem::remove_all(data);
  return rc;
}
