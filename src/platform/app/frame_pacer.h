#pragma once
// Holds a windowed loop to Time::targetFrameRate and measures real frame times. Sleeps until a
// deadline on the steady clock (never a fixed sleep), so pacing does not drift; after a stall
// it starts afresh instead of racing to catch up.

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

  // Tests stand in for the wait, to make things happen while the loop waits (nullptr: sleep).
  static void SetWaitForTests(Wait wait);

 private:
  Clock::time_point last_;
  Clock::time_point deadline_;
};

}  // namespace platform
