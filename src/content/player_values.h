#pragma once
// Tuning of the ball and the passers. Drags are in screen pixels: a 540 × 960 window and a
// 1080 × 1920 phone both reach the caps with a comfortable thumb movement, and the caps reach
// a passer about 20 units away (range = 2·vx·vy / g = 2·15·15 / 22 ≈ 20).

#include <cstdint>

#include "platform/core/math.h"

namespace game::player_values {

inline constexpr float kBallForceForward = 0.06f;  // impulse per pixel of drag
inline constexpr float kBallForceUp = 0.06f;
inline constexpr float kMaxX = 250;  // pixels
inline constexpr float kMaxY = 250;
inline constexpr float kBallGravity = 22;  // the ball's only gravity, per unit of mass
inline constexpr float kCanShootTimeMax = 0.15f;
inline constexpr float kDeathTimeMax = 1.2f;
inline constexpr float kPerfectDistance = 12;
inline constexpr float kTrampolineForce = 18;
inline constexpr float kBumpForceObstacle = 8;
inline constexpr float kFlappyForce = 9;
inline constexpr float kWindSpeed = 1800;  // times the step time: 36 units/s² of lift
inline constexpr float kMaxWindSpeed = 9;
inline constexpr int kMaxWaterBounces = 3;
inline constexpr float kWaterBounceForce = 12;

inline constexpr float kMagnetReach = 1.6f;  // coins within this of the ball's centre fly to a magnet ball

inline constexpr float kBallRadius = 0.35f;

// The aim line: white dots in a dark rim, so it reads on the palest sky and the darkest ground.
inline const platform::Vec4 kAimLineColor{1.0f, 1.0f, 1.0f, 0.95f};
inline const platform::Vec4 kAimLineEndColor{1.0f, 1.0f, 1.0f, 0.2f};
inline const platform::Vec4 kAimLineRimColor{0.06f, 0.08f, 0.2f, 0.8f};
inline constexpr float kAimLineWidth = 0.24f;
inline constexpr float kAimLineRimWidth = 0.06f;
inline constexpr float kBallBounciness = 0.7f;

// Passers stand on a layer of their own so the stuck-ball side rays can look past them.
inline constexpr int kPasserLayer = 8;
inline constexpr uint32_t kBobMask = 1u << kPasserLayer;
inline constexpr int kIgnoreCastsLayer = 2;
// Debris flies about and bounces on the level but never knocks the ball off its course.
inline constexpr int kDebrisLayer = 9;
inline constexpr int kBallLayer = 10;
// The catch body: a standing capsule a little wider than the character, and a larger zone
// where the passer raises its hands as the ball comes near.
inline constexpr float kPasserBodyRadius = 0.6f;
inline constexpr float kPasserBodyHeight = 2.2f;
inline constexpr float kPasserZoneRadius = 2.5f;
// Where a character stands on its passer: the top of the passer's stand.
inline const platform::Vec3 kCharacterAnchor{0.0f, -0.55f, 0.0f};
// The hands: the ball's place while held.
inline const platform::Vec3 kHoldPoint{0.65f, 1.8f, 0.16f};

}  // namespace game::player_values
