// The decoder module: the only code that links the codec libraries, loaded by
// VideoDecoderModule when the first clip opens.
#include "platform/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <mutex>
#include <new>

namespace platform {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// FFmpeg calls this during blocking work, and a nonzero result makes it give up. A null flag means
// the work is never interrupted. Relaxed order is enough, because the flag publishes no other
// data.
int Interrupt(void* opaque) {
  const auto* abort = static_cast<const std::atomic<bool>*>(opaque);
  return abort && abort->load(std::memory_order_relaxed) ? 1 : 0;
}


// Reads packets from the container, feeds those of one video stream to the codec and converts each
// decoded frame to RGBA. Open must succeed before Next or Rewind is used. The object owns all the
// FFmpeg handles, and Close releases them.
class FfmpegVideoDecoder final : public VideoDecoder {
 public:
  ~FfmpegVideoDecoder() override { Close(); }

  bool Open(const std::string& source, bool isAddress, const std::atomic<bool>* abort, std::string& error) override;
  Result Next(VideoFrame& out, std::string& error) override;
  bool Rewind(std::string& error) override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  double frameRate() const override { return frameRate_; }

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
  // The stream's first timestamp, subtracted so that frame times start near zero.
  std::int64_t startPts_ = 0;
  // Frames converted since opening or rewinding; gives the time of a frame that has no timestamp.
  std::int64_t framesOut_ = 0;
  // Set once the input has ended and the codec has been told to hand out the frames it still
  // holds.
  bool draining_ = false;
};

}  // namespace

// Works on a partly opened decoder and when called twice, since these calls accept null.
// sws_freeContext takes the pointer by value, so it is cleared by hand; the others clear theirs.
void FfmpegVideoDecoder::Close() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);  // also joins the codec's own threads
  avformat_close_input(&format_);
  stream_ = -1;
}

// A failure may leave some handles allocated; they stay with the object until the next Open or the
// destructor calls Close.
bool FfmpegVideoDecoder::Open(const std::string& source, bool isAddress, const std::atomic<bool>* abort, std::string& error) {
  // The player logs one line per failure with the reason; FFmpeg's own chatter would repeat it.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  Close();
  // Allocated here rather than by avformat_open_input, so that the abort callback is already in
  // place while opening blocks on the network.
  format_ = avformat_alloc_context();
  if (!format_) return error = "out of memory", false;
  format_->interrupt_callback = {&Interrupt, const_cast<std::atomic<bool>*>(abort)};

  AVDictionary* options = nullptr;
  // Only plain file or web reads: no nested protocols (concat, subfile, data, …) that a crafted
  // clip could use to reach other files.
  av_dict_set(&options, "protocol_whitelist", isAddress ? "http,https,tcp,tls" : "file", 0);
  if (isAddress) {
    av_dict_set(&options, "tls_verify", "1", 0);
    // Equals 20 seconds.
    av_dict_set(&options, "rw_timeout", "20000000", 0);  // microseconds
    av_dict_set(&options, "reconnect", "0", 0);
  }
  int rc = avformat_open_input(&format_, source.c_str(), nullptr, &options);
  // avformat_open_input leaves the options it did not use in the dictionary, so it must be freed
  // on success and failure alike.
  av_dict_free(&options);
  if (rc < 0) {
    error = "cannot open: " + AvError(rc);
    format_ = nullptr;  // freed by avformat_open_input on failure
    return false;
  }
  if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) return error = "no stream info: " + AvError(rc), false;

  const AVCodec* codec = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream_ < 0 || !codec) return error = "no decodable video stream", false;
  // Lets the demuxer drop audio and other streams early instead of returning their packets.
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
  }
  AVStream* st = format_->streams[stream_];
  const int w = st->codecpar->width, h = st->codecpar->height;
  // Checked before the codec is set up, so the size later used for the RGBA buffer is positive and
  // bounded.
  if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
    return error = "unsupported picture size " + std::to_string(w) + "x" + std::to_string(h), false;
  }
  codec_ = avcodec_alloc_context3(codec);
  if (!codec_ || avcodec_parameters_to_context(codec_, st->codecpar) < 0) return error = "cannot set up decoder", false;
  codec_->thread_count = 1;  // each extra thread keeps a decoding context of its own
  if ((rc = avcodec_open2(codec_, codec, nullptr)) < 0) return error = "cannot open decoder: " + AvError(rc), false;

  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) return error = "out of memory", false;

  width_ = w;
  height_ = h;
  // Prefers the average rate and falls back to FFmpeg's estimated one. A missing rate, or one
  // outside 1 to 240, becomes 30; 30000/1001 stays 29.97.
  AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  if (frameRate_ < 1 || frameRate_ > 240) frameRate_ = 30.0;
  timeBase_ = av_q2d(st->time_base);
  startPts_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  framesOut_ = 0;
  draining_ = false;
  return true;
}

