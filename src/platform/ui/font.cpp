#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"

namespace platform::ui {

// ---------------------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------------------
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and out-of-range values.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(const std::vector<uint32_t>& cps) {
  std::string out;
  for (uint32_t cp : cps) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------------------------
struct Font::Face {
  FT_Face face = nullptr;
  hb_font_t* hb = nullptr;
  bool fixedSizes = false;  // bitmap colour emoji: one strike, scaled at draw time
  int strike = 0;           // that strike's pixel height
  int currentSize = 0;
  std::string path;

  ~Face() {
    if (hb != nullptr) hb_font_destroy(hb);
    if (face != nullptr) FT_Done_Face(face);
  }
  // Selects the pixel size; returns the factor from the face's units to the requested size.
  float Use(int pixelSize) {
    if (fixedSizes) return static_cast<float>(pixelSize) / static_cast<float>(strike);
    if (currentSize != pixelSize) {
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
      hb_ft_font_changed(hb);
      currentSize = pixelSize;
    }
    return 1.0f;
  }
};

Font::Font() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) Log::Error("font: FreeType failed to start");
  library_ = lib;
  ResetAtlas();
}

Font::~Font() {
  faces_.clear();
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    auto f = std::make_shared<Font>();
    const char* env = std::getenv("PLATFORM_FONT_DIR");
    const std::string dir = env != nullptr ? env : "";
    const char* chain[][2] = {
        {"Comfortaa-Bold.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
        {"DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
        // The CJK fallback has no Hangul syllables; a rounded Korean face matches the primary.
        {"NanumSquareRoundB.ttf", "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf"},
        {"NotoColorEmoji.ttf", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
        // Covers the symbols the others lack (arrows, math signs) before the tofu box.
        {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    };
    for (const auto& entry : chain) {
      const std::string local = dir.empty() ? "" : dir + "/" + entry[0];
      if (!local.empty() && std::filesystem::exists(local)) {
        f->AddFace(local);
      } else if (std::filesystem::exists(entry[1])) {
        f->AddFace(entry[1]);
      } else {
        Log::Warn(std::string("font: fallback face not found: ") + entry[0]);
      }
    }
    return f;
  }();
  return font;
}

bool Font::AddFace(const std::string& path) {
  if (library_ == nullptr) return false;
  auto face = std::make_unique<Face>();
  face->path = path;
  if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face->face) != 0) {
    Log::Warn("font: cannot open " + path);
    return false;
  }
  if (FT_HAS_COLOR(face->face) && FT_HAS_FIXED_SIZES(face->face) && !FT_IS_SCALABLE(face->face)) {
    face->fixedSizes = true;
    FT_Select_Size(face->face, 0);
    face->strike = std::max<int>(1, static_cast<int>(face->face->available_sizes[0].height));
    // Scale by the strike's full height (larger than its em) so an emoji stands about as tall as
    // the capitals around it instead of towering over them.
    face->strike = std::max<int>(face->strike, static_cast<int>(face->face->size->metrics.y_ppem));
  } else {
    FT_Set_Pixel_Sizes(face->face, 0, 32);
    face->currentSize = 32;
  }
  face->hb = hb_ft_font_create_referenced(face->face);
  faces_.push_back(std::move(face));
  return true;
}

int Font::FaceFor(uint32_t cp) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (FT_Get_Char_Index(faces_[i]->face, cp) != 0) return static_cast<int>(i);
  }
  return -1;
}

float Font::Ascender(int px) const {
  if (faces_.empty()) return static_cast<float>(px) * 0.8f;
  FT_Face f = faces_[0]->face;
  return static_cast<float>(f->ascender) * static_cast<float>(px) / static_cast<float>(f->units_per_EM);
}

float Font::Descender(int px) const {
  if (faces_.empty()) return -static_cast<float>(px) * 0.2f;
  FT_Face f = faces_[0]->face;
  return static_cast<float>(f->descender) * static_cast<float>(px) / static_cast<float>(f->units_per_EM);
}

float Font::LineHeight(int px) const {
  if (faces_.empty()) return static_cast<float>(px) * 1.2f;
  FT_Face f = faces_[0]->face;
  return static_cast<float>(f->height) * static_cast<float>(px) / static_cast<float>(f->units_per_EM);
}

namespace {

// Joiners, variation selectors and skin tones belong to the run of the code point before them.
bool Clings(uint32_t cp) {
  return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}

bool Neutral(uint32_t cp) { return cp == ' ' || cp == '\n' || cp == '\t' || cp == 0x00A0; }

}  // namespace

void Font::Shape(std::string_view utf8, int pixelSize, std::vector<uint32_t>& cps, std::vector<ShapedGlyph>& out) {
  cps = DecodeUtf8(utf8);
  out.clear();
  if (faces_.empty() || cps.empty()) return;
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Pick a face per code point, then shape each maximal run of one face.
  std::vector<int> faceOf(cps.size(), 0);
  int previous = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int f = previous;
    if (!Clings(cps[i]) && !(Neutral(cps[i]) && i > 0)) {
      f = FaceFor(cps[i]);
      if (f < 0) f = 0;  // the primary face's missing-glyph box
    }
    faceOf[i] = f;
    previous = f;
  }
  hb_buffer_t* buffer = hb_buffer_create();
  size_t start = 0;
  float pen = 0.0f;
  while (start < cps.size()) {
    size_t end = start;
    while (end < cps.size() && faceOf[end] == faceOf[start]) ++end;
    Face& face = *faces_[static_cast<size_t>(faceOf[start])];
    const float scale = face.Use(pixelSize);
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_codepoints(buffer, cps.data(), static_cast<int>(cps.size()), static_cast<unsigned>(start),
                             static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    // The widgets lay text out left to right; right-to-left scripts are not among our languages.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(face.hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
      ShapedGlyph sg;
      sg.face = faceOf[start];
      sg.glyph = info[g].codepoint;
      sg.cluster = info[g].cluster;
      sg.offset = glm::vec2(static_cast<float>(pos[g].x_offset), static_cast<float>(pos[g].y_offset)) * (scale / 64.0f);
      sg.offset.x += pen;
      sg.advance = static_cast<float>(pos[g].x_advance) * scale / 64.0f;
      pen += sg.advance;
      out.push_back(sg);
    }
    start = end;
  }
  hb_buffer_destroy(buffer);
}

