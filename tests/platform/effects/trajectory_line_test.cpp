// The aim line against the body it predicts, and against the colliders that cut it short.

#include "platform/effects/trajectory_line.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"

using namespace platform;

namespace {

// Where the body is as each physics step begins: entry k is the pose after k steps.
struct StepRecorder : Component {
  std::vector<Vec3> positions;
  void OnPhysicsStep() override { positions.push_back(transform().position()); }
};

TestAppOptions WithPhysics() {
  TestAppOptions o;
  o.frameTime = 0.02f;
  o.setup = [](Engine& e) { e.AddModule(std::make_unique<PhysicsModule>()); };
  return o;
}

void Wall(Vec3 at, int layer) {
  Object& o = CreateObject("wall");
  o.layer = layer;
  o.transform().SetPosition(at);
  o.AddComponent<BoxCollider>().SetSize({1, 20, 20});
}

}  // namespace

TEST(TrajectoryLine, PointsAgreeWithTheSimulatedBody) {
  const Vec3 start{0, 1, 0}, launch{7, 11, 1.5f};
  const float drag = 0.4f;
  StepRecorder* rec = nullptr;
  TrajectoryLine* aim = nullptr;
  TestApp app(
      [&] {
        Object& ball = CreateObject("ball");
        ball.transform().SetPosition(start);
        auto& rb = ball.AddComponent<RigidBody>();
        rb.SetDrag(drag);
        ball.AddComponent<SphereCollider>().SetRadius(0.25f);
        rb.SetVelocity(launch);
        rec = &ball.AddComponent<StepRecorder>();
        aim = &CreateObject("aim").AddComponent<TrajectoryLine>();
        aim->params.drag = drag;
        aim->params.maxPoints = 50;
      },
      WithPhysics());
  const Trajectory& t = aim->Predict(start, launch);
  ASSERT_EQ(t.points.size(), 50u);
  EXPECT_EQ(aim->line()->positionCount(), 50);

  const int stride = aim->params.stepsPerPoint;
  app.Step(stride * 50 + 2);
  ASSERT_GT(rec->positions.size(), static_cast<size_t>(stride * 49));
  for (size_t i = 1; i < t.points.size(); ++i) {
    const Vec3 body = rec->positions[i * stride];
    const float travelled = glm::distance(body, start);
    EXPECT_LE(glm::distance(t.points[i], body), 0.01f * travelled) << "point " << i;
  }
}

TEST(TrajectoryLine, StopsAtTheFirstSolidColliderOnItsLayersAndSwitchesAsAWhole) {
  TrajectoryLine* aim = nullptr;
  TestApp app(
      [&] {
        // The thrower's own ball sits at the start, on a layer the line ignores.
        Object& ball = CreateObject("ball");
        ball.layer = 8;
        ball.AddComponent<SphereCollider>().SetRadius(0.25f);
        Wall({4, 0, 0}, 3);   // face at x = 3.5, on a layer the line ignores
        Wall({8, 0, 0}, 0);   // face at x = 7.5
        aim = &CreateObject("aim").AddComponent<TrajectoryLine>();
        aim->solidLayers = kAllLayers & ~(1u << 8) & ~(1u << 3);
      },
      WithPhysics());
  struct Case {
    float radius;
    float endX;
  };
  for (Case c : {Case{0.0f, 7.5f}, Case{0.25f, 7.25f}}) {
    aim->castRadius = c.radius;
    const Trajectory& t = aim->Predict({0, 0, 0}, {10, 6, 0});
    ASSERT_TRUE(t.hit) << c.radius;
    EXPECT_NEAR(t.points.back().x, c.endX, 1e-3f) << c.radius;
    for (size_t i = 0; i + 1 < t.points.size(); ++i) EXPECT_LT(t.points[i].x, c.endX) << c.radius;
    EXPECT_EQ(aim->line()->positionCount(), static_cast<int>(t.points.size()));
  }

  // Thrown away from the walls, nothing stops it.
  EXPECT_FALSE(aim->Predict({0, 0, 0}, {-10, 6, 0}).hit);

  EXPECT_TRUE(aim->isShown());
  aim->Hide();
  EXPECT_FALSE(aim->isShown());
  EXPECT_FALSE(aim->line()->enabled());
  aim->Predict({0, 0, 0}, {10, 6, 0});  // a hidden line still follows the aim
  aim->Show();
  EXPECT_TRUE(aim->line()->enabled());
  EXPECT_GT(aim->line()->positionCount(), 1);
}
