// Bodies, colliders and contacts as the game uses them: through objects in a headless scene.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"

using namespace platform;

namespace {

// The default frame of 1/60 s is shorter than the 0.02 s physics step, so some frames run no step
// at all. Tests that need one step per frame pass 0.02.
TestAppOptions WithPhysics(float frameTime = 1.0f / 60.0f) {
  TestAppOptions o;
  o.frameTime = frameTime;
  o.setup = [](Engine& e) { e.AddModule(std::make_unique<PhysicsModule>()); };
  return o;
}

// Counts every contact call by the other object's tag.
struct ContactLog : Component {
  // Reading an absent tag with [] adds it with a count of 0, so a test that compares a whole map
  // must not index that map first.
  std::map<std::string, int> enter, stay, exit, hit;
  // Copies of the contacts, so normals, points and velocities can still be checked after the run.
  std::vector<Collision> hits;
  void OnTriggerEnter(Collider& other) override { ++enter[other.object().tag]; }
  void OnTriggerStay(Collider& other) override { ++stay[other.object().tag]; }
  void OnTriggerExit(Collider& other) override { ++exit[other.object().tag]; }
  void OnCollisionEnter(const Collision& c) override {
    ++hit[c.object().tag];
    hits.push_back(c);
  }
};

// The size is the full edge length: a height of 1 centred at y = -0.5 puts the top face at y = 0.
// Without a RigidBody the box is a static collider.
Object& Box(const std::string& tag, Vec3 at, Vec3 size, bool trigger = false, int layer = 0) {
  Object& o = CreateObject(tag);
  o.tag = tag;
  o.layer = layer;
  o.transform().SetPosition(at);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(trigger);
  return o;
}

struct Ball {
  Object* object;
  RigidBody* body;
  SphereCollider* sphere;
};

// Starts with the tag "Player" and no angular drag. The returned pointers refer to parts of a
// scene object, so they are good only as long as that object lives.
Ball MakeBall(Vec3 at, float radius = 0.25f, bool gravity = true) {
  Object& o = CreateObject("ball");
  o.tag = "Player";
  o.transform().SetPosition(at);
  auto& rb = o.AddComponent<RigidBody>();
  rb.SetUseGravity(gravity);
  rb.SetAngularDrag(0);
  auto& s = o.AddComponent<SphereCollider>();
  s.SetRadius(radius);
  return {&o, &rb, &s};
}

// The ball's own gravity: a continuous pull applied every physics step, as the player does.
struct OwnGravity : Component {
  float g = 9.81f;
  std::vector<float> heights;  // at the start of each step
  void OnPhysicsStep() override {
    // Recorded before the force is added, so heights[0] is the starting point and heights[k] the
    // height after k steps.
    heights.push_back(transform().position().y);
    GetComponent<RigidBody>()->AddForce({0, -g, 0}, ForceMode::Force);
  }
};

}  // namespace

TEST(PhysicsComponents, ThrownBallFollowsTheBallisticCurve) {
  Ball ball{};
  OwnGravity* pull = nullptr;
  const float v = 10.0f, g = 9.81f;
  TestApp app(
      [&] {
        ball = MakeBall({0, 0, 0}, 0.25f, /*gravity=*/false);
        ball.body->SetMass(1);
        ball.body->SetDrag(0);
        pull = &ball.object->AddComponent<OwnGravity>();
        pull->g = g;
        // On a mass of 1 an impulse of 10 gives a starting speed of 10.
        ball.body->AddForce({0, v, 0}, ForceMode::Impulse);
      },
      WithPhysics());
  // 2.1 s is about 105 steps of 0.02, a little more than the 101 samples compared below.
  app.StepSeconds(2.1);
  ASSERT_GE(pull->heights.size(), 101u);
  // 100 / 19.62 = 5.10, so the 1% tolerance allows about 5 cm of error at any step.
  const float flightHeight = v * v / (2 * g);
  for (size_t k = 0; k <= 100; ++k) {
    float t = float(k) * Time::fixedDeltaTime;
    ASSERT_NEAR(pull->heights[k], v * t - 0.5f * g * t * t, 0.01f * flightHeight) << "step " << k;
  }
}

