// The throw simulation against the real game: on a level where a wall hides the next passer
// from every direct arc and only a trampoline gets the ball over, the simulated throw ends where
// the real one does, and the autoplayer wins through it. And the goal tracker's lead.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "autoplay/auto_player.h"
#include "autoplay/throw_simulator.h"
#include "content/level_library.h"
#include "game_scene.h"
#include "level/level_manager.h"
#include "player/bob.h"
#include "player/player.h"

namespace {
using nlohmann::json;
using platform::Vec3;

constexpr float kWallTop = 8.5f;

json Box(const char* name, const char* tag, Vec3 at, Vec3 size, bool trigger = false) {
  return {{"name", name}, {"tag", tag}, {"position", {at.x, at.y, at.z}},
          {"shape", {{"kind", "box"}, {"material", "platform"}, {"size", {size.x, size.y, size.z}}}},
          {"collider", {{"kind", "box"}, {"size", {size.x, size.y, size.z}}, {"trigger", trigger}}}};
}

json Passer(const char* name, Vec3 at, bool first) {
  json bob = {{"type", "Bob"}};
  if (first) bob.update({{"firstBob", true}, {"hasBall", true}});
  return {{"name", name}, {"tag", "Bob"}, {"position", {at.x, at.y, at.z}}, {"components", {bob}},
          {"children", {Box("Stand", "Platform", {0, -0.8f, 0}, {2.2f, 0.5f, 2.2f})}}};
}

// Bob0, a wall too tall for any throw, Bob1 behind it; a trampoline on a block before the wall.
std::string WriteWallLevel() {
  json level = {
      {"name", "Wall Fixture"},
      {"components", {{{"type", "TheLevel"}, {"medalGoalAmounts", {6, 4, 2}}}}},
      {"children",
       {{{"name", "Passers"}, {"children", {Passer("Bob0", {0, 0.5f, 0}, true), Passer("Bob1", {10.5f, 0.5f, 0}, false)}}},
        {{"name", "Goal"},
         {"position", {20, 3.5f, 0}},
         {"children",
          {{{"name", "Net"}, {"tag", "Goal"},
            {"collider", {{"kind", "box"}, {"size", {1.6f, 0.6f, 1.6f}}, {"trigger", true}}},
            {"children", {Box("Floor", "GoodBox", {0, -0.3f, 0}, {1.6f, 0.1f, 1.6f})}}},
           Box("GoalPost", "Untagged", {0, -2.5f, 0}, {0.4f, 5, 0.4f})}}},
        {{"name", "Props"},
         {"children",
          {Box("Wall", "Platform", {7, (kWallTop - 3) / 2, 0}, {0.6f, kWallTop + 3, 2}),
           Box("Block", "Platform", {3.5f, 0.75f, 0}, {2, 0.5f, 2.6f}),
           Box("Trampoline", "Trampoline", {3.5f, 1.15f, 0}, {1.6f, 0.3f, 1.6f}, true),
           Box("Ground", "Death", {12, -3, 0}, {60, 1, 8}, true),
           Box("End", "DeathEnd", {12, -8, 0}, {90, 2, 9}, true)}}}}}};
  const auto path = std::filesystem::temp_directory_path() / "quintaro-wall-fixture.json";
  std::ofstream(path) << level.dump();
  return path.string();
}

struct WallLevel {
  WallLevel() : scene((game::LevelLibrary::SetSingleLevelFile(WriteWallLevel()), testsupport::SceneOptions{})) {
    scene.app().StepSeconds(2);  // past the splash screen
  }
  game::Bob& bob(int i) { return *game::LevelManager::levelManager->level->child(0)->child(i)->GetComponent<game::Bob>(); }
  testsupport::GameScene scene;
};

TEST(ThrowSimulator, PredictsTheTrampolineShotTheGameThenPlays) {
  WallLevel w;
  auto& p = *game::Player::player;
  const Vec3 from = p.transform().position();
  // No direct arc clears the wall: the highest throw peaks below its top.
  const float vyMax = p.maxY * p.ballForceUp;
  ASSERT_LT(from.y + vyMax * vyMax / (2 * p.ballGravity) + 0.35f, kWallTop);

  bot::PlanCost cost;
  const auto plans = bot::PlanThrows({}, &cost);
  ASSERT_FALSE(plans.empty());
  ASSERT_TRUE(plans[0].confirmed);
  EXPECT_GT(cost.steps, 0);

  bot::ThrowSimulator sim;
  const auto predicted = sim.Simulate(from, plans[0].velocity);
  EXPECT_EQ(predicted.outcome, bot::ThrowOutcome::Caught);
  EXPECT_EQ(predicted.catcher, &w.bob(1));

  // The same drag by finger: the real ball ends in the same hands.
  const platform::Vec2 at{300, 1000};
  w.scene.app().Drag(at, at + plans[0].drag, 15);
  ASSERT_TRUE(w.scene.app().StepUntil([&] { return (p.shotAmount == 1 && !p.hasShot) || p.dead; }, 600));
  EXPECT_FALSE(p.dead);
  EXPECT_EQ(p.currentBob.get(), &w.bob(1));
}

TEST(ThrowSimulator, AutoplayerWinsTheWallLevelWithoutAFailedTry) {
  WallLevel w;
  bot::AutoPlayerOptions o;
  o.advance = false;
  o.touchOrigin = {300, 1000};
  auto& autoplayer = w.scene.app().engine().AddModule(std::make_unique<bot::AutoPlayer>(o));
  ASSERT_TRUE(w.scene.app().StepUntil([&] { return autoplayer.done(); }, 60 * 60));
  const auto& r = autoplayer.reports()[0];
  EXPECT_TRUE(r.won) << bot::FormatReport(autoplayer.reports());
  EXPECT_EQ(r.tries, 1) << bot::FormatReport(autoplayer.reports());
  EXPECT_EQ(r.throws, 2);
  EXPECT_GT(r.simulated, 0);
}

TEST(GoalTracker, LeadsASwingAndHoldsAStillGoal) {
  struct Case {
    Vec3 origin, swing;
    float period, phase;
  } cases[] = {
      {{30, 4, 0}, {0, 1.5f, 0}, 3, 0.1f},
      {{81, 5, 0}, {0, 1.5f, 0}, 3, 0.7f},
      {{12, 2, 0}, {2, 1, 0}, 4, 0.45f},
  };
  for (const auto& k : cases) {
    const auto truth = [&](double t) {
      return k.origin + k.swing * static_cast<float>(std::sin(6.283185307 * (t / k.period + k.phase)));
    };
    bot::GoalTracker tracker;
    double t = 10;
    for (int i = 0; i < 40; ++i, t += 1.0 / 60) tracker.Observe(t, truth(t), k.period, true);
    ASSERT_TRUE(tracker.moving());
    for (double ahead : {0.3, 1.0, 1.7}) EXPECT_LT(glm::length(tracker.At(t + ahead) - truth(t + ahead)), 0.01f);
  }
  // Stopped, or jumped to a new place: no lead, the last place seen.
  bot::GoalTracker tracker;
  for (int i = 0; i < 40; ++i) tracker.Observe(i / 60.0, Vec3(5, 3, 0), 3, false);
  EXPECT_FALSE(tracker.moving());
  EXPECT_EQ(tracker.At(5), Vec3(5, 3, 0));
}

}  // namespace
