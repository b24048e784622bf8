// Build step: cuts the fonts the game ships down to the characters its texts use, and draws the
// colour icons those texts use into one small picture, so the game never opens the large system
// fonts for its own texts.
//
//   quintaro-fontpack --out DIR --scan DIR... --latin F --cjk F --hangul F --emoji F --symbols F
//
// Every file under the --scan folders (sources and text files) is read for the characters it
// holds, written plainly or as \x, \u and \U escapes. A character goes to the first face of the
// chain that has it, the order the game looks in: Latin/Cyrillic (shipped whole), CJK, Hangul,
// colour icons, symbols. The cut keeps only what the texts use: every text the game shows is in
// those files, so the next build covers a new one, and anything else (a text from outside the
// game) still draws from the whole system face at run time.
// The cut faces are stored compressed, in the web font format FreeType reads, and chain.txt lists
// the characters each holds, so the game opens one only when a text needs it.

#include <brotli/encode.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-subset.h>
#include <hb.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Codepoints = std::vector<uint32_t>;

bool Fail(const std::string& why) {
  std::fprintf(stderr, "fontpack: %s\n", why.c_str());
  return false;
}

// ---- reading texts -------------------------------------------------------------------------

// Appends the code points of UTF-8 bytes, skipping malformed ones.
void DecodeUtf8(const std::string& bytes, Codepoints& out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > bytes.size()) {
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
      ok = ok && (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok) out.push_back(cp);
    i += ok ? static_cast<size_t>(len) : 1;
  }
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A file's text with its escapes resolved: \xHH runs are UTF-8 bytes, \uXXXX and \UXXXXXXXX code
// points (JSON's surrogate pairs joined). Other characters stand as written.
Codepoints ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  Codepoints out;
  std::string bytes;
  uint32_t highSurrogate = 0;
  size_t i = 0;
  auto hexAt = [&](size_t at, int digits, uint32_t& v) {
    v = 0;
    for (int k = 0; k < digits; ++k) {
      const int h = at + static_cast<size_t>(k) < s.size() ? Hex(s[at + static_cast<size_t>(k)]) : -1;
      if (h < 0) return false;
      v = v * 16 + static_cast<uint32_t>(h);
    }
    return true;
  };
  while (i < s.size()) {
    uint32_t v = 0;
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char kind = s[i + 1];
      if (kind == 'x' && hexAt(i + 2, 2, v)) {
        bytes += static_cast<char>(v);
        i += 4;
        continue;
      }
      if ((kind == 'u' && hexAt(i + 2, 4, v)) || (kind == 'U' && hexAt(i + 2, 8, v))) {
        DecodeUtf8(bytes, out);
        bytes.clear();
        if (v >= 0xD800 && v <= 0xDBFF) {
          highSurrogate = v;
        } else if (v >= 0xDC00 && v <= 0xDFFF && highSurrogate != 0) {
          out.push_back(0x10000 + ((highSurrogate - 0xD800) << 10) + (v - 0xDC00));
          highSurrogate = 0;
        } else {
          out.push_back(v);
        }
        i += kind == 'u' ? 6 : 10;
        continue;
      }
    }
    bytes += s[i++];
  }
  DecodeUtf8(bytes, out);
  return out;
}

// ---- faces -------------------------------------------------------------------------------------

struct Source {
  std::string role, path;
  std::set<uint32_t> covers;
};

bool Coverage(Source& src) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(src.path.c_str());
  if (blob == nullptr) return Fail("cannot read " + src.path);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_set_t* set = hb_set_create();
  hb_face_collect_unicodes(face, set);
  for (hb_codepoint_t cp = HB_SET_VALUE_INVALID; hb_set_next(set, &cp);) src.covers.insert(cp);
  hb_set_destroy(set);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return true;
}

bool WriteFile(const fs::path& path, const char* data, size_t size) {
  const fs::path tmp = path.string() + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  out.close();
  if (!out) return Fail("cannot write " + tmp.string());
  fs::rename(tmp, path);
  return true;
}

// ---- the compressed container ------------------------------------------------------------------

uint32_t ReadU32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}
void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v >> 16);
  PutU16(out, v & 0xFFFF);
}
void PutBase128(std::string& out, uint32_t v) {
  char digits[5];
  int n = 0;
  do {
    digits[n++] = static_cast<char>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 0) {
    --n;
    out += static_cast<char>(digits[n] | (n > 0 ? 0x80 : 0));
  }
}

constexpr uint32_t Tag(const char (&t)[5]) {
  return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 | static_cast<uint32_t>(t[2]) << 8 |
         static_cast<uint32_t>(t[3]);
}