TEST(PhysicsComponents, TriggerCountsThroughOneAndTwoOverlappingVolumes) {
  Ball ball{};
  ContactLog *onBall = nullptr, *onA = nullptr, *onB = nullptr, *onLone = nullptr;
  TestApp app(
      [&] {
        // A lone volume on one lane, two overlapping ones on another.
        onLone = &Box("Lone", {0, 0, 0}, {2, 2, 2}, true).AddComponent<ContactLog>();
        // The lanes lie 10 apart in z, so a ball on one cannot touch the volumes of the other. A
        // spans x from -1 to 1 and B from 0.5 to 2.5; the ball is inside both for a while.
        onA = &Box("A", {0, 0, 10}, {2, 2, 2}, true).AddComponent<ContactLog>();
        onB = &Box("B", {1.5f, 0, 10}, {2, 2, 2}, true).AddComponent<ContactLog>();
        ball = MakeBall({-3, 0, 10}, 0.25f, false);
        onBall = &ball.object->AddComponent<ContactLog>();
        ball.body->SetVelocity({5, 0, 0});
        Ball other = MakeBall({-3, 0, 0}, 0.25f, false);
        // MakeBall tags every ball "Player"; the new tag keeps this one's counts apart.
        other.object->tag = "Other";
        other.body->SetVelocity({5, 0, 0});
      },
      WithPhysics());
  // Ten units of travel take both balls from x = -3 to 7, well past the far side of B, so every
  // exit has happened by then.
  app.StepSeconds(2.0);
  // Both sides hear each event once; each volume sees 2.5 units of overlap at 0.1 a step.
  EXPECT_EQ(onLone->enter["Other"], 1);
  EXPECT_EQ(onLone->exit["Other"], 1);
  // The overlap is the volume's 2 units plus the ball's diameter of 0.5. That makes 25 steps, and
  // the first of them is an enter, not a stay.
  EXPECT_NEAR(onLone->stay["Other"], 24, 1);
  for (ContactLog* volume : {onA, onB}) {
    EXPECT_EQ(volume->enter["Player"], 1);
    EXPECT_EQ(volume->exit["Player"], 1);
    EXPECT_NEAR(volume->stay["Player"], 24, 1);
  }
  // Comparing the whole map also proves that the ball heard nothing from the volume on the other
  // lane.
  EXPECT_EQ(onBall->enter, (std::map<std::string, int>{{"A", 1}, {"B", 1}}));
  EXPECT_EQ(onBall->exit, (std::map<std::string, int>{{"A", 1}, {"B", 1}}));
  EXPECT_EQ(onBall->stay["A"], onA->stay["Player"]);
}

TEST(PhysicsComponents, DisablingOrDeactivatingInsideAVolumeGivesTheExit) {
  Ball ball{};
  ContactLog* zone = nullptr;
  TestApp app(
      [&] {
        zone = &Box("Zone", {0, 0, 0}, {4, 4, 4}, true).AddComponent<ContactLog>();
        ball = MakeBall({0, 0, 0}, 0.25f, false);
      },
      WithPhysics(0.02f));
  // Frames last as long as a physics step here, so three of them leave room for the step that
  // reports the change.
  app.Step(3);
  ASSERT_EQ(zone->enter["Player"], 1);
  ball.sphere->SetEnabled(false);
  app.Step(3);
  EXPECT_EQ(zone->exit["Player"], 1);
  ball.sphere->SetEnabled(true);
  app.Step(3);
  EXPECT_EQ(zone->enter["Player"], 2);
  ball.object->SetActive(false);
  app.Step(3);
  EXPECT_EQ(zone->exit["Player"], 2);
  ball.object->SetActive(true);
  app.Step(3);
  EXPECT_EQ(zone->enter["Player"], 3);
  // Coming back adds an enter but no further exit.
  EXPECT_EQ(zone->exit["Player"], 2);
}

