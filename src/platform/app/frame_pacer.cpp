#include "platform/app/frame_pacer.h"

#include <thread>

namespace platform {

namespace {
FramePacer::Wait& TestWait() {
  static FramePacer::Wait wait;
  return wait;
}
FramePacer::IdleWait& TestIdleWait() {
  static FramePacer::IdleWait wait;
  return wait;
}
}  // namespace

void FramePacer::SetWaitForTests(Wait wait) { TestWait() = std::move(wait); }
void FramePacer::SetIdleWaitForTests(IdleWait wait) { TestIdleWait() = std::move(wait); }

float FramePacer::EndIdleFrame(double seconds, const IdleWait& idleWait) {
  if (TestIdleWait()) TestIdleWait()(seconds);
  if (idleWait) idleWait(seconds);
  const auto now = Clock::now();
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  deadline_ = now;
  return dt;
}

FramePacer::FramePacer() : last_(Clock::now()), deadline_(last_) {}

float FramePacer::EndFrame(int targetFrameRate) {
  if (targetFrameRate > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    deadline_ += period;
    const auto now = Clock::now();
    // At 60 frames a second, a frame 10 ms late keeps its deadline and shortens the next wait; a
    // 100 ms stall resets it.
    if (deadline_ < now - period) deadline_ = now;  // fell far behind: do not sprint
    if (TestWait()) {
      TestWait()(deadline_);
    } else {
      std::this_thread::sleep_until(deadline_);
    }
  }
  const auto now = Clock::now();
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  if (targetFrameRate <= 0) deadline_ = now;
  return dt;
}

}  // namespace platform
