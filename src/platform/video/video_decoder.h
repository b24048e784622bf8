#pragma once
// One video stream decoded to RGBA frames with FFmpeg. Other streams (sound) are discarded.
// Not thread-safe: one thread at a time uses a decoder (the player's worker).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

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
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // `source` is a local file path or an http(s) address. `abort`, when set by another thread,
  // makes blocking network reads give up so the owner can shut down promptly.
  bool Open(const std::string& source, bool isAddress, const std::atomic<bool>* abort, std::string& error);
  Result Next(VideoFrame& out, std::string& error);
  bool Rewind(std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  double frameRate() const { return frameRate_; }

  static constexpr int kMaxDimension = 4096;

 private:
  void Close();
  bool Convert(VideoFrame& out);

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0;
  double timeBase_ = 0;
  std::int64_t startPts_ = 0;
  std::int64_t framesOut_ = 0;
  bool draining_ = false;
};

}  // namespace platform