TEST(PhysicsComponents, CollisionEnterReachesBothSidesWithTheOtherTag) {
  Ball ball{};
  ContactLog *onBall = nullptr, *onFloor = nullptr;
  TestApp app(
      [&] {
        onFloor = &Box("Platform", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<ContactLog>();
        ball = MakeBall({0, 2, 0});
        onBall = &ball.object->AddComponent<ContactLog>();
      },
      WithPhysics());
  app.StepSeconds(2.0);
  // The ball lands after about 0.6 s and lies on the floor for the rest of the run; that lasting
  // contact must not count as another hit.
  EXPECT_EQ(onBall->hit, (std::map<std::string, int>{{"Platform", 1}}));
  EXPECT_EQ(onFloor->hit, (std::map<std::string, int>{{"Player", 1}}));
  ASSERT_EQ(onBall->hits.size(), 1u);
  EXPECT_GT(onBall->hits[0].normal.y, 0.99f);    // away from the floor, towards the ball
  EXPECT_LT(onFloor->hits[0].normal.y, -0.99f);  // and the other way for the floor
  // The velocity is that of the other side as seen from the receiver, so the floor seems to rise
  // towards the ball. A fall of 1.75 gives sqrt(2 * 9.81 * 1.75) = 5.9.
  EXPECT_GT(onBall->hits[0].relativeVelocity.y, 5.0f);
  EXPECT_NEAR(onBall->hits[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(ball.object->transform().position().y, 0.25f, 0.02f);  // resting on it
}

TEST(PhysicsComponents, ChildCollidersBelongToTheBodyAndReportToItsObject) {
  Object *root = nullptr, *wheelObject = nullptr;
  ContactLog *onRoot = nullptr, *onChild = nullptr;
  TestApp app(
      [&] {
        Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
        // Fills y from 1.0 to 1.4. The child's box starts above it at 2.5 and ends below it at
        // 0.1, so it passes right through: one enter and one exit.
        Box("Zone", {0, 1.2f, 0}, {4, 0.4f, 4}, true);
        root = &CreateObject("cart");
        root->transform().SetPosition({0, 3, 0});
        root->AddComponent<RigidBody>();
        onRoot = &root->AddComponent<ContactLog>();
        // The child has a collider but no body of its own; its box has to join the body on the
        // parent.
        Object& base = CreateObject("base", root);
        wheelObject = &base;
        base.transform().SetLocalPosition({0, -0.5f, 0});
        base.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
        onChild = &base.AddComponent<ContactLog>();
      },
      WithPhysics());
  app.StepSeconds(2.0);
  // One impact is reported twice: to the object that holds the collider and to the one that holds
  // the body.
  EXPECT_EQ(onChild->hit["Platform"], 1);
  EXPECT_EQ(onRoot->hit["Platform"], 1);
  EXPECT_EQ(onRoot->enter["Zone"], 1);
  EXPECT_EQ(onRoot->exit["Zone"], 1);
  // The child's box is the body's shape: it rests on the floor and carries the root with it.
  EXPECT_NEAR(wheelObject->transform().position().y, 0.1f, 0.02f);
  // The child rests at its half height of 0.1, and the root sits 0.5 above the child.
  EXPECT_NEAR(root->transform().position().y, 0.6f, 0.02f);
}

TEST(PhysicsComponents, LayerMasksForRaysAndSphereCasts) {
  TestApp app(
      [&] {
        Box("Near", {5, 0, 0}, {1, 1, 1}, false, 8);
        Box("Far", {10, 0, 0}, {1, 1, 1}, false, 9);
        // The nearest box on the x axis, but a trigger: a cast that leaves triggers out goes on to
        // "Near". It shares layer 8 with "Near", so with triggers included the mask 1u << 8 finds
        // this one first.
        Box("Sensor", {2, 0, 0}, {1, 1, 1}, true, 8);
        Box("Diagonal", {20, 20, 20}, {2, 2, 2}, false, 10);
      },
      WithPhysics());
  struct Case {
    bool sphere;
    Vec3 direction;
    // One bit per layer: 1u << 9 admits layer 9 alone, and ~(1u << 8) admits everything but layer
    // 8.
    LayerMask mask;
    bool triggers;
    const char* expected;  // nullptr: no hit
  } cases[] = {
      {false, {1, 0, 0}, kAllLayers, false, "Near"},
      {false, {1, 0, 0}, 1u << 9, false, "Far"},
      {false, {1, 0, 0}, 1u << 8, true, "Sensor"},
      {false, {1, 0, 0}, 1u << 3, false, nullptr},
      {true, {1, 0, 0}, ~(1u << 8), false, "Far"},
      {true, {1, 1, 1}, kAllLayers, false, "Diagonal"},
      {true, {1, 1, 1}, 1u << 10, false, "Diagonal"},
      {true, {1, 1, 1}, ~(1u << 10), false, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = c.sphere ? Physics::SphereCast({0, 0, 0}, 1.0f, c.direction, &hit, kUnlimited, c.mask, c.triggers)
                        : Physics::Raycast({0, 0, 0}, c.direction, &hit, kUnlimited, c.mask, c.triggers);
    ASSERT_EQ(got, c.expected != nullptr) << c.sphere << " mask " << c.mask;
    if (got) {
      EXPECT_EQ(hit.collider->object().tag, c.expected);
    }
  }
  // Moving a static collider's object moves it for the next cast.
  Object* near = app.engine().FindObject("Near");
  near->transform().SetPosition({0, 5, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, &hit));
  EXPECT_EQ(hit.collider->object().tag, "Near");
  // The centre is at 5 and half the box is 0.5, so the near face is at 4.5. The cast after this
  // one stops at 4.0 and must miss. No frame runs between the move and these casts.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, nullptr, 4.0f));
}

// Scale, centre and layer reach the world: through setters, moved transforms and Object::layer.
TEST(PhysicsComponents, CollidersFollowScaleCentreAndLayer) {
  Object *box = nullptr, *sphere = nullptr;
  TestApp app(
      [&] {
        box = &Box("Box", {5, 0, 0}, {1, 1, 1});
        box->transform().SetLocalScale({4, 1, 1});  // spans x 3..7
        sphere = &CreateObject("Sphere");
        sphere->transform().SetPosition({0, 5, 0});
        sphere->transform().SetLocalScale(Vec3(3));
        sphere->AddComponent<SphereCollider>();  // radius 0.5 scaled to 1.5
      },
      WithPhysics());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3);

  sphere->GetComponent<SphereCollider>()->SetCenter({0, 1, 0});  // local: 3 up in the world
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, &hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
  box->transform().SetLocalScale({2, 1, 1});  // spans x 4..6
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3);
  box->GetComponent<BoxCollider>()->SetSize({3, 1, 1});  // spans x 2..8
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3);

  box->layer = 12;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr, kUnlimited, ~(1u << 12)));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, nullptr, kUnlimited, 1u << 12));
}

