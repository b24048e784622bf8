#pragma once
// Vector maths for the whole engine and game: GLM, with the names the game code uses.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
inline Quat EulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
         glm::angleAxis(r.z, Vec3(0, 0, 1));
}

}  // namespace platform
