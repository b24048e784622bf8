#pragma once
// The player's own rigid body as the ball rules see it.

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "player/ball_rules.h"

namespace game {

class LiveBall final : public BallBody {
 public:
  // Owns neither argument, so both must outlive this object. The collider may be null.
  LiveBall(platform::RigidBody& body, const platform::SphereCollider* collider)
      : body_(body), collider_(collider) {}

  platform::Vec3 position() const override { return body_.transform().position(); }
  void MoveTo(platform::Vec3 p) override { body_.transform().SetPosition(p); }
  platform::Vec3 velocity() const override { return body_.velocity(); }
  void SetVelocity(platform::Vec3 v) override { body_.SetVelocity(v); }
  void AddImpulse(platform::Vec3 i) override { body_.AddForce(i, platform::ForceMode::Impulse); }
  void AddForce(platform::Vec3 f) override { body_.AddForce(f); }
  float radius() const override {
    if (!collider_) return 0.0f;
    const platform::Vec3 s = glm::abs(body_.transform().lossyScale());
    return collider_->radius() * std::max({s.x, s.y, s.z});
  }
  void SetBounciness(float b) override {
    if (collider_ && collider_->material()) collider_->material()->bounciness = b;
  }
  bool Raycast(platform::Vec3 from, platform::Vec3 direction, float length, uint32_t mask) const override {
    return platform::Physics::Raycast(from, direction, nullptr, length, mask);
  }

 private:
  platform::RigidBody& body_;
  const platform::SphereCollider* collider_;
};

}  // namespace game
