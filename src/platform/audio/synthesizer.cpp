/*
 * Sums simple tones into a mono buffer of fixed length. A caller creates a Builder, chains Add and
 * Notes in whatever order suits, and ends with Take, which limits the peak and gives the samples
 * away.
 */
#include "platform/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform::synth {

namespace {
constexpr float kTau = 6.2831853f;
}  // namespace

Builder::Builder(int rate, float length)
    : rate_(rate), out_(static_cast<std::size_t>(length * static_cast<float>(rate)), 0.0f) {}

Builder& Builder::Add(const Tone& t) {
  const std::size_t first = static_cast<std::size_t>(t.start * static_cast<float>(rate_));
  const std::size_t count = static_cast<std::size_t>(t.duration * static_cast<float>(rate_));
  float phase = 0.0f;
  // The fixed seed makes noise repeat exactly for a given start frequency.
  uint32_t noise = 0x12345678u ^ static_cast<uint32_t>(t.f0 * 1000.0f);
  float lowpass = 0.0f;
  for (std::size_t i = 0; i < count && first + i < out_.size(); ++i) {
    const float time = static_cast<float>(i) / static_cast<float>(rate_);
    const float u = time / t.duration;
    // An exponential glide: 200 to 800 Hz is at 400 Hz halfway, one octave up with one to go. A
    // start frequency of zero would divide by zero.
    float f = t.f0 * std::pow(t.f1 / t.f0, u);
    if (t.vibrato != 0.0f) f *= std::pow(2.0f, t.vibrato / 12.0f * std::sin(kTau * 6.0f * time));
    phase += f / static_cast<float>(rate_);
    phase -= std::floor(phase);
    float s = 0.0f;
    switch (t.wave) {
      case Wave::Sine: s = std::sin(kTau * phase); break;
      case Wave::Triangle: s = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
      case Wave::Square: s = phase < 0.5f ? 0.6f : -0.6f; break;
      case Wave::Saw: s = (2.0f * phase - 1.0f) * 0.7f; break;
      case Wave::Noise: {
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        // The frequency sets a one-pole low-pass, so noise can rumble or hiss.
        const float a = std::clamp(f / static_cast<float>(rate_) * kTau, 0.0f, 1.0f);
        lowpass += (white - lowpass) * a;
        s = lowpass * 1.5f;
        break;
      }
    }
    // Ramps up from silence over the attack time; an attack of 0 starts at full level and skips
    // the division.
    const float attack = t.attack > 0.0f ? std::min(time / t.attack, 1.0f) : 1.0f;
    // Tail fade avoids a click where the tone's window ends.
    const float tail = std::min(1.0f, (t.duration - time) / 0.01f);
    out_[first + i] += s * t.gain * attack * std::exp(-t.decay * time) * std::max(tail, 0.0f);
  }
  return *this;
}

Builder& Builder::Notes(std::initializer_list<float> freqs, float step, Tone base) {
  float at = base.start;
  for (float f : freqs) {
    // `base` is a copy, so changing it here leaves the caller's tone as it was.
    base.f0 = base.f1 = f;
    base.start = at;
    Add(base);
    at += step;
  }
  return *this;
}

std::vector<float> Builder::Take() {
  float peak = 0.0f;
  for (float s : out_) peak = std::max(peak, std::abs(s));
  // Overlapping tones can add up past full scale, so the whole buffer is scaled to peak at 0.9,
  // which keeps their balance. Silence and quieter buffers pass unchanged.
  if (peak > 0.9f) {
    for (float& s : out_) s *= 0.9f / peak;
  }
  return std::move(out_);
}

}  // namespace platform::synth
