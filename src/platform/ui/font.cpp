#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace platform::ui {

// ---------------------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------------------
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  // Malformed input is given up one byte at a time: a bad lead byte, a cut-off tail or a failed
  // check yields U+FFFD and moves on by one, so decoding picks up again at the next lead byte. C3
  // A9 gives U+00E9, while C3 alone gives U+FFFD.
  std::vector<uint32_t> out;
  // A code point takes at least one byte, so the output never outgrows this.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xE2 shifted right by 4 is 0xE, so three
    // bytes. A continuation byte such as 0x82 matches no pattern and gets 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits. For E2 82 AC the lead leaves 2, the next byte makes it 0x82,
    // and the last makes it 0x20AC.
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
    // C0 AF would decode to 0x2F, below the two-byte minimum of 0x80, so it is refused, and its
    // two bytes give two U+FFFD.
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
  // Reverses DecodeUtf8 and expects valid code points. The size of the value picks one to four
  // bytes, then six bits go into each continuation byte: U+00E9 gives 0xC0 | 3 = C3 and 0x80 |
  // 0x29 = A9.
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
  // Null until Open succeeds. A lazy face stays null until Opened asks for it, and the icon entry
  // keeps it null for good.
  FT_Face face = nullptr;
  hb_font_t* hb = nullptr;
  bool fixedSizes = false;  // bitmap colour emoji: one strike, scaled at draw time
  int strike = 0;           // that strike's pixel height
  // The size last set on the face, so that Use can skip the work when it is unchanged. A fixed
  // strike leaves it at 0.
  int currentSize = 0;
  std::string path;
  bool icons = false;     // the icon picture, not a font file
  bool fallback = false;  // a whole system face, opened on first need
  bool lazy = false;      // opened on first need (fallbacks and cut faces)
  bool tried = false;     // a lazy face's opening was attempted
  std::vector<std::pair<uint32_t, uint32_t>> covers;  // a cut face's ranges, sorted; empty: ask the face

  bool MayHave(uint32_t cp) const {
    // Ranges let a cut face be passed over without opening its file. The search finds the first
    // range that starts after cp, so the one before it is the only candidate: with 20-7E and
    // A0-FF, 0x90 is held against 20-7E and fails. The ranges must be sorted and must not overlap.
    if (covers.empty()) return true;
    auto it = std::upper_bound(covers.begin(), covers.end(), cp, [](uint32_t c, const auto& r) { return c < r.first; });
    return it != covers.begin() && cp <= std::prev(it)->second;
  }

  ~Face() {
    if (hb != nullptr) hb_font_destroy(hb);
    if (face != nullptr) FT_Done_Face(face);
  }
  bool Open(FT_Library lib) {
    tried = true;
    if (const std::string refused = RefuseNonRegular(path); !refused.empty()) {
      Log::Warn("font: " + refused);
      return false;
    }
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
      face = nullptr;
      Log::Warn("font: cannot open " + path);
      return false;
    }
    if (FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face) && !FT_IS_SCALABLE(face)) {
      fixedSizes = true;
      FT_Select_Size(face, 0);
      strike = std::max<int>(1, static_cast<int>(face->available_sizes[0].height));
      // Scale by the strike's full height (larger than its em) so an emoji stands about as tall
      // as the capitals around it instead of towering over them.
      strike = std::max<int>(strike, static_cast<int>(face->size->metrics.y_ppem));
    } else {
      FT_Set_Pixel_Sizes(face, 0, 32);
      currentSize = 32;
    }
    hb = hb_ft_font_create_referenced(face);
    return true;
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
  // While this is null no face opens: AddFace refuses, and Opened leaves lazy faces untried.
  library_ = lib;
  // Glyphs go straight to the GPU; a new context starts the atlas again (see Glyph).
  atlas_ = render::Texture::Streamed(atlasSize_, atlasSize_, render::TextureFormat::Alpha8);
  // Writes into the texture, so the texture has to exist by now.
  ResetAtlas();
}

