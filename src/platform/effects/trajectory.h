#pragma once
// Ballistic path sampling for the aim line. The path is integrated the way the physics step
// moves a body (per fixed step: velocity scaled by 1 - drag * dt, gravity added, position
// advanced by the mean velocity over the step), so the line lies on the path the ball will
// really take.
// Sampling stops at the first point where the segment from the previous point meets something
// solid, as told by the caller's segment test (the physics world's cast).

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace platform {

struct TrajectoryParams {
  glm::vec3 start{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float drag = 0.0f;          // per second, as rigid bodies use it
  float timeStep = 0.02f;     // the fixed physics step
  int stepsPerPoint = 2;      // integration steps between stored points
  int maxPoints = 60;
};

// Returns the hit point when the segment a→b meets a solid collider.
using SegmentTest = std::function<std::optional<glm::vec3>(const glm::vec3& a, const glm::vec3& b)>;

struct Trajectory {
  std::vector<glm::vec3> points;  // starts at params.start; the last one is the hit, if any
  bool hit = false;
};

Trajectory SampleTrajectory(const TrajectoryParams& params, const SegmentTest& test = {});

}  // namespace platform
