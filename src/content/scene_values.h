#pragma once
// Tuning numbers and looks of the game scene. Logic reads fields; these set them.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "level/color_manager.h"
#include "platform/core/math.h"

namespace game::scene_values {

// The language files in the asset folder, in the order of services/language.h.
inline const std::array<std::string, 12> kLanguageFiles{
    "localization/English.json", "localization/German.json",   "localization/Spanish.json",
    "localization/French.json",  "localization/Italian.json",  "localization/Japanese.json",
    "localization/Korean.json",  "localization/Portuguese.json", "localization/Russian.json",
    "localization/ChineseSimplified.json", "localization/ChineseTraditional.json", "localization/Dutch.json"};

// Flow and ads.
inline constexpr int kPlayerDeathsMax = 1;
inline constexpr float kInterstitialTimerMax = 30;

// Procedural levels: pieces are about 8 units long; two chunks (four to seven passers, as long as
// the last designed stages) in three levels of four and one in the fourth (a short breather),
// with gaps of 2.5–4.5 units, make the first procedural levels about as hard as the last designed
// ones (measured by the difficulty report: one chunk in every other level left them several
// points easier), and keep a level within two screen widths.
inline constexpr std::array<int, 4> kChunkCounts{1, 2, 2, 2};
inline constexpr float kChunkDistanceMin = 2.5f;
inline constexpr float kChunkDistanceMax = 4.5f;

// Camera: side view from -z looking along +z (the level runs left to right), a little above the
// ball and pitched down; a short damping keeps the ball on screen in portrait while easing.
inline constexpr float kSmoothTime = 0.25f;
inline const platform::Vec3 kCameraStartPosition{5.0f, 6.0f, -26.0f};
inline const platform::Vec3 kCameraStartEuler{10.0f, 0.0f, 0.0f};
inline constexpr float kCameraFieldOfView = 60;

// Splash screen.
inline const platform::Vec4 kSplashColor{0.36f, 0.27f, 0.62f, 1.0f};

// Player start.
inline const platform::Vec3 kPlayerStart{0.0f, 1.5f, 0.0f};

// Shop. A level won pays about a hundred coins (medals and pick-ups), so the first balls come
// every two to four levels; each one owned raises the next price a little more, so the twelfth
// costs about twenty levels of savings (gift boxes and chests hand out balls in between).
// Prices are rounded to fifty.
inline float BallCost(float unlocked) {
  const float k = std::max(0.0f, unlocked - 1.0f);  // balls bought so far; ball 0 comes free
  return 50.0f * std::round((200.0f + 100.0f * k + 12.0f * k * k) / 50.0f);
}
// The draw: a hop every 0.09 s over the locked balls, about a second and a quarter in all.
inline constexpr int kShopDrawHops = 14;
inline constexpr float kShopDrawHopDelay = 0.09f;
inline float CharacterPercentageIncrease(float unlocked) { return unlocked <= 2 ? 50.0f : 100.0f / (unlocked / 2.0f + 1.0f); }

struct Theme {
  Gradient background;
  platform::Vec4 player, playerGlow, platform, ground;
};

inline std::vector<Theme> Themes() {
  auto c = [](float r, float g, float b) { return platform::Vec4(r, g, b, 1.0f); };
  return {
      // Morning: pale sky, a raspberry ball, sand platforms on dark green.
      {{{{0.0f, c(0.55f, 0.78f, 0.98f)}, {1.0f, c(0.7f, 0.85f, 0.98f)}}},
       c(1.0f, 0.2f, 0.4f), c(0.45f, 0.04f, 0.12f), c(0.95f, 0.8f, 0.4f), c(0.19f, 0.42f, 0.22f)},
      // Dusk: violet sky, a yellow ball, teal platforms.
      {{{{0.0f, c(0.36f, 0.27f, 0.62f)}, {1.0f, c(0.98f, 0.62f, 0.58f)}}},
       c(0.9f, 0.9f, 0.0f), c(0.45f, 0.4f, 0.0f), c(0.33f, 0.78f, 0.76f), c(0.29f, 0.26f, 0.48f)},
      // Lagoon: turquoise sky, a lime ball, coral platforms on deep sea green.
      {{{{0.0f, c(0.2f, 0.72f, 0.8f)}, {1.0f, c(0.42f, 0.8f, 0.84f)}}},
       c(0.6f, 1.0f, 0.0f), c(0.2f, 0.45f, 0.0f), c(1.0f, 0.6f, 0.47f), c(0.1f, 0.52f, 0.5f)},
      // Night: navy sky, ice-blue platforms, an amber ball that glows.
      {{{{0.0f, c(0.08f, 0.1f, 0.25f)}, {1.0f, c(0.27f, 0.3f, 0.55f)}}},
       c(1.0f, 0.6f, 0.12f), c(0.9f, 0.4f, 0.03f), c(0.6f, 0.8f, 0.9f), c(0.11f, 0.1f, 0.24f)},
      // Autumn: amber sky over rust ground, a blue ball, dusky purple platforms.
      {{{{0.0f, c(0.98f, 0.6f, 0.3f)}, {1.0f, c(1.0f, 0.88f, 0.7f)}}},
       c(0.35f, 0.55f, 0.95f), c(0.05f, 0.15f, 0.45f), c(0.36f, 0.3f, 0.42f), c(0.7f, 0.35f, 0.2f)},
  };
}

}  // namespace game::scene_values
