#include "platform/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"

namespace platform::render {

namespace {
constexpr int kMaxSide = 8192;  // refuse images no phone GPU could hold
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, bool smooth)
    : width_(width), height_(height), pixels_(std::move(rgba)), smooth_(smooth) {
  PLATFORM_ASSERT(width > 0 && height > 0, "texture needs a positive size");
  PLATFORM_ASSERT(pixels_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                  "texture pixel buffer must be width*height RGBA");
}

Texture::~Texture() {
  if (ownsName_ && name_ != 0 && gl::Loaded() && generation_ == gl::Generation()) gl::DeleteTextures(1, &name_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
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

void Texture::Update(int x, int y, int w, int h, const uint8_t* rgba) {
  PLATFORM_ASSERT(x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_, "texture update out of range");
  for (int r = 0; r < h; ++r) {
    std::memcpy(&pixels_[(static_cast<size_t>(y + r) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4],
                rgba + static_cast<size_t>(r) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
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
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    gl::BindTexture(GL_TEXTURE_2D, name_);
  }
  if (dirty_ && !pixels_.empty()) {
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!allocated_) {
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
      allocated_ = true;
    } else if (dirtyMaxY_ > dirtyMinY_) {
      // Only the touched rows: the glyph atlas grows a few glyphs at a time.
      gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, width_, dirtyMaxY_ - dirtyMinY_, GL_RGBA, GL_UNSIGNED_BYTE,
                        &pixels_[static_cast<size_t>(dirtyMinY_) * static_cast<size_t>(width_) * 4]);
    }
    dirty_ = false;
  }
  return name_;
}

}  // namespace platform::render
