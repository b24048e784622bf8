// One set of ball rules: a table of throws, each through a small fixture of tagged volumes far
// from the course, played by the autoplayer's simulation and by the game itself. Both must end
// the same way, in the same place.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autoplay/throw_simulator.h"
#include "content/player_template.h"
#include "support/course.h"
#include "game/game_manager.h"
#include "platform/physics/collider.h"
#include "player/ball_rules.h"

namespace {
using bot::ThrowOutcome;
using platform::Object;
using platform::Vec3;

// Every fixture is built around this launch point, high over an end zone of its own.
const Vec3 kFrom{400, 30, 0};

// Builds a box collider whose tag, also used as its name, tells the ball rules what it is. The
// position is an offset from kFrom even when a parent is given, so nested volumes are written in
// the same coordinates as the others.
Object& Volume(const std::string& tag, Vec3 at, Vec3 size, bool trigger, Object* parent = nullptr) {
  Object& o = platform::CreateObject(tag, parent);
  o.tag = tag;
  o.transform().SetPosition(kFrom + at);
  auto& box = o.AddComponent<platform::BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(trigger);
  return o;
}
Object& Solid(const std::string& tag, Vec3 at, Vec3 size) { return Volume(tag, at, size, false); }
Object& Trigger(const std::string& tag, Vec3 at, Vec3 size, Object* parent = nullptr) {
  return Volume(tag, at, size, true, parent);
}
// A bare place without a collider, used for the portal exit and the pipe's path. It is offset from
// kFrom like the volumes, not from its parent.
Object& Point(Vec3 at, Object& parent) {
  Object& o = platform::CreateObject("Point", &parent);
  o.transform().SetPosition(kFrom + at);
  return o;
}

// The build function runs only once the case's own Course exists, because it creates objects in
// that scene.
struct Case {
  const char* name;
  Vec3 velocity;
  int powerUps;  // tier
  ThrowOutcome expected;
  std::function<void()> build;
};

const char* Name(ThrowOutcome o) {
  switch (o) {
    case ThrowOutcome::Caught: return "caught";
    case ThrowOutcome::Scored: return "scored";
    case ThrowOutcome::Died: return "died";
    case ThrowOutcome::Warped: return "warped";
    case ThrowOutcome::TimedOut: return "timed out";
  }
  return "?";
}

// All positions are centres relative to the launch point, so a box at x 5 that is 0.6 wide has its
// near face at 4.7. Each goal is placed where the ball should arrive only if the rule under test
// acts on it.
std::vector<Case> Table() {
  const Vec3 goal{2, 2, 2};
  return {
      {"wall: off the wall, back into the goal", {9, 6, 0}, 0, ThrowOutcome::Scored,
       [=] {
         // The wall reaches down to y -4 and the goal's top is at -5.5, so the ball has to turn
         // back at the wall and then fall.
         Solid("Platform", {5, 2, 0}, {0.6f, 12, 2});
         Trigger("Goal", {3, -6, 0}, {4, 1, 2});
       }},
      {"floor: rolls out and rests", {5, 0, 0}, 0, ThrowOutcome::Died,
       [] { Solid("Platform", {6, -3, 0}, {14, 1, 2}); }},
      {"trampoline: up over the wall", {4, -2, 0}, 0, ThrowOutcome::Scored,
       [=] {
         // The block's top is at -4.05, exactly where the trampoline begins. The wall behind it
         // rises to y -1, so the ball must bounce above that to reach the goal.
         Solid("Platform", {3, -4.3f, 0}, {2, 0.5f, 2.6f});
         Trigger("Trampoline", {3, -3.9f, 0}, {1.6f, 0.3f, 1.6f});
         Solid("Platform", {8, -4, 0}, {0.6f, 6, 2});
         Trigger("Goal", {11, -4, 0}, {4, 1, 2});
       }},
      {"portal: out of the exit, pushed up", {8, 0, 0}, 0, ThrowOutcome::Scored,
       [=] {
         // The goal begins 4 to the right of the exit and its lower edge is 0.5 above it, so a
         // ball that merely dropped out of the exit would miss.
         Object& portal = platform::CreateObject("PortalGroup");
         Trigger("Portal", {3, -0.2f, 0}, {1, 2, 2}, &portal);
         Object& exit = Point({10, -5, 0}, portal);
         Point({10, -6, 0}, exit);  // behind the exit: pushed straight up
         Trigger("Goal", {16, -4, 0}, {4, 1, 2});
       }},
      {"zero gravity: floats farther", {7, 3, 0}, 0, ThrowOutcome::Scored,
       [=] {
         Trigger("ZeroGravity", {6, 0, 0}, {8, 8, 2});
         Trigger("Goal", {10, -6, 0}, {4, 1, 2});
       }},
      {"wind from below lifts", {6, 0, 0}, 0, ThrowOutcome::Scored,
       [=] {
         // The fan stands at y -8, under a wind column that spans -7 to 1, so the way from fan to
         // column is up.
         Object& fan = platform::CreateObject("Fan");
         fan.transform().SetPosition(kFrom + Vec3(4, -8, 0));
         Trigger("Wind", {4, -3, 0}, {3, 8, 2}, &fan);
         Trigger("Goal", {9.5f, -6, 0}, {4, 1, 2});
       }},
      {"water drowns a plain ball", {5, 2, 0}, 0, ThrowOutcome::Died,
       [=] {
         Trigger("Water", {6, -4, 0}, {12, 1, 2});
         Trigger("Goal", {11, -1, 0}, {3, 1, 2});
       }},
      {"water ball bounces on", {5, 2, 0}, 4, ThrowOutcome::Scored,
       [=] {
         // Same volumes and launch as the case before; only the tier differs, so the power-up
         // alone accounts for the other outcome.
         Trigger("Water", {6, -4, 0}, {12, 1, 2});
         Trigger("Goal", {11, -1, 0}, {3, 1, 2});
       }},
      {"fire ball smashes through", {8, 1, 0}, 1, ThrowOutcome::Scored,
       [=] {
         // The column covers y -3 to 3 across the ball's way, with the goal behind it.
         Trigger("Death", {3, 0, 0}, {1, 6, 2});
         Trigger("Goal", {9, -2, 0}, {4, 1, 2});
       }},
      {"pipe: carried up, blown out", {6, 0, 0}, 0, ThrowOutcome::Scored,
       [=] {
         Object& mouth = Trigger("Pipe", {3, -1, 0}, {1, 1.5f, 2});
         Object& path = platform::CreateObject("Path", &mouth);
         // The points run from y 0 for i = 1 up to y 7 for i = 8, created in the order the ball
         // travels.
         for (int i = 1; i <= 8; ++i) Point({3, -1.0f + i, 0}, path);
         Trigger("Goal", {16, 1.3f, 0}, {4, 1, 2});
       }},
  };
}

// The outcome stays TimedOut unless PlayLive sees another ending.
struct Played {
  ThrowOutcome outcome = ThrowOutcome::TimedOut;
  Vec3 end{0.0f};
};

// The game's own throw of the ball held at kFrom with launch velocity v.
Played PlayLive(testsupport::Course& c, Vec3 v) {
  auto& p = c.player();
  p.transform().SetPosition(kFrom);
  p.ballShootDirection = v;
  // Remembered before the throw, since a catch is recognised by the ball having a different holder
  // afterwards. A ball that comes back to the same holder does not end the wait.
  game::Bob* holder = p.currentBob.get();
  p.StartRoutine(p.ThrowBall());
  Played out;
  bool warped = false;
  c.app().StepUntil(
      [&] {
        // Kept once seen, so the result survives even if isWarping is cleared again.
        warped |= p.isWarping;
        return p.levelCompleted || p.dead || warped || (!p.hasShot && p.currentBob.get() != holder);
      },
      60 * 12);
  out.end = p.transform().position();
  // The order decides when several flags are set at once: a completed level counts as scored
  // before death or warping is looked at.
  if (p.levelCompleted) out.outcome = ThrowOutcome::Scored;
  else if (p.dead) out.outcome = ThrowOutcome::Died;
  else if (warped) out.outcome = ThrowOutcome::Warped;
  else if (p.currentBob.get() != holder) out.outcome = ThrowOutcome::Caught;
  return out;
}

struct Both {
  bot::SimulatedThrow simulated;
  Played played;
};

// One case played by the simulation and by the game, each on a fresh course.
Both PlayBoth(const Case& k) {
  testsupport::Course c;
  auto& p = c.player();
  game::GameManager::gameManager->powerUpsUnlocked = k.powerUps;
  p.UnlockPowerups();
  Trigger("DeathEnd", {0, -14, 0}, {80, 2, 4});
  k.build();
  c.Step(1);
  bot::ThrowSimulator sim;
  Both out;
  out.simulated = sim.Simulate(kFrom, k.velocity, 600);
  out.played = PlayLive(c, k.velocity);
  return out;
}

TEST(ThrowTable, TheSimulationEndsEachThrowAsTheGameDoes) {
  std::string table = "throw                                      simulated        played\n";
  for (const auto& k : Table()) {
    SCOPED_TRACE(k.name);
    const auto [simulated, played] = PlayBoth(k);
    char line[200];
    std::snprintf(line, sizeof line, "%-42s %-7s %5.1f,%5.1f  %-7s %5.1f,%5.1f\n", k.name, Name(simulated.outcome),
                  simulated.end.x - kFrom.x, simulated.end.y - kFrom.y, Name(played.outcome), played.end.x - kFrom.x,
                  played.end.y - kFrom.y);
    table += line;
    EXPECT_EQ(simulated.outcome, k.expected);
    EXPECT_EQ(played.outcome, k.expected);
    EXPECT_LT(glm::length(simulated.end - played.end), 1.0f);
  }
  std::printf("%s", table.c_str());
}

// The rules are one set: a number changed in it moves the simulated ball and the game's ball
// alike, and the two still agree.
TEST(ThrowTable, ARuleChangedInOnePlaceMovesBothBalls) {
  auto& tuning = game::ball_rules::tuning;
  const game::ball_rules::Tuning kept = tuning;
  struct Change {
    const char* name;
    float game::ball_rules::Tuning::*value;
    float changed;
    Case fixture;
  } changes[] = {
      {"portal push", &game::ball_rules::Tuning::portalPush, 6,
       {"portal", {8, 0, 0}, 0, ThrowOutcome::Died,
        [] {
          Object& portal = platform::CreateObject("PortalGroup");
          Trigger("Portal", {3, -0.2f, 0}, {1, 2, 2}, &portal);
          Object& exit = Point({10, -5, 0}, portal);
          Point({10, -6, 0}, exit);
          Solid("Platform", {20, -9, 0}, {40, 1, 2});
        }}},
      {"the goal box's bounce", &game::ball_rules::Tuning::goalBoxBounciness, 0.95f,
       {"goal box", {3, 3, 0}, 0, ThrowOutcome::Died,
        [] {
          Trigger("GoodBox", {16, -6, 0}, {40, 4, 2});
          Solid("Platform", {16, -8.5f, 0}, {40, 1, 2});
        }}},
  };
  for (const auto& k : changes) {
    SCOPED_TRACE(k.name);
    const Both before = PlayBoth(k.fixture);
    tuning.*k.value = k.changed;
    const Both after = PlayBoth(k.fixture);
    tuning = kept;
    // Where the ball comes to rest moves by a few tenths; the two balls stay within a tenth.
    EXPECT_GT(glm::length(after.simulated.end - before.simulated.end), 0.3f) << "the simulation follows";
    EXPECT_GT(glm::length(after.played.end - before.played.end), 0.3f) << "the game follows";
    EXPECT_LT(glm::length(after.simulated.end - after.played.end), 0.1f) << "and they agree";
    EXPECT_EQ(after.simulated.outcome, after.played.outcome);
  }
}

}  // namespace
