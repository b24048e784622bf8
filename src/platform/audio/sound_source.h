#pragma once
// A sound emitter on an object, and the engine module that owns the device and mixer.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform {

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(bool silent);
  // The current engine's audio module, or nullptr when it has none.
  static AudioModule* Find();

  AudioDevice& device() { return *device_; }
  Mixer& mixer() { return device_->mixer(); }
  // The silent device mixes as real time passes, so voices end when they would have.
  void LateFrame() override;

 private:
  std::unique_ptr<AudioDevice> device_;
};

class SoundSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;  // persists between plays; the game sets it before Play()
  bool loop = false;
  bool mute = false;
  AudioBus bus = AudioBus::Effects;

  // Starts the clip from the beginning, cutting this source's previous sound.
  void Play();
  // Plays over whatever this source is already playing.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;

  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  uint32_t id() const;
  mutable uint32_t id_ = 0;
};

}  // namespace platform
