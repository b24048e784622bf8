/*
 * Opens an SDL window with an OpenGL context and answers questions about its size, events and
 * closing. Window::Create builds everything in the order SDL needs: video system, context
 * attributes, window, context, then the GL functions. Each later step relies on the earlier ones,
 * and the destructor takes them down again, also when Create gives up half way.
 */
#include "platform/app/window.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"

namespace platform {

namespace {

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

bool IsOffscreenDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

bool DisplayAvailable(std::string* why) {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  // An explicit driver choice wins without looking for a display, since drivers such as
  // "offscreen" need none.
  if (forced != nullptr && *forced != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0')) return true;
  if (why != nullptr) *why = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<Window> {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // No Window exists yet, so its destructor does not shut down a video system that failed to
    // start.
    return fail(std::string("cannot start the video system: ") + SDL_GetError());
  }
  // From here on a failing return destroys w, which releases whatever was made so far. Plain new
  // is used because make_unique cannot reach the private constructor.
  std::unique_ptr<Window> w(new Window());
  w->offscreen_ = IsOffscreenDriver();
  w->gles_ = desc.gles;
  // SDL keeps these attributes globally and reads them when the window and context are created.
  // The reset drops values left by an earlier window, and all settings must come before
  // SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desc.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desc.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(desc.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                desc.height, flags);
  if (w->window_ == nullptr) return fail(std::string("cannot open a window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
    return fail(std::string("cannot create an OpenGL ") + (desc.gles ? "ES 3.0" : "3.3 core") +
                " context: " + SDL_GetError());
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Needs the context made current above, because function lookup can depend on it. The GetString
  // calls below in turn need the loaded functions.
  if (!gl::Load(&LoadProc)) return fail("the OpenGL driver lacks required functions");
  if (!w->offscreen_) SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
  Log::Info(std::string("window: ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
  return w;
}

Window::~Window() {
  // Unload comes while the context still exists, then the context goes before its window. The null
  // checks cover a Create that failed before either was made.
  gl::Unload();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties the whole queue even after a close request. quit_ is not cleared here, so once set,
// later calls also return false.
bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (sink) sink(event);
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
  }
  return !quit_;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::size() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {width, height};
}

glm::ivec2 Window::drawableSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // Falls back to the size in points when SDL reports no drawable area.
  if (width <= 0 || height <= 0) return size();
  return {width, height};
}

float Window::pixelDensity() const {
  const glm::ivec2 points = size();
  // A window 540 points wide with 1080 pixels gives 2.0; a width of zero gives 1.0 instead of a
  // division by zero.
  return points.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(points.x) : 1.0f;
}


}  // namespace platform