Font::~Font() {
  // Faces belong to the library and have to close before it. Left to the member's own destruction,
  // they would close after it was gone.
  faces_.clear();
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {

std::string FontDir() {
  // The environment wins over the directory set at build time, and an empty variable counts as
  // unset.
  if (const char* env = std::getenv("PLATFORM_FONT_DIR"); env != nullptr && *env != '\0') return env;
#ifdef FONT_BUILD_DIR
  return FONT_BUILD_DIR;
#else
  return {};
#endif
}

}  // namespace

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    auto f = std::make_shared<Font>();
    // The whole Debian faces, in the order the cut chain was made from.
    const char* system[] = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        // The CJK fallback has no Hangul syllables; a rounded Korean face matches the primary.
        "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf",
        "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
        // Covers the symbols the others lack (arrows, math signs) before the tofu box.
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    const std::string dir = FontDir();
    std::ifstream chain;
    if (const std::string refused = RefuseNonRegular(dir + "/chain.txt"); refused.empty())
      chain.open(dir + "/chain.txt");
    else
      Log::Warn("font: " + refused);
    bool cut = false;
    for (std::string line; std::getline(chain, line);) {
      std::istringstream fields(line);
      std::string kind, file, word, ranges;
      if (!(fields >> kind >> file)) continue;
      cut = true;
      if (kind == "icons") f->AddIcons(dir + "/" + file);
      if (kind != "face") continue;
      if (!(fields >> word >> ranges) || word != "covers") {
        f->AddFace(dir + "/" + file);
        continue;
      }
      std::vector<std::pair<uint32_t, uint32_t>> covers;
      std::istringstream list(ranges);
      for (std::string range; std::getline(list, range, ',');) {
        char* end = nullptr;
        const auto first = static_cast<uint32_t>(std::strtoul(range.c_str(), &end, 16));
        covers.emplace_back(first, *end == '-' ? static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 16)) : first);
      }
      f->AddCutFace(dir + "/" + file, std::move(covers));
    }
    if (!cut) Log::Info("font: no cut fonts in '" + dir + "', using the system fonts");
    for (const char* path : system) {
      if (!std::filesystem::exists(path)) {
        if (!cut) Log::Warn(std::string("font: fallback face not found: ") + path);
        continue;
      }
      if (cut) f->AddFallbackFace(path);
      else f->AddFace(path);
    }
    return f;
  }();
  return font;
}

// The face joins the chain only if it opens, so a bad file takes up no index. The two lazy
// variants below add theirs unopened, and a failure shows later as a null from Opened.
bool Font::AddFace(const std::string& path) {
  if (library_ == nullptr) return false;
  auto face = std::make_unique<Face>();
  face->path = path;
  if (!face->Open(static_cast<FT_Library>(library_))) return false;
  faces_.push_back(std::move(face));
  return true;
}

void Font::AddFallbackFace(const std::string& path) {
  auto face = std::make_unique<Face>();
  face->path = path;
  face->fallback = true;
  face->lazy = true;
  faces_.push_back(std::move(face));
}

void Font::AddCutFace(const std::string& path, std::vector<std::pair<uint32_t, uint32_t>> covers) {
  auto face = std::make_unique<Face>();
  face->path = path;
  face->lazy = true;
  face->covers = std::move(covers);
  // MayHave runs a binary search over the starts, and the caller need not list them in order.
  std::sort(face->covers.begin(), face->covers.end());
  faces_.push_back(std::move(face));
}

int Font::fallbacksOpened() const {
  int n = 0;
  // A fallback that was tried and failed still has a null face and is not counted.
  for (const auto& f : faces_) n += f->fallback && f->face != nullptr;
  return n;
}

bool Font::AddIcons(const std::string& indexPath) {
  for (const std::string& file : {indexPath, std::filesystem::path(indexPath).replace_extension(".png").string()}) {
    if (const std::string refused = RefuseNonRegular(file); !refused.empty()) {
      Log::Warn("font: " + refused);
      return false;
    }
  }
  std::ifstream in(indexPath);
  std::string word;
  if (!(in >> word >> iconStrike_) || word != "strike" || iconStrike_ <= 0) {
    Log::Warn("font: cannot read the icon index " + indexPath);
    return false;
  }
  const std::string picture = std::filesystem::path(indexPath).replace_extension(".png").string();
  int w = 0, h = 0, n = 0;
  if (stbi_info(picture.c_str(), &w, &h, &n) == 0 || w != colorWidth_ || h <= 0 || h > 4096) {
    Log::Warn("font: cannot read the icon picture " + picture);
    return false;
  }
  std::vector<Icon> icons;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string sequence;
    Icon icon{};
    if (!(fields >> sequence >> icon.x >> icon.y >> icon.w >> icon.h >> icon.bearingX >> icon.bearingY >> icon.advance)) continue;
    std::istringstream codes(sequence);
    for (std::string hex; std::getline(codes, hex, ',');) icon.sequence.push_back(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
    if (icon.sequence.empty() || icon.w <= 0 || icon.h <= 0 || icon.x + icon.w > w || icon.y + icon.h > h) continue;
    icons.push_back(std::move(icon));
  }
  iconPicture_ = picture;
  iconRows_ = h;
  // The picture at the top of the colour atlas, room for other colour glyphs below it.
  colorHeight_ = iconRows_ + 256;
  for (Icon& icon : icons) {
    icon.y = colorHeight_ - icon.y - icon.h;  // textures run bottom-up
    iconBySequence_[icon.sequence] = static_cast<int>(icons_.size());
    iconStarts_.insert(icon.sequence.front());
    longestIcon_ = std::max(longestIcon_, icon.sequence.size());
    icons_.push_back(std::move(icon));
  }
  auto face = std::make_unique<Face>();
  face->path = indexPath;
  face->icons = true;
  faces_.push_back(std::move(face));
  return true;
}

