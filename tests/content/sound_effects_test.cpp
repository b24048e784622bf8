/*
 * Synthesizes each effect from zero up to Sfx::Count and checks the raw samples for length, peak,
 * loudness and a quiet end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sound_effects.h"

namespace game {
namespace {

using platform::AudioClipPtr;

TEST(SoundEffects, EveryEffectIsShortAudibleAndUnclipped) {
  for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) {
    const AudioClipPtr clip = Synthesize(static_cast<Sfx>(i));
    SCOPED_TRACE(clip->name);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LE(clip->length(), 1.5f);
    float peak = 0, energy = 0;
    for (float s : clip->samples) {
      peak = std::max(peak, std::abs(s));
      energy += s * s;
    }
    EXPECT_LE(peak, 0.95f);
    // This is the root mean square, so one loud sample in a long silent clip does not pass.
    EXPECT_GT(std::sqrt(energy / static_cast<float>(clip->samples.size())), 0.01f);
    // Ends at rest, so cutting it never clicks.
    EXPECT_LT(std::abs(clip->samples.back()), 0.02f);
  }
}

}  // namespace
}  // namespace game
