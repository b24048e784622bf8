// The world layer on its own: bodies, colliders and events by handle, no objects involved.

#include "platform/physics/physics_world.h"

#include <cstring>

#include <gtest/gtest.h>

namespace platform {
namespace {

// 50 steps a second. A speed of 5 is therefore 0.1 per step, the figure behind many of the counts
// below.
constexpr float kDt = 0.02f;

// GoogleTest builds a new fixture for each test, so each one starts with an empty world.
struct WorldTest : ::testing::Test {
  PhysicsWorld world;

  // Takes half extents: {5, 0.5, 5} is a floor 1 thick. With no body set, the collider is static
  // and its pose is in world space.
  ColliderId StaticBox(glm::vec3 centre, glm::vec3 half, int layer = 0, bool trigger = false) {
    ColliderSettings c;
    c.shape = Shape::Box(half);
    c.pose.position = centre;
    c.layer = layer;
    c.isTrigger = trigger;
    return world.CreateCollider(c);
  }

  // Makes a body and a sphere attached to it. The default properties leave gravity on. Pass
  // collider to get the sphere's handle, which is needed to switch it off, change its layer or
  // find it in events.
  BodyId Ball(glm::vec3 at, float radius = 0.25f, BodyProperties props = {}, ColliderId* collider = nullptr) {
    BodySettings b;
    b.pose.position = at;
    b.properties = props;
    BodyId body = world.CreateBody(b);
    ColliderSettings c;
    c.shape = Shape::Sphere(radius);
    c.body = body;
    ColliderId id = world.CreateCollider(c);
    if (collider) *collider = id;
    return body;
  }

