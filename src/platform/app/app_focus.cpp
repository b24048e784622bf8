#include "platform/app/app_focus.h"

#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

namespace {
bool focusLost = false;
bool playPaused = false;

void Apply() {
  Time::appPaused = focusLost || playPaused;
  if (AudioModule* audio = AudioModule::Find()) audio->mixer().SetPaused(Time::appPaused);
}
}  // namespace

void SetAppFocused(bool focused) {
  const bool changed = focusLost == focused;
  focusLost = !focused;
  Apply();
  if (changed) Log::Info(focused ? "app: back in focus, resumed" : "app: lost focus, paused");
}

bool AppFocused() { return !focusLost; }

void SetPlayPaused(bool paused) {
  // Applied even when unchanged: a new scene or test may have reset the clock's flag.
  playPaused = paused;
  Apply();
}

bool PlayPaused() { return playPaused; }

}  // namespace platform