// A font file in the web's compressed format, its tables kept as they are (no glyph transform)
// and compressed together. FreeType opens it directly; the cut CJK and Hangul faces shrink to
// about a third. Input: a whole TrueType file.
bool Compress(const std::string& sfnt, std::string& out) {
  if (sfnt.size() < 12) return false;
  const uint32_t flavor = ReadU32(sfnt, 0);
  const size_t count = static_cast<size_t>(static_cast<unsigned char>(sfnt[4])) << 8 | static_cast<unsigned char>(sfnt[5]);
  if (sfnt.size() < 12 + 16 * count) return false;
  struct Table {
    uint32_t tag, offset, length;
  };
  std::vector<Table> tables;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 12 + 16 * i;
    const Table t{ReadU32(sfnt, at), ReadU32(sfnt, at + 8), ReadU32(sfnt, at + 12)};
    if (static_cast<uint64_t>(t.offset) + t.length > sfnt.size()) return false;
    tables.push_back(t);
  }
  // By tag, with loca straight after glyf as decoders expect.
  std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) {
    const auto key = [](uint32_t tag) { return tag == Tag("loca") ? Tag("glyf") + 1 : tag; };
    return key(a.tag) < key(b.tag);
  });
  static constexpr uint32_t kKnown[] = {
      Tag("cmap"), Tag("head"), Tag("hhea"), Tag("hmtx"), Tag("maxp"), Tag("name"), Tag("OS/2"), Tag("post"),
      Tag("cvt "), Tag("fpgm"), Tag("glyf"), Tag("loca"), Tag("prep"), Tag("CFF "), Tag("VORG"), Tag("EBDT"),
      Tag("EBLC"), Tag("gasp"), Tag("hdmx"), Tag("kern"), Tag("LTSH"), Tag("PCLT"), Tag("VDMX"), Tag("vhea"),
      Tag("vmtx"), Tag("BASE"), Tag("GDEF"), Tag("GPOS"), Tag("GSUB")};
  std::string directory, data;
  uint32_t sfntSize = 12 + 16 * static_cast<uint32_t>(count);
  for (const Table& t : tables) {
    const auto known = std::find(std::begin(kKnown), std::end(kKnown), t.tag);
    // Transform version 3 is the null transform for glyf and loca; 0 is for every other table.
    const int version = t.tag == Tag("glyf") || t.tag == Tag("loca") ? 3 : 0;
    directory += static_cast<char>((known != std::end(kKnown) ? known - std::begin(kKnown) : 63) | version << 6);
    if (known == std::end(kKnown)) PutU32(directory, t.tag);
    PutBase128(directory, t.length);
    data.append(sfnt, t.offset, t.length);
    sfntSize += (t.length + 3) & ~3u;
  }
  std::string packed(BrotliEncoderMaxCompressedSize(data.size()), '\0');
  size_t packedSize = packed.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_FONT, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &packedSize,
                             reinterpret_cast<uint8_t*>(packed.data()))) {
    return false;
  }
  packed.resize(packedSize);
  const uint32_t length = (48 + static_cast<uint32_t>(directory.size() + packed.size()) + 3) & ~3u;
  out.clear();
  PutU32(out, Tag("wOF2"));
  PutU32(out, flavor);
  PutU32(out, length);
  PutU16(out, static_cast<uint32_t>(count));
  PutU16(out, 0);
  PutU32(out, sfntSize);
  PutU32(out, static_cast<uint32_t>(packed.size()));
  PutU16(out, 1);  // format version 1.0
  PutU16(out, 0);
  for (int i = 0; i < 5; ++i) PutU32(out, 0);  // no metadata, no private data
  out += directory;
  out += packed;
  out.resize(length, '\0');
  return true;
}

// The compressed file must read back as the font it came from: every kept character maps to the
// same glyph, and every glyph has the same outline size.
bool SameFont(const std::string& sfnt, const std::string& packed, const std::set<uint32_t>& keep) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return false;
  FT_Face a = nullptr, b = nullptr;
  bool same = FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(sfnt.data()), static_cast<FT_Long>(sfnt.size()), 0, &a) == 0 &&
              FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(packed.data()), static_cast<FT_Long>(packed.size()), 0, &b) == 0 &&
              a->num_glyphs == b->num_glyphs;
  for (uint32_t cp : keep) same = same && FT_Get_Char_Index(a, cp) == FT_Get_Char_Index(b, cp);
  for (FT_Long g = 0; same && g < a->num_glyphs; ++g) {
    same = FT_Load_Glyph(a, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE) == 0 &&
           FT_Load_Glyph(b, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE) == 0 &&
           a->glyph->outline.n_points == b->glyph->outline.n_points &&
           a->glyph->metrics.horiAdvance == b->glyph->metrics.horiAdvance;
  }
  if (b != nullptr) FT_Done_Face(b);
  if (a != nullptr) FT_Done_Face(a);
  FT_Done_FreeType(lib);
  return same;
}

