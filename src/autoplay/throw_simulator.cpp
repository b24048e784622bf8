#include "autoplay/throw_simulator.h"

#include <algorithm>
#include <cmath>

#include "level/level_manager.h"
#include "level/level_parts.h"
#include "level/tween_animation.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "player/bob.h"
#include "player/player.h"

namespace bot {

namespace {
using platform::Pose;
using platform::Vec3;

// Seconds per simulated step, so 50 steps make one second and the default limit of 350 steps gives
// 7 seconds after the wind-up.
constexpr float kStep = 0.02f;
constexpr double kTwoPi = 6.283185307179586;

// Bakes the world scale into the shape, because a Pose carries only position and rotation. The
// absolute value keeps sizes positive under a mirrored scale. The argument must be a box, sphere
// or capsule; whatever is not one of the first two is read as a capsule.
platform::Shape ShapeOf(const platform::Collider& c) {
  const Vec3 s = glm::abs(c.transform().lossyScale());
  if (auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) return platform::Shape::Box(0.5f * box->size() * s);
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 2,
  // 1) becomes 1.
  if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c))
    return platform::Shape::Sphere(sphere->radius() * std::max({s.x, s.y, s.z}));
  auto& cap = static_cast<const platform::CapsuleCollider&>(c);
  const int axis = std::clamp(cap.direction(), 0, 2);
  // The radius follows the larger of the two axes across the capsule, the height follows its own
  // axis. With direction 1 and scale (2, 3, 1), the radius is doubled and the height tripled.
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  return platform::Shape::Capsule(cap.radius() * across, cap.height() * s[axis], axis);
}

// The local centre is scaled first, then rotated, then moved; another order would misplace rotated
// colliders. An unrotated object at (5, 0, 0) with scale 2 and centre (0, 1, 0) gives (5, 2, 0).
Pose WorldPose(const platform::Collider& c) {
  const auto& t = c.transform();
  const auto q = t.rotation();
  return {t.position() + q * (c.center() * t.lossyScale()), q};
}
}  // namespace

// =====================================================================================
// Goal tracker
// =====================================================================================

void GoalTracker::Observe(double time, Vec3 position, float period, bool moving) {
  // More than one unit between two observations counts as a teleport rather than motion along the
  // swing.
  const bool jumped = !samples_.empty() && glm::length(position - samples_.back().p) > 1.0f;
  // Samples from before any of these breaks would not lie on one curve. A clock that stands still
  // or runs back also restarts the history.
  if (!moving || period <= 0 || period != period_ || jumped || (!samples_.empty() && time <= samples_.back().t))
    samples_.clear();
  period_ = period;
  // Added after the clearing, so At has a position to return even straight after a restart. The
  // trim below runs at 91 samples and leaves 61, enough to keep the fit going.
  samples_.push_back({time, position});
  // A second of frames pins the swing down; older ones only cost.
  if (samples_.size() > 90) samples_.erase(samples_.begin(), samples_.begin() + 30);
  if (!moving) {
    fitted_ = false;
    return;
  }
  // A period of zero or less cleared the list above, so Fit then sees one sample and leaves before
  // dividing by the period.
  Fit();
}