  struct Counts {
    int enter = 0, stay = 0, exit = 0, hit = 0;
  };
  // Events this step that involve collider x.
  static void Tally(const std::vector<ContactEvent>& events, ColliderId x, Counts& n) {
    // Adds to the counts, it does not reset them. Each step brings a new list of events, so call
    // this once after every step, or some are lost or counted twice.
    for (const ContactEvent& e : events) {
      // Either side of the pair may be x; the order of a and b is not fixed.
      if (!(e.a == x || e.b == x)) continue;
      switch (e.type) {
        case ContactEventType::TriggerEnter: ++n.enter; break;
        case ContactEventType::TriggerStay: ++n.stay; break;
        case ContactEventType::TriggerExit: ++n.exit; break;
        case ContactEventType::CollisionEnter: ++n.hit; break;
      }
    }
  }
};

// For tests that need exact motion: the speed set at the start stays until something is hit or a
// force is added.
BodyProperties Floating() {
  BodyProperties p;
  p.useGravity = false;
  p.angularDrag = 0.0f;
  return p;
}

// --- motion ---------------------------------------------------------------------------------

// A thrown ball with its own constant pull follows the parabola a predicted aim line draws.
TEST_F(WorldTest, FreeFlightUnderConstantForceFollowsTheParabola) {
  const float g = 9.81f, v = 10.0f;
  BodyId ball = Ball({0, 0, 0}, 0.25f, Floating());
  world.AddForce(ball, {0, v, 0}, ForceMode::Impulse);
  float flightHeight = v * v / (2 * g), worst = 0.0f;
  // Counts from 1 because the pose is read after the step, when i * kDt has passed.
  for (int i = 1; i <= 100; ++i) {
    // A force acts for one step only, so a steady pull has to be added before every step.
    world.AddForce(ball, {0, -g, 0}, ForceMode::Force);
    world.Step(kDt);
    float t = i * kDt;
    worst = std::max(worst, std::abs(world.bodyPose(ball).position.y - (v * t - 0.5f * g * t * t)));
  }
  // The limit is about 0.05. Plain Euler integration would drift by g * kDt * t / 2, nearly 0.2
  // after 2 s, and fail here.
  EXPECT_LT(worst, 0.01f * flightHeight);
}

TEST_F(WorldTest, DragAndForceModes) {
  BodyProperties dragged = Floating();
  dragged.drag = 2.0f;
  BodyId a = Ball({0, 0, 0}, 0.25f, dragged);
  world.SetVelocity(a, {10, 0, 0});
  world.Step(kDt);
  // One step of drag 2 takes away 2 * 0.02 = 4% of the speed, leaving 9.6.
  EXPECT_NEAR(world.velocity(a).x, 10 * (1 - 2 * kDt), 1e-3);

  BodyProperties heavy = Floating();
  heavy.mass = 4.0f;
  // Force and Impulse are divided by the mass; Force and Acceleration are scaled by the step
  // length. Expected in table order: 0.04, 0.16, 2 and 8.
  struct Case {
    ForceMode mode;
    float expectedVx;  // after one step, for 8 units along x on a mass of 4
  } cases[] = {{ForceMode::Force, 8.0f / 4 * kDt},
               {ForceMode::Acceleration, 8.0f * kDt},
               {ForceMode::Impulse, 8.0f / 4},
               {ForceMode::VelocityChange, 8.0f}};
  float y = 50;
  for (const Case& c : cases) {
    // The balls sit 10 apart in y, from 60 up, so they cannot touch one another.
    BodyId b = Ball({0, y += 10, 0}, 0.25f, heavy);
    world.AddForce(b, {8, 0, 0}, c.mode);
    world.Step(kDt);
    EXPECT_NEAR(world.velocity(b).x, c.expectedVx, 1e-4) << int(c.mode);
  }
}

TEST_F(WorldTest, GravityOnlyForBodiesThatUseIt) {
  BodyId falls = Ball({0, 0, 0});
  BodyId floats = Ball({5, 0, 0}, 0.25f, Floating());
  for (int i = 0; i < 50; ++i) world.Step(kDt);
  // 50 steps make exactly one second, so the speed reached equals g.
  EXPECT_NEAR(world.velocity(falls).y, -9.81f, 1e-3);
  // Exact, because with no force at all the position must not change.
  EXPECT_EQ(world.bodyPose(floats).position, glm::vec3(5, 0, 0));
}

TEST_F(WorldTest, KinematicSwitchStopsAndReleasesTheBody) {
  BodyId ball = Ball({0, 10, 0});
  for (int i = 0; i < 10; ++i) world.Step(kDt);
  ASSERT_LT(world.velocity(ball).y, -1.0f);

  // Reads the whole set, changes one field and writes it back, so the other properties stay as
  // they were.
  BodyProperties p = world.bodyProperties(ball);
  p.kinematic = true;
  world.SetBodyProperties(ball, p);
  EXPECT_EQ(world.velocity(ball), glm::vec3(0.0f));
  glm::vec3 held = world.bodyPose(ball).position;
  world.AddForce(ball, {0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
  for (int i = 0; i < 10; ++i) world.Step(kDt);
  EXPECT_EQ(world.bodyPose(ball).position, held);

  // Moving a kinematic body by hand pushes a dynamic one out of the way.
  BodyId pushed = Ball({1.0f, held.y, 0}, 0.25f, Floating());
  for (int i = 1; i <= 20; ++i) {
    // Moves 0.05 before each step. The balls touch when their centres are 0.5 apart, at i = 10; by
    // i = 20 the held ball is at x = 1.0, where the other one started.
    world.SetBodyPose(ball, {held + glm::vec3(0.05f * i, 0, 0)});
    world.Step(kDt);
  }
  EXPECT_GT(world.bodyPose(pushed).position.x, 1.2f);

  p.kinematic = false;
  world.SetBodyProperties(ball, p);
  for (int i = 0; i < 10; ++i) world.Step(kDt);
  // Ten steps of gravity from rest give about -2, so the body falls again after its release.
  EXPECT_LT(world.velocity(ball).y, -1.0f);
}

TEST_F(WorldTest, InterpolationBlendsTheLastTwoSteps) {
  BodyId ball = Ball({0, 0, 0}, 0.25f, Floating());
  world.SetVelocity(ball, {5, 0, 0});
  world.Step(kDt);
  world.Step(kDt);
  // The body is at x = 0.1 after the first step and 0.2 after the second. Factor 0 gives the
  // earlier pose, 0.5 the middle at 0.15 and 1 the current pose.
  EXPECT_NEAR(world.InterpolatedBodyPose(ball, 0.0f).position.x, 0.1f, 1e-5);
  EXPECT_NEAR(world.InterpolatedBodyPose(ball, 0.5f).position.x, 0.15f, 1e-5);
  EXPECT_EQ(world.InterpolatedBodyPose(ball, 1.0f).position, world.bodyPose(ball).position);
  // A teleport does not smear.
  world.SetBodyPose(ball, {{9, 9, 9}});
  // Setting the pose must replace the earlier pose as well, or a factor of 0.3 would give a point
  // on the way from the old place.
  EXPECT_EQ(world.InterpolatedBodyPose(ball, 0.3f).position, glm::vec3(9, 9, 9));
}

// --- collisions -----------------------------------------------------------------------------

// Drops a sphere of the given bounciness on a floor of the given bounciness and returns the
// rebound speed over the impact speed.
float Rebound(float ballBounce, float floorBounce) {
  // A world of its own for each call, so one pair of materials cannot affect the next.
  PhysicsWorld world;
  ColliderSettings floor;
  floor.shape = Shape::Box({5, 0.5f, 5});
  floor.pose.position = {0, -0.5f, 0};
  floor.material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{floorBounce, 0.6f});
  world.CreateCollider(floor);
  BodySettings b;
  b.pose.position = {0, 3, 0};
  BodyId body = world.CreateBody(b);
  ColliderSettings ball;
  ball.shape = Shape::Sphere(0.25f);
  ball.body = body;
  ball.material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{ballBounce, 0.6f});
  world.CreateCollider(ball);
  float impact = 0.0f, rebound = 0.0f;
  for (int i = 0; i < 150; ++i) {
    float before = world.velocity(body).y;
    world.Step(kDt);
    float after = world.velocity(body).y;
    // The step in which the velocity turns from down to up contains the bounce. Only the first is
    // kept, as later ones are slower.
    if (before < 0 && after > 0 && impact == 0.0f) {
      impact = -before;
      rebound = after;
    }
  }
  // -1 means the ball never turned upwards, a possible outcome for a pair without bounciness.
  return impact > 0 ? rebound / impact : -1.0f;
}

TEST(WorldMaterials, BouncinessIsAveragedBetweenThePair) {
  EXPECT_NEAR(Rebound(0.7f, 0.0f), 0.35f, 0.035f);
  // The same pair with the sides swapped: it must not matter which collider is the bouncy one.
  EXPECT_NEAR(Rebound(0.0f, 0.7f), 0.35f, 0.035f);
  EXPECT_NEAR(Rebound(0.8f, 0.8f), 0.8f, 0.06f);
  EXPECT_LT(Rebound(0.0f, 0.0f), 0.05f);
}

TEST_F(WorldTest, SharedMaterialChangesTakeEffectOnTheNextStep) {
  auto bouncy = std::make_shared<PhysicsMaterial>(PhysicsMaterial{1.0f, 0.6f});
  ColliderSettings floor;
  floor.shape = Shape::Box({5, 0.5f, 5});
  floor.pose.position = {0, -0.5f, 0};
  floor.material = bouncy;
  world.CreateCollider(floor);
  BodyId ball = Ball({0, 2, 0});
  // Changed after the collider was made, through the pointer both share, so the world has to read
  // the material while stepping and not keep a copy of its values.
  bouncy->bounciness = 0.0f;  // average with the ball's default 0 is now 0
  float highestAfterImpact = -1;
  bool landed = false;
  for (int i = 0; i < 100; ++i) {
    world.Step(kDt);
    if (world.velocity(ball).y > -0.01f && world.bodyPose(ball).position.y < 0.3f) landed = true;
    if (landed) highestAfterImpact = std::max(highestAfterImpact, world.bodyPose(ball).position.y);
  }
  // At rest the centre is at 0.25. With the old average of 0.5 the drop of 1.75 would bounce back
  // by a quarter, about 0.44, to nearly 0.7.
  EXPECT_LT(highestAfterImpact, 0.3f);
}

TEST_F(WorldTest, FastBallDoesNotTunnelThroughAThinPlatform) {
  StaticBox({0, 0, 0}, {2, 0.1f, 2});
  // At 120 the ball moves 2.4 per step, twelve times the platform's thickness of 0.2. At 30 it
  // still covers 0.6 per step, and 30 steps are ample for the fall from 5.
  for (float speed : {30.0f, 60.0f, 120.0f}) {
    BodyId ball = Ball({0, 5, 0}, 0.15f, Floating());
    world.SetVelocity(ball, {0, -speed, 0});
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_GT(world.bodyPose(ball).position.y, 0.0f) << speed;
    world.DestroyBody(ball);
  }
}

TEST_F(WorldTest, FrozenAxisStaysPutAfterAGlancingHit) {
  ColliderSettings tilted;
  tilted.shape = Shape::Box({2, 0.2f, 2});
  // Tilting about the diagonal between x and z gives the surface normal a part along both, so the
  // hit pushes the ball along the frozen axis too.
  tilted.pose.rotation = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 0, 1)));
  world.CreateCollider(tilted);
  BodyProperties p;
  p.freezePosition = {false, false, true};
  BodyId ball = Ball({0.3f, 3, 0.7f}, 0.25f, p);
  float zBefore = world.bodyPose(ball).position.z;
  for (int i = 0; i < 150; ++i) {
    world.Step(kDt);
    // Compared exactly and after every step, so even a brief shift that is later corrected would
    // be caught.
    ASSERT_EQ(world.bodyPose(ball).position.z, zBefore) << i;
  }
  // It did hit and slide off, not float.
  EXPECT_LT(world.bodyPose(ball).position.y, 0.0f);
  EXPECT_NE(world.bodyPose(ball).position.x, 0.3f);
}

