/*
 * Puts the shared timing values back to their declared defaults, including pause, time scale and
 * frame count.
 */
#include "platform/core/time.h"

namespace platform {

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.0f / 3.0f;
  timeScale = 1;
  appPaused = false;
  targetFrameRate = 60;
  time = unscaledTime = timeSinceSceneLoad = 0;
  frameCount = 0;
  inFixedStep = false;
}

}  // namespace platform