Font::Face* Font::Opened(size_t index) {
  // The index must be in range. Null means the icon entry or a face that did not open, so callers
  // test the result before using it.
  Face& f = *faces_[index];
  if (f.icons) return nullptr;
  if (f.lazy && !f.tried && library_ != nullptr) {
    if (f.Open(static_cast<FT_Library>(library_)) && f.fallback) {
      Log::Info("font: opened " + f.path + " for text outside the shipped fonts");
    }
  }
  return f.face != nullptr ? &f : nullptr;
}

bool Font::IsIconFace(int face) const {
  return face >= 0 && face < faceCount() && faces_[static_cast<size_t>(face)]->icons;
}

bool Font::IsFallbackFace(int face) const {
  return face >= 0 && face < faceCount() && faces_[static_cast<size_t>(face)]->fallback;
}

int Font::FaceFor(uint32_t cp) {
  // Control characters draw nothing; no face should open for them.
  if (cp < 0x20) return faces_.empty() ? -1 : 0;
  // The first match in chain order wins. For font files the range test comes first because it
  // costs no opening, and the face's own character map decides, where glyph 0 means missing.
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->icons) {
      if (iconStarts_.count(cp)) return static_cast<int>(i);
      continue;
    }
    if (!faces_[i]->MayHave(cp)) continue;
    if (Face* f = Opened(i); f != nullptr && FT_Get_Char_Index(f->face, cp) != 0) return static_cast<int>(i);
  }
  return -1;
}

float Font::Ascender(int px) const {
  // Metrics come from the first face alone, so text of mixed faces shares one baseline. While that
  // face is not open, estimates stand in: at 20 pixels, 16 here, then -4 for the descender and 24
  // for the line height.
  if (faces_.empty() || faces_[0]->face == nullptr) return static_cast<float>(px) * 0.8f;
  FT_Face f = faces_[0]->face;
  // Design units do not depend on the size Use last set: 1900 units of 2048 per em at 32 pixels
  // give about 29.7.
  return static_cast<float>(f->ascender) * static_cast<float>(px) / static_cast<float>(f->units_per_EM);
}

float Font::Descender(int px) const {
  if (faces_.empty() || faces_[0]->face == nullptr) return -static_cast<float>(px) * 0.2f;
  FT_Face f = faces_[0]->face;
  return static_cast<float>(f->descender) * static_cast<float>(px) / static_cast<float>(f->units_per_EM);
}

float Font::LineHeight(int px) const {
  if (faces_.empty() || faces_[0]->face == nullptr) return static_cast<float>(px) * 1.2f;
  FT_Face f = faces_[0]->face;
  return static_cast<float>(f->height) * static_cast<float>(px) / static_cast<float>(f->units_per_EM);
}

namespace {

// Joiners, variation selectors and skin tones belong to the run of the code point before them.
bool Clings(uint32_t cp) {
  // Left in the same run, these reach the shaper or the icon search as part of the whole sequence.
  // A hand and its skin tone in separate runs would not combine into one glyph.
  return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}

// White space takes the face before it, so a space neither splits a run nor opens another face.
bool Neutral(uint32_t cp) { return cp == ' ' || cp == '\n' || cp == '\t' || cp == 0x00A0; }

}  // namespace

void Font::ShapeIcons(const std::vector<uint32_t>& cps, size_t start, size_t end, int face, int pixelSize, float& pen,
                        std::vector<ShapedGlyph>& out) const {
  // Index units are pixels at the strike size: an advance of 136 at a strike of 128 becomes 34 for
  // text at 32.
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(iconStrike_);
  size_t k = start;
  while (k < end) {
    // The longest sequence the picture has; joiners and selectors it lacks draw nothing.
    int found = -1;
    // With 1F44D 1F3FD in the text, length 2 is tried first, so an icon for the pair wins over the
    // plain hand. If only the hand exists, length 1 matches, and the tone is skipped on the next
    // round unless it has an icon of its own.
    size_t length = std::min(longestIcon_, end - k);
    for (; length > 0; --length) {
      auto it = iconBySequence_.find(std::vector<uint32_t>(cps.begin() + static_cast<ptrdiff_t>(k),
                                                          cps.begin() + static_cast<ptrdiff_t>(k + length)));
      if (it != iconBySequence_.end()) {
        found = it->second;
        break;
      }
    }
    if (found < 0) {
      // Passes over one code point without moving the pen.
      ++k;
      continue;
    }
    const Icon& icon = icons_[static_cast<size_t>(found)];
    ShapedGlyph g;
    g.face = face;
    // For icons this is an index into icons_ and not a font's glyph number; Glyph and Render read
    // it that way.
    g.glyph = static_cast<uint32_t>(found);
    g.cluster = static_cast<uint32_t>(k);
    g.offset = {pen, 0.0f};
    g.advance = static_cast<float>(icon.advance) * scale;
    pen += g.advance;
    out.push_back(g);
    k += length;
  }
}

