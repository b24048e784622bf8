/*
 * Maps progress t to an eased fraction, pinning anything at or outside 0 and 1 to the exact end
 * values.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace platform {

float EaseValue(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      // Overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.088.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce: {
      // Four parabolas that meet at 1, because d1 squared equals n1: at t = 1/d1 the first gives
      // exactly 1.
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
      }
      if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
      }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

}  // namespace platform
