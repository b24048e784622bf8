#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::Open(bool silent, int sampleRate) {
  std::unique_ptr<AudioDevice> device(new AudioDevice(sampleRate));
  // The worker holds a bare pointer to the device, so the destructor has to join it before the
  // members go.
  if (!silent) device->opener_ = std::thread([d = device.get()] { d->OpenSdlDevice(); });
  return device;
}

namespace {

// Without a sound card's device node ALSA can only fail, and it says so in a dozen lines of its
// own on the error stream. Then only the sound servers are worth asking.
bool NoSoundCard() {
#ifdef __linux__
  if (SDL_getenv("SDL_AUDIODRIVER")) return false;  // the user chose
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return false;
  return true;
#else
  return false;
#endif
}

bool InitAudio() {
  if (!NoSoundCard()) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  for (const char* server : {"pipewire", "pulseaudio"}) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, server);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  }
  SDL_SetError("no sound card and no sound server");
  return false;
}

}  // namespace

void AudioDevice::OpenSdlDevice() {
  if (!InitAudio()) {
    Log::Info(std::string("audio: no sound device, the game plays silently (") + SDL_GetError() + ")");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = mixer_.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: short enough that a tap's click feels immediate
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::Info(std::string("audio: no sound device, the game plays silently (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  deviceId_.store(id);
  SDL_PauseAudioDevice(id, 0);
}

void AudioDevice::WaitUntilOpened() {
  if (opener_.joinable()) opener_.join();
}

AudioDevice::~AudioDevice() {
  WaitUntilOpened();
  if (const unsigned id = deviceId_.load(); id != 0) {
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  device->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

void AudioDevice::Advance(double seconds) {
  if (!silent() || !(seconds > 0.0)) return;
  // The fraction of a frame carries over: 0.0167 s at 44100 Hz is 736.47 frames, so 736 are mixed
  // and 0.47 waits.
  pending_ += seconds * mixer_.sampleRate();
  int frames = static_cast<int>(std::floor(pending_));
  pending_ -= frames;
  constexpr int kChunk = 1024;
  scratch_.resize(kChunk * 2);
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    mixer_.Mix(scratch_.data(), n);
    frames -= n;
    for (int i = 0; i < n * 2 && !ring_.empty(); ++i) {
      ring_[ringHead_] = scratch_[static_cast<size_t>(i)];
      if (++ringHead_ == ring_.size()) {
        ringHead_ = 0;
        ringFull_ = true;
      }
    }
  }
}

void AudioDevice::StartRecording(double seconds) {
  // Doubling after the truncation keeps whole left/right pairs in the ring.
  const size_t samples = static_cast<size_t>(std::max(0.0, seconds) * mixer_.sampleRate()) * 2;
  ring_.assign(samples, 0.0f);
  ringHead_ = 0;
  ringFull_ = false;
}

void AudioDevice::StopRecording() {
  ring_ = {};
  ringHead_ = 0;
  ringFull_ = false;
}

std::vector<float> AudioDevice::recording() const {
  if (!ringFull_) return {ring_.begin(), ring_.begin() + static_cast<ptrdiff_t>(ringHead_)};
  // Once wrapped, the head points at the oldest sample, so the part from there to the end comes
  // first.
  std::vector<float> out(ring_.begin() + static_cast<ptrdiff_t>(ringHead_), ring_.end());
  out.insert(out.end(), ring_.begin(), ring_.begin() + static_cast<ptrdiff_t>(ringHead_));
  return out;
}

}  // namespace platform
