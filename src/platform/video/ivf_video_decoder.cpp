// The small decoder module: VP8 or VP9 in an IVF file, the format the game's own clips ship in.
// It needs only libvpx, so playing a shipped clip maps one library instead of the whole FFmpeg
// set with its dozens of codec dependencies.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/video/video_decoder.h"

namespace platform {
namespace {

constexpr std::size_t kFileHeader = 32;
constexpr std::size_t kFrameHeader = 12;
// A compressed frame larger than an uncompressed picture of the largest size is damage.
constexpr std::uint32_t kMaxPacket = VideoDecoder::kMaxDimension * VideoDecoder::kMaxDimension * 3 / 2;

std::uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t Le64(const unsigned char* p) { return Le32(p) | static_cast<std::uint64_t>(Le32(p + 4)) << 32; }

// Opens without blocking and keeps only a regular file: a FIFO or device planted where a clip
// should be is refused instead of hanging the player.
std::FILE* OpenRegular(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return error = "cannot open: " + std::string(std::strerror(errno)), nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return error = "cannot open: not a regular file", nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    error = "cannot open: " + std::string(std::strerror(errno));
    ::close(fd);
  }
  return file;
}

std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

class IvfVideoDecoder final : public VideoDecoder {
 public:
  ~IvfVideoDecoder() override { Close(); }

  bool Open(const std::string& source, bool isAddress, const std::atomic<bool>* abort, std::string& error) override;
  Result Next(VideoFrame& out, std::string& error) override;
  bool Rewind(std::string& error) override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  double frameRate() const override { return frameRate_; }

 private:
  void Close();
  bool StartCodec(std::string& error);
  bool Convert(const vpx_image_t& image, VideoFrame& out);

  std::FILE* file_ = nullptr;
  vpx_codec_iface_t* iface_ = nullptr;
  vpx_codec_ctx_t codec_{};
  bool codecOpen_ = false;
  vpx_codec_iter_t iter_ = nullptr;  // frames still to take from the last packet
  std::vector<unsigned char> packet_;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0;
  long dataStart_ = 0;
  double secondsPerTick_ = 0;
  bool haveFirstPts_ = false;
  std::uint64_t firstPts_ = 0;
  std::uint64_t pts_ = 0;
  bool flushed_ = false;
};

void IvfVideoDecoder::Close() {
  if (codecOpen_) vpx_codec_destroy(&codec_);
  codecOpen_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool IvfVideoDecoder::StartCodec(std::string& error) {
  if (codecOpen_) vpx_codec_destroy(&codec_);
  // One thread: the clips are small, and every extra thread keeps its own buffers.
  vpx_codec_dec_cfg_t config{1, static_cast<unsigned>(width_), static_cast<unsigned>(height_)};
  codecOpen_ = vpx_codec_dec_init(&codec_, iface_, &config, 0) == VPX_CODEC_OK;
  if (!codecOpen_) return error = std::string("cannot open decoder: ") + vpx_codec_error(&codec_), false;
  iter_ = nullptr;
  flushed_ = false;
  haveFirstPts_ = false;
  return true;
}

bool IvfVideoDecoder::Open(const std::string& source, bool isAddress, const std::atomic<bool>*, std::string& error) {
  Close();
  if (isAddress) return error = "this decoder reads files only", false;
  file_ = OpenRegular(source, error);
  if (!file_) return false;
  unsigned char header[kFileHeader];
  if (std::fread(header, 1, sizeof header, file_) != sizeof header || std::memcmp(header, "DKIF", 4) != 0)
    return error = "not an IVF clip", false;
  const std::size_t headerSize = Le16(header + 6);
  if (std::memcmp(header + 8, "VP90", 4) == 0) {
    iface_ = vpx_codec_vp9_dx();
  } else if (std::memcmp(header + 8, "VP80", 4) == 0) {
    iface_ = vpx_codec_vp8_dx();
  } else {
    return error = "no decodable video stream", false;
  }
  const int w = Le16(header + 12), h = Le16(header + 14);
  if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension)
    return error = "unsupported picture size " + std::to_string(w) + "x" + std::to_string(h), false;
  const std::uint32_t rate = Le32(header + 16), scale = Le32(header + 20);
  if (rate == 0 || scale == 0) return error = "no frame rate", false;
  if (headerSize < kFileHeader || std::fseek(file_, static_cast<long>(headerSize), SEEK_SET) != 0)
    return error = "damaged header", false;
  dataStart_ = static_cast<long>(headerSize);
  width_ = w;
  height_ = h;
  // The header's time base is the tick of the frame times; the frame rate follows from it for
  // clips written one frame per tick, as the clip tools write them.
  secondsPerTick_ = static_cast<double>(scale) / rate;
  frameRate_ = 1.0 / secondsPerTick_;
  if (frameRate_ < 1 || frameRate_ > 240) frameRate_ = 30.0;
  return StartCodec(error);
}

bool IvfVideoDecoder::Convert(const vpx_image_t& image, VideoFrame& out) {
  if (image.fmt != VPX_IMG_FMT_I420 && image.fmt != VPX_IMG_FMT_YV12) return false;
  if (static_cast<int>(image.d_w) != width_ || static_cast<int>(image.d_h) != height_) return false;  // size change: refuse
  out.width = width_;
  out.height = height_;
  out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  const bool yv12 = image.fmt == VPX_IMG_FMT_YV12;
  const unsigned char* uPlane = image.planes[yv12 ? VPX_PLANE_V : VPX_PLANE_U];
  const unsigned char* vPlane = image.planes[yv12 ? VPX_PLANE_U : VPX_PLANE_V];
  const int uStride = image.stride[yv12 ? VPX_PLANE_V : VPX_PLANE_U];
  const int vStride = image.stride[yv12 ? VPX_PLANE_U : VPX_PLANE_V];
  // Studio-range BT.601, the encoders' default for pictures of this size.
  for (int y = 0; y < height_; ++y) {
    const unsigned char* luma = image.planes[VPX_PLANE_Y] + static_cast<std::ptrdiff_t>(y) * image.stride[VPX_PLANE_Y];
    const unsigned char* u = uPlane + static_cast<std::ptrdiff_t>(y / 2) * uStride;
    const unsigned char* v = vPlane + static_cast<std::ptrdiff_t>(y / 2) * vStride;
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x, dst += 4) {
      const int c = 298 * (luma[x] - 16), d = u[x / 2] - 128, e = v[x / 2] - 128;
      dst[0] = Clamp8((c + 409 * e + 128) >> 8);
      dst[1] = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
      dst[2] = Clamp8((c + 516 * d + 128) >> 8);
      dst[3] = 255;
    }
  }
  if (!haveFirstPts_) haveFirstPts_ = true, firstPts_ = pts_;
  out.time = pts_ >= firstPts_ ? static_cast<double>(pts_ - firstPts_) * secondsPerTick_ : 0.0;
  return true;
}