TEST(PhysicsComponents, BouncinessIsTheAverageOfBothColliders) {
  Ball ball{};
  float impact = 0, rebound = 0;
  struct Watch : Component {
    // The two pointers lead to locals of the test and have to be set before the first step,
    // because the first bounce writes through them.
    float last = 0, *impact = nullptr, *rebound = nullptr;
    void OnPhysicsStep() override {
      float v = GetComponent<RigidBody>()->velocity().y;
      // A change from falling to rising between two steps is the bounce. The check for 0 keeps the
      // first bounce and ignores the smaller ones after it.
      if (last < 0 && v > 0 && *impact == 0) {
        *impact = -last;
        *rebound = v;
      }
      last = v;
    }
  };
  TestApp app(
      [&] {
        Object& floor = Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
        floor.GetComponent<BoxCollider>()->SetMaterial(std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.0f, 0.6f}));
        ball = MakeBall({0, 3, 0});
        ball.sphere->SetMaterial(std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.7f, 0.6f}));
        auto& w = ball.object->AddComponent<Watch>();
        w.impact = &impact;
        w.rebound = &rebound;
      },
      WithPhysics());
  app.StepSeconds(1.5);
  // A drop of 2.75 gives about 7.3 at impact.
  ASSERT_GT(impact, 5.0f);
  // (0.0 + 0.7) / 2 = 0.35, with a tolerance of a tenth.
  EXPECT_NEAR(rebound / impact, 0.35f, 0.035f);
}

