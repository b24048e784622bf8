#pragma once
// One video stream decoded to RGBA frames. Decoders live in modules loaded on the first clip
// that needs them (VideoDecoderModule), so a run that never plays a video never maps a codec
// library: VP8/VP9 clips in IVF files (the shipped format) need only libvpx, while addresses and
// other files go to the FFmpeg module.
// Not thread-safe: one thread at a time uses a decoder (the player's worker).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/shared_module.h"

namespace platform {

struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = 0;                 // presentation time in seconds from the clip's start
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class VideoDecoder {
 public:
  enum class Result { Frame, End, Error };

  VideoDecoder() = default;
  virtual ~VideoDecoder() = default;
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // `source` is a local file path or an http(s) address. `abort`, when set by another thread,
  // makes blocking network reads give up so the owner can shut down promptly.
  virtual bool Open(const std::string& source, bool isAddress, const std::atomic<bool>* abort, std::string& error) = 0;
  virtual Result Next(VideoFrame& out, std::string& error) = 0;
  virtual bool Rewind(std::string& error) = 0;

  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual double frameRate() const = 0;

  static constexpr int kMaxDimension = 4096;
  // Bumped whenever this class changes, so a module from another build is refused, not called.
  static constexpr int kInterfaceVersion = 1;
};

// The shared module that makes decoders, loaded on the first Create (see SharedModule). A module
// that is missing, or whose libraries are, makes every Create fail with the same reason; nothing
// else is affected.
class VideoDecoderModule {
 public:
  // Files tried in order; the first that loads is used.
  explicit VideoDecoderModule(std::vector<std::string> candidates) : module_(std::move(candidates)) {}
  // The engine's module for a source: the IVF one for a file that starts as an IVF clip, FFmpeg
  // for everything else.
  static VideoDecoderModule& ForSource(const std::string& source, bool isAddress);

  // Thread-safe. nullptr with `error` set when the module cannot be loaded.
  std::unique_ptr<VideoDecoder> Create(std::string& error);

  // The symbol a module exports: returns a new decoder, or nullptr for another interface version.
  using Factory = VideoDecoder* (*)(int interfaceVersion);
  static constexpr const char* kFactorySymbol = "platform_create_video_decoder";

 private:
  SharedModule module_;
};

}  // namespace platform
