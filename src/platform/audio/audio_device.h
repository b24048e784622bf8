#pragma once
// The output device. The SDL device pulls from the mixer on its own thread; until it opens, and
// for good when it cannot (headless runs, tests, machines without sound), the device is silent:
// it mixes as time passes so voices end when they would have, and keeps the output only while a
// test records it.

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

class AudioDevice {
 public:
  // Opens the SDL device on a worker unless `silent`: a machine without sound can take a tenth of
  // a second to say so, which the first frame should not wait for. Silent until it opens; stays
  // silent (logged) when it cannot.
  static std::unique_ptr<AudioDevice> Open(bool silent, int sampleRate = 44100);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Mixer& mixer() { return mixer_; }
  bool silent() const { return deviceId_.load() == 0; }
  // Waits until the worker has opened the device or given up (tests, orderly exit).
  void WaitUntilOpened();

  // Silent device only: mixes `seconds` of output, into the recording while one runs.
  void Advance(double seconds);

  // Keeps the last `seconds` of the silent device's output from now on, replacing any earlier one.
  void StartRecording(double seconds = 30.0);
  void StopRecording();
  // Interleaved stereo samples of the recording, oldest first.
  std::vector<float> recording() const;

 private:
  explicit AudioDevice(int sampleRate) : mixer_(sampleRate) {}
  void OpenSdlDevice();
  static void Callback(void* self, unsigned char* stream, int bytes);
  Mixer mixer_;
  std::atomic<unsigned> deviceId_{0};
  std::thread opener_;
  double pending_ = 0.0;
  std::vector<float> scratch_;
  // Ring of interleaved samples; `ringFull_` once it has wrapped.
  std::vector<float> ring_;
  size_t ringHead_ = 0;
  bool ringFull_ = false;
};

}  // namespace platform
