#include "platform/app/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/app_focus.h"
#include "platform/app/controller_rumble.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/window.h"
#include "platform/app/window_events.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/render/gl.h"
#include "platform/render/program_cache.h"
#include "platform/render/render_module.h"
#include "platform/storage/paths.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"

namespace platform {

namespace {

void ForwardKeys(const SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT) EventSystem::FeedText(e.text.text);
  if (e.type != SDL_KEYDOWN) return;
  if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && e.key.repeat == 0) Input::FeedBack();
  if (e.key.keysym.sym == SDLK_BACKSPACE) EventSystem::FeedKey(EventSystem::Key::Backspace);
  if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) EventSystem::FeedKey(EventSystem::Key::Enter);
}

void UpdateScreen(const Window& window) {
  const glm::ivec2 size = window.drawableSize();
  Screen::width = size.x;
  Screen::height = size.y;
  Screen::dpi = 160.0f * window.pixelDensity();
}

// Where the timed frames' work went, summed over them (seconds), and the slowest drawn frame's
// work with its share outside the render (a level loaded, a screen built).
struct PartSums {
  int frames = 0;
  double logic = 0, interfaceBuild = 0, gather = 0, shadows = 0, world = 0, upscale = 0, interface = 0, text = 0,
         present = 0;
  double slowest = 0, slowestLogic = 0;
  void Drawn(double work, const RenderModule::FrameParts& p) {
    if (work <= slowest) return;
    slowest = work;
    slowestLogic = work - p.total;
  }
  void Add(double work, const RenderModule::FrameParts& p) {
    ++frames;
    logic += work - p.total;
    interfaceBuild += p.interfaceBuild;
    gather += p.gather;
    shadows += p.draw.shadows;
    world += p.draw.world;
    upscale += p.draw.upscale;
    interface += p.draw.interface;
    text += p.draw.text;
    present += p.present;
  }
};

// The work of the drawn frames so far: median and 99th percentile against the 60 Hz period,
// and the mean of each part of the timed frames.
void LogFrameStats(const std::vector<float>& work, const PartSums& parts, const RenderModule& render) {
  std::vector<float> sorted = work;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return 1000.0 * sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
  const render::FrameStats& s = render.lastStats();
  const glm::ivec2 size = Screen::width > 0 ? glm::ivec2(Screen::width, Screen::height) : glm::ivec2(1);
  char line[384];
  std::snprintf(line, sizeof line,
                "frame-stats: %zu drawn, work p50 %.1f ms p99 %.1f ms, draws %d (+%d shadow), world fill %.2f, world scale %.2f",
                sorted.size(), at(0.5), at(0.99), s.drawCalls, s.shadowDrawCalls,
                static_cast<double>(s.worldPixels) / (static_cast<double>(size.x) * size.y), render.worldScale());
  Log::Info(line);
  if (parts.frames == 0) return;
  const double ms = 1000.0 / parts.frames;
  std::snprintf(line, sizeof line,
                "frame-parts: %d timed, mean ms: logic %.2f, interface build %.2f, gather %.2f, shadows %.2f, world %.2f, "
                "upscale %.2f, interface %.2f, text %.2f, present %.2f; interface fill %.2f; slowest %.1f ms, "
                "%.1f of it outside the render",
                parts.frames, parts.logic * ms, parts.interfaceBuild * ms, parts.gather * ms, parts.shadows * ms,
                parts.world * ms, parts.upscale * ms, parts.interface * ms, parts.text * ms, parts.present * ms,
                static_cast<double>(s.overlayPixels) / (static_cast<double>(size.x) * size.y), parts.slowest * 1000.0,
                parts.slowestLogic * 1000.0);
  Log::Info(line);
}

}  // namespace