void Font::Shape(std::string_view utf8, int pixelSize, std::vector<uint32_t>& cps, std::vector<ShapedGlyph>& out) {
  // Handed back because a glyph's cluster is an index into these code points, not a byte offset
  // into the text.
  cps = DecodeUtf8(utf8);
  out.clear();
  if (faces_.empty() || cps.empty()) return;
  // Glyph clamps to the same range, so advances and cached pictures agree on the size.
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Pick a face per code point, then shape each maximal run of one face.
  std::vector<int> faceOf(cps.size(), 0);
  int previous = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int f = previous;
    // White space at the very start has no face to follow and asks FaceFor itself, while a joiner
    // there stays with face 0. In a letter, a space and an emoji, the space goes with the letter.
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
    const int faceIndex = faceOf[start];
    Face* face = Opened(static_cast<size_t>(faceIndex));
    // A run whose face could not be opened adds no glyphs and no width.
    if (face == nullptr) {
      if (IsIconFace(faceIndex)) ShapeIcons(cps, start, end, faceIndex, pixelSize, pen, out);
      start = end;
      continue;
    }
    const float scale = face->Use(pixelSize);
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run marked inside it, so HarfBuzz sees the neighbours as
    // context and clusters count from the start of the text, not of the run.
    hb_buffer_add_codepoints(buffer, cps.data(), static_cast<int>(cps.size()), static_cast<unsigned>(start),
                             static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    // The widgets lay text out left to right; right-to-left scripts are not among our languages.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(face->hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
      ShapedGlyph sg;
      sg.face = faceIndex;
      sg.glyph = info[g].codepoint;
      sg.cluster = info[g].cluster;
      // HarfBuzz positions are in 64ths of a pixel here: an advance of 832 is 13 pixels at scale
      // 1.
      sg.offset = glm::vec2(static_cast<float>(pos[g].x_offset), static_cast<float>(pos[g].y_offset)) * (scale / 64.0f);
      // The pen carries on from run to run, so offsets are measured from the start of the text.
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
// Atlases
// ---------------------------------------------------------------------------------------------
bool Font::Shelf::Place(int w, int h, int width, int height, int& px, int& py) {
  constexpr int pad = 2;  // keeps bilinear sampling from bleeding neighbours in
  if (w + pad > width || h + pad > height - floor) return false;
  // Rows fill from left to right, and a glyph too wide for the rest starts the next row. In an
  // atlas 1024 wide with x at 1000, a glyph 30 wide needs 1032, so it wraps to x = 0.
  if (x + w + pad > width) {
    // `this->` matters: the plain name is the atlas height passed in, while the member is the
    // height of the current row.
    y += this->height;
    x = 0;
    this->height = 0;
  }
  if (y + h + pad > height) return false;
  px = x;
  py = y;
  x += w + pad;
  // The row becomes as tall as its tallest glyph, so the next row starts clear of it.
  this->height = std::max(this->height, h + pad);
  return true;
}

void Font::ResetAtlas() {
  // Colour entries have their places in the other atlas and stay. Failed lookups that were cached
  // without the colour flag go too, and so get another try.
  for (auto it = glyphs_.begin(); it != glyphs_.end();) it = it->second.color ? std::next(it) : glyphs_.erase(it);
  atlas_->Clear();
  // A white texel in the corner lets untextured quads (underlines, cursors) share the atlas.
  const std::vector<uint8_t> white(16, 255);
  atlas_->Update(0, 0, 4, 4, white.data());
  shelf_ = {};
  // The white block is 4 texels wide and gets 2 of padding, so the first free column is 6 and the
  // first row is at least 6 high.
  shelf_.x = 6;
  shelf_.height = 6;
  ++generation_;
}

std::vector<uint8_t> Font::ColorAtlasPixels() const {
  return ColorAtlasPixels(iconPicture_, colorWidth_, colorHeight_, iconRows_);
}

std::vector<uint8_t> Font::ColorAtlasPixels(const std::string& picture, int width, int height, int pictureRows) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  if (picture.empty() || !RefuseNonRegular(picture).empty()) return pixels;
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(picture.c_str(), &w, &h, &n, 4);
  if (data == nullptr || w != width || h != pictureRows) {
    if (data != nullptr) stbi_image_free(data);
    Log::Warn("font: cannot decode the icon picture " + picture);
    return pixels;
  }
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy(data + static_cast<size_t>(y) * row, data + static_cast<size_t>(y + 1) * row,
              pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
  }
  stbi_image_free(data);
  return pixels;
}

void Font::EnsureColorAtlas() {
  if (colorAtlas_) {
    if (colorAtlas_->contentsLost()) ResetColorAtlas();
    return;
  }
  // Reached with no icon picture loaded, when a colour glyph from a font needs a place.
  if (colorHeight_ == 0) colorHeight_ = 256;
  // The icon picture is read when the atlas first goes to the GPU: never in a headless run.
  colorAtlas_ = render::Texture::Streamed(colorWidth_, colorHeight_, render::TextureFormat::Rgba8,
                                          [picture = iconPicture_, w = colorWidth_, h = colorHeight_, rows = iconRows_] {
                                            return ColorAtlasPixels(picture, w, h, rows);
                                          });
  colorAtlas_->UseMipmaps();
  // Decoded while the rest of the first frame is made: the first icon drawn then does not wait.
  colorAtlas_->Prepare();
  colorShelf_ = {};
  colorShelf_.floor = iconRows_;
}

void Font::ResetColorAtlas() {
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    // An icon's coordinates come from the index and are the same after a restart, while colour
    // glyphs from fonts have to be drawn and placed again.
    it = it->second.color && !IsIconFace(it->first.face) ? glyphs_.erase(it) : std::next(it);
  }
  colorAtlas_->Clear();
  colorShelf_ = {};
  colorShelf_.floor = iconRows_;
  ++generation_;
}

