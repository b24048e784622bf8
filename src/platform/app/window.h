#pragma once
// The desktop window and its OpenGL context. With SDL_VIDEODRIVER=offscreen (tests, CI,
// --screenshot) the same code renders through Mesa without a display.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/surface.h"

namespace platform {

struct WindowDesc {
  const char* title = "";
  int width = 540;  // portrait phone shape by default
  int height = 960;
  bool resizable = true;
  bool hidden = false;
  // An OpenGL ES 3.0 context instead of desktop 3.3 core: proves the shaders stay portable.
  bool gles = false;
  bool vsync = true;
};

class Window : public render::Surface {
 public:
  // Returns nullptr with a readable reason when there is no display or no usable GL.
  static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL events. Window events are handled here; every event is also handed to `sink`
  // (the input module) first. Returns false once the user closed the window.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& sink = {});
  void Swap() override;

  glm::ivec2 size() const;          // in window points
  glm::ivec2 drawableSize() const override;  // in pixels (larger on high-DPI screens)
  float pixelDensity() const;       // drawable pixels per point
  bool offscreen() const { return offscreen_; }
  bool gles() const override { return gles_; }
  bool quitRequested() const { return quit_; }
  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
  bool gles_ = false;
  bool quit_ = false;
};

// True when a window can be opened here; otherwise `why` says what is missing.
bool DisplayAvailable(std::string* why);


}  // namespace platform