AppResult RunWindowLoop(const AppDesc& desc, const AppOptions& options, const ReplaySetup& replays) {
  AppResult result;
  const bool screenshot = !options.screenshotFile.empty();
  if (screenshot) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  if (!screenshot && !DisplayAvailable(&why)) {
    std::fprintf(stderr, "cannot open a window: %s.\nRun on a desktop, or render offscreen with --screenshot FILE.\n",
                 why.c_str());
    result.exitCode = 1;
    return result;
  }
  std::unique_ptr<Window> window = Window::Create(
      {.title = desc.title, .width = options.windowWidth, .height = options.windowHeight, .hidden = screenshot},
      &why);
  if (!window) {
    std::fprintf(stderr, "%s\n", why.c_str());
    result.exitCode = 1;
    return result;
  }

  if (desc.firstFrameColor.a > 0.0f && !screenshot) {
    const glm::vec4 c = desc.firstFrameColor;
    gl::ClearColor(c.r, c.g, c.b, c.a);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    window->Swap();
    Log::Info("window: first frame presented");
  }

  // Programs linked once are kept in the data folder: the next launch's first frame skips that.
  render::ProgramCache::SetFolder(std::filesystem::path(Paths::PersistentDataPath()) / "programs");

  // Declared after the window so it goes first: GPU resources die while the context lives.
  Engine engine;
  InstallModules(engine, desc, screenshot ? Host::Offscreen : Host::Window, window.get(), replays, !options.noAudio);
  auto& render = *engine.GetModule<RenderModule>();
  if (!render.ready()) {
    result.exitCode = 1;
    return result;
  }
  // Bodies are drawn between their last two steps when the physics module is in use.
  if (engine.GetModule<PhysicsModule>()) {
    RenderModule::SetPoseSource([](const Transform& t) {
      const PhysicsModule* physics = PhysicsModule::Current();
      return physics ? physics->RenderMatrix(t) : t.localToWorld();
    });
  }
  UpdateScreen(*window);
  if (desc.scenes) desc.scenes(engine);
  // Asked as late as it can be: the window, driver and modules have started meanwhile.
  const std::string cannot = desc.cannotRun && desc.errorScene >= 0 ? desc.cannotRun() : std::string();
  if (!cannot.empty()) Log::Error("cannot start: " + cannot);
  // The first frame shows the scene's cover (a splash) alone; the rest is built on the next one.
  // Pictures step fixed frames and are built whole, so they stay the same.
  engine.LoadSceneNow(cannot.empty() ? desc.firstScene : desc.errorScene, !screenshot);

  InstallControllerRumble();
  struct RumbleGuard {
    ~RumbleGuard() { RemoveControllerRumble(); }
  } rumbleGuard;

  // A still screen sleeps: once a few frames in a row showed nothing new and no module needs the
  // next one soon, the loop waits for an event or the next timer instead of pacing. The few
  // frames let a short chain of next-frame steps finish before the loop nods off; the longest
  // sleep keeps logic that polls (a countdown to the second, a reply awaited) within a quarter
  // of a second of its time, and is long enough that those checks cost a still screen little.
  constexpr int kStillFramesBeforeSleep = 3;
  constexpr double kLongestSleep = 0.25;
  constexpr double kHiddenSleep = 0.25;  // minimised or hidden: nothing is drawn, logic ticks slowly
  // Drivers without a blocking wait (offscreen, dummy) would have SDL pump every millisecond,
  // which costs a sleeping window more than drawing at 60 Hz. They read no devices either, so the
  // loop naps in short steps and wakes for what is queued (a quit, a test's event).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool pollingDriver = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  auto waitForEvent = [pollingDriver](double seconds) {
    if (!pollingDriver) {
      SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000.0)));
      return;
    }
    constexpr auto kStep = std::chrono::milliseconds(15);  // under a frame: a wake stays within one
    const auto until = FramePacer::Clock::now() + std::chrono::duration_cast<FramePacer::Clock::duration>(
                                                      std::chrono::duration<double>(seconds));
    while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
      const auto now = FramePacer::Clock::now();
      if (now >= until) return;
      std::this_thread::sleep_for(std::min<FramePacer::Clock::duration>(kStep, until - now));
    }
  };
  int stillFrames = 0;
  if (options.worldScale > 0) render.FixWorldScale(options.worldScale);
  else if (!screenshot) render.SetAdaptiveWorldScale(true);
  // --frame-stats: the work of every drawn frame, from the end of its wait to the end of its drawing;
  // one drawn frame in ten is split into its parts instead (and left out of the work figures).
  std::vector<float> drawnWork;
  PartSums partSums;
  if (options.frameStats) render.SetFrameTiming(10);
  bool visible = true;
  std::optional<FramePacer> pacer;
  const int frames = std::max(options.frames, 1);
  // With --screenshot-when the picture waits for its control, then a third of a second for its
  // fade to end: a person (or the autoplayer) reads a screen for longer before tapping on.
  const int settleFrames = options.screenshotAfterFrames;
  int pictureFrame = options.screenshotWhen.empty() ? frames - 1 : -1;
  bool typing = false;
  for (int frame = 0; !engine.quitRequested(); ++frame) {
    // Wait out the frame before reading input, not after: a touch then drives the very frame
    // drawn next. The first frame goes at once; screenshots step fixed frames so the picture is
    // the same on every machine.
    float dt = 1.0f / 60.0f;
    if (!screenshot) {
      if (!pacer) {
        pacer.emplace();
      } else {
        const double period = Time::targetFrameRate > 0 ? 1.0 / Time::targetFrameRate : 0.0;
        const double sleep = visible ? std::min(engine.SecondsUntilNeeded(), kLongestSleep) : kHiddenSleep;
        if ((!visible || stillFrames >= kStillFramesBeforeSleep) && sleep > period) {
          dt = pacer->EndIdleFrame(sleep, waitForEvent);
        } else {
          dt = pacer->EndFrame(Time::targetFrameRate);
        }
      }
    }
    const auto workStart = FramePacer::Clock::now();
    const bool open = window->PumpEvents([&](const SDL_Event& e) {
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: if (!screenshot) SetAppFocused(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: SetAppFocused(true); break;
          default: break;
        }
        if (!screenshot) {
          switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: visible = false; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: visible = true; break;
            case SDL_WINDOWEVENT_EXPOSED: render.Invalidate(); break;
            default: break;
          }
          render.SetVisible(visible);
        }
      }
      if (!FeedPointerEvent(e, *window)) ForwardKeys(e);
    });
    if (!open) break;
    UpdateScreen(*window);
    // The on-screen keyboard (on touch devices) follows the focused number field.
    const bool wantText = EventSystem::current() != nullptr && EventSystem::current()->focused.get() != nullptr;
    if (wantText != typing) {
      wantText ? SDL_StartTextInput() : SDL_StopTextInput();
      typing = wantText;
    }
    if (screenshot && frame == pictureFrame) render.RequestScreenshot(options.screenshotFile);
    engine.Frame(dt);
    stillFrames = render.presentedLastFrame() ? 0 : stillFrames + 1;
    const double work = std::chrono::duration<double>(FramePacer::Clock::now() - workStart).count();
    const bool timed = render.presentedLastFrame() && render.lastParts().timed;
    if (!timed) render.NoteFrameWork(work);  // its waits would count against the world scale
    if (timed) partSums.Add(work, render.lastParts());
    if (options.frameStats && render.presentedLastFrame() && !timed) {
      drawnWork.push_back(static_cast<float>(work));
      partSums.Drawn(work, render.lastParts());
      if (drawnWork.size() % 120 == 0) LogFrameStats(drawnWork, partSums, render);
    }
    if (pictureFrame < 0 && ui::TapPoint(options.screenshotWhen)) pictureFrame = frame + settleFrames;
    if (frame == 0) Log::Info(desc.firstFrameColor.a > 0.0f && !screenshot ? "window: first scene frame presented"
                                                                             : "window: first frame presented");
    if (screenshot && (frame == pictureFrame || frame + 1 >= frames)) {
      if (frame != pictureFrame)
        std::fprintf(stderr, "screenshot: '%s' %s within %d frames\n", options.screenshotWhen.c_str(),
                     pictureFrame < 0 ? "could not be tapped" : "had no time to settle", frames);
      result.lastFrame = render.lastStats();
      result.presentedFrames = render.presentedFrames();
      result.exitCode = !render.screenshotWritten() ? 1 : cannot.empty() ? 0 : 4;
      return result;
    }
  }
  result.lastFrame = render.lastStats();
  result.presentedFrames = render.presentedFrames();
  if (!cannot.empty()) result.exitCode = 4;
  return result;
}

}  // namespace platform