bool Font::Rasterize(Face& face, uint32_t glyph, int pixelSize, RgbaImage& out, float& bearingX, float& bearingY,
                     bool& color) {
  // The result is straight-alpha RGBA with the top row first. False covers a failed load and also
  // a glyph with no pixels, such as a space; its advance comes from Shape, so the pen still moves.
  const float scale = face.Use(pixelSize);
  const FT_Int32 flags = face.fixedSizes ? (FT_LOAD_COLOR | FT_LOAD_DEFAULT) : FT_LOAD_DEFAULT;
  if (FT_Load_Glyph(face.face, glyph, flags) != 0 || FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return false;
  }
  const FT_GlyphSlot slot = face.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  const int srcW = static_cast<int>(bm.width), srcH = static_cast<int>(bm.rows);
  if (srcW == 0 || srcH == 0) return false;
  // Colour strikes are large; shrink them to the requested size with a box filter.
  const int dstW = std::max(1, static_cast<int>(std::lround(static_cast<float>(srcW) * scale)));
  const int dstH = std::max(1, static_cast<int>(std::lround(static_cast<float>(srcH) * scale)));
  out.width = dstW;
  out.height = dstH;
  out.pixels.assign(static_cast<size_t>(dstW) * static_cast<size_t>(dstH) * 4, 0);
  for (int y = 0; y < dstH; ++y) {
    for (int x = 0; x < dstW; ++x) {
      // The source box behind one target pixel: shrinking 136 columns to 34 makes it four wide, so
      // pixel 1 averages columns 4 to 7. At scale 1 it is a single pixel, and the max keeps it
      // from being empty when enlarging.
      const int x0 = x * srcW / dstW, x1 = std::max(x0 + 1, (x + 1) * srcW / dstW);
      const int y0 = y * srcH / dstH, y1 = std::max(y0 + 1, (y + 1) * srcH / dstH);
      float acc[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        // The pitch is the distance in bytes between rows, which can be more than the pixels need.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(sy) * bm.pitch;
        for (int sx = x0; sx < x1; ++sx) {
          if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
            const uint8_t* p = row + sx * 4;  // premultiplied BGRA
            acc[0] += p[2];
            acc[1] += p[1];
            acc[2] += p[0];
            acc[3] += p[3];
          } else {
            // A mono bitmap packs eight pixels to a byte with the leftmost in the top bit: column
            // 10 is bit 5 of byte 1.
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
      // Straight alpha; glyph rows run top-down.
      uint8_t* d = &out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(dstW) + static_cast<size_t>(x)) * 4];
      const float alpha = acc[3] / n;
      for (int c = 0; c < 3; ++c) {
        // Undoes the premultiplication: an average colour of 64 under an alpha of 128 becomes 127.
        // Where alpha is 0 there is no colour to recover. In a coverage glyph colour equals alpha,
        // so it comes out white.
        const float v = alpha > 0.0f ? acc[c] / n * 255.0f / alpha : 0.0f;
        d[c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
      d[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
    }
  }
  bearingX = static_cast<float>(slot->bitmap_left) * scale;
  // FreeType measures from the baseline up to the top row, and taking off the height gives the
  // lower edge: top 20 and height 26 give -6, which is 6 pixels below the baseline.
  bearingY = static_cast<float>(slot->bitmap_top) * scale - static_cast<float>(dstH);
  color = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
  return true;
}

const AtlasGlyph& Font::Glyph(int faceIndex, uint32_t glyph, int pixelSize) {
  // A new context lost the atlas contents: start again rather than draw stale places.
  if (atlas_->contentsLost()) ResetAtlas();
  if (colorAtlas_ && colorAtlas_->contentsLost()) ResetColorAtlas();
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The size is part of the key, so one glyph at two sizes takes two places.
  const Key key{faceIndex, glyph, pixelSize};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph result;
  // Failures are stored as default entries, so the same lookup does not repeat the work on the
  // next frame.
  if (faceIndex < 0 || faceIndex >= faceCount()) return glyphs_[key] = result;
  if (IsIconFace(faceIndex)) {
    if (glyph >= icons_.size()) return glyphs_[key] = result;
    EnsureColorAtlas();
    const Icon& icon = icons_[glyph];
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(iconStrike_);
    const float iw = 1.0f / static_cast<float>(colorWidth_), ih = 1.0f / static_cast<float>(colorHeight_);
    // Nothing is rasterised for an icon: the same rectangle of the picture serves any text size,
    // and only the drawn size and the bearing are scaled.
    result.uv = {static_cast<float>(icon.x) * iw, static_cast<float>(icon.y) * ih, static_cast<float>(icon.x + icon.w) * iw,
                 static_cast<float>(icon.y + icon.h) * ih};
    result.size = glm::vec2(static_cast<float>(icon.w), static_cast<float>(icon.h)) * scale;
    result.bearing = glm::vec2(static_cast<float>(icon.bearingX), static_cast<float>(icon.bearingY)) * scale;
    result.color = true;
    result.valid = true;
    return glyphs_[key] = result;
  }
  Face* face = Opened(static_cast<size_t>(faceIndex));
  RgbaImage image;
  float bearingX = 0, bearingY = 0;
  bool color = false;
  if (face == nullptr || !Rasterize(*face, glyph, pixelSize, image, bearingX, bearingY, color)) return glyphs_[key] = result;
  const int w = image.width, h = image.height;
  int ax = 0, ay = 0;
  if (color) {
    EnsureColorAtlas();
    if (!colorShelf_.Place(w, h, colorWidth_, colorHeight_, ax, ay)) {
      Log::Info("font: colour atlas full, starting it again");
      ResetColorAtlas();
      if (!colorShelf_.Place(w, h, colorWidth_, colorHeight_, ax, ay)) return glyphs_[key] = result;
    }
    // Rasterize gives the top row first, while texture rows run bottom-up.
    std::vector<uint8_t> flipped(image.pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
      std::copy_n(&image.pixels[static_cast<size_t>(y) * row], row, &flipped[static_cast<size_t>(h - 1 - y) * row]);
    }
    colorAtlas_->Update(ax, ay, w, h, flipped.data());
  } else {
    // A full atlas is emptied and the glyph tried once more. The shelf is fresh by then, so a
    // second refusal means the glyph is too large for the atlas.
    if (!shelf_.Place(w, h, atlasSize_, atlasSize_, ax, ay)) {
      Log::Info("font: glyph atlas full, starting it again");
      ResetAtlas();
      if (!shelf_.Place(w, h, atlasSize_, atlasSize_, ax, ay)) return glyphs_[key] = result;
    }
    // Coverage only, rows bottom-up.
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Offset 3 is the alpha byte of a pixel; the colour bytes say nothing more here.
        coverage[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3];
      }
    }
    atlas_->Update(ax, ay, w, h, coverage.data());
  }
  const float iw = 1.0f / static_cast<float>(color ? colorWidth_ : atlasSize_);
  const float ih = 1.0f / static_cast<float>(color ? colorHeight_ : atlasSize_);
  result.uv = {static_cast<float>(ax) * iw, static_cast<float>(ay) * ih, static_cast<float>(ax + w) * iw,
               static_cast<float>(ay + h) * ih};
  result.size = {static_cast<float>(w), static_cast<float>(h)};
  result.bearing = {bearingX, bearingY};
  result.color = color;
  result.valid = true;
  // Stored only now because a restart above erases cached entries, and one inserted earlier would
  // be lost.
  return glyphs_[key] = result;
}

const AtlasGlyph& Font::OutlineGlyph(int faceIndex, uint32_t glyph, int pixelSize, glm::vec2 width) {
  if (atlas_->contentsLost()) ResetAtlas();
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Eighths of a pixel: finer than the eye tells apart, coarse enough for a text to keep its masks.
  const int qx = std::clamp(static_cast<int>(std::lround(std::abs(width.x) * 8.0f)), 0, 511);
  const int qy = std::clamp(static_cast<int>(std::lround(std::abs(width.y) * 8.0f)), 0, 511);
  const Key key{faceIndex, glyph, pixelSize, 1 + qx + (qy << 10)};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  AtlasGlyph result;
  if (faceIndex < 0 || faceIndex >= faceCount() || IsIconFace(faceIndex)) return glyphs_[key] = result;
  Face* face = Opened(static_cast<size_t>(faceIndex));
  RgbaImage image;
  float bearingX = 0, bearingY = 0;
  bool color = false;
  if (face == nullptr || !Rasterize(*face, glyph, pixelSize, image, bearingX, bearingY, color) || color) return glyphs_[key] = result;
  const int w = image.width, h = image.height;
  const float dx = static_cast<float>(qx) / 8.0f, dy = static_cast<float>(qy) / 8.0f;
  const int borderX = static_cast<int>(std::ceil(dx)) + 1, borderY = static_cast<int>(std::ceil(dy)) + 1;
  const int mw = w + 2 * borderX, mh = h + 2 * borderY;
  // The glyph's coverage, rows bottom-up, with a ring of zeros: a bilinear tap past its edge reads 0.
  const int gw = w + 2;
  std::vector<float> g(static_cast<size_t>(gw) * static_cast<size_t>(h + 2), 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      g[static_cast<size_t>(h - y) * gw + static_cast<size_t>(x + 1)] = image.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] / 255.0f;
  // What shows through all eight copies, each drawn as a bilinear tap of the glyph moved by
  // (i dx, j dy): the same fraction everywhere, so each copy is four shifted reads.
  std::vector<float> through(static_cast<size_t>(mw) * static_cast<size_t>(mh), 1.0f);
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      if (i == 0 && j == 0) continue;
      const float sx = static_cast<float>(borderX) + static_cast<float>(i) * dx;
      const float sy = static_cast<float>(borderY) + static_cast<float>(j) * dy;
      const int ox = static_cast<int>(std::floor(sx)), oy = static_cast<int>(std::floor(sy));
      const float fx = sx - static_cast<float>(ox), fy = sy - static_cast<float>(oy);
      // A copy is a quad the glyph's size: mask texels whose centres fall outside it get nothing
      // of it (so its edge ends where the copy's quad would), and inside it read glyph texels
      // X - ox - 1 .. X - ox of the padded glyph.
      const int x0 = std::max(0, static_cast<int>(std::ceil(sx - 0.5f))), x1 = std::min(mw - 1, static_cast<int>(std::floor(sx + static_cast<float>(w) - 0.5f)));
      const int y0 = std::max(0, static_cast<int>(std::ceil(sy - 0.5f))), y1 = std::min(mh - 1, static_cast<int>(std::floor(sy + static_cast<float>(h) - 0.5f)));
      for (int Y = y0; Y <= y1; ++Y) {
        const float* lo = &g[static_cast<size_t>(Y - oy) * gw];  // glyph row Y - oy - 1, padded
        const float* hi = lo + gw;                              // glyph row Y - oy
        for (int X = x0; X <= x1; ++X) {
          const int c = X - ox;  // padded column of glyph texel X - ox - 1
          const float a = (1 - fy) * ((1 - fx) * hi[c + 1] + fx * hi[c]) + fy * ((1 - fx) * lo[c + 1] + fx * lo[c]);
          through[static_cast<size_t>(Y) * mw + X] *= 1 - a;
        }
      }
    }
  }
  int ax = 0, ay = 0;
  if (!shelf_.Place(mw, mh, atlasSize_, atlasSize_, ax, ay)) {
    Log::Info("font: glyph atlas full, starting it again");
    ResetAtlas();
    if (!shelf_.Place(mw, mh, atlasSize_, atlasSize_, ax, ay)) return glyphs_[key] = result;
  }
  std::vector<uint8_t> coverage(through.size());
  for (size_t k = 0; k < through.size(); ++k) coverage[k] = static_cast<uint8_t>(std::lround(std::clamp(1 - through[k], 0.0f, 1.0f) * 255.0f));
  atlas_->Update(ax, ay, mw, mh, coverage.data());
  const float inv = 1.0f / static_cast<float>(atlasSize_);
  result.uv = {static_cast<float>(ax) * inv, static_cast<float>(ay) * inv, static_cast<float>(ax + mw) * inv, static_cast<float>(ay + mh) * inv};
  result.size = {static_cast<float>(mw), static_cast<float>(mh)};
  result.bearing = {bearingX - static_cast<float>(borderX), bearingY - static_cast<float>(borderY)};
  result.valid = true;
  return glyphs_[key] = result;
}