bool Subset(const Source& src, const std::set<uint32_t>& keep, const fs::path& out) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(src.path.c_str());
  if (blob == nullptr) return Fail("cannot read " + src.path);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  hb_set_t* unicodes = hb_subset_input_unicode_set(input);
  for (uint32_t cp : keep) hb_set_add(unicodes, cp);
  hb_face_t* cut = hb_subset_or_fail(face, input);
  bool ok = cut != nullptr;
  if (ok) {
    hb_blob_t* bytes = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes, &length);
    const std::string sfnt(data, length);
    std::string packed;
    ok = Compress(sfnt, packed) && SameFont(sfnt, packed, keep);
    ok = ok ? WriteFile(out, packed.data(), packed.size()) : Fail("cannot compress the cut of " + src.path);
    hb_blob_destroy(bytes);
    hb_face_destroy(cut);
  } else {
    Fail("cannot cut " + src.path);
  }
  hb_subset_input_destroy(input);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return ok;
}

// ---- the icon picture ----------------------------------------------------------------------------

void PutChunk(std::string& png, const char (&type)[5], const std::string& body) {
  PutU32(png, static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  png += typed;
  PutU32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// An RGBA picture as PNG, every row unfiltered and the whole deflated at the strongest level. The
// icons are flat colours on wide empty margins: unfiltered rows repeat exactly and compress to about
// half of what per-row prediction gives, and they are the cheapest for the game to decode.
bool WritePng(const fs::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
  const size_t stride = static_cast<size_t>(width) * 4;
  std::string raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter type: none
    raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(y) * stride]), stride);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return Fail("cannot compress " + path.string());
  }
  packed.resize(packedSize);
  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header += std::string{8, 6, 0, 0, 0};  // 8 bits a channel, RGBA, deflate, adaptive filters, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return WriteFile(path, png.data(), png.size());
}

// ---- icons ---------------------------------------------------------------------------------------

// Joiners, variation selectors, skin tones, keycaps and tags belong to the icon before them.
bool Clings(uint32_t cp) {
  return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}
