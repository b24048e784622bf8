#include "platform/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/storage/atomic_file.h"

namespace platform::render {

namespace {
constexpr int kMaxSide = 8192;  // refuse images no phone GPU could hold

// The next level down: each texel the mean of the 2 x 2 above it (a lone edge row or column is
// averaged with itself), as GL's own generation does. Made on the CPU because the software
// driver compiles and runs a blit per level, which took longer than a frame for one atlas.
std::vector<uint8_t> Halve(const std::vector<uint8_t>& above, int w, int h, int bpp, int& nw, int& nh) {
  nw = std::max(1, w / 2);
  nh = std::max(1, h / 2);
  std::vector<uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * static_cast<size_t>(bpp));
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(above[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                                           static_cast<size_t>(bpp) + static_cast<size_t>(c)]);
  };
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      for (int c = 0; c < bpp; ++c) {
        const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
        out[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * static_cast<size_t>(bpp) +
            static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return out;
}

// Clears a new texture to transparent as a drawing target: one fill in the driver, where bands
// of zeros sent from here cost the first frame several milliseconds for the glyph atlas.
bool ClearThroughFramebuffer(GLuint texture) {
  GLint previous = 0;
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool drawable = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (drawable) {
    gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  gl::DeleteFramebuffers(1, &fbo);
  return drawable;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, bool smooth, TextureFormat format)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)), smooth_(smooth) {
  PLATFORM_ASSERT(width > 0 && height > 0, "texture needs a positive size");
  PLATFORM_ASSERT(pixels_.size() == RowBytes() * static_cast<size_t>(height), "texture pixel buffer must be width*height pixels");
}

Texture::~Texture() {
  if (ownsName_ && name_ != 0 && gl::Loaded() && generation_ == gl::Generation()) gl::DeleteTextures(1, &name_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
  if (const std::string refused = RefuseNonRegular(path); !refused.empty()) {
    Log::Warn("texture: " + refused);
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  if (stbi_info(path.c_str(), &w, &h, &n) == 0 || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    Log::Warn("texture: cannot read image " + path);
    return nullptr;
  }
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (data == nullptr) {
    Log::Warn("texture: cannot decode image " + path + ": " + stbi_failure_reason());
    return nullptr;
  }
  // stb's rows run top to bottom; GL's texture origin is bottom-left, so flip once here.
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&pixels[static_cast<size_t>(h - 1 - y) * row], data + static_cast<size_t>(y) * row, row);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255), false);
  return white;
}

std::shared_ptr<Texture> Texture::WrapGpu(uint32_t name, int width, int height) {
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->name_ = name;
  t->dirty_ = false;
  t->ownsName_ = false;
  t->generation_ = gl::Generation();
  return t;
}

void Texture::Update(int x, int y, int w, int h, const uint8_t* pixels) {
  PLATFORM_ASSERT(x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_, "texture update out of range");
  const size_t bpp = static_cast<size_t>(bytesPerPixel()), rowBytes = static_cast<size_t>(w) * bpp;
  ++version_;
  if (streamed_) {
    // With no context there is no GPU to send it to (headless runs): let it go, and say the
    // contents are lost once a context comes, so their owner makes them again.
    if (!gl::Loaded()) {
      dropped_ = true;
      return;
    }
    pending_.push_back({x, y, w, h, std::vector<uint8_t>(pixels, pixels + rowBytes * static_cast<size_t>(h))});
    dirty_ = true;
    return;
  }
  for (int r = 0; r < h; ++r) {
    std::memcpy(&pixels_[static_cast<size_t>(y + r) * RowBytes() + static_cast<size_t>(x) * bpp],
                pixels + static_cast<size_t>(r) * rowBytes, rowBytes);
  }
  if (!dirty_) {
    dirtyMinY_ = y;
    dirtyMaxY_ = y + h;
  } else {
    dirtyMinY_ = std::min(dirtyMinY_, y);
    dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
  }
  dirty_ = true;
}

std::shared_ptr<Texture> Texture::Streamed(int width, int height, TextureFormat format,
                                           std::function<std::vector<uint8_t>()> source) {
  PLATFORM_ASSERT(width > 0 && height > 0, "texture needs a positive size");
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->format_ = format;
  t->streamed_ = true;
  t->source_ = std::move(source);
  return t;
}

void Texture::Prepare() {
  PLATFORM_ASSERT(streamed_, "only a streamed texture is made from a source");
  if (!gl::Loaded() || !source_ || allocated_ || prepared_.valid()) return;
  try {
    prepared_ = std::async(std::launch::async, [this] { return MakeLevels(); });
  } catch (const std::system_error&) {
    // No thread to be had: the first bind makes them, as it would without this.
  }
}

