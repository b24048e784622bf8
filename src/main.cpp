// The quintaro executable: the game scene, windowed when a display is there, headless otherwise.
// Desktop and test flags as in platform/app/options.h, plus --dump-state FILE: at exit, write
// the live game state as one JSON object.

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/level_library.h"
#include "content/scene.h"
#include "content/scene_view.h"
#include "content/state_dump.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/options.h"
#include "platform/app/window.h"
#include "platform/audio/sound_source.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/render/renderer.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/app_rating.h"
#include "platform/storage/paths.h"
#include "platform/tween/tween.h"

namespace {

struct GameArgs {
  platform::AppOptions app;
  std::string dumpState;
};

GameArgs Parse(int argc, char** argv) {
  GameArgs args;
  std::vector<const char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dump-state") {
      if (i + 1 >= argc) {
        args.app.error = "--dump-state needs a file";
        return args;
      }
      args.dumpState = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  args.app = platform::ParseAppOptions(static_cast<int>(rest.size()), rest.data());
  return args;
}

bool WriteDump(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << game::DumpState().dump(2) << "\n";
  if (!out) platform::Log::Error("cannot write state to " + path);
  return static_cast<bool>(out);
}

// The mouse is finger 0; touches keep their SDL finger ids.
void FeedInput(const SDL_Event& e, glm::ivec2 windowSize) {
  auto flip = [&](int x, int y) { return platform::Vec2(float(x), float(windowSize.y - y)); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID) platform::Input::Feed(0, platform::PointerEvent::Down, flip(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
        platform::Input::Feed(0, platform::PointerEvent::Move, flip(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) platform::Input::Feed(0, platform::PointerEvent::Up, flip(e.button.x, e.button.y));
      break;
    default:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  GameArgs args = Parse(argc, argv);
  if (!args.app.error.empty() || args.app.help) {
    std::fprintf(args.app.help ? stdout : stderr, "%s%s%s\n  --dump-state FILE at exit, write the game state as JSON\n",
                 args.app.error.c_str(), args.app.error.empty() ? "" : "\n", platform::AppOptionsUsage());
    return args.app.help ? 0 : 2;
  }
  if (!args.app.dataDir.empty()) platform::Paths::SetPersistentDataPath(args.app.dataDir);
  if (!args.app.levelFile.empty()) game::LevelLibrary::SetSingleLevelFile(args.app.levelFile);
  platform::Random::InitState(args.app.seed.value_or(static_cast<uint64_t>(SDL_GetTicks64()) ^ 0x5EEDull));

  std::string why;
  const bool windowed = !args.app.headless && platform::DisplayAvailable(&why);
  if (!args.app.headless && !windowed) platform::Log::Info("running headless: " + why);

  platform::Engine engine;
  engine.AddModule(std::make_unique<platform::InputModule>());
  engine.AddModule(std::make_unique<platform::PhysicsModule>());
  engine.AddModule(std::make_unique<platform::TweenModule>());
  engine.AddModule(std::make_unique<platform::AudioModule>(!windowed));
  engine.RegisterScene(0, game::BuildGameScene);

  std::unique_ptr<platform::Window> window;
  platform::render::Renderer renderer;
  if (windowed) {
    platform::WindowDesc desc;
    desc.width = args.app.windowWidth;
    desc.height = args.app.windowHeight;
    window = platform::Window::Create(desc, &why);
    if (!window || !renderer.Init(window->gles(), &why)) {
      platform::Log::Error("cannot open the game window: " + why);
      return 1;
    }
  }

  platform::AppRating::CountLaunch();  // the prompt's own rules count launches
  engine.LoadSceneNow(0);
  game::SceneView view;
  platform::FramePacer pacer;
  const float fixedFrame = 1.0f / 60.0f;
  // Headless runs (and screenshots) last --frames frames at a fixed frame time; a window runs
  // in real time until it is closed.
  const int frames = windowed && args.app.screenshotFile.empty() ? -1 : args.app.frames;
  float dt = fixedFrame;
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    if (window) {
      const glm::ivec2 size = window->size();
      if (!window->PumpEvents([&](const SDL_Event& e) { FeedInput(e, size); })) break;
    }
    platform::AdNetwork::Get().Poll(dt);
    engine.Frame(dt);
    if (engine.quitRequested()) break;
    if (window) {
      const glm::ivec2 pixels = window->drawableSize();
      view.Draw(renderer, pixels);
      if (!args.app.screenshotFile.empty() && frame + 1 == frames)
        platform::render::WritePng(args.app.screenshotFile, pixels.x, pixels.y,
                                   platform::render::Renderer::ReadPixels(pixels));
      window->Swap();
      const float measured = pacer.EndFrame(platform::Time::targetFrameRate);
      dt = args.app.screenshotFile.empty() ? measured : fixedFrame;
    }
  }
  const bool dumped = args.dumpState.empty() || WriteDump(args.dumpState);
  // Shared GPU resources (meshes, textures) live in statics that go at exit: the context they
  // belong to must still be there then, so the window is left for the process exit to close.
  if (window) (void)window.release();
  return dumped ? 0 : 1;
}
