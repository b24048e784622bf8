#include "platform/ui/sprite.h"

#include <algorithm>

#include "platform/ui/font.h"

namespace platform {

SpritePtr LoadSprite(const std::string& path) {
  render::TexturePtr tex = render::Texture::LoadFile(path);
  if (!tex) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture = tex;
  s->pixelSize = {tex->width(), tex->height()};
  s->name = path;
  return s;
}

SpritePtr SpriteFromEmoji(std::string_view utf8, int pixelSize) {
  ui::Font& font = *ui::Font::Default();
  pixelSize = std::clamp(pixelSize, 8, 256);
  std::vector<uint32_t> cps;
  std::vector<ui::ShapedGlyph> glyphs;
  font.Shape(utf8, pixelSize, cps, glyphs);
  if (glyphs.empty()) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = std::string(utf8);
  // An icon of the build's picture is a part of the colour atlas: no texture of its own.
  if (glyphs.size() == 1 && font.IsIconFace(glyphs[0].face)) {
    const ui::AtlasGlyph& a = font.Glyph(glyphs[0].face, glyphs[0].glyph, pixelSize);
    if (!a.valid) return nullptr;
    s->texture = font.colorAtlas();
    s->uv = a.uv;
    s->pixelSize = a.size;
    return s;
  }
  // A row of icons is cut from the icon picture when first drawn: reading that picture is dear.
  if (ui::Font::LaterPicture later = font.RenderIconsLater(utf8, pixelSize); later.width > 0) {
    s->texture = render::Texture::Streamed(later.width, later.height, render::TextureFormat::Rgba8, std::move(later.pixels));
    s->pixelSize = {later.width, later.height};
    return s;
  }
  // Anything else is drawn into a picture of its own.
  ui::RgbaImage image = font.Render(utf8, pixelSize);
  if (image.width <= 0 || image.height <= 0) return nullptr;
  s->texture = std::make_shared<render::Texture>(image.width, image.height, std::move(image.pixels));
  s->pixelSize = {image.width, image.height};
  return s;
}

}  // namespace platform