TEST_F(WorldTest, CollisionEnterOncePerImpactWithContactDetails) {
  ColliderId floor = StaticBox({0, -0.5f, 0}, {5, 0.5f, 5});
  ColliderId sphere;
  BodyId ball = Ball({0, 1, 0}, 0.25f, {}, &sphere);
  Counts n;
  ContactEvent first{};
  for (int i = 0; i < 100; ++i) {
    world.Step(kDt);
    // The first impact is copied before Tally raises n.hit above 0, and copied because the next
    // step brings other events.
    for (const ContactEvent& e : world.events())
      if (e.type == ContactEventType::CollisionEnter && n.hit == 0) first = e;
    Tally(world.events(), floor, n);
  }
  EXPECT_EQ(n.hit, 1);  // resting on it afterwards is not a new impact
  ASSERT_TRUE((first.a == floor && first.b == sphere) || (first.a == sphere && first.b == floor));
  // The normal points towards a, so it is turned round when the ball is b.
  glm::vec3 up = first.a == sphere ? first.normal : -first.normal;  // towards the ball
  EXPECT_GT(up.y, 0.99f);
  EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
  // relativeVelocity is the velocity of b seen from a. With the ball as a it is the floor's upward
  // motion; otherwise the sign is flipped to get the same view.
  glm::vec3 floorRelativeToBall = first.a == sphere ? first.relativeVelocity : -first.relativeVelocity;
  EXPECT_GT(floorRelativeToBall.y, 3.0f);  // the ball was falling at about 4 m/s
  (void)ball;
}

