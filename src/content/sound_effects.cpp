#include "content/sound_effects.h"

#include <array>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio/synthesizer.h"

namespace game {

namespace {

using namespace platform::synth;

// Note frequencies: C5 major and friends.
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, G5 = 783.99f, A5 = 880.0f, C6 = 1046.5f, E6 = 1318.5f,
                G6 = 1568.0f, C7 = 2093.0f;

// A layer lists its waveform, start and end frequency, start time and length, then its shaping
// values; the Builder's second argument is the length of the whole sound. Each recipe keeps its
// layers inside that length: the second tone of Coin starts at 0.07 and lasts 0.28, ending exactly
// at 0.35.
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
    // The four notes enter 0.12 apart, the last at 0.36, so the closing pair at 0.48 falls on the
    // next beat. The zero frequencies in the note template give way to the listed notes.
    case Sfx::WinJingle:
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
    // Four notes 0.07 apart place the final chord at 0.28. The second Notes call has a step of 0,
    // so A5 and D5 sound together with C7.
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

std::string_view SfxName(Sfx e) {
  // Must stay in the order of the enum, since the value is the index: Coin is 5 and gives "coin".
  // Count, one past the last name, gives "unknown".
  static constexpr std::string_view names[] = {"throw", "catch", "explosion", "win", "bounce", "coin",
                                               "ring", "wind", "trampoline", "suck", "blow", "block",
                                               "medal1", "medal2", "medal3", "click", "reward"};
  const auto i = static_cast<size_t>(e);
  return i < std::size(names) ? names[i] : std::string_view("unknown");
}

platform::AudioClipPtr Synthesize(Sfx effect, int sampleRate) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = std::string(SfxName(effect));
  clip->sampleRate = sampleRate;
  clip->samples = Make(effect, sampleRate);
  return clip;
}

namespace {

struct Made {
  // Guards both the slots and the worker handle.
  std::mutex mutex;
  std::array<std::shared_future<platform::AudioClipPtr>, static_cast<size_t>(Sfx::Count)> clips;
  // Kept here because a future from std::async waits in its destructor: as a local it would hold
  // PrepareSoundEffects until every clip was made.
  std::future<void> worker;
};

Made& AllMade() {
  static Made made;
  return made;
}

}  // namespace

void PrepareSoundEffects() {
  Made& made = AllMade();
  std::lock_guard lock(made.mutex);
  if (made.worker.valid()) return;
  // One worker makes them all, in order: starting a thread each cost the launch more than it saved.
  std::vector<std::promise<platform::AudioClipPtr>> promises(made.clips.size());
  for (size_t i = 0; i < made.clips.size(); ++i) {
    // An effect asked for earlier keeps its own future, so callers go on sharing one clip; the
    // worker's result for it is then simply not used.
    if (!made.clips[i].valid()) made.clips[i] = promises[i].get_future().share();
  }
  try {
    made.worker = std::async(std::launch::async, [promises = std::move(promises)]() mutable {
      for (size_t i = 0; i < promises.size(); ++i) promises[i].set_value(Synthesize(static_cast<Sfx>(i)));
    });
  } catch (const std::system_error&) {
    // The promises died with the failed launch, so futures left in the slots would throw on get.
    // The worker handle stays invalid, which lets a later call try again.
    for (auto& clip : made.clips) clip = {};  // no thread to be had: each is made when first asked for
  }
}

platform::AudioClipPtr SynthesizeMusic(int sampleRate) {
  // Sixteen beats at 100 a minute: a soft pentatonic tune over a slow bass, quiet enough to
  // sit under the effects.
  constexpr float beat = 0.6f;
  constexpr float C3 = 130.81f, F2 = 87.31f, G2 = 98.0f, A2 = 110.0f;
  const float melody[16] = {E5, G5, A5, G5, E5, D5, C5, D5, E5, G5, C6, A5, G5, E5, D5, C5};
  const float bass[4] = {C3, A2, F2, G2};
  Builder b(sampleRate, 16 * beat);
  for (int i = 0; i < 16; ++i)
    b.Add({Wave::Triangle, melody[i], melody[i], static_cast<float>(i) * beat, beat * 0.95f, 0.02f, 3.0f, 0.16f});
  for (int i = 0; i < 4; ++i)
    b.Add({Wave::Sine, bass[i], bass[i], static_cast<float>(i) * 4 * beat, 4 * beat * 0.98f, 0.05f, 0.8f, 0.3f});
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = "music";
  clip->sampleRate = sampleRate;
  clip->samples = b.Take();
  return clip;
}

platform::AudioClipPtr SoundEffect(Sfx effect) {
  if (effect == Sfx::Count) return nullptr;
  std::shared_future<platform::AudioClipPtr> clip;
  {
    Made& made = AllMade();
    std::lock_guard lock(made.mutex);
    auto& slot = made.clips[static_cast<size_t>(effect)];
    // Deferred work starts no thread: it runs inside the first get, on the thread that calls it.
    if (!slot.valid()) slot = std::async(std::launch::deferred, [effect] { return Synthesize(effect); }).share();
    clip = slot;
  }
  // Waits outside the lock, so a slow synthesis does not hold up callers that want other effects.
  return clip.get();
}

}  // namespace game
