/*
 * Stops and resumes scaled time and sound together as focus changes.
 */
#include "platform/app/app_focus.h"

#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

void SetAppFocused(bool focused) {
  // Repeated calls with the same state end here, leaving mixer and log alone.
  if (Time::appPaused == !focused) return;
  Time::appPaused = !focused;
  if (AudioModule* audio = AudioModule::Find()) audio->mixer().SetPaused(!focused);
  Log::Info(focused ? "app: back in focus, resumed" : "app: lost focus, paused");
}

bool AppFocused() { return !Time::appPaused; }

}  // namespace platform
