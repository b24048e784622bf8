#pragma once
// The aim line: samples the path a thrown body will take and draws it with the line renderer on
// the same object, cut off where the path first meets a solid collider on the given layers.
// Hide() and Show() switch the whole line off and on; a hidden line keeps its last path.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"
#include "platform/render/effect_renderers.h"
#include "platform/effects/trajectory.h"

namespace platform {

class TrajectoryLine : public Component {
 public:
  // Integration settings; start and velocity are set by Predict. Gravity is the physics
  // world's unless `useWorldGravity` is off.
  TrajectoryParams params;
  bool useWorldGravity = true;
  LayerMask solidLayers = kAllLayers;
  // 0 casts rays; otherwise spheres of this radius, so the line stops where a ball would touch.
  float castRadius = 0.0f;

  // Samples the path from `start` with `velocity` and hands it to the line renderer.
  const Trajectory& Predict(Vec3 start, Vec3 velocity);
  // Forgets the last path: the line draws nothing until the next Predict.
  void Clear();
  void Show();
  void Hide();
  bool isShown() const;

  const Trajectory& trajectory() const { return trajectory_; }
  LineRenderer* line() const { return line_.get(); }

  void OnCreate() override;

 private:
  Ref<LineRenderer> line_;
  Trajectory trajectory_;
};

}  // namespace platform
