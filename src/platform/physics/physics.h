#pragma once
// Scene queries and world settings for game code, on the current engine's physics module.

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace platform {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;  // along the ray, or how far the sphere's centre travelled
  Collider* collider = nullptr;

  RigidBody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  // Casts hit solid colliders on the layers in the mask; triggers only when asked. Colliders
  // that already contain the start are not hit. maxDistance kUnlimited means no limit.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kUnlimited,
                      LayerMask layerMask = kAllLayers, bool hitTriggers = false);
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit = nullptr,
                         float maxDistance = kUnlimited, LayerMask layerMask = kAllLayers, bool hitTriggers = false);

  static Vec3 gravity();
  static void SetGravity(Vec3 gravity);
  // Layers 0–31; every pair collides unless told otherwise.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace platform
