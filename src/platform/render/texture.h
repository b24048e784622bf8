#pragma once
// RGBA8 textures, kept on the CPU until first bind so they can be made before the context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::render {

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, bool smooth = true);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes a PNG (or any format stb_image reads); bad or oversized files give nullptr and a log line.
  static std::shared_ptr<Texture> LoadFile(const std::string& path);
  static std::shared_ptr<Texture> White();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Changes a region on the CPU copy and marks it for upload (the glyph atlas grows this way).
  void Update(int x, int y, int w, int h, const uint8_t* rgba);

  uint32_t Bind(int unit);  // uploads pending pixels first; returns the GL name

  // A texture whose storage the GPU owns (render targets); no CPU copy.
  static std::shared_ptr<Texture> WrapGpu(uint32_t name, int width, int height);

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  bool smooth_ = true;
  bool dirty_ = true;
  bool allocated_ = false;
  int dirtyMinY_ = 0, dirtyMaxY_ = 0;  // rows to re-upload once the GPU copy exists
  bool ownsName_ = true;
  uint32_t name_ = 0;
  uint32_t generation_ = 0;  // context the name belongs to
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform::render
