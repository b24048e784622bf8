#pragma once
// Turns SDL mouse and touch events into the engine's touches: pixels from the bottom-left of
// the drawable, the mouse as finger 0, touch fingers numbered from 1 in the order they land.

#include <SDL.h>

#include <glm/vec2.hpp>

namespace platform {

class Window;

// Returns true when the event was a pointer event (and was fed to Input).
bool FeedPointerEvent(const SDL_Event& event, const Window& window);

}  // namespace platform