bool FfmpegVideoDecoder::Convert(VideoFrame& out) {
  if (frame_->width != width_ || frame_->height != height_) return false;  // mid-stream size change: refuse
  // Keeps the existing scaler while size and pixel format stay the same, and builds a new one when
  // the format changes. Input and output sizes match, so just the pixel format is converted.
  sws_ = sws_getCachedContext(sws_, width_, height_, static_cast<AVPixelFormat>(frame_->format), width_, height_,
                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return false;
  out.width = width_;
  out.height = height_;
  // Rows are packed without padding: 640 by 360 takes 2560 bytes a row and 921600 in all. The cast
  // makes the product a size_t before it can overflow an int.
  out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  std::uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {width_ * 4, 0, 0, 0};
  sws_scale(sws_, frame_->data, frame_->linesize, 0, height_, dst, dstStride);

  const std::int64_t pts = frame_->best_effort_timestamp;
  // With a time base of 1/90000 and a start of 9000, timestamp 12000 gives 3000/90000, or 0.033
  // seconds. Without a timestamp, the fourth frame at 30 per second gets 3/30, or 0.1.
  out.time = pts != AV_NOPTS_VALUE && timeBase_ > 0 ? (pts - startPts_) * timeBase_ : framesOut_ / frameRate_;
  if (out.time < 0) out.time = 0;
  ++framesOut_;
  return true;
}

// Asks the codec for a frame first and reads another packet only when it wants more input. One
// packet may yield no frame or several, so the loop runs until there is a frame, the end or an
// error.
VideoDecoder::Result FfmpegVideoDecoder::Next(VideoFrame& out, std::string& error) {
  if (!codec_) return error = "not open", Result::Error;
  for (;;) {
    int rc = avcodec_receive_frame(codec_, frame_);
    if (rc == 0) {
      const bool ok = Convert(out);
      av_frame_unref(frame_);
      if (!ok) return error = "cannot convert frame", Result::Error;
      return Result::Frame;
    }
    if (rc == AVERROR_EOF) return Result::End;
    if (rc != AVERROR(EAGAIN)) return error = "decode failed: " + AvError(rc), Result::Error;
    // The codec wants input but the file has ended, so there is nothing more to feed it.
    if (draining_) return Result::End;

    rc = av_read_frame(format_, packet_);
    if (rc < 0) {
      // Some inputs report another error code at their end, so the end-of-file state of the I/O
      // context counts as the end too.
      if (rc != AVERROR_EOF && !(format_->pb && avio_feof(format_->pb))) return error = "read failed: " + AvError(rc), Result::Error;
      draining_ = true;
      // A null packet starts draining: the codec then returns the frames it held back for
      // reordering, and the loop collects them before reporting the end.
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (packet_->stream_index == stream_) {
      rc = avcodec_send_packet(codec_, packet_);
      // A damaged packet is skipped, as players do; the stream goes on.
      (void)rc;
    }
    // Reached for packets of every stream, since each successful read hands over a reference that
    // must be released.
    av_packet_unref(packet_);
  }
}

bool FfmpegVideoDecoder::Rewind(std::string& error) {
  if (!codec_) return error = "not open", false;
  // The backward flag picks a key frame at or before the start, from which decoding can begin.
  int rc = av_seek_frame(format_, stream_, startPts_, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) return error = "cannot rewind: " + AvError(rc), false;
  // Drops frames from the old position and also ends draining; without it a codec that had reached
  // the end would accept no more packets.
  avcodec_flush_buffers(codec_);
  framesOut_ = 0;
  draining_ = false;
  return true;
}

}  // namespace platform

// C linkage keeps the symbol name unmangled, so the module can be looked up by name after loading.
// A version mismatch returns null before any object with a different virtual layout is handed
// over; running out of memory also returns null. The caller owns the result.
extern "C" __attribute__((visibility("default"))) platform::VideoDecoder* platform_create_video_decoder(int interfaceVersion) {
  if (interfaceVersion != platform::VideoDecoder::kInterfaceVersion) return nullptr;
  return new (std::nothrow) platform::FfmpegVideoDecoder();
}