TEST(PhysicsComponents, KinematicSwitchHoldsTheBallAndHandsItBack) {
  Ball ball{};
  TestApp app([&] { ball = MakeBall({0, 10, 0}); }, WithPhysics());
  app.StepSeconds(0.5);
  ASSERT_LT(ball.body->velocity().y, -3.0f);
  ball.body->SetKinematic(true);
  // The switch itself clears the velocity; no frame has run since.
  EXPECT_EQ(ball.body->velocity(), Vec3(0.0f));
  // Held: placed by hand, it stays where it is put.
  ball.object->transform().SetPosition({1, 5, 0});
  app.StepSeconds(0.5);
  EXPECT_EQ(ball.object->transform().position(), Vec3(1, 5, 0));
  ball.body->SetKinematic(false);
  ball.body->AddForce({2, 0, 0}, ForceMode::Impulse);
  app.StepSeconds(0.5);
  // Half a second of free fall from rest covers about 1.2, from 5 to roughly 3.8.
  EXPECT_LT(ball.object->transform().position().y, 4.0f);
  EXPECT_GT(ball.object->transform().position().x, 1.5f);
}

TEST(PhysicsComponents, ZFrozenBallStaysInItsPlaneOffATiltedBox) {
  Ball ball{};
  TestApp app(
      [&] {
        Object& tilted = Box("Platform", {0, 0, 0}, {4, 0.4f, 4});
        // Turned about all three axes, so the surface also pushes the ball along z, the axis that
        // is frozen below.
        tilted.transform().SetRotation(EulerDegrees({25, 30, 20}));
        ball = MakeBall({0.2f, 3, 0.6f});
        ball.body->SetFreezePosition(false, false, true);
      },
      WithPhysics());
  for (int i = 0; i < 150; ++i) {
    app.Step();
    // An exact comparison on purpose: a frozen coordinate must not change even by rounding.
    ASSERT_EQ(ball.object->transform().position().z, 0.6f) << "frame " << i;
  }
  EXPECT_NE(ball.object->transform().position().x, 0.2f);  // it did hit and roll off sideways
}

TEST(PhysicsComponents, BallAt60MetresPerSecondStopsOnAThinPlatform) {
  Ball ball{};
  TestApp app(
      [&] {
        Box("Platform", {0, 0, 0}, {4, 0.2f, 4});
        ball = MakeBall({0, 10, 0}, 0.2f);
        // One step covers 60 * 0.02 = 1.2, while the platform is 0.2 thick and the ball 0.4
        // across. Testing for overlap at the end of each step alone could miss the platform.
        ball.body->SetVelocity({0, -60, 0});
      },
      WithPhysics());
  app.StepSeconds(1.0);
  EXPECT_GT(ball.object->transform().position().y, 0.1f);
}

TEST(PhysicsComponents, DestroyingAnObjectTakesItsBodyOutTheSameFrame) {
  Ball ball{};
  TestApp app(
      [&] {
        Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
        ball = MakeBall({0, 1, 0});
      },
      WithPhysics());
  PhysicsWorld& world = PhysicsModule::Current()->world();
  app.Step(5);
  // The platform has a collider but no body, hence one body and two colliders.
  ASSERT_EQ(world.bodyCount(), 1);
  ASSERT_EQ(world.colliderCount(), 2);
  Destroy(*ball.object);
  app.Step();
  EXPECT_EQ(world.bodyCount(), 0);
  EXPECT_EQ(world.colliderCount(), 1);
  // The ray ends at y = 0.4, short of the floor at 0, so nothing but a left-over ball could be
  // hit.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, nullptr, 4.6f));
}

