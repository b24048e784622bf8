#pragma once
// Mixes playing voices into the device buffer, resampling each by its pitch. Thread-safe: the
// audio callback mixes while the main thread starts and stops voices.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

// Voices mix through one of two buses, each with its own volume: effects, and music.
enum class AudioBus { Effects, Music };

// What was played, for tests and the developer log.
struct PlayRecord {
  std::string clip;
  float pitch;
  float volume;
  double time;  // mixer time in seconds when it started
  uint32_t source;
  AudioBus bus = AudioBus::Effects;
};

class Mixer {
 public:
  static constexpr int kMaxVoices = 32;
  static constexpr size_t kMaxRecords = 4096;

  explicit Mixer(int sampleRate = 44100) : sampleRate_(sampleRate) {}

  // Starts a voice. With `restart`, a voice already playing for the same source stops first;
  // otherwise it overlaps (a one-shot). Returns false when the clip is empty.
  bool Play(const AudioClipPtr& clip, float volume, float pitch, uint32_t source, bool restart, bool loop = false,
            AudioBus bus = AudioBus::Effects);
  void Stop(uint32_t source);
  bool IsPlaying(uint32_t source) const;
  int activeVoices() const;

  // Adds `frames` stereo frames into `out` (interleaved L R), advancing every voice.
  void Mix(float* out, int frames);

  float masterVolume = 1.0f;
  // 0..1, applied to what already plays too.
  void SetBusVolume(AudioBus bus, float volume);
  float busVolume(AudioBus bus) const;
  // Paused: the output is silent and every voice holds its place until resumed (the app lost
  // focus, or something covers the game, such as a full-screen ad). Each cause pauses on its
  // own: the sound comes back when none holds it. Muted: voices go on but nothing is heard
  // (sound switched off).
  enum class PauseCause : unsigned { Focus = 1, Overlay = 2 };
  void SetPaused(bool paused, PauseCause cause = PauseCause::Focus);
  void SetMuted(bool muted);
  bool paused() const;
  bool muted() const;
  int sampleRate() const { return sampleRate_; }
  double time() const;

  std::vector<PlayRecord> records() const;
  void ClearRecords();

 private:
  struct Voice {
    AudioClipPtr clip;
    double position = 0.0;  // in clip samples
    double step = 1.0;      // clip samples per output sample: pitch × rate ratio
    float volume = 1.0f;
    uint32_t source = 0;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
  };
  float busVolumes_[2] = {1.0f, 1.0f};
  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<PlayRecord> records_;
  uint64_t mixedFrames_ = 0;
  unsigned pausedBy_ = 0;
  bool muted_ = false;
};

}  // namespace platform
