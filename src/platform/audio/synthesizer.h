#pragma once
// The synthesiser: sound effects made at start-up from oscillators under envelopes, mixed into
// one clip. The effects themselves (which tones make a catch or a jingle) belong to the game.
//
//   auto samples = synth::Builder(44100, 0.3f).Add({synth::Wave::Sine, 300, 600}).Take();

#include <initializer_list>
#include <vector>

namespace platform::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One voice of an effect: frequency glides from f0 to f1 (exponentially) under an
// attack / exponential decay envelope, starting `start` seconds in.
struct Tone {
  Wave wave = Wave::Sine;
  float f0 = 440, f1 = 440;
  float start = 0, duration = 0.2f;
  float attack = 0.005f, decay = 6.0f;  // decay: envelope e-folds per second
  float gain = 0.5f;
  float vibrato = 0;                     // depth in semitones at 6 Hz
};

// Mixes tones into a buffer of `length` seconds. Deterministic: the same tones always give the
// same samples (noise is seeded from the tone).
class Builder {
 public:
  Builder(int rate, float length);
  Builder& Add(const Tone& t);
  // One tone per frequency, each `step` seconds after the last, from base.start on.
  Builder& Notes(std::initializer_list<float> freqs, float step, Tone base);
  // The mix, scaled down to a 0.9 peak if it would clip.
  std::vector<float> Take();

 private:
  int rate_;
  std::vector<float> out_;
};

}  // namespace platform::synth