TEST(PhysicsComponents, DrawnPoseIsBetweenTheLastTwoSteps) {
  Ball ball{};
  TestApp app(
      [&] {
        ball = MakeBall({0, 0, 0}, 0.25f, false);
        ball.body->SetVelocity({6, 0, 0});
      },
      WithPhysics());
  const PhysicsModule& physics = *PhysicsModule::Current();
  // 60 Hz frames over 50 Hz steps: the drawn x keeps moving every frame, never ahead of the
  // simulation, and the simulated x is what logic reads.
  float lastDrawn = -1;
  for (int i = 0; i < 30; ++i) {
    app.Step();
    // Column 3 of the matrix holds the translation.
    float drawn = physics.RenderMatrix(ball.object->transform())[3].x;
    float simulated = ball.object->transform().position().x;
    EXPECT_GT(drawn, lastDrawn) << i;
    EXPECT_LE(drawn, simulated + 1e-5f);
    // The drawn pose may trail the simulated one by at most one step, 6 * 0.02 = 0.12; the 1e-5
    // absorbs rounding.
    EXPECT_GE(drawn, simulated - 6 * Time::fixedDeltaTime - 1e-5f);
    lastDrawn = drawn;
  }
}

// Paused, a moving body stands where it is drawn and keeps no frame awake; it goes on from
// there when let go, and a new scene starts unpaused.
TEST(PhysicsComponents, APausedWorldHoldsStillAndGoesOnFromWhereItStood) {
  Ball ball{};
  TestApp app(
      [&] {
        ball = MakeBall({0, 0, 0}, 0.25f, false);
        ball.body->SetVelocity({6, 0, 0});
      },
      WithPhysics());
  PhysicsModule& physics = *PhysicsModule::Current();
  app.Step(10);
  EXPECT_EQ(physics.SecondsUntilNeeded(), 0.0);
  physics.SetPaused(true);
  app.Step();
  const Mat4 drawn = physics.RenderMatrix(ball.object->transform());
  const Vec3 at = ball.object->transform().position();
  app.Step(30);
  EXPECT_EQ(physics.RenderMatrix(ball.object->transform()), drawn);
  EXPECT_EQ(ball.object->transform().position(), at);
  EXPECT_EQ(physics.SecondsUntilNeeded(), EngineModule::kForever);
  physics.SetPaused(false);
  app.Step(6);
  EXPECT_GT(ball.object->transform().position().x, at.x);
  EXPECT_LT(ball.object->transform().position().x, at.x + 6 * 0.11f) << "on from where it stood, not a jump";
  physics.SetPaused(true);
  app.engine().LoadScene(0);
  app.Step(2);
  EXPECT_FALSE(physics.paused());
}

TEST(PhysicsComponents, SameSceneSameTrajectoryAfterReload) {
  Ball ball{};
  // Loading the scene again runs this a second time and points ball at the new object, so the
  // checks at the end read the second ball.
  auto scene = [&] {
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10}).transform().SetRotation(EulerDegrees({0, 0, 8}));
    for (int i = 0; i < 5; ++i) Box("Platform", {1.5f * i - 3, 2.0f + i, 0.1f * i}, {0.6f, 0.3f, 0.6f});
    ball = MakeBall({0, 9, 0.05f});
    ball.body->AddForce({1, 0, 0.3f}, ForceMode::Impulse);
  };
  TestApp app(scene, WithPhysics(0.02f));  // one step per frame, so both runs step alike
  app.StepSeconds(3);
  Vec3 first = ball.object->transform().position();
  Quat firstRotation = ball.object->transform().rotation();
  app.engine().LoadScene(0);
  app.Step();  // the reload happens at the end of this frame
  app.StepSeconds(3);
  // Exact equality: the reloaded scene has to repeat every step without any rounding difference.
  EXPECT_EQ(ball.object->transform().position(), first);
  EXPECT_EQ(ball.object->transform().rotation(), firstRotation);
}
