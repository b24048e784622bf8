#include "demo_runner.h"


#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "demo_scene.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/options.h"
#include "platform/app/window.h"
#include "platform/app/window_events.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"

using namespace platform;

namespace demo {

int Run(const AppOptions& options) {
  const bool screenshot = !options.screenshotFile.empty();
  if (screenshot) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  if (!screenshot && !DisplayAvailable(&why)) {
    std::fprintf(stderr,
                 "quintaro-demo: cannot open a window: %s.\n"
                 "Run it on a desktop, or render offscreen: quintaro-demo --screenshot demo.png\n",
                 why.c_str());
    return 1;
  }
  std::unique_ptr<Window> window = Window::Create(
      {.title = "Quintaro demo", .width = options.windowWidth, .height = options.windowHeight, .hidden = screenshot},
      &why);
  if (!window) {
    std::fprintf(stderr, "quintaro-demo: %s\n", why.c_str());
    return 1;
  }

  Engine engine;
  engine.AddModule(std::make_unique<InputModule>());
  engine.AddModule(std::make_unique<TweenModule>());
  engine.AddModule(std::make_unique<UiModule>());
  engine.AddModule(std::make_unique<AudioModule>(screenshot));
  auto& render = engine.AddModule(std::make_unique<RenderModule>(window.get()));
  if (!render.ready()) return 1;
  const glm::ivec2 size = window->drawableSize();
  Screen::width = size.x;
  Screen::height = size.y;
  Screen::dpi = 160.0f * window->pixelDensity();
  engine.RegisterScene(0, demo::BuildDemoScene);
  engine.LoadSceneNow(0);

  FramePacer pacer;
  int frame = 0;
  const int frames = std::max(options.frames, 1);
  bool typing = false;
  while (!engine.quitRequested()) {
    const bool open = window->PumpEvents([&](const SDL_Event& e) {
      if (FeedPointerEvent(e, *window)) return;
      if (e.type == SDL_TEXTINPUT) EventSystem::FeedText(e.text.text);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) EventSystem::FeedKey(EventSystem::Key::Backspace);
      if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
        EventSystem::FeedKey(EventSystem::Key::Enter);
      }
    });
    if (!open) break;
    const glm::ivec2 now = window->drawableSize();
    Screen::width = now.x;
    Screen::height = now.y;
    // The on-screen keyboard (on touch devices) follows the focused number field.
    const bool wantText = EventSystem::current() != nullptr && EventSystem::current()->focused.get() != nullptr;
    if (wantText != typing) {
      wantText ? SDL_StartTextInput() : SDL_StopTextInput();
      typing = wantText;
    }
    if (screenshot && frame == frames - 1) render.RequestScreenshot(options.screenshotFile);
    // Screenshots step fixed frames so the picture is the same on every machine.
    const float dt = screenshot ? 1.0f / 60.0f : pacer.EndFrame(Time::targetFrameRate);
    engine.Frame(dt);
    ++frame;
    if (screenshot && frame >= frames) {
      lastDrawCalls = render.lastStats().drawCalls + render.lastStats().shadowDrawCalls;
      return render.screenshotWritten() ? 0 : 1;
    }
  }
  return 0;
}

}  // namespace demo