// One glyph of a picture of text: its pixels (straight alpha, rows top-down) and where they go.
struct detail::TextPiece {
  RgbaImage image;
  float x = 0, y = 0;  // bottom-left, y up
  int iconX = 0, iconY = 0, iconW = 0, iconH = 0;  // an icon's place in the icon picture (iconW 0: none)
};

namespace {

using Piece = detail::TextPiece;

// An icon cut from the icon picture (rows bottom-up, `pictureWidth` wide) at the piece's size.
void CutIcon(const std::vector<uint8_t>& picture, int pictureWidth, Piece& p) {
  const int w = p.image.width, h = p.image.height;
  p.image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = p.iconX + x * p.iconW / w, sy = p.iconY + p.iconH - 1 - y * p.iconH / h;  // atlas rows run bottom-up
      const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(pictureWidth) + static_cast<size_t>(sx)) * 4;
      if (from + 4 > picture.size()) continue;
      std::copy_n(&picture[from], 4, &p.image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]);
    }
  }
}

// The picture's size and its lower left corner, from the pieces' sizes alone.
RgbaImage Bounds(const std::vector<Piece>& pieces, float& minX, float& minY) {
  RgbaImage out;
  if (pieces.empty()) return out;
  minX = 1e9f, minY = 1e9f;
  float maxX = -1e9f, maxY = -1e9f;
  for (const Piece& p : pieces) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x + static_cast<float>(p.image.width));
    maxY = std::max(maxY, p.y + static_cast<float>(p.image.height));
  }
  out.width = static_cast<int>(maxX - minX + 1.0f);
  out.height = static_cast<int>(maxY - minY + 1.0f);
  return out;
}

