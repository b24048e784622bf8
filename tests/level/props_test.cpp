// Level props in small scenes of their own: the singletons they read, and the props.

#include <gtest/gtest.h>

#include <functional>

#include "game/cheats.h"
#include "level/box.h"
#include "level/character.h"
#include "level/coin.h"
#include "level/coin_ring.h"
#include "level/key.h"
#include "level/level_manager.h"
#include "level/offsetter.h"
#include "level/random_disappear.h"
#include "platform/anim/animator.h"
#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace {

using platform::Object;
using platform::Vec3;

// Adds the physics module that the colliders, rigid bodies and casts in these scenes need. The
// tests that use none of them start the app without it.
platform::TestAppOptions WithPhysics() {
  platform::TestAppOptions o;
  o.setup = [](platform::Engine& e) { e.AddModule(std::make_unique<platform::PhysicsModule>()); };
  return o;
}

struct World {
  int level = 1;
  bool keys = true;
};

// The level builder and the developer options, as a level template finds them.
void Managers(const World& w) {
  // Called first in the scenes that use it, so the managers exist before the props that read them.
  // The fields are set before a frame is stepped, which is when the props look at them.
  auto& levels = platform::CreateObject("LevelManager").AddComponent<game::LevelManager>();
  levels.currentLevel = w.level;
  platform::CreateObject("Cheats").AddComponent<game::Cheats>().keysActive = w.keys;
}

TEST(Props, KeysAppearFromLevelThreeWhileTheKeysSwitchIsOn) {
  struct Case {
    World world;
    bool visible;
  };
  // The rows stand on both sides of the limit: level 2 hides the key and level 3 shows it. The
  // last row repeats level 3 with the switch off, so the level alone is not enough.
  for (const Case c : {Case{{1, true}, false}, Case{{2, true}, false}, Case{{3, true}, true}, Case{{7, true}, true},
                       Case{{3, false}, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.world.level) + (c.world.keys ? "" : ", keys off"));
    // The references live outside the scene function so that it can fill them and the checks can
    // read them after the frames have run.
    platform::Ref<platform::MeshRenderer> mesh;
    platform::Ref<platform::SphereCollider> trigger;
    platform::TestApp app([&] {
      Managers(c.world);
      Object& key = platform::CreateObject("Key");
      auto& k = key.AddComponent<game::Key>();
      mesh = &key.AddComponent<platform::MeshRenderer>();
      trigger = &key.AddComponent<platform::SphereCollider>();
      trigger->SetTrigger(true);
      // Both parts start disabled, so finding them enabled proves that the key itself turned them
      // on.
      mesh->SetEnabled(false);
      trigger->SetEnabled(false);
      k.mesh = mesh.get();
      k.trigger = trigger.get();
    }, WithPhysics());
    app.Step(3);
    EXPECT_EQ(mesh->enabled(), c.visible);
    EXPECT_EQ(trigger->enabled(), c.visible);
  }
}

TEST(Props, BoxesRegisterAndGoBackUprightAndAtRestToTheirStart) {
  platform::Ref<Object> box;
  platform::TestApp app([&] {
    // The level manager must exist because the box adds itself to its list; the default world is
    // enough, as level and keys play no part here.
    Managers({});
    box = &platform::CreateObject("Box");
    // Set before the first step, since that is when the box takes note of where it started.
    box->transform().SetPosition({4, 1, 0});
    box->AddComponent<platform::BoxCollider>();
    box->AddComponent<game::Box>().body = &box->AddComponent<platform::RigidBody>();
  }, WithPhysics());
  app.Step(1);
  auto* levels = game::LevelManager::levelManager;
  ASSERT_EQ(levels->boxes.size(), 1u);
  EXPECT_EQ(levels->boxes[0].get(), box.get());
  // Position, rotation and both velocities are all disturbed, so that each part of the reset has
  // something to undo.
  box->transform().SetPosition({9, -20, 3});
  box->transform().SetEulerAngles({30, 60, 90});
  auto* body = box->GetComponent<platform::RigidBody>();
  body->SetVelocity({3, 8, 0});
  body->SetAngularVelocity({0, 0, 5});
  box->GetComponent<game::Box>()->ResetPosition();
  // The checks follow the reset without a step in between; a frame of physics could already have
  // moved the box again.
  EXPECT_EQ(box->transform().position(), Vec3(4, 1, 0));
  EXPECT_EQ(box->transform().rotation(), platform::kIdentityRotation);
  EXPECT_EQ(body->velocity(), Vec3(0.0f));
  EXPECT_EQ(body->angularVelocity(), Vec3(0.0f));
}

