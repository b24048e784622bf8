#pragma once
// Textures, kept on the CPU until first bind so they can be made before the context. Colour
// pictures are RGBA8; coverage masks (the glyph atlas) are one byte per pixel and sample as white
// with that byte as alpha, so both draw through the same shaders.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::render {

enum class TextureFormat { Rgba8, Alpha8 };

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> pixels, bool smooth = true,
          TextureFormat format = TextureFormat::Rgba8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes a PNG (or any format stb_image reads); bad or oversized files give nullptr and a log line.
  static std::shared_ptr<Texture> LoadFile(const std::string& path);
  static std::shared_ptr<Texture> White();

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool smooth() const { return smooth_; }
  bool mipmapped() const { return mipmaps_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
  // The CPU copy; empty for a streamed texture.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Changes a region and marks it for upload (the glyph atlas grows this way). A streamed
  // texture holds only the changed region, until the next bind.
  void Update(int x, int y, int w, int h, const uint8_t* pixels);
  // Changes with every Update and Clear, so a frame that shows the texture can tell it changed.
  uint64_t contentVersion() const { return version_; }

  // A texture with no CPU copy: its pixels come from `source` when first uploaded and again should
  // the context be replaced (nullptr: it starts transparent), changes go straight to the GPU.
  // Atlases use this, so headless runs hold none of their pixels and windowed runs no copy.
  static std::shared_ptr<Texture> Streamed(int width, int height, TextureFormat format,
                                           std::function<std::vector<uint8_t>()> source = nullptr);
  // Streamed only: back to the source's pixels, changes since dropped.
  void Clear();
  // Streamed, and uploaded under a context that is gone or changed while there was none: its
  // changes must be made again.
  bool contentsLost() const;
  // Smooth shrinking for pictures drawn well below their size (icons in small text).
  void UseMipmaps() { mipmaps_ = true; }
  // Streamed only: when a context is there to take them, starts making the first upload's pixels
  // (the source, and the smaller levels) on a worker, so the first bind need not wait for them.
  // The source must then be safe to call from another thread.
  void Prepare();

  uint32_t Bind(int unit);  // uploads pending pixels first; returns the GL name

  // A texture whose storage the GPU owns (render targets); no CPU copy.
  static std::shared_ptr<Texture> WrapGpu(uint32_t name, int width, int height);

 private:
  Texture() = default;
  struct PendingRegion {
    int x, y, w, h;
    std::vector<uint8_t> pixels;
  };
  size_t RowBytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(bytesPerPixel()); }
  // The source's pixels, then each smaller level when mipmapped; empty when the source gives none.
  std::vector<std::vector<uint8_t>> MakeLevels() const;
  void Upload();
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::Rgba8;
  std::vector<uint8_t> pixels_;
  std::vector<PendingRegion> pending_;  // changes since the upload, when the CPU copy is gone
  bool smooth_ = true;
  bool mipmaps_ = false;
  bool streamed_ = false;
  bool dropped_ = false;  // changes let go while there was no context
  std::function<std::vector<uint8_t>()> source_;
  bool dirty_ = true;
  bool allocated_ = false;
  uint64_t version_ = 0;
  int dirtyMinY_ = 0, dirtyMaxY_ = 0;  // rows to re-upload once the GPU copy exists
  bool ownsName_ = true;
  uint32_t name_ = 0;
  uint32_t generation_ = 0;  // context the name belongs to
  // Last, so it is waited for before the source it calls goes.
  std::future<std::vector<std::vector<uint8_t>>> prepared_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform::render
