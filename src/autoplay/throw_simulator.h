#pragma once
// A throw played out ahead of time: a standalone physics world filled from the live scene's
// enabled colliders (solids with their materials, and the trigger volumes the ball reacts to),
// with a ball body set up as the player sets it and stepped at the fixed step under the ball's
// own rules, the very functions the player calls (gravity, ground friction, wind, trampolines,
// zero gravity, portals, pipes, the power-ups' water bounce and fire smash, the watch that ends
// a resting ball). It sees what the aim line's ballistic sampling cannot: bank shots off walls
// and floors, trampolines, portals, pipes, wind, a goal that moves while the ball flies.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "player/ball_rules.h"

namespace game {
class Bob;
}

namespace bot {

// Where a moving object will be: fitted to the positions it was seen at, frame by frame, as
// centre + a·cos(ωt) + b·sin(ωt) with the swing's known period. A still object stays put.
class GoalTracker {
 public:
  // Forgets what was seen when the period changes or the object jumps.
  void Observe(double time, platform::Vec3 position, float period, bool moving);
  void Reset() { samples_.clear(); }
  // The position at `time` (later than the last sample); the last seen one when no fit holds.
  platform::Vec3 At(double time) const;
  bool moving() const { return fitted_; }

 private:
  void Fit();
  struct Sample {
    double t;
    platform::Vec3 p;
  };
  std::vector<Sample> samples_;
  float period_ = 0;
  bool fitted_ = false;
  glm::dvec3 centre_{0.0}, a_{0.0}, b_{0.0};
};

// Warped: the ball came to rest and the warp power-up took it back to its passer.
enum class ThrowOutcome { Caught, Scored, Died, Warped, TimedOut };

struct SimulatedThrow {
  ThrowOutcome outcome = ThrowOutcome::TimedOut;
  const game::Bob* catcher = nullptr;  // for Caught
  platform::Vec3 end{0.0f};            // the ball where the throw ended
  game::ball_rules::Ending ending = game::ball_rules::Ending::None;  // what ended a resting ball
  int keys = 0;                        // keys the ball passed through on the way
  int steps = 0;
};

class ThrowSimulator {
 public:
  // Copies the live scene as it is now. The goal's motion, when the tracker sees one, is
  // played forward from `now` (scaled seconds, the clock the tracker was fed with).
  explicit ThrowSimulator(const GoalTracker* goal = nullptr, double now = 0);
  ~ThrowSimulator();
  ThrowSimulator(const ThrowSimulator&) = delete;
  ThrowSimulator& operator=(const ThrowSimulator&) = delete;

  bool ready() const { return ball_ != platform::BodyId{}; }
  // The throw released now from the held ball at `from` with launch velocity `velocity`: the
  // player's short wind-up, the impulse, then steps until the ball is caught, scores, dies or
  // `maxSteps` run out.
  SimulatedThrow Simulate(platform::Vec3 from, platform::Vec3 velocity, int maxSteps = 350);
  // Fixed steps stepped by every Simulate so far: the cost of the decisions made with it.
  long long stepsTaken() const { return stepsTaken_; }

 private:
  struct Volume {
    game::Contact contact = game::Contact::None;  // what its tag means to the ball
    bool trigger = false;
    platform::ColliderId id;
    const game::Bob* bob = nullptr;
    game::ball_rules::Site site;       // portals and wind, read as the player reads them
    std::vector<platform::Vec3> path;  // pipe: the points it carries the ball along
    bool movesWithGoal = false;
    platform::Pose pose;              // as copied
  };
  struct Dynamic {
    platform::BodyId id;
    platform::Pose pose;
  };
  void Copy();
  void PlaceGoal(double t);

  std::unique_ptr<platform::PhysicsWorld> world_;
  std::vector<Volume> volumes_;
  std::vector<Dynamic> dynamics_;
  platform::BodyId ball_;
  platform::ColliderId ballCollider_;
  std::shared_ptr<platform::PhysicsMaterial> ballMaterial_;
  float radius_ = 0.35f, mass_ = 1;
  float bounciness_ = 0.7f, deathTimeMax_ = 1.2f, startY_ = 0;
  bool warp_ = false, flappy_ = false;
  game::ball_rules::Flight flight_;  // as the player's ball carries it when the copy is made
  uint32_t bobMask_ = 0;
  const GoalTracker* goal_ = nullptr;
  double now_ = 0;
  platform::Vec3 goalNow_{0.0f};
  long long stepsTaken_ = 0;
};

}  // namespace bot
