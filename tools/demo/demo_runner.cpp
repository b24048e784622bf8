/*
 * Runs the app with a single registered scene, keeps the last frame's draw-call total in
 * lastDrawCalls for the caller, and returns the run's exit code.
 */
#include "demo_runner.h"

#include "demo_scene.h"
#include "platform/app/app.h"

namespace demo {

int Run(const platform::AppOptions& options) {
  const platform::AppDesc desc{
      .name = "quintaro-demo",
      .title = "Quintaro demo",
      .scenes = [](platform::Engine& engine) { engine.RegisterScene(0, BuildDemoScene); },
  };
  const platform::AppResult result = platform::RunApp(desc, options);
  lastDrawCalls = result.lastFrame.drawCalls + result.lastFrame.shadowDrawCalls;
  return result.exitCode;
}

}  // namespace demo