// --- triggers -------------------------------------------------------------------------------

TEST_F(WorldTest, TriggerEnterStayExitForOneAndTwoOverlappingVolumes) {
  ColliderId a = StaticBox({0, 0, 0}, {1, 1, 1}, 0, true);
  ColliderId b = StaticBox({1.5f, 0, 0}, {1, 1, 1}, 0, true);  // overlaps a over x in [0.5, 1]
  BodyId ball = Ball({-3, 0, 0}, 0.25f, Floating());
  world.SetVelocity(ball, {5, 0, 0});
  Counts na, nb;
  // 100 steps of 0.1 carry the ball from x = -3 to 7, beyond the end of b at 2.5, so both exits
  // are included.
  for (int i = 0; i < 100; ++i) {
    world.Step(kDt);
    Tally(world.events(), a, na);
    Tally(world.events(), b, nb);
  }
  EXPECT_EQ(na.enter, 1);
  EXPECT_EQ(na.exit, 1);
  EXPECT_EQ(nb.enter, 1);
  EXPECT_EQ(nb.exit, 1);
  // Inside a: 2.5 units at 0.1 per step, the entering step not counted as a stay.
  EXPECT_NEAR(na.stay, 24, 1);
  EXPECT_NEAR(nb.stay, 24, 1);
  EXPECT_EQ(world.bodyPose(ball).position.y, 0.0f);  // triggers do not push
}

