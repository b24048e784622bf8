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
  // Copy the glyphs out of the shared atlas into a texture of its own, so the sprite survives
  // atlas restarts and can be used by any material.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const ui::ShapedGlyph& g : glyphs) {
    const ui::AtlasGlyph& a = font.Glyph(g.face, g.glyph, pixelSize);
    if (!a.valid) continue;
    minX = std::min(minX, g.offset.x + a.bearing.x);
    minY = std::min(minY, g.offset.y + a.bearing.y);
    maxX = std::max(maxX, g.offset.x + a.bearing.x + a.size.x);
    maxY = std::max(maxY, g.offset.y + a.bearing.y + a.size.y);
  }
  if (maxX <= minX || maxY <= minY) return nullptr;
  const int w = static_cast<int>(maxX - minX + 1.0f), h = static_cast<int>(maxY - minY + 1.0f);
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  const render::Texture& atlas = *font.atlas();
  for (const ui::ShapedGlyph& g : glyphs) {
    const ui::AtlasGlyph& a = font.Glyph(g.face, g.glyph, pixelSize);
    if (!a.valid) continue;
    const int ax = static_cast<int>(a.uv.x * static_cast<float>(atlas.width()) + 0.5f);
    const int ay = static_cast<int>(a.uv.y * static_cast<float>(atlas.height()) + 0.5f);
    const int dx = static_cast<int>(g.offset.x + a.bearing.x - minX), dy = static_cast<int>(g.offset.y + a.bearing.y - minY);
    for (int y = 0; y < static_cast<int>(a.size.y); ++y) {
      for (int x = 0; x < static_cast<int>(a.size.x); ++x) {
        const int tx = dx + x, ty = dy + y;
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        const uint8_t* src = &atlas.pixels()[(static_cast<size_t>(ay + y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(ax + x)) * 4];
        uint8_t* dst = &px[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4];
        if (src[3] >= dst[3]) std::copy(src, src + 4, dst);
      }
    }
  }
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<render::Texture>(w, h, std::move(px));
  s->pixelSize = {w, h};
  s->name = std::string(utf8);
  return s;
}

}  // namespace platform