std::vector<std::vector<uint8_t>> Texture::MakeLevels() const {
  std::vector<std::vector<uint8_t>> levels;
  levels.push_back(source_ ? source_() : std::vector<uint8_t>());
  if (levels[0].size() != RowBytes() * static_cast<size_t>(height_)) return {};
  for (int w = width_, h = height_; mipmaps_ && (w > 1 || h > 1);) {
    int nw = 0, nh = 0;
    levels.push_back(Halve(levels.back(), w, h, bytesPerPixel(), nw, nh));
    w = nw;
    h = nh;
  }
  return levels;
}

void Texture::Clear() {
  PLATFORM_ASSERT(streamed_, "only a streamed texture starts again from its source");
  if (prepared_.valid()) prepared_.wait();  // its pixels may be older than what comes next
  prepared_ = {};
  pending_.clear();
  dropped_ = false;
  allocated_ = false;
  dirty_ = true;
  ++version_;
}

bool Texture::contentsLost() const {
  return streamed_ && ((name_ != 0 && generation_ != gl::Generation()) || (dropped_ && gl::Loaded()));
}

void Texture::Upload() {
  const GLenum internal = format_ == TextureFormat::Rgba8 ? GL_RGBA8 : GL_R8;
  const GLenum layout = format_ == TextureFormat::Rgba8 ? GL_RGBA : GL_RED;
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  bool levelsMade = false;
  if (!allocated_) {
    std::vector<std::vector<uint8_t>> levels;
    if (streamed_) levels = prepared_.valid() ? prepared_.get() : MakeLevels();
    const std::vector<uint8_t>* base = streamed_ ? (levels.empty() ? nullptr : &levels[0]) : &pixels_;
    const bool complete = base != nullptr && base->size() == RowBytes() * static_cast<size_t>(height_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width_, height_, 0, layout, GL_UNSIGNED_BYTE,
                   complete ? base->data() : nullptr);
    if (!complete && !ClearThroughFramebuffer(name_)) {
      // New storage is undefined: clear it a band at a time rather than hold a blank copy.
      const int band = std::max(1, static_cast<int>((256u << 10) / RowBytes()));
      const std::vector<uint8_t> zeros(RowBytes() * static_cast<size_t>(band), 0);
      for (int y = 0; y < height_; y += band) {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, std::min(band, height_ - y), layout, GL_UNSIGNED_BYTE, zeros.data());
      }
    }
    for (size_t level = 1, w = static_cast<size_t>(width_), h = static_cast<size_t>(height_); level < levels.size(); ++level) {
      w = std::max<size_t>(1, w / 2);
      h = std::max<size_t>(1, h / 2);
      gl::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(internal), static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), 0, layout, GL_UNSIGNED_BYTE, levels[level].data());
    }
    levelsMade = levels.size() > 1;
    allocated_ = true;
  } else if (!streamed_ && dirtyMaxY_ > dirtyMinY_) {
    // Only the touched rows: the glyph atlas grows a few glyphs at a time.
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, width_, dirtyMaxY_ - dirtyMinY_, layout, GL_UNSIGNED_BYTE,
                      &pixels_[static_cast<size_t>(dirtyMinY_) * RowBytes()]);
  }
  for (const PendingRegion& r : pending_) {
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, layout, GL_UNSIGNED_BYTE, r.pixels.data());
  }
  // Later changes are rare (a glyph outside the build's icons): the driver remakes the levels.
  if (mipmaps_ && (!levelsMade || !pending_.empty())) gl::GenerateMipmap(GL_TEXTURE_2D);
  pending_.clear();
  pending_.shrink_to_fit();
  dirty_ = false;
}

uint32_t Texture::Bind(int unit) {
  gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  if (ownsName_ && name_ != 0 && generation_ != gl::Generation()) {
    name_ = 0;  // made under a context that is gone: upload again
    allocated_ = false;
    dirty_ = true;
  }
  if (name_ == 0) {
    generation_ = gl::Generation();
    gl::GenTextures(1, &name_);
    gl::BindTexture(GL_TEXTURE_2D, name_);
    const GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format_ == TextureFormat::Alpha8) {
      // Samples as (1, 1, 1, coverage), like a white RGBA glyph.
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
  } else {
    gl::BindTexture(GL_TEXTURE_2D, name_);
  }
  if (dirty_ && (streamed_ || !pixels_.empty())) Upload();
  return name_;
}

}  // namespace platform::render
