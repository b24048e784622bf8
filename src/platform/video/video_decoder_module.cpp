/*
 * Picks the decoder module for a source by peeking at the file's first four bytes, then turns the
 * factory symbol that module exports into owned decoders. Both modules are function statics, so
 * each is set up once and shared by all callers.
 */
#include <cstring>
#include <fstream>

#include "platform/video/video_decoder.h"

#if !defined(VIDEO_DECODER_IVF_FILE) || !defined(VIDEO_DECODER_FFMPEG_FILE)
#error "the build names the decoder modules"
#endif

namespace platform {
namespace {

bool StartsAsIvf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  // A missing or unreadable file, or one shorter than four bytes, fails the read and counts as not
  // IVF, so it goes to the FFmpeg module.
  return in.read(magic, sizeof magic) && std::memcmp(magic, "DKIF", sizeof magic) == 0;
}

}  // namespace

VideoDecoderModule& VideoDecoderModule::ForSource(const std::string& source, bool isAddress) {
  static VideoDecoderModule ivf(SharedModule::BesideTheExecutableThen(VIDEO_DECODER_IVF_FILE));
  static VideoDecoderModule ffmpeg(SharedModule::BesideTheExecutableThen(VIDEO_DECODER_FFMPEG_FILE));
  return !isAddress && StartsAsIvf(source) ? ivf : ffmpeg;
}

std::unique_ptr<VideoDecoder> VideoDecoderModule::Create(std::string& error) {
  auto factory = reinterpret_cast<Factory>(module_.Symbol(kFactorySymbol, error));
  if (!factory) return error = "video playback unavailable: " + error, nullptr;
  std::unique_ptr<VideoDecoder> decoder(factory(VideoDecoder::kInterfaceVersion));
  if (!decoder) error = "video playback unavailable: the decoder module is from another build";
  return decoder;
}

}  // namespace platform
