// The app in the background: a flight stops where it is and goes on as if nothing happened.

#include <gtest/gtest.h>

#include "course.h"
#include "platform/app/app_focus.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/rigid_body.h"

namespace {

using platform::Vec3;

struct Flight {
  Vec3 position, velocity;
};

// Throws the held ball forward and up, and flies it for `frames` frames with `pause` frames
// of lost focus after the first `before`.
Flight Fly(int before, int pause, int after) {
  testsupport::Course c;
  c.Drag(260, 220);
  c.Step(before);
  auto& p = c.player();
  EXPECT_TRUE(p.hasShot);
  auto* body = p.GetComponent<platform::RigidBody>();
  if (pause > 0) {
    const Vec3 at = p.transform().position();
    platform::SetAppFocused(false);
    EXPECT_TRUE(platform::AudioModule::Find()->mixer().paused());
    c.Step(pause);
    EXPECT_EQ(p.transform().position(), at) << "the ball stops where it is";
    platform::SetAppFocused(true);
    EXPECT_FALSE(platform::AudioModule::Find()->mixer().paused());
  }
  c.Step(after);
  return {p.transform().position(), body ? body->velocity() : Vec3(0.0f)};
}

TEST(Pause, LosingFocusMidFlightHoldsTheBallAndRegainingItContinuesTheSameFlight) {
  const Flight paused = Fly(12, 90, 10);
  const Flight straight = Fly(12, 0, 10);
  EXPECT_LT(glm::distance(paused.position, straight.position), 1e-3f);
  EXPECT_LT(glm::distance(paused.velocity, straight.velocity), 1e-3f);
  EXPECT_GT(glm::length(straight.velocity), 0.5f) << "still in flight when compared";
}

}  // namespace
