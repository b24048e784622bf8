#include "demo_runner.h"

#include "demo_scene.h"
#include "platform/app/window_loop.h"

namespace demo {

int Run(const platform::AppOptions& options) {
  platform::WindowLoopConfig config;
  config.title = "Quintaro demo";
  config.scenes = [](platform::Engine& engine) { engine.RegisterScene(0, BuildDemoScene); };
  const platform::WindowLoopResult result = platform::RunWindowLoop(options, config);
  lastDrawCalls = result.lastFrame.drawCalls + result.lastFrame.shadowDrawCalls;
  return result.exitCode;
}

}  // namespace demo
