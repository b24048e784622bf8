#pragma once
// The standard easing curves: f(0) = 0 and f(1) = 1 for every one of them.

namespace platform {

enum class Ease { Linear, InSine, OutSine, InOutSine, OutBack, OutBounce };

float EaseValue(Ease ease, float t);

}  // namespace platform
