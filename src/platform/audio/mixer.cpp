#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<float> ResampleByPitch(const std::vector<float>& samples, float pitch) {
  // The negated test also turns away a NaN pitch, which a plain `pitch <= 0` would let through.
  if (samples.empty() || !(pitch > 0.0f)) return {};
  pitch = std::clamp(pitch, 0.01f, 100.0f);
  const size_t count = static_cast<size_t>(std::floor(static_cast<double>(samples.size()) / pitch));
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double pos = static_cast<double>(i) * pitch;
    const size_t a = static_cast<size_t>(pos);
    // Past the last sample there is no neighbour, so it is held: 4 samples at pitch 0.5 give 8,
    // and the last reads position 3.5 with a and b both 3.
    const size_t b = std::min(a + 1, samples.size() - 1);
    const float t = static_cast<float>(pos - static_cast<double>(a));
    out[i] = samples[a] + (samples[b] - samples[a]) * t;
  }
  return out;
}

bool Mixer::Play(const AudioClipPtr& clip, float volume, float pitch, uint32_t source, bool restart, bool loop, AudioBus bus) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return false;
  // Zero or negative pitch would stall or run backwards forever; treat it as silence.
  if (!(pitch > 0.0f)) return false;
  pitch = std::min(pitch, 100.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (restart) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; }),
                  voices_.end());
  }
  if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());  // steal the oldest
  Voice v;
  v.clip = clip;
  v.step = static_cast<double>(pitch) * clip->sampleRate / sampleRate_;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.source = source;
  v.loop = loop;
  v.bus = bus;
  voices_.push_back(std::move(v));
  if (records_.size() >= kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
  records_.push_back({clip->name, pitch, volume, static_cast<double>(mixedFrames_) / sampleRate_, source, bus});
  return true;
}

void Mixer::Stop(uint32_t source) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; }),
                voices_.end());
}

bool Mixer::IsPlaying(uint32_t source) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

int Mixer::activeVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

double Mixer::time() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<double>(mixedFrames_) / sampleRate_;
}

void Mixer::SetPaused(bool paused, PauseCause cause) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto bit = static_cast<unsigned>(cause);
  pausedBy_ = paused ? (pausedBy_ | bit) : (pausedBy_ & ~bit);
}

void Mixer::SetBusVolume(AudioBus bus, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  busVolumes_[bus == AudioBus::Music ? 1 : 0] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float Mixer::busVolume(AudioBus bus) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busVolumes_[bus == AudioBus::Music ? 1 : 0];
}

void Mixer::SetMuted(bool muted) {
  std::lock_guard<std::mutex> lock(mutex_);
  muted_ = muted;
}

bool Mixer::paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pausedBy_ != 0;
}

bool Mixer::muted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return muted_;
}

void Mixer::Mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  if (pausedBy_ != 0) return;
  if (voices_.empty()) {  // silence: nothing to clip
    mixedFrames_ += static_cast<uint64_t>(frames);
    return;
  }
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    const float gain = muted_ ? 0.0f : v.volume * masterVolume * busVolumes_[v.bus == AudioBus::Music ? 1 : 0];
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.loop) break;
        v.position = std::fmod(v.position, length);
      }
      const size_t a = static_cast<size_t>(v.position);
      const size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      const float t = static_cast<float>(v.position - static_cast<double>(a));
      const float sample = (s[a] + (s[b] - s[a]) * t) * gain;
      out[i * 2] += sample;
      out[i * 2 + 1] += sample;
      v.position += v.step;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); }),
                voices_.end());
  // Soft clip: many overlapping effects should compress, not crackle.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
  mixedFrames_ += static_cast<uint64_t>(frames);
}

std::vector<PlayRecord> Mixer::records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

void Mixer::ClearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

}  // namespace platform