// A coin hides when a cast up and to its right, (1, 1, 1), meets any collider.
TEST(Props, CoinsWithSomethingUpAndAheadHideThemselves) {
  // The first coin stands at the origin and the wall is centred on the diagonal at (6, 6, 6), so
  // its cast meets the wall. From (-20, 0, 0) the cast is at x = -14 when it reaches height 6, far
  // to the left of it. The coin at (10, 10, 10) is already past the wall and casts away from it.
  platform::Ref<Object> blocked, clear, behind;
  platform::TestApp app([&] {
    Object& wall = platform::CreateObject("Wall");
    wall.transform().SetPosition({6, 6, 6});
    wall.AddComponent<platform::BoxCollider>().SetSize(Vec3(3.0f));
    Object& below = platform::CreateObject("Floor");
    below.transform().SetPosition({0, -3, 0});
    below.AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
    blocked = &platform::CreateObject("Blocked");
    blocked->AddComponent<game::Coin>();
    clear = &platform::CreateObject("Clear");
    clear->transform().SetPosition({-20, 0, 0});
    clear->AddComponent<game::Coin>();
    behind = &platform::CreateObject("PastTheWall");
    behind->transform().SetPosition({10, 10, 10});
    behind->AddComponent<game::Coin>();
  }, WithPhysics());
  app.Step(1);
  EXPECT_FALSE(blocked->activeSelf());
  EXPECT_TRUE(clear->activeSelf()) << "a floor below is not in the way";
  EXPECT_TRUE(behind->activeSelf());
}

// Chance-driven props, over many objects in one scene: ring sizes shrink by 0–0.15 and vary,
// and about half of the vanishing props go.
TEST(Props, RingsShrinkALittleAndHalfTheVanishingPropsGo) {
  std::vector<platform::Ref<Object>> rings, props;
  platform::TestApp app([&] {
    // With 400 objects of each kind in one scene, the range and the share can be judged from a
    // single step.
    for (int i = 0; i < 400; ++i) {
      Object& ring = platform::CreateObject("Ring");
      ring.transform().SetLocalScale(Vec3(2.0f));
      ring.AddComponent<game::CoinRing>();
      rings.push_back(&ring);
      Object& prop = platform::CreateObject("Prop");
      prop.AddComponent<game::RandomDisappear>();
      props.push_back(&prop);
    }
  });
  app.Step(1);
  float smallest = 2, largest = 0;
  for (auto& r : rings) {
    const Vec3 s = r->transform().localScale();
    // One shrink applies to all three axes, so a ring keeps its shape.
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
    smallest = std::min(smallest, s.x);
    largest = std::max(largest, s.x);
  }
  // From a scale of 2 the largest shrink gives 2 - 0.15 = 1.85. The spread check below fails if
  // the rings all shrink by the same amount.
  EXPECT_GE(smallest, 1.85f);
  EXPECT_LE(largest, 2.0f);
  EXPECT_GT(largest - smallest, 0.1f);
  int hidden = 0;
  for (auto& p : props) hidden += p->activeSelf() ? 0 : 1;
  // Accepts 168 to 232 hidden props out of 400. One standard deviation is 0.025, so the margin is
  // a little over three of them.
  EXPECT_NEAR(hidden / 400.0, 0.5, 0.08);
}

TEST(Props, OffsetterKeepsItsStartingOffsetAndCharactersAnimateAtTheirOwnSpeed) {
  platform::Ref<Object> target, follower;
  std::vector<platform::Ref<platform::Animator>> animators;
  platform::TestApp app([&] {
    target = &platform::CreateObject("Target");
    target->transform().SetPosition({1, 2, 3});
    follower = &platform::CreateObject("Follower");
    follower->transform().SetPosition({4, 2, 0});
    follower->transform().SetEulerAngles({0, 45, 0});
    auto& o = follower->AddComponent<game::Offsetter>();
    o.target = target.get();
    for (int i = 0; i < 50; ++i) {
      Object& character = platform::CreateObject("Character");
      character.AddComponent<game::Character>();
      // The animator sits on a child and is not handed to the character, which has to find it
      // below itself.
      animators.push_back(&platform::CreateObject("Rig", &character).AddComponent<platform::Animator>());
    }
  });
  // The first step fixes the offset, (4, 2, 0) - (1, 2, 3) = (3, 0, -3), so the target may move
  // only afterwards. At (10, -5, 3) it then draws the follower to (13, -5, 0), and the follower's
  // own turn of 45 degrees stays.
  app.Step(1);
  target->transform().SetPosition({10, -5, 3});
  app.Step(1);
  EXPECT_EQ(follower->transform().position(), Vec3(13, -5, 0));
  EXPECT_NEAR(follower->transform().eulerAngles().y, 45, 1e-3);

  // Both start outside the expected range, so the first animator replaces them.
  float lo = 2, hi = 0;
  for (auto& a : animators) {
    lo = std::min(lo, a->speed);
    hi = std::max(hi, a->speed);
  }
  EXPECT_GE(lo, 0.8f);
  EXPECT_LE(hi, 1.2f);
  // Speeds may lie between 0.8 and 1.2; a spread above 0.2 among 50 characters shows that they do
  // not share one speed.
  EXPECT_GT(hi - lo, 0.2f);
}

}  // namespace
