#pragma once
// The combinations of program and fixed state the renderer draws with. A software driver makes
// machine code for each combination the first time it is drawn (tens of milliseconds each), so
// a frame that draws a new one stalls. Naming them lets the renderer time those first draws and
// make them ahead of need.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace platform::render {

enum class ProgramId : uint8_t { Sprite, Shape, Lit, Depth, Sky, Copy, Blit };
// Where a draw lands: the window's own buffers, a colour-and-depth picture, or the shadow map.
// Their formats differ, and the driver's code depends on the format it writes.
enum class TargetKind : uint8_t { Window, Picture, ShadowMap };

// How the draw's texture is sampled: format, filter, mip levels and power-of-two sides each
// select different code on some drivers.
struct Sampling {
  bool textured = false;
  TextureFormat format = TextureFormat::Rgba8;
  bool smooth = true;
  bool mipmaps = false;
  bool powerOfTwo = true;
  static Sampling Of(const Texture* texture);
  static Sampling None() { return {}; }
};

struct PipelineState {
  ProgramId program = ProgramId::Sprite;
  TargetKind target = TargetKind::Window;
  BlendMode blend = BlendMode::Transparent;
  Sampling sampling;
  bool depthTest = false;

  uint32_t Key() const;
  std::string Name() const;  // for the log: "sprite window transparent mask-linear-pot"
};

// The states drawn so far under one context.
class PipelineStates {
 public:
  // True the first time `state` is noted.
  bool Note(const PipelineState& state) { return seen_.insert(state.Key()).second; }
  bool Seen(const PipelineState& state) const { return seen_.count(state.Key()) > 0; }
  size_t size() const { return seen_.size(); }

 private:
  std::unordered_set<uint32_t> seen_;
};

}  // namespace platform::render
