#pragma once
// Fonts: a fallback chain of faces (Latin/Cyrillic, then CJK, Hangul, then colour icons, then
// symbols), shaped with HarfBuzz and rasterised by FreeType on demand. Coverage masks go into a
// one-byte-per-pixel glyph atlas; colour icons come from a picture drawn at build time, and any
// other colour glyph joins them in the colour atlas. The chain the build makes holds only the
// characters the game's texts use; faces for anything else open the first time they are needed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace platform::ui {

struct AtlasGlyph {
  glm::vec4 uv{0.0f};       // u0 v0 u1 v1
  glm::vec2 size{0.0f};     // quad size in pixels at the requested size
  glm::vec2 bearing{0.0f};  // from the pen position to the quad's bottom-left, y up
  bool color = false;       // colour glyphs keep their own colours and live in colorAtlas()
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

// Straight-alpha RGBA pixels, rows bottom-up like textures.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

namespace detail {
struct TextPiece;  // one glyph of a picture of text (font.cpp)
}

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The engine's chain: the build's cut fonts and icons (PLATFORM_FONT_DIR, the asset folder's
  // fonts/, or the build's own), then the whole Debian faces as the fallback for anything else.
  static std::shared_ptr<Font> Default();

  // Appends a face to the chain; false (logged) when the file is missing or unreadable.
  bool AddFace(const std::string& path);
  // Appends a face opened only when a character no earlier face has asks for it.
  void AddFallbackFace(const std::string& path);
  // Appends a face that holds exactly `covers` (inclusive code point ranges), opened the first
  // time one of those is asked for: the build's cut faces, so a run in one script opens no other.
  void AddCutFace(const std::string& path, std::vector<std::pair<uint32_t, uint32_t>> covers);
  // Appends the build's icon picture, from its index file (icons.txt beside icons.png).
  bool AddIcons(const std::string& indexPath);
  int faceCount() const { return static_cast<int>(faces_.size()); }
  // How many fallback faces have been opened so far (each is a whole system font in memory).
  int fallbacksOpened() const;

  // Shapes UTF-8 text at `pixelSize`. Code points are returned too (the layout wraps on them).
  // Malformed UTF-8 becomes U+FFFD rather than failing.
  void Shape(std::string_view utf8, int pixelSize, std::vector<uint32_t>& codepoints,
             std::vector<ShapedGlyph>& glyphs);

  // Which face of the chain draws this code point; -1 when none has it.
  int FaceFor(uint32_t codepoint);
  // True when that face is the icon picture.
  bool IsIconFace(int face) const;
  // True when that face is a whole system font opened for text outside the shipped ones.
  bool IsFallbackFace(int face) const;

  float Ascender(int pixelSize) const;
  float Descender(int pixelSize) const;  // negative: below the baseline
  float LineHeight(int pixelSize) const;

  // Rasterises on first use; invalid glyphs (no outline, e.g. spaces) have valid == false.
  const AtlasGlyph& Glyph(int face, uint32_t glyph, int pixelSize);
  // The eight copies of the glyph an outline `width` pixels wide (x, y) draws around it, joined
  // into one coverage mask, so the outline fills its pixels once instead of eight times. Its
  // quad reaches past the glyph's by the width; invalid for colour glyphs and empty ones.
  const AtlasGlyph& OutlineGlyph(int face, uint32_t glyph, int pixelSize, glm::vec2 width);
  const render::TexturePtr& atlas() const { return atlas_; }
  // Colour glyphs; nullptr until the first one is asked for.
  const render::TexturePtr& colorAtlas() const { return colorAtlas_; }
  // Bumped whenever an atlas was cleared to make room: cached UVs are stale then.
  uint32_t atlasGeneration() const { return generation_; }

  // Draws shaped text into a picture of its own (colour glyphs in colour, others white).
  RgbaImage Render(std::string_view utf8, int pixelSize);
  // The same picture for text made only of the icon picture's icons, with its size now and its
  // pixels (rows bottom-up) made when asked: reading the icon picture is the dear part, and a
  // picture that is never shown need never be made. `pixels` works from copies of what it reads,
  // so a worker may call it. Nothing (no size) for any other text.
  struct LaterPicture {
    int width = 0, height = 0;
    std::function<std::vector<uint8_t>()> pixels;
  };
  LaterPicture RenderIconsLater(std::string_view utf8, int pixelSize);

 private:
  struct Face;
  struct Icon {
    std::vector<uint32_t> sequence;
    int x, y, w, h;  // in the colour atlas, y up
    int bearingX, bearingY, advance;
  };
  struct Key {
    int face;
    uint32_t glyph;
    int size;
    int outline = 0;  // 0: the glyph itself; else its outline mask's width (OutlineGlyph)
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return (static_cast<size_t>(k.glyph) * 1315423911u) ^ (static_cast<size_t>(k.face) << 24) ^
             static_cast<size_t>(k.size) ^ (static_cast<size_t>(k.outline) * 2654435761u);
    }
  };
  struct Shelf {
    int x = 0, y = 0, height = 0, floor = 0;
    bool Place(int w, int h, int width, int height, int& px, int& py);
  };
  Face* Opened(size_t index);
  // Shapes and places the text's glyphs (icons sized, not yet cut) and gives the picture's size;
  // with `iconsOnly`, nothing unless every glyph is an icon.
  LaterPicture Lay(std::string_view utf8, int pixelSize, bool iconsOnly, std::vector<detail::TextPiece>& pieces);
  // The glyph's pixels at this size, straight alpha RGBA top-down; false when it has none.
  bool Rasterize(Face& face, uint32_t glyph, int pixelSize, RgbaImage& out, float& bearingX, float& bearingY,
                 bool& color);
  void ResetAtlas();
  void EnsureColorAtlas();
  void ResetColorAtlas();
  std::vector<uint8_t> ColorAtlasPixels() const;
  // The same from copies of what it reads, so a worker can run it whatever becomes of the font.
  static std::vector<uint8_t> ColorAtlasPixels(const std::string& picture, int width, int height, int pictureRows);
  void ShapeIcons(const std::vector<uint32_t>& cps, size_t start, size_t end, int face, int pixelSize, float& pen,
                  std::vector<ShapedGlyph>& out) const;

  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  render::TexturePtr atlas_;
  int atlasSize_ = 2048;
  Shelf shelf_;
  // The icon picture and any other colour glyph.
  std::vector<Icon> icons_;
  std::map<std::vector<uint32_t>, int> iconBySequence_;
  std::unordered_set<uint32_t> iconStarts_;
  size_t longestIcon_ = 0;
  int iconStrike_ = 128;
  std::string iconPicture_;
  int iconRows_ = 0;  // picture height, at the top of the colour atlas
  render::TexturePtr colorAtlas_;
  int colorWidth_ = 1024, colorHeight_ = 0;
  Shelf colorShelf_;
  uint32_t generation_ = 0;
};

// UTF-8 to code points; invalid or truncated sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);

}  // namespace platform::ui
