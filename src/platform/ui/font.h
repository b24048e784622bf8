#pragma once
// Fonts: a fallback chain of faces (Latin/Cyrillic, then CJK, Hangul, then colour emoji),
// shaped with HarfBuzz and rasterised by FreeType into one shared glyph atlas on demand.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace platform::ui {

struct AtlasGlyph {
  glm::vec4 uv{0.0f};       // u0 v0 u1 v1
  glm::vec2 size{0.0f};     // quad size in pixels at the requested size
  glm::vec2 bearing{0.0f};  // from the pen position to the quad's bottom-left, y up
  bool color = false;       // colour emoji keep their own colours
  bool valid = false;
};

// A run of shaped glyphs, positioned in pixels with the pen starting at the origin.
struct ShapedGlyph {
  int face = 0;
  uint32_t glyph = 0;
  uint32_t cluster = 0;  // index of the first code point it came from
  glm::vec2 offset{0.0f};
  float advance = 0.0f;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The engine's default chain, looked up at the Debian font paths (or PLATFORM_FONT_DIR).
  static std::shared_ptr<Font> Default();

  // Appends a face to the fallback chain; false (logged) when the file is missing or unreadable.
  bool AddFace(const std::string& path);
  int faceCount() const { return static_cast<int>(faces_.size()); }

  // Shapes UTF-8 text at `pixelSize`. Code points are returned too (the layout wraps on them).
  // Malformed UTF-8 becomes U+FFFD rather than failing.
  void Shape(std::string_view utf8, int pixelSize, std::vector<uint32_t>& codepoints,
             std::vector<ShapedGlyph>& glyphs);

  // Which face of the chain draws this code point; -1 when none has it.
  int FaceFor(uint32_t codepoint) const;

  float Ascender(int pixelSize) const;
  float Descender(int pixelSize) const;  // negative: below the baseline
  float LineHeight(int pixelSize) const;

  // Rasterises on first use; invalid glyphs (no outline, e.g. spaces) have valid == false.
  const AtlasGlyph& Glyph(int face, uint32_t glyph, int pixelSize);
  const render::TexturePtr& atlas() const { return atlas_; }
  // Bumped whenever the atlas was cleared to make room: cached UVs are stale then.
  uint32_t atlasGeneration() const { return generation_; }

 private:
  struct Face;
  struct Key {
    int face;
    uint32_t glyph;
    int size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return (static_cast<size_t>(k.glyph) * 1315423911u) ^ (static_cast<size_t>(k.face) << 24) ^
             static_cast<size_t>(k.size);
    }
  };
  bool Place(int w, int h, int& x, int& y);
  void ResetAtlas();

  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  render::TexturePtr atlas_;
  int atlasSize_ = 2048;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint32_t generation_ = 0;
};

// UTF-8 to code points; invalid or truncated sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);

}  // namespace platform::ui
