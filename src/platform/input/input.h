#pragma once
// Touches as the game reads them. Positions are in pixels from the bottom-left corner of the
// window, y up. The mouse acts as finger 0. The window (or a test, or the autoplayer) feeds raw
// events; once a frame, at the start, they become this frame's touches:
//   - a new finger is Began for one frame, then Moved (it moved) or Stationary (it did not);
//   - a lifted finger is Ended (or Canceled) for exactly one frame and then gone;
//   - a finger that goes down and up between two frames still shows Began, then Ended the
//     frame after, so no phase is lost.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  // Began this frame and already lifted (at `releasePosition`) before the frame began: the touch
  // shows Ended next frame, but a tap on a control can be answered now.
  bool released = false;
  Vec2 releasePosition{0.0f};
};

enum class PointerEvent { Down, Move, Up, Cancel };

class Input {
 public:
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches() { return touches_; }

  // Raw events, applied at the start of the next frame.
  static void Feed(int fingerId, PointerEvent event, Vec2 position);
  // The Back button (Escape on a desktop): pressed during this frame.
  static bool backPressed() { return back_; }
  static void FeedBack() { backQueued_ = true; }
  // Turns queued events into this frame's touches (the input module calls it once a frame).
  static void BeginFrame();
  static void Reset();
  // A finger is down or an event waits for the next frame.
  static bool busy() { return !touches_.empty() || !queue_.empty() || !carry_.empty() || backQueued_ || back_; }
  // Real seconds since a frame last saw a finger down or Back (since the start when none has):
  // what lets motion that only keeps a still screen alive come to rest when nobody is there.
  static double secondsSinceInput();

 private:
  struct Raw {
    int finger;
    PointerEvent event;
    Vec2 position;
  };
  static inline std::vector<Raw> queue_;
  static inline std::vector<Raw> carry_;
  static inline std::vector<Touch> touches_;
  static inline bool back_ = false, backQueued_ = false;
  static inline double lastInput_ = 0;
};

class InputModule : public EngineModule {
 public:
  InputModule() { Input::Reset(); }
  void PollInput() override { Input::BeginFrame(); }
  // A held finger is served every frame, whether or not it moves.
  double SecondsUntilNeeded() const override { return Input::busy() ? 0.0 : kForever; }
};

}  // namespace platform
