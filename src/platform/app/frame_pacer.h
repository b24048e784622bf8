#pragma once
// Holds a windowed loop to Time::targetFrameRate and measures real frame times. Sleeps until a
// deadline on the steady clock (never a fixed sleep), so pacing does not drift; after a stall
// it starts afresh instead of racing to catch up. When nothing moves the loop sleeps instead,
// until an event or its next timer.

#include <chrono>
#include <functional>

namespace platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Wait = std::function<void(Clock::time_point deadline)>;

  FramePacer();
  // Waits out the rest of this frame (when a rate is set); returns the seconds since the last call.
  float EndFrame(int targetFrameRate);
  // Ends a frame after which nothing needs drawing: `idleWait` (an event wait of up to `seconds`)
  // stands in for the paced sleep, and pacing starts afresh from when it returns. Returns the
  // seconds since the last call, so game time keeps up with the clock while the loop sleeps.
  using IdleWait = std::function<void(double seconds)>;
  float EndIdleFrame(double seconds, const IdleWait& idleWait);

  // Tests stand in for the paced wait, to make things happen while the loop waits (nullptr:
  // sleep), and see each idle wait just before it starts (an event they push there ends it).
  static void SetWaitForTests(Wait wait);
  static void SetIdleWaitForTests(IdleWait wait);

 private:
  Clock::time_point last_;
  Clock::time_point deadline_;
};

}  // namespace platform
