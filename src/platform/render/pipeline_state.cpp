#include "platform/render/pipeline_state.h"

namespace platform::render {

namespace {
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
}  // namespace

Sampling Sampling::Of(const Texture* texture) {
  Sampling s;
  if (texture == nullptr) return s;
  s.textured = true;
  s.format = texture->format();
  s.smooth = texture->smooth();
  s.mipmaps = texture->mipmapped();
  s.powerOfTwo = PowerOfTwo(texture->width()) && PowerOfTwo(texture->height());
  return s;
}

uint32_t PipelineState::Key() const {
  uint32_t k = static_cast<uint32_t>(program);
  k = k * 4 + static_cast<uint32_t>(target);
  k = k * 4 + static_cast<uint32_t>(blend);
  k = k * 2 + (sampling.textured ? 1u : 0u);
  k = k * 2 + static_cast<uint32_t>(sampling.format);
  k = k * 2 + (sampling.smooth ? 1u : 0u);
  k = k * 2 + (sampling.mipmaps ? 1u : 0u);
  k = k * 2 + (sampling.powerOfTwo ? 1u : 0u);
  k = k * 2 + (depthTest ? 1u : 0u);
  return k;
}

std::string PipelineState::Name() const {
  static const char* const kPrograms[] = {"sprite", "shape", "lit", "depth", "sky", "copy", "blit"};
  static const char* const kTargets[] = {"window", "picture", "shadow-map"};
  static const char* const kBlends[] = {"opaque", "transparent", "additive"};
  std::string name = std::string(kPrograms[static_cast<int>(program)]) + " " + kTargets[static_cast<int>(target)] + " " +
                     kBlends[static_cast<int>(blend)];
  if (sampling.textured) {
    name += sampling.format == TextureFormat::Rgba8 ? " rgba" : " mask";
    name += sampling.mipmaps ? "-mipmapped" : sampling.smooth ? "-linear" : "-nearest";
    name += sampling.powerOfTwo ? "-pot" : "-npot";
  }
  if (depthTest) name += " depth-tested";
  return name;
}

}  // namespace platform::render