// The pieces drawn into one picture, rows bottom-up.
RgbaImage Composite(const std::vector<Piece>& pieces) {
  float minX = 0, minY = 0;
  RgbaImage out = Bounds(pieces, minX, minY);
  if (out.width <= 0 || out.height <= 0) return out;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
  for (const Piece& p : pieces) {
    const int dx = static_cast<int>(p.x - minX), dy = static_cast<int>(p.y - minY);
    for (int y = 0; y < p.image.height; ++y) {
      for (int x = 0; x < p.image.width; ++x) {
        const int tx = dx + x, ty = dy + (p.image.height - 1 - y);  // into bottom-up rows
        if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
        const uint8_t* src = &p.image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(p.image.width) + static_cast<size_t>(x)) * 4];
        uint8_t* dst = &out.pixels[(static_cast<size_t>(ty) * static_cast<size_t>(out.width) + static_cast<size_t>(tx)) * 4];
        if (src[3] >= dst[3]) std::copy(src, src + 4, dst);
      }
    }
  }
  return out;
}

}  // namespace

Font::LaterPicture Font::Lay(std::string_view utf8, int pixelSize, bool iconsOnly, std::vector<detail::TextPiece>& pieces) {
  std::vector<uint32_t> cps;
  std::vector<ShapedGlyph> shaped;
  Shape(utf8, pixelSize, cps, shaped);
  if (iconsOnly && std::any_of(shaped.begin(), shaped.end(), [this](const ShapedGlyph& g) { return !IsIconFace(g.face); }))
    return {};
  const float iconScale = static_cast<float>(pixelSize) / static_cast<float>(iconStrike_);
  for (const ShapedGlyph& g : shaped) {
    detail::TextPiece p;
    float bx = 0, by = 0;
    if (IsIconFace(g.face)) {
      // Cut from the icon picture, scaled to the size asked for (its pixels once the picture is read).
      const Icon& icon = icons_[g.glyph];
      p.image.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(icon.w) * iconScale)));
      p.image.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(icon.h) * iconScale)));
      p.iconX = icon.x, p.iconY = icon.y, p.iconW = icon.w, p.iconH = icon.h;
      bx = static_cast<float>(icon.bearingX) * iconScale;
      by = static_cast<float>(icon.bearingY) * iconScale;
    } else {
      Face* face = Opened(static_cast<size_t>(g.face));
      bool color = false;
      if (face == nullptr || !Rasterize(*face, g.glyph, pixelSize, p.image, bx, by, color)) continue;
    }
    p.x = g.offset.x + bx;
    p.y = g.offset.y + by;
    pieces.push_back(std::move(p));
  }
  float minX = 0, minY = 0;
  const RgbaImage size = Bounds(pieces, minX, minY);
  return {size.width, size.height, nullptr};
}

RgbaImage Font::Render(std::string_view utf8, int pixelSize) {
  std::vector<detail::TextPiece> pieces;
  Lay(utf8, pixelSize, false, pieces);
  if (std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.iconW > 0; })) {
    const std::vector<uint8_t> picture = ColorAtlasPixels();
    for (detail::TextPiece& p : pieces)
      if (p.iconW > 0) CutIcon(picture, colorWidth_, p);
  }
  return Composite(pieces);
}

Font::LaterPicture Font::RenderIconsLater(std::string_view utf8, int pixelSize) {
  std::vector<detail::TextPiece> pieces;
  LaterPicture later = Lay(utf8, pixelSize, true, pieces);
  if (later.width <= 0 || later.height <= 0) return {};
  later.pixels = [pieces = std::move(pieces), picture = iconPicture_, w = colorWidth_, h = colorHeight_, rows = iconRows_]() mutable {
    const std::vector<uint8_t> atlas = ColorAtlasPixels(picture, w, h, rows);
    for (detail::TextPiece& p : pieces) CutIcon(atlas, w, p);
    return Composite(pieces).pixels;
  };
  return later;
}

}  // namespace platform::ui
