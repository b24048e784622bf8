#pragma once
// The desktop main loop: a window (or an offscreen one for --screenshot), the standard modules
// (input, tweens, interface, audio, rendering), SDL events turned into touches and key input,
// frame pacing to Time::targetFrameRate, and quit when the window closes.

#include <functional>
#include <string>

#include "platform/app/options.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace platform {

struct WindowLoopConfig {
  std::string title = "Quintaro";
  // Adds further modules (physics, services) after the standard ones, before rendering.
  std::function<void(Engine&)> setup;
  // Registers the scenes; `firstScene` is built before the first frame.
  std::function<void(Engine&)> scenes;
  int firstScene = 0;
};

struct WindowLoopResult {
  int exitCode = 0;             // 0, or 1 when no window, GL or screenshot could be had
  render::FrameStats lastFrame;  // draw calls of the last frame (3D passes and interface)
};

// Without a display (and no --screenshot) it prints why and returns 1 instead of crashing.
WindowLoopResult RunWindowLoop(const AppOptions& options, const WindowLoopConfig& config);

}  // namespace platform
