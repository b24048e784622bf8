#pragma once
// Writes RGBA frames (rows top to bottom) to a VP9 clip in an IVF file (the format the game's
// small decoder reads) with FFmpeg's libraries. Every frame must have the size given to Open.

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace clips {

struct EncoderSettings {
  int width = 480;
  int height = 360;
  int frameRate = 30;
  // Constant quality: higher is smaller and blurrier.
  int quality = 46;
};

class ClipEncoder {
 public:
  ClipEncoder() = default;
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  bool Open(const std::string& path, const EncoderSettings& settings, std::string& error);
  bool Add(const std::vector<std::uint8_t>& rgba, std::string& error);
  // Drains the encoder and puts the finished file in place; false on failure, with any earlier
  // file at the path left as it was.
  bool Finish(std::string& error);

 private:
  bool Drain(bool flush, std::string& error);
  void Close();

  std::string path_;
  EncoderSettings settings_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  std::int64_t next_ = 0;
  bool headerWritten_ = false;
};

}  // namespace clips
