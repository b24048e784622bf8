#pragma once
// Wall-clock time comes only through here, so tests can set the date and move it.

#include <chrono>
#include <optional>

namespace platform {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // Freezes the clock at t until cleared; Advance moves a frozen clock.
  static void SetForTests(std::optional<TimePoint> t);
  static void AdvanceForTests(std::chrono::system_clock::duration d);
};

}  // namespace platform
