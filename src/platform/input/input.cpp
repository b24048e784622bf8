#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

const Touch& Input::GetTouch(int index) {
  PLATFORM_ASSERT(index >= 0 && index < touchCount(), "GetTouch index out of range");
  return touches_[static_cast<std::size_t>(index)];
}

void Input::Feed(int fingerId, PointerEvent event, Vec2 position) { queue_.push_back({fingerId, event, position}); }

double Input::secondsSinceInput() { return std::max(0.0, Time::unscaledTime - lastInput_); }

void Input::Reset() {
  back_ = backQueued_ = false;
  lastInput_ = Time::unscaledTime;
  queue_.clear();
  carry_.clear();
  touches_.clear();
}

void Input::BeginFrame() {
  back_ = backQueued_;
  backQueued_ = false;
  // Fingers that ended last frame are gone; the rest start the frame as still.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
    t.released = false;
  }

  std::vector<Raw> events;
  events.swap(carry_);
  events.insert(events.end(), queue_.begin(), queue_.end());
  queue_.clear();

  std::vector<int> beganThisFrame;
  std::vector<int> deferredFingers;  // once one event of a finger waits, the later ones wait too
  for (const Raw& r : events) {
    if (std::find(deferredFingers.begin(), deferredFingers.end(), r.finger) != deferredFingers.end()) {
      carry_.push_back(r);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == r.finger; });
    const bool began = std::find(beganThisFrame.begin(), beganThisFrame.end(), r.finger) != beganThisFrame.end();
    switch (r.event) {
      case PointerEvent::Down:
        if (it != touches_.end()) break;  // already down: a repeated press changes nothing
        touches_.push_back({r.finger, r.position, Vec2(0.0f), TouchPhase::Began});
        beganThisFrame.push_back(r.finger);
        break;
      case PointerEvent::Move:
        if (it == touches_.end()) break;
        if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) break;
        it->deltaPosition += r.position - it->position;
        it->position = r.position;
        if (!began) it->phase = TouchPhase::Moved;
        break;
      case PointerEvent::Up:
      case PointerEvent::Cancel:
        if (it == touches_.end()) break;
        if (began) {
          carry_.push_back(r);  // show Began this frame and the end the next
          deferredFingers.push_back(r.finger);
          it->released = r.event == PointerEvent::Up;
          it->releasePosition = r.position;
          break;
        }
        it->deltaPosition += r.position - it->position;
        it->position = r.position;
        it->phase = r.event == PointerEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
  }
  if (!touches_.empty() || back_) lastInput_ = Time::unscaledTime;
}

}  // namespace platform