TEST_F(WorldTest, DisablingInsideATriggerExitsAndReenablingEntersAgain) {
  ColliderId zone = StaticBox({0, 0, 0}, {2, 2, 2}, 0, true);
  ColliderId sphere;
  Ball({0, 0, 0}, 0.25f, Floating(), &sphere);
  Counts n;
  // A collider that starts out inside counts as entering on the first step, although nothing has
  // moved.
  world.Step(kDt);
  Tally(world.events(), zone, n);
  ASSERT_EQ(n.enter, 1);

  world.SetColliderEnabled(sphere, false);
  world.Step(kDt);
  Tally(world.events(), zone, n);
  // Disabling takes effect in the events of the next step; the step after that must not report the
  // exit again.
  EXPECT_EQ(n.exit, 1);
  world.Step(kDt);
  Tally(world.events(), zone, n);
  EXPECT_EQ(n.exit, 1);

  // Off and on between two steps still reads as leaving and coming back.
  world.SetColliderEnabled(sphere, true);
  world.Step(kDt);
  Tally(world.events(), zone, n);
  EXPECT_EQ(n.enter, 2);
  world.SetColliderEnabled(sphere, false);
  world.SetColliderEnabled(sphere, true);
  world.Step(kDt);
  Tally(world.events(), zone, n);
  EXPECT_EQ(n.exit, 2);
  // One step delivers both the exit and the new enter.
  EXPECT_EQ(n.enter, 3);

  // A destroyed collider leaves silently.
  world.DestroyCollider(sphere);
  world.Step(kDt);
  Tally(world.events(), zone, n);
  // The ball was inside when it was destroyed, yet the exit count stays at 2.
  EXPECT_EQ(n.exit, 2);
}

// Overlap is exact, not by bounding boxes: a box turned 45° leaves its AABB corners empty.
TEST_F(WorldTest, TriggerOverlapFollowsTheShapesNotTheirBounds) {
  ColliderSettings diamond;
  diamond.shape = Shape::Box({1, 1, 1});
  diamond.pose.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  diamond.isTrigger = true;
  ColliderId zone = world.CreateCollider(diamond);
  // Examples from the table: the box at 1.1 has its nearest corner at (0.9, 0.9), within the
  // bounds, but 0.9 + 0.9 = 1.8 is beyond the face. The sphere at 1.05 is 2.1 / 1.414 - 1 = 0.48
  // from the face, more than its radius of 0.2; at 0.75 the distance is 0.06 and it overlaps.
  struct Case {
    Shape shape;
    glm::vec3 at;
    bool inside;
  } cases[] = {
      // The diamond reaches x + y < 1.414; its bounds reach 1.414 on each axis.
      {Shape::Box({0.2f, 0.2f, 0.2f}), {1.1f, 1.1f, 0}, false},
      {Shape::Box({0.2f, 0.2f, 0.2f}), {0.6f, 0.6f, 0}, true},
      {Shape::Sphere(0.2f), {1.05f, 1.05f, 0}, false},
      {Shape::Sphere(0.2f), {0.75f, 0.75f, 0}, true},
      {Shape::Capsule(0.1f, 0.6f, 2), {1.1f, 1.1f, 0}, false},
      {Shape::Capsule(0.1f, 0.6f, 2), {0.7f, 0.7f, 0}, true},
  };
  for (const Case& c : cases) {
    // Without gravity the probe stays where the case puts it during the step.
    BodyId body = world.CreateBody({{c.at}, Floating(), 0});
    ColliderSettings s;
    s.shape = c.shape;
    s.body = body;
    ColliderId probe = world.CreateCollider(s);
    world.Step(kDt);
    Counts n;
    Tally(world.events(), zone, n);
    EXPECT_EQ(n.enter, c.inside ? 1 : 0) << int(c.shape.type) << " at " << c.at.x;
    // Destroying the body alone would leave its collider behind as a static one in the way of the
    // next case.
    world.DestroyCollider(probe);
    world.DestroyBody(body);
    world.Step(kDt);
  }
}

