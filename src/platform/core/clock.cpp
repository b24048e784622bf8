/*
 * Serves wall-clock time as the frozen time, if one is set, or the system's, plus an offset, with
 * one mutex guarding both values.
 */
#include "platform/core/clock.h"

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::optional<Clock::TimePoint> g_fixed;
std::chrono::system_clock::duration g_offset{0};
}  // namespace

Clock::TimePoint Clock::Now() {
  std::lock_guard lock(g_mutex);
  return (g_fixed ? *g_fixed : std::chrono::system_clock::now()) + g_offset;
}

void Clock::SetOffset(std::chrono::system_clock::duration offset) {
  std::lock_guard lock(g_mutex);
  g_offset = offset;
}

std::chrono::system_clock::duration Clock::offset() {
  std::lock_guard lock(g_mutex);
  return g_offset;
}

void Clock::SetForTests(std::optional<TimePoint> t) {
  std::lock_guard lock(g_mutex);
  g_fixed = t;
}

void Clock::AdvanceForTests(std::chrono::system_clock::duration d) {
  std::lock_guard lock(g_mutex);
  // Leaves g_offset out, since Now adds it. Without a frozen time this freezes the clock at the
  // system's time plus d.
  g_fixed = (g_fixed ? *g_fixed : std::chrono::system_clock::now()) + d;
}

}  // namespace platform