// Sets fitted_ only at the very end; each early return leaves it false, and At then falls back to
// the last seen position.
void GoalTracker::Fit() {
  fitted_ = false;
  if (samples_.size() < 12) return;
  // Least squares over the basis 1, cos ωt, sin ωt, times taken from the first sample so the
  // normal equations stay well scaled.
  const double w = kTwoPi / period_, t0 = samples_.front().t;
  double m[3][3] = {};
  glm::dvec3 r[3] = {};
  for (const auto& s : samples_) {
    const double f[3] = {1.0, std::cos(w * (s.t - t0)), std::sin(w * (s.t - t0))};
    for (int i = 0; i < 3; ++i) {
      // Builds the normal equations: m sums the products of the basis values and r sums basis
      // times position. A dvec3 on the right side solves x, y and z with one elimination.
      for (int j = 0; j < 3; ++j) m[i][j] += f[i] * f[j];
      r[i] += f[i] * glm::dvec3(s.p);
    }
  }
  // Gaussian elimination with partial pivoting on the 3×3 system, one right side per axis.
  int order[3] = {0, 1, 2};
  for (int c = 0; c < 3; ++c) {
    int best = c;
    for (int k = c + 1; k < 3; ++k)
      if (std::fabs(m[order[k]][c]) > std::fabs(m[order[best]][c])) best = k;
    // Rows are swapped through the index array, so m and r must be read through order from here
    // on.
    std::swap(order[c], order[best]);
    const double pivot = m[order[c]][c];
    // A vanishing pivot means the sample times cannot tell the three basis functions apart, so
    // there is no unique swing to report.
    if (std::fabs(pivot) < 1e-12) return;
    for (int k = c + 1; k < 3; ++k) {
      const double f = m[order[k]][c] / pivot;
      for (int j = c; j < 3; ++j) m[order[k]][j] -= f * m[order[c]][j];
      r[order[k]] -= f * r[order[c]];
    }
  }
  glm::dvec3 x[3];
  // Back substitution: the last unknown stands alone in its row, and each earlier one subtracts
  // those already solved.
  for (int c = 2; c >= 0; --c) {
    glm::dvec3 v = r[order[c]];
    for (int j = c + 1; j < 3; ++j) v -= m[order[c]][j] * x[j];
    x[c] = v / m[order[c]][c];
  }
  // Re-express about t = 0 of the tracker's own clock: a·cos(ω(t - t0)) + b·sin(ω(t - t0)).
  centre_ = x[0];
  // Follows from the angle difference formulas. The cosine term gathers x1·cos ωt0 - x2·sin ωt0
  // and the sine term x1·sin ωt0 + x2·cos ωt0, which lets At use its time argument directly.
  const double c0 = std::cos(w * t0), s0 = std::sin(w * t0);
  a_ = x[1] * c0 - x[2] * s0;
  b_ = x[1] * s0 + x[2] * c0;
  // The fit must explain what was seen; a stray frame (a reset, a pause) leaves it unfitted.
  for (const auto& s : samples_) {
    const glm::dvec3 p = centre_ + a_ * std::cos(w * s.t) + b_ * std::sin(w * s.t);
    if (glm::length(p - glm::dvec3(s.p)) > 0.02) return;
  }
  fitted_ = true;
}

// With no samples the answer is the origin, so a caller that needs a real position must have
// observed at least once.
Vec3 GoalTracker::At(double time) const {
  if (samples_.empty()) return Vec3(0.0f);
  if (!fitted_) return samples_.back().p;
  const double w = kTwoPi / period_;
  return Vec3(centre_ + a_ * std::cos(w * time) + b_ * std::sin(w * time));
}

// =====================================================================================
// Copying the scene
// =====================================================================================

ThrowSimulator::ThrowSimulator(const GoalTracker* goal, double now) : goal_(goal), now_(now) {
  platform::WorldSettings settings;
  settings.gravity = platform::Physics::gravity();
  world_ = std::make_unique<platform::PhysicsWorld>(settings);
  // Starting b at a visits each unordered pair once and includes a layer against itself.
  for (int a = 0; a < platform::kLayerCount; ++a)
    for (int b = a; b < platform::kLayerCount; ++b)
      world_->SetLayersCollide(a, b, !platform::Physics::GetIgnoreLayerCollision(a, b));
  Copy();
}

ThrowSimulator::~ThrowSimulator() = default;

