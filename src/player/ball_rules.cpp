#include "player/ball_rules.h"

#include <cmath>

#include "level/level_parts.h"
#include "platform/core/transform.h"
#include "player/contact_tags.h"

namespace game {

using platform::Vec3;

Contact ContactOf(std::string_view tag) {
  struct Entry {
    std::string_view tag;
    Contact contact;
  };
  static constexpr Entry kTable[] = {
      {tags::kWater, Contact::Water},       {tags::kDeath, Contact::Death},
      {tags::kDeathEnd, Contact::DeathEnd}, {tags::kGoal, Contact::Goal},
      {tags::kPerfect, Contact::Perfect},   {tags::kGoodBox, Contact::GoodBox},
      {tags::kTrampoline, Contact::Trampoline}, {tags::kBob, Contact::Bob},
      {tags::kCoin, Contact::Coin},         {tags::kPipe, Contact::Pipe},
      {tags::kPortal, Contact::Portal},     {tags::kRing, Contact::Ring},
      {tags::kZeroGravity, Contact::ZeroGravity}, {tags::kWind, Contact::Wind},
      {tags::kKey, Contact::Key},           {tags::kPlatform, Contact::Platform},
  };
  for (const auto& e : kTable)
    if (e.tag == tag) return e.contact;
  // An unlisted tag is no error: it gives None, which the trigger and collision handlers ignore.
  return Contact::None;
}

namespace ball_rules {

void FlightStep(BallBody& ball, float gravity) {
  ball.AddForce(Vec3(0, -gravity, 0));
  const Vec3 p = ball.position();
  const Vec3 v = ball.velocity();
  // The ray starts 0.1 above the ball's lowest point and runs 0.2 down, so it finds ground up to
  // 0.1 below the ball. Friction also needs a near-zero vertical speed, so a fast bounce off the
  // ground is not slowed.
  const Vec3 from(p.x, p.y - ball.radius() + 0.1f, p.z);
  if (v.y > -0.5f && v.y < 0.5f && ball.Raycast(from, Vec3(0, -1, 0), 0.2f, ~0u))
    ball.SetVelocity(Vec3(v.x * kGroundFriction, v.y, 0));
}

void WindStep(BallBody& ball, Vec3 source, float windSpeed, float maxWindSpeed, float dt) {
  if (source.y < ball.position().y) {
    ball.AddForce(Vec3(0, windSpeed * dt, 0));
    const Vec3 v = ball.velocity();
    if (v.y > maxWindSpeed) ball.SetVelocity(Vec3(v.x, maxWindSpeed, 0));
  } else {
    ball.AddForce(Vec3(0, -windSpeed * 0.5f * dt, 0));
    const Vec3 v = ball.velocity();
    if (v.y < -maxWindSpeed) ball.SetVelocity(Vec3(v.x, -maxWindSpeed, 0));
  }
}

void TrampolineLaunch(BallBody& ball, float trampolineForce) {
  ball.SetVelocity(Vec3(ball.velocity().x, 0, 0));
  ball.AddImpulse(Vec3(0, trampolineForce, 0));
  ball.AddImpulse(Vec3(tuning.trampolinePush, 0, 0));
}

void PortalJump(BallBody& ball, Vec3 exit, Vec3 behind) {
  const Vec3 d = exit - behind;
  ball.MoveTo(exit);
  ball.AddImpulse(Vec3(0, tuning.portalPush * d.y, tuning.portalPush * d.z));
}

void FireSmash(BallBody& ball, float bumpForceObstacle) {
  ball.SetVelocity(Vec3(ball.velocity().x * tuning.smashSpeedKept, 0, 0));
  ball.AddImpulse(Vec3(0, bumpForceObstacle, 0));
}

WaterResult WaterContact(BallBody& ball, bool waterBall, int& waterBounces, int maxWaterBounces,
                         float waterBounceForce) {
  if (!waterBall) return WaterResult::Drowned;
  ball.SetVelocity(Vec3(ball.velocity().x, 0, 0));
  waterBounces += 1;
  // With a limit of 3, two contacts bounce and the third drowns.
  if (waterBounces >= maxWaterBounces) return WaterResult::Drowned;
  ball.AddImpulse(Vec3(0, waterBounceForce, 0));
  return WaterResult::Bounced;
}

Vec3 PipePosition(Vec3 mouth, std::span<const Vec3> points, float seconds) {
  if (points.empty()) return mouth;
  const float leg = seconds / kPipeSecondsPerPoint;
  // At 0.07 seconds leg is 1.4, so the ball is 0.4 of the way from points[0] to points[1].
  const auto i = static_cast<std::size_t>(std::max(0.0f, std::floor(leg)));
  if (i >= points.size()) return points.back();
  const Vec3 from = i == 0 ? mouth : points[i - 1];
  return glm::mix(from, points[i], leg - static_cast<float>(i));
}

void PipeExit(BallBody& ball) {
  ball.SetVelocity(Vec3(0.0f));
  ball.AddImpulse(Vec3(tuning.pipeExitPush, 0, 0));
}

bool PipeCarry(BallBody& ball, Vec3 mouth, std::span<const Vec3> points, float seconds) {
  ball.MoveTo(PipePosition(mouth, points, seconds));
  ball.SetVelocity(Vec3(0.0f));
  if (seconds < PipeSeconds(points.size())) return false;
  PipeExit(ball);
  return true;
}

// =====================================================================================
// The contact dispatch
// =====================================================================================

namespace {
Reaction Enter(BallBody& ball, Flight& f, Contact contact, const Site& site) {
  switch (contact) {
    case Contact::Water:
      if (!f.playing) return Reaction::None;
      return WaterContact(ball, f.waterBall, f.waterBounces, f.maxWaterBounces, f.waterBounceForce) ==
                     WaterResult::Drowned
                 ? Reaction::Died
                 : Reaction::WaterBounced;
    case Contact::Death:
      if (!f.playing) return Reaction::None;
      if (!f.fireArmed) return Reaction::Died;
      f.fireArmed = false;
      FireSmash(ball, f.bumpForce);
      return Reaction::Smashed;
    case Contact::DeathEnd: return f.playing ? Reaction::Died : Reaction::None;
    case Contact::Goal: return f.playing ? Reaction::Scored : Reaction::None;
    case Contact::Perfect:
      if (f.playing) f.goodBoxIsHit = true;
      return Reaction::None;
    case Contact::GoodBox:
      if (!f.playing) return Reaction::None;
      ball.SetBounciness(tuning.goalBoxBounciness);
      return Reaction::GoalBoxEntered;
    case Contact::Trampoline:
      if (f.trampolineResting) return Reaction::None;
      f.trampolineResting = true;
      TrampolineLaunch(ball, f.trampolineForce);
      return Reaction::Launched;
    case Contact::Portal:
      if (site.hasPortalExit) PortalJump(ball, site.portalExit, site.portalBehind);
      return Reaction::Jumped;
    case Contact::Pipe:
      if (f.inPipe) return Reaction::None;
      f.inPipe = true;
      PipeEnter(ball);
      return Reaction::PipeEntered;
    case Contact::ZeroGravity:
      f.gravity = EnterZeroGravity(f.gravity);
      return Reaction::ZeroGravity;
    case Contact::Wind: return Reaction::Wind;
    case Contact::Bob: return Reaction::PasserNear;
    case Contact::Coin:
    case Contact::Ring:
    case Contact::Key: return Reaction::Pickup;
    case Contact::Platform:
    case Contact::None: return Reaction::None;
  }
  return Reaction::None;
}

Reaction Exit(BallBody& ball, Flight& f, Contact contact) {
  switch (contact) {
    case Contact::GoodBox:
      if (f.playing) ball.SetBounciness(tuning.bounciness);
      return Reaction::None;
    case Contact::Bob: return Reaction::PasserAway;
    case Contact::ZeroGravity:
      f.gravity = f.restGravity;
      return Reaction::None;
    default: return Reaction::None;
  }
}

Reaction Collide(Flight& f, Contact contact) {
  if (contact == Contact::Bob) return f.playing ? Reaction::Caught : Reaction::None;
  if (contact == Contact::Platform || contact == Contact::GoodBox) {
    f.bounces += 1;
    return Reaction::Bounced;
  }
  return Reaction::None;
}
}  // namespace

Site SiteOf(const platform::Transform& volume, Contact contact) {
  Site s;
  if (contact == Contact::Portal)
    if (const auto jump = level_parts::ReadPortal(volume)) {
      s.hasPortalExit = true;
      s.portalExit = jump->exit;
      s.portalBehind = jump->behind;
    }
  if (contact == Contact::Wind)
    if (const auto source = level_parts::ReadWindSource(volume)) {
      s.hasWindSource = true;
      s.windSource = *source;
    }
  return s;
}

Reaction React(BallBody& ball, Flight& flight, Contact contact, Touch touch, const Site& site, float dt) {
  switch (touch) {
    case Touch::Enter: return Enter(ball, flight, contact, site);
    case Touch::Exit: return Exit(ball, flight, contact);
    case Touch::Collide: return Collide(flight, contact);
    case Touch::Stay:
      if (contact == Contact::Wind && site.hasWindSource)
        WindStep(ball, site.windSource, flight.windSpeed, flight.maxWindSpeed, dt);
      return Reaction::None;
  }
  return Reaction::None;
}

Ending WatchRest(const BallBody& ball, float dt, const RestWatch& w, float& deathTimer, RestTimers& timers) {
  const Vec3 at = ball.position();
  const Vec3 v = ball.velocity();
  timers.flight += dt;
  if (at.y < w.fallOutY) return Ending::FellOut;
  if (timers.flight >= kFlightSecondsMax) return Ending::TooLong;
  if (w.goodBoxIsHit) return Ending::None;
  const bool still = glm::length(v) < kStillSpeed;
  if (still) {
    // Still time adds up across separate standstills, since nothing here clears it when the ball
    // moves.
    timers.still += dt;
    if (timers.still >= kStillSecondsMax)
      return ball.Raycast(at, Vec3(0, -1, 0), 2.0f, ~0u) ? Ending::Still : Ending::Wedged;
  }
  // At an x speed of 4 the ball is slow with a y speed of 1, but not with 3.
  const bool slow = std::fabs(v.x) < 1.7f || (std::fabs(v.y) < 1.4f && std::fabs(v.x) < 5.0f);
  if (!slow || w.bounces < 3) return Ending::None;
  deathTimer += dt;
  if (deathTimer < w.deathTimeMax) return Ending::None;
  if (!ball.Raycast(at, Vec3(0, -1, 0), 2.0f, ~0u)) return Ending::None;  // still in the air
  // Layers in bobMask are left out, so a collider on them does not count as a wall.
  const uint32_t sides = ~w.bobMask;
  const bool left = ball.Raycast(at, Vec3(-1, 0, 0), 2.0f, sides);
  const bool right = ball.Raycast(at, Vec3(1, 0, 0), 2.0f, sides);
  // A ball against a wall that still slides along it is left to settle.
  if ((!left && !right) || std::fabs(v.x) < 0.3f) return Ending::Rested;
  return Ending::None;
}

}  // namespace ball_rules
}  // namespace game
