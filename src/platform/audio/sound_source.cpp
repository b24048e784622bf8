#include "platform/audio/sound_source.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

AudioModule::AudioModule(bool silent) : device_(AudioDevice::Open(silent)) {}

AudioModule* AudioModule::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetModule<AudioModule>() : nullptr;
}

void AudioModule::LateFrame() { device_->Advance(Time::unscaledDeltaTime); }

// Drawn from a shared counter on first use. Counting starts at 1 because 0 marks a source with no
// id yet.
uint32_t SoundSource::id() const {
  static uint32_t next = 1;
  if (id_ == 0) id_ = next++;
  return id_;
}

void SoundSource::Play() {
  AudioModule* audio = AudioModule::Find();
  if (audio == nullptr || mute || !isActiveAndEnabled()) return;
  if (!clip) {
    Log::Warn("sound: " + object().name + " has no clip to play");
    return;
  }
  audio->mixer().Play(clip, volume, pitch, id(), true, loop, bus);
}

void SoundSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  AudioModule* audio = AudioModule::Find();
  if (audio == nullptr || mute || !isActiveAndEnabled() || !oneShot) return;
  audio->mixer().Play(oneShot, volume * volumeScale, pitch, id(), false, false, bus);
}

void SoundSource::Stop() {
  if (AudioModule* audio = AudioModule::Find()) audio->mixer().Stop(id());
}

bool SoundSource::isPlaying() const {
  AudioModule* audio = AudioModule::Find();
  return audio != nullptr && audio->mixer().IsPlaying(id());
}

}  // namespace platform