bool RegionalIndicator(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

struct Cell {
  Codepoints sequence;
  int w = 0, h = 0;
  int bearingX = 0, bearingY = 0;  // from the pen to the cell's bottom-left, y up, strike pixels
  int advance = 0;
  std::vector<uint8_t> rgba;  // straight alpha, rows top-down
  int x = 0, y = 0;
};

// Draws one icon sequence as the font shapes it (joined sequences become one glyph).
bool DrawIcon(FT_Face face, hb_font_t* font, Cell& cell) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_codepoints(buffer, cell.sequence.data(), static_cast<int>(cell.sequence.size()), 0,
                           static_cast<int>(cell.sequence.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  struct Piece {
    int left, top, w, h;
    std::vector<uint8_t> bgra;
  };
  std::vector<Piece> pieces;
  int pen = 0, minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
  for (unsigned g = 0; g < count; ++g) {
    if (info[g].codepoint == 0) continue;
    if (FT_Load_Glyph(face, info[g].codepoint, FT_LOAD_COLOR) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0) continue;
    Piece p{pen + pos[g].x_offset / 64 + face->glyph->bitmap_left, face->glyph->bitmap_top + pos[g].y_offset / 64,
            static_cast<int>(bm.width), static_cast<int>(bm.rows), {}};
    for (int row = 0; row < p.h; ++row) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      p.bgra.insert(p.bgra.end(), src, src + p.w * 4);
    }
    minX = std::min(minX, p.left);
    maxX = std::max(maxX, p.left + p.w);
    minY = std::min(minY, p.top - p.h);
    maxY = std::max(maxY, p.top);
    pieces.push_back(std::move(p));
    pen += pos[g].x_advance / 64;
  }
  hb_buffer_destroy(buffer);
  if (pieces.empty()) return false;
  cell.w = maxX - minX;
  cell.h = maxY - minY;
  cell.bearingX = minX;
  cell.bearingY = minY;
  cell.advance = pen;
  cell.rgba.assign(static_cast<size_t>(cell.w) * static_cast<size_t>(cell.h) * 4, 0);
  for (const Piece& p : pieces) {
    for (int row = 0; row < p.h; ++row) {
      for (int col = 0; col < p.w; ++col) {
        const uint8_t* s = &p.bgra[(static_cast<size_t>(row) * static_cast<size_t>(p.w) + static_cast<size_t>(col)) * 4];
        const int x = p.left - minX + col, y = maxY - p.top + row;
        uint8_t* d = &cell.rgba[(static_cast<size_t>(y) * static_cast<size_t>(cell.w) + static_cast<size_t>(x)) * 4];
        if (s[3] < d[3]) continue;
        // The font stores premultiplied BGRA; the picture keeps straight RGBA.
        for (int c = 0; c < 3; ++c) d[c] = s[3] > 0 ? static_cast<uint8_t>(std::min(255, s[2 - c] * 255 / s[3])) : 0;
        d[3] = s[3];
      }
    }
  }
  return true;
}

bool WriteIcons(const Source& src, const std::vector<Codepoints>& sequences, const fs::path& dir) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, src.path.c_str(), 0, &face) != 0) return Fail("cannot open " + src.path);
  if (FT_HAS_FIXED_SIZES(face)) FT_Select_Size(face, 0);
  // The game scales icons by the strike's full height, so they stand as tall as the capitals.
  const int strike = FT_HAS_FIXED_SIZES(face) ? std::max<int>(face->available_sizes[0].height, face->size->metrics.y_ppem) : 128;
  hb_font_t* font = hb_ft_font_create_referenced(face);
  std::vector<Cell> cells;
  for (const Codepoints& seq : sequences) {
    Cell cell;
    cell.sequence = seq;
    if (DrawIcon(face, font, cell)) cells.push_back(std::move(cell));
  }
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  // Shelves in a power-of-two-wide picture; the gap keeps filtered and shrunk samples apart.
  constexpr int kGap = 8, kWidth = 1024;
  int x = kGap, y = kGap, shelf = 0;
  for (Cell& c : cells) {
    if (x + c.w + kGap > kWidth) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    c.x = x;
    c.y = y;
    x += c.w + kGap;
    shelf = std::max(shelf, c.h);
  }
  // As tall as the shelves: the game decodes every row of it at start-up.
  const int height = y + shelf + kGap;
  std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * static_cast<size_t>(height) * 4, 0);
  std::ostringstream index;
  index << "strike " << strike << "\n";
  for (const Cell& c : cells) {
    for (int row = 0; row < c.h; ++row) {
      std::memcpy(&picture[(static_cast<size_t>(c.y + row) * kWidth + static_cast<size_t>(c.x)) * 4],
                  &c.rgba[static_cast<size_t>(row) * static_cast<size_t>(c.w) * 4], static_cast<size_t>(c.w) * 4);
    }
    for (size_t i = 0; i < c.sequence.size(); ++i) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%s%X", i ? "," : "", c.sequence[i]);
      index << hex;
    }
    index << ' ' << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h << ' ' << c.bearingX << ' ' << c.bearingY << ' '
          << c.advance << "\n";
  }
  if (!WritePng(dir / "icons.png", kWidth, height, picture)) return false;
  const std::string text = index.str();
  return WriteFile(dir / "icons.txt", text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out;
  std::vector<fs::path> scan;
  std::map<std::string, Source> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--scan") {
      while (i + 1 < argc && argv[i + 1][0] != '-') scan.emplace_back(argv[++i]);
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      sources[a.substr(2)] = {a.substr(2), argv[++i], {}};
    } else {
      std::fprintf(stderr, "usage: quintaro-fontpack --out DIR --scan DIR... --latin F --cjk F --hangul F --emoji F --symbols F\n");
      return 2;
    }
  }
  for (const char* role : {"latin", "cjk", "hangul", "emoji", "symbols"}) {
    if (!sources.count(role)) {
      std::fprintf(stderr, "fontpack: --%s FONT is needed\n", role);
      return 2;
    }
    if (!Coverage(sources[role])) return 1;
  }
  fs::create_directories(out);

  // What the texts hold, and the icon sequences among it.
  std::set<uint32_t> used;
  std::set<Codepoints> icons;
  const Source& latin = sources["latin"];
  const Source& cjk = sources["cjk"];
  const Source& hangul = sources["hangul"];
  const Source& emoji = sources["emoji"];
  auto inTextFaces = [&](uint32_t cp) { return latin.covers.count(cp) || cjk.covers.count(cp) || hangul.covers.count(cp); };
  std::vector<fs::path> files;
  for (const fs::path& root : scan) {
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".json" || ext == ".txt")) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const Codepoints text = ReadText(file);
    for (size_t i = 0; i < text.size(); ++i) {
      const uint32_t cp = text[i];
      used.insert(cp);
      if (inTextFaces(cp) || !emoji.covers.count(cp) || Clings(cp)) continue;
      Codepoints seq{cp};
      size_t j = i + 1;
      if (RegionalIndicator(cp) && j < text.size() && RegionalIndicator(text[j])) seq.push_back(text[j++]);
      while (j < text.size() && Clings(text[j])) {
        seq.push_back(text[j]);
        if (text[j] == 0x200D && j + 1 < text.size()) seq.push_back(text[++j]);
        ++j;
      }
      // A trailing emoji-style selector changes nothing in a colour font: one icon for both.
      if (seq.size() == 2 && seq[1] == 0xFE0F) seq.pop_back();
      icons.insert(seq);
      i = j - 1;
    }
  }

  std::set<uint32_t> keepCjk, keepHangul, keepSymbols;
  auto pick = [&](const std::set<uint32_t>& from) {
    for (uint32_t cp : from) {
      if (latin.covers.count(cp)) continue;
      if (cjk.covers.count(cp)) keepCjk.insert(cp);
      else if (hangul.covers.count(cp)) keepHangul.insert(cp);
      else if (!emoji.covers.count(cp) || !used.count(cp)) {
        if (sources["symbols"].covers.count(cp)) keepSymbols.insert(cp);
      }
    }
  };
  // Spaces and ASCII punctuation stay in every cut face: a space or a digit between two CJK
  // characters is shaped in their run.
  for (uint32_t cp = 0x20; cp <= 0x7E; ++cp) {
    if (cjk.covers.count(cp)) keepCjk.insert(cp);
    if (hangul.covers.count(cp)) keepHangul.insert(cp);
  }
  for (uint32_t cp : {0xA0u, 0x3000u}) {
    if (cjk.covers.count(cp)) keepCjk.insert(cp);
    if (hangul.covers.count(cp)) keepHangul.insert(cp);
  }
  pick(used);

  // The chain the game reads, in its order. A cut face keeps at most kPerFile characters: past
  // about five thousand scattered ones the subsetter cannot write the character map.
  constexpr size_t kPerFile = 4000;
  std::string chain;
  std::set<std::string> written{"latin.ttf", "icons.png", "icons.txt", "chain.txt"};
  std::error_code ec;
  fs::copy_file(latin.path, out / "latin.ttf", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    Fail("cannot copy " + latin.path + ": " + ec.message());
    return 1;
  }
  chain += "face latin.ttf\n";
  auto cut = [&](const Source& src, const std::set<uint32_t>& keep, const std::string& name) {
    std::vector<uint32_t> all(keep.begin(), keep.end());
    for (size_t from = 0, part = 0; from < all.size(); from += kPerFile, ++part) {
      const std::string file = name + (part ? "-" + std::to_string(part + 1) : "") + ".woff2";
      std::set<uint32_t> piece(all.begin() + static_cast<ptrdiff_t>(from),
                               all.begin() + static_cast<ptrdiff_t>(std::min(all.size(), from + kPerFile)));
      for (uint32_t cp : {0x20u, 0xA0u, 0x3000u}) {
        if (src.covers.count(cp)) piece.insert(cp);
      }
      if (!Subset(src, piece, out / file)) return false;
      // What it holds, so the game opens it only for a character it has.
      chain += "face " + file + " covers ";
      for (auto it = piece.begin(); it != piece.end();) {
        const uint32_t first = *it;
        uint32_t last = first;
        while (++it != piece.end() && *it == last + 1) last = *it;
        char range[32];
        std::snprintf(range, sizeof range, first == last ? "%X" : "%X-%X", first, last);
        chain += (first == *piece.begin() ? "" : ",") + std::string(range);
      }
      chain += "\n";
      written.insert(file);
    }
    return true;
  };
  if (!cut(cjk, keepCjk, "cjk") || !cut(hangul, keepHangul, "hangul")) return 1;
  if (!WriteIcons(emoji, {icons.begin(), icons.end()}, out)) return 1;
  chain += "icons icons.txt\n";
  if (!cut(sources["symbols"], keepSymbols, "symbols")) return 1;
  if (!WriteFile(out / "chain.txt", chain.data(), chain.size())) return 1;
  // Whatever an earlier build left here and this one did not write would be shipped for nothing.
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.is_regular_file() && !written.count(entry.path().filename().string())) fs::remove(entry.path(), ec);
  }
  std::printf("fontpack: %zu files read; kept %zu CJK, %zu Hangul, %zu symbol characters and %zu icons\n", files.size(),
              keepCjk.size(), keepHangul.size(), keepSymbols.size(), icons.size());
  return 0;
}
