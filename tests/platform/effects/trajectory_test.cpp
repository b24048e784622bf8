/*
 * Checks the sampled flight path against closed formulas, with and without drag, and then its cut
 * at an obstacle. SampleTrajectory takes plain parameters and an optional callback that tests one
 * segment and returns the point hit, so no physics world is needed here.
 */
#include "platform/effects/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

using namespace platform;

TEST(Trajectory, FollowsTheFixedStepPathOfABody) {
  TrajectoryParams p;
  p.start = {0, 1, 0};
  p.velocity = {6, 9, 0};
  p.gravity = {0, -25, 0};
  p.maxPoints = 40;
  const auto t = SampleTrajectory(p);
  ASSERT_EQ(t.points.size(), 40u);
  EXPECT_FALSE(t.hit);
  // Without drag the steps land on the exact parabola x0 + v0 t + g t²/2.
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    // Relies on the default of two steps per point: point 39 is step 78. The n²/2 term also fixes
    // the integration scheme, since updating velocity first and then moving by it would give n(n +
    // 1)/2.
    const float n = static_cast<float>(i * 2);
    const glm::vec3 expected = p.start + n * p.timeStep * p.velocity + p.gravity * p.timeStep * p.timeStep * n * n / 2.0f;
    EXPECT_LT(glm::distance(t.points[i], expected), 1e-3f) << i;
  }
}

TEST(Trajectory, DragSlowsThePathLikeContinuousDrag) {
  TrajectoryParams p;
  p.velocity = {10, 10, 0};
  p.drag = 0.5f;
  p.stepsPerPoint = 1;
  p.maxPoints = 51;  // one second
  const auto t = SampleTrajectory(p);
  // Continuous linear drag k: x(t) = x0 + v0 (1 - e^-kt)/k + g (t/k - (1 - e^-kt)/k²).
  const float k = p.drag, time = 1.0f, e = 1 - std::exp(-k * time);
  const glm::vec3 exact = p.velocity * (e / k) + p.gravity * (time / k - e / (k * k));
  EXPECT_LT(glm::distance(t.points.back(), exact), 0.02f * glm::length(exact));
  // Without drag x would be 10 after one second; the formula gives 10 * (1 - e^-0.5) / 0.5, about
  // 7.87.
  EXPECT_LT(t.points.back().x, 10.0f) << "drag must shorten the flight";
}

TEST(Trajectory, StopsWhereItFirstMeetsSomethingSolid) {
  TrajectoryParams p;
  p.start = {0, 2, 0};
  p.velocity = {5, 5, 0};
  const auto free = SampleTrajectory(p);
  int tests = 0;
  // The ground plane y = 0.
  const auto t = SampleTrajectory(p, [&](const glm::vec3& a, const glm::vec3& b) -> std::optional<glm::vec3> {
    ++tests;
    if (b.y > 0) return std::nullopt;
    // Fraction of the segment above the plane: from a.y = 1 to b.y = -3 it is 1 / 4. An end
    // exactly on the plane gives 1, so b itself is the hit.
    const float f = a.y / (a.y - b.y);
    return a + (b - a) * f;
  });
  ASSERT_TRUE(t.hit);
  EXPECT_NEAR(t.points.back().y, 0.0f, 1e-5f);
  EXPECT_LT(t.points.size(), free.points.size());
  for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
    EXPECT_EQ(t.points[i], free.points[i]);
    EXPECT_GT(t.points[i].y, 0.0f);
  }
  EXPECT_EQ(tests, static_cast<int>(t.points.size()) - 1) << "no casts after the hit";
}