TEST_F(WorldTest, TriggerOnABodyFollowsIt) {
  ColliderId zone = StaticBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
  BodyId body = Ball({0, 0, 0}, 0.25f, Floating());
  ColliderSettings sensor;
  sensor.shape = Shape::Sphere(0.5f);
  sensor.body = body;
  // For a collider on a body the pose is relative to that body, not to the world.
  sensor.pose.position = {2, 0, 0};  // leads the body by 2
  sensor.isTrigger = true;
  ColliderId s = world.CreateCollider(sensor);
  world.SetVelocity(body, {5, 0, 0});
  int firstEnterStep = -1;
  for (int i = 0; i < 40 && firstEnterStep < 0; ++i) {
    world.Step(kDt);
    Counts n;
    // Counting by the sensor's handle leaves out events of the body's own sphere, which trails it.
    Tally(world.events(), s, n);
    if (n.enter) firstEnterStep = i;
  }
  (void)zone;
  // The sensor's front reaches the zone (x = 4.5) once the body passes x = 2: after about 20
  // steps of 0.1.
  EXPECT_NEAR(firstEnterStep, 19, 1);
}

// --- layers and casts -----------------------------------------------------------------------

TEST_F(WorldTest, LayerMatrixDecidesWhoCollides) {
  StaticBox({0, -0.5f, 0}, {5, 0.5f, 5}, 3);
  world.SetLayersCollide(3, 7, false);
  // Set as (3, 7) and asked as (7, 3): the setting holds for both orders.
  EXPECT_FALSE(world.LayersCollide(7, 3));
  ColliderId c;
  BodyId ghost = Ball({0, 1, 0}, 0.25f, {}, &c);
  // The layer is changed after the collider was made, and the new value must already count in the
  // first step.
  world.SetColliderLayer(c, 7);
  BodyId solid = Ball({2, 1, 0});
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  // 1.2 s of free fall covers about 7, so the ghost is far below the floor, while the ball on the
  // default layer rests at its radius.
  EXPECT_LT(world.bodyPose(ghost).position.y, -1.0f);
  EXPECT_NEAR(world.bodyPose(solid).position.y, 0.25f, 0.05f);
  // Allowing the pair again catches the next one on layer 7.
  world.SetLayersCollide(3, 7, true);
  BodyId caught = Ball({-2, 1, 0}, 0.25f, {}, &c);
  world.SetColliderLayer(c, 7);
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  EXPECT_NEAR(world.bodyPose(caught).position.y, 0.25f, 0.05f);
}

TEST_F(WorldTest, RaycastHonoursMasksDistanceAndTriggers) {
  ColliderId near = StaticBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
  ColliderId far = StaticBox({10, 0, 0}, {0.5f, 0.5f, 0.5f}, 4);
  ColliderId zone = StaticBox({2, 0, 0}, {0.5f, 0.5f, 0.5f}, 2, true);
  struct Case {
    LayerMask mask;
    float maxDistance;
    bool triggers;
    ColliderId expected;  // null: no hit
  } cases[] = {
      {kAllLayers, kUnlimited, false, near},
      {1u << 4, kUnlimited, false, far},
      {1u << 2, kUnlimited, true, zone},
      {~((1u << 2) | (1u << 4)), kUnlimited, false, {}},
      {kAllLayers, 4.0f, false, {}},
      {kAllLayers, 4.6f, false, near},
  };
  for (const Case& c : cases) {
    CastHit hit;
    // The direction has length 3 on purpose: it has to be normalised, or the distances and the
    // limits of 4.0 and 4.6 around the face at 4.5 would be off by that factor.
    bool got = world.Raycast({0, 0, 0}, {3, 0, 0}, c.maxDistance, &hit, {c.mask, c.triggers});
    EXPECT_EQ(got, bool(c.expected)) << c.mask << " " << c.maxDistance;
    if (got && c.expected) {
      EXPECT_EQ(hit.collider, c.expected);
      // The hit is on the face turned to the origin, half a box before the centre.
      EXPECT_NEAR(hit.point.x + 0.5f, world.colliderWorldPose(c.expected).position.x, 1e-3);
      // The ray starts at the origin and runs along x, so the distance equals the x of the hit
      // point.
      EXPECT_NEAR(hit.distance, hit.point.x, 1e-3);
      EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3);
    }
  }
  // From inside a collider the ray passes out of it.
  CastHit hit;
  // Starts at the centre of near, which is therefore not reported; the next box along the ray is.
  ASSERT_TRUE(world.Raycast({5, 0, 0}, {1, 0, 0}, kUnlimited, &hit));
  EXPECT_EQ(hit.collider, far);
}

