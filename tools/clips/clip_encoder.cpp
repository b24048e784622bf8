/*
 * Turns pictures into a compressed clip one at a time: sws_ converts each into the single reused
 * frame_, the codec takes it in, and Drain moves whatever packets are ready into the container.
 * The calls must run Open, Add for each picture, then Finish, and headerWritten_ makes the last
 * two refuse when Open has not succeeded. Failures return false with the reason in the error
 * argument.
 */
#include "clip_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <filesystem>

namespace clips {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace

// An encoder dropped before Finish renames nothing, so the target path is untouched.
ClipEncoder::~ClipEncoder() { Close(); }

// Can run at any stage, even after a half-done Open or twice in a row, since the free calls accept
// null. The output file is closed before the context that holds its handle goes. The stream
// belongs to that context, so its pointer is only cleared. headerWritten_ is left to Open and
// Finish.
void ClipEncoder::Close() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  if (format_) {
    if (format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
  }
  stream_ = nullptr;
}

// Any step may fail and return at once; what was made by then stays in the members until the next
// Close.
bool ClipEncoder::Open(const std::string& path, const EncoderSettings& settings, std::string& error) {
  Close();
  path_ = path;
  settings_ = settings;
  next_ = 0;
  headerWritten_ = false;
  av_log_set_level(AV_LOG_ERROR);

  // Written beside the target and renamed over it when whole, so a failed run keeps the old clip.
  const std::string part = path + ".part";
  int rc = avformat_alloc_output_context2(&format_, nullptr, "ivf", part.c_str());
  if (rc < 0 || !format_) return error = "cannot make an IVF writer: " + AvError(rc), false;
  const AVCodec* codec = avcodec_find_encoder_by_name("libvpx-vp9");
  if (!codec) return error = "this FFmpeg has no VP9 encoder (libvpx-vp9)", false;
  stream_ = avformat_new_stream(format_, nullptr);
  codec_ = avcodec_alloc_context3(codec);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!stream_ || !codec_ || !frame_ || !packet_) return error = "out of memory", false;

  codec_->width = settings.width;
  codec_->height = settings.height;
  // Profile 0: 8-bit 4:2:0, what every VP9 decoder reads.
  codec_->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so a frame's timestamp is simply its index.
  codec_->time_base = {1, settings.frameRate};
  codec_->framerate = {settings.frameRate, 1};
  // One key frame at the start: a short looping clip seeks only to its start.
  codec_->gop_size = 600;
  // A clip of up to 600 frames, 20 seconds at 30 a second, fits in one key frame interval.
  codec_->keyint_min = 600;
  // Constant quality: no bit-rate target.
  codec_->bit_rate = 0;
  // These belong to the libvpx wrapper, not the general context, and must be set before the codec
  // is opened.
  av_opt_set(codec_->priv_data, "crf", std::to_string(settings.quality).c_str(), 0);
  av_opt_set(codec_->priv_data, "deadline", "good", 0);
  av_opt_set(codec_->priv_data, "cpu-used", "1", 0);
  if ((rc = avcodec_open2(codec_, codec, nullptr)) < 0) return error = "cannot open the encoder: " + AvError(rc), false;
  // Copied only after opening, when the codec has settled its parameters, and before the header,
  // which is written from them.
  if ((rc = avcodec_parameters_from_context(stream_->codecpar, codec_)) < 0)
    return error = "cannot describe the stream: " + AvError(rc), false;
  stream_->time_base = codec_->time_base;

  frame_->format = codec_->pix_fmt;
  frame_->width = settings.width;
  frame_->height = settings.height;
  // The buffer's size follows from the format, width and height set just above.
  if ((rc = av_frame_get_buffer(frame_, 0)) < 0) return error = "cannot allocate a frame: " + AvError(rc), false;
  sws_ = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                        AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!sws_) return error = "cannot convert RGBA to YUV", false;

  // Left until last so that a failure in the setup above creates no file.
  if ((rc = avio_open(&format_->pb, part.c_str(), AVIO_FLAG_WRITE)) < 0)
    return error = "cannot write " + part + ": " + AvError(rc), false;
  rc = avformat_write_header(format_, nullptr);
  if (rc < 0) return error = "cannot write the header: " + AvError(rc), false;
  headerWritten_ = true;
  return true;
}

bool ClipEncoder::Add(const std::vector<std::uint8_t>& rgba, std::string& error) {
  if (!headerWritten_) return error = "not open", false;
  // Four bytes a pixel without row padding: 480 by 360 needs 691200 bytes.
  if (rgba.size() != static_cast<std::size_t>(settings_.width) * settings_.height * 4)
    return error = "frame of the wrong size", false;
  // The encoder may still hold the previous picture's buffer; this gives the frame a new one in
  // that case, so a waiting picture is not overwritten.
  int rc = av_frame_make_writable(frame_);
  if (rc < 0) return error = "frame not writable: " + AvError(rc), false;
  const std::uint8_t* src[1] = {rgba.data()};
  const int stride[1] = {settings_.width * 4};
  // The size stays the same; only the pixel format changes.
  sws_scale(sws_, src, stride, 0, settings_.height, frame_->data, frame_->linesize);
  frame_->pts = next_++;
  if ((rc = avcodec_send_frame(codec_, frame_)) < 0) return error = "cannot encode: " + AvError(rc), false;
  return Drain(false, error);
}

// Writes out the packets the encoder has ready. Without flush, EAGAIN means it wants more pictures
// and is the normal end; with flush, the end is EOF once everything held back is out.
bool ClipEncoder::Drain(bool flush, std::string& error) {
  for (;;) {
    int rc = avcodec_receive_packet(codec_, packet_);
    if (rc == AVERROR(EAGAIN) && !flush) return true;
    if (rc == AVERROR_EOF) return true;
    if (rc < 0) return error = "encoder failed: " + AvError(rc), false;
    // Writing the header may change the stream's time base. From 1/30 to 1/1000, for instance,
    // timestamp 45 becomes 1500.
    av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    rc = av_interleaved_write_frame(format_, packet_);
    av_packet_unref(packet_);
    if (rc < 0) return error = "cannot write a packet: " + AvError(rc), false;
  }
}

bool ClipEncoder::Finish(std::string& error) {
  bool ok = headerWritten_;
  if (!ok) error = "not open";
  if (ok) {
    // A null frame tells the encoder that no more pictures come, so it gives up those it still
    // holds.
    int rc = avcodec_send_frame(codec_, nullptr);
    ok = rc >= 0 && Drain(true, error);
    if (rc < 0) error = "cannot flush: " + AvError(rc);
  }
  if (ok) {
    int rc = av_write_trailer(format_);
    if (rc < 0) ok = false, error = "cannot finish the file: " + AvError(rc);
  }
  // The file has to be closed before the rename, so that all of it is written when it appears
  // under its final name.
  Close();
  headerWritten_ = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(path_ + ".part", path_, ec);
  if (ec) ok = false, error = "cannot move the clip into place: " + ec.message();
  if (!ok) std::filesystem::remove(path_ + ".part", ec);
  return ok;
}

}  // namespace clips
