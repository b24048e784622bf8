// The looping moves: the drag hint's stroke rests after showing itself and comes back when a
// player who touched the screen has stopped again; a moving goal holds while the world does.

#include <gtest/gtest.h>

#include <memory>

#include "level/tween_animation.h"
#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/physics/physics_module.h"
#include "platform/ui/graphic.h"

namespace {

using game::TweenAnimation;

struct Stroke {
  platform::TestApp app{[] {}, [] {
                          platform::TestAppOptions o;
                          o.setup = [](platform::Engine& e) { e.AddModule(std::make_unique<platform::PhysicsModule>()); };
                          return o;
                        }()};
  platform::Object& finger = platform::CreateObject("Finger");
  platform::Image& image = finger.AddComponent<platform::Image>();
  TweenAnimation& tween = finger.AddComponent<TweenAnimation>();
  Stroke() {
    tween.motion = TweenAnimation::Motion::Stroke;
    tween.swing = {100, 0, 0};
    tween.period = 1;
    tween.restAfterLoops = 3;
    tween.againAfterIdle = 2;
    tween.Play();
  }
  // Frames in which the finger moved or faded.
  int Changes(double seconds) {
    int n = 0;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      const platform::Vec3 at = finger.transform().localPosition();
      const float alpha = image.color.a;
      app.Step();
      n += at != finger.transform().localPosition() || alpha != image.color.a ? 1 : 0;
    }
    return n;
  }
};

TEST(TweenAnimation, TheHintStrokeRestsAfterItsLoopsAndReturnsOnceATouchHasComeAndGone) {
  Stroke s;
  EXPECT_GT(s.Changes(2.9), 120) << "showing the stroke";
  EXPECT_FALSE(s.tween.resting());
  s.Changes(0.3);
  EXPECT_TRUE(s.tween.resting());
  EXPECT_EQ(s.image.color.a, 0.0f) << "resting lifted, unseen";
  EXPECT_EQ(s.Changes(5), 0) << "nobody there: it stays at rest";

  s.app.Tap({10, 10});
  EXPECT_EQ(s.Changes(1.5), 0) << "not while the player is busy";
  EXPECT_GT(s.Changes(1.5), 20) << "the player stopped without throwing: the hint shows again";
  EXPECT_FALSE(s.tween.resting());
}

TEST(TweenAnimation, AMovingGoalHoldsWhileTheWorldIsPaused) {
  Stroke s;
  s.tween.Stop();
  s.tween.motion = TweenAnimation::Motion::Swing;
  s.tween.Play();
  EXPECT_GT(s.Changes(0.5), 25);
  platform::PhysicsModule::Current()->SetPaused(true);
  EXPECT_EQ(s.Changes(0.5), 0);
  platform::PhysicsModule::Current()->SetPaused(false);
  EXPECT_GT(s.Changes(0.5), 25);
}

}  // namespace
