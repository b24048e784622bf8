#pragma once
// Colour science for the look checks: the three dichromacies simulated on sRGB colours
// (Machado, Oliveira and Fernandes 2009, full severity, on linear light), CIELAB under D65,
// and the CIEDE2000 colour difference.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/vec3.hpp>

namespace testsupport {

enum class Vision { Typical, Protanopia, Deuteranopia, Tritanopia };

inline float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline float ToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// An sRGB colour (0..1) as a person with that vision sees it, back in sRGB.
inline glm::vec3 Simulate(glm::vec3 srgb, Vision v) {
  using M = std::array<float, 9>;
  static constexpr M kProtan{0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f};
  static constexpr M kDeutan{0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f};
  static constexpr M kTritan{1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f};
  if (v == Vision::Typical) return srgb;
  const M& m = v == Vision::Protanopia ? kProtan : v == Vision::Deuteranopia ? kDeutan : kTritan;
  const glm::vec3 l(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
  const glm::vec3 s(m[0] * l.r + m[1] * l.g + m[2] * l.b, m[3] * l.r + m[4] * l.g + m[5] * l.b, m[6] * l.r + m[7] * l.g + m[8] * l.b);
  return {ToSrgb(s.r), ToSrgb(s.g), ToSrgb(s.b)};
}

inline glm::vec3 Lab(glm::vec3 srgb) {
  const glm::vec3 l(ToLinear(std::clamp(srgb.r, 0.0f, 1.0f)), ToLinear(std::clamp(srgb.g, 0.0f, 1.0f)),
                    ToLinear(std::clamp(srgb.b, 0.0f, 1.0f)));
  const float x = (0.4124564f * l.r + 0.3575761f * l.g + 0.1804375f * l.b) / 0.95047f;
  const float y = 0.2126729f * l.r + 0.7151522f * l.g + 0.0721750f * l.b;
  const float z = (0.0193339f * l.r + 0.1191920f * l.g + 0.9503041f * l.b) / 1.08883f;
  auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// CIEDE2000 (kL = kC = kH = 1) between two sRGB colours.
inline float DeltaE2000(glm::vec3 srgbA, glm::vec3 srgbB) {
  const glm::vec3 a = Lab(srgbA), b = Lab(srgbB);
  const double pi = std::numbers::pi;
  auto deg = [&](double r) { return r * 180.0 / pi; };
  auto rad = [&](double d) { return d * pi / 180.0; };
  const double c1 = std::hypot(a.y, a.z), c2 = std::hypot(b.y, b.z), cm = (c1 + c2) / 2;
  const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * a.y, a2 = (1 + g) * b.y;
  const double C1 = std::hypot(a1, a.z), C2 = std::hypot(a2, b.z);
  auto hue = [&](double x, double y) {
    if (x == 0 && y == 0) return 0.0;
    const double h = deg(std::atan2(y, x));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(a1, a.z), h2 = hue(a2, b.z);
  const double dL = b.x - a.x, dC = C2 - C1;
  double dh = 0;
  if (C1 * C2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(C1 * C2) * std::sin(rad(dh / 2));
  const double Lm = (a.x + b.x) / 2, Cm = (C1 + C2) / 2;
  double hm = h1 + h2;
  if (C1 * C2 != 0) {
    hm = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
  }
  const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
                   0.20 * std::cos(rad(4 * hm - 63));
  const double sl = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
  const double sc = 1 + 0.045 * Cm, sh = 1 + 0.015 * Cm * t;
  const double rt = -2 * std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7))) *
                    std::sin(rad(60 * std::exp(-std::pow((hm - 275) / 25, 2))));
  return static_cast<float>(std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh)));
}

}  // namespace testsupport