TEST_F(WorldTest, SphereCastDiagonalWithMasks) {
  // A coin-style overlap probe: radius 1 towards (1, 1, 1) with no limit.
  ColliderId wall = StaticBox({20, 20, 20}, {1, 1, 1}, 5);
  StaticBox({0, -3, 0}, {10, 0.5f, 10}, 6);  // below the start, never on the path
  CastHit hit;
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 1.0f, {1, 1, 1}, kUnlimited, &hit));
  EXPECT_EQ(hit.collider, wall);
  // The path meets the box at its corner, so the sphere stops about one radius short of it.
  float toCorner = std::sqrt(3.0f) * 19.0f;
  EXPECT_NEAR(hit.distance, toCorner - 1.0f, 0.1f);
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 1.0f, {1, 1, 1}, kUnlimited, nullptr, {~(1u << 5)}));
  EXPECT_TRUE(world.SphereCast({0, 0, 0}, 1.0f, {1, 1, 1}, kUnlimited, nullptr, {1u << 5}));
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 1.0f, {1, 1, 1}, 10.0f));
  // The radius matters: a ray beside a post misses where the sphere grazes it.
  ColliderId post = StaticBox({0, 10, 1.5f}, {0.5f, 0.5f, 0.5f}, 7);
  // The post begins at z = 1.0. The ray runs along z = 0 and misses it; a sphere of radius 1 on
  // the same path just reaches it.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, kUnlimited, nullptr, {1u << 7}));
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 1.0f, {0, 1, 0}, kUnlimited, &hit, {1u << 7}));
  EXPECT_EQ(hit.collider, post);
}

TEST_F(WorldTest, CastsSeeMovedAndAttachedColliders) {
  ColliderId box = StaticBox({5, 0, 0}, {0.5f, 0.5f, 0.5f});
  // No step follows, so the casts must already find the box at its new place and no longer at the
  // old one.
  world.SetColliderPose(box, {{0, 5, 0}});
  CastHit hit;
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, kUnlimited));
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, kUnlimited, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);

  // Two colliders on one body, one off-centre: the hit names the right one.
  BodyId body = world.CreateBody({{{0, 0, 8}}, Floating(), 0});
  ColliderSettings c;
  c.body = body;
  c.shape = Shape::Box({0.5f, 0.5f, 0.5f});
  ColliderId centre = world.CreateCollider(c);
  // The settings are reused for the second collider. The offset is relative to the body at z = 8,
  // so this box is centred at (3, 0, 8).
  c.pose.position = {3, 0, 0};
  c.layer = 9;
  ColliderId side = world.CreateCollider(c);
  ASSERT_TRUE(world.Raycast({3, 0, 0}, {0, 0, 1}, kUnlimited, &hit));
  EXPECT_EQ(hit.collider, side);
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, &hit));
  EXPECT_EQ(hit.collider, centre);
  // Leaving out layer 9 hides the side box, and the centre box ends at x = 0.5, out of this ray's
  // way.
  EXPECT_FALSE(world.Raycast({3, 0, 0}, {0, 0, 1}, kUnlimited, nullptr, {~(1u << 9)}));
  // Dropping the body leaves its colliders where they were, static.
  world.DestroyBody(body);
  ASSERT_TRUE(world.Raycast({3, 0, 0}, {0, 0, 1}, kUnlimited, &hit));
  EXPECT_EQ(hit.collider, side);
  // An empty handle: the collider no longer belongs to any body.
  EXPECT_FALSE(world.colliderBody(side));
}

