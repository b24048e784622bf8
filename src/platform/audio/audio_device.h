#pragma once
// The output device. The SDL device pulls from the mixer on its own thread; the silent device
// (headless runs, tests, machines without sound) mixes on demand as time passes and keeps the
// last seconds of output, so tests can hear what would have played.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

class AudioDevice {
 public:
  // Opens the SDL device unless `silent`; falls back to silent (logged) when SDL cannot open one.
  static std::unique_ptr<AudioDevice> Open(bool silent, int sampleRate = 44100);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Mixer& mixer() { return mixer_; }
  bool silent() const { return deviceId_ == 0; }

  // Silent device only: mixes `seconds` of output into the recording.
  void Advance(double seconds);
  // Interleaved stereo samples mixed so far by the silent device (the last kMaxRecordSeconds).
  const std::vector<float>& recording() const { return recording_; }
  void ClearRecording() { recording_.clear(); }
  static constexpr double kMaxRecordSeconds = 30.0;

 private:
  explicit AudioDevice(int sampleRate) : mixer_(sampleRate) {}
  static void Callback(void* self, unsigned char* stream, int bytes);
  Mixer mixer_;
  unsigned deviceId_ = 0;
  double pending_ = 0.0;
  std::vector<float> recording_;
};

}  // namespace platform