VideoDecoder::Result IvfVideoDecoder::Next(VideoFrame& out, std::string& error) {
  if (!codecOpen_) return error = "not open", Result::Error;
  for (;;) {
    if (const vpx_image_t* image = vpx_codec_get_frame(&codec_, &iter_)) {
      if (!Convert(*image, out)) return error = "cannot convert frame", Result::Error;
      return Result::Frame;
    }
    if (flushed_) return Result::End;
    unsigned char header[kFrameHeader];
    const std::size_t got = std::fread(header, 1, sizeof header, file_);
    iter_ = nullptr;
    if (got != sizeof header) {
      if (got != 0 || std::ferror(file_)) return error = "read failed: damaged frame header", Result::Error;
      flushed_ = true;
      vpx_codec_decode(&codec_, nullptr, 0, nullptr, 0);
      continue;
    }
    const std::uint32_t size = Le32(header);
    if (size == 0 || size > kMaxPacket) return error = "read failed: bad frame size", Result::Error;
    pts_ = Le64(header + 4);
    packet_.resize(size);
    if (std::fread(packet_.data(), 1, size, file_) != size) return error = "read failed: truncated frame", Result::Error;
    // A frame that declares another picture size than the clip's is skipped before the decoder
    // sees it: the decoder would allocate for whatever size it names (hundreds of MB for a
    // damaged header), and a size change is refused at conversion anyway.
    vpx_codec_stream_info_t info{};
    info.sz = sizeof info;
    if (vpx_codec_peek_stream_info(iface_, packet_.data(), size, &info) == VPX_CODEC_OK && (info.w || info.h) &&
        (static_cast<int>(info.w) != width_ || static_cast<int>(info.h) != height_))
      continue;
    // A damaged frame is skipped, as players do; the stream goes on.
    (void)vpx_codec_decode(&codec_, packet_.data(), size, nullptr, 0);
  }
}

bool IvfVideoDecoder::Rewind(std::string& error) {
  if (!codecOpen_ || !file_) return error = "not open", false;
  if (std::fseek(file_, dataStart_, SEEK_SET) != 0) return error = "cannot rewind", false;
  // A fresh decoder: the clip starts with a key frame, and nothing of the end carries over.
  return StartCodec(error);
}

}  // namespace
}  // namespace platform

extern "C" __attribute__((visibility("default"))) platform::VideoDecoder* platform_create_video_decoder(int interfaceVersion) {
  if (interfaceVersion != platform::VideoDecoder::kInterfaceVersion) return nullptr;
  return new (std::nothrow) platform::IvfVideoDecoder();
}
