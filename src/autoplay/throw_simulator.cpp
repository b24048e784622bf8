#include "autoplay/throw_simulator.h"

#include <algorithm>
#include <cmath>

#include "level/level_manager.h"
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

constexpr float kStep = 0.02f;
constexpr double kTwoPi = 6.283185307179586;
// The player's wind-up: the ball leaves the hands a tenth of a second after the release, and
// its collider wakes a tenth of a second after that.
constexpr int kWindUpSteps = 5;
constexpr int kColliderOffSteps = 5;
constexpr int kTrampolineRestSteps = 5;

platform::Shape ShapeOf(const platform::Collider& c) {
  const Vec3 s = glm::abs(c.transform().lossyScale());
  if (auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) return platform::Shape::Box(0.5f * box->size() * s);
  if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c))
    return platform::Shape::Sphere(sphere->radius() * std::max({s.x, s.y, s.z}));
  auto& cap = static_cast<const platform::CapsuleCollider&>(c);
  const int axis = std::clamp(cap.direction(), 0, 2);
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  return platform::Shape::Capsule(cap.radius() * across, cap.height() * s[axis], axis);
}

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
  const bool jumped = !samples_.empty() && glm::length(position - samples_.back().p) > 1.0f;
  if (!moving || period <= 0 || period != period_ || jumped || (!samples_.empty() && time <= samples_.back().t))
    samples_.clear();
  period_ = period;
  samples_.push_back({time, position});
  // A second of frames pins the swing down; older ones only cost.
  if (samples_.size() > 90) samples_.erase(samples_.begin(), samples_.begin() + 30);
  if (!moving) {
    fitted_ = false;
    return;
  }
  Fit();
}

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
    std::swap(order[c], order[best]);
    const double pivot = m[order[c]][c];
    if (std::fabs(pivot) < 1e-12) return;
    for (int k = c + 1; k < 3; ++k) {
      const double f = m[order[k]][c] / pivot;
      for (int j = c; j < 3; ++j) m[order[k]][j] -= f * m[order[c]][j];
      r[order[k]] -= f * r[order[c]];
    }
  }
  glm::dvec3 x[3];
  for (int c = 2; c >= 0; --c) {
    glm::dvec3 v = r[order[c]];
    for (int j = c + 1; j < 3; ++j) v -= m[order[c]][j] * x[j];
    x[c] = v / m[order[c]][c];
  }
  // Re-express about t = 0 of the tracker's own clock: a·cos(ω(t - t0)) + b·sin(ω(t - t0)).
  centre_ = x[0];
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
      const std::string& tag = o->tag;
      if (c->isTrigger()) {
        if (tag == "Goal") v.kind = Kind::Goal;
        else if (tag == "Death" || tag == "DeathEnd" || tag == "Water") v.kind = Kind::Death;
        else if (tag == "Trampoline") v.kind = Kind::Trampoline;
        else if (tag == "ZeroGravity") v.kind = Kind::ZeroGravity;
        else if (tag == "GoodBox") v.kind = Kind::GoodBox;
        else if (tag == "Perfect") v.kind = Kind::Perfect;
        else if (tag == "Wind" && c->transform().parent()) {
          v.kind = Kind::Wind;
          v.source = c->transform().parent()->position();
        } else if (tag == "Portal" && c->transform().parent() && c->transform().parent()->childCount() > 1) {
          v.kind = Kind::Portal;
          platform::Transform* exit = c->transform().parent()->child(1);
          const Vec3 behind = exit->childCount() > 0 ? exit->child(0)->position() : exit->position();
          v.exit = exit->position();
          v.push = exit->position() - behind;
        } else {
          continue;  // coins, keys, catch zones: nothing that bends the flight
        }
      } else if (tag == "Bob") {
        v.kind = Kind::Catcher;
        v.bob = o->GetComponent<game::Bob>();
      } else if (tag == "Platform" || tag == "GoodBox") {
        v.kind = Kind::Platform;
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
  gravity_ = p->ballGravity;
  restGravity_ = p->startGravity > 0 ? p->startGravity : p->ballGravity;
  trampolineForce_ = p->trampolineForce;
  windSpeed_ = p->windSpeed;
  maxWindSpeed_ = p->maxWindSpeed;
  deathTimeMax_ = p->deathTimeMax;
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

void ThrowSimulator::PlaceGoal(double t) {
  if (!goal_ || !goal_->moving()) return;
  const Vec3 offset = goal_->At(t) - goalNow_;
  for (const auto& v : volumes_)
    if (v.movesWithGoal) world_->SetColliderPose(v.id, {v.pose.position + offset, v.pose.rotation});
}

// =====================================================================================
// One throw
// =====================================================================================

SimulatedThrow ThrowSimulator::Simulate(Vec3 from, Vec3 velocity, int maxSteps) {
  SimulatedThrow out;
  if (!ready()) return out;
  for (const auto& d : dynamics_) {
    world_->SetBodyPose(d.id, d.pose);
    world_->SetVelocity(d.id, Vec3(0.0f));
    world_->SetAngularVelocity(d.id, Vec3(0.0f));
  }
  world_->SetColliderEnabled(ballCollider_, false);
  auto props = world_->bodyProperties(ball_);
  props.kinematic = true;
  world_->SetBodyProperties(ball_, props);
  world_->SetBodyPose(ball_, {from, platform::kIdentityRotation});
  world_->SetVelocity(ball_, Vec3(0.0f));
  ballMaterial_->bounciness = bounciness_;

  float gravity = gravity_, deathTimer = 0;
  int bounces = 0, noTramp = 0;
  bool goodBoxHit = false;
  const auto& events = world_->events();
  for (int step = 0; step < maxSteps + kWindUpSteps; ++step) {
    PlaceGoal(now_ + (step + 1) * kStep);
    if (step == kWindUpSteps) {
      props.kinematic = false;
      world_->SetBodyProperties(ball_, props);
      world_->SetAngularVelocity(ball_, Vec3(0, 0, -5));
      world_->AddForce(ball_, velocity * mass_, platform::ForceMode::Impulse);
    }
    if (step == kWindUpSteps + kColliderOffSteps) world_->SetColliderEnabled(ballCollider_, true);
    const bool flying = step >= kWindUpSteps;
    if (flying) {
      // The player's own gravity and its roll-out friction on the ground.
      world_->AddForce(ball_, Vec3(0, -gravity, 0));
      const Vec3 at = world_->bodyPose(ball_).position;
      const Vec3 v = world_->velocity(ball_);
      if (world_->Raycast(Vec3(at.x, at.y - radius_ + 0.1f, at.z), Vec3(0, -1, 0), 0.2f) && v.y > -0.5f && v.y < 0.5f)
        world_->SetVelocity(ball_, Vec3(v.x * 0.97f, v.y, 0));
    }
    world_->Step(kStep);
    ++stepsTaken_;
    out.steps = step + 1;
    if (noTramp > 0) --noTramp;
    const bool live = step >= kWindUpSteps + kColliderOffSteps;
    for (const auto& e : events) {
      if (!live) break;
      const bool mineA = e.a == ballCollider_, mineB = e.b == ballCollider_;
      if (!mineA && !mineB) continue;
      const uint64_t user = mineA ? e.userB : e.userA;
      if (user == 0 || user > volumes_.size()) continue;
      const Volume& v = volumes_[user - 1];
      using T = platform::ContactEventType;
      if (e.type == T::CollisionEnter) {
        if (v.kind == Kind::Catcher) {
          out.outcome = ThrowOutcome::Caught;
          out.catcher = v.bob;
          out.end = world_->bodyPose(ball_).position;
          return out;
        }
        if (v.kind == Kind::Platform) ++bounces;
      } else if (e.type == T::TriggerEnter) {
        switch (v.kind) {
          case Kind::Goal:
          case Kind::Death:
            out.outcome = v.kind == Kind::Goal ? ThrowOutcome::Scored : ThrowOutcome::Died;
            out.end = world_->bodyPose(ball_).position;
            return out;
          case Kind::Trampoline:
            if (noTramp == 0) {
              noTramp = kTrampolineRestSteps;
              const Vec3 u = world_->velocity(ball_);
              world_->SetVelocity(ball_, Vec3(u.x, 0, 0));
              world_->AddForce(ball_, Vec3(2, trampolineForce_, 0), platform::ForceMode::Impulse);
            }
            break;
          case Kind::Portal:
            world_->SetBodyPose(ball_, {v.exit, world_->bodyPose(ball_).rotation});
            world_->AddForce(ball_, Vec3(0, 12 * v.push.y, 12 * v.push.z), platform::ForceMode::Impulse);
            break;
          case Kind::ZeroGravity: gravity *= 0.35f; break;
          case Kind::GoodBox: ballMaterial_->bounciness = 0.2f; break;
          case Kind::Perfect: goodBoxHit = true; break;
          default: break;
        }
      } else if (e.type == T::TriggerExit) {
        if (v.kind == Kind::ZeroGravity) gravity = restGravity_;
        if (v.kind == Kind::GoodBox) ballMaterial_->bounciness = bounciness_;
      } else if (e.type == T::TriggerStay && v.kind == Kind::Wind) {
        const Vec3 at = world_->bodyPose(ball_).position;
        const Vec3 u = world_->velocity(ball_);
        if (v.source.y < at.y) {
          world_->AddForce(ball_, Vec3(0, windSpeed_ * kStep, 0));
          if (u.y > maxWindSpeed_) world_->SetVelocity(ball_, Vec3(u.x, maxWindSpeed_, 0));
        } else {
          world_->AddForce(ball_, Vec3(0, -windSpeed_ * 0.5f * kStep, 0));
          if (u.y < -maxWindSpeed_) world_->SetVelocity(ball_, Vec3(u.x, -maxWindSpeed_, 0));
        }
      }
    }
    if (!live) continue;
    // The stuck-ball watch: a slow ball that has bounced about, resting on something.
    const Vec3 at = world_->bodyPose(ball_).position;
    const Vec3 u = world_->velocity(ball_);
    const bool slow = std::fabs(u.x) < 1.7f || (std::fabs(u.y) < 1.4f && std::fabs(u.x) < 5.0f);
    if (slow && bounces >= 3 && !goodBoxHit) {
      deathTimer += kStep;
      if (deathTimer >= deathTimeMax_ && world_->Raycast(at, Vec3(0, -1, 0), 2.0f)) {
        platform::CastFilter sides;
        sides.mask = ~bobMask_;
        const bool left = world_->Raycast(at, Vec3(-1, 0, 0), 2.0f, nullptr, sides);
        const bool right = world_->Raycast(at, Vec3(1, 0, 0), 2.0f, nullptr, sides);
        if ((!left && !right) || std::fabs(u.x) < 0.3f) {
          out.outcome = ThrowOutcome::Died;
          out.end = at;
          return out;
        }
      }
    }
  }
  out.end = world_->bodyPose(ball_).position;
  return out;
}

}  // namespace bot
