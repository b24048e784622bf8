/*
 * Turns a start and a velocity into a sampled path and hands its points to a LineRenderer on the
 * same object. OnCreate finds or adds that renderer and must run before anything can be drawn. The
 * other methods reach it through line_ and leave out the drawing when the reference gives null.
 */
#include "platform/effects/trajectory_line.h"

#include <glm/geometric.hpp>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace platform {

void TrajectoryLine::OnCreate() {
  LineRenderer* line = GetComponent<LineRenderer>();
  if (!line) {
    line = &object().AddComponent<LineRenderer>();
    // Until the owner styles it: a white dotted line that fades out along its length.
    line->line.style = render::Line::Style::Dotted;
    line->line.width = 0.12f;
  }
  // Set on a renderer that was already there too, since the sampled points are world positions.
  line->useWorldSpace = true;
  line_ = line;
}

const Trajectory& TrajectoryLine::Predict(Vec3 start, Vec3 velocity) {
  TrajectoryParams p = params;
  p.start = start;
  p.velocity = velocity;
  // Changes only the local copy, so params keeps its own gravity for when useWorldGravity is off.
  if (useWorldGravity) p.gravity = Physics::gravity();
  const LayerMask mask = solidLayers;
  const float radius = castRadius;
  trajectory_ = SampleTrajectory(p, [mask, radius](const glm::vec3& a, const glm::vec3& b) -> std::optional<glm::vec3> {
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    // Too short to give a direction, so it counts as a miss; the negated test catches a NaN length
    // as well.
    if (!(length > 1e-6f)) return std::nullopt;
    const glm::vec3 dir = d / length;
    RaycastHit hit;
    const bool met = radius > 0.0f ? Physics::SphereCast(a, radius, dir, &hit, length, mask)
                                   : Physics::Raycast(a, dir, &hit, length, mask);
    if (!met) return std::nullopt;
    // A sphere stops with its centre short of the surface: end the line where the centre is.
    return radius > 0.0f ? a + dir * hit.distance : hit.point;
  });
  if (auto* line = line_.get()) line->SetPositions(trajectory_.points);
  return trajectory_;
}

void TrajectoryLine::Clear() {
  trajectory_ = {};
  if (auto* line = line_.get()) line->SetPositions({});
}

void TrajectoryLine::Show() {
  if (auto* line = line_.get()) line->SetEnabled(true);
}

void TrajectoryLine::Hide() {
  if (auto* line = line_.get()) line->SetEnabled(false);
}

bool TrajectoryLine::isShown() const {
  const auto* line = line_.get();
  return line && line->enabled();
}

}  // namespace platform
