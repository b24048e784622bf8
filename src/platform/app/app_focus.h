#pragma once
// The app going to the background and back. Losing focus or being minimised stops scaled time
// (physics, flights, scaled waits and tweens) and pauses the sound where it is; coming back
// resumes both exactly where they stood. The window loop calls it on window events; tests call
// it to act out a player switching away.

namespace platform {

void SetAppFocused(bool focused);
bool AppFocused();

}  // namespace platform