void ThrowSimulator::Copy() {
  auto* engine = platform::Engine::CurrentOrNull();
  auto* p = game::Player::player;
  if (!engine || !p || !p->ball || !p->coly) return;
  auto* levels = game::LevelManager::levelManager;
  platform::Object* goal = levels ? levels->goal.get() : nullptr;
  if (goal) goalNow_ = goal->transform().position();

  std::vector<std::pair<const platform::RigidBody*, platform::BodyId>> bodies;
  for (const auto& owned : engine->objects()) {
    platform::Object* o = owned.get();
    if (!o || !o->activeInHierarchy() || o == &p->object()) continue;
    for (const auto& comp : o->components()) {
      auto* c = dynamic_cast<platform::Collider*>(comp.get());
      if (!c || !c->isActiveAndEnabled()) continue;
      Volume v;
      v.contact = game::ContactOf(o->tag);
      v.trigger = c->isTrigger();
      using game::Contact;
      if (v.trigger) {
        switch (v.contact) {
          case Contact::Goal: case Contact::Death: case Contact::DeathEnd: case Contact::Water:
          case Contact::Trampoline: case Contact::ZeroGravity: case Contact::GoodBox: case Contact::Perfect:
            break;
          case Contact::Wind:
          case Contact::Portal:
            v.site = game::ball_rules::SiteOf(c->transform(), v.contact);
            if (!v.site.hasWindSource && !v.site.hasPortalExit) continue;
            break;
          case Contact::Pipe:
            v.path = game::level_parts::ReadPipePath(c->transform());
            break;
          case Contact::Key:
            break;  // bends nothing; copied so a throw knows the keys it collects
          default:
            continue;  // coins, rings, catch zones: nothing that bends the flight
        }
      } else if (v.contact == Contact::Bob) {
        v.bob = o->GetComponent<game::Bob>();
      }
      v.pose = WorldPose(*c);
      if (goal && (o == goal || o->transform().IsChildOf(goal->transform()))) v.movesWithGoal = true;

      platform::ColliderSettings cs;
      cs.shape = ShapeOf(*c);
      cs.layer = o->layer;
      cs.isTrigger = c->isTrigger();
      cs.material = c->material() ? std::make_shared<platform::PhysicsMaterial>(*c->material()) : nullptr;
      cs.userData = volumes_.size() + 1;
      cs.pose = v.pose;
      // A body the ball can push (a box) is copied as a body; a kinematic one stands still.
      const platform::RigidBody* rb = c->attachedRigidbody();
      if (rb && !rb->isKinematic()) {
        auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& e) { return e.first == rb; });
        if (it == bodies.end()) {
          platform::BodySettings bs;
          bs.pose = {rb->transform().position(), rb->transform().rotation()};
          bs.properties.mass = rb->mass();
          bs.properties.drag = rb->drag();
          bs.properties.angularDrag = rb->angularDrag();
          bs.properties.useGravity = rb->useGravity();
          bs.properties.continuousCollision = rb->continuousCollision();
          bs.properties.freezePosition = rb->freezePosition();
          bodies.emplace_back(rb, world_->CreateBody(bs));
          dynamics_.push_back({bodies.back().second, bs.pose});
          it = bodies.end() - 1;
        }
        cs.body = it->second;
        const auto inv = glm::inverse(rb->transform().rotation());
        cs.pose = {inv * (v.pose.position - rb->transform().position()), inv * v.pose.rotation};
        v.movesWithGoal = false;
      }
      v.id = world_->CreateCollider(cs);
      volumes_.push_back(v);
    }
  }

  // The ball as the player sets it up for flight.
  radius_ = p->coly->radius() * std::max({p->transform().lossyScale().x, p->transform().lossyScale().y,
                                          p->transform().lossyScale().z});
  mass_ = std::max(1e-3f, p->ball->mass());
  flight_ = p->FlightNow();
  deathTimeMax_ = p->deathTimeMax;
  startY_ = p->startPosition.y;
  warp_ = p->hasWarp;
  flappy_ = p->hasFlappy;
  bobMask_ = p->bobMask;
  bounciness_ = p->coly->material() ? p->coly->material()->bounciness : 0.7f;
  platform::BodySettings bs;
  bs.pose = {p->transform().position(), platform::kIdentityRotation};
  bs.properties.mass = mass_;
  bs.properties.drag = p->ball->drag();
  bs.properties.angularDrag = 0.1f;
  bs.properties.useGravity = false;
  bs.properties.kinematic = true;
  bs.properties.continuousCollision = true;
  bs.properties.freezePosition = glm::bvec3(false, false, true);
  ball_ = world_->CreateBody(bs);
  ballMaterial_ = std::make_shared<platform::PhysicsMaterial>();
  ballMaterial_->bounciness = bounciness_;
  if (p->coly->material()) ballMaterial_->friction = p->coly->material()->friction;
  platform::ColliderSettings cs;
  cs.shape = platform::Shape::Sphere(radius_);
  cs.body = ball_;
  cs.layer = p->object().layer;
  cs.material = ballMaterial_;
  cs.enabled = false;
  ballCollider_ = world_->CreateCollider(cs);
}

