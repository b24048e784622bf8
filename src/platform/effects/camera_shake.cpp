#include "platform/effects/camera_shake.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::uint32_t Hash(std::int32_t i, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The envelope: up over the fade-in, then down over the fade-out, eased at both ends.
float Envelope(float age, float fadeIn, float fadeOut) {
  auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
  if (age < fadeIn) return ease(age / fadeIn);
  const float out = age - fadeIn;
  if (out >= fadeOut) return 0.0f;
  return ease(1.0f - out / fadeOut);
}

}  // namespace

float CameraShaker::Noise(float x, std::uint32_t seed) {
  const float fl = std::floor(x);
  const auto i = static_cast<std::int32_t>(fl);
  const float f = x - fl;
  auto grad = [&](std::int32_t k) { return static_cast<float>(Hash(k, seed) & 0xFFFF) / 32767.5f - 1.0f; };
  const float a = grad(i) * f;
  const float b = grad(i + 1) * (f - 1.0f);
  const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  return std::clamp(2.0f * (a + (b - a) * s), -1.0f, 1.0f);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  Shake s{};
  s.magnitude = std::max(0.0f, magnitude);
  s.roughness = std::max(0.0f, roughness);
  s.fadeIn = std::max(0.0f, fadeInTime);
  s.fadeOut = std::max(1e-4f, fadeOutTime);
  seed_ = Hash(static_cast<std::int32_t>(seed_), 0x51ED270Bu);
  s.seed = seed_;
  // Start somewhere inside a noise cell, so a fresh shake does not begin at a lattice zero.
  s.tick = static_cast<float>(s.seed % 1000) + 0.37f;
  shakes_.push_back(s);
}

ShakeOffset CameraShaker::Update(float dt) {
  ShakeOffset sum;
  for (auto& s : shakes_) {
    s.age += std::max(0.0f, dt);
    s.tick += std::max(0.0f, dt) * s.roughness;
    const float amount = s.magnitude * Envelope(s.age, s.fadeIn, s.fadeOut);
    if (amount == 0.0f) continue;
    const glm::vec3 n(Noise(s.tick, s.seed), Noise(s.tick, s.seed ^ 0xA5A5A5A5u), Noise(s.tick, s.seed ^ 0x3C3C3C3Cu));
    sum.position += n * amount * positionInfluence;
    sum.rotationDegrees += n * amount * rotationInfluence;
  }
  std::erase_if(shakes_, [](const Shake& s) { return s.age >= s.fadeIn + s.fadeOut; });
  // Nothing left: exactly zero, not the rounding residue of a sum.
  current_ = shakes_.empty() ? ShakeOffset{} : sum;
  return current_;
}

}  // namespace platform
