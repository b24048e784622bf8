/*
 * Drives the mixer, the recording device, the synthesizer and the sound component without waiting
 * in real time. Clips of constant level make the output predictable, and Advance or the test app's
 * steps move the audio clock. Results are read from the recorded samples, the mixer's play records
 * and its count of active voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/app/test_app.h"
#include "platform/audio/sound_source.h"
#include "platform/audio/synthesizer.h"
#include "platform/core/object.h"

namespace platform {
namespace {

// Builds a flat clip at level 0.5, so any audible output frame can be told from silence; 1 second
// at the default rate gives 44100 samples.
AudioClipPtr Constant(float seconds, int rate = 44100) {
  auto c = std::make_shared<AudioClip>();
  c->name = "tone";
  c->sampleRate = rate;
  c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.5f);
  return c;
}

// Frames of the recording (stereo) whose left sample is audible.
size_t AudibleFrames(const std::vector<float>& stereo) {
  size_t n = 0;
  // Stepping by two visits the left samples of the interleaved pairs.
  for (size_t i = 0; i < stereo.size(); i += 2) n += std::abs(stereo[i]) > 1e-4f ? 1 : 0;
  return n;
}

TEST(Mixer, PitchShortensTheSoundByItsFactor) {
  for (float pitch : {1.0f, 1.2f, 0.8f}) {
    SCOPED_TRACE(pitch);
    auto device = AudioDevice::Open(true);
    device->StartRecording();
    ASSERT_TRUE(device->mixer().Play(Constant(1.0f), 1.0f, pitch, 7, true));
    device->Advance(2.0);
    // Pitch 1.2 leaves 36750 audible frames and 0.8 leaves 55125; both fit in the two seconds
    // advanced, so the voice has ended by the check below.
    EXPECT_NEAR(static_cast<double>(AudibleFrames(device->recording())), 44100.0 / pitch, 3.0);
    const auto records = device->mixer().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].pitch, pitch);
    EXPECT_EQ(device->mixer().activeVoices(), 0);
  }
  std::vector<float> ramp(1000);
  // Each sample equals its own index, so an output value tells which position was read.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
  const std::vector<float> fast = ResampleByPitch(ramp, 1.2f);
  // 1000 / 1.2 is 833.3, cut down to whole samples.
  EXPECT_EQ(fast.size(), 833u);
  EXPECT_NEAR(fast[100], 120.0f, 1e-3f);  // sample i reads the clip at i × pitch
  EXPECT_TRUE(ResampleByPitch(ramp, 0.0f).empty());
}

TEST(AudioDevice, RecordsOnlyWhenAskedAndKeepsTheLastSecondsInOrder) {
  auto device = AudioDevice::Open(true);
  auto clip = std::make_shared<AudioClip>(*Constant(2.0f));
  std::fill(clip->samples.begin() + 44100 * 3 / 2, clip->samples.end(), 0.8f);  // louder last half second
  device->mixer().Play(clip, 1, 1, 1, true);
  device->Advance(0.5);
  EXPECT_TRUE(device->recording().empty());
  // Recording starts half a second into the clip and runs 1.5 s into a one-second ring. What
  // remains is clip time 1.0 to 2.0, with the change of level at 1.5 s falling in the middle.
  device->StartRecording(1.0);
  for (int i = 0; i < 90; ++i) device->Advance(1.0 / 60.0);  // wraps the one-second ring
  const std::vector<float> r = device->recording();
  ASSERT_EQ(r.size(), 44100u * 2);
  EXPECT_NEAR(r.front(), std::tanh(0.5f), 1e-4f);  // oldest first: the quieter part leads
  EXPECT_NEAR(r.back(), std::tanh(0.8f), 1e-4f);
  // 20 values are 10 stereo frames, a small margin on each side of the change. The expected levels
  // are tanh of the clip's, as the output is shaped by that curve.
  EXPECT_NEAR(r[r.size() / 2 - 20], std::tanh(0.5f), 1e-4f);
  EXPECT_NEAR(r[r.size() / 2 + 20], std::tanh(0.8f), 1e-4f);
}

TEST(Mixer, RestartCutsTheSourceWhileOneShotsOverlap) {
  auto device = AudioDevice::Open(true);
  Mixer& m = device->mixer();
  m.Play(Constant(1.0f), 1, 1, 1, true);
  // The same source id with restart set replaces the running voice, while the call below without
  // it adds a second one.
  m.Play(Constant(1.0f), 1, 1, 1, true);
  EXPECT_EQ(m.activeVoices(), 1);
  m.Play(Constant(1.0f), 1, 1, 1, false);
  EXPECT_EQ(m.activeVoices(), 2);
  m.Stop(1);
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_FALSE(m.Play(Constant(1.0f), 1, -1.0f, 2, true));  // nonsense pitch is refused
  EXPECT_FALSE(m.Play(std::make_shared<AudioClip>(), 1, 1, 2, true));
}

TEST(Synth, MixesTonesDeterministicallyAndKeepsThePeakBelowClipping) {
  const auto make = [] {
    return synth::Builder(8000, 0.5f)
        .Add({synth::Wave::Noise, 900, 120, 0, 0.4f, 0.003f, 4.0f, 1.0f})
        .Notes({440, 660}, 0.1f, {synth::Wave::Square, 0, 0, 0, 0.3f, 0.001f, 5, 0.9f})
        .Take();
  };
  const std::vector<float> samples = make();
  ASSERT_EQ(samples.size(), 4000u);
  // Building twice must give identical samples, noise included.
  EXPECT_EQ(samples, make());
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.9f, 1e-4f);  // three loud voices together are scaled down, not clipped
  EXPECT_EQ(samples.back(), 0.0f);  // past every tone's window: silence
}

TEST(SoundSource, PlaysAtItsPersistentPitchThroughTheEngine) {
  SoundSource* source = nullptr;
  TestApp app(
      [&] {
        Object& o = CreateObject("sfx");
        source = &o.AddComponent<SoundSource>();
        source->clip = Constant(0.3f);
      });
  Mixer& mixer = app.engine().GetModule<AudioModule>()->mixer();
  source->pitch = 1.2f;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  source->Play();  // pitch stays set for the next play
  app.StepSeconds(1.0);
  EXPECT_FALSE(source->isPlaying());
  const auto records = mixer.records();
  // The records log plays rather than live voices, so the first play still counts although the
  // second restarted the source.
  ASSERT_EQ(records.size(), 2u);
  for (const PlayRecord& r : records) {
    EXPECT_EQ(r.clip, "tone");
    EXPECT_FLOAT_EQ(r.pitch, 1.2f);
  }
  source->object().SetActive(false);
  source->Play();  // an inactive object makes no sound
  EXPECT_EQ(mixer.records().size(), 2u);
}

}  // namespace
}  // namespace platform
