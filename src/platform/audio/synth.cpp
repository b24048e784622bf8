/*
 * Computes each sound effect as a buffer of samples from a short recipe of tones. Synthesize names
 * a clip and fills it through Make, which picks the recipe; a Builder sums the tones into one
 * buffer, and Take levels the result and hands it over. Tones add up where they overlap, so their
 * order in a recipe hardly matters, but Take has to come last. Nothing random goes in, so the same
 * effect and rate give the same samples each time.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace platform {

namespace {

constexpr float kTau = 6.2831853f;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One voice of an effect: frequency glides from f0 to f1 (exponentially) under an
// attack / exponential decay envelope, starting `start` seconds in.
struct Tone {
  // The recipes below fill these fields by position, so a new field belongs at the end and the
  // order must stay.
  Wave wave = Wave::Sine;
  float f0 = 440, f1 = 440;
  float start = 0, duration = 0.2f;
  float attack = 0.005f, decay = 6.0f;  // decay: envelope e-folds per second
  float gain = 0.5f;
  float vibrato = 0;                     // depth in semitones at 6 Hz
};

class Builder {
 public:
  // The length fixes the buffer for good: Add cuts off whatever part of a tone runs past it.
  Builder(int rate, float length) : rate_(rate), out_(static_cast<size_t>(length * static_cast<float>(rate)), 0.0f) {}
  Builder& Add(const Tone& t) {
    const size_t first = static_cast<size_t>(t.start * static_cast<float>(rate_));
    const size_t count = static_cast<size_t>(t.duration * static_cast<float>(rate_));
    float phase = 0.0f;
    // Seeding from the start frequency gives noise tones of different pitch different sequences,
    // yet each repeats exactly from run to run.
    uint32_t noise = 0x12345678u ^ static_cast<uint32_t>(t.f0 * 1000.0f);
    float lowpass = 0.0f;
    for (size_t i = 0; i < count && first + i < out_.size(); ++i) {
      const float time = static_cast<float>(i) / static_cast<float>(rate_);
      const float u = time / t.duration;
      // Equal times give equal musical intervals: 300 to 600 Hz passes 424 Hz halfway, not 450.
      // Both frequencies must be above zero for the ratio and the power to work.
      float f = t.f0 * std::pow(t.f1 / t.f0, u);
      // A depth of 1.5 semitones swings the frequency by up to about 9 percent either way.
      if (t.vibrato != 0.0f) f *= std::pow(2.0f, t.vibrato / 12.0f * std::sin(kTau * 6.0f * time));
      // Adding up the phase step by step keeps the wave continuous while the frequency glides;
      // working it out from time times the current frequency would bend the pitch. Wrapping to
      // 0..1 keeps float precision on long tones.
      phase += f / static_cast<float>(rate_);
      phase -= std::floor(phase);
      float s = 0.0f;
      switch (t.wave) {
        case Wave::Sine: s = std::sin(kTau * phase); break;
        // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
        case Wave::Triangle: s = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
        case Wave::Square: s = phase < 0.5f ? 0.6f : -0.6f; break;
        case Wave::Saw: s = (2.0f * phase - 1.0f) * 0.7f; break;
        case Wave::Noise: {
          noise = noise * 1664525u + 1013904223u;
          // The top 24 bits, 0 to 16777215, map onto -1 up to just under 1.
          const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
          // The frequency sets a one-pole low-pass, so noise can rumble or hiss.
          const float a = std::clamp(f / static_cast<float>(rate_) * kTau, 0.0f, 1.0f);
          // At 44100 Hz, 800 Hz gives a of about 0.11 and a dull sound; from about 7 kHz up a
          // reaches 1 and the noise passes unfiltered.
          lowpass += (white - lowpass) * a;
          s = lowpass * 1.5f;
          break;
        }
      }
      const float attack = t.attack > 0.0f ? std::min(time / t.attack, 1.0f) : 1.0f;
      // Tail fade avoids a click where the tone's window ends.
      const float tail = std::min(1.0f, (t.duration - time) / 0.01f);
      // For a 0.28 s tone the tail factor stays at 1 until 0.27 s, then falls to 0 over the last
      // 10 ms.
      out_[first + i] += s * t.gain * attack * std::exp(-t.decay * time) * std::max(tail, 0.0f);
    }
    return *this;
  }
  // Plays the same tone at each frequency, `step` seconds apart, beginning at base.start. The
  // frequencies in `base` are overwritten, which is why recipes pass 0 for them. A step of 0
  // sounds the notes together as a chord.
  Builder& Notes(std::initializer_list<float> freqs, float step, Tone base) {
    float at = base.start;
    for (float f : freqs) {
      base.f0 = base.f1 = f;
      base.start = at;
      Add(base);
      at += step;
    }
    return *this;
  }
  // Only turns down: a peak of 1.8 halves every sample, while a quiet effect keeps its level. The
  // buffer is moved out, so the builder is used up afterwards.
  std::vector<float> Take() {
    float peak = 0.0f;
    for (float s : out_) peak = std::max(peak, std::abs(s));
    if (peak > 0.9f) {
      for (float& s : out_) s *= 0.9f / peak;
    }
    return std::move(out_);
  }

 private:
  int rate_;
  std::vector<float> out_;
};

// Note frequencies: C5 major and friends.
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, G5 = 783.99f, A5 = 880.0f, C6 = 1046.5f, E6 = 1318.5f,
                G6 = 1568.0f, C7 = 2093.0f;

std::vector<float> Make(Sfx e, int r) {
  switch (e) {
    case Sfx::Throw:  // a short airy whoosh rising
      return Builder(r, 0.3f)
          .Add({Wave::Noise, 800, 3000, 0, 0.28f, 0.04f, 6, 0.6f})
          .Add({Wave::Sine, 300, 600, 0, 0.15f, 0.01f, 14, 0.2f})
          .Take();
    case Sfx::Catch:  // soft pop and a warm blip
      return Builder(r, 0.2f)
          .Add({Wave::Sine, 520, 780, 0, 0.12f, 0.002f, 20, 0.6f})
          .Add({Wave::Triangle, 260, 260, 0, 0.08f, 0.001f, 35, 0.3f})
          .Take();
    case Sfx::Explosion:
      return Builder(r, 1.0f)
          .Add({Wave::Noise, 900, 120, 0, 0.95f, 0.003f, 4.0f, 1.0f})
          .Add({Wave::Sine, 110, 40, 0, 0.6f, 0.002f, 5.0f, 0.7f})
          .Take();
    case Sfx::WinJingle:
      // The four notes start at 0, 0.12, 0.24 and 0.36 s, and the closing pair comes in at 0.48 s,
      // one step later, ending at 1.18 s inside the 1.2 s buffer.
      return Builder(r, 1.2f)
          .Notes({C5, E5, G5, C6}, 0.12f, {Wave::Triangle, 0, 0, 0, 0.35f, 0.005f, 5, 0.45f})
          .Add({Wave::Sine, E6, E6, 0.48f, 0.7f, 0.01f, 3.5f, 0.3f})
          .Add({Wave::Sine, C6, C6, 0.48f, 0.7f, 0.01f, 3.5f, 0.3f})
          .Take();
    case Sfx::Bounce:
      return Builder(r, 0.25f).Add({Wave::Sine, 180, 420, 0, 0.22f, 0.002f, 14, 0.7f}).Take();
    case Sfx::Coin:
      return Builder(r, 0.35f)
          .Add({Wave::Square, 987.8f, 987.8f, 0, 0.07f, 0.001f, 8, 0.3f})
          .Add({Wave::Square, E6, E6, 0.07f, 0.28f, 0.001f, 9, 0.3f})
          .Take();
    case Sfx::Ring:
      return Builder(r, 0.8f)
          .Add({Wave::Sine, G6, G6, 0, 0.8f, 0.002f, 5, 0.4f})
          .Add({Wave::Sine, G6 * 2.76f, G6 * 2.76f, 0, 0.5f, 0.002f, 9, 0.15f})
          .Take();
    case Sfx::Wind:
      // The 0.4 s attack makes it swell in, where the other effects start almost at once.
      return Builder(r, 1.2f).Add({Wave::Noise, 400, 900, 0, 1.2f, 0.4f, 1.2f, 0.7f}).Take();
    case Sfx::Trampoline:  // springy boing
      return Builder(r, 0.5f).Add({Wave::Triangle, 150, 600, 0, 0.45f, 0.003f, 5, 0.6f, 1.5f}).Take();
    case Sfx::Suck:  // falling slurp
      return Builder(r, 0.6f)
          .Add({Wave::Saw, 900, 120, 0, 0.55f, 0.05f, 3, 0.35f})
          .Add({Wave::Noise, 3000, 300, 0, 0.55f, 0.05f, 3, 0.3f})
          .Take();
    case Sfx::Blow:
      return Builder(r, 0.5f).Add({Wave::Noise, 1500, 600, 0, 0.45f, 0.02f, 4, 0.7f}).Take();
    case Sfx::Block:  // dull thud
      return Builder(r, 0.25f)
          .Add({Wave::Sine, 140, 70, 0, 0.2f, 0.001f, 18, 0.8f})
          .Add({Wave::Noise, 600, 200, 0, 0.06f, 0.001f, 40, 0.4f})
          .Take();
    case Sfx::MedalChime1:
      return Builder(r, 0.7f).Add({Wave::Sine, C6, C6, 0, 0.7f, 0.003f, 5, 0.5f}).Add({Wave::Sine, C7, C7, 0, 0.4f, 0.003f, 9, 0.15f}).Take();
    case Sfx::MedalChime2:
      return Builder(r, 0.7f).Add({Wave::Sine, E6, E6, 0, 0.7f, 0.003f, 5, 0.5f}).Add({Wave::Sine, E6 * 2, E6 * 2, 0, 0.4f, 0.003f, 9, 0.15f}).Take();
    case Sfx::MedalChime3:
      return Builder(r, 0.9f).Add({Wave::Sine, G6, G6, 0, 0.9f, 0.003f, 4, 0.5f}).Add({Wave::Sine, C7, C7, 0.05f, 0.8f, 0.003f, 5, 0.25f}).Take();
    case Sfx::ButtonClick:
      return Builder(r, 0.06f).Add({Wave::Sine, 1800, 1200, 0, 0.05f, 0.0005f, 60, 0.5f}).Take();
    case Sfx::Reward:
      return Builder(r, 1.0f)
          .Notes({G5, C6, E6, G6}, 0.07f, {Wave::Square, 0, 0, 0, 0.2f, 0.002f, 9, 0.2f})
          .Add({Wave::Sine, C7, C7, 0.28f, 0.6f, 0.005f, 4, 0.25f, 0.3f})
          .Notes({A5, D5}, 0.0f, {Wave::Triangle, 0, 0, 0.28f, 0.5f, 0.005f, 5, 0.1f})
          .Take();
    case Sfx::Count:
      break;
  }
  return {};
}

}  // namespace

// The table is indexed by the enum's value, so names must follow the order of Sfx. Values past the
// end give "unknown".
std::string_view SfxName(Sfx e) {
  static constexpr std::string_view names[] = {"throw", "catch", "explosion", "win", "bounce", "coin",
                                               "ring", "wind", "trampoline", "suck", "blow", "block",
                                               "medal1", "medal2", "medal3", "click", "reward"};
  const auto i = static_cast<size_t>(e);
  return i < std::size(names) ? names[i] : std::string_view("unknown");
}

// A value without a recipe still returns a clip, but with no samples, and Mixer::Play refuses such
// a clip by returning false.
AudioClipPtr Synthesize(Sfx effect, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(SfxName(effect));
  clip->sampleRate = sampleRate;
  clip->samples = Make(effect, sampleRate);
  return clip;
}

}  // namespace platform
