#pragma once
// The game's sound effects: recipes for the engine's synthesiser, made at start-up.

#include <string_view>

#include "platform/audio/audio_clip.h"

namespace game {

enum class Sfx {
  Throw, Catch, Explosion, WinJingle, Bounce, Coin, Ring, Wind, Trampoline, Suck, Blow, Block,
  MedalChime1, MedalChime2, MedalChime3, ButtonClick, Reward,
  Count
};

std::string_view SfxName(Sfx effect);
// Deterministic: the same effect always gives the same samples.
platform::AudioClipPtr Synthesize(Sfx effect, int sampleRate = 44100);

// Starts making every effect on one worker, so they are ready by the time the scene is built;
// later calls do nothing.
void PrepareSoundEffects();
// The effect made once for the whole run; waits for its worker if that has not finished.
platform::AudioClipPtr SoundEffect(Sfx effect);

// The background tune, a seamless loop; deterministic like the effects.
platform::AudioClipPtr SynthesizeMusic(int sampleRate = 44100);

}  // namespace game
