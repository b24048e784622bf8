#pragma once
// Camera-shake maths. Each ShakeOnce adds a shake that fades in, then straight out, moving on
// smooth noise whose speed is the roughness and whose size is the magnitude. Shakes add up.
// A shake that has faded out contributes exactly zero and is dropped, so when the last one
// ends the offset is exactly zero and the camera is back on its unshaken pose.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace platform {

struct ShakeOffset {
  glm::vec3 position{0.0f};         // world units
  glm::vec3 rotationDegrees{0.0f};  // pitch, yaw, roll
};

class CameraShaker {
 public:
  // How far one unit of magnitude moves and turns the camera.
  glm::vec3 positionInfluence{0.1f, 0.1f, 0.05f};
  glm::vec3 rotationInfluence{0.6f, 0.6f, 0.3f};

  explicit CameraShaker(std::uint32_t seed = 1) : seed_(seed) {}

  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  // Advances every shake by dt seconds and returns their summed offset.
  ShakeOffset Update(float dt);
  const ShakeOffset& current() const { return current_; }
  std::size_t activeCount() const { return shakes_.size(); }
  // Ends every shake at once; the offset is zero from the next update.
  void Clear() {
    shakes_.clear();
    current_ = ShakeOffset{};
  }

  // Smooth gradient noise in [-1, 1]; continuous in x, zero at whole numbers.
  static float Noise(float x, std::uint32_t seed);

 private:
  struct Shake {
    float magnitude, roughness, fadeIn, fadeOut;
    float age = 0;
    float tick = 0;
    std::uint32_t seed;
  };
  std::vector<Shake> shakes_;
  ShakeOffset current_;
  std::uint32_t seed_;
};

}  // namespace platform
