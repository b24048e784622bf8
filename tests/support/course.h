#pragma once
// The real game scene playing the designed test course (three passers on a line, then the
// goal), with helpers that aim and throw through injected touches as a finger would.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/level_library.h"
#include "game/game_manager.h"
#include "support/game_scene.h"
#include "level/level_manager.h"
#include "platform/physics/collider.h"
#include "platform/core/time.h"
#include "platform/storage/paths.h"
#include "player/bob.h"
#include "player/player.h"

namespace testsupport {

inline void UseTestCourse() {
  game::LevelLibrary::SetSingleLevelFile(platform::Paths::AssetPath() + "/levels/test_course.json");
}

class Course {
 public:
  // Waits out the splash screen, which takes every touch while it is up.
  explicit Course(SceneOptions options = {}) : scene_((UseTestCourse(), options)) { app().StepSeconds(2); }

  GameScene& scene() { return scene_; }
  platform::TestApp& app() { return scene_.app(); }
  game::Player& player() { return *game::Player::player; }
  game::Bob& bob(int i) {
    auto* passers = game::LevelManager::levelManager->level->child(0);
    return *passers->child(i)->GetComponent<game::Bob>();
  }
  void Step(int frames = 1) { scene_.Step(frames); }
  void StepSeconds(double s) { app().StepSeconds(s); }

  // A drag from a free spot of the screen by (dx, dy) pixels over `frames` frames, released.
  void Drag(float dx, float dy, int frames = 15) {
    const platform::Vec2 from{300, 1000};
    app().Drag(from, from + platform::Vec2(dx, dy), frames);
  }
  // The drag that throws the held ball through `target` (world units), rising `vy` at launch.
  platform::Vec2 DragTo(platform::Vec3 target, float vy) {
    const auto& p = player();
    const platform::Vec3 at = p.transform().position();
    const float g = p.ballGravity, dy = target.y - at.y;
    // Falling through the target: the later root of at.y + vy·t − g·t²/2 = target.y.
    const float t = (vy + std::sqrt(vy * vy - 2 * g * dy)) / g;
    return {(target.x - at.x) / t / p.ballForceForward, vy / p.ballForceUp};
  }
  // Throws at a target and steps until the ball is held again, the goal is reached or it died.
  void ThrowTo(platform::Vec3 target, float vy) {
    const platform::Vec2 d = DragTo(target, vy);
    Drag(d.x, d.y);
    app().StepUntil([&] { return !player().hasShot || player().levelCompleted || player().dead; }, 600);
  }
  // Where a passer's catch body is widest: a little above its feet, on the thrower's side.
  platform::Vec3 CatchPoint(int i) { return bob(i).transform().position() + platform::Vec3(-0.7f, 0.6f, 0); }

 private:
  GameScene scene_;
};

// A trigger volume with a tag, under `parent` when given.
inline platform::Collider& Volume(const std::string& tag, platform::Vec3 at, platform::Object* parent = nullptr) {
  platform::Object& o = platform::CreateObject(tag, parent);
  o.tag = tag;
  o.transform().SetPosition(at);
  auto& c = o.AddComponent<platform::SphereCollider>();
  c.SetTrigger(true);
  return c;
}

// The ball as it is in flight, far from the course.
inline void InFlight(Course& c, platform::Vec3 v = platform::Vec3(3, 0, 0)) {
  auto& p = c.player();
  p.hasShot = true;
  p.ball->SetKinematic(false);
  p.ballGravity = 0;
  p.transform().SetPosition({-30, 30, 0});
  p.ball->SetVelocity(v);
  c.Step(1);
}

}  // namespace testsupport
