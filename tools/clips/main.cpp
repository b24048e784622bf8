// quintaro-clips: makes the daily power-up screen's clip of one power-up. It plays the game scene
// offscreen on a small staged level with the power-up on, throwing by touch as a person would,
// records the frames the game's renderer draws (without the interface), blends the clip's end
// into its start so it loops without a jump, and encodes it with FFmpeg's libraries.
//   quintaro-clips                 all seven, from tools/clips/stages/ into the asset folder
//   quintaro-clips --power-up N --stage FILE --out FILE.ivf [--seconds S]
// `make clips` runs the first. Each clip is made in a process of its own, as each is a launch.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "clip_encoder.h"
#include "content/daily_power_up_screen.h"
#include "content/game_app.h"
#include "content/level_library.h"
#include "game/nrbf/game_data.h"
#include "game/nrbf/save_file.h"
#include "platform/app/app.h"
#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "player/player.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "platform/ui/canvas.h"

namespace {

struct ClipArgs {
  int powerUp = 0;
  std::string stage;
  std::string out;
  double seconds = 0;  // 0: the show's own length
};

constexpr int kGameRate = 60;
constexpr int kClipRate = 30;
// The last part of the recording is blended into the first, so the loop has no seam.
constexpr int kBlendFrames = 12;
constexpr float kClipFieldOfView = 20.0f;
constexpr float kClipPitch = 7.0f;
constexpr int kThrowFrame = 100;

bool ParseArgs(int argc, char** argv, ClipArgs& a) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--power-up") a.powerUp = std::atoi(value.c_str());
    else if (flag == "--stage") a.stage = value;
    else if (flag == "--out") a.out = value;
    else if (flag == "--seconds") a.seconds = std::atof(value.c_str());
    else return false;
  }
  return a.powerUp >= 1 && a.powerUp <= 7 && !a.stage.empty() && !a.out.empty() &&
         (a.seconds == 0 || (a.seconds >= 1 && a.seconds <= 10));
}

// One power-up's show: a throw from the first passer through `target` rising at `rise`, and taps
// at these seconds after the release (a flap, for the flappy ball).
struct Show {
  platform::Vec3 target;
  float rise;
  std::vector<float> taps;
  double seconds = 3.0;  // the loop's length
};

// In unlock order; the staged levels put each power-up's props where these throws go.
const Show kShows[] = {
    {{7.3f, 1.6f, 0}, 6, {}, 2.2},     // fire: flat, smashing through the obstacle
    {{3.6f, 0.2f, 0}, 7, {}},          // digger: onto the floor, bouncing on
    {{3.2f, 0.2f, 0}, 9, {}, 4.0},     // black hole: onto the floor, where it comes to rest
    {{3.9f, -0.3f, 0}, 8, {}},         // water: into the pool, bouncing out
    {{7.3f, 1.6f, 0}, 10, {}},         // magnet: past the coins
    {{4.6f, 1.2f, 0}, 7, {0.3f, 0.6f}},  // flappy: short, flapped on
    {{7.3f, 1.6f, 0}, 10, {}},         // coin: along the coins
};

// Plays the show by touch, as a person would: once the splash has gone and the ball has sat in
// the first passer's hands a moment, a quarter-second drag, then the taps.
class ShowPlayer : public platform::EngineModule {
 public:
  ShowPlayer(const Show& show, platform::Vec2 origin, int startFrame) : show_(show), origin_(origin), start_(startFrame) {}

  void PollInput() override {
    using platform::PointerEvent;
    const int frame = frame_++;
    auto* p = game::Player::player;
    if (!p) return;
    if (frame == start_) drag_ = DragFor(*p);
    const int step = frame - start_;
    if (step < 0 || step > kDragFrames + 1 + kTapFrames) return;
    if (step == 0) platform::Input::Feed(0, PointerEvent::Down, origin_);
    else if (step <= kDragFrames) platform::Input::Feed(0, PointerEvent::Move, origin_ + drag_ * (float(step) / kDragFrames));
    else if (step == kDragFrames + 1) platform::Input::Feed(0, PointerEvent::Up, origin_ + drag_);
    for (float t : show_.taps) {
      const int at = kDragFrames + 1 + static_cast<int>(t * kGameRate);
      if (step == at) platform::Input::Feed(0, PointerEvent::Down, origin_);
      if (step == at + 1) platform::Input::Feed(0, PointerEvent::Up, origin_);
    }
  }

 private:
  static constexpr int kDragFrames = 15;
  static constexpr int kTapFrames = 4 * kGameRate;

  // The drag whose throw passes through the target: the game turns drag pixels into velocity.
  platform::Vec2 DragFor(const game::Player& p) const {
    const platform::Vec3 from = p.transform().position();
    const float g = p.ballGravity, dy = show_.target.y - from.y, vy = show_.rise;
    const float t = (vy + std::sqrt(std::max(0.0f, vy * vy - 2 * g * dy))) / g;
    return {(show_.target.x - from.x) / t / p.ballForceForward, vy / p.ballForceUp};
  }

  Show show_;
  platform::Vec2 origin_;
  int start_;
  int frame_ = 0;
  platform::Vec2 drag_{0.0f};
};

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
    std::fprintf(stderr, "usage: quintaro-clips [--power-up 1-7 --stage FILE --out FILE.ivf [--seconds 1-10]]\n");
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

  const Show& show = kShows[args.powerUp - 1];
  const int loopLength = static_cast<int>((args.seconds > 0 ? args.seconds : show.seconds) * kClipRate);
  // The splash steps aside after a second and a half; the clip starts just before the throw.
  const int first = kThrowFrame - 12;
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
  // The game as it ships, on a hidden window stepped at a fixed frame time, with the autoplayer
  // throwing and the recorder keeping the frames.
  platform::AppDesc desc = game::GameApp();
  desc.title = "Quintaro clips";
  desc.modules = [&, gameModules = desc.modules](platform::Engine& engine, platform::Host host) {
    gameModules(engine, host);
    engine.AddModule(std::make_unique<ShowPlayer>(show,
                                                  platform::Vec2(app.windowWidth * 0.2f, app.windowHeight * 0.25f), kThrowFrame));
    engine.AddModule(std::make_unique<ClipRecorder>(recording));
  };
  const auto result = platform::RunApp(desc, app);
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
