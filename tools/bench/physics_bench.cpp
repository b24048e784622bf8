// A busy level's physics, 1,000 fixed steps: through our components in the engine, and through
// Bullet alone with the same shapes and the same solver settings (the floor).
//
// World: 300 static platforms and walls along 400 units, 20 trigger volumes, one ball with its
// own gravity and bounciness 0.7, 40 small debris bodies raining onto the first platforms.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "ratio.h"

namespace {

// At 0.02 s a step this simulates 20 seconds.
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
constexpr float kBallGravity = 9.81f;

// The fixed seed gives both benchmarks the same layout on every run. The arithmetic relies on
// unsigned 32-bit wrap-around.
struct Rng {
  uint32_t s = 12345;
  float Next() {  // [0, 1)
    s = s * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so 1 is never reached.
    return float(s >> 8) / float(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct BoxPlacement {
  glm::vec3 centre, size;
  float tilt;  // about z, radians
};
struct Layout {
  std::vector<BoxPlacement> statics, triggers;
  std::vector<glm::vec3> debris;
  glm::vec3 ballStart{0.5f, 3.0f, 0.0f};
  glm::vec3 ballVelocity{8.0f, 6.0f, 0.0f};
};

// Each random value depends on how many were drawn before it, so adding or reordering a draw
// changes everything after it in both benchmarks.
Layout MakeLayout() {
  Layout l;
  Rng r;
  for (int i = 0; i < 300; ++i) {
    float x = float(i) * 400.0f / 300.0f;
    // Every fifth piece is a wall, which makes 60 walls and 240 platforms.
    bool wall = i % 5 == 4;
    glm::vec3 size = wall ? glm::vec3(0.4f, r.Range(1, 4), 2) : glm::vec3(r.Range(1.5f, 3.0f), 0.4f, 2);
    // A wall's centre sits at half its height so that its foot rests on y = 0: a wall 3 high is
    // centred at 1.5.
    float y = wall ? size.y / 2 : r.Range(-0.5f, 1.0f);
    l.statics.push_back({{x, y, 0}, size, wall ? 0.0f : r.Range(-0.15f, 0.15f)});
  }
  for (int i = 0; i < 20; ++i) l.triggers.push_back({{2.0f + 4.0f * float(i), 2.5f, 0}, {1.5f, 1.5f, 2.0f}, 0});
  // Braces evaluate their elements left to right, so x, y and z are drawn in a fixed order on any
  // compiler.
  for (int i = 0; i < 40; ++i) l.debris.push_back({r.Range(0, 25), r.Range(3, 10), r.Range(-0.6f, 0.6f)});
  return l;
}

// =============================================================================================
// Ours: objects and components in the engine, one fixed step per frame
// =============================================================================================

struct OwnGravity : platform::Component {
  // The pull is applied anew on each physics step, matching the force the bare loop adds before
  // each of its steps.
  void OnPhysicsStep() override {
    GetComponent<platform::RigidBody>()->AddForce({0, -kBallGravity, 0}, platform::ForceMode::Force);
  }
};

void BuildScene(const Layout& l) {
  using namespace platform;
  auto box = [](const BoxPlacement& b, bool trigger) {
    Object& o = CreateObject(trigger ? "zone" : "platform");
    o.tag = trigger ? "Coin" : "Platform";
    o.transform().SetPositionAndRotation(b.centre, glm::angleAxis(b.tilt, glm::vec3(0, 0, 1)));
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(b.size);
    c.SetTrigger(trigger);
  };
  for (const BoxPlacement& b : l.statics) box(b, false);
  for (const BoxPlacement& b : l.triggers) box(b, true);
  Object& ball = CreateObject("ball");
  ball.transform().SetPosition(l.ballStart);
  auto& rb = ball.AddComponent<RigidBody>();
  rb.SetUseGravity(false);
  rb.SetVelocity(l.ballVelocity);
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.SetRadius(0.25f);
  sphere.SetMaterial(std::make_shared<PhysicsMaterial>(PhysicsMaterial{0.7f, 0.6f}));
  ball.AddComponent<OwnGravity>();
  for (glm::vec3 p : l.debris) {
    Object& d = CreateObject("debris");
    d.transform().SetPosition(p);
    d.AddComponent<RigidBody>().SetMass(0.2f);
    d.AddComponent<BoxCollider>().SetSize(glm::vec3(0.2f));
  }
}

void BM_PhysicsStepOurs(benchmark::State& state) {
  Layout layout = MakeLayout();
  for (auto _ : state) {
    // Building and tearing down the scene are kept out of the timing, so only the steps are
    // measured.
    state.PauseTiming();
    platform::Time::Reset();
    auto engine = std::make_unique<platform::Engine>();
    engine->AddModule(std::make_unique<platform::PhysicsModule>());
    engine->RegisterScene(0, [&] { BuildScene(layout); });
    engine->LoadSceneNow(0);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) engine->Frame(kDt);
    state.PauseTiming();
    // Destroyed by hand while the clock is paused; left to the end of the scope, the teardown
    // would be timed.
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMillisecond);

// =============================================================================================
// Bare Bullet: the same bodies and settings, nothing on top
// =============================================================================================

struct BareWorld {
  // Declaration order matters: the world takes pointers to the four members above it. Members are
  // destroyed in reverse, so bodies and shapes go before the world does.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* ball = nullptr;

  explicit BareWorld(const Layout& l) {
    // Pairs combine bounciness and friction by average, as in ours.
    gCalculateCombinedRestitutionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
      return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
    };
    gCalculateCombinedFrictionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
      return (a->getFriction() + b->getFriction()) * btScalar(0.5);
    };
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.setApplySpeculativeContactRestitution(true);
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    auto box = [&](const BoxPlacement& b, bool trigger) {
      auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
      shape->setMargin(std::min(0.04f, 0.1f * std::min({b.size.x, b.size.y, b.size.z})));
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
      info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 0, 1), b.tilt), btVector3(b.centre.x, b.centre.y, b.centre.z));
      info.m_friction = 0.6f;
      auto body = std::make_unique<btRigidBody>(info);
      if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addRigidBody(body.get());
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    };
    for (const BoxPlacement& b : l.statics) box(b, false);
    for (const BoxPlacement& b : l.triggers) box(b, true);
    auto dynamic = [&](std::unique_ptr<btCollisionShape> shape, float mass, glm::vec3 at, float thinnest) {
      btVector3 inertia;
      shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
      info.m_angularDamping = 0.05f;
      info.m_friction = 0.6f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setCcdMotionThreshold(0.25f * thinnest);
      body->setCcdSweptSphereRadius(0.95f * thinnest);
      world.addRigidBody(body.get());
      btRigidBody* raw = body.get();
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
      return raw;
    };
    ball = dynamic(std::make_unique<btSphereShape>(0.25f), 1.0f, l.ballStart, 0.25f);
    ball->setFlags(ball->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ball->setGravity(btVector3(0, 0, 0));
    ball->setRestitution(0.7f);
    ball->setLinearVelocity(btVector3(l.ballVelocity.x, l.ballVelocity.y, l.ballVelocity.z));
    for (glm::vec3 p : l.debris) {
      auto shape = std::make_unique<btBoxShape>(btVector3(0.1f, 0.1f, 0.1f));
      shape->setMargin(0.02f);
      dynamic(std::move(shape), 0.2f, p, 0.1f);
    }
  }
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void BM_PhysicsStepBareBullet(benchmark::State& state) {
  Layout layout = MakeLayout();
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<BareWorld>(layout);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      bare->ball->applyCentralForce(btVector3(0, -kBallGravity, 0));
      // With zero substeps Bullet advances by exactly kDt once, with no accumulator or
      // interpolation.
      bare->world.stepSimulation(kDt, 0);
    }
    // Uses the result so that the compiler cannot discard the simulation as unused.
    benchmark::DoNotOptimize(bare->ball->getWorldTransform());
    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMillisecond);

QUINTARO_RATIO_CPU(physics-step, "BM_PhysicsStepOurs", "BM_PhysicsStepBareBullet");

}  // namespace
