/*
 * Translates SDL mouse and touch events into Input's pointer events, in drawable pixels with y
 * counted upwards. The left mouse button is finger 0, and touches get numbers from 1 through
 * FingerNumber. FeedPointerEvent returns true only when it fed something.
 */
#include "platform/app/window_events.h"

#include <map>

#include "platform/app/window.h"
#include "platform/input/input.h"

namespace platform {

namespace {

// SDL finger ids are large and reused freely; games expect small stable numbers.
int FingerNumber(SDL_FingerID id, bool release) {
  static std::map<SDL_FingerID, int> numbers;
  auto it = numbers.find(id);
  int n = 0;
  if (it == numbers.end()) {
    n = 1;
    // Finds the lowest free number. The map is ordered by id, not by number, so passes repeat
    // until one finds no clash: with values 2 then 1, n goes to 2, then 3.
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& [key, value] : numbers) {
        if (value == n) {
          taken = true;
          ++n;
        }
      }
    }
    numbers[id] = n;
  } else {
    n = it->second;
  }
  // Erased after n is read, so the Up carries the same number as its Down and the number is then
  // free again.
  if (release) numbers.erase(id);
  return n;
}

}  // namespace

bool FeedPointerEvent(const SDL_Event& e, const Window& window) {
  const glm::vec2 pixels(window.drawableSize());
  const float density = window.pixelDensity();
  auto fromWindow = [&](int x, int y) {
    // At density 2 in a window 1920 pixels high, y 100 becomes 1920 - 200 = 1720.
    return glm::vec2(static_cast<float>(x) * density, pixels.y - static_cast<float>(y) * density);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send synthetic mouse events; the touch events already count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Input::Feed(0, e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                  fromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      // Motion counts only while the left button is held, so hovering feeds nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || (e.motion.state & SDL_BUTTON_LMASK) == 0) return false;
      Input::Feed(0, PointerEvent::Move, fromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touch positions as fractions of the window, so they scale by pixels directly,
      // without the density.
      const glm::vec2 p(e.tfinger.x * pixels.x, (1.0f - e.tfinger.y) * pixels.y);
      const PointerEvent kind = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                         : PointerEvent::Move;
      Input::Feed(FingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERUP), kind, p);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform
