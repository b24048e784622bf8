#pragma once
// Small behaviours placed on objects inside level templates and the shop. Each acts once when
// it first becomes active, or every frame.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/rigid_body.h"

namespace game {

// A physics box the ball can push; it goes back to where it started after a failed run.
class Box : public platform::Component {
 public:
  platform::Ref<platform::RigidBody> body;
  platform::Vec3 startPosition{0.0f};

  void OnFirstActive() override;
  void ResetPosition();
};

// A key pickup: its trigger volume and mesh start disabled and are switched on from level 3.
class Key : public platform::Component {
 public:
  platform::Ref<platform::SphereCollider> trigger;
  platform::Ref<platform::MeshRenderer> mesh;

  void OnFirstActive() override { StartRoutine(Appear()); }

 private:
  platform::Routine Appear();
};

// A coin pickup; hides itself when something lies in its way.
class Coin : public platform::Component {
 public:
  void OnFirstActive() override;
};

// A ring of coins of slightly varied size.
class CoinRing : public platform::Component {
 public:
  const platform::Template* ringBurst = nullptr;  // made where the ball flies through

  void OnFirstActive() override;
};

class CoinTrail : public platform::Component {};

// A prop that exists in about half of the levels built.
class RandomDisappear : public platform::Component {
 public:
  void OnFirstActive() override;
};

// Keeps its object at the offset from `target` that it had when it first became active.
class Offsetter : public platform::Component {
 public:
  platform::Vec3 offset{0.0f};
  platform::Ref<platform::Object> target;

  void OnFirstActive() override;
  void OnFrame() override;
};

// A decorative character; child 0 carries its animation, played at a random speed.
class Character : public platform::Component {
 public:
  void OnFirstActive() override;
};

class Ball : public platform::Component {};

class Ball_Item : public platform::Component {
 public:
  int itemNumber = 0;
};

class LPWWaterChunk : public platform::Component {};

}  // namespace game