// The offset is measured from the copied pose, not from the last step, so errors do not add up. A
// goal copied at x = 2 and predicted at 3.5 shifts its volumes by 1.5. Without a fitted swing
// nothing moves.
void ThrowSimulator::PlaceGoal(double t) {
  if (!goal_ || !goal_->moving()) return;
  const Vec3 offset = goal_->At(t) - goalNow_;
  for (const auto& v : volumes_)
    if (v.movesWithGoal) world_->SetColliderPose(v.id, {v.pose.position + offset, v.pose.rotation});
}

// =====================================================================================
// One throw
// =====================================================================================

namespace {
// The simulated ball as the ball rules see it.
class SimBall final : public game::BallBody {
 public:
  SimBall(platform::PhysicsWorld& w, platform::BodyId id, platform::PhysicsMaterial& material, float radius, float mass)
      : w_(w), id_(id), material_(material), radius_(radius), mass_(mass) {}
  Vec3 position() const override { return w_.bodyPose(id_).position; }
  void MoveTo(Vec3 p) override { w_.SetBodyPose(id_, {p, w_.bodyPose(id_).rotation}); }
  Vec3 velocity() const override { return w_.velocity(id_); }
  void SetVelocity(Vec3 v) override { w_.SetVelocity(id_, v); }
  void AddImpulse(Vec3 i) override { w_.AddForce(id_, i, platform::ForceMode::Impulse); }
  void AddForce(Vec3 f) override { w_.AddForce(id_, f); }
  float radius() const override { return radius_; }
  void SetBounciness(float b) override { material_.bounciness = b; }
  bool Raycast(Vec3 from, Vec3 direction, float length, uint32_t mask) const override {
    platform::CastFilter filter;
    filter.mask = mask;
    return w_.Raycast(from, direction, length, nullptr, filter);
  }
  float mass() const { return mass_; }

 private:
  platform::PhysicsWorld& w_;
  platform::BodyId id_;
  platform::PhysicsMaterial& material_;
  float radius_, mass_;
};

// Rounds to the nearest step, so a quotient that lands just below 5 still gives 5 and not 4.
int Steps(float seconds) { return static_cast<int>(std::lround(seconds / kStep)); }
}  // namespace

