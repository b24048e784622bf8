#pragma once
// Wall-clock time comes only through here, so tests can set the date and move it, and a tester
// can shift it from outside (--clock-offset) without touching the machine's clock.

#include <chrono>
#include <optional>

namespace platform {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The machine's time (or the frozen test time) plus the offset.
  static TimePoint Now();
  // Shifts every reading; negative moves the clock back.
  static void SetOffset(std::chrono::system_clock::duration offset);
  static std::chrono::system_clock::duration offset();
  // Freezes the clock at t until cleared; Advance moves a frozen clock.
  static void SetForTests(std::optional<TimePoint> t);
  static void AdvanceForTests(std::chrono::system_clock::duration d);
};

}  // namespace platform
