#pragma once
// The app going to the background and back, and the player pausing play. Either one stops
// scaled time (physics, flights, scaled waits and tweens) and pauses the sound where it is;
// when neither holds any more, both resume exactly where they stood. The window loop calls
// SetAppFocused on window events; a game's pause screen calls SetPlayPaused; tests call both.

namespace platform {

void SetAppFocused(bool focused);
bool AppFocused();
void SetPlayPaused(bool paused);
bool PlayPaused();

}  // namespace platform