// --- determinism and robustness -------------------------------------------------------------

// A small pile-up run twice from scratch.
std::vector<Pose> Pileup() {
  PhysicsWorld world;
  ColliderSettings floor;
  floor.shape = Shape::Box({10, 0.5f, 10});
  floor.pose.position = {0, -0.5f, 0};
  world.CreateCollider(floor);
  std::vector<BodyId> bodies;
  for (int i = 0; i < 12; ++i) {
    BodySettings b;
    // Small offsets in x and z and a growing turn make the shapes land off-centre and topple, so
    // the run has many contacts in which a difference could show.
    b.pose.position = {0.1f * i, 1.0f + 0.6f * i, 0.05f * (i % 3)};
    b.pose.rotation = glm::angleAxis(0.3f * i, glm::vec3(0, 0, 1));
    BodyId id = world.CreateBody(b);
    ColliderSettings c;
    c.body = id;
    // Odd numbers become boxes and even ones capsules, with the last argument going through 0, 1
    // and 2.
    c.shape = i % 2 ? Shape::Box({0.3f, 0.2f, 0.25f}) : Shape::Capsule(0.2f, 0.8f, i % 3);
    c.material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.3f, 0.5f});
    world.CreateCollider(c);
    bodies.push_back(id);
  }
  world.AddForce(bodies[3], {4, 2, 1}, ForceMode::Impulse);
  for (int i = 0; i < 200; ++i) world.Step(kDt);
  std::vector<Pose> out;
  // Poses are listed in the order the bodies were made, so both runs can be compared index by
  // index.
  for (BodyId b : bodies) out.push_back(world.bodyPose(b));
  return out;
}

TEST(WorldDeterminism, SameInputsSameBits) {
  std::vector<Pose> a = Pileup(), b = Pileup();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // Compares the bits, which is stricter than ==: 0.0 and -0.0 would differ. Position and
    // rotation are compared separately, so any padding in Pose does not matter.
    EXPECT_EQ(std::memcmp(&a[i].position, &b[i].position, sizeof(glm::vec3)), 0) << i;
    EXPECT_EQ(std::memcmp(&a[i].rotation, &b[i].rotation, sizeof(glm::quat)), 0) << i;
  }
}

TEST_F(WorldTest, StaleHandlesAndBadInputAreHarmless) {
  BodyId body = Ball({0, 0, 0});
  ColliderId c;
  BodyId other = Ball({3, 0, 0}, 0.25f, {}, &c);
  world.DestroyBody(body);
  world.DestroyCollider(c);
  EXPECT_FALSE(world.IsValid(body));
  EXPECT_FALSE(world.IsValid(c));
  // Calls with a handle to something destroyed must do nothing, rather than change another body or
  // crash.
  world.SetVelocity(body, {1, 1, 1});
  world.SetColliderEnabled(c, false);
  world.AddForce(other, {NAN, 0, 0}, ForceMode::Impulse);
  // Read before any step, so gravity has not acted yet; a speed other than 0 could come only from
  // the NaN impulse.
  EXPECT_EQ(world.velocity(other), glm::vec3(0.0f));
  ColliderSettings bad;
  // A negative, a NaN and a huge half extent: the world still has to return a usable collider.
  bad.shape = Shape::Box({-1, NAN, 1e9f});
  ColliderId clamped = world.CreateCollider(bad);
  EXPECT_TRUE(world.IsValid(clamped));
  world.Step(kDt);
  // A negative or NaN step length must leave the world usable; the checks below run after both.
  world.Step(-1.0f);
  world.Step(NAN);
  // A zero direction cannot be normalised, so the cast reports no hit.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, kUnlimited));
  EXPECT_EQ(world.bodyCount(), 1);
  EXPECT_EQ(world.colliderCount(), 2);  // the first ball's sphere outlived its body, as static
  // A reused slot does not answer to the old handle.
  BodyId again = Ball({0, 0, 0});
  // The new body gets the old index, yet the old handle stays invalid, so a handle must be told
  // apart by more than its index.
  EXPECT_EQ(again.index, body.index);
  EXPECT_FALSE(world.IsValid(body));
}

}  // namespace
}  // namespace platform
