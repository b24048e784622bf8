#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/log.h"

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::Open(bool silent, int sampleRate) {
  std::unique_ptr<AudioDevice> device(new AudioDevice(sampleRate));
  if (silent) return device;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn(std::string("audio: no sound device, playing silently: ") + SDL_GetError());
    return device;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: short enough that a tap's click feels immediate
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->deviceId_ == 0) {
    Log::Warn(std::string("audio: cannot open the sound device, playing silently: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
  }
  SDL_PauseAudioDevice(device->deviceId_, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  if (deviceId_ != 0) {
    SDL_CloseAudioDevice(deviceId_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  device->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

void AudioDevice::Advance(double seconds) {
  if (!silent() || !(seconds > 0.0)) return;
  pending_ += seconds * mixer_.sampleRate();
  const int frames = static_cast<int>(std::floor(pending_));
  if (frames <= 0) return;
  pending_ -= frames;
  const size_t cap = static_cast<size_t>(kMaxRecordSeconds * mixer_.sampleRate()) * 2;
  // Room for the whole window and a second over it at once, so a frame never allocates.
  if (recording_.capacity() == 0) recording_.reserve(cap + static_cast<size_t>(mixer_.sampleRate()) * 2);
  const size_t before = recording_.size();
  recording_.resize(before + static_cast<size_t>(frames) * 2);
  mixer_.Mix(recording_.data() + before, frames);
  if (recording_.size() > cap) recording_.erase(recording_.begin(), recording_.end() - static_cast<ptrdiff_t>(cap));
}

}  // namespace platform
