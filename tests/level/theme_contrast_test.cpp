// Every colour theme, seen with each of the three dichromacies, keeps the death floor, the goal,
// the ball and the passers' stands apart from each other and from the sky behind them.
//
// The measure is CIEDE2000 between the simulated colours. Luminance contrast (the WCAG ratio)
// is the wrong tool here: the dichromacies keep lightness and lose hue, so two colours of one
// lightness read as equal by it for every viewer alike, while CIEDE2000 weighs what is left of
// lightness, chroma and hue the way people judge colour differences. A difference of 10 is
// plain at a glance on small shapes (about 2.3 is the smallest a trained eye notices side by
// side). Every pair of the four must reach it in all four visions, and each against the sky
// it is seen on (the floor against the horizon only).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scene_values.h"
#include "content/shared_looks.h"
#include "support/colour_vision.h"

namespace {

using testsupport::Vision;

struct Swatch {
  std::string name;
  glm::vec3 colour;
};

constexpr float kMinDifference = 10.0f;

TEST(ThemeContrast, EveryThemeKeepsFloorGoalBallAndStandsApartInEveryVision) {
  const auto themes = game::scene_values::Themes();
  ASSERT_FALSE(themes.empty());
  const glm::vec3 goal(game::SharedMaterial("goal")->color());
  for (std::size_t i = 0; i < themes.size(); ++i) {
    const auto& t = themes[i];
    const std::vector<Swatch> things{{"death floor", glm::vec3(t.ground)},
                                     {"goal", goal},
                                     {"ball", glm::min(glm::vec3(t.player) + glm::vec3(t.playerGlow) * 0.5f, glm::vec3(1.0f))},
                                     {"stand", glm::vec3(t.platform)}};
    const std::vector<Swatch> sky{{"sky top", glm::vec3(t.background.Evaluate(0))}, {"sky low", glm::vec3(t.background.Evaluate(1))}};
    for (const Vision v : {Vision::Typical, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
      auto seen = [&](const Swatch& s) { return testsupport::Simulate(s.colour, v); };
      auto expectApart = [&](const Swatch& a, const Swatch& b) {
        const float d = testsupport::DeltaE2000(seen(a), seen(b));
        EXPECT_GE(d, kMinDifference) << "theme " << i << ", vision " << static_cast<int>(v) << ": " << a.name << " and " << b.name;
      };
      for (std::size_t a = 0; a < things.size(); ++a) {
        for (std::size_t b = a + 1; b < things.size(); ++b) expectApart(things[a], things[b]);
        // The floor meets the sky at the horizon only.
        for (const Swatch& s : sky)
          if (a != 0 || s.name == "sky low") expectApart(things[a], s);
      }
    }
  }
}

// The measure itself, on pairs whose answer is known.
TEST(ThemeContrast, TheMeasureAndTheSimulationsBehave) {
  EXPECT_NEAR(testsupport::DeltaE2000({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}), 0.0f, 1e-4f);
  EXPECT_GT(testsupport::DeltaE2000({0, 0, 0}, {1, 1, 1}), 99.0f);
  // A red and a green of one lightness: far apart for most eyes, close without red or green cones.
  const glm::vec3 red(0.8f, 0.35f, 0.2f), green(0.45f, 0.55f, 0.1f);
  EXPECT_GT(testsupport::DeltaE2000(red, green), 25.0f);
  for (const Vision v : {Vision::Protanopia, Vision::Deuteranopia})
    EXPECT_LT(testsupport::DeltaE2000(testsupport::Simulate(red, v), testsupport::Simulate(green, v)), 12.0f);
  // Greys are seen as they are by every vision.
  for (const Vision v : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
    EXPECT_NEAR(testsupport::DeltaE2000(testsupport::Simulate({0.6f, 0.6f, 0.6f}, v), {0.6f, 0.6f, 0.6f}), 0.0f, 1.0f);
}

}  // namespace
