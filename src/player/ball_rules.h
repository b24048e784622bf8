#pragma once
// The ball's rules of flight, once: the per-step forces, what each tagged contact does to the
// flight, and the watch that ends a throw that has come to rest. The live ball and the
// autoplayer's simulated ball both play them through `BallBody`, so a throw planned ahead is
// the throw the game then plays.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/math.h"

namespace platform {
class Transform;
}

namespace game {

// What the rules need of a ball.
class BallBody {
 public:
  virtual ~BallBody() = default;
  virtual platform::Vec3 position() const = 0;
  virtual void MoveTo(platform::Vec3 position) = 0;
  virtual platform::Vec3 velocity() const = 0;
  virtual void SetVelocity(platform::Vec3 velocity) = 0;
  virtual void AddImpulse(platform::Vec3 impulse) = 0;
  virtual void AddForce(platform::Vec3 force) = 0;  // continuous, spread over the next step
  virtual float radius() const = 0;
  virtual void SetBounciness(float bounciness) = 0;
  // A ray against solid colliders on the layers in `mask`.
  virtual bool Raycast(platform::Vec3 from, platform::Vec3 direction, float length, uint32_t mask) const = 0;
};

// What a tag means to the ball.
enum class Contact : uint8_t {
  None, Water, Death, DeathEnd, Goal, Perfect, GoodBox, Trampoline, Bob, Coin, Pipe, Portal, Ring,
  ZeroGravity, Wind, Key, Platform
};
Contact ContactOf(std::string_view tag);

namespace ball_rules {

// The numbers of the contact responses. The game plays one set; a test may change one and see
// the live ball and the simulated one both follow.
struct Tuning {
  float bounciness = 0.7f;         // the ball's own, in flight and in the hands
  float goalBoxBounciness = 0.2f;  // inside the goal box, so a ball that lands there stays
  float zeroGravityFactor = 0.35f;
  float trampolinePush = 2;        // forward part of a trampoline's launch
  float portalPush = 12;
  float smashSpeedKept = 0.8f;
  float pipeExitPush = 18;         // pipes blow the ball out to the right
};
inline Tuning tuning;

inline constexpr float kGroundFriction = 0.97f;  // horizontal speed kept per step while rolling
inline constexpr float kTrampolineRestSeconds = 0.1f;
inline constexpr float kPipeSecondsPerPoint = 0.05f;
inline constexpr float kFlappyCeiling = 70;
// The hand-over: the ball leaves the hands a tenth of a second after the release, and its
// collider wakes a tenth of a second later.
inline constexpr float kWindUpSeconds = 0.1f;
inline constexpr float kColliderOffSeconds = 0.1f;

// =====================================================================================
// The contact dispatch: what each tagged contact does to a flight
// =====================================================================================

// What a throw carries that its contacts read and change. The player fills one from its own
// fields for every contact; the simulator keeps one per planned throw.
struct Flight {
  bool playing = true;              // neither scored nor broken: deaths and the goal still count
  float gravity = 0;                // the ball's own gravity now
  float restGravity = 0;            // outside zero-gravity volumes
  float trampolineForce = 0;
  bool trampolineResting = false;   // launched less than kTrampolineRestSeconds ago
  bool fireArmed = false;
  float bumpForce = 0;              // the fire smash's bump up
  bool waterBall = false;
  int waterBounces = 0;
  int maxWaterBounces = 0;
  float waterBounceForce = 0;
  float windSpeed = 0, maxWindSpeed = 0;
  bool inPipe = false;
  bool goodBoxIsHit = false;
  int bounces = 0;
};

// What a new throw starts from, given what the ball carries now (its power-ups, gravity and
// water bounces so far).
inline Flight StartOfThrow(Flight f) {
  f.playing = true;
  f.trampolineResting = f.inPipe = f.goodBoxIsHit = false;
  f.bounces = 0;
  return f;
}

// Where a contact happened, for the rules that need more than the tag (read from the level
// object with level_parts).
struct Site {
  platform::Vec3 portalExit{0.0f}, portalBehind{0.0f};
  bool hasPortalExit = false;
  platform::Vec3 windSource{0.0f};
  bool hasWindSource = false;
};

// The site of the volume `volume` tagged `contact`.
Site SiteOf(const platform::Transform& volume, Contact contact);

enum class Touch : uint8_t { Enter, Stay, Exit, Collide };

// What a contact did, for the caller to follow up with its own part (sounds, shakes, the
// catch, the pipe's carry, the outcome of a planned throw).
enum class Reaction : uint8_t {
  None,
  Died,
  Scored,
  Caught,          // by the passer hit; whether its hands are free is the caller's to see
  Smashed,         // the fire ball went through a death obstacle, which is gone for this throw
  WaterBounced,
  Launched,        // off a trampoline; trampolines rest for kTrampolineRestSeconds
  Jumped,          // through a portal
  PipeEntered,     // stopped at a pipe's mouth; the caller carries it along the path
  ZeroGravity,     // into a zero-gravity volume
  Wind,            // into a wind volume
  GoalBoxEntered,
  Bounced,         // off a platform or the goal box
  Pickup,          // a coin, ring or key: nothing to the flight
  PasserNear,      // into a passer's catch zone
  PasserAway,
};

// The one dispatch of a contact of the ball `ball` with something tagged `contact`. `dt` is
// the step of a Stay.
Reaction React(BallBody& ball, Flight& flight, Contact contact, Touch touch, const Site& site = {}, float dt = 0);

// Per physics step of a thrown ball: its own gravity, and the roll-out on the ground.
void FlightStep(BallBody& ball, float gravity);
// Per physics step inside a wind volume whose source is at `source`.
void WindStep(BallBody& ball, platform::Vec3 source, float windSpeed, float maxWindSpeed, float dt);
void TrampolineLaunch(BallBody& ball, float trampolineForce);
// To the exit, pushed away from the point behind it; the velocity is kept.
void PortalJump(BallBody& ball, platform::Vec3 exit, platform::Vec3 behind);
inline float EnterZeroGravity(float gravity) { return gravity * tuning.zeroGravityFactor; }
// The fire ball through a death obstacle: it keeps flying, bumped up.
void FireSmash(BallBody& ball, float bumpForceObstacle);

// Water: without the water ball, or at the last allowed contact, the ball drowns.
enum class WaterResult : uint8_t { Drowned, Bounced };
WaterResult WaterContact(BallBody& ball, bool waterBall, int& waterBounces, int maxWaterBounces,
                         float waterBounceForce);

// A pipe: stopped at the mouth, carried point to point, blown out to the right.
inline void PipeEnter(BallBody& ball) { ball.SetVelocity(platform::Vec3(0.0f)); }
inline float PipeSeconds(std::size_t points) { return static_cast<float>(points) * kPipeSecondsPerPoint; }
// Where the ball is `seconds` after entering a pipe from `mouth` along `points`.
platform::Vec3 PipePosition(platform::Vec3 mouth, std::span<const platform::Vec3> points, float seconds);
void PipeExit(BallBody& ball);
// The carry, once a step, for the game's ball and the simulated one alike: the ball held still
// at its place on the path `seconds` after entering; true once it is blown out (PipeExit).
bool PipeCarry(BallBody& ball, platform::Vec3 mouth, std::span<const platform::Vec3> points, float seconds);

// The watch over a thrown ball, every frame. The stuck-ball rule counts slow time once the
// ball has bounced about, and ends the throw when it rests on something; the fallbacks end
// what that rule cannot see: a ball at a standstill (wedged where the down ray finds no floor,
// or resting before its third bounce), a ball that has fallen out of the level, a throw that
// never ends.
inline constexpr float kStillSpeed = 0.3f;
inline constexpr float kStillSecondsMax = 2.5f;
inline constexpr float kFallOutDepth = 40;  // below the lowest of the start and the throw
inline constexpr float kFlightSecondsMax = 20;

struct RestWatch {
  int bounces = 0;
  bool goodBoxIsHit = false;
  float deathTimeMax = 1.2f;
  uint32_t bobMask = 0;
  float fallOutY = -1e9f;
};
// Timers of the watch that live beside the stuck-ball rule's `deathTimer`.
struct RestTimers {
  float still = 0;
  float flight = 0;
};
// Rested: the stuck-ball rule. Still: at a standstill on something. Wedged: at a standstill with
// no floor under it. Wedged, FellOut and TooLong are faults of the level the ball is in.
enum class Ending : uint8_t { None, Rested, Still, Wedged, FellOut, TooLong };
inline bool IsLevelFault(Ending e) { return e == Ending::Wedged || e == Ending::FellOut || e == Ending::TooLong; }
Ending WatchRest(const BallBody& ball, float dt, const RestWatch& watch, float& deathTimer, RestTimers& timers);

}  // namespace ball_rules
}  // namespace game
