#pragma once
// Mono float sample buffers. Effects are made in code at start-up, so there is no decoder.

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays `clip` faster by `pitch` (and higher): the result is 1/pitch as long. Linear interpolation.
std::vector<float> ResampleByPitch(const std::vector<float>& samples, float pitch);

}  // namespace platform
