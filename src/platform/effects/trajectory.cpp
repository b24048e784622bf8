#include "platform/effects/trajectory.h"

#include <algorithm>

namespace platform {

Trajectory SampleTrajectory(const TrajectoryParams& p, const SegmentTest& test) {
  Trajectory out;
  const int maxPoints = std::clamp(p.maxPoints, 1, 4096);
  const int stride = std::max(1, p.stepsPerPoint);
  const float dt = p.timeStep > 0 ? p.timeStep : 0.02f;
  const float keep = std::max(0.0f, 1.0f - p.drag * dt);
  out.points.reserve(static_cast<std::size_t>(maxPoints));
  out.points.push_back(p.start);

  glm::vec3 x = p.start, v = p.velocity;
  while (static_cast<int>(out.points.size()) < maxPoints) {
    for (int i = 0; i < stride; ++i) {
      v = v * keep + p.gravity * dt;
      // The physics step moves a free body by the mean of its velocity over the step, so a
      // constant pull traces the exact parabola; integrate the same way.
      x += (v - p.gravity * (0.5f * dt)) * dt;
    }
    if (test) {
      if (auto hitPoint = test(out.points.back(), x)) {
        out.points.push_back(*hitPoint);
        out.hit = true;
        break;
      }
    }
    out.points.push_back(x);
  }
  return out;
}

}  // namespace platform
