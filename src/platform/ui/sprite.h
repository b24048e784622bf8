#pragma once
// A picture for images and world sprites: a texture and the part of it to show.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace platform {

struct Sprite {
  render::TexturePtr texture;
  glm::vec4 uv{0, 0, 1, 1};
  glm::vec2 pixelSize{0.0f};
  std::string name;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// From a PNG file; nullptr (logged) when it cannot be read.
SpritePtr LoadSprite(const std::string& path);
// One emoji by its text (code points): an icon of the build's picture shares the colour atlas
// (mind `uv`); anything else is rendered through the default font chain into its own texture.
SpritePtr SpriteFromEmoji(std::string_view utf8, int pixelSize = 128);

}  // namespace platform