// ---------------------------------------------------------------------------------------------
// Atlas
// ---------------------------------------------------------------------------------------------
void Font::ResetAtlas() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  if (!atlas_) {
    atlas_ = std::make_shared<render::Texture>(atlasSize_, atlasSize_,
                                               std::vector<uint8_t>(static_cast<size_t>(atlasSize_) * atlasSize_ * 4, 0));
  } else {
    const std::vector<uint8_t> clear(static_cast<size_t>(atlasSize_) * atlasSize_ * 4, 0);
    atlas_->Update(0, 0, atlasSize_, atlasSize_, clear.data());
  }
  // A white texel in the corner lets untextured quads (underlines, cursors) share the atlas.
  const uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  atlas_->Update(0, 0, 4, 4, white);
  shelfX_ = 6;
  shelfHeight_ = 6;
  ++generation_;
}

bool Font::Place(int w, int h, int& x, int& y) {
  constexpr int pad = 2;  // keeps bilinear sampling from bleeding neighbours in
  if (w + pad > atlasSize_ || h + pad > atlasSize_) return false;
  if (shelfX_ + w + pad > atlasSize_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + pad > atlasSize_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + pad;
  shelfHeight_ = std::max(shelfHeight_, h + pad);
  return true;
}

const AtlasGlyph& Font::Glyph(int faceIndex, uint32_t glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const Key key{faceIndex, glyph, pixelSize};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph result;
  if (faceIndex < 0 || faceIndex >= faceCount()) return glyphs_[key] = result;
  Face& face = *faces_[static_cast<size_t>(faceIndex)];
  const float scale = face.Use(pixelSize);
  const FT_Int32 flags = face.fixedSizes ? (FT_LOAD_COLOR | FT_LOAD_DEFAULT) : FT_LOAD_DEFAULT;
  if (FT_Load_Glyph(face.face, glyph, flags) != 0 || FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return glyphs_[key] = result;
  }
  const FT_GlyphSlot slot = face.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  const int srcW = static_cast<int>(bm.width), srcH = static_cast<int>(bm.rows);
  if (srcW == 0 || srcH == 0) return glyphs_[key] = result;
  // Colour strikes are large; shrink them to the requested size with a box filter.
  const int dstW = std::max(1, static_cast<int>(std::lround(static_cast<float>(srcW) * scale)));
  const int dstH = std::max(1, static_cast<int>(std::lround(static_cast<float>(srcH) * scale)));
  std::vector<uint8_t> rgba(static_cast<size_t>(dstW) * static_cast<size_t>(dstH) * 4);
  for (int y = 0; y < dstH; ++y) {
    for (int x = 0; x < dstW; ++x) {
      const int x0 = x * srcW / dstW, x1 = std::max(x0 + 1, (x + 1) * srcW / dstW);
      const int y0 = y * srcH / dstH, y1 = std::max(y0 + 1, (y + 1) * srcH / dstH);
      float acc[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(sy) * bm.pitch;
        for (int sx = x0; sx < x1; ++sx) {
          if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
            const uint8_t* p = row + sx * 4;  // premultiplied BGRA
            acc[0] += p[2];
            acc[1] += p[1];
            acc[2] += p[0];
            acc[3] += p[3];
          } else {
            const float a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[sx >> 3] >> (7 - (sx & 7))) & 1) * 255.0f
                                                                : static_cast<float>(row[sx]);
            acc[0] += a;
            acc[1] += a;
            acc[2] += a;
            acc[3] += a;
          }
        }
      }
      const float n = static_cast<float>((x1 - x0) * (y1 - y0));
      // The atlas stores straight alpha; glyph rows run top-down, the texture bottom-up.
      uint8_t* d = &rgba[(static_cast<size_t>(dstH - 1 - y) * static_cast<size_t>(dstW) + static_cast<size_t>(x)) * 4];
      const float alpha = acc[3] / n;
      for (int c = 0; c < 3; ++c) {
        const float v = alpha > 0.0f ? acc[c] / n * 255.0f / alpha : 0.0f;
        d[c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
      d[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
    }
  }
  int ax = 0, ay = 0;
  if (!Place(dstW, dstH, ax, ay)) {
    Log::Info("font: glyph atlas full, starting it again");
    ResetAtlas();
    if (!Place(dstW, dstH, ax, ay)) return glyphs_[key] = result;
  }
  atlas_->Update(ax, ay, dstW, dstH, rgba.data());
  const float inv = 1.0f / static_cast<float>(atlasSize_);
  result.uv = {static_cast<float>(ax) * inv, static_cast<float>(ay) * inv, static_cast<float>(ax + dstW) * inv,
               static_cast<float>(ay + dstH) * inv};
  result.size = {static_cast<float>(dstW), static_cast<float>(dstH)};
  result.bearing = {static_cast<float>(slot->bitmap_left) * scale,
                    static_cast<float>(slot->bitmap_top) * scale - static_cast<float>(dstH)};
  result.color = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
  result.valid = true;
  return glyphs_[key] = result;
}

}  // namespace platform::ui
