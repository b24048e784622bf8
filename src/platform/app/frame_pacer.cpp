#include "platform/app/frame_pacer.h"

#include <thread>

namespace platform {

FramePacer::FramePacer() : last_(Clock::now()), deadline_(last_) {}

float FramePacer::EndFrame(int targetFrameRate) {
  if (targetFrameRate > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    deadline_ += period;
    const auto now = Clock::now();
    if (deadline_ < now - period) deadline_ = now;  // fell far behind: do not sprint
    std::this_thread::sleep_until(deadline_);
  }
  const auto now = Clock::now();
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  if (targetFrameRate <= 0) deadline_ = now;
  return dt;
}

}  // namespace platform