SimulatedThrow ThrowSimulator::Simulate(Vec3 from, Vec3 velocity, int maxSteps) {
  namespace rules = game::ball_rules;
  using rules::Reaction;
  SimulatedThrow out;
  if (!ready()) return out;
  for (const auto& d : dynamics_) {
    world_->SetBodyPose(d.id, d.pose);
    world_->SetVelocity(d.id, Vec3(0.0f));
    world_->SetAngularVelocity(d.id, Vec3(0.0f));
  }
  for (const auto& v : volumes_) world_->SetColliderEnabled(v.id, true);
  world_->SetColliderEnabled(ballCollider_, false);
  std::vector<bool> keyTaken(volumes_.size(), false);
  auto props = world_->bodyProperties(ball_);
  props.kinematic = true;
  world_->SetBodyProperties(ball_, props);
  world_->SetBodyPose(ball_, {from, platform::kIdentityRotation});
  world_->SetVelocity(ball_, Vec3(0.0f));
  ballMaterial_->bounciness = bounciness_;
  SimBall ball(*world_, ball_, *ballMaterial_, radius_, mass_);

  rules::Flight flight = rules::StartOfThrow(flight_);
  float deathTimer = 0;
  rules::RestTimers timers;
  rules::RestWatch watch;
  watch.deathTimeMax = deathTimeMax_;
  watch.bobMask = bobMask_;
  watch.fallOutY = std::min(startY_, from.y) - rules::kFallOutDepth;
  int trampolineRest = 0;
  // A pipe under way: the points, where it was entered, and the steps spent in it.
  const std::vector<Vec3>* pipe = nullptr;
  Vec3 pipeMouth(0.0f);
  int pipeSteps = 0;
  const int windUp = Steps(rules::kWindUpSeconds), colliderOff = Steps(rules::kColliderOffSeconds);
  const auto end = [&](ThrowOutcome outcome) {
    out.outcome = outcome;
    out.end = ball.position();
    return out;
  };
  const auto& events = world_->events();
  for (int step = 0; step < maxSteps + windUp; ++step) {
    PlaceGoal(now_ + (step + 1) * kStep);
    if (step == windUp) {
      props.kinematic = false;
      world_->SetBodyProperties(ball_, props);
      world_->SetAngularVelocity(ball_, Vec3(0, 0, -5));
      ball.AddImpulse(velocity * mass_);
    }
    if (step == windUp + colliderOff) world_->SetColliderEnabled(ballCollider_, true);
    if (pipe) {
      ++pipeSteps;
      if (rules::PipeCarry(ball, pipeMouth, *pipe, pipeSteps * kStep)) {
        deathTimer = 0;
        timers.still = 0;
        pipe = nullptr;
        flight.inPipe = false;
      }
    } else if (step >= windUp) {
      rules::FlightStep(ball, flight.gravity);
    }
    world_->Step(kStep);
    ++stepsTaken_;
    out.steps = step + 1;
    if (trampolineRest > 0 && --trampolineRest == 0) flight.trampolineResting = false;
    const bool live = step >= windUp + colliderOff;
    for (const auto& e : events) {
      if (!live) break;
      const bool mineA = e.a == ballCollider_, mineB = e.b == ballCollider_;
      if (!mineA && !mineB) continue;
      const uint64_t user = mineA ? e.userB : e.userA;
      if (user == 0 || user > volumes_.size()) continue;
      const Volume& v = volumes_[user - 1];
      using T = platform::ContactEventType;
      rules::Touch touch;
      switch (e.type) {
        case T::CollisionEnter: touch = rules::Touch::Collide; break;
        case T::TriggerEnter: touch = rules::Touch::Enter; break;
        case T::TriggerExit: touch = rules::Touch::Exit; break;
        case T::TriggerStay: touch = rules::Touch::Stay; break;
        default: continue;
      }
      if (v.contact == game::Contact::Key && touch == rules::Touch::Enter && !keyTaken[user - 1]) {
        keyTaken[user - 1] = true;
        ++out.keys;
      }
      switch (rules::React(ball, flight, v.contact, touch, v.site, kStep)) {
        case Reaction::Caught:
          out.catcher = v.bob;
          return end(ThrowOutcome::Caught);
        case Reaction::Scored: return end(ThrowOutcome::Scored);
        case Reaction::Died: return end(ThrowOutcome::Died);
        case Reaction::Smashed:
          world_->SetColliderEnabled(v.id, false);  // the obstacle is gone for this throw
          break;
        case Reaction::Launched: trampolineRest = Steps(rules::kTrampolineRestSeconds); break;
        case Reaction::PipeEntered:
          pipe = &v.path;
          pipeMouth = ball.position();
          pipeSteps = 0;
          break;
        default: break;
      }
    }
    if (!live || pipe) continue;
    if (flappy_ && ball.position().y > rules::kFlappyCeiling) return end(ThrowOutcome::Died);
    watch.bounces = flight.bounces;
    watch.goodBoxIsHit = flight.goodBoxIsHit;
    if (const auto ending = rules::WatchRest(ball, kStep, watch, deathTimer, timers); ending != rules::Ending::None) {
      out.ending = ending;
      return end(warp_ ? ThrowOutcome::Warped : ThrowOutcome::Died);
    }
  }
  out.end = ball.position();
  return out;
}

}  // namespace bot
