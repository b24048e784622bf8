#pragma once
// The one sound-on gate every sound of the game passes: nothing plays, and the pitch stays,
// while sound is off. The settings install the switch; before they exist nothing plays.

#include "platform/audio/sound_source.h"

namespace game {

struct SoundSwitch {
  static inline bool (*on)() = nullptr;

  static void Play(platform::SoundSource* source, float pitch) {
    if (!source || !on || !on()) return;
    // The pitch goes on first: the mixer reads it when the sound starts.
    source->pitch = pitch;
    source->Play();
  }
};

}  // namespace game
